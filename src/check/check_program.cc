#include "check/check_program.h"

#include "base/failure.h"
#include "base/visible_text.h"
#include "check/check_options.h"
#include "check/findings_flow.h"
#include "check/findings_report.h"
#include "check/news_check.h"
#include "check/news_fix.h"
#include "companions/companion.h"
#include "companions/standard_input.h"
#include "run/error_stop.h"

namespace tiding::check {
namespace {

// The check of the file as the user reads it: its findings as they come, then the summary.
int ShownCheck(platform::Host& host, const CheckOptions& options) {
  ReportContext context{options.File, options.Styles, WantsColour(host, options.Colour),
                        options.Strict};
  platform::TextSink& out = host.StandardOutputText();
  std::unique_ptr<FindingsReport> report = options.Format == OutputFormat::kJson
                                               ? MakeJsonReport(out, context)
                                               : MakeTextReport(out, context);
  FindingsFlow findings(*report, options.Ignored, options.Styles);
  try {
    CheckNews(host, options.File, options.Styles, findings);
  } catch (const Failure& failure) {
    host.StandardErrorText().Write("tiding-check: cannot read " + ShownName(options.File) + ": " +
                                   std::string(ErrorText(failure.Code())) + "\n");
    return kCheckTrouble;
  }
  findings.End();
  if (findings.TidingStops()) return kCheckStops;
  return options.Strict && findings.Warnings() > 0 ? kCheckStops : kCheckPasses;
}

int Check(platform::Host& host) {
  ParsedCheckOptions parsed = ParseCheckOptions(host.Arguments());
  const CheckOptions& options = parsed.Options;
  if (std::optional<int> done = AnswerCommandLine(
          host, {"tiding-check", parsed.Mistake, options.Help, options.Version, kCheckUsage},
          kCheckTrouble)) {
    return *done;
  }

  if (options.Diff) return DiffNews(host, options);
  CheckOf check_shown = [&host](const CheckOptions& checked) { return ShownCheck(host, checked); };
  if (options.Fix) return FixNews(host, options, check_shown);
  DashIsStandardInput input(host);
  return ShownCheck(input, options);
}

}  // namespace

int RunCheck(platform::Host& host) {
  return RunCompanion(host, "tiding-check", kCheckTrouble, [&] { return Check(host); });
}

}  // namespace tiding::check
