#include "platform/code_page_win32.h"

namespace tiding::platform {

bool WindowsCodePage::Has(char32_t point) {
  if (point < 0x80) return true;
  if (point > 0xFFFF) return false;
  std::uint8_t& known = known_[point / 4];
  unsigned shift = (point % 4) * 2;
  if ((known >> shift & 1U) == 0) {
    auto unit = static_cast<wchar_t>(point);
    std::array<char, 4> bytes{};
    BOOL lacked = FALSE;
    int made = ::WideCharToMultiByte(code_page_, WC_NO_BEST_FIT_CHARS, &unit, 1, bytes.data(),
                                     static_cast<int>(bytes.size()), "?", &lacked);
    bool has = made > 0 && !lacked;
    known = static_cast<std::uint8_t>(known | (1U << shift) | (has ? 2U << shift : 0U));
  }
  return (known >> shift & 2U) != 0;
}

void WindowsCodePage::Append(std::u16string_view characters, std::string& to) {
  // UTF-16 as the system takes it: on this host wchar_t is a UTF-16 unit.
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  std::size_t start = to.size();
  // Two bytes a character at most, in the code pages of two-byte characters.
  std::size_t room = characters.size() * 2;
  to.resize(start + room);
  int made = ::WideCharToMultiByte(
      code_page_, WC_NO_BEST_FIT_CHARS, reinterpret_cast<const wchar_t*>(characters.data()),
      static_cast<int>(characters.size()), to.data() + start, static_cast<int>(room), "?", nullptr);
  to.resize(start + static_cast<std::size_t>(made > 0 ? made : 0));
}

UINT TextCodePage() {
  UINT code_page = ::GetConsoleOutputCP();
  if (code_page == 0) code_page = ::GetOEMCP();
  return code_page;
}

}  // namespace tiding::platform
