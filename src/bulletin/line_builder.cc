/*
 * Turns a line longer than a text into a failure that names its item line.
 */
#include "bulletin/line_builder.h"

namespace tiding {

void LineTooLong(std::size_t length, std::size_t item_line, Address where) {
  Fail({.What = Cause::kBulletinLineTooLong, .Line = item_line, .Length = length}, where);
}

}  // namespace tiding
