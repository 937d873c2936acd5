// The addresses of tiding's reports never move. Each place where tiding calls an operation that
// can fail has one of its own, with the value it was given once; the code, the list below and
// the docs hold the same addresses; and each failing call reports its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <regex>
#include <set>

#include "bulletin/bulletin_writer.h"
#include "news/news_reader.h"
#include "run/error_stop.h"
#include "run/run_driver.h"
#include "support/failure_of.h"
#include "support/fault_injecting_host.h"
#include "support/faulty_run.h"
#include "support/memory_host.h"
#include "support/reports.h"
#include "support/source_tree.h"

namespace tiding {
namespace {

using testing::ReadFile;
using testing::SourceFile;

// Every address, as it was chosen. A sysop looks up last night's report by it: an address that
// changes here changes for them.
const std::map<std::string, std::string> kFixedAddresses = {
    {"ArgumentText", "1000:0010"},       {"OpenNewsFile", "2000:0010"},
    {"ReadNewsFile", "2000:0020"},       {"CloseNewsFile", "2000:0030"},
    {"NewsEndsInsideItem", "2000:0040"}, {"NewsLineTooLong", "2000:0050"},
    {"TooManyLines", "2000:0060"},       {"ItemText", "2000:0070"},
    {"MakeRule", "3000:0010"},           {"BoxTopLine", "4000:0010"},
    {"BoxMiddleLine", "4000:0020"},      {"BoxMiddleLineWithTail", "4000:0030"},
    {"BoxBottomLine", "4000:0040"},      {"TextLine", "4000:0050"},
    {"CreateBulletin", "5000:0010"},     {"CutBulletin", "5000:0020"},
    {"WriteBulletin", "5000:0030"},      {"CloseBulletin", "5000:0040"},
};

// The addresses that src/base/addresses.h names, by name, as a report prints them.
std::map<std::string, std::string> AddressesOfTheCode() {
  std::string header = ReadFile(SourceFile("src/base/addresses.h"));
  // `kMakeRule = 0x3000'0010,` yields the name MakeRule and the halves 3000 and 0010. An
  // enumerator written otherwise, say without the quote mark or the closing comma, is passed over.
  static const std::regex kEnumerator(R"(\bk(\w+) = 0x([0-9A-Fa-f]{4})'([0-9A-Fa-f]{4}),)");
  std::map<std::string, std::string> addresses;
  for (std::sregex_iterator found(header.begin(), header.end(), kEnumerator), end; found != end;
       ++found) {
    std::string value = (*found)[2].str() + ":" + (*found)[3].str();
    // The list and the search of the docs use upper case: 0x20a0'001f would be held as 20A0:001F.
    for (char& digit : value) digit = static_cast<char>(std::toupper(digit));
    // A name found twice is not inserted again and fails here, even with the same value.
    EXPECT_TRUE(addresses.emplace((*found)[1], value).second) << (*found)[1];
  }
  return addresses;
}

// Map equality works both ways: an address changed, removed or added in the header fails until the
// list is changed with it. A renamed one counts as a removal and an addition.
TEST(Addresses, AreTheFixedOnes) { EXPECT_EQ(AddressesOfTheCode(), kFixedAddresses); }

// First the values must differ from each other, then each name must occur exactly once in the
// sources, so that a reported address leads to one call.
TEST(Addresses, AreEachGivenToOnePlace) {
  std::set<std::string> values;
  for (const auto& [name, value] : kFixedAddresses) {
    EXPECT_TRUE(values.insert(value).second) << value << " is given twice";
  }
  std::map<std::string, int> uses;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceFile("src"))) {
    if (!entry.is_regular_file() || entry.path().filename() == "addresses.h") {
      continue;
    }
    std::string source = ReadFile(entry.path());
    // The search is over plain text, so a mention in a comment or a string counts as a use too.
    // Names outside the list, such as None, are counted but not compared.
    static const std::regex kUse(R"(\bAddress::k(\w+)\b)");
    for (std::sregex_iterator found(source.begin(), source.end(), kUse), end; found != end;
         ++found) {
      ++uses[(*found)[1]];
    }
  }
  for (const auto& [name, value] : kFixedAddresses) {
    // Indexing adds a missing name with 0, so an address that no source uses fails here like one
    // used twice.
    EXPECT_EQ(uses[name], 1) << "Address::k" << name << " is used at " << uses[name]
                             << " places of the sources";
  }
}

