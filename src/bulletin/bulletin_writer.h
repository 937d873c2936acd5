// Writes the bulletin of one style, in the order of use: Create, WriteHeader, WriteItem for each
// item, WriteTrailer, Close. Both styles share the frame of an item: the order of its lines, the
// box around its heading, the end-mark rule; the style supplies its codes.
#pragma once

#include "bulletin/bulletin_file.h"
#include "bulletin/bulletin_style.h"
#include "bulletin/item_heading.h"
#include "bulletin/line_builder.h"
#include "news/news_item.h"
#include "platform/host.h"

namespace tiding {

class BulletinWriter {
 public:
  BulletinWriter(platform::Host& host, const BulletinStyle& style) : style_(style), file_(host) {}

  // Creates the style's bulletin file in the current directory; an existing one is emptied.
  void Create();
  void WriteHeader();
  // Derives the item's heading, then writes its box and its body lines.
  void WriteItem(const NewsItem& item);
  void WriteTrailer();
  // Writes out what is buffered and closes the file, adding nothing; nothing if it is closed.
  void Close();

 private:
  const BulletinStyle& style_;
  BulletinFile file_;
  HeadingMaker headings_;
  LineBuilder line_;
};

}  // namespace tiding
