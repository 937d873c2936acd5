#include "check/check_program.h"

#include "base/failure.h"
#include "check/check_options.h"
#include "check/findings_flow.h"
#include "check/findings_report.h"
#include "check/news_check.h"
#include "check/news_fix.h"
#include "companions/companion.h"
#include "companions/standard_input.h"
#include "platform/host_words.h"

namespace tiding::check {
namespace {

// The report as the user reads it, with the context it keeps.
class ShownReport final : public FindingsReport {
 public:
  ShownReport(platform::Host& host, const CheckOptions& options)
      : context_{options.File, options.Styles, WantsColour(host, options.Colour), options.Strict},
        report_(options.Format == OutputFormat::kJson
                    ? MakeJsonReport(host.StandardOutputText(), context_)
                    : MakeTextReport(host.StandardOutputText(), context_)) {}
  void Show(const Finding& finding) override { report_->Show(finding); }
  void End(const Summary& summary) override { report_->End(summary); }

 private:
  ReportContext context_;
  std::unique_ptr<FindingsReport> report_;
};

// The check of the file as the user reads it: its findings as they come, then the summary.
int ShownCheck(platform::Host& host, const CheckOptions& options, std::string_view done) {
  // JSON is for tools: UTF-8 as it is.
  if (options.Format == OutputFormat::kJson) host.WriteStandardOutputAsIs();
  ShownReport report(host, options);
  FindingsFlow findings(report, options.Ignored, options.Styles);
  try {
    CheckNews(host, options.File, options.Styles, findings);
  } catch (const Failure& failure) {
    host.StandardErrorText().Write("tiding-check: " + std::string(done) +
                                   CannotReadText(options.File, failure) + "\n");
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
  CheckOf check_shown = [&host](const CheckOptions& checked, std::string_view done) {
    return ShownCheck(host, checked, done);
  };
  if (options.Fix) {
    return FixNews(host, options, check_shown, [&] {
      // JSON is for tools: UTF-8 as it is.
      if (options.Format == OutputFormat::kJson) host.WriteStandardOutputAsIs();
      return std::make_unique<ShownReport>(host, options);
    });
  }
  DashIsStandardInput input(host);
  return ShownCheck(input, options, "");
}

}  // namespace

int RunCheck(platform::Host& host) {
  return RunCompanion(host, "tiding-check", kCheckTrouble, [&] { return Check(host); });
}

}  // namespace tiding::check
