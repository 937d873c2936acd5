// The interface through which the run has its bulletin written, in the order of use: Create,
// WriteHeader, WriteItem for each item, WriteTrailer, Close.
#pragma once

#include "news/news_item.h"

namespace tiding {

class BulletinWriter {
 public:
  virtual ~BulletinWriter() = default;

  // Creates the bulletin file in the current directory; an existing one is emptied.
  virtual void Create() = 0;
  virtual void WriteHeader() = 0;
  // Derives the item's heading, then writes its box and its body lines.
  virtual void WriteItem(const NewsItem& item) = 0;
  virtual void WriteTrailer() = 0;
  // Writes out what is buffered and closes the file, adding nothing; nothing if it is closed.
  virtual void Close() = 0;
};

}  // namespace tiding
