// The conversion itself, as every program does it: the bulletin's header, each item of the news
// file in turn, and the trailer. One item is held at a time.
#pragma once

#include "bulletin/bulletin_writer.h"
#include "news/news_reader.h"

namespace tiding {

// The news file is open. The bulletin is created here, and left open for its writer's Close.
void ConvertNews(NewsReader& news, BulletinWriter& bulletin);

}  // namespace tiding
