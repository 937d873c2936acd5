// The Wildcat! display file newsltr.bbs, whose colours and screen actions are @-codes.
#pragma once

#include "bulletin/boxed_bulletin.h"

namespace tiding {

class WildcatBulletin final : public BoxedBulletin {
 public:
  explicit WildcatBulletin(platform::Host& host);
};

}  // namespace tiding
