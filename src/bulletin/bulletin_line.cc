/*
 * Reports an overlong bulletin line as a failure, with its length and place.
 */
#include "bulletin/bulletin_line.h"

namespace tiding {

void BulletinLineTooLong(std::size_t length, std::size_t item_line, Address where) {
  Fail({.What = Cause::kBulletinLineTooLong, .Line = item_line, .Length = length}, where);
}

}  // namespace tiding
