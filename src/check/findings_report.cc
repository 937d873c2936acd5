#include "check/findings_report.h"

#include <algorithm>
#include <array>

#include "check/shown_text.h"

namespace tiding::check {
namespace {

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kRed = "\x1b[1;31m";
constexpr std::string_view kMagenta = "\x1b[1;35m";
constexpr std::string_view kPlain = "\x1b[0m";

std::size_t CountOf(const std::vector<Finding>& findings, Severity kind) {
  return static_cast<std::size_t>(
      std::count_if(findings.begin(), findings.end(),
                    [kind](const Finding& found) { return found.Kind == kind; }));
}

std::string Counted(std::size_t count, const std::string& noun) {
  if (count == 0) return "no " + noun + "s";
  return Number(count) + " " + noun + (count == 1 ? "" : "s");
}

// Whom an error concerns, when not every style checked.
std::string StylesNote(const Finding& finding, const ReportContext& context) {
  if (finding.Styles.empty() || finding.Styles.size() == context.Styles.size()) return "";
  std::string note = " (";
  for (const BulletinStyle* style : finding.Styles) {
    if (note.size() > 2) note += ", ";
    note += std::string(style->Title) + " bulletin";
  }
  return note + ")";
}

// The report that tiding stops with in the style, or none.
const Finding* StopOf(const std::vector<Finding>& findings, const BulletinStyle* style) {
  for (const Finding& finding : findings) {
    if (finding.Kind == Severity::kError &&
        (finding.Styles.empty() || std::ranges::count(finding.Styles, style) > 0)) {
      return &finding;
    }
  }
  return nullptr;
}

std::string Verdict(const std::vector<Finding>& findings, const ReportContext& context) {
  std::string verdict;
  bool same = true;
  for (const BulletinStyle* style : context.Styles) {
    const Finding* stop = StopOf(findings, style);
    const Finding* first = StopOf(findings, context.Styles[0]);
    same = same && (stop == nullptr) == (first == nullptr) &&
           (stop == nullptr || stop->ReportText == first->ReportText);
    if (!verdict.empty()) verdict += ", ";
    verdict +=
        "the " + std::string(style->Title) + " bulletin " +
        (stop == nullptr ? std::string("is written") : "stops with \"" + stop->ReportText + "\"");
  }
  if (!same) return "tiding: " + verdict;
  const Finding* stop = StopOf(findings, context.Styles[0]);
  if (stop != nullptr) return "tiding stops with \"" + stop->ReportText + "\"";
  if (context.Styles.size() == 1) {
    return "tiding writes the " + std::string(context.Styles[0]->Title) + " bulletin";
  }
  return "tiding writes both bulletins";
}

std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (char byte : text) {
    auto code = static_cast<unsigned char>(byte);
    if (byte == '"' || byte == '\\') {
      quoted += '\\';
      quoted += byte;
    } else if (code < 0x20) {
      constexpr std::string_view kHex = "0123456789abcdef";
      quoted += "\\u00";
      quoted += kHex[code >> 4];
      quoted += kHex[code & 0xFU];
    } else {
      quoted += byte;
    }
  }
  return quoted + "\"";
}

}  // namespace

std::string TextReport(const std::vector<Finding>& findings, const TextPositions& positions,
                       const ReportContext& context) {
  auto paint = [&](std::string_view colour, const std::string& text) {
    return context.Colour ? std::string(colour) + text + std::string(kPlain) : text;
  };
  std::string report;
  for (const Finding& finding : findings) {
    TextPosition at = positions.At(finding.Offset);
    bool error = finding.Kind == Severity::kError;
    report +=
        paint(kBold, context.FileName + ":" + std::to_string(at.Line) + ":" +
                         std::to_string(at.Column) + ":") +
        " " + paint(error ? kRed : kMagenta, error ? "error:" : "warning:") + " " +
        finding.Message + StylesNote(finding, context) + " [" + finding.Code + "]" +
        (error ? " (tiding: " + finding.ReportText + " at " + finding.ReportAddress + ")" : "") +
        "\n";
  }
  report += context.FileName + ": " + Counted(CountOf(findings, Severity::kError), "error") + ", " +
            Counted(CountOf(findings, Severity::kWarning), "warning") + "; " +
            Verdict(findings, context) + "\n";
  return report;
}

std::string JsonReport(const std::vector<Finding>& findings, const TextPositions& positions,
                       const ReportContext& context) {
  std::string report = "{\n  \"file\": " + JsonString(context.FileName) + ",\n  \"findings\": [";
  for (std::size_t index = 0; index < findings.size(); ++index) {
    const Finding& finding = findings[index];
    TextPosition at = positions.At(finding.Offset);
    std::string styles;
    std::span<const BulletinStyle* const> concerned =
        finding.Styles.empty() ? context.Styles : std::span(finding.Styles);
    for (const BulletinStyle* style : concerned) {
      styles += (styles.empty() ? "" : ", ") + JsonString(style->Name);
    }
    report += std::string(index == 0 ? "\n" : ",\n") + "    {\"severity\": " +
              JsonString(finding.Kind == Severity::kError ? "error" : "warning") +
              ", \"code\": " + JsonString(finding.Code) + ", \"line\": " + std::to_string(at.Line) +
              ", \"column\": " + std::to_string(at.Column) +
              ", \"message\": " + JsonString(finding.Message);
    if (finding.Kind == Severity::kError) {
      report += ", \"report\": " + JsonString(finding.ReportText) +
                ", \"address\": " + JsonString(finding.ReportAddress) + ", \"styles\": [" + styles +
                "]";
    }
    report += "}";
  }
  report +=
      std::string(findings.empty() ? "" : "\n  ") +
      "],\n  \"errors\": " + std::to_string(CountOf(findings, Severity::kError)) +
      ",\n  \"warnings\": " + std::to_string(CountOf(findings, Severity::kWarning)) +
      ",\n  \"tidingStops\": " + (CountOf(findings, Severity::kError) > 0 ? "true" : "false") +
      "\n}\n";
  return report;
}

}  // namespace tiding::check
