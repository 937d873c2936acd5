#include "check/news_fix.h"

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/capped_counts.h"
#include "base/cp437.h"
#include "base/failure.h"
#include "base/limits.h"
#include "base/visible_text.h"
#include "bulletin/bulletin_style.h"
#include "check/check_program.h"
#include "check/findings_flow.h"
#include "check/findings_report.h"
#include "check/mending_stream.h"
#include "check/news_check.h"
#include "check/shown_text.h"
#include "companions/companion.h"
#include "companions/replace_file.h"
#include "companions/replacement_text.h"
#include "platform/host_words.h"
#include "platform/host_wrapper.h"
#include "platform/output_failure.h"
#include "platform/read_only_file.h"

namespace tiding::check {
namespace {

using platform::File;

// The news file as tiding reads it, its bytes passing `tap` on their way, and its stamp kept.
class TappedFile final : public File {
 public:
  TappedFile(std::unique_ptr<File> file, const std::function<void(std::string_view)>& tap)
      : file_(std::move(file)), tap_(tap) {}

  platform::ReadResult TryRead(std::span<char> buffer) override {
    platform::ReadResult read = file_->TryRead(buffer);
    if (read.Reason == platform::Fault::kNone) tap_({buffer.data(), read.Bytes});
    return read;
  }
  platform::WriteResult TryWrite(std::string_view /*bytes*/) override {
    return {0, platform::Fault::kAccessRefused};
  }
  platform::Fault TryCutToZero() override { return platform::Fault::kAccessRefused; }
  platform::Fault TryClose() override { return file_->TryClose(); }
  platform::StampResult TryStamp() override { return file_->TryStamp(); }
  platform::Fault TryFlush() override { return platform::Fault::kNone; }

 private:
  std::unique_ptr<File> file_;
  const std::function<void(std::string_view)>& tap_;
};

// A host whose news file is tapped: the first file opened for reading by the name.
class TappingHost final : public platform::HostWrapper {
 public:
  TappingHost(platform::Host& host, std::string_view name,
              std::function<void(std::string_view)> tap)
      : HostWrapper(host), name_(name), tap_(std::move(tap)) {}

  platform::Opened TryOpenForReading(std::string_view name) override {
    platform::Opened opened = Target().TryOpenForReading(name);
    if (opened.OpenFile && name == name_ && !stamp_) {
      platform::StampResult stamp = opened.OpenFile->TryStamp();
      if (stamp.Reason != platform::Fault::kNone) return {nullptr, stamp.Reason};
      stamp_ = stamp.Stamp;
      opened.OpenFile = std::make_unique<TappedFile>(std::move(opened.OpenFile), tap_);
    }
    return opened;
  }
  // The stamp of the file when it was opened.
  const std::optional<platform::FileStamp>& Stamp() const { return stamp_; }

 private:
  std::string name_;
  std::function<void(std::string_view)> tap_;
  std::optional<platform::FileStamp> stamp_;
};

// The findings as a report gets them, kept to be given to the user's report later: the shown
// findings are at most kShownOfEachKind of each code.
class KeptReport final : public FindingsReport {
 public:
  void Show(const Finding& finding) override { shown_.push_back(finding); }
  void End(const Summary& summary) override { summary_ = summary; }

  void GiveTo(FindingsReport& report) const {
    for (const Finding& finding : shown_) report.Show(finding);
    report.End(summary_);
  }
  const std::vector<Finding>& Shown() const { return shown_; }
  const Summary& Totals() const { return summary_; }

