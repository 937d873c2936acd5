// The ANSI bulletin tiding.ans, whose colours are ANSI (ECMA-48) escape sequences.
#pragma once

#include "bulletin/boxed_bulletin.h"

namespace tiding {

class AnsiBulletin final : public BoxedBulletin {
 public:
  explicit AnsiBulletin(platform::Host& host);
};

}  // namespace tiding