// Whatever in a text looks like an address.
std::multiset<std::string> AddressesIn(const std::string& text) {
  // Only upper-case digits match, and the word boundaries keep longer runs out: 12000:0010 gives
  // nothing.
  static const std::regex kAddress(R"(\b[0-9A-F]{4}:[0-9A-F]{4}\b)");
  std::multiset<std::string> addresses;
  for (std::sregex_iterator found(text.begin(), text.end(), kAddress), end; found != end; ++found) {
    addresses.insert(found->str());
  }
  return addresses;
}

// The check runs both ways: each document must list every fixed address, and whatever has the form
// of an address in it must be a fixed one, so a made-up example in the docs fails as well.
TEST(Addresses, AreEachListedInTheManualPageAndTheListOfFailures) {
  std::set<std::string> values;
  for (const auto& [name, value] : kFixedAddresses) values.insert(value);
  for (const char* document : {"docs/tiding.1.in", "docs/failures.md"}) {
    std::multiset<std::string> listed = AddressesIn(ReadFile(SourceFile(document)));
    for (const std::string& value : values) {
      EXPECT_GT(listed.count(value), 0U) << document << " does not list " << value;
    }
    for (const std::string& value : listed) {
      EXPECT_TRUE(values.contains(value)) << document << " names " << value << ", no address";
    }
  }
}

// The address that the first report line of a run's output gives.
std::string ReportedAddress(const std::string& output) {
  std::vector<testing::Report> reports = testing::ReportsIn(output);
  // Without a report the result is a phrase quoting the whole output, which equals no address, so
  // the failed comparison shows what the run wrote.
  return reports.empty() ? "no report in \"" + output + "\"" : reports[0].Address;
}

// `memory` holds the files and collects the output, while tiding runs on `host`, which is `memory`
// itself or a wrapper around it that fails on purpose. Empty `news` adds no news file, which is
// how a missing one is tried.
std::string RunOn(testing::MemoryHost& memory, platform::Host& host, const std::string& news,
                  const testing::Style& style = testing::kWildcat) {
  if (!news.empty()) memory.Files[testing::kNews] = news;
  memory.CommandLine = style.Arguments;
  RunTiding(host);
  return ReportedAddress(memory.StandardOutput);
}

std::string RunOn(const std::string& news, const testing::Style& style = testing::kWildcat) {
  testing::MemoryHost memory;
  return RunOn(memory, memory, news, style);
}

std::string RunWithFault(const testing::Injection& injection) {
  testing::MemoryHost memory;
  testing::FaultInjectingHost host(memory);
  host.FailOn(injection.File, injection.Operation, injection.Nth, injection.Reason);
  return RunOn(memory, host, testing::FiveItems());
}

// A host with no memory for the command line's words.
class HostWithoutMemoryForArguments : public platform::HostWrapper {
 public:
  using HostWrapper::HostWrapper;
  std::vector<std::string> Arguments() override { throw std::bad_alloc(); }
};

// The address at which the writer of a style whose codes are too long for any line stops.
std::string WriteWithCodes(std::string_view top_left, std::string_view bottom_left) {
  BulletinStyle style = kWildcatStyle;
  style.Codes.TopLeft = top_left;
  style.Codes.BottomLeft = bottom_left;
  testing::MemoryHost host;
  host.Files[testing::kNews] = "01-04\r\nHeadline\r\n/***/\r\n";
  NewsReader reader(host);
  reader.Open();
  NewsItem item;
  reader.ReadItem(item);
  BulletinWriter writer(host, style);
  writer.Create();
  // Only a failure of this call is caught; one in the reading or creating before it leaves the
  // function. What is caught is rendered as a report, so its address is read the same way as a
  // whole run's.
  std::optional<Failure> failure = testing::FailureOf([&] { writer.WriteItem(item); });
  if (!failure) return "no failure";
  return ReportedAddress(std::string(FailureReport(failure->Code(), failure->Where()).View()));
}

