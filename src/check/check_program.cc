#include "check/check_program.h"

#include <new>

#include "base/failure.h"
#include "base/visible_text.h"
#include "check/check_options.h"
#include "check/findings_flow.h"
#include "check/findings_report.h"
#include "check/news_check.h"
#include "check/output_sink.h"
#include "run/companion.h"
#include "run/error_stop.h"

namespace tiding::check {
namespace {

int Check(platform::Host& host, OutputSink& out) {
  ParsedCheckOptions parsed = ParseCheckOptions(host.Arguments());
  const CheckOptions& options = parsed.Options;
  if (std::optional<int> done = AnswerCommandLine(
          host, {"tiding-check", parsed.Mistake, options.Help, options.Version, kCheckUsage},
          kCheckTrouble)) {
    return *done;
  }

  ReportContext context{options.File, options.Styles, WantsColour(host, options.Colour)};
  std::unique_ptr<FindingsReport> report = options.Format == OutputFormat::kJson
                                               ? MakeJsonReport(out, context)
                                               : MakeTextReport(out, context);
  FindingsFlow findings(*report, options.Ignored, options.Styles);
  try {
    CheckNews(host, options.File, options.Styles, findings);
  } catch (const Failure& failure) {
    out.Flush();
    host.WriteStandardError("tiding-check: cannot read " + ShownName(options.File) + ": " +
                            std::string(ErrorText(failure.Code())) + "\n");
    return kCheckTrouble;
  }
  findings.End();
  return findings.TidingStops() ? kCheckStops : kCheckPasses;
}

}  // namespace

int RunCheck(platform::Host& host) {
  OutputSink out(host);
  int exit_code = kCheckTrouble;
  try {
    exit_code = Check(host, out);
  } catch (const std::bad_alloc&) {
    out.Flush();
    host.WriteStandardError("tiding-check: out of memory\n");
    return kCheckTrouble;
  }
  out.Flush();
  return exit_code;
}

}  // namespace tiding::check
