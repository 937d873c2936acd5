/*
 * Turns findings into output while they arrive: either a line each and a closing summary, or the
 * pieces of one JSON document. Both forms expect Show for each finding and then End once, and keep
 * nothing of a finding after Show except, in JSON, the count that places the commas. What End says
 * comes from the Summary, whose Stops must hold an entry for each style of the context, in the
 * same order. The sink and the context are held by reference, so both must outlive the report.
 */
#include "check/findings_report.h"

#include <algorithm>

#include "base/visible_text.h"
#include "check/shown_text.h"

namespace tiding::check {
namespace {

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kRed = "\x1b[1;31m";
constexpr std::string_view kMagenta = "\x1b[1;35m";
constexpr std::string_view kPlain = "\x1b[0m";

// Gives "no errors", "1 error" or "2 errors"; the noun must be one whose plural only adds an s.
std::string Counted(std::uint64_t count, const std::string& noun) {
  if (count == 0) return "no " + noun + "s";
  return Number(count) + " " + noun + (count == 1 ? "" : "s");
}

// Whom an error concerns, when not every style checked.
std::string StylesNote(const Finding& finding, const ReportContext& context) {
  // An empty list stands for every style checked, and a full list says the same, so neither gets a
  // note.
  if (finding.Styles.empty() || finding.Styles.size() == context.Styles.size()) return "";
  std::string note = " (";
  for (const BulletinStyle* style : finding.Styles) {
    // The opening " (" is two characters long, so a longer note already holds a title and needs
    // the comma.
    if (note.size() > 2) note += ", ";
    note += std::string(style->Title) + " bulletin";
  }
  return note + ")";
}

std::string StopText(const Stop& stop) {
  return "line " + Number(stop.At.Line) + " with \"" + stop.ReportText + "\"";
}

std::string Verdict(const Summary& summary, const ReportContext& context) {
  // Needs at least one style checked, for an empty Stops has no first entry.
  const std::optional<Stop>& first = summary.Stops[0];
  // One sentence serves all styles when they stop at the same place with the same text, or when
  // none stops: an empty optional equals only another empty one. A single style passes this test
  // by itself, so the list by style further down is for styles that differ.
  if (std::ranges::all_of(summary.Stops, [&first](const auto& stop) { return stop == first; })) {
    if (first) {
      if (summary.Errors == 1) return "tiding stops at " + StopText(*first);
      return "tiding stops at the first, line " + Number(first->At.Line) + ", with \"" +
             first->ReportText + "\"";
    }
    if (context.Styles.size() == 1) {
      return "tiding writes the " + std::string(context.Styles[0]->Title) + " bulletin";
    }
    return "tiding writes both bulletins";
  }
  std::string verdict = "tiding: ";
  for (std::size_t style = 0; style < context.Styles.size(); ++style) {
    if (style > 0) verdict += ", ";
    const std::optional<Stop>& stop = summary.Stops[style];
    verdict += "the " + std::string(context.Styles[style]->Title) + " bulletin " +
               (stop ? "stops at " + StopText(*stop) : std::string("is written"));
  }
  return verdict;
}

// False as soon as there is an error, even with warnings under --strict: it tells of a check that
// fails by its warnings alone.
bool FailsStrict(const Summary& summary, const ReportContext& context) {
  return context.Strict && summary.Errors == 0 && summary.Warnings > 0;
}

class TextReport final : public FindingsReport {
 public:
  TextReport(platform::TextSink& out, const ReportContext& context)
      : out_(out), context_(context), name_(EscapeControls(context.FileName)) {}

  void Show(const Finding& finding) override {
    bool error = finding.Kind == Severity::kError;
    out_.Write(
        Paint(kBold, name_ + ":" + std::to_string(finding.At.Line) + ":" +
                         std::to_string(finding.At.Column) + ":") +
        " " + Paint(error ? kRed : kMagenta, error ? "error:" : "warning:") + " " +
        finding.Message + StylesNote(finding, context_) + " [" + finding.Code + "]" +
        (error ? " (tiding: " + finding.ReportText + " at " + finding.ReportAddress + ")" : "") +
        "\n");
  }

  void End(const Summary& summary) override {
    // The codes cut short come before the totals, so that the verdict stays the last line of the
    // report.
    for (const auto& [code, count] : summary.NotShown) {
      out_.Write(name_ + ": " + Number(count) + " more of this kind, not shown [" + code + "]\n");
    }
    out_.Write(name_ + ": " + Counted(summary.Errors, "error") + ", " +
               Counted(summary.Warnings, "warning") + "; " + Verdict(summary, context_) +
               (FailsStrict(summary, context_) ? "; the warnings fail --strict" : "") + "\n");
  }

 private:
  // Each painted piece ends with the reset, so its colour does not run on into the text after it.
  std::string Paint(std::string_view colour, const std::string& text) const {
    return context_.Colour ? std::string(colour) + text + std::string(kPlain) : text;
  }

  platform::TextSink& out_;
  const ReportContext& context_;
  std::string name_;
};

class JsonReport final : public FindingsReport {
 public:
  JsonReport(platform::TextSink& out, const ReportContext& context)
      : out_(out), context_(context) {}

