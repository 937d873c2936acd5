#include "show/show_program.h"

#include <array>
#include <optional>

#include "base/capped_counts.h"
#include "base/cp437.h"
#include "base/failure.h"
#include "base/visible_text.h"
#include "companions/companion.h"
#include "companions/replace_file.h"
#include "companions/replacement_text.h"
#include "companions/standard_input.h"
#include "news/news_reader.h"
#include "platform/host_words.h"
#include "show/bulletin_parser.h"
#include "show/news_conversion.h"
#include "show/screen_html.h"
#include "show/screen_text.h"
#include "show/show_options.h"
#include "show/shown_file.h"
#include "show/text_output.h"

namespace tiding::show {
namespace {

const ReplacementWords kPageWords{
    "tiding-show", "-o", "the old page", "name another file", "another run is writing", ""};

// What the current directory may hold, in the order of preference: the bulletins of tiding's
// styles, then the news file.
std::array<std::string_view, 3> ShownByDefault() {
  return {kWildcatStyle.FileName, kAnsiStyle.FileName, kNewsFileName};
}
constexpr std::string_view kDefaultPager = "less -R";
// A bulletin is read in blocks of this size.
constexpr std::size_t kReadBlock = std::size_t{64} * 1024;

// The warnings about sequences shown as text. They are written after the text, which a pager
// would draw over them, and so are held: the first of each kind, and how many more there are.
class RefusalWarnings final : public RefusalSink {
 public:
  explicit RefusalWarnings(std::string shown_name) : shown_name_(std::move(shown_name)) {}

  // At FILE:LINE:COLUMN, as compilers give it, where it is in the file shown; at its place in
  // words where it is only the bulletin's that a news file converts to.
  void Refused(const RefusedSequence& sequence) override {
    bool code = sequence.Bytes.starts_with("@");
    if (!counts_.Count(code ? kCodes : kEscapes)) return;
    std::string& warnings = warnings_[code ? kCodes : kEscapes];
    std::string line = std::to_string(sequence.Line);
    std::string column = std::to_string(sequence.Column);
    std::string what = code ? "an unknown @-code" : "an escape sequence";
    if (sequence.InConvertedBulletin) {
      warnings += "tiding-show: " + shown_name_ + ": warning: " + what + " at line " + line +
                  ", column " + column + " of the bulletin it converts to";
    } else {
      warnings += "tiding-show: " + shown_name_ + ":" + line +
                  (sequence.Column != 0 ? ":" + column : "") + ": warning: " + what;
    }
    warnings +=
        ", shown as text and not sent to the terminal: \"" + Cp437ToUtf8(sequence.Bytes) + "\"\n";
  }

  void WriteTo(platform::Host& host) const {
    for (std::size_t kind : {kEscapes, kCodes}) {
      if (warnings_[kind].empty()) continue;
      host.StandardErrorText().Write(warnings_[kind]);
      if (std::uint64_t not_shown = counts_.NotShown(kind)) {
        host.StandardErrorText().Write("tiding-show: " + shown_name_ +
                                       ": warning: " + std::to_string(not_shown) + " more " +
                                       (kind == kCodes ? "unknown @-codes" : "escape sequences") +
                                       ", shown as text and not sent to the terminal\n");
      }
    }
  }

 private:
  static constexpr std::size_t kEscapes = 0;
  static constexpr std::size_t kCodes = 1;

