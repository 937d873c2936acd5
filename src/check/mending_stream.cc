#include "check/mending_stream.h"

#include <algorithm>
#include <memory>

#include "base/failure.h"
#include "bulletin/bulletin_writer.h"
#include "check/check_host.h"
#include "check/shown_text.h"
#include "news/news_item.h"
#include "news/news_reader.h"
#include "platform/host_wrapper.h"
#include "platform/sink_file.h"
#include "run/conversion.h"

namespace tiding::check {
namespace {

// The bytes of one item, read as a file.
class ItemFile final : public platform::File {
 public:
  explicit ItemFile(std::string_view bytes) : bytes_(bytes) {}
  platform::ReadResult TryRead(std::span<char> buffer) override {
    std::size_t count = std::min(buffer.size(), bytes_.size());
    std::copy_n(bytes_.begin(), count, buffer.begin());
    bytes_.remove_prefix(count);
    return {count, platform::Fault::kNone};
  }
  platform::WriteResult TryWrite(std::string_view /*bytes*/) override {
    return {0, platform::Fault::kAccessRefused};
  }
  platform::Fault TryCutToZero() override { return platform::Fault::kAccessRefused; }
  platform::Fault TryClose() override { return platform::Fault::kNone; }
  platform::StampResult TryStamp() override { return {{}, platform::Fault::kNone}; }
  platform::Fault TryFlush() override { return platform::Fault::kNone; }

 private:
  std::string_view bytes_;
};

// A host whose news file is one item in memory, and whose bulletins go nowhere.
class ItemHost final : public platform::HostWrapper {
 public:
  ItemHost(platform::Host& host, std::string_view bytes) : HostWrapper(host), bytes_(bytes) {}
  platform::Opened TryOpenForReading(std::string_view /*name*/) override {
    return {std::make_unique<ItemFile>(bytes_), platform::Fault::kNone};
  }
  platform::Opened TryOpenForWriting(std::string_view /*name*/) override {
    return {std::make_unique<platform::SinkFile>(), platform::Fault::kNone};
  }

