#include "check/news_fix.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/failure.h"
#include "base/visible_text.h"
#include "check/check_program.h"
#include "check/findings_flow.h"
#include "check/findings_report.h"
#include "check/mending_stream.h"
#include "check/news_check.h"
#include "check/shown_text.h"
#include "platform/host_words.h"
#include "platform/host_wrapper.h"
#include "platform/replace_file.h"
#include "run/error_stop.h"

namespace tiding::check {
namespace {

using platform::File;

// The file is read in blocks of this size, as tiding reads it.
constexpr std::size_t kReadBlock = 512;

// Reads the whole file through a mending stream, handing on each piece of the mended bytes and
// each fix as they come.
void MendFile(File& original, MendingStream& stream,
              const std::function<void(std::string_view)>& mended_bytes,
              const std::function<void(const Fix&)>& fixed) {
  std::array<char, kReadBlock> block{};
  std::string mended;
  std::vector<Fix> fixes;
  auto hand_on = [&] {
    if (!mended.empty()) mended_bytes(mended);
    for (const Fix& fix : fixes) fixed(fix);
    mended.clear();
    fixes.clear();
  };
  for (std::size_t got; (got = original.Read(block, Address::kNone)) > 0;) {
    stream.Feed({block.data(), got}, mended, fixes);
    hand_on();
  }
  stream.Finish(mended, fixes);
  hand_on();
}

// The news file as it reads once mended, for the checker to read through the same reader: each
// read takes the next block of the file and mends it, so that the mended file is never whole in
// memory.
class MendedFile final : public File {
 public:
  MendedFile(std::unique_ptr<File> original, bool from_windows_1252,
             std::function<void(const Fix&)> fixed)
      : original_(std::move(original)), stream_(from_windows_1252), fixed_(std::move(fixed)) {}

  platform::ReadResult TryRead(std::span<char> buffer) override {
    while (taken_ == pending_.size() && !ended_) {
      pending_.clear();
      taken_ = 0;
      platform::ReadResult read = original_->TryRead(block_);
      if (read.Reason != platform::Fault::kNone) return read;
      fixes_.clear();
      if (read.Bytes == 0) {
        stream_.Finish(pending_, fixes_);
        ended_ = true;
      } else {
        stream_.Feed({block_.data(), read.Bytes}, pending_, fixes_);
      }
      for (const Fix& fix : fixes_) fixed_(fix);
    }
    std::size_t count = std::min(buffer.size(), pending_.size() - taken_);
    std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(taken_), count, buffer.begin());
    taken_ += count;
    return {count, platform::Fault::kNone};
  }
  platform::WriteResult TryWrite(std::string_view /*bytes*/) override {
    return {0, platform::Fault::kAccessRefused};
  }
  platform::Fault TryCutToZero() override { return platform::Fault::kAccessRefused; }
  platform::Fault TryClose() override { return original_->TryClose(); }
  platform::StampResult TryStamp() override { return original_->TryStamp(); }
  platform::Fault TryFlush() override { return platform::Fault::kNone; }

 private:
  std::unique_ptr<File> original_;
  MendingStream stream_;
  std::function<void(const Fix&)> fixed_;
  std::array<char, kReadBlock> block_{};
  std::string pending_;
  std::size_t taken_ = 0;
  std::vector<Fix> fixes_;
  bool ended_ = false;
};

// A host whose news file reads as it will once mended.
class MendingHost final : public platform::HostWrapper {
 public:
  MendingHost(platform::Host& host, bool from_windows_1252, std::function<void(const Fix&)> fixed)
      : HostWrapper(host), from_windows_1252_(from_windows_1252), fixed_(std::move(fixed)) {}

  platform::Opened TryOpenForReading(std::string_view name) override {
    platform::Opened opened = Target().TryOpenForReading(name);
    if (opened.OpenFile) {
      opened.OpenFile =
          std::make_unique<MendedFile>(std::move(opened.OpenFile), from_windows_1252_, fixed_);
    }
    return opened;
  }

