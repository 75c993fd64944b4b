/*
 * Feeds byte strings to the text file reader and checks what it makes of line breaks, lone CRs,
 * Ctrl-Z marks and unusual bytes. Most inputs go two ways, from disk through ReadTextFile and from
 * memory through TextAsRead, and both must give the same text. The remaining tests check that
 * failures arrive as EInOutError with the system's error code, that no descriptor stays open, and
 * that TextCutAt and ReadTextFileChecked agree on where a mark cuts text off.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>
#include <cerrno>
#include <optional>
#include <ostream>

#include "platform/vcl/SysUtils.h"
#include "store/HTMLTools.h"
#include "tests/store/StoreTestSupport.h"

namespace {

using StoreTest::TempDir;
using StoreTest::WriteFile;
using testing::HasSubstr;
using namespace std::string_literals;

struct ReadCase {
  const char* Name;
  std::string File;
  // What both readers must give for File. Both fields are std::string, not const char*, so that a
  // case can hold NUL bytes.
  std::string Text;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ReadCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class ReadTextFileTable : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadTextFileTable, GivesEachLineWithCrLf) {
  TempDir dir;
  const std::string file = dir.Path() + "article.html";
  WriteFile(file, GetParam().File);
  EXPECT_EQ(ReadTextFile(file), GetParam().Text);
  EXPECT_EQ(TextAsRead(GetParam().File), GetParam().Text);
}

// A line ends at LF or CR LF and gets CR LF, also when the last break is missing; any other CR is
// dropped. In "a\r\r\nb" the second CR belongs to the break and the first is lost, giving
// "a\r\nb\r\n". Ctrl-Z ends the text only as the first byte of a line, and a lone CR starts no new
// line, so in "a\r\x1ab" the mark is kept. The literals are split after \x1a because a following b
// would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    ReadTextFile, ReadTextFileTable,
    testing::Values(ReadCase{"EmptyFile", "", ""}, ReadCase{"OneEmptyLine", "\n", "\r\n"},
                    ReadCase{"LineFeeds", "a\nb\n", "a\r\nb\r\n"},
                    ReadCase{"CrLf", "a\r\nb\r\n", "a\r\nb\r\n"},
                    ReadCase{"NoFinalBreak", "a\nb", "a\r\nb\r\n"},
                    ReadCase{"NoFinalBreakAfterCrLf", "a\r\nb", "a\r\nb\r\n"},
                    ReadCase{"EmptyLinesKept", "a\n\n\r\nb\n", "a\r\n\r\n\r\nb\r\n"},
                    ReadCase{"LoneCrDropped", "a\rb\r\n", "ab\r\n"},
                    ReadCase{"CrBeforeCrLf", "a\r\r\nb", "a\r\nb\r\n"},
                    ReadCase{"CrAtEndOfFile", "a\r", "a\r\n"}, ReadCase{"OnlyCr", "\r", "\r\n"},
                    ReadCase{"CtrlZAtLineStartEndsTheFile",
                             "a\r\n\x1a"
                             "b\r\nc\r\n",
                             "a\r\n"},
                    ReadCase{"CtrlZFirstByte",
                             "\x1a"
                             "abc\n",
                             ""},
                    ReadCase{"CtrlZInsideALineIsKept",
                             "a\x1a"
                             "b\n",
                             "a\x1a"
                             "b\r\n"},
                    ReadCase{"CtrlZAfterLoneCrIsInsideTheLine",
                             "a\r\x1a"
                             "b\n",
                             "a\x1a"
                             "b\r\n"},
                    ReadCase{"BytesAbove127AndQuotes",
                             "<p title='\xC6\xE5\xEB\xE5\xE7\xEE'>\"#[PathElementIMG]\"</p>\n",
                             "<p title='\xC6\xE5\xEB\xE5\xE7\xEE'>\"#[PathElementIMG]\"</p>\r\n"},
                    ReadCase{"NulBytes", "a\0b\n"s, "a\0b\r\n"s}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.Name; });

TEST(ReadTextFile, ReadsAOneMegabyteLine) {
  TempDir dir;
  std::string line(1 << 20, 'x');
  // Every 97th byte is above 127, so such bytes turn up at changing offsets within any block the
  // reader may use.
  for (std::size_t i = 0; i < line.size(); i += 97) line[i] = '\xE6';
  WriteFile(dir.Path() + "long.html", line + "\nend");
  EXPECT_EQ(ReadTextFile(dir.Path() + "long.html"), line + "\r\nend\r\n");
}

TEST(ReadTextFile, MissingFileRaisesInOutErrorNamingIt) {
  TempDir dir;
  // The folder Articles is missing too, which gives the same ENOENT as a missing file.
  const std::string file = dir.Path() + "Articles/26.html";
  try {
    ReadTextFile(file);
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), ENOENT);
    EXPECT_THAT(e.Message(), HasSubstr(file));
    EXPECT_THAT(e.Message(), HasSubstr("нет такого файла или папки"));
  }
}

TEST(ReadTextFile, FolderRaisesInOutErrorWhenRead) {
  TempDir dir;
  try {
    // Linux lets a folder be opened for reading and fails only at the read, so this reaches a
    // later error path than the missing file does.
    ReadTextFile(dir.Path());
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), EISDIR);
    EXPECT_THAT(e.Message(), HasSubstr("Не удается прочитать файл"));
    EXPECT_THAT(e.Message(), HasSubstr(dir.Path()));
  }
}

TEST(ReadTextFile, UnreadableFileRaisesInOutError) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root, whom a mode of 000 does not stop";
  TempDir dir;
  const std::string file = dir.Path() + "secret.html";
  WriteFile(file, "a\n");
  chmod(file.c_str(), 0);
  try {
    ReadTextFile(file);
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), EACCES);
    EXPECT_THAT(e.Message(), HasSubstr(file));
  }
}

TEST(ReadTextFile, ClosesTheFileWhetherItSucceedsOrFails) {
  TempDir dir;
  WriteFile(dir.Path() + "a.html", "a\n");
  // dup takes the lowest free descriptor, so its number tells whether anything below it has been
  // taken since.
  const int before = dup(0);
  close(before);
  for (int i = 0; i < 50; ++i) {
    ReadTextFile(dir.Path() + "a.html");
    EXPECT_THROW(ReadTextFile(dir.Path()), EInOutError);
  }
  // The lowest free descriptor is still the same one: nothing was left open.
  const int after = dup(0);
  close(after);
  EXPECT_EQ(after, before);
}

TEST(ReadTextFile, SaysWhereAnEndOfFileMarkCutsOffText) {
  struct Case {
    const char* Name;
    std::string Bytes;
    // The offset of the mark that hides text, or nullopt when nothing is lost. Zero is a real
    // answer, for a mark as the first byte.
    std::optional<std::size_t> CutAt;
  };
  // Only a mark at a line start with real text after it counts as a cut. In "<p>a</p>\r\n\x1a" the
  // tag text takes 8 bytes and the break 2, so the mark is at 10.
  const Case cases[] = {
      {"no mark", "a\r\nb\r\n", std::nullopt},
      {"a mark ending the file", "a\r\nb\r\n\x1a", std::nullopt},
      {"marks, blanks and NULs after the last line", "a\r\n\x1a\x1a\r\n \t\0\0", std::nullopt},
      {"a mark inside a line is text",
       "a\x1a"
       "b\r\n",
       std::nullopt},
      {"text after a mark at a line start", "<p>a</p>\r\n\x1a<p>b</p>\r\n", 10},
      {"a mark as the first byte",
       "\x1a"
       "abc",
       0},
      {"a mark on a line of its own", "a\n\x1a\nmore\n", 2},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TextCutAt(c.Bytes), c.CutAt);
    const std::string file = dir.Path() + "26.html";
    WriteFile(file, c.Bytes);
    // The checked reader must match both in-memory functions, or its warning would point at a
    // place where the text was not cut.
    const TextFile read = ReadTextFileChecked(file);
    EXPECT_EQ(read.Text, TextAsRead(c.Bytes)) << "the reader's rule changed";
    EXPECT_EQ(read.TextCutAt, c.CutAt);
  }
}

}  // namespace
