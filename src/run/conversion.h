// The conversion itself, as every program does it: the bulletins' headers, each item of the news
// file read once and handed to each bulletin in turn, and the trailers. One item is held at a time.
// tiding writes one bulletin; tiding-check writes one a style from the same reader, and goes on
// with the others when one of them fails.
#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include "base/failure.h"
#include "bulletin/bulletin_writer.h"
#include "news/news_reader.h"

namespace tiding {

// Told of each failure of a writer, for a program that goes on past it.
class WriterFailures {
 public:
  // The writer of bulletins[bulletin] failed on the item just read.
  virtual void WriterFailed(std::size_t bulletin, const Failure& failure) = 0;

 protected:
  ~WriterFailures() = default;
};

// What tiding and tiding-show do with a writer's failure: it ends the conversion, as the
// reader's does.
class WriterFailureEnds final : public WriterFailures {
 public:
  [[noreturn]] void WriterFailed(std::size_t bulletin, const Failure& failure) override;
};

class Conversion {
 public:
  // The news file is open.
  Conversion(NewsReader& news, std::span<BulletinWriter* const> bulletins, WriterFailures& failures)
      : news_(news), bulletins_(bulletins), failures_(failures) {}

  // Creates each bulletin, left open for its writer's Close, and writes its header.
  void Start();
  // Reads the next item into `item` and hands it to each bulletin in turn; false at the end of
  // the news file, having read nothing. A failure of the reader is thrown, or given to the
  // reader's reporter, and the item is then not written. A writer's failure goes to `failures`;
  // when they do not end the conversion, the bulletins after it still get the item, and the one
  // that failed gets the next item too. `read`, when given, hears of the item once it is read,
  // before it is written.
  bool Step(NewsItem& item, const std::function<void(const NewsItem&)>& read = {});
  // Writes each bulletin's trailer.
  void Finish();

 private:
  NewsReader& news_;
  std::span<BulletinWriter* const> bulletins_;
  WriterFailures& failures_;
};

// The whole conversion into one bulletin: the news file is open; the bulletin is created here,
// and left open for its writer's Close. `read`, when given, hears of each item once it is
// read, before it is written.
void ConvertNews(NewsReader& news, BulletinWriter& bulletin,
                 const std::function<void(const NewsItem&)>& read = {});

}  // namespace tiding