 private:
  std::string_view bytes_;
};

// Where tiding stops on an item's bytes in a style: the cause, and the line of the bytes.
struct TrialStop {
  FailureCause Cause;
  std::size_t Line;
};

class TrialFailures final : public WriterFailures {
 public:
  explicit TrialFailures(std::size_t styles) : Stops(styles) {}
  void WriterFailed(std::size_t bulletin, const Failure& failure) override {
    if (!Stops[bulletin]) {
      Stops[bulletin] = TrialStop{failure.Cause(), LinesBefore + failure.Cause().Line};
    }
  }
  std::vector<std::optional<TrialStop>> Stops;
  std::size_t LinesBefore = 0;
};

// A conversion into each style, as tiding's, with the bulletins going nowhere: where it stops in
// each, and the items it writes whole before.
struct Trial {
  std::vector<std::optional<TrialStop>> Stops;
  std::vector<std::size_t> WholeItems;
};

Trial RunTrial(platform::Host& host, std::string_view name,
               std::span<const BulletinStyle* const> styles) {
  NewsReader reader(host);
  reader.Open(name);
  std::vector<std::unique_ptr<BulletinWriter>> writers;
  std::vector<BulletinWriter*> bulletins;
  for (const BulletinStyle* style : styles) {
    writers.push_back(std::make_unique<BulletinWriter>(host, *style));
    bulletins.push_back(writers.back().get());
  }
  TrialFailures failures(styles.size());
  std::vector<std::size_t> whole(styles.size());
  Conversion conversion(reader, bulletins, failures);
  conversion.Start();
  auto item = std::make_unique<NewsItem>();
  try {
    while (conversion.Step(*item)) {
      failures.LinesBefore += item->Lines.Count();
      for (std::size_t style = 0; style < styles.size(); ++style) {
        if (!failures.Stops[style]) ++whole[style];
      }
    }
  } catch (const Failure& failure) {
    for (std::optional<TrialStop>& stop : failures.Stops) {
      if (!stop) stop = TrialStop{failure.Cause(), failures.LinesBefore + failure.Cause().Line};
    }
  }
  // Memory that ran out leaves the mends untried, not wrong.
  for (const std::optional<TrialStop>& stop : failures.Stops) {
    if (stop &&
        (stop->Cause.What == Cause::kOutOfStringSpace || stop->Cause.What == Cause::kHostFault)) {
      throw Failure(stop->Cause, Address::kNone);
    }
  }
  return {failures.Stops, whole};
}

// Converts the bytes, which end with an end-mark line, into each style, as tiding would: where
// it stops in each, or none where it writes them whole.
std::vector<std::optional<TrialStop>> TryItem(platform::Host& host, std::string_view bytes,
                                              std::span<const BulletinStyle* const> styles) {
  ItemHost item_host(host, bytes);
  return RunTrial(item_host, "item", styles).Stops;
}

// A host whose bulletins go nowhere.
class NowhereHost final : public platform::HostWrapper {
 public:
  explicit NowhereHost(platform::Host& host) : HostWrapper(host) {}
  platform::Opened TryOpenForWriting(std::string_view /*name*/) override {
    return {std::make_unique<platform::SinkFile>(), platform::Fault::kNone};
  }
};

// Why a style's stop drops an item's mends, as "not mended:" says it.
std::string WhyNotMended(const FailureCause& cause, const std::string& styles) {
  switch (cause.What) {
    case Cause::kNewsLineTooLong:
    case Cause::kBulletinLineTooLong:
      if (cause.What == Cause::kBulletinLineTooLong && cause.Line < kHeadingLines) {
        return "the mend would make the box too wide for " + styles;
      }
      return "the mend would make the line too long for " + styles;
    case Cause::kTooManyLines:
      return "the mend would give the item more than " + Number(kMaxBodyLines - 1) + " text lines";
    case Cause::kNewsEndsInsideItem:
      return "the mend would leave the item without its end-mark line";
    case Cause::kNoRoomForBox:
      return "the mend would leave no room for the box in " + styles;
    case Cause::kOutOfStringSpace:
    case Cause::kHostFault:
      break;
  }
  return "the item would be too large for tiding once mended";
}

// The most bytes an item's lines and their mends may take while they are held: more than tiding
// reads of an item, so that only an item it stops in meets it.
constexpr std::size_t kMostHeldItemBytes =
    std::size_t{4} * (kMostItemLines + 1) * (kLongestNewsLine + 2);

}  // namespace

// The lines of each item of the file as tiding reads it, held with their mends until the item's
// end-mark line, and then passed on mended, or as they are where a mend would make tiding stop
// earlier.
class MendingStream::Items {
 public:
  explicit Items(MendingStream& stream) : stream_(stream) {}

  void Take(const MendedLine& line) {
    if (held_lines_.empty() && !streaming_) first_line_ = line.Number;
    last_line_ = line.Number;
    if (!streaming_ && !WholeNowInAStyle()) {
      // Tiding stops in this item as it is in every style: its mends need no trial.
      PassHeld(true);
      streaming_ = true;
    }
    if (streaming_) {
      Pass(line, *streaming_);
    } else {
      Hold(line);
    }
    FollowTidingLines(line.Source);
  }
  // The end of the file's lines: the last item, if any, ends there.
  void Finish() { EndItem(); }

 private:
  struct HeldLine {
    std::size_t SourceEnd;
    std::size_t MendedEnd;
    std::size_t FixesEnd;
  };

  void Hold(const MendedLine& line) {
    sources_ += line.Source;
    mended_ += line.Mended;
    fixes_.insert(fixes_.end(), line.Fixes.begin(), line.Fixes.end());
    changed_ = changed_ || line.Source != line.Mended;
    held_lines_.push_back({sources_.size(), mended_.size(), fixes_.size()});
    if (sources_.size() + mended_.size() > kMostHeldItemBytes) {
      // Tiding stops in this item as it is, unless a mend made it so large.
      bool keep = !Trial();
      if (!keep) stream_.sink_.NotMended(last_line_, WhyNotMended({Cause::kOutOfStringSpace}, ""));
      PassHeld(keep);
      streaming_ = keep;
    }
  }

