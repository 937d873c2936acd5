// tiding-check --fix and --diff: the news file mended where the mend is sure, checked with the
// same reader and writers before a byte of it is written, and put in the file's place without
// ever losing the file; or the mends shown as a unified diff, and nothing written.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "check/check_options.h"
#include "check/findings_report.h"
#include "platform/host.h"

namespace tiding::check {

// The check of the file as the user reads it, giving the exit status. A failure to read it is
// said after `done`, what the run did before: "TIDING.TXT was mended, ...; ".
using CheckOf = std::function<int(const CheckOptions&, std::string_view done)>;
// The report the user reads.
using ReportOf = std::function<std::unique_ptr<FindingsReport>()>;

// Mends the file of the options, says what it changed, and reports what remains: from the check
// of the mended bytes as they are written, to the report of `report_of`; or, when there is
// nothing to mend, with `check_shown`. Gives the exit status. The file is read at most twice.
int FixNews(platform::Host& host, const CheckOptions& options, const CheckOf& check_shown,
            const ReportOf& report_of);

// Shows what FixNews would change, by the same mends and the same drops. Gives 1 when it would
// change something, 0 when not.
int DiffNews(platform::Host& host, const CheckOptions& options);

}  // namespace tiding::check
