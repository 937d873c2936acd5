// What Windows itself reads of a program's resources: show_resources PROGRAM prints the strings
// of its version resource, as Explorer's Properties shows them, and what the loader takes from
// its application manifest, one "name: value" line each; then each image of its icon, as Windows
// makes an icon of it: an "Icon: WIDTHxHEIGHT" line, and a line a row of its pixels from the top,
// each RRGGBB or "-" where the icon is transparent. Exit code 1 when the program has no version
// resource, 2 when Windows makes no activation context of its manifest, 4 when it has no icon.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The first call only measures. With -1 it counts the ending null as well, so "a.exe" measures 6,
// and the last resize brings the string back to 5 characters.
std::wstring Wide(const char* text) {
  int length = ::MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(length, L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
  wide.resize(length - 1);
  return wide;
}

std::string Narrow(const wchar_t* text) {
  int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(length, '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
  narrow.resize(length - 1);
  return narrow;
}

bool PrintVersion(const std::wstring& program) {
  DWORD size = ::GetFileVersionInfoSizeW(program.c_str(), nullptr);
  if (size == 0) return false;
  std::vector<char> block(size);
  if (!::GetFileVersionInfoW(program.c_str(), 0, size, block.data())) return false;
  void* fixed = nullptr;
  UINT fixed_size = 0;
  if (::VerQueryValueW(block.data(), L"\\", &fixed, &fixed_size) &&
      fixed_size >= sizeof(VS_FIXEDFILEINFO)) {
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    std::printf("FixedFileVersion: %lu.%lu.%lu.%lu\n", info->dwFileVersionMS >> 16,
                info->dwFileVersionMS & 0xFFFF, info->dwFileVersionLS >> 16,
                info->dwFileVersionLS & 0xFFFF);
  }
  for (const wchar_t* name : {L"ProductName", L"ProductVersion", L"FileVersion", L"FileDescription",
                              L"OriginalFilename", L"CompanyName", L"LegalCopyright"}) {
    std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (::VerQueryValueW(block.data(), path.c_str(), &value, &length) && length > 0) {
      std::printf("%s: %s\n", Narrow(name).c_str(), Narrow(static_cast<wchar_t*>(value)).c_str());
    }
  }
  return true;
}

bool PrintManifest(const std::wstring& program) {
  ACTCTXW request = {};
  request.cbSize = sizeof(request);
  // Without this flag lpResourceName is ignored. Resource 1 is where an executable keeps the
  // manifest for its process.
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = program.c_str();
  request.lpResourceName = MAKEINTRESOURCEW(1);
  HANDLE context = ::CreateActCtxW(&request);
  if (context == INVALID_HANDLE_VALUE) return false;

  ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION run_level = {};
  if (::QueryActCtxW(0, context, nullptr, RunlevelInformationInActivationContext, &run_level,
                     sizeof(run_level), nullptr)) {
    const char* levels[] = {"unspecified", "asInvoker", "highestAvailable", "requireAdministrator"};
    // The level indexes the array, so a value past the four known names prints nothing.
    if (run_level.RunLevel < 4) std::printf("RunLevel: %s\n", levels[run_level.RunLevel]);
  }
  // The elements grew by a field (MaxVersionTested) in Windows 10; the size tells which ones the
  // system gives.
  SIZE_T needed = 0;
  ::QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext, nullptr, 0,
                 &needed);
  std::vector<char> compatibility(needed + sizeof(DWORD));
  if (needed >= sizeof(DWORD) &&
      ::QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext,
                     compatibility.data(), compatibility.size(), nullptr)) {
    DWORD count = *reinterpret_cast<const DWORD*>(compatibility.data());
    std::size_t first = 4;
    std::size_t stride = sizeof(COMPATIBILITY_CONTEXT_ELEMENT);
    // A GUID and a type take 20 bytes and can follow the count at offset 4. The longer element has
    // a 64-bit field, which makes it 32 bytes and moves the first one to offset 8. For two
    // elements that is 8 + 64 = 72 bytes against 4 + 40 = 44, so the size tells them apart.
    if (count > 0 && needed >= 8 + count * 32) first = 8, stride = 32;
    for (DWORD element = 0; element < count; ++element) {
      COMPATIBILITY_CONTEXT_ELEMENT os;
      // Copied out because an element's offset in the byte buffer need not suit the struct's
      // alignment. Id and Type come first in both layouts.
      std::memcpy(&os, compatibility.data() + first + element * stride, sizeof(os));
      if (os.Type != ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS) continue;
      const GUID& id = os.Id;
      std::printf("SupportedOS: {%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}\n", id.Data1,
                  id.Data2, id.Data3, id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3],
                  id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
    }
  }
  wchar_t setting[64] = {};
  SIZE_T written = 0;
  // Fails when the manifest does not have the setting, and then no line is printed.
  if (::QueryActCtxSettingsW(0, context, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                             L"longPathAware", setting, 64, &written)) {
    std::printf("longPathAware: %s\n", Narrow(setting).c_str());
  }
  ::ReleaseActCtx(context);
  return true;
}

