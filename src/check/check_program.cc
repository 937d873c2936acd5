#include "check/check_program.h"

#include "base/failure.h"
#include "check/check_options.h"
#include "check/findings_flow.h"
#include "check/findings_report.h"
#include "check/news_check.h"
#include "check/news_fix.h"
#include "platform/host_words.h"
#include "run/companion.h"
#include "run/error_stop.h"
#include "run/standard_input.h"

namespace tiding::check {
namespace {

// The check of the file as the user reads it: its findings as they come, then the summary.
int ShownCheck(platform::Host& host, const CheckOptions& options) {
  ReportContext context{options.File, options.Styles, WantsColour(host, options.Colour),
                        options.Strict};
  // JSON is for tools: UTF-8 as it is.
  if (options.Format == OutputFormat::kJson) host.WriteStandardOutputAsIs();
  platform::TextSink& out = host.StandardOutputText();
  std::unique_ptr<FindingsReport> report = options.Format == OutputFormat::kJson
                                               ? MakeJsonReport(out, context)
                                               : MakeTextReport(out, context);
  FindingsFlow findings(*report, options.Ignored, options.Styles);
  try {
    CheckNews(host, options.File, options.Styles, findings);
  } catch (const Failure& failure) {
    host.StandardErrorText().Write("tiding-check: cannot read " +
                                   platform::ShownName(options.File) + ": " +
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
          host, {"tiding-check", parsed.Mistake, options.Help, options.Version, CheckUsage},
          kCheckTrouble)) {
    return *done;
  }

  if (options.Utf8) host.WriteTextInUtf8();
  // A diff is for patch and the tools of version control: its bytes as they are.
  if (options.Diff) {
    host.WriteStandardOutputAsIs();
    return DiffNews(host, options);
  }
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
