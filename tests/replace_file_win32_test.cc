// What the Windows host's replacement of a file does where another program holds the file open,
// where the file is read-only, and with the file's attributes; with a backup and without, both
// through ReplaceFileW. (Under wine a file's security list cannot be checked: wine keeps none.)
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "companions/replace_file.h"
#include "support/failure_of.h"
#include "support/scratch_directory.h"

namespace tiding {
namespace {

using platform::Fault;
using platform::ReplaceFileContents;
using testing::FailureOf;

platform::Host& SystemHost() { return platform::SystemHost(0, nullptr); }

// The text differs from both files that SetUp writes, so one read of TIDING.TXT tells whether the
// replacement took place.
void WriteNews(platform::File& file) {
  file.Write("01-02\r\nThe new news\r\n/***/\r\n", Address::kNone);
}

// The empty braces make a default-constructed directory_iterator, which is the end iterator, so
// the distance is the number of entries.
std::size_t Entries(const std::filesystem::path& directory) {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator(directory), {}));
}

// Each test runs once per parameter value: true asks for a backup, false for none.
class WindowsReplace : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    directory_.Write("TIDING.TXT", "the old news");
    // A backup is there from the start, so a test can tell one that was replaced from one that was
    // left alone.
    directory_.Write("TIDING.BAK", "an older backup");
  }

  std::string News() const { return (directory_ / "TIDING.TXT").string(); }
  static platform::ReplaceOptions Options() { return {.KeepBackup = GetParam()}; }

  void ExpectUnchanged() const {
    EXPECT_EQ(directory_.Read("TIDING.TXT"), "the old news");
    EXPECT_EQ(directory_.Read("TIDING.BAK"), "an older backup");
    EXPECT_EQ(Entries(directory_.Path()), 2U) << "no new file left";
  }

  testing::ScratchDirectory directory_;
};

TEST_P(WindowsReplace, AFileHeldOpenAgainstWritingIsLeftAlone) {
  // As a board that shows the news holds it: others may read it, not write or delete it.
  HANDLE held =
      ::CreateFileW((directory_ / "TIDING.TXT").wstring().c_str(), GENERIC_READ, FILE_SHARE_READ,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::optional<Failure> failure =
      FailureOf([&] { ReplaceFileContents(SystemHost(), News(), Options(), WriteNews); });
  ::CloseHandle(held);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->HostCause().Operation, platform::FileOperation::kReplace);
  // ReplaceFileW, with a backup or without, meets the holder's sharing mode.
  EXPECT_EQ(failure->HostCause().Reason, Fault::kLockedOrShared);
  ExpectUnchanged();
}

TEST_P(WindowsReplace, AReadOnlyFileStaysReadOnly) {
  std::wstring news = (directory_ / "TIDING.TXT").wstring();
  ASSERT_TRUE(::SetFileAttributesW(news.c_str(), FILE_ATTRIBUTE_READONLY));
  ReplaceFileContents(SystemHost(), News(), Options(), WriteNews);
  DWORD attributes = ::GetFileAttributesW(news.c_str());
  ::SetFileAttributesW(news.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_READONLY, 0U);
  EXPECT_EQ(directory_.Read("TIDING.TXT"), "01-02\r\nThe new news\r\n/***/\r\n");
  std::wstring backup = (directory_ / "TIDING.BAK").wstring();
  if (GetParam()) {
    EXPECT_NE(::GetFileAttributesW(backup.c_str()) & FILE_ATTRIBUTE_READONLY, 0U);
    ::SetFileAttributesW(backup.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  EXPECT_EQ(directory_.Read("TIDING.BAK"), GetParam() ? "the old news" : "an older backup");
  EXPECT_EQ(Entries(directory_.Path()), 2U) << "no new file left";
}

TEST_P(WindowsReplace, TheNewFileHasTheOriginalsAttributes) {
  ASSERT_TRUE(::SetFileAttributesW((directory_ / "TIDING.TXT").wstring().c_str(),
                                   FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  ReplaceFileContents(SystemHost(), News(), Options(), WriteNews);
  EXPECT_EQ(directory_.Read("TIDING.TXT"), "01-02\r\nThe new news\r\n/***/\r\n");
  DWORD attributes = ::GetFileAttributesW((directory_ / "TIDING.TXT").wstring().c_str());
  // The mask ignores other attributes the system may set on the new file.
  EXPECT_EQ(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  // With a backup, TIDING.BAK goes from "an older backup" to "the old news"; without one it keeps
  // its text, so two entries remain either way.
  EXPECT_EQ(directory_.Read("TIDING.BAK"), GetParam() ? "the old news" : "an older backup");
  EXPECT_EQ(Entries(directory_.Path()), 2U);
}

INSTANTIATE_TEST_SUITE_P(Replace, WindowsReplace, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "ReplaceFileWithABackup" : "ReplaceFileWithoutABackup");
});

}  // namespace
}  // namespace tiding
