/*
 * Tests opening the password-protected article database and importing article files into its rows,
 * on real files in a temporary folder. The StoreFolder fixture points the global AppDir at that
 * folder, builds the database there and drops the shared connection and recordset afterwards. A
 * typical import test makes rows holding "old <id>", writes article files, opens, imports and
 * closes, then reads the file again by path and password. An untouched row still holds Text while
 * an imported one holds scrambled Bytes, so the type alone shows how far an import got. Work that
 * changes the process or needs a read-only folder runs in a child process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "app/AppSettings.h"
#include "platform/vcl/SysUtils.h"
#include "store/ArticleDatabase.h"
#include "store/ArticleImport.h"
#include "store/HTMLTools.h"
#include "store/PaswFunc.h"
#include "tests/store/StoreTestSupport.h"
#include "tools/pelorin-db/DatabaseMaintenance.h"

namespace {

using ADODB::Variant;
using StoreTest::StoredArticles;
using StoreTest::TempDir;
using StoreTest::WriteArticle;
using testing::ElementsAre;
using testing::HasSubstr;

// INTEGER PRIMARY KEY makes ElementID the rowid, so it can't be Null here; the test that needs a
// Null id makes its own table. A BLOB column converts nothing, so text put in reads back as Text
// and not as Bytes.
const char* const Schema =
    "CREATE TABLE Elements(ElementID INTEGER PRIMARY KEY, ElementHTMLSource BLOB, "
    "ElementNameRussian TEXT)";

// Sets (or, for a null Value, removes) an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* Name, const char* Value) : FName(Name) {
    // The old value is copied before the change, because the pointer getenv returns may no longer
    // be valid after setenv or unsetenv.
    const char* old = std::getenv(Name);
    FHad = old != nullptr;
    if (FHad) FOld = old;
    if (Value)
      setenv(Name, Value, 1);
    else
      unsetenv(Name);
  }
  ~ScopedEnv() {
    if (FHad)
      setenv(FName.c_str(), FOld.c_str(), 1);
    else
      unsetenv(FName.c_str());
  }

 private:
  std::string FName, FOld;
  // Tells a variable that was unset from one that was set but empty, so the destructor can restore
  // either state.
  bool FHad = false;
};

TEST(DatabasePassword, DefaultsToTheProgramsOwn) {
  ScopedEnv unset("PELORIN_DATABASE_PASSWORD", nullptr);
  EXPECT_EQ(DatabasePassword(), "rkwo");
  // An empty value counts as unset. The two guards are destroyed in reverse order: this one goes
  // back to unset, then the first restores what was there before the test.
  ScopedEnv empty("PELORIN_DATABASE_PASSWORD", "");
  EXPECT_EQ(DatabasePassword(), "rkwo");
}

TEST(DatabasePassword, ComesFromTheEnvironment) {
  ScopedEnv set("PELORIN_DATABASE_PASSWORD", "elsewhere");
  EXPECT_EQ(DatabasePassword(), "elsewhere");
}

// A program folder of its own as AppDir, with the database objects cleared afterwards.
class StoreFolder : public testing::Test {
 protected:
  void SetUp() override { AppDir = FDir.Path(); }
  // Clears rather than closes, since closing a connection that never opened throws. This also
  // covers tests that left early with the connection still set.
  void TearDown() override {
    ClearArticleDatabaseReferences();
    AppDir.clear();
  }
  std::string File() const { return ArticleDatabaseFile(FDir.Path()); }
  // The file gets whatever password the environment gives at this moment, so a ScopedEnv set
  // before the call decides it.
  void Make(const std::vector<std::string>& Statements) {
    StoreTest::MakeDatabase(File(), DatabasePassword(), Statements);
  }
  // Rows 1..Count, each with the article "old <id>"; Extra runs before the rows go in.
  void MakeRows(int Count, const std::vector<std::string>& Extra = {}) {
    // The order matters: the table first, then Extra, which may hold a trigger on that table, then
    // the rows. MakeRows(2) without Extra runs three statements.
    std::vector<std::string> statements{Schema};
    statements.insert(statements.end(), Extra.begin(), Extra.end());
    for (int id = 1; id <= Count; ++id)
      statements.push_back("INSERT INTO Elements VALUES(" + std::to_string(id) + ", 'old " +
                           std::to_string(id) + "', 'name')");
    Make(statements);
  }
  // Goes by file and password, not through the shared connection, so it shows what really reached
  // the file.
  std::map<int, Variant> Stored() const { return StoredArticles(File(), DatabasePassword()); }

  // The path ends with a separator, so file names are appended to it directly.
  TempDir FDir;
};

using ArticleDatabase = StoreFolder;

TEST_F(ArticleDatabase, OpensTheFolderDatabaseAndClosesIt) {
  MakeRows(1);
  OpenArticleDatabase(AppDir);
  ASSERT_TRUE(ArticleConnection);
  EXPECT_TRUE(ArticleConnection->IsOpen());
  EXPECT_EQ(ArticleConnection->Properties("Data Source").Value(), FDir.Path() + "Pelorin.mdb");
  ASSERT_TRUE(ArticleRecordset);
  // Opening the database only creates the recordset; each reader opens it with a query of its own
  // and must close it again.
  EXPECT_FALSE(ArticleRecordset->IsOpen());
  CloseArticleDatabase();
  EXPECT_FALSE(ArticleConnection);
  EXPECT_FALSE(ArticleRecordset);
  // Clearing must be harmless when nothing is left to clear; TearDown does it a third time.
  ClearArticleDatabaseReferences();
  ClearArticleDatabaseReferences();
}

TEST_F(ArticleDatabase, FailedOpenKeepsTheClosedConnectionAndNoRecordset) {
  EXPECT_THROW(OpenArticleDatabase(AppDir), EOleException);
  // SQLite creates a missing file by default, so this checks that the failed open left no empty
  // database behind.
  EXPECT_FALSE(FileExists(File()));
  ASSERT_TRUE(ArticleConnection);
  EXPECT_FALSE(ArticleConnection->IsOpen());
  EXPECT_FALSE(ArticleRecordset);
  // Reading an article now is an error, not a crash.
  EXPECT_THROW(ArticleRecordset->Open("SELECT * FROM Elements", ArticleConnection.get()),
               EOleException);
  EXPECT_THROW(ImportArticles(AppDir), EOleException);
  // At the end, closing the connection that never opened is an error of its own.
  try {
    CloseArticleDatabase();
    FAIL();
  } catch (const EOleException& e) {
    EXPECT_EQ(e.ErrorCode(), ADODB::adErrObjectClosed);
  }
  // The failed close leaves the connection object in place; only clearing the references drops it.
  EXPECT_TRUE(ArticleConnection);
  ClearArticleDatabaseReferences();
  EXPECT_FALSE(ArticleConnection);
}

// The program prepares the key once, at start: the password is then gone from the
// environment, its bytes overwritten where the environment kept them, and the database opens
// with the key each time. Run in a child process, since the program's state stays prepared.
TEST_F(ArticleDatabase, OnceTheKeyIsPreparedThePasswordIsGoneAndTheDatabaseStillOpens) {
  const std::string password = "пароль, который забывают";
  ScopedEnv set("PELORIN_DATABASE_PASSWORD", password.c_str());
  MakeRows(26);
  auto run = [&]() -> const char* {
    // Taken before the key is prepared: once the variable is removed, getenv can no longer lead to
    // the bytes that should have been overwritten.
    const char* kept = std::getenv("PELORIN_DATABASE_PASSWORD");
    PrepareArticleDatabaseKey(AppDir);
    if (std::getenv("PELORIN_DATABASE_PASSWORD")) return "the variable is still set";
    // Compares the password's full length in bytes. A plain C string comparison would stop at the
    // first zero and miss a remainder left behind it.
    if (std::string(kept, password.size()) != std::string(password.size(), '\0'))
      return "the environment's copy of the password was not overwritten";
    PrepareArticleDatabase(AppDir);
    // Two rounds show that the key survives a close and serves a later open as well.
    for (int open = 0; open < 2; ++open) {
      OpenArticleDatabase(AppDir);
      ArticleRecordset->Open("SELECT * FROM Elements WHERE ElementID=26", ArticleConnection.get());
      if (ArticleRecordset->Fields("ElementHTMLSource").Value().AsString() != "old 26")
        return "the row read is not the stored one";
      ArticleRecordset->Close();
      CloseArticleDatabase();
    }
    return nullptr;
  };
  // The child must end by itself with a code, so an exception becomes text on stderr, which the
  // pattern checks. _Exit skips the exit handlers and static destructors that belong to the test
  // program.
  EXPECT_EXIT(
      {
        const char* failure = nullptr;
        try {
          failure = run();
        } catch (const std::exception& e) {
          failure = e.what();
        }
        std::fprintf(stderr, "%s", failure ? failure : "done");
        std::_Exit(failure ? 1 : 0);
      },
      testing::ExitedWithCode(0), "^done$");
}

TEST_F(ArticleDatabase, WrongPasswordIsReportedByOpen) {
  {
    // The guard lives only in this block: the file is made with the other password, and the open
    // below uses the usual one again.
    ScopedEnv other("PELORIN_DATABASE_PASSWORD", "another one");
    MakeRows(1);
  }
  try {
    OpenArticleDatabase(AppDir);
    FAIL();
  } catch (const EOleException& e) {
    EXPECT_THAT(e.Message(), HasSubstr("Недопустимый пароль"));
    // The message may reach the user, so it must not quote the password.
    EXPECT_THAT(e.Message(), testing::Not(HasSubstr(DatabasePassword())));
  }
}

using ArticleImport = StoreFolder;

// What a child process that saw a folder read-only reported.
struct ReadOnlyRun {
  std::string Skipped;  // why the folder could not be made read-only, if it could not
  std::string Text;     // what Body returned
};

// Runs Body in a child process that sees Folder (and the files in it) read-only, as an
// installed program's folder is. Root writes whatever the permissions say, so as root the
// child gets a mount namespace of its own with the folder bind-mounted read-only.
ReadOnlyRun InReadOnlyFolder(const std::string& Folder, const std::function<std::string()>& Body) {
  const bool root = geteuid() == 0;
  auto setModes = [&](mode_t Folders, mode_t Files) {
    chmod(Folder.c_str(), Folders | 0200);
    for (const std::string& name : StoreTest::FolderListing(Folder)) {
      struct stat st {};
      const std::string path = Folder + name;
      // A directory needs its execute bits to be entered, so it gets the folder mode and not the
      // file mode.
      if (stat(path.c_str(), &st) == 0) chmod(path.c_str(), S_ISDIR(st.st_mode) ? Folders : Files);
    }
    chmod(Folder.c_str(), Folders);
  };
  // Without root the permissions are changed on the real folder before the fork, so the parent has
  // to restore them once the child has ended.
  if (!root) setModes(0555, 0444);
  int out[2];
  if (pipe(out) != 0) return {"no pipe", ""};
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    std::string text;
    if (root) {
      // Each step relies on the one before: a namespace of its own, then private propagation so
      // that the mounts stay inside it, then the folder bound onto itself, and last the remount,
      // because a first bind mount ignores MS_RDONLY.
      if (unshare(CLONE_NEWNS) != 0 ||
          mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount(Folder.c_str(), Folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
          mount(nullptr, Folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        text = std::string("!a read-only bind mount is not allowed here: ") + std::strerror(errno);
    }
    // Text already present means the mounts failed; Body must not run then, as the folder would
    // still be writable.
    if (text.empty()) text = Body();
    // write may take only part of the text, so the loop goes on from where it stopped.
    for (std::size_t at = 0; at < text.size();) {
      const ssize_t n = write(out[1], text.data() + at, text.size() - at);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    // Leaves without returning into the test, whose cleanup belongs to the parent.
    _exit(0);
  }
  // While the parent holds this end open, its read loop would never see the end of the data.
  close(out[1]);
  std::string text;
  char buffer[4096];
  // Reads to the end before waiting: a child with more text than the pipe holds would block in
  // write while the parent blocked in waitpid.
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!root) setModes(0755, 0644);
  // A leading "!" marks the reason for skipping, so Body must not return text that starts with it.
  if (!text.empty() && text[0] == '!') return {text.substr(1), ""};
  return {"", text};
}

TEST_F(ArticleImport, AReadOnlyFolderReadsArticlesButRefusesTheImportInRussian) {
  MakeRows(3);
  for (int id = 1; id <= 3; ++id) WriteArticle(FDir.Path(), id, "new " + std::to_string(id));
  const std::vector<std::string> before = StoreTest::FolderListing(FDir.Path());
  // Variables changed in the child never reach the parent, so everything worth checking goes into
  // the returned text.
  const ReadOnlyRun run = InReadOnlyFolder(FDir.Path(), [&] {
    std::string report;
    try {
      OpenArticleDatabase(AppDir);
      ArticleRecordset->Open("SELECT * FROM Elements WHERE ElementID=2", ArticleConnection.get());
      report = "read: " + ArticleRecordset->Fields("ElementHTMLSource").Value().AsString() + "\n";
      ArticleRecordset->Close();
    } catch (const std::exception& e) {
      return "reading failed: " + std::string(e.what());
    }
    std::vector<int> stored;
    try {
      ImportArticles(AppDir, [&](int Id) { stored.push_back(Id); });
      report += "import: no error";
    } catch (const Exception& e) {
      // The two handlers write different prefixes, so the expected text matches only if the import
      // threw an Exception.
      report += "import: " + e.Message();
    } catch (const std::exception& e) {
      report += "import, not the program's own error: " + std::string(e.what());
    }
    report += "\nrows stored: " + std::to_string(stored.size()) +
              "\nrecordset open: " + (ArticleRecordset->IsOpen() ? "yes" : "no");
    CloseArticleDatabase();
    return report;
  });
  if (!run.Skipped.empty()) GTEST_SKIP() << run.Skipped;
  EXPECT_EQ(run.Text, "read: old 2\nimport: Статьи не загружены: база данных «" + File() +
                          "» доступна только для чтения (нет права записи в неё или в её "
                          "папку). Загрузите статьи в копию программы в папке, доступной для "
                          "записи.\nrows stored: 0\nrecordset open: no");
  // Nothing changed, and the engine left no journal behind.
  const auto stored = Stored();
  for (int id = 1; id <= 3; ++id)
    EXPECT_EQ(stored.at(id), Variant::Text("old " + std::to_string(id))) << id;
  EXPECT_EQ(StoreTest::FolderListing(FDir.Path()), before);
}

TEST_F(ArticleImport, AWritableFolderIsNotTakenForReadOnly) {
  MakeRows(1);
  EXPECT_FALSE(FileIsReadOnly(File()));
  EXPECT_FALSE(FileIsReadOnly(FDir.Path()));
  EXPECT_FALSE(FileIsReadOnly(FDir.Path() + "missing.mdb")) << "missing is not read-only";
}

TEST_F(ArticleImport, StoresQuotesAndMarkersExactly) {
  MakeRows(3);
  // Mixes both kinds of quotes, a doubled quote, the path marker, bytes that are not valid UTF-8,
  // and both CRLF and bare LF line ends.
  const std::string tricky =
      "<p class=\"a\" title='it''s'>\"#[PathElementIMG]fe.gif\" O'Neil's "
      "\xC6\xE5\xEB\xE5\xE7\xEE</p>\r\n<img src='#[PathElementIMG]x.gif'>\n";
  WriteArticle(FDir.Path(), 1, tricky);
  WriteArticle(FDir.Path(), 2, "a\nb");
  WriteArticle(FDir.Path(), 3, "");
  OpenArticleDatabase(AppDir);
  std::vector<int> reported;
  ImportArticles(AppDir, [&](int Id) { reported.push_back(Id); });
  EXPECT_THAT(reported, ElementsAre(1, 2, 3));
  EXPECT_FALSE(ArticleRecordset->IsOpen());

  // Read back the way the article window does.
  ArticleRecordset->Open("SELECT * FROM Elements WHERE ElementID=1", ArticleConnection.get());
  // Scrambling the stored text a second time gives the plain text back.
  EXPECT_EQ(ScrambleText(ArticleRecordset->Fields("ElementHTMLSource").Value().AsString()),
            TextAsRead(tricky));
  ArticleRecordset->Close();
  CloseArticleDatabase();

  const auto stored = Stored();
  EXPECT_EQ(stored.at(1), Variant::Bytes(ScrambleText(TextAsRead(tricky))));
  // Reading turns a bare LF into CRLF and ends the last line: "a\nb" becomes "a\r\nb\r\n". The
  // empty file below gets no line end.
  EXPECT_EQ(stored.at(2), Variant::Bytes(ScrambleText("a\r\nb\r\n")));
  EXPECT_EQ(stored.at(3), Variant::Bytes("")) << "empty text, not Null";
}

TEST_F(ArticleImport, MissingFileStopsAtItsRow) {
  MakeRows(6);
  // Files 5 and 6 exist, so their rows staying old proves that the import stops at row 4 and
  // doesn't skip it.
  for (int id : {1, 2, 3, 5, 6}) WriteArticle(FDir.Path(), id, "new " + std::to_string(id));
  OpenArticleDatabase(AppDir);
  std::vector<int> reported;
  try {
    ImportArticles(AppDir, [&](int Id) { reported.push_back(Id); });
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_THAT(e.Message(), HasSubstr(FDir.Path() + "Articles/4.html"));
  }
  EXPECT_THAT(reported, ElementsAre(1, 2, 3));
  // The shared recordset was closed on the way out and serves the next reader.
  EXPECT_FALSE(ArticleRecordset->IsOpen());
  ArticleRecordset->Open("SELECT * FROM Elements WHERE ElementID=1", ArticleConnection.get());
  ArticleRecordset->Close();
  CloseArticleDatabase();

  const auto stored = Stored();
  // Rows stored before the failure stay stored; the import doesn't roll back as a whole.
  for (int id = 1; id <= 3; ++id)
    EXPECT_EQ(stored.at(id), Variant::Bytes(ScrambleText("new " + std::to_string(id) + "\r\n")));
  for (int id = 4; id <= 6; ++id)
    EXPECT_EQ(stored.at(id), Variant::Text("old " + std::to_string(id))) << id;
}

TEST_F(ArticleImport, NullElementIdIsAConversionError) {
  // Without the key a row can hold a Null number.
  Make({"CREATE TABLE Elements(ElementID INTEGER, ElementHTMLSource BLOB, ElementNameRussian TEXT)",
        "INSERT INTO Elements VALUES(1, 'old', 'a')",
        "INSERT INTO Elements VALUES(NULL, 'old', 'b')",
        "INSERT INTO Elements VALUES(3, 'old', 'c')"});
  WriteArticle(FDir.Path(), 1, "one");
  WriteArticle(FDir.Path(), 3, "three");
  OpenArticleDatabase(AppDir);
  // Row 1 is stored first, then the Null id ends the import, so row 3 keeps its old text although
  // its file exists.
  EXPECT_THROW(ImportArticles(AppDir), EConvertError);
  EXPECT_FALSE(ArticleRecordset->IsOpen());
  CloseArticleDatabase();

  ADODB::Recordset rows;
  auto connection = PelorinDb::OpenDatabase(File(), DatabasePassword());
  // Reads by rowid, since a Null id has no place in the map that Stored returns.
  rows.Open("SELECT ElementHTMLSource FROM Elements ORDER BY rowid", connection.get());
  EXPECT_EQ(rows.Fields("ElementHTMLSource").Value(), Variant::Bytes(ScrambleText("one\r\n")));
  rows.MoveNext();
  EXPECT_EQ(rows.Fields("ElementHTMLSource").Value(), Variant::Text("old"));
  rows.MoveNext();
  EXPECT_EQ(rows.Fields("ElementHTMLSource").Value(), Variant::Text("old"));
}

TEST_F(ArticleImport, FailingUpdateStopsWithTheProvidersError) {
  // The trigger rejects only the update of row 2, so row 1 goes through and row 3 is never
  // reached.
  MakeRows(3, {"CREATE TRIGGER refuse BEFORE UPDATE ON Elements WHEN NEW.ElementID = 2 "
               "BEGIN SELECT RAISE(ABORT, 'row 2 is read-only'); END"});
  for (int id = 1; id <= 3; ++id) WriteArticle(FDir.Path(), id, "new");
  OpenArticleDatabase(AppDir);
  try {
    ImportArticles(AppDir);
    FAIL();
  } catch (const EOleException& e) {
    EXPECT_THAT(e.Message(), HasSubstr("row 2 is read-only"));
  }
  EXPECT_FALSE(ArticleRecordset->IsOpen());
  CloseArticleDatabase();
  const auto stored = Stored();
  EXPECT_EQ(stored.at(1), Variant::Bytes(ScrambleText("new\r\n")));
  EXPECT_EQ(stored.at(2), Variant::Text("old 2"));
  EXPECT_EQ(stored.at(3), Variant::Text("old 3"));
}

TEST_F(ArticleImport, RunningTwiceStoresTheSameValues) {
  MakeRows(4);
  for (int id = 1; id <= 4; ++id) WriteArticle(FDir.Path(), id, "<p>" + std::string(id * 5, 'x'));
  OpenArticleDatabase(AppDir);
  ImportArticles(AppDir);
  CloseArticleDatabase();
  // The second import meets rows that already hold scrambled bytes; scrambling those again or
  // adding another line end would change the map.
  const auto first = Stored();
  OpenArticleDatabase(AppDir);
  ImportArticles(AppDir);
  CloseArticleDatabase();
  EXPECT_EQ(Stored(), first);
  // Pins one value as well, as two equal runs could both be wrong: id 4 gives 4 * 5 = 20 letters,
  // then CRLF.
  EXPECT_EQ(first.at(4), Variant::Bytes(ScrambleText("<p>" + std::string(20, 'x') + "\r\n")));
}

TEST_F(ArticleImport, FillsACreatedDatabaseOfAllElements) {
  // The rows come from the tool's own creation code here, so the count also checks that it makes
  // all 109 elements.
  PelorinDb::CreateArticleDatabase(File(), DatabasePassword());
  for (int id = 1; id <= 109; ++id) WriteArticle(FDir.Path(), id, "<h1>" + std::to_string(id));
  OpenArticleDatabase(AppDir);
  int count = 0;
  ImportArticles(AppDir, [&](int) { ++count; });
  CloseArticleDatabase();
  EXPECT_EQ(count, 109);
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 109u);
  EXPECT_EQ(ScrambleText(stored.at(26).AsString()), "<h1>26\r\n");
}

}  // namespace
