// The frame that both bulletin styles share: the bulletin file, the order of an item's lines, the
// box around its heading, the end-mark rule. A style supplies only its codes.
#pragma once

#include <span>
#include <string_view>

#include "bulletin/bulletin_file.h"
#include "bulletin/bulletin_writer.h"
#include "bulletin/item_heading.h"
#include "bulletin/line_builder.h"
#include "platform/host.h"

namespace tiding {

// The pieces of a style. An item's lines are:
//   top_left, rule of BoxWidth, ╖
//   middle_left, month, blank, day, full stop and two blanks, headline_colour, headline,
//       middle_right, rule of TailLength
//   bottom_left, rule of BoxWidth, ╜
//   after_box
//   body_prefix and each body line but the end-mark line
//   a blank line
struct BulletinCodes {
  std::string_view file_name;
  std::string_view header;
  std::string_view top_left;
  std::string_view middle_left;
  std::string_view headline_colour;
  std::string_view middle_right;
  std::string_view bottom_left;
  std::string_view after_box;
  std::string_view body_prefix;
  std::span<const std::string_view> trailer;
};

class BoxedBulletin : public BulletinWriter {
 public:
  BoxedBulletin(platform::Host& host, const BulletinCodes& codes) : codes_(codes), file_(host) {}

  void Create() override;
  void WriteHeader() override;
  void WriteItem(const NewsItem& item) override;
  void WriteTrailer() override;
  void Close() override;

 private:
  const BulletinCodes& codes_;
  BulletinFile file_;
  HeadingMaker headings_;
  LineBuilder line_;
};

}  // namespace tiding
