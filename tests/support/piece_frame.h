// The checker's pieces that look at a line or an item, wired over a whole news file held in
// memory the way the checker's frame wires them: the reader's items and their lines for the
// findings, the file's editor lines a block at a time for the mends. For their tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "check/line_finding.h"

namespace tiding::testing {

// A finding of the pieces, at its place in the file as an editor shows it.
struct PlacedFinding {
  std::string Code;
  std::uint64_t Line;
  std::uint64_t Column;
  std::string Message;
};

// The findings of the pieces over the file, in the order of the file: of its start, of the
// character set of each of its lines, of the tabs, and of each item's slips. The file is read as
// far as tiding reads it; a UTF-16 file is its one finding.
std::vector<PlacedFinding> PieceFindings(const std::string& news);

// The findings, one a line: "line:column: message [code]".
std::string Shown(const std::vector<PlacedFinding>& findings);

struct MendedFile {
  std::string Bytes;
  std::vector<check::Fix> Fixes;
};

// The file mended as --fix mends it, fed to the mender in blocks of `block` bytes.
MendedFile MendFile(const std::string& news, bool from_windows_1252 = false,
                    std::size_t block = 512);

// The text as UTF-16, little-endian or big-endian, with its byte-order mark or without.
std::string Utf16Of(std::u32string_view text, bool little_endian, bool with_mark);

}  // namespace tiding::testing