 private:
  std::vector<Finding> shown_;
  Summary summary_;
};

// The file as it is: where tiding stops in each style, whether --fix has anything to do, and
// whether the text is UTF-8 throughout. The mends are tried in both styles whatever --style
// says, for the board may make either bulletin of the file.
struct Original {
  std::vector<std::optional<std::uint64_t>> StopLines;
  std::vector<std::size_t> WholeItems;  // of a file saved as UTF-16
  bool Utf16 = false;
  bool Mendable = false;
  bool Utf8Throughout = false;
  platform::FileStamp ReadAs;
};

Original ReadOriginal(platform::Host& host, const CheckOptions& options) {
  Utf8Survey survey;
  bool utf16 = false;
  bool first = true;
  TappingHost tapping(host, options.File, [&](std::string_view bytes) {
    if (first && !bytes.empty()) utf16 = JudgeFileStart(bytes).Encoding == FileEncoding::kUtf16;
    first = first && bytes.empty();
    survey.Feed(bytes);
  });
  KeptReport kept;
  const FindingCodeSet none;
  FindingsFlow findings(kept, none, kBulletinStyles);
  CheckNews(tapping, options.File, kBulletinStyles, findings);
  findings.End();
  survey.Finish();
  Original original;
  for (const std::optional<Stop>& stop : kept.Totals().Stops) {
    original.StopLines.push_back(stop ? std::optional(stop->At.Line) : std::nullopt);
  }
  auto mended = [](FindingCode code) { return RowOf(code).ByFix == Mend::kMended; };
  original.Mendable = options.From == TextFrom::kWindows1252 ||
                      std::any_of(kept.Shown().begin(), kept.Shown().end(),
                                  [&](const Finding& finding) { return mended(finding.Code); });
  original.Utf8Throughout = survey.Utf8Throughout();
  original.Utf16 = utf16;
  if (utf16) {
    // Its one finding stands at its start, wherever tiding stops: what tiding writes of it is
    // read once more, for it is written anew whole or not at all.
    original.StopLines.clear();
    for (const WrittenWhole& written : WriteToNowhere(host, options.File, kBulletinStyles)) {
      original.WholeItems.push_back(written.Items);
      original.StopLines.push_back(written.All ? std::nullopt : std::optional<std::uint64_t>(1));
    }
  }
  if (tapping.Stamp()) original.ReadAs = *tapping.Stamp();
  return original;
}

constexpr std::string_view kFromDoesNotApply =
    "the file was saved as UTF-16, which --fix alone writes in code page 437, character for "
    "character; --from names the character set of a file of bytes";

// A file saved as UTF-16 is decoded, not read as --from says. Once written in code page 437,
// the same command would read the lines in doubt as --from says, which they are not.
bool FromDoesNotApply(const CheckOptions& options, const Original& original) {
  return original.Utf16 && options.From != TextFrom::kJudged;
}

MendPlan PlanOf(const CheckOptions& options, const Original& original) {
  return {options.From, original.Utf8Throughout, kBulletinStyles, original.StopLines,
          original.WholeItems};
}

// What the mends said: the fixes, and the items whose mends were dropped; of each kind the first
// kShownOfEachKind, and a count of the rest.
class MendReport {
 public:
  explicit MendReport(std::string name) : name_(std::move(name)) {}
  void Fixed(const Fix& fix) {
    ++total_fixes_;
    if (!fix_counts_.Count(IndexOf(fix.Code))) return;
    fixes_.push_back("fixed: " + name_ + ":" + std::to_string(fix.Line) + ":" +
                     std::to_string(fix.Column) + ": " + fix.Message + " [" +
                     std::string(NameOf(fix.Code)) + "]\n");
  }
  void NotMended(std::uint64_t line, const std::string& why) {
    if (!dropped_counts_.Count(0)) return;
    dropped_.push_back("not mended: line " + std::to_string(line) + ": " + why + "\n");
  }
  void Show(platform::TextSink& out) const {
    ShowDropped(out);
    for (const std::string& line : fixes_) out.Write(line);
    for (FindingCode code : kCodesByName) {
      if (std::uint64_t not_shown = fix_counts_.NotShown(IndexOf(code))) {
        out.Write("fixed: " + name_ + ": " + Number(not_shown) + " more of this kind, not shown [" +
                  std::string(NameOf(code)) + "]\n");
      }
    }
  }
  void ShowDropped(platform::TextSink& out) const {
    for (const std::string& line : dropped_) out.Write(line);
    if (std::uint64_t not_shown = dropped_counts_.NotShown(0)) {
      out.Write("not mended: " + name_ + ": " + Number(not_shown) +
                " more of this kind, not shown [not-mended]\n");
    }
  }
  std::uint64_t TotalFixes() const { return total_fixes_; }