std::string ItemOfBodyLines(std::size_t count) {
  std::string news = "01-02\r\nHeadline\r\n";
  // The count starts at 1 because the headline is taken as the first body line: 1001 gives the
  // headline and 1000 lines of text.
  for (std::size_t line = 1; line < count; ++line) news += "text\r\n";
  return news + "/***/\r\n";
}

// A headline of blanks and one letter: the box is narrow, the middle line as long as the blanks.
std::string ItemWithHeadlineOfBlanks(std::size_t blanks) {
  // With 32750 blanks the headline has 32751 characters and is expected to stop at BoxMiddleLine;
  // with 32700 it has 32701, and is expected to get past that and stop at BoxMiddleLineWithTail.
  return "01-09\r\n" + std::string(blanks, ' ') + "x\r\n/***/\r\n";
}

using testing::kBulletin;
using testing::kNews;

// The scenarios are functions, so none runs while the map is built, and each makes a fresh host
// when the test calls it. Their names must be in the fixed list, where the test looks them up with
// at().
const std::map<std::string, std::function<std::string()>> kBroughtAbout = {
    {"ArgumentText",
     [] {
       testing::MemoryHost memory;
       HostWithoutMemoryForArguments host(memory);
       return RunOn(memory, host, testing::FiveItems());
     }},
    {"OpenNewsFile", [] { return RunOn(""); }},
    {"ReadNewsFile",
     [] {
       return RunWithFault({kNews, testing::kRead, 2, Fault::kHardwareError});
     }},
    {"CloseNewsFile",
     [] {
       return RunWithFault({kNews, testing::kClose, 1, Fault::kOther});
     }},
    {"NewsEndsInsideItem", [] { return RunOn("01-02\r\nHeadline\r\ntext\r\n"); }},
    {"NewsLineTooLong", [] { return RunOn(std::string(40000, 'x')); }},
    {"TooManyLines", [] { return RunOn(ItemOfBodyLines(1001)); }},
    {"MakeRule", [] { return RunOn("01-09\r\n" + std::string(60, 'h') + "      \r\n/***/\r\n"); }},
    {"BoxTopLine", [] { return WriteWithCodes(std::string(32760, 't'), ""); }},
    {"BoxMiddleLine", [] { return RunOn(ItemWithHeadlineOfBlanks(32750)); }},
    {"BoxMiddleLineWithTail", [] { return RunOn(ItemWithHeadlineOfBlanks(32700)); }},
    {"BoxBottomLine", [] { return WriteWithCodes("", std::string(32760, 'b')); }},
    {"TextLine",
     [] { return RunOn("01-02\r\nH\r\n" + std::string(32764, 'b') + "\r\n/***/\r\n"); }},
    {"CreateBulletin",
     [] {
       return RunWithFault({kBulletin, testing::kOpenWrite, 1, Fault::kAccessRefused});
     }},
    {"CutBulletin",
     [] {
       testing::MemoryHost memory;
       testing::FaultInjectingHost host(memory);
       host.FailCutOn(kBulletin, Fault::kAccessRefused);
       return RunOn(memory, host, testing::FiveItems());
     }},
    {"WriteBulletin",
     [] {
       return RunWithFault({kBulletin, testing::kWrite, 2, Fault::kDiskTookLess});
     }},
    {"CloseBulletin",
     [] {
       return RunWithFault({kBulletin, testing::kClose, 1, Fault::kOther});
     }},
};

TEST(Addresses, EachFailingCallReportsItsOwn) {
  for (const auto& [name, report] : kBroughtAbout) {
    EXPECT_EQ(report(), kFixedAddresses.at(name)) << name;
  }
  // Memory for an item's text runs out only for real: tests/allocation_test.cc.
  std::set<std::string> brought_about = {"ItemText"};
  for (const auto& [name, report] : kBroughtAbout) brought_about.insert(name);
  std::set<std::string> all;
  for (const auto& [name, value] : kFixedAddresses) all.insert(name);
  // With ItemText added by hand, the names tried must be exactly the listed ones: a new address
  // without a scenario above fails here.
  EXPECT_EQ(brought_about, all);
}

}  // namespace
}  // namespace tiding
