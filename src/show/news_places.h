// Where a place in the bulletin converted from a news file stands in the news file itself, for
// the warnings: an editor that jumps to FILE:LINE:COLUMN must land on the sequence.
//
// A body line's bytes reach the bulletin unchanged after the style's prefix, and both files end
// it with a line end, so an editor's lines of the two run side by side: a body line's place is
// its line in the news file, and its column less the prefix on the line's first editor line. A
// headline is cut and placed in the box, so it gives its line alone. Where the lines of the two
// cannot be matched exactly (a heading with a line end of an editor's in it, a date line whose
// day holds an escape, the box's own lines), the place stays the bulletin's, and says so.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "bulletin/bulletin_style.h"
#include "news/item_positions.h"
#include "news/news_item.h"
#include "show/bulletin_parser.h"

namespace tiding::show {

class NewsPlaces {
 public:
  explicit NewsPlaces(const BulletinStyle& style);

  // Each item, once it is read and before it is written; the bulletin's lines before `passed`
  // have been read by the parser, and no place in them is asked for again.
  void Item(const NewsItem& item, std::uint64_t passed);
  // A NUL byte was read from the news file: the reader drops it, and the columns after it in its
  // line are no longer the bulletin's less the prefix.
  void NulRead() { columns_known_ = false; }

  // The sequence's place in the news file, where it can be told.
  RefusedSequence InNewsFile(const RefusedSequence& sequence) const;

 private:
  // A body line: where it starts in the bulletin, and in the news file, as an editor counts.
  struct BodyLine {
    std::uint64_t Bulletin;
    std::uint64_t News;
  };
  struct ItemPlaces {
    std::uint64_t BulletinFirst;  // the box's top line
    std::uint64_t BulletinEnd;    // after the blank line that ends it
    std::uint64_t Headline;       // in the news file
    bool DayHoldsAnEscape;
    std::vector<BodyLine> Body;
  };

  std::uint64_t prefix_;
  bool columns_known_ = true;
  // The lines of the item that the next one follows, in each file.
  std::uint64_t bulletin_line_;
  // Where the item's lines stand in the news file.
  ItemPositions positions_;
  // From this line of the bulletin on, its lines can no longer be matched with the news file's.
  std::optional<std::uint64_t> lost_from_;
  // The items whose lines the parser has not all read yet.
  std::deque<ItemPlaces> items_;
};

// Hands each refused sequence on at its place in the news file.
class NewsRefusals final : public RefusalSink {
 public:
  NewsRefusals(const NewsPlaces& places, RefusalSink& target) : places_(places), target_(target) {}
  void Refused(const RefusedSequence& sequence) override {
    target_.Refused(places_.InNewsFile(sequence));
  }

 private:
  const NewsPlaces& places_;
  RefusalSink& target_;
};

}  // namespace tiding::show
