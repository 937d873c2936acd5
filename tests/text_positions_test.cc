#include "base/text_positions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tiding {
namespace {

using namespace std::string_literals;

std::string Shown(TextPosition at) {
  return std::to_string(at.Line) + ":" + std::to_string(at.Column);
}

// What a cursor tells of bytes passed in pieces of `piece` bytes (0: whole), as
// "[text]@line:column" and "END@line:column", and where it stands after them. A text run that a
// split of the pieces cuts in two is shown joined, so that every split tells the same.
std::string Told(const std::string& bytes, std::size_t piece) {
  TextCursor cursor;
  std::string told;
  std::string run_text;
  TextPosition run_at{0, 0};
  auto end_run = [&] {
    if (run_at.Line != 0) told += "[" + run_text + "]@" + Shown(run_at) + " ";
    run_text.clear();
    run_at = {0, 0};
  };
  auto text = [&](std::string_view run, TextPosition at) {
    if (run_at.Line == 0) {
      run_at = at;
    } else {
      EXPECT_EQ(Shown(at), Shown({run_at.Line, run_at.Column + run_text.size()}));
    }
    run_text += run;
  };
  auto ended = [&](LineEnd kind, TextPosition at) {
    end_run();
    told += std::string(kind == LineEnd::kCrLf ? "CRLF"
                        : kind == LineEnd::kLf ? "LF"
                                               : "CR") +
            "@" + Shown(at) + " ";
  };
  std::size_t step = piece == 0 ? bytes.size() : piece;
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    cursor.Pass(std::string_view(bytes).substr(at, step), text, ended);
  }
  end_run();
  told += "then " + Shown(cursor.Position()) + " ";
  cursor.Finish(ended);
  told.pop_back();
  return told;
}

TEST(TextCursor, TellsEachLineEndOfAnEditorWhereverThePiecesSplit) {
  struct Case {
    std::string Bytes;
    std::string Told;
  };
  const Case cases[] = {
      {"ab\r\ncd", "[ab]@1:1 CRLF@1:3 [cd]@2:1 then 2:3"},
      {"ab\ncd\n", "[ab]@1:1 LF@1:3 [cd]@2:1 LF@2:3 then 3:1"},
      // A CR alone is told once the byte after it shows that it is alone, or at the end.
      {"a\rb\r", "[a]@1:1 CR@1:2 [b]@2:1 then 3:1 CR@2:2"},
      {"\r\r\n\n\r", "CR@1:1 CRLF@2:1 LF@3:1 then 5:1 CR@4:1"},
      // An LF CR is two line ends; NUL and other control bytes are text.
      {"a\n\rb\0\t"s, "[a]@1:1 LF@1:2 CR@2:1 [b\0\t]@3:1 then 3:4"s},
      {"", "then 1:1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Told(c.Bytes, 0), c.Told) << c.Bytes;
    for (std::size_t piece = 1; piece < c.Bytes.size(); ++piece) {
      EXPECT_EQ(Told(c.Bytes, piece), c.Told) << c.Bytes << " in pieces of " << piece;
    }
  }
}

TEST(TextCursor, CountsTheLineEndsOfAText) {
  EXPECT_EQ(LineEndsIn(""), 0U);
  EXPECT_EQ(LineEndsIn("a\r\nb"), 1U);
  EXPECT_EQ(LineEndsIn("\n\r\r\n\r"), 4U);
}

}  // namespace
}  // namespace tiding