 private:
  std::string name_;
  std::vector<std::string> fixes_;
  CappedCounts<kFindingCodeCount> fix_counts_;
  std::uint64_t total_fixes_ = 0;
  std::vector<std::string> dropped_;
  CappedCounts<1> dropped_counts_;
};

// The news file as it reads once mended, for the checker to read through the same reader: each
// read takes the next block of the file and mends it, so that the mended file is never whole in
// memory. What it gives the reader is written to `written` as it goes.
// What became of the mend, kept past the file's close.
struct MendOutcome {
  bool Changed = false;
  MendRefusal Refusal;
  std::optional<Failure> WriteFailure;
  std::optional<Failure> TrialFailure;  // memory that ran out while an item's mends were tried
};

class MendedFile final : public platform::ReadOnlyFile, private MendSink {
 public:
  MendedFile(std::unique_ptr<File> original, platform::Host& host, const MendPlan& plan,
             MendReport& report, File& written, MendOutcome& outcome)
      : ReadOnlyFile(std::move(original)),
        stream_(host, plan, *this),
        report_(report),
        written_(written),
        outcome_(outcome) {}

  platform::ReadResult TryRead(std::span<char> buffer) override {
    while (taken_ == pending_.size() && !ended_) {
      pending_.clear();
      taken_ = 0;
      platform::ReadResult read = Underlying().TryRead(block_);
      if (read.Reason != platform::Fault::kNone) return read;
      try {
        if (read.Bytes == 0) {
          stream_.Finish();
          ended_ = true;
          outcome_.Refusal = stream_.Refusal();
        } else {
          stream_.Feed({block_.data(), read.Bytes});
        }
      } catch (const Failure& failure) {
        outcome_.TrialFailure = failure;
        return {0, platform::Fault::kAccessRefused};
      }
      outcome_.Changed = stream_.Changed();
      if (!pending_.empty()) {
        try {
          written_.Write(pending_, Address::kNone);
        } catch (const Failure& failure) {
          outcome_.WriteFailure = failure;
          return {0, platform::Fault::kAccessRefused};
        }
      }
    }
    std::size_t count = std::min(buffer.size(), pending_.size() - taken_);
    std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(taken_), count, buffer.begin());
    taken_ += count;
    return {count, platform::Fault::kNone};
  }

 private:
  void Line(std::string_view /*source*/, std::string_view written) override { pending_ += written; }
  void Fixed(const Fix& fix) override { report_.Fixed(fix); }
  void NotMended(std::uint64_t line, const std::string& why) override {
    report_.NotMended(line, why);
  }

  MendingStream stream_;
  MendReport& report_;
  File& written_;
  std::array<char, kBlockSize> block_{};
  std::string pending_;
  std::size_t taken_ = 0;
  bool ended_ = false;
  MendOutcome& outcome_;
};

// A host whose news file reads as it will once mended.
class MendingHost final : public platform::HostWrapper {
 public:
  MendingHost(platform::Host& host, std::string_view name, const MendPlan& plan, MendReport& report,
              File& written)
      : HostWrapper(host), name_(name), plan_(plan), report_(report), written_(written) {}

  platform::Opened TryOpenForReading(std::string_view name) override {
    platform::Opened opened = Target().TryOpenForReading(name);
    if (opened.OpenFile && name == name_ && !opened_) {
      opened_ = true;
      opened.OpenFile = std::make_unique<MendedFile>(std::move(opened.OpenFile), Target(), plan_,
                                                     report_, written_, outcome_);
    }
    return opened;
  }
  const MendOutcome& Outcome() const { return outcome_; }

 private:
  std::string name_;
  const MendPlan& plan_;
  MendReport& report_;
  File& written_;
  bool opened_ = false;
  MendOutcome outcome_;
};

const ReplacementWords kFixWords{"tiding-check",
                                 "--fix",
                                 "the old text",
                                 "--diff shows the mends",
                                 "another tiding-check is mending",
                                 "--no-backup mends without a backup"};

int CannotReplace(platform::Host& host, const CheckOptions& options, const Failure& failure) {
  host.StandardErrorText().Write("tiding-check: " + ReplaceFailureText(options.File, failure) +
                                 "\n");
  return kCheckTrouble;
}

int Refuse(platform::Host& host, const CheckOptions& options,
           const platform::ReplaceRefused& refused) {
  host.StandardErrorText().Write(
      "tiding-check: " + ReplaceRefusalText(kFixWords, options.File, refused.Refusal()) + "\n");
  return kCheckTrouble;
}

int CannotRead(platform::Host& host, const CheckOptions& options, const Failure& failure) {
  host.StandardErrorText().Write("tiding-check: " + CannotReadText(options.File, failure) + "\n");
  return kCheckTrouble;
}

// Thrown out of the replacement when the mended file is the file; a MendRefusal is thrown where
// it must not take the file's place.
struct NothingChanged {};

std::string RefusalText(const MendRefusal& refusal) {
  switch (refusal.Why) {
    case RefusalReason::kFewerWholeItems:
      return "the file, saved as UTF-16, would give fewer whole items once written in code page "
             "437";
    case RefusalReason::kReadsAsUtf16:
      return "once mended, the file would read as UTF-16, for its first bytes would hold a NUL "
             "beside nearly every other byte";
    case RefusalReason::kReadsAsUtf8:
      return "once mended, the file would hold UTF-8 text and no byte that is invalid as UTF-8, "
             "so that a second --fix would take for UTF-8 what it leaves now as code page 437";
    case RefusalReason::kUtf16ReadsAsUtf8:
      return "the file, saved as UTF-16, would read otherwise once written in code page 437: "
             "line " +
             Number(refusal.Line) + " would hold bytes that a second --fix takes for UTF-8";
    case RefusalReason::kNone:
      break;
  }
  return {};
}

}  // namespace

