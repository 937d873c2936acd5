// The conversion itself, as every program does it: the bulletin's header, each item of the news
// file in turn, and the trailer. One item is held at a time.
#pragma once

#include <functional>

#include "bulletin/bulletin_writer.h"
#include "news/news_reader.h"

namespace tiding {

// The news file is open. The bulletin is created here, and left open for its writer's Close.
// `read`, when given, hears of each item once it is read, before it is written.
void ConvertNews(NewsReader& news, BulletinWriter& bulletin,
                 const std::function<void(const NewsItem&)>& read = {});

}  // namespace tiding