  void Show(const Finding& finding) override {
    Begin();
    // The separator goes before a finding, not after it, because Show cannot know whether another
    // will follow: the first gets a bare line break, each later one a comma too.
    std::string line = std::string(shown_ == 0 ? "\n" : ",\n") + "    {\"severity\": " +
                       JsonString(finding.Kind == Severity::kError ? "error" : "warning") +
                       ", \"code\": " + JsonString(finding.Code) +
                       ", \"line\": " + std::to_string(finding.At.Line) +
                       ", \"column\": " + std::to_string(finding.At.Column) +
                       ", \"message\": " + JsonString(finding.Message);
    if (finding.Kind == Severity::kError) {
      // An empty list means every style, which a tool should not have to know, so the names are
      // written out from the context.
      std::span<const BulletinStyle* const> concerned =
          finding.Styles.empty() ? context_.Styles : std::span(finding.Styles);
      line += ", \"report\": " + JsonString(finding.ReportText) +
              ", \"address\": " + JsonString(finding.ReportAddress) + ", \"styles\": [" +
              StyleNames(concerned) + "]";
    }
    out_.Write(line + "}");
    ++shown_;
  }

  void End(const Summary& summary) override {
    // Without findings Show never ran, so the head is still to be written; the array then closes
    // at once as "[]".
    Begin();
    std::string end = std::string(shown_ == 0 ? "" : "\n  ") + "],\n  \"notShown\": {";
    for (std::size_t index = 0; index < summary.NotShown.size(); ++index) {
      const auto& [code, count] = summary.NotShown[index];
      end += std::string(index == 0 ? "" : ", ") + JsonString(code) + ": " + std::to_string(count);
    }
    end += "},\n  \"stops\": {";
    // Every style checked has its key here, with null for one in which tiding does not stop.
    for (std::size_t style = 0; style < context_.Styles.size(); ++style) {
      const std::optional<Stop>& stop = summary.Stops[style];
      end += std::string(style == 0 ? "" : ", ") + JsonString(context_.Styles[style]->Name) + ": ";
      end += stop ? "{\"line\": " + std::to_string(stop->At.Line) +
                        ", \"column\": " + std::to_string(stop->At.Column) +
                        ", \"report\": " + JsonString(stop->ReportText) + "}"
                  : "null";
    }
    // The key failsStrict is there only under --strict, so its absence tells that warnings were
    // not to fail the check.
    end += "},\n  \"errors\": " + std::to_string(summary.Errors) +
           ",\n  \"warnings\": " + std::to_string(summary.Warnings) +
           ",\n  \"tidingStops\": " + (summary.Errors > 0 ? "true" : "false") +
           (context_.Strict ? std::string(",\n  \"failsStrict\": ") +
                                  (FailsStrict(summary, context_) ? "true" : "false")
                            : "") +
           "\n}\n";
    out_.Write(end);
  }

 private:
  static std::string StyleNames(std::span<const BulletinStyle* const> styles) {
    std::string names;
    for (const BulletinStyle* style : styles) {
      // JsonString gives at least its two quotes, so names is empty only before the first style,
      // even if a style's name were empty.
      names += (names.empty() ? "" : ", ") + JsonString(style->Name);
    }
    return names;
  }

  // The document's head, before the first finding.
  void Begin() {
    // Both Show and End call this, and only the first call may write the head.
    if (begun_) return;
    begun_ = true;
    out_.Write("{\n  \"file\": " + JsonString(context_.FileName) + ",\n  \"findings\": [");
  }

  platform::TextSink& out_;
  const ReportContext& context_;
  bool begun_ = false;
  std::uint64_t shown_ = 0;
};

void AppendJsonEscape(std::string& to, char32_t unit) {
  constexpr std::string_view kHex = "0123456789abcdef";
  to += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) to += kHex[(unit >> shift) & 0xFU];
}

}  // namespace

std::unique_ptr<FindingsReport> MakeTextReport(platform::TextSink& out,
                                               const ReportContext& context) {
  return std::make_unique<TextReport>(out, context);
}

std::unique_ptr<FindingsReport> MakeJsonReport(platform::TextSink& out,
                                               const ReportContext& context) {
  return std::make_unique<JsonReport>(out, context);
}

std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (std::size_t at = 0; at < text.size();) {
    char byte = text[at];
    // JSON requires these two to be escaped inside a string; both are single bytes in UTF-8, so
    // one step passes them.
    if (byte == '"' || byte == '\\') {
      quoted += '\\';
      quoted += byte;
      ++at;
      continue;
    }
    std::size_t length = Utf8SequenceAt(text, at);
    if (length == 0) {
      // The cast keeps the byte from being negative where char is signed: E9 gives DCE9, but as
      // -23 it would give DBE9, outside the range meant for such bytes. Only one byte is passed,
      // so that a valid sequence right after it is still read as one.
      AppendJsonEscape(quoted, 0xDC00 + static_cast<unsigned char>(byte));
      ++at;
      continue;
    }
    std::string_view sequence = text.substr(at, length);
    char32_t point = CodePointOf(sequence);
    // The test is on the whole code point, so controls that take several bytes in UTF-8 are caught
    // too; other characters are copied as they stand.
    if (IsControlCodePoint(point)) {
      AppendJsonEscape(quoted, point);
    } else {
      quoted += sequence;
    }
    at += length;
  }
  return quoted + "\"";
}

}  // namespace tiding::check