int FixNews(platform::Host& host, const CheckOptions& options, const CheckOf& check_shown,
            const ReportOf& report_of) {
  // Its lines start as a compiler's do, with the name as it is.
  const std::string name = EscapeControls(options.File);
  platform::TextSink& out = host.StandardOutputText();
  // Held from the first read on, so that no other run mends it meanwhile; looked at before it
  // is opened, so that a FIFO or a device is never opened to be read.
  std::unique_ptr<File> held;
  std::string backup_name = platform::BackupNameOf(options.File);
  try {
    held = platform::HoldForReplacing(host, options.File, {.KeepBackup = options.KeepBackup},
                                      &backup_name);
  } catch (const platform::ReplaceRefused& refused) {
    return Refuse(host, options, refused);
  } catch (const Failure& failure) {
    if (failure.HostCause().Reason == platform::Fault::kChangedWhileRead)
      return CannotReplace(host, options, failure);
    return CannotRead(host, options, failure);
  }
  Original original;
  try {
    original = ReadOriginal(host, options);
  } catch (const Failure& failure) {
    return CannotRead(host, options, failure);
  }
  if (!original.Mendable) {
    out.Write(name + ": nothing that --fix mends; the file is left as it is\n");
    return check_shown(options, "");
  }
  if (FromDoesNotApply(options, original)) {
    out.Write(name + ": " + std::string(kFromDoesNotApply) + "; " + name + " is left as it is\n");
    return check_shown(options, "");
  }
  MendPlan plan = PlanOf(options, original);
  MendReport mends(name);
  KeptReport kept;
  FindingsFlow findings(kept, options.Ignored, options.Styles);
  bool read_failed = false;
  bool trial_failed = false;
  bool changed = true;
  // The words of what follows the replacement, made before it.
  const std::string backup = platform::ShownName(backup_name);
  const std::string done =
      name + " was mended" +
      (options.KeepBackup ? ", the original kept as " + backup : ", with no backup") + "; ";
  const std::string mended_line =
      "mended: " + name +
      (options.KeepBackup ? "; the original is kept as " + backup : "; no backup is kept") + "\n";
  const std::string said_first = "tiding-check: " + done;
  // Written where memory may have run out: nothing to make then.
  constexpr std::string_view kSaid = "tiding-check: ";
  auto mend_and_check = [&](File& written) {
    MendingHost mending(host, options.File, plan, mends, written);
    try {
      CheckNews(mending, options.File, options.Styles, findings);
    } catch (const Failure& failure) {
      const MendOutcome& outcome = mending.Outcome();
      if (outcome.WriteFailure) throw Failure(*outcome.WriteFailure);
      trial_failed = outcome.TrialFailure.has_value();
      if (trial_failed) throw Failure(*outcome.TrialFailure);
      read_failed = true;
      throw;
    }
    findings.End();
    if (mending.Outcome().Refusal.Why != RefusalReason::kNone) {
      throw mending.Outcome().Refusal;
    }
    if (!mending.Outcome().Changed) throw NothingChanged{};
  };
  try {
    platform::ReplaceFileContents(
        host, options.File,
        {.KeepBackup = options.KeepBackup, .ReadAs = original.ReadAs, .Held = true},
        mend_and_check);
  } catch (const NothingChanged&) {
    changed = false;
  } catch (const MendRefusal& refusal) {
    out.Write(name + ": " + RefusalText(refusal) + "; " + name + " is left as it is\n");
    return check_shown(options, "");
  } catch (const platform::ReplaceRefused& refused) {
    return Refuse(host, options, refused);
  } catch (const Failure& failure) {
    if (read_failed) return CannotRead(host, options, failure);
    if (trial_failed) {
      host.StandardErrorText().Write("tiding-check: cannot check " +
                                     platform::ShownName(options.File) +
                                     " once mended: " + std::string(ErrorText(failure.Code())) +
                                     "; " + platform::ShownName(options.File) + " is unchanged\n");
      return kCheckTrouble;
    }
    return CannotReplace(host, options, failure);
  }
  held.reset();
  // From here on the file is mended, and every message says so, with the words made before.
  platform::TextSink& errors = host.StandardErrorText();
  try {
    if (changed) {
      mends.Show(out);
      out.Write(
          "mended: " + name +
          (options.KeepBackup ? "; the original is kept as " + backup : "; no backup is kept") +
          "\n");
    } else {
      mends.ShowDropped(out);
      out.Write(name + ": nothing that --fix mends; the file is left as it is\n");
    }
    kept.GiveTo(*report_of());
    out.Finish();
  } catch (const platform::OutputFailure& failure) {
    errors.Write(changed ? std::string_view(said_first) : kSaid);
    errors.Write(failure.Message());
    errors.Write("\n");
    return kCheckTrouble;
  } catch (const std::bad_alloc&) {
    errors.Write(changed ? std::string_view(said_first) : kSaid);
    errors.Write("out of memory\n");
    return kCheckTrouble;
  }
  if (kept.Totals().Errors > 0) return kCheckStops;
  return options.Strict && kept.Totals().Warnings > 0 ? kCheckStops : kCheckPasses;
}

