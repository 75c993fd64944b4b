// What a page may read: regular files only, opened without waiting, up to a limit, known by
// the file itself.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "TestFiles.h"
#include "platform/web/LocalFile.h"

namespace {

// Reads files made in a temporary folder through ReadLocalFile and checks both the returned status
// and the bytes left in the caller's string. The identity that a read can also return is compared
// across different paths to one file. The last case needs no files: it drives the counters of one
// PageReadBudget up to their bounds and then resets them.
TEST(LocalFile, OnlyRegularFilesAreReadAndNoneIsWaitedFor) {
  testsupport::TempFolder root;
  const std::string folder = root.Path() + "Папка с файлами/";
  testsupport::WriteFile(folder + "лист.css", "p { color: red }");
  // Nobody writes to this pipe, so an ordinary blocking open for reading would hang the test here.
  ASSERT_EQ(mkfifo((folder + "труба").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (folder + "ноль").c_str()), 0);
  struct Case {
    std::string Path;
    LocalFileRead Expected;
  } cases[] = {
      {folder + "лист.css", LocalFileRead::Read},      {folder + "труба", LocalFileRead::Missing},
      {folder + "ноль", LocalFileRead::Missing},       {"/dev/zero", LocalFileRead::Missing},
      {"/dev/urandom", LocalFileRead::Missing},        {folder, LocalFileRead::Missing},
      {folder + "нет такого", LocalFileRead::Missing},
  };
  for (const Case& c : cases) {
    // The string starts filled so that a refused read must empty it, not merely leave it alone.
    std::string bytes = "left over";
    EXPECT_EQ(ReadLocalFile(c.Path, 1 << 20, bytes), c.Expected) << c.Path;
    EXPECT_EQ(bytes, c.Expected == LocalFileRead::Read ? "p { color: red }" : "") << c.Path;
  }
}

TEST(LocalFile, ALongerFileIsCutAtTheLimit) {
  testsupport::TempFolder root;
  testsupport::WriteFile(root.Path() + "a", "0123456789");
  std::string bytes;
  EXPECT_EQ(ReadLocalFile(root.Path() + "a", 4, bytes), LocalFileRead::Cut);
  EXPECT_EQ(bytes, "0123");
  // A limit equal to the file's size, 10 of 10 bytes, counts as a whole read, not a cut one.
  EXPECT_EQ(ReadLocalFile(root.Path() + "a", 10, bytes), LocalFileRead::Read);
  EXPECT_EQ(bytes, "0123456789");
}

TEST(LocalFile, EverySpellingOfAFileIsTheSameFile) {
  testsupport::TempFolder root;
  const std::string folder = root.Path() + "р/";
  testsupport::WriteFile(folder + "x.png", "x");
  ASSERT_EQ(symlink((folder + "x.png").c_str(), (root.Path() + "ссылка.png").c_str()), 0);
  std::string bytes;
  FileIdentity first, other;
  ASSERT_EQ(ReadLocalFile(folder + "x.png", 16, bytes, &first), LocalFileRead::Read);
  for (const std::string& spelling : {folder + "./x.png", folder + "././x.png",
                                      root.Path() + "р/../р/x.png", root.Path() + "ссылка.png"}) {
    ASSERT_EQ(ReadLocalFile(spelling, 16, bytes, &other), LocalFileRead::Read) << spelling;
    EXPECT_EQ(other, first) << spelling;
  }
}

TEST(LocalFile, TheBudgetRefusesWhatGoesPastIt) {
  PageReadBudget budget;
  EXPECT_TRUE(budget.TakePicture(MaxPagePictureBytes - 10));
  // A refused picture takes nothing from the budget: 10 bytes are left, 11 are refused, and the
  // next 10 still fit.
  EXPECT_FALSE(budget.TakePicture(11));
  EXPECT_TRUE(budget.TakePicture(10));
  budget.Read(MaxPageReadBytes - 5);
  EXPECT_EQ(budget.BytesLeft(), 5u);
  // Reading 100 with 5 left stops at zero; an unsigned count that wrapped would leave a huge
  // allowance.
  budget.Read(100);
  EXPECT_EQ(budget.BytesLeft(), 0u);
  for (int i = 0; i < MaxPageStyleSheets; ++i) EXPECT_TRUE(budget.TakeStyleSheet());
  EXPECT_FALSE(budget.TakeStyleSheet());
  budget.Reset();
  EXPECT_TRUE(budget.TakeStyleSheet());
  EXPECT_EQ(budget.BytesLeft(), MaxPageReadBytes);
}

}  // namespace
