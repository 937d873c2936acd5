#include "run/conversion.h"

namespace tiding {

void ConvertNews(NewsReader& news, BulletinWriter& bulletin) {
  bulletin.Create();
  bulletin.WriteHeader();
  NewsItem item;
  while (!news.AtEnd()) {
    news.ReadItem(item);
    bulletin.WriteItem(item);
    item.Clear();
  }
  bulletin.WriteTrailer();
}

}  // namespace tiding