namespace {

// A line of the diff as a terminal shows it: code page 437 as its glyphs (a file saved as UTF-16
// as its characters), and every control, tab, NUL and invisible character by its name between
// angle brackets, which code page 437 has not, so that no escape looks like the file's text. A CR
// LF at the end is the line's end, as in the file; any other line end is shown.
std::string ReadableLine(std::string_view line, bool utf8) {
  std::string shown;
  if (line.ends_with("\r\n")) {
    line.remove_suffix(2);
  } else if (line.ends_with('\n')) {
    line.remove_suffix(1);
    return ReadableLine(line, utf8) + "\u27e8LF\u27e9";
  }
  constexpr std::string_view kHex = "0123456789ABCDEF";
  for (std::size_t at = 0; at < line.size();) {
    auto byte = static_cast<unsigned char>(line[at]);
    if (byte < 0x20 || byte == 0x7F) {
      switch (byte) {
        case '\t':
          shown += "\u27e8TAB\u27e9";
          break;
        case '\0':
          shown += "\u27e8NUL\u27e9";
          break;
        case '\r':
          shown += "\u27e8CR\u27e9";
          break;
        case '\n':
          shown += "\u27e8LF\u27e9";
          break;
        case 0x1B:
          shown += "\u27e8ESC\u27e9";
          break;
        default:
          shown += std::string("\u27e8") + kHex[byte >> 4U] + kHex[byte & 0xFU] + "h\u27e9";
      }
      ++at;
      continue;
    }
    if (byte < 0x80) {
      shown += static_cast<char>(byte);
      ++at;
      continue;
    }
    if (!utf8) {
      shown += Cp437GlyphAsUtf8(byte);
      ++at;
      continue;
    }
    std::size_t length = Utf8SequenceAt(line, at);
    if (length == 0) {
      shown += std::string("\u27e8") + kHex[byte >> 4U] + kHex[byte & 0xFU] + "h\u27e9";
      ++at;
      continue;
    }
    char32_t point = CodePointOf(line.substr(at, length));
    if (IsControlCodePoint(point) || IsInvisibleCodePoint(point) || point == 0x27E8) {
      shown += CodePointName(point);
    } else {
      shown += line.substr(at, length);
    }
    at += length;
  }
  return shown;
}

// A unified diff of the file and the mended file, with three lines of context, made as the two
// come: lines end at LF, as patch reads them. A hunk's header gives its lines' counts before its
// lines, and a hunk may run as long as the mends do: the same bytes pass twice, once to count
// each hunk's lines and once to write them, so that no more than a few lines is held.
class UnifiedDiff final : public MendSink {
 public:
  UnifiedDiff(platform::TextSink& out, std::string name, bool readable)
      : out_(out), name_(std::move(name)), readable_(readable) {}

