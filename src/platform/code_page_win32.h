// A Windows code page of one byte a character, for the companions' redirected text.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

#include "platform/redirected_text.h"

namespace tiding::platform {

class WindowsCodePage final : public CodePage {
 public:
  explicit WindowsCodePage(UINT code_page) : code_page_(code_page) {}

  bool Has(char32_t point) override;
  void Append(std::u16string_view characters, std::string& to) override;

 private:
  UINT code_page_;
  // What is known of the first plane's characters, two bits each: asked, and had.
  std::array<std::uint8_t, 0x10000 / 4> known_{};
};

// The code page of the console's text where the process has a console, else the system's OEM
// code page, which a console has unless chcp changed it. CP_UTF8 after chcp 65001.
UINT TextCodePage();

}  // namespace tiding::platform
