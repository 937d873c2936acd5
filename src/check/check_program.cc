#include "check/check_program.h"

#include <algorithm>

#include "base/failure.h"
#include "check/check_options.h"
#include "check/findings_report.h"
#include "check/news_check.h"
#include "platform/memory_files.h"
#include "run/companion.h"
#include "run/error_stop.h"

namespace tiding::check {
namespace {

int Check(platform::Host& host) {
  ParsedCheckOptions parsed = ParseCheckOptions(host.Arguments());
  const CheckOptions& options = parsed.Options;
  if (std::optional<int> done = AnswerCommandLine(
          host, {"tiding-check", parsed.Mistake, options.Help, options.Version, kCheckUsage},
          kCheckTrouble)) {
    return *done;
  }

  std::string news;
  try {
    news = platform::ReadWholeFile(host, options.File);
  } catch (const Failure& failure) {
    host.StandardErrorText().Write("tiding-check: cannot read " + options.File + ": " +
                                   std::string(ErrorText(failure.Code())) + "\n");
    return kCheckTrouble;
  }

  std::vector<Finding> findings = CheckBytes(news);
  std::vector<Finding> item_findings = CheckItems(host, news, options.Styles);
  findings.insert(findings.end(), item_findings.begin(), item_findings.end());
  std::erase_if(findings, [&](const Finding& finding) {
    return finding.Kind == Severity::kWarning && options.Ignored.contains(finding.Code);
  });
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.Offset < b.Offset; });

  TextPositions positions(news);
  ReportContext context{options.File, options.Styles, WantsColour(host, options.Colour)};
  host.StandardOutputText().Write(options.Format == OutputFormat::kJson
                                      ? JsonReport(findings, positions, context)
                                      : TextReport(findings, positions, context));
  bool stops = std::any_of(findings.begin(), findings.end(),
                           [](const Finding& finding) { return finding.Kind == Severity::kError; });
  return stops ? kCheckStops : kCheckPasses;
}

}  // namespace

int RunCheck(platform::Host& host) {
  return RunCompanion(host, "tiding-check", kCheckTrouble, [&] { return Check(host); });
}

}  // namespace tiding::check