 private:
  bool from_windows_1252_;
  std::function<void(const Fix&)> fixed_;
};

// What a check found, shown nowhere.
struct Verdict {
  std::uint64_t Errors = 0;
  bool ItemTooLarge = false;  // an item needs more memory than the program may use
};

class VerdictOnly final : public FindingsReport {
 public:
  void Show(const Finding& finding) override {
    if (finding.Code == "item-too-large") Verdict.ItemTooLarge = true;
  }
  void End(const Summary& summary) override { Verdict.Errors = summary.Errors; }
  struct Verdict Verdict;
};

// The check of the file through `host`, shown nowhere.
Verdict QuietCheck(platform::Host& host, const CheckOptions& options) {
  VerdictOnly report;
  FindingsFlow findings(report, options.Ignored, options.Styles);
  CheckNews(host, options.File, options.Styles, findings);
  findings.End();
  return report.Verdict;
}

// The fixes as they are shown: the first kShownOfEachCode of each code, and a count of the rest.
class FixList {
 public:
  void Add(const Fix& fix) {
    std::uint64_t& count = counts_[std::string(fix.Code)];
    ++count;
    ++total_;
    if (count <= kShownOfEachCode) shown_.push_back(fix);
  }
  std::uint64_t Total() const { return total_; }
  void Show(platform::TextSink& out, const std::string& name) const {
    for (const Fix& fix : shown_) {
      out.Write("fixed: " + name + ":" + std::to_string(fix.Line) + ":" +
                std::to_string(fix.Column) + ": " + fix.Message + " [" + std::string(fix.Code) +
                "]\n");
    }
    for (const auto& [code, count] : counts_) {
      if (count > kShownOfEachCode) {
        std::string line = "fixed: " + name + ": ";
        line += Number(count - kShownOfEachCode);
        line += " more of this kind, not shown [" + code + "]\n";
        out.Write(line);
      }
    }
  }

 private:
  std::vector<Fix> shown_;
  std::map<std::string, std::uint64_t, std::less<>> counts_;
  std::uint64_t total_ = 0;
};

int CannotRead(platform::Host& host, const CheckOptions& options, const Failure& failure) {
  host.StandardErrorText().Write("tiding-check: cannot read " + platform::ShownName(options.File) +
                                 ": " + std::string(ErrorText(failure.Code())) + "\n");
  return kCheckTrouble;
}

}  // namespace

int FixNews(platform::Host& host, const CheckOptions& options, const CheckOf& check_shown) {
  // Its lines start as a compiler's do, with the name as it is.
  const std::string name = EscapeControls(options.File);
  platform::FileStamp read_as;
  Verdict before;
  Verdict after;
  FixList fixes;
  try {
    std::unique_ptr<File> file = host.OpenForReading(options.File, Address::kNone);
    read_as = file->Stamp(Address::kNone);
    file->Close(Address::kNone);
    before = QuietCheck(host, options);
    MendingHost mending(host, options.FromWindows1252, [&](const Fix& fix) { fixes.Add(fix); });
    after = QuietCheck(mending, options);
  } catch (const Failure& failure) {
    return CannotRead(host, options, failure);
  }
  platform::TextSink& out = host.StandardOutputText();
  if (fixes.Total() == 0) {
    out.Write(name + ": nothing that --fix mends; the file is left as it is\n");
    return check_shown(options);
  }
  if (after.Errors > before.Errors && after.ItemTooLarge && !before.ItemTooLarge) {
    // Mends make an item longer by a few bytes a line at most: memory that ran out while the
    // mended file was checked leaves the mends unchecked, not wrong.
    host.StandardErrorText().Write(
        "tiding-check: cannot check " + platform::ShownName(options.File) +
        " once mended: Out of memory; " + platform::ShownName(options.File) + " is unchanged\n");
    return kCheckTrouble;
  }
  if (after.Errors > before.Errors) {
    // A mend may make tiding stop: lines cut at LFs can give an item more than 999 text lines,
    // a longer spelling make a line too long. The sysop decides then.
    out.Write(name + ": the mends are dropped, for tiding would stop on the mended file (" +
              Number(after.Errors) + (after.Errors == 1 ? " error" : " errors") + ", where " +
              Number(before.Errors) + " now); " + name + " is left as it is\n");
    return check_shown(options);
  }
  try {
    platform::ReplaceFileContents(
        host, options.File, {.KeepBackup = options.KeepBackup, .ReadAs = read_as},
        [&](File& mended) {
          std::unique_ptr<File> original = host.OpenForReading(options.File, Address::kNone);
          MendingStream stream(options.FromWindows1252);
          MendFile(
              *original, stream,
              [&](std::string_view bytes) { mended.Write(bytes, Address::kNone); },
              [](const Fix& /*fix*/) {});
          original->Close(Address::kNone);
        });
  } catch (const Failure& failure) {
    host.StandardErrorText().Write(
        "tiding-check: " + platform::ReplaceFailureText(options.File, failure) + "\n");
    return kCheckTrouble;
  }
  fixes.Show(out, name);
  return check_shown(options);
}

