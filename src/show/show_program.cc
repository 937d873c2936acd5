#include "show/show_program.h"

#include <new>

#include "base/cp437.h"
#include "base/failure.h"
#include "base/text_positions.h"
#include "platform/memory_files.h"
#include "run/companion.h"
#include "run/conversion.h"
#include "run/error_stop.h"
#include "show/bulletin_parser.h"
#include "show/screen_html.h"
#include "show/screen_text.h"
#include "show/show_options.h"

namespace tiding::show {
namespace {

// What the current directory may hold, in the order of preference.
constexpr std::array<std::string_view, 3> kShownByDefault = {"newsltr.bbs", "tiding.ans",
                                                             "TIDING.TXT"};
constexpr std::string_view kDefaultPager = "less -R";

struct Bulletin {
  std::string Bytes;
  BulletinKind Kind;
};

// A bulletin as it stands; a news file is converted as tiding converts it, in memory, and fails
// where tiding would stop.
Bulletin BulletinOf(platform::Host& host, std::string bytes, const BulletinStyle& style) {
  if (bytes.starts_with("@")) return {std::move(bytes), BulletinKind::kWildcat};
  if (bytes.starts_with("\x1b[")) return {std::move(bytes), BulletinKind::kAnsi};
  platform::MemoryFileHost memory(host);
  memory.Files["news"] = std::move(bytes);
  NewsReader news(memory);
  BulletinWriter writer(memory, style);
  news.Open("news");
  ConvertNews(news, writer);
  writer.Close();
  return {memory.Files[std::string(style.FileName)],
          &style == &kWildcatStyle ? BulletinKind::kWildcat : BulletinKind::kAnsi};
}

void WarnOfRefused(platform::Host& host, const std::string& name, const Bulletin& bulletin,
                   const std::vector<RefusedSequence>& refused) {
  TextPositions positions(bulletin.Bytes);
  for (const RefusedSequence& sequence : refused) {
    TextPosition at = positions.At(sequence.Offset);
    std::string warning = "tiding-show: " + name + ":" + std::to_string(at.Line) + ":";
    warning += std::to_string(at.Column) + ": warning: ";
    warning += sequence.Bytes.starts_with("@") ? "an unknown @-code" : "an escape sequence";
    warning += ", shown as text and not sent to the terminal: \"";
    warning += Cp437ToUtf8(sequence.Bytes) + "\"\n";
    host.WriteStandardError(warning);
  }
}

class Showing {
 public:
  Showing(platform::Host& host, const ShowOptions& options) : host_(host), options_(options) {}

  int Run();

 private:
  int Trouble(const std::string& message) {
    host_.WriteStandardError("tiding-show: " + message + "\n");
    return kShowTrouble;
  }
  void Output(const std::string& text);

  platform::Host& host_;
  const ShowOptions& options_;
  // What the program is doing, for the message of a failure.
  std::string doing_;
};

int Showing::Run() {
  try {
    std::string name = options_.File.value_or("");
    if (!options_.File) {
      for (std::string_view candidate : kShownByDefault) {
        if (host_.TryOpenForReading(candidate).Reason == Fault::kNoSuchFile) continue;
        name = candidate;
        break;
      }
      if (name.empty()) {
        return Trouble(
            "the current directory holds none of newsltr.bbs, tiding.ans and "
            "TIDING.TXT");
      }
    }
    doing_ = "cannot read " + name;
    std::string bytes = platform::ReadWholeFile(host_, name);
    if (!options_.File) host_.WriteStandardError("tiding-show: showing " + name + "\n");
    doing_ = name + " is no bulletin, and tiding stops on it as a news file (tiding-check " + name +
             " says where)";
    Bulletin bulletin = BulletinOf(host_, std::move(bytes), *options_.Style);
    doing_.clear();

    ParsedBulletin screen = ParseBulletin(bulletin.Bytes, bulletin.Kind);
    WarnOfRefused(host_, name, bulletin, screen.Refused);
    if (options_.Html) {
      Output(ScreenHtml(screen.Pages, options_.Title.value_or(name)));
      return kShown;
    }
    std::string text = ScreenText(screen.Pages, WantsColour(host_, options_.Colour));
    bool taller = host_.StandardOutputIsConsole() &&
                  RowCount(screen.Pages) >= static_cast<std::size_t>(host_.Screen().Size().Rows);
    std::string pager = host_.EnvironmentVariable("PAGER").value_or(std::string(kDefaultPager));
    if (!taller || pager.empty() || !host_.RunWithInput(pager, text)) Output(text);
    return kShown;
  } catch (const Failure& failure) {
    return Trouble(doing_ + ": " + std::string(ErrorText(failure.Code())));
  }
}

void Showing::Output(const std::string& text) {
  if (!options_.Output) return host_.WriteStandardOutput(text);
  doing_ = "cannot write " + *options_.Output;
  std::unique_ptr<platform::File> file = host_.OpenForWriting(*options_.Output, Address::kNone);
  file->CutToZero(Address::kNone);
  file->Write(text, Address::kNone);
  file->Close(Address::kNone);
}

int Show(platform::Host& host) {
  ParsedShowOptions parsed = ParseShowOptions(host.Arguments());
  const ShowOptions& options = parsed.Options;
  if (std::optional<int> done = AnswerCommandLine(
          host, {"tiding-show", parsed.Mistake, options.Help, options.Version, kShowUsage},
          kShowTrouble)) {
    return *done;
  }
  return Showing(host, options).Run();
}

}  // namespace

int RunShow(platform::Host& host) {
  try {
    return Show(host);
  } catch (const std::bad_alloc&) {
    host.WriteStandardError("tiding-show: out of memory\n");
    return kShowTrouble;
  }
}

}  // namespace tiding::show
