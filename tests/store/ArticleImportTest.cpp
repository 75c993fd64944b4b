#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/AppSettings.h"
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

const char* const Schema =
    "CREATE TABLE Elements(ElementID INTEGER PRIMARY KEY, ElementHTMLSource BLOB, "
    "ElementNameRussian TEXT)";

// Sets (or, for a null Value, removes) an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* Name, const char* Value) : FName(Name) {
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
  bool FHad = false;
};

TEST(DatabasePassword, DefaultsToTheProgramsOwn) {
  ScopedEnv unset("PELORIN_DATABASE_PASSWORD", nullptr);
  EXPECT_EQ(DatabasePassword(), "rkwo");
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
  void TearDown() override {
    ClearArticleDatabaseReferences();
    AppDir.clear();
  }
  std::string File() const { return ArticleDatabaseFile(FDir.Path()); }
  void Make(const std::vector<std::string>& Statements) {
    StoreTest::MakeDatabase(File(), DatabasePassword(), Statements);
  }
  // Rows 1..Count, each with the article "old <id>"; Extra runs before the rows go in.
  void MakeRows(int Count, const std::vector<std::string>& Extra = {}) {
    std::vector<std::string> statements{Schema};
    statements.insert(statements.end(), Extra.begin(), Extra.end());
    for (int id = 1; id <= Count; ++id)
      statements.push_back("INSERT INTO Elements VALUES(" + std::to_string(id) + ", 'old " +
                           std::to_string(id) + "', 'name')");
    Make(statements);
  }
  std::map<int, Variant> Stored() const { return StoredArticles(File(), DatabasePassword()); }

  TempDir FDir;
};

using ArticleDatabase = StoreFolder;

TEST_F(ArticleDatabase, OpensTheFolderDatabaseAndClosesIt) {
  MakeRows(1);
  OpenArticleDatabase();
  ASSERT_TRUE(ArticleConnection);
  EXPECT_TRUE(ArticleConnection->IsOpen());
  EXPECT_EQ(ArticleConnection->Properties("Data Source").Value(), FDir.Path() + "Pelorin.mdb");
  ASSERT_TRUE(ArticleRecordset);
  EXPECT_FALSE(ArticleRecordset->IsOpen());
  CloseArticleDatabase();
  EXPECT_FALSE(ArticleConnection);
  EXPECT_FALSE(ArticleRecordset);
  ClearArticleDatabaseReferences();
  ClearArticleDatabaseReferences();
}

TEST_F(ArticleDatabase, FailedOpenKeepsTheClosedConnectionAndNoRecordset) {
  EXPECT_THROW(OpenArticleDatabase(), EOleException);
  EXPECT_FALSE(StoreTest::FileExists(File()));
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
  EXPECT_TRUE(ArticleConnection);
  ClearArticleDatabaseReferences();
  EXPECT_FALSE(ArticleConnection);
}

TEST_F(ArticleDatabase, WrongPasswordIsReportedByOpen) {
  {
    ScopedEnv other("PELORIN_DATABASE_PASSWORD", "another one");
    MakeRows(1);
  }
  try {
    OpenArticleDatabase();
    FAIL();
  } catch (const EOleException& e) {
    EXPECT_THAT(e.Message(), HasSubstr("Недопустимый пароль"));
    EXPECT_THAT(e.Message(), testing::Not(HasSubstr(DatabasePassword())));
  }
}

using ArticleImport = StoreFolder;

TEST_F(ArticleImport, StoresQuotesAndMarkersExactly) {
  MakeRows(3);
  const std::string tricky =
      "<p class=\"a\" title='it''s'>\"#[PathElementIMG]fe.gif\" O'Neil's "
      "\xC6\xE5\xEB\xE5\xE7\xEE</p>\r\n<img src='#[PathElementIMG]x.gif'>\n";
  WriteArticle(FDir.Path(), 1, tricky);
  WriteArticle(FDir.Path(), 2, "a\nb");
  WriteArticle(FDir.Path(), 3, "");
  OpenArticleDatabase();
  std::vector<int> reported;
  ImportArticles(AppDir, [&](int Id) { reported.push_back(Id); });
  EXPECT_THAT(reported, ElementsAre(1, 2, 3));
  EXPECT_FALSE(ArticleRecordset->IsOpen());

  // Read back the way the article window does.
  ArticleRecordset->Open("SELECT * FROM Elements WHERE ElementID=1", ArticleConnection.get());
  EXPECT_EQ(ScrambleText(ArticleRecordset->Fields("ElementHTMLSource").Value().AsString()),
            TextAsRead(tricky));
  ArticleRecordset->Close();
  CloseArticleDatabase();

  const auto stored = Stored();
  EXPECT_EQ(stored.at(1), Variant::Bytes(ScrambleText(TextAsRead(tricky))));
  EXPECT_EQ(stored.at(2), Variant::Bytes(ScrambleText("a\r\nb\r\n")));
  EXPECT_EQ(stored.at(3), Variant::Bytes("")) << "empty text, not Null";
}

TEST_F(ArticleImport, MissingFileStopsAtItsRow) {
  MakeRows(6);
  for (int id : {1, 2, 3, 5, 6}) WriteArticle(FDir.Path(), id, "new " + std::to_string(id));
  OpenArticleDatabase();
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
  OpenArticleDatabase();
  EXPECT_THROW(ImportArticles(AppDir), EConvertError);
  EXPECT_FALSE(ArticleRecordset->IsOpen());
  CloseArticleDatabase();

  ADODB::Recordset rows;
  auto connection = PelorinDb::OpenDatabase(File(), DatabasePassword());
  rows.Open("SELECT ElementHTMLSource FROM Elements ORDER BY rowid", connection.get());
  EXPECT_EQ(rows.Fields("ElementHTMLSource").Value(), Variant::Bytes(ScrambleText("one\r\n")));
  rows.MoveNext();
  EXPECT_EQ(rows.Fields("ElementHTMLSource").Value(), Variant::Text("old"));
  rows.MoveNext();
  EXPECT_EQ(rows.Fields("ElementHTMLSource").Value(), Variant::Text("old"));
}

TEST_F(ArticleImport, FailingUpdateStopsWithTheProvidersError) {
  MakeRows(3, {"CREATE TRIGGER refuse BEFORE UPDATE ON Elements WHEN NEW.ElementID = 2 "
               "BEGIN SELECT RAISE(ABORT, 'row 2 is read-only'); END"});
  for (int id = 1; id <= 3; ++id) WriteArticle(FDir.Path(), id, "new");
  OpenArticleDatabase();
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
  OpenArticleDatabase();
  ImportArticles(AppDir);
  CloseArticleDatabase();
  const auto first = Stored();
  OpenArticleDatabase();
  ImportArticles(AppDir);
  CloseArticleDatabase();
  EXPECT_EQ(Stored(), first);
  EXPECT_EQ(first.at(4), Variant::Bytes(ScrambleText("<p>" + std::string(20, 'x') + "\r\n")));
}

TEST_F(ArticleImport, FillsACreatedDatabaseOfAllElements) {
  PelorinDb::CreateArticleDatabase(File(), DatabasePassword());
  for (int id = 1; id <= 109; ++id) WriteArticle(FDir.Path(), id, "<h1>" + std::to_string(id));
  OpenArticleDatabase();
  int count = 0;
  ImportArticles(AppDir, [&](int) { ++count; });
  CloseArticleDatabase();
  EXPECT_EQ(count, 109);
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 109u);
  EXPECT_EQ(ScrambleText(stored.at(26).AsString()), "<h1>26\r\n");
}

}  // namespace