  void Pass(const MendedLine& line, bool keep) {
    stream_.Pass(line.Source, keep ? line.Mended : line.Source);
    if (keep) {
      for (const Fix& fix : line.Fixes) stream_.sink_.Fixed(fix);
    }
  }

  // Whether the mends of the item are to be tried: they change something, and tiding writes the
  // item whole in a style as it is.
  bool Trial() const { return changed_ && WholeNowInAStyle(); }

  // Whether tiding, on the file as it is, reads on past the last line taken in some style.
  bool WholeNowInAStyle() const {
    return std::any_of(
        stream_.plan_.StopLines.begin(), stream_.plan_.StopLines.end(),
        [&](const std::optional<std::uint64_t>& stop) { return !stop || *stop > last_line_; });
  }

  // The reason to drop the mends of the item held, if there is one.
  std::optional<std::pair<std::uint64_t, std::string>> Drop() {
    const MendPlan& plan = stream_.plan_;
    std::vector<std::optional<TrialStop>> stops = TryItem(stream_.host_, mended_, plan.Styles);
    std::vector<std::string_view> failing;
    std::optional<TrialStop> first;
    for (std::size_t style = 0; style < stops.size(); ++style) {
      bool whole_now = !plan.StopLines[style] || *plan.StopLines[style] > last_line_;
      if (!whole_now || !stops[style]) continue;
      failing.push_back(plan.Styles[style]->Title);
      if (!first) first = stops[style];
    }
    if (!first) return std::nullopt;
    bool every_style = std::all_of(stops.begin(), stops.end(),
                                   [](const std::optional<TrialStop>& stop) { return stop; });
    std::string styles = every_style && stops.size() > 1 ? "both styles"
                         : failing.size() == 1 ? "the " + std::string(failing[0]) + " style"
                                               : "these styles";
    std::uint64_t line = std::min(first_line_ + first->Line, last_line_);
    return std::pair{line, WhyNotMended(first->Cause, styles)};
  }

  void PassHeld(bool keep) {
    std::size_t source = 0;
    std::size_t mended = 0;
    std::size_t fix = 0;
    for (const HeldLine& held : held_lines_) {
      std::string_view source_line =
          std::string_view(sources_).substr(source, held.SourceEnd - source);
      std::string_view mended_line =
          std::string_view(mended_).substr(mended, held.MendedEnd - mended);
      stream_.Pass(source_line, keep ? mended_line : source_line);
      if (keep) {
        for (; fix < held.FixesEnd; ++fix) stream_.sink_.Fixed(fixes_[fix]);
      }
      source = held.SourceEnd;
      mended = held.MendedEnd;
      fix = held.FixesEnd;
    }
    held_lines_.clear();
    sources_.clear();
    mended_.clear();
    fixes_.clear();
    changed_ = false;
  }

  void EndItem() {
    if (!streaming_) {
      bool keep = true;
      if (Trial()) {
        if (std::optional<std::pair<std::uint64_t, std::string>> drop = Drop()) {
          stream_.sink_.NotMended(drop->first, drop->second);
          keep = false;
        }
      }
      PassHeld(keep);
    }
    streaming_.reset();
    held_lines_.clear();
    tiding_line_ = 0;
  }