  void Line(std::string_view source, std::string_view written) override {
    source_ += source;
    written_ += written;
    bool source_ends = source_.empty() || source_.ends_with('\n');
    bool written_ends = written_.empty() || written_.ends_with('\n');
    if (source_ends && written_ends) Chunk();
  }
  void Fixed(const Fix& /*fix*/) override {}
  void NotMended(std::uint64_t /*line*/, const std::string& /*why*/) override {}

  // The end of the bytes: the first time they were counted, the second time written.
  void End() {
    Chunk();
    Close();
    if (counting_) {
      counting_ = false;
      before_.clear();
      old_line_ = 0;
      new_line_ = 0;
    }
  }
  void SourceIsUtf8() { source_utf8_ = true; }

 private:
  static constexpr std::size_t kContext = 3;

  struct HunkSize {
    std::uint64_t Old = 0;
    std::uint64_t New = 0;
  };

  template <typename Each>
  static void ForEachLine(std::string_view bytes, const Each& each) {
    for (std::size_t at = 0; at < bytes.size();) {
      std::size_t end = std::min(bytes.find('\n', at), bytes.size() - 1) + 1;
      each(bytes.substr(at, end - at));
      at = end;
    }
  }

  void Chunk() {
    if (source_.empty() && written_.empty()) return;
    if (source_ == written_) {
      ForEachLine(source_, [&](std::string_view line) { Context(line); });
    } else {
      if (!open_) {
        Open();
      } else {
        for (const std::string& line : after_) Put(' ', line);
        after_.clear();
      }
      ForEachLine(source_, [&](std::string_view line) {
        Put('-', line);
        ++old_line_;
      });
      ForEachLine(written_, [&](std::string_view line) {
        Put('+', line);
        ++new_line_;
      });
    }
    source_.clear();
    written_.clear();
  }

  void Context(std::string_view line) {
    ++old_line_;
    ++new_line_;
    if (!open_) {
      before_.emplace_back(line);
      if (before_.size() > kContext) before_.pop_front();
      return;
    }
    after_.emplace_back(line);
    if (after_.size() == 2 * kContext) Close();
  }

  void Open() {
    open_ = true;
    std::uint64_t old_start = old_line_ - before_.size();
    std::uint64_t new_start = new_line_ - before_.size();
    if (counting_) {
      sizes_.emplace_back();
    } else {
      if (hunk_ == 0) out_.Write("--- " + name_ + "\n+++ " + name_ + "\n");
      // The second pass meets the hunks of the first, for the file is checked unchanged.
      HunkSize size = hunk_ < sizes_.size() ? sizes_[hunk_] : HunkSize{};
      ++hunk_;
      auto range = [](std::uint64_t start, std::uint64_t count) {
        return std::to_string(count == 0 ? start : start + 1) + "," + std::to_string(count);
      };
      out_.Write("@@ -" + range(old_start, size.Old) + " +" + range(new_start, size.New) + " @@\n");
    }
    for (const std::string& line : before_) Put(' ', line);
    before_.clear();
  }

  // Ends the hunk with up to kContext of the context lines after its last change; the last of
  // them are the context before the next.
  void Close() {
    if (!open_) return;
    std::size_t kept = std::min(after_.size(), kContext);
    for (std::size_t line = 0; line < kept; ++line) Put(' ', after_[line]);
    for (std::size_t line = after_.size() > kContext ? after_.size() - kContext : kept;
         line < after_.size(); ++line) {
      before_.push_back(std::move(after_[line]));
    }
    after_.clear();
    open_ = false;
  }

  void Put(char tag, std::string_view line) {
    if (counting_) {
      sizes_.back().Old += tag != '+' ? 1 : 0;
      sizes_.back().New += tag != '-' ? 1 : 0;
      return;
    }
    bool no_newline = !line.ends_with('\n');
    if (readable_) {
      out_.Write(std::string(1, tag) + ReadableLine(line, source_utf8_ && tag == '-') + "\n");
    } else {
      out_.Write(std::string(1, tag) + std::string(line) + (no_newline ? "\n" : ""));
    }
    if (no_newline) out_.Write("\\ No newline at end of file\n");
  }

