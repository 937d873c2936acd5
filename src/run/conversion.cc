#include "run/conversion.h"

namespace tiding {

void ConvertNews(NewsReader& news, BulletinWriter& bulletin,
                 const std::function<void(const NewsItem&)>& read) {
  bulletin.Create();
  bulletin.WriteHeader();
  NewsItem item;
  while (!news.AtEnd()) {
    news.ReadItem(item);
    if (read) read(item);
    bulletin.WriteItem(item);
    item.Clear();
  }
  bulletin.WriteTrailer();
}

}  // namespace tiding