  // Tiding's lines over the editor's, by the reader's rules: a CR ends a line, with an LF after
  // it, unless it follows an LF the line holds (LF CR is text); a NUL is dropped; the file's
  // last line ends with it. An item ends with a line that begins with "/***/", after its date
  // line and headline.
  void FollowTidingLines(std::string_view source) {
    for (std::size_t at = 0; at < source.size(); ++at) {
      char byte = source[at];
      if (byte == '\0') {
        after_line_feed_ = false;
        continue;
      }
      if (byte == '\r' && !after_line_feed_) {
        if (at + 1 < source.size() && source[at + 1] == '\n') ++at;
        EndTidingLine();
        continue;
      }
      after_line_feed_ = byte == '\n';
      if (line_start_.size() < kEndMark.size()) line_start_ += byte;
    }
    if (!source.ends_with('\n') && !source.ends_with('\r')) EndTidingLine();
  }

  void EndTidingLine() {
    bool end_mark = tiding_line_ >= kHeadingLines && IsEndMark(line_start_);
    line_start_.clear();
    after_line_feed_ = false;
    ++tiding_line_;
    if (end_mark) EndItem();
  }

  MendingStream& stream_;
  std::string sources_;
  std::string mended_;
  std::vector<Fix> fixes_;
  std::vector<HeldLine> held_lines_;
  std::uint64_t first_line_ = 0;
  std::uint64_t last_line_ = 0;
  bool changed_ = false;
  std::optional<bool> streaming_;  // past kMostHeldItemBytes: whether the item's mends are kept
  std::size_t tiding_line_ = 0;
  std::string line_start_;
  bool after_line_feed_ = false;
};

// The items of a file saved as UTF-16 once written in code page 437, tried one by one as they
// pass: how many of them tiding writes whole in each style.
class MendingStream::Utf16Items {
 public:
  explicit Utf16Items(MendingStream& stream)
      : stream_(stream), whole_(stream.plan_.Styles.size()), stopped_(stream.plan_.Styles.size()) {}

  void Take(std::string_view mended) {
    if (std::all_of(stopped_.begin(), stopped_.end(), [](bool stopped) { return stopped; })) {
      return;
    }
    item_ += mended;
    if (item_.size() > kMostHeldItemBytes) {
      std::fill(stopped_.begin(), stopped_.end(), true);
      return;
    }
    if (!mended.ends_with("\r\n")) return;
    std::string_view line = std::string_view(item_).substr(line_start_);
    bool end_mark = lines_ >= kHeadingLines && IsEndMark(line);
    ++lines_;
    line_start_ = item_.size();
    if (end_mark) EndItem();
  }
  void Finish() {
    if (item_.empty()) return;
    // What follows the last end-mark line makes tiding stop.
    std::fill(stopped_.begin(), stopped_.end(), true);
  }
  bool Refused() const {
    const MendPlan& plan = stream_.plan_;
    for (std::size_t style = 0; style < whole_.size(); ++style) {
      if (style < plan.WholeItems.size() && whole_[style] < plan.WholeItems[style]) return true;
      if (!plan.StopLines[style] && stopped_[style]) return true;
    }
    return false;
  }

 private:
  void EndItem() {
    std::vector<std::optional<TrialStop>> stops =
        TryItem(stream_.host_, item_, stream_.plan_.Styles);
    for (std::size_t style = 0; style < stops.size(); ++style) {
      if (stops[style]) stopped_[style] = true;
      if (!stopped_[style]) ++whole_[style];
    }
    item_.clear();
    line_start_ = 0;
    lines_ = 0;
  }