  platform::TextSink& out_;
  std::string name_;
  bool readable_;
  bool source_utf8_ = false;
  bool counting_ = true;
  std::vector<HunkSize> sizes_;  // one a hunk: what the second pass needs of the first
  std::size_t hunk_ = 0;
  std::string source_;
  std::string written_;
  std::deque<std::string> before_;
  std::vector<std::string> after_;  // context lines since the hunk's last change
  bool open_ = false;
  std::uint64_t old_line_ = 0;
  std::uint64_t new_line_ = 0;
};

// A run of lines, each tagged as a line of a unified diff, streamed as its bytes come: the last
// line without a line end is marked as diff marks one.
class TaggedLines {
 public:
  TaggedLines(platform::TextSink& out, char tag) : out_(out), tag_(tag) {}
  void Write(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
      if (at_line_start_) out_.Write(std::string(1, tag_));
      std::size_t end = std::min(bytes.find('\n', at), bytes.size() - 1) + 1;
      out_.Write(bytes.substr(at, end - at));
      at_line_start_ = bytes[end - 1] == '\n';
      at = end;
    }
  }
  void End() {
    if (!at_line_start_) out_.Write("\n\\ No newline at end of file\n");
    at_line_start_ = true;
  }

 private:
  platform::TextSink& out_;
  char tag_;
  bool at_line_start_ = true;
};

// The lines of a run of bytes, as a unified diff counts them.
class LineCount {
 public:
  void Add(std::string_view bytes) {
    if (bytes.empty()) return;
    lines_ += static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    open_ = bytes.back() != '\n';
  }
  std::uint64_t Lines() const { return lines_ + (open_ ? 1 : 0); }

 private:
  std::uint64_t lines_ = 0;
  bool open_ = false;
};

// The raw diff of a file saved as UTF-16, whose bytes are not the lines the mends see, and which
// is written anew whole or not at all: one hunk of the whole file's bytes, every old line removed
// and every new one added. It takes three passes, none of which holds the file: one counts the
// lines of both sides for the hunk's header, one writes the old bytes, one the mended ones.
class WholeFileDiff final : public MendSink {
 public:
  void Line(std::string_view /*source*/, std::string_view written) override {
    if (added_) return added_->Write(written);
    new_lines_.Add(written);
  }
  void Fixed(const Fix& /*fix*/) override {}
  void NotMended(std::uint64_t /*line*/, const std::string& /*why*/) override {}
  void Source(std::string_view bytes) {
    if (!added_) old_lines_.Add(bytes);
  }

  void WriteHeader(platform::TextSink& out, const std::string& name) const {
    auto range = [](std::uint64_t count) {
      return std::string(count == 0 ? "0," : "1,") + std::to_string(count);
    };
    out.Write("--- " + name + "\n+++ " + name + "\n@@ -" + range(old_lines_.Lines()) + " +" +
              range(new_lines_.Lines()) + " @@\n");
  }
  // From now on the mended lines are written, as added lines.
  void WriteAdded(platform::TextSink& out) { added_.emplace(out, '+'); }
  void End() {
    if (added_) added_->End();
  }

 private:
  LineCount old_lines_;
  LineCount new_lines_;
  std::optional<TaggedLines> added_;
};

// The old bytes of a file as a diff's removed lines, read once more.
bool WriteRemoved(platform::Host& host, const CheckOptions& options, const Original& original) {
  std::unique_ptr<File> file = host.OpenForReading(options.File, Address::kNone);
  if (!(file->Stamp(Address::kNone) == original.ReadAs)) {
    file->Close(Address::kNone);
    return false;
  }
  TaggedLines removed(host.StandardOutputText(), '-');
  std::array<char, kBlockSize> block{};
  for (std::size_t got; (got = file->Read(block, Address::kNone)) > 0;) {
    removed.Write({block.data(), got});
  }
  removed.End();
  file->Close(Address::kNone);
  return true;
}

}  // namespace