namespace {

struct EditorLine {
  std::string Text;
  LineEnd End;
};

// A line as the diff shows it: code page 437 as its glyphs (UTF-16 as its characters), every
// control an escape, and a line end other than CR LF as the escape of its bytes.
std::string DiffText(const EditorLine& line, bool utf8) {
  std::string shown = EscapeControls(utf8 ? line.Text : Cp437ToUtf8(line.Text));
  switch (line.End) {
    case LineEnd::kLf:
      return shown + "\\x0A";
    case LineEnd::kCr:
      return shown + "\\x0D";
    case LineEnd::kCrLf:
    case LineEnd::kNone:
      break;
  }
  return shown;
}

// The unified diff, streamed: each changed line is a hunk of its own, with no context, as
// "diff -U0" writes one, so that nothing but a line of each side is held.
class StreamedDiff {
 public:
  StreamedDiff(platform::TextSink& out, std::string name) : out_(out), name_(std::move(name)) {}

  void Source(std::string_view text, LineEnd end) { source_.push_back({std::string(text), end}); }
  void Mended(std::string_view text, LineEnd end) {
    if (source_.empty()) return;  // the mender never adds a line
    EditorLine mended{std::string(text), end};
    EditorLine original = std::move(source_.front());
    source_.pop_front();
    ++line_;
    if (original.Text == mended.Text && original.End == mended.End) return;
    Header();
    out_.Write("@@ -" + std::to_string(line_) + " +" + std::to_string(line_) + " @@\n-" +
               DiffText(original, utf8_) + "\n+" + DiffText(mended, false) + "\n");
  }
  // The source lines left over are removed.
  void End() {
    for (const EditorLine& removed : source_) {
      Header();
      ++line_;
      out_.Write("@@ -" + std::to_string(line_) + " +" + std::to_string(kept_) + ",0 @@\n-" +
                 DiffText(removed, utf8_) + "\n");
    }
    source_.clear();
  }
  void SourceIsUtf8() { utf8_ = true; }
  bool Changed() const { return changed_; }
  void KeptLines() { kept_ = line_; }

 private:
  void Header() {
    if (changed_) return;
    changed_ = true;
    out_.Write("--- " + name_ + "\n+++ " + name_ + " (tiding-check --fix)\n");
  }

  platform::TextSink& out_;
  std::string name_;
  std::deque<EditorLine> source_;
  std::uint64_t line_ = 0;
  std::uint64_t kept_ = 0;
  bool utf8_ = false;
  bool changed_ = false;
};

}  // namespace

int DiffNews(platform::Host& host, const CheckOptions& options) {
  StreamedDiff diff(host.StandardOutputText(), EscapeControls(options.File));
  MendingStream stream(options.FromWindows1252,
                       [&](std::string_view text, LineEnd end) { diff.Source(text, end); });
  EditorLines mended_lines;
  bool past_text = false;
  auto take_mended = [&](std::string_view text, LineEnd end) { diff.Mended(text, end); };
  try {
    std::unique_ptr<File> original = host.OpenForReading(options.File, Address::kNone);
    MendFile(
        *original, stream,
        [&](std::string_view bytes) {
          if (stream.DecodesUtf16()) diff.SourceIsUtf8();
          // The bytes from the first 1Ah on pass as they are: no line of them changes.
          if (past_text) return;
          std::size_t end = std::min(bytes.find('\x1a'), bytes.size());
          mended_lines.Feed(bytes.substr(0, end), take_mended);
          if (end < bytes.size()) {
            mended_lines.Finish(take_mended);
            past_text = true;
          }
        },
        [](const Fix& /*fix*/) {});
    original->Close(Address::kNone);
  } catch (const Failure& failure) {
    return CannotRead(host, options, failure);
  }
  if (!past_text) mended_lines.Finish(take_mended);
  diff.KeptLines();
  diff.End();
  return diff.Changed() ? 1 : 0;
}

}  // namespace tiding::check