  MendingStream& stream_;
  std::string item_;
  std::size_t line_start_ = 0;
  std::size_t lines_ = 0;
  std::vector<std::size_t> whole_;
  std::vector<bool> stopped_;
};

MendRefusal MendingStream::Refusal() const {
  if (utf16_items_ && utf16_items_->Refused()) return {RefusalReason::kFewerWholeItems};
  if (utf8_again_line_ != 0) return {RefusalReason::kUtf16ReadsAsUtf8, utf8_again_line_};
  if (changed_ && JudgeFileStart(opening_).Encoding == FileEncoding::kUtf16) {
    return {RefusalReason::kReadsAsUtf16};
  }
  if (written_survey_ && written_survey_->Utf8Throughout() &&
      written_survey_->HasSequencesInDoubt()) {
    return {RefusalReason::kReadsAsUtf8};
  }
  return {};
}

std::vector<WrittenWhole> WriteToNowhere(platform::Host& host, std::string_view name,
                                         std::span<const BulletinStyle* const> styles) {
  NowhereHost nowhere(host);
  Trial trial = RunTrial(nowhere, name, styles);
  std::vector<WrittenWhole> written;
  for (std::size_t style = 0; style < styles.size(); ++style) {
    written.push_back({trial.WholeItems[style], !trial.Stops[style]});
  }
  return written;
}

MendingStream::MendingStream(platform::Host& host, const MendPlan& plan, MendSink& sink)
    : host_(host), plan_(plan), sink_(sink), items_(std::make_unique<Items>(*this)) {}

MendingStream::~MendingStream() = default;

void MendingStream::Pass(std::string_view source, std::string_view written) {
  changed_ = changed_ || source != written;
  if (opening_.size() < kFileStartBytes) {
    opening_ += written.substr(0, kFileStartBytes - opening_.size());
  }
  if (written_survey_) written_survey_->Feed(written);
  sink_.Line(source, written);
}

void MendingStream::Feed(std::string_view bytes) {
  if (bytes.empty()) return;
  if (!mender_) {
    FileStart start = JudgeFileStart(bytes);
    TextSource source = SourceOf(start, plan_.From, plan_.Utf8Throughout);
    if (start.Encoding == FileEncoding::kUtf16) {
      utf16_.emplace(start.Order);
      changed_ = true;  // each byte of it is written anew
      // Written in code page 437 whole or not at all: its items are tried as they pass.
      utf16_items_ = std::make_unique<Utf16Items>(*this);
      mender_.emplace(source, [this](const MendedLine& line) {
        Pass(line.Source, line.Mended);
        for (const Fix& fix : line.Fixes) sink_.Fixed(fix);
        utf16_items_->Take(line.Mended);
        std::string_view text = line.Mended.substr(0, line.Mended.find_first_of("\r\n"));
        if (utf8_again_line_ == 0 && WrittenAgain(text)) utf8_again_line_ = line.Number;
      });
    } else {
      mender_.emplace(source, [this](const MendedLine& line) { items_->Take(line); });
      // Mends that take away the last bytes that are invalid as UTF-8 would make a second
      // --fix read every sequence of the file as UTF-8, those in doubt too.
      if (start.Encoding == FileEncoding::kBytes && !plan_.Utf8Throughout) {
        written_survey_.emplace();
      }
    }
  }
  if (!utf16_) {
    Text(bytes);
    return;
  }
  decoded_.clear();
  utf16_->Decode(bytes, decoded_);
  Text(decoded_);
}

void MendingStream::Finish() {
  if (utf16_) {
    decoded_.clear();
    utf16_->Finish(decoded_);
    Text(decoded_);
  }
  EndLines();
}

// Text ends at the first 1Ah, or U+001A in UTF-16; what follows passes as it is.
void MendingStream::Text(std::string_view text) {
  if (past_text_) {
    Pass(text, text);
    return;
  }
  std::size_t end = text.find('\x1a');
  Lines(text.substr(0, end));
  if (end != std::string_view::npos) {
    EndLines();
    Pass(text.substr(end), text.substr(end));
  }
}

void MendingStream::Lines(std::string_view text) {
  lines_.Feed(text, [&](std::string_view line, LineEnd end) { mender_->TakeLine(line, end); });
}

void MendingStream::EndLines() {
  if (past_text_) return;
  past_text_ = true;
  if (!mender_) return;  // an empty file
  lines_.Finish([&](std::string_view line, LineEnd end) { mender_->TakeLine(line, end); });
  mender_->Finish();
  items_->Finish();
  if (utf16_items_) utf16_items_->Finish();
  if (written_survey_) written_survey_->Finish();
}

}  // namespace tiding::check