// The pixels of a bitmap as 32-bit 0x00RRGGBB values, top row first.
std::vector<std::uint32_t> Pixels(HBITMAP bitmap, int width, int height) {
  BITMAPINFO format = {};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  HDC context = ::CreateCompatibleDC(nullptr);
  int rows = ::GetDIBits(context, bitmap, 0, height, pixels.data(), &format, DIB_RGB_COLORS);
  ::DeleteDC(context);
  if (rows != height) pixels.clear();
  return pixels;
}

// Each image of the program's first icon group, made an icon by Windows as Explorer makes one.
bool PrintIcon(const std::wstring& program) {
  HMODULE module = ::LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) return false;
  HRSRC group_resource = ::FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
  HGLOBAL group_data = group_resource ? ::LoadResource(module, group_resource) : nullptr;
  const auto* group = static_cast<const BYTE*>(group_data ? ::LockResource(group_data) : nullptr);
  bool shown = group != nullptr;
  // The group's header: reserved, type, count; then an entry of 14 bytes for each image.
  int count = shown ? group[4] | (group[5] << 8) : 0;
  for (int image = 0; image < count && shown; ++image) {
    const BYTE* entry = group + 6 + std::ptrdiff_t{14} * image;
    int width = entry[0] == 0 ? 256 : entry[0];
    int height = entry[1] == 0 ? 256 : entry[1];
    int id = ::LookupIconIdFromDirectoryEx(const_cast<BYTE*>(group), TRUE, width, height, 0);
    HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(id), RT_ICON);
    HGLOBAL data = resource ? ::LoadResource(module, resource) : nullptr;
    HICON icon = data ? ::CreateIconFromResourceEx(static_cast<BYTE*>(::LockResource(data)),
                                                   ::SizeofResource(module, resource), TRUE,
                                                   0x00030000, width, height, 0)
                      : nullptr;
    ICONINFO parts = {};
    if (icon == nullptr || !::GetIconInfo(icon, &parts) || parts.hbmColor == nullptr) {
      shown = false;
      break;
    }
    std::vector<std::uint32_t> colours = Pixels(parts.hbmColor, width, height);
    std::vector<std::uint32_t> mask = Pixels(parts.hbmMask, width, height);
    shown = !colours.empty() && !mask.empty();
    if (shown) std::printf("Icon: %dx%d\n", width, height);
    for (int row = 0; row < height && shown; ++row) {
      for (int column = 0; column < width; ++column) {
        std::size_t at = static_cast<std::size_t>(row) * width + column;
        if ((mask[at] & 0xFFFFFF) != 0) {
          std::printf(column == 0 ? "-" : " -");
        } else {
          std::printf(column == 0 ? "%06lX" : " %06lX",
                      static_cast<unsigned long>(colours[at] & 0xFFFFFF));
        }
      }
      std::printf("\n");
    }
    ::DeleteObject(parts.hbmColor);
    ::DeleteObject(parts.hbmMask);
    ::DestroyIcon(icon);
  }
  ::FreeLibrary(module);
  return shown;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 3;
  std::wstring program = Wide(argv[1]);
  if (!PrintVersion(program)) return 1;
  if (!PrintManifest(program)) return 2;
  if (!PrintIcon(program)) return 4;
  return 0;
}
