// Writes the bulletin of one style, in the order of use: Create, WriteHeader, WriteItem for each
// item, WriteTrailer, Close. Both styles share the frame of an item: the order of its lines, the
// box around its heading, the end-mark rule; the style supplies its codes.
#pragma once

#include <array>
#include <cstddef>

#include "bulletin/bulletin_file.h"
#include "bulletin/bulletin_line.h"
#include "bulletin/bulletin_style.h"
#include "bulletin/item_heading.h"
#include "news/news_item.h"
#include "platform/host.h"

namespace tiding {

class BulletinWriter {
 public:
  BulletinWriter(platform::Host& host, const BulletinStyle& style);
  // The pieces of its codes point into it.
  BulletinWriter(const BulletinWriter&) = delete;
  BulletinWriter& operator=(const BulletinWriter&) = delete;

  // Creates the style's bulletin file in the current directory; an existing one is emptied.
  void Create();
  void WriteHeader();
  // Derives the item's heading, then writes its box and its body lines.
  void WriteItem(const NewsItem& item);
  void WriteTrailer();
  // Writes out what is buffered and closes the file, adding nothing; nothing if it is closed.
  void Close();

 private:
  // A code of the style as a piece of a line: a copy with slack after it where it fits, else
  // the code itself.
  struct Code {
    explicit Code(std::string_view code)
        : Copy(code), Piece(Copy.View().size() == code.size() ? PieceOf(Copy) : code) {}
    TextWithSlack<48> Copy;
    LinePiece Piece;
  };

  const BulletinStyle& style_;
  BulletinFile file_;
  HeadingMaker headings_;
  Code top_left_;
  Code middle_left_;
  Code headline_colour_;
  Code middle_right_;
  Code bottom_left_;
  Code body_prefix_;
};

}  // namespace tiding
