#pragma once
#include <cstddef>
#include "base/other.h"
// A line further down, so that the line number is not the first one's.
#include "news/news_item.h"