  std::string shown_name_;
  CappedCounts<2> counts_;
  std::array<std::string, 2> warnings_;
};

// Whether two names stand for the same file: through links, the same path, or on a host that
// tells files apart, the same identity.
bool IsTheSameFile(platform::Host& host, std::string_view one, std::string_view other) {
  platform::LookedUp first = host.TryLookUp(one);
  platform::LookedUp second = host.TryLookUp(other);
  if (first.Reason != platform::Fault::kNone || second.Reason != platform::Fault::kNone) {
    return false;
  }
  if (first.Path == second.Path) return true;
  return first.Stamp.Identity != 0 && first.Stamp.Identity == second.Stamp.Identity &&
         first.Stamp.Device == second.Stamp.Device;
}

// A failure of the work, worded where what was being done is known, on its way to the message.
struct WordedFailure {
  std::string Text;
  platform::Fault Reason;  // of the host, for what the message says of the page's file
};

// Runs a part of the work whose failures `words` words.
template <typename Work, typename Words>
void Wording(Work&& work, Words&& words) {
  try {
    work();
  } catch (const platform::ReplaceRefused&) {
    throw;  // a refusal of the page's file, which the replacement's words say
  } catch (const Failure& failure) {
    ErrorCode code = failure.Code();
    platform::Fault reason = failure.HostCause().Reason;
    // Whatever ran out of it, memory is no fault of the file's.
    bool memory = reason == platform::Fault::kNoMemory || code == ErrorCode::kOutOfMemory ||
                  code == ErrorCode::kOutOfStringSpace;
    throw WordedFailure{memory ? "out of memory" : words(failure), reason};
  }
}

class Showing {
 public:
  Showing(platform::Host& host, const ShowOptions& options) : host_(host), options_(options) {}

  int Run();

 private:
  int Trouble(const std::string& message) {
    host_.StandardErrorText().Write("tiding-show: " + message + "\n");
    return kShowTrouble;
  }
  // The name of the file to show, or none when the current directory holds none of them.
  std::optional<std::string> FileToShow();
  // What to say of a bulletin shown by default that is older than the news file beside it.
  std::string StaleNote(std::string_view bulletin);
  // Reads the file and shows it: on the output, or as the page that takes the place of the
  // page's file in one step.
  void Show(const std::string& name, RefusalWarnings& warnings);
  // Reads the file onto the screen, row by row to the text, and finishes the text; words its
  // failures.
  void ShowOn(platform::TextSink& text, const std::string& name, std::unique_ptr<ShownFile> file,
              RefusalWarnings& warnings);
  // The same, the file's start read: a bulletin of the kind, or else a news file to convert.
  void ShowRows(platform::TextSink& text, const std::string& name, std::unique_ptr<ShownFile> file,
                std::optional<BulletinKind> bulletin, RefusalWarnings& warnings);
  // Where the text of the rows goes without a page's file.
  platform::TextSink& OpenOutput();
  // The message of a failure of the page's file: its look-up, a write of it, its flush, putting
  // it in place.
  std::string CannotWritePage(const Failure& failure) const;