namespace {

// One pass of the mends over the file for the diff: whether the file is UTF-16, whether the
// mends change it, and whether they may.
struct DiffPass {
  bool Utf16 = false;
  bool Moved = false;  // the file is not the one checked: it changed meanwhile
  bool Changed = false;
  MendRefusal Refusal;
};

// The name in the diff's header as patch and git apply read it back: as it is when plain, else
// between double quotes with C's escapes, as GNU diff writes a name with a blank or a control.
std::string DiffName(std::string_view name) {
  auto plain = [](unsigned char byte) { return byte > ' ' && byte != 0x7F; };
  if (!name.starts_with('"') && std::all_of(name.begin(), name.end(), plain)) {
    return std::string(name);
  }
  std::string quoted = "\"";
  for (char character : name) {
    auto byte = static_cast<unsigned char>(character);
    if (character == '"' || character == '\\') {
      quoted += {'\\', character};
    } else if (character == '\t') {
      quoted += "\\t";
    } else if (character == '\n') {
      quoted += "\\n";
    } else if (byte == ' ' || plain(byte)) {
      quoted += character;
    } else {
      quoted +=
          {'\\', static_cast<char>('0' + (byte >> 6U)),
           static_cast<char>('0' + ((byte >> 3U) & 7U)), static_cast<char>('0' + (byte & 7U))};
    }
  }
  return quoted + "\"";
}

DiffPass MendForDiff(platform::Host& host, const CheckOptions& options, const Original& original,
                     const MendPlan& plan, UnifiedDiff& diff, WholeFileDiff& whole, bool readable) {
  DiffPass pass;
  std::optional<MendingStream> stream;
  std::unique_ptr<File> file = host.OpenForReading(options.File, Address::kNone);
  if (!(file->Stamp(Address::kNone) == original.ReadAs)) {
    file->Close(Address::kNone);
    pass.Moved = true;
    return pass;
  }
  std::array<char, kBlockSize> block{};
  for (std::size_t got; (got = file->Read(block, Address::kNone)) > 0;) {
    std::string_view bytes(block.data(), got);
    if (!stream) {
      pass.Utf16 = JudgeFileStart(bytes).Encoding == FileEncoding::kUtf16;
      if (pass.Utf16 && readable) diff.SourceIsUtf8();
      MendSink& sink = pass.Utf16 && !readable ? static_cast<MendSink&>(whole) : diff;
      stream.emplace(host, plan, sink);
    }
    if (pass.Utf16 && !readable) whole.Source(bytes);
    stream->Feed(bytes);
  }
  if (stream) stream->Finish();
  file->Close(Address::kNone);
  pass.Changed = stream && stream->Changed();
  if (stream) pass.Refusal = stream->Refusal();
  return pass;
}

int ChangedMeanwhile(platform::Host& host, const CheckOptions& options) {
  host.StandardErrorText().Write("tiding-check: " + platform::ShownName(options.File) +
                                 " changed while it was read; the diff is not whole\n");
  return kCheckTrouble;
}

}  // namespace

int DiffNews(platform::Host& host, const CheckOptions& options) {
  Original original;
  try {
    original = ReadOriginal(host, options);
  } catch (const Failure& failure) {
    return CannotRead(host, options, failure);
  }
  // Where --fix would leave the file for a reason it gives, so does the diff, beside its output.
  auto left_as_it_is = [&](std::string_view why) {
    host.StandardErrorText().Write("tiding-check: " + EscapeControls(options.File) + ": " +
                                   std::string(why) + "; --fix leaves it as it is\n");
    return 0;
  };
  if (!original.Mendable) return 0;
  if (FromDoesNotApply(options, original)) return left_as_it_is(kFromDoesNotApply);
  MendPlan plan = PlanOf(options, original);
  bool readable = host.StandardOutputIsConsole();
  std::string name = readable ? EscapeControls(options.File) : DiffName(options.File);
  UnifiedDiff diff(host.StandardOutputText(), name, readable);
  WholeFileDiff whole;
  DiffPass pass;
  try {
    pass = MendForDiff(host, options, original, plan, diff, whole, readable);
    if (pass.Moved) return ChangedMeanwhile(host, options);
    if (pass.Refusal.Why != RefusalReason::kNone) return left_as_it_is(RefusalText(pass.Refusal));
    if (!pass.Changed) return 0;
    if (pass.Utf16 && !readable) {
      whole.WriteHeader(host.StandardOutputText(), name);
      if (!WriteRemoved(host, options, original)) return ChangedMeanwhile(host, options);
      whole.WriteAdded(host.StandardOutputText());
      if (MendForDiff(host, options, original, plan, diff, whole, readable).Moved) {
        return ChangedMeanwhile(host, options);
      }
      whole.End();
    } else {
      diff.End();
      if (MendForDiff(host, options, original, plan, diff, whole, readable).Moved) {
        return ChangedMeanwhile(host, options);
      }
      diff.End();
    }
  } catch (const Failure& failure) {
    return CannotRead(host, options, failure);
  }
  return 1;
}

}  // namespace tiding::check
