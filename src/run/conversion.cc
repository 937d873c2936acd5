/*
 * Drives the bulletins from one reader: Start, then Step until it gives false, then Finish.
 * Failures thrown in Start, Finish or the reader go straight to the caller; only those of
 * WriteItem pass through failures_.
 */
#include "run/conversion.h"

namespace tiding {

void WriterFailureEnds::WriterFailed(std::size_t /*bulletin*/, const Failure& failure) {
  throw failure;
}

void Conversion::Start() {
  for (BulletinWriter* bulletin : bulletins_) {
    bulletin->Create();
    bulletin->WriteHeader();
  }
}

bool Conversion::Step(NewsItem& item, const std::function<void(const NewsItem&)>& read) {
  if (news_.AtEnd()) return false;
  // True although nothing was written: the item is skipped, and the caller must go on to the next.
  if (!news_.ReadItem(item)) return true;
  if (read) read(item);
  for (std::size_t index = 0; index < bulletins_.size(); ++index) {
    try {
      bulletins_[index]->WriteItem(item);
    } catch (const Failure& failure) {
      // If this throws, the remaining bulletins do not get the item.
      failures_.WriterFailed(index, failure);
    }
  }
  return true;
}

void Conversion::Finish() {
  for (BulletinWriter* bulletin : bulletins_) bulletin->WriteTrailer();
}

void ConvertNews(NewsReader& news, BulletinWriter& bulletin,
                 const std::function<void(const NewsItem&)>& read) {
  // The conversion keeps only a span of this array, which must outlive it.
  BulletinWriter* const bulletins[] = {&bulletin};
  WriterFailureEnds ends;
  Conversion conversion(news, bulletins, ends);
  conversion.Start();
  NewsItem item;
  while (conversion.Step(item, read)) {
  }
  conversion.Finish();
}

}  // namespace tiding