  platform::Host& host_;
  const ShowOptions& options_;
  // The page's file was there before: on a failure it stays as it was.
  bool page_existed_ = false;
  std::unique_ptr<platform::TextSink> destination_;
  std::unique_ptr<BufferedText> buffered_;
};

std::optional<std::string> Showing::FileToShow() {
  if (options_.File) return options_.File;
  for (std::string_view candidate : ShownByDefault()) {
    if (host_.TryOpenForReading(candidate).Reason != platform::Fault::kNoSuchFile) {
      // Said before the pager takes the terminal, and never on the page.
      host_.StandardErrorText().Write("tiding-show: showing " + std::string(candidate) +
                                      StaleNote(candidate) + "\n");
      return std::string(candidate);
    }
  }
  return std::nullopt;
}

std::string Showing::StaleNote(std::string_view bulletin) {
  std::string_view news = kNewsFileName;
  if (bulletin == news) return "";
  platform::LookedUp shown = host_.TryLookUp(bulletin);
  platform::LookedUp newer = host_.TryLookUp(news);
  if (shown.Reason != platform::Fault::kNone || newer.Reason != platform::Fault::kNone ||
      newer.Stamp.Modified <= shown.Stamp.Modified) {
    return "";
  }
  // tiding and tiding-show write and show the Wildcat! style unless told the ANSI one.
  bool ansi = bulletin == "tiding.ans";
  return ", which is older than " + std::string(news) + ": the news as it is now shows with " +
         (ansi ? "'tiding-show --style ansi " : "'tiding-show ") + std::string(news) + "', and " +
         (ansi ? "'tiding ansi'" : "tiding") + " writes " + std::string(bulletin) + " anew";
}

int Showing::Run() {
  std::optional<std::string> name = FileToShow();
  if (!name) {
    auto [wildcat, ansi, news] = ShownByDefault();
    return Trouble("the current directory holds none of " + std::string(wildcat) + ", " +
                   std::string(ansi) + " and " + std::string(news));
  }
  if (options_.Output && IsTheSameFile(host_, *options_.Output, *name)) {
    return Trouble("-o " + platform::ShownName(*options_.Output) + " names the file shown, " +
                   platform::ShownName(*name) +
                   ": the page would take its place; name another file");
  }
  // Its lines hold the name as a compiler writes it, for an editor to jump to.
  RefusalWarnings warnings(EscapeControls(*name));
  try {
    Show(*name, warnings);
    warnings.WriteTo(host_);
    return kShown;
  } catch (const platform::ReaderGone&) {
    // The sysop quit the pager: what it showed is all that was wanted. It ends before the
    // warnings are written, and says so should it not have shown the text.
    destination_->Finish();
    warnings.WriteTo(host_);
    return kShown;
  } catch (const platform::ReplaceRefused& refused) {
    warnings.WriteTo(host_);
    return Trouble(ReplaceRefusalText(kPageWords, *options_.Output, refused.Refusal()));
  } catch (const WordedFailure& failure) {
    // A pager ends before the messages are written.
    buffered_.reset();
    destination_.reset();
    warnings.WriteTo(host_);
    if (!options_.Output) return Trouble(failure.Text);
    std::string page = platform::ShownName(*options_.Output);
    if (failure.Reason == platform::Fault::kChangedWhileRead) {
      return Trouble(failure.Text + "; " + page + " is left as it is");
    }
    return Trouble(failure.Text + "; " + page + (page_existed_ ? " is unchanged" : " is not made"));
  }
}

std::string Showing::CannotWritePage(const Failure& failure) const {
  platform::Fault reason = failure.HostCause().Reason;
  std::string text = "cannot write " + platform::ShownName(*options_.Output) + ": ";
  if (reason == platform::Fault::kChangedWhileRead && !page_existed_ &&
      host_.TryLookUp(*options_.Output).Reason == platform::Fault::kNoSuchFile) {
    // The name was taken all along, by something that is no file: a link that points to none.
    return text + "it is a link that points to no file; name that file or another";
  }
  if (reason == platform::Fault::kChangedWhileRead) {
    return text + "it changed while the page was made";
  }
  return text + std::string(reason != platform::Fault::kNone ? FaultText(reason)
                                                             : ErrorText(failure.Code()));
}

void Showing::Show(const std::string& name, RefusalWarnings& warnings) {
  if (options_.Output) {
    page_existed_ = host_.TryLookUp(*options_.Output).Reason != platform::Fault::kNoSuchFile;
  }
  std::unique_ptr<ShownFile> file;
  Wording([&] { file = std::make_unique<ShownFile>(host_.OpenForReading(name, Address::kNone)); },
          [&](const Failure& failure) { return CannotReadText(name, failure); });
  if (!options_.Output) return ShowOn(OpenOutput(), name, std::move(file), warnings);

  Wording(
      [&] {
        platform::ReplaceFileContents(host_, *options_.Output,
                                      {.KeepBackup = false, .CreateMissing = true},
                                      [&](platform::File& page) {
                                        FileText page_text(page);
                                        BufferedText text(page_text);
                                        ShowOn(text, name, std::move(file), warnings);
                                      });
      },
      [&](const Failure& failure) { return CannotWritePage(failure); });
}

void Showing::ShowOn(platform::TextSink& text, const std::string& name,
                     std::unique_ptr<ShownFile> file, RefusalWarnings& warnings) {
  std::string_view start;
  Wording([&] { start = file->Peek(2); },
          [&](const Failure& failure) { return CannotReadText(name, failure); });
  std::optional<BulletinKind> bulletin;
  if (start.starts_with("@")) bulletin = BulletinKind::kWildcat;
  if (start.starts_with("\x1b[")) bulletin = BulletinKind::kAnsi;
  if (start.empty()) {
    host_.StandardErrorText().Write(
        "tiding-show: " + platform::ShownName(name) +
        " is empty: shown as the bulletin tiding writes for an empty news "
        "file\n");
  }
  // The page's file is the only file written, the file shown the only one read; a news file
  // fails otherwise where tiding stops on it.
  auto words = [&](const Failure& failure) {
    OperationFault host = failure.HostCause();
    if (host.Reason != platform::Fault::kNone && host.Operation == FileOperation::kWrite) {
      return CannotWritePage(failure);
    }
    if (bulletin ||
        (host.Reason != platform::Fault::kNone && host.Operation == FileOperation::kRead)) {
      return CannotReadText(name, failure);
    }
    return platform::ShownName(name) +
           " is no bulletin, and tiding stops on it as a news file (tiding-check " +
           platform::ShownName(name) + " says where): " + std::string(ErrorText(failure.Code()));
  };
  Wording([&] { ShowRows(text, name, std::move(file), bulletin, warnings); }, words);
}

void Showing::ShowRows(platform::TextSink& text, const std::string& name,
                       std::unique_ptr<ShownFile> file, std::optional<BulletinKind> bulletin,
                       RefusalWarnings& warnings) {
  std::optional<ScreenHtml> html;
  std::optional<ScreenText> terminal_text;
  if (options_.Html) {
    html.emplace(text, options_.Title.value_or(name));
  } else {
    terminal_text.emplace(text, WantsColour(host_, options_.Colour));
  }
  RowSink& rows = html ? static_cast<RowSink&>(*html) : *terminal_text;
  BulletinScreen screen(rows, options_.Rows);
  if (bulletin) {
    BulletinParser parser(*bulletin, screen, warnings);
    std::string block(kReadBlock, '\0');
    while (std::size_t got = file->Read(block, Address::kNone))
      parser.Feed(std::string_view(block).substr(0, got));
    file->Close(Address::kNone);
    parser.Finish();
  } else {
    ConvertNewsOnto(host_, name, std::move(file), *options_.Style, screen, warnings);
  }
  if (html) html->Finish();
  text.Finish();
}

platform::TextSink& Showing::OpenOutput() {
  if (!options_.Html && host_.StandardOutputIsConsole()) {
    std::string pager = host_.EnvironmentVariable("PAGER").value_or(std::string(kDefaultPager));
    destination_ = std::make_unique<TerminalText>(
        host_, pager, static_cast<std::size_t>(host_.Screen().Size().Rows),
        options_.Colour == ColourChoice::kAlways);
    return *destination_;
  }
  // A web page is for a browser: its bytes as they are.
  if (options_.Html) host_.WriteStandardOutputAsIs();
  destination_ = std::make_unique<StandardOutputText>(host_);
  // Held here as well as in the host's blocks: a failure drops what is held, so that a run that
  // fails before it has made 64 KB of text writes none of it, as it always has.
  buffered_ = std::make_unique<BufferedText>(*destination_);
  return *buffered_;
}

int Show(platform::Host& host) {
  ParsedShowOptions parsed = ParseShowOptions(host.Arguments());
  const ShowOptions& options = parsed.Options;
  if (std::optional<int> done = AnswerCommandLine(
          host, {"tiding-show", parsed.Mistake, options.Help, options.Version, ShowUsage},
          kShowTrouble)) {
    return *done;
  }
  if (options.Utf8) host.WriteTextInUtf8();
  DashIsStandardInput input(host);
  return Showing(input, options).Run();
}

}  // namespace

int RunShow(platform::Host& host) {
  return RunCompanion(host, "tiding-show", kShowTrouble, [&] { return Show(host); });
}

}  // namespace tiding::show
