#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "elements/VyrPTMConst.h"
#include "platform/vcl/SysUtils.h"
#include "store/HTMLTools.h"
#include "store/PaswFunc.h"
#include "tests/store/StoreTestSupport.h"

namespace {

using ADODB::Variant;
using StoreTest::ReadFile;
using StoreTest::RunCommand;
using StoreTest::RunTool;
using StoreTest::StoredArticles;
using StoreTest::TempDir;
using StoreTest::WriteArticle;
using testing::HasSubstr;
using testing::Not;

const std::string Password = "tool test password";
const std::string Env = "PELORIN_DATABASE_PASSWORD=" + Password;

int Lines(const std::string& Text) {
  return static_cast<int>(std::count(Text.begin(), Text.end(), '\n'));
}

// An article with quotes, a marker, CP1251 letters and both kinds of line break.
std::string Article(int Id) {
  return "<html><body>\n<h1 title='\xDD\xEB\xE5\xEC\xE5\xED\xF2 " + std::to_string(Id) +
         "'>\"x\"</h1>\r\n<img src=\"#[PathElementIMG]" + std::to_string(Id) + ".gif\">\n" +
         std::string(static_cast<std::size_t>(Id), '\xE6') + "</body></html>";
}

void ExpectNoPassword(const StoreTest::ToolRun& Run, const std::string& Pw) {
  EXPECT_THAT(Run.Out, Not(HasSubstr(Pw)));
  EXPECT_THAT(Run.Err, Not(HasSubstr(Pw)));
}

TEST(PelorinDbTool, HelpDescribesEveryCommandAndTheSetting) {
  const auto run = RunTool({"--help"});
  EXPECT_EQ(run.ExitStatus, 0);
  for (const char* word : {"Usage: pelorin-db COMMAND [APPDIR]", "create", "import", "export",
                           "passwd", "PELORIN_DATABASE_PASSWORD", "PELORIN_NEW_DATABASE_PASSWORD"})
    EXPECT_THAT(run.Out, HasSubstr(word));
  EXPECT_THAT(run.Out, Not(HasSubstr("rkwo")));
}

TEST(PelorinDbTool, UsageErrorsExitWithTwo) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"frobnicate"}, {"create", "a", "b"}}) {
    const auto run = RunTool(args);
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(Lines(run.Err), 1) << run.Err;
  }
}

TEST(PelorinDbTool, CreateMakesTheElementsAndRefusesToOverwrite) {
  TempDir dir;
  const auto run = RunTool({"create", dir.Path()}, {Env});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  ExpectNoPassword(run, Password);
  const std::string file = dir.Path() + "Pelorin.mdb";
  const auto stored = StoredArticles(file, Password);
  ASSERT_EQ(stored.size(), 109u);
  EXPECT_EQ(stored.begin()->first, 1);
  EXPECT_EQ(stored.rbegin()->first, 109);
  EXPECT_TRUE(stored.at(26).IsNull());

  ADODB::Connection connection;
  connection.SetProvider(ADODB::JetProvider);
  connection.Properties("Data Source").SetValue(file);
  connection.Properties("Jet OLEDB:Database Password").SetValue(Password);
  connection.Open();
  ADODB::Recordset rows;
  rows.Open("SELECT * FROM Elements ORDER BY ElementID", &connection);
  for (int n = 1; !rows.Eof(); ++n, rows.MoveNext())
    EXPECT_EQ(rows.Fields("ElementNameRussian").Value().AsString(), ElementTable(n).NameRus);
  rows.Close();
  connection.Close();

  const std::string before = ReadFile(file);
  const auto again = RunTool({"create", dir.Path()}, {Env});
  EXPECT_NE(again.ExitStatus, 0);
  EXPECT_THAT(again.Err, HasSubstr("already exists"));
  EXPECT_EQ(Lines(again.Err), 1);
  EXPECT_EQ(ReadFile(file), before);
}

// Whatever already takes the database's name is left alone: a folder, and a dangling link,
// through which a new database would be written wherever the link points.
TEST(PelorinDbTool, CreateRefusesAFolderOrADanglingLinkInThePlaceOfTheDatabase) {
  struct Case {
    const char* What;
    std::function<void(const std::string& File, const std::string& Target)> Make;
  };
  const Case cases[] = {
      {"folder", [](const std::string& File,
                    const std::string&) { std::filesystem::create_directory(File); }},
      {"dangling link",
       [](const std::string& File, const std::string& Target) {
         std::filesystem::create_symlink(Target, File);
       }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string file = dir.Path() + "Pelorin.mdb";
    const std::string target = dir.Path() + "elsewhere.mdb";
    c.Make(file, target);
    const auto run = RunTool({"create", dir.Path()}, {Env});
    EXPECT_EQ(run.ExitStatus, 1) << c.What;
    EXPECT_THAT(run.Err, HasSubstr("already exists")) << c.What;
    EXPECT_FALSE(std::filesystem::exists(target)) << c.What;
  }
}

TEST(PelorinDbTool, CreateWorksInTheCurrentFolderByDefault) {
  TempDir dir;
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  const auto run = RunTool({"create"}, {Env});
  std::filesystem::current_path(cwd);
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_TRUE(FileExists(dir.Path() + "Pelorin.mdb"));
}

TEST(PelorinDbTool, ImportReportsEachRowAndASummary) {
  TempDir dir;
  ASSERT_EQ(RunTool({"create", dir.Path()}, {Env}).ExitStatus, 0);
  for (int id = 1; id <= 109; ++id) WriteArticle(dir.Path(), id, Article(id));
  const auto run = RunTool({"import", dir.Path()}, {Env});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  EXPECT_THAT(run.Out, HasSubstr("stored 26 (Articles/26.html)\n"));
  EXPECT_THAT(run.Out, HasSubstr("imported 109 articles"));
  EXPECT_EQ(Lines(run.Out), 110);
  const auto stored = StoredArticles(dir.Path() + "Pelorin.mdb", Password);
  for (int id = 1; id <= 109; ++id)
    ASSERT_EQ(stored.at(id), Variant::Bytes(ScrambleText(TextAsRead(Article(id))))) << id;
}

TEST(PelorinDbTool, ImportWarnsOfTextAfterAnEndOfFileMark) {
  TempDir dir;
  ASSERT_EQ(RunTool({"create", dir.Path()}, {Env}).ExitStatus, 0);
  for (int id = 1; id <= 109; ++id) WriteArticle(dir.Path(), id, Article(id));
  // An old editor's mark at the end of one file is no loss; the mark before the rest of
  // another one's article is.
  WriteArticle(dir.Path(), 3, Article(3) + "\r\n\x1a");
  const std::string cut = "<p>\xC6\xE5\xEB\xE5\xE7\xEE</p>\r\n\x1a" + Article(26);
  WriteArticle(dir.Path(), 26, cut);
  const auto run = RunTool({"import", dir.Path()}, {Env});
  EXPECT_EQ(run.ExitStatus, 1) << "a warning is not a plain success";
  EXPECT_EQ(Lines(run.Err), 1) << run.Err;
  EXPECT_THAT(run.Err, HasSubstr("warning: " + dir.Path() + "Articles/26.html"));
  EXPECT_THAT(run.Err, HasSubstr("at byte " + std::to_string(cut.find('\x1a'))));
  EXPECT_THAT(run.Out,
              HasSubstr("imported 109 articles into " + dir.Path() + "Pelorin.mdb, 1 warning\n"));
  const auto stored = StoredArticles(dir.Path() + "Pelorin.mdb", Password);
  EXPECT_EQ(stored.at(26), Variant::Bytes(ScrambleText("<p>\xC6\xE5\xEB\xE5\xE7\xEE</p>\r\n")));
  EXPECT_EQ(stored.at(3), Variant::Bytes(ScrambleText(TextAsRead(Article(3)))));
}

TEST(PelorinDbTool, ImportStopsAtTheFirstMissingFile) {
  TempDir dir;
  ASSERT_EQ(RunTool({"create", dir.Path()}, {Env}).ExitStatus, 0);
  for (int id = 1; id <= 109; ++id)
    if (id != 50) WriteArticle(dir.Path(), id, Article(id));
  const auto run = RunTool({"import", dir.Path()}, {Env});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_THAT(run.Err, HasSubstr("Articles/50.html"));
  EXPECT_THAT(run.Err, HasSubstr("49 articles stored"));
  EXPECT_EQ(Lines(run.Err), 1) << run.Err;
  EXPECT_THAT(run.Out, HasSubstr("stored 49 "));
  EXPECT_THAT(run.Out, Not(HasSubstr("stored 50 ")));
  const auto stored = StoredArticles(dir.Path() + "Pelorin.mdb", Password);
  for (int id = 1; id <= 109; ++id) EXPECT_EQ(stored.at(id).IsNull(), id >= 50) << id;
}

TEST(PelorinDbTool, ExportThenImportStoresTheSameBytes) {
  TempDir dir;
  ASSERT_EQ(RunTool({"create", dir.Path()}, {Env}).ExitStatus, 0);
  for (int id = 1; id <= 109; ++id) WriteArticle(dir.Path(), id, Article(id));
  ASSERT_EQ(RunTool({"import", dir.Path()}, {Env}).ExitStatus, 0);
  const std::string file = dir.Path() + "Pelorin.mdb";
  const auto imported = StoredArticles(file, Password);

  std::filesystem::remove_all(dir.Path() + "Articles");
  const auto exported = RunTool({"export", dir.Path()}, {Env});
  ASSERT_EQ(exported.ExitStatus, 0) << exported.Err;
  EXPECT_THAT(exported.Out, HasSubstr("exported 109 articles"));
  for (int id = 1; id <= 109; ++id)
    ASSERT_EQ(ReadFile(dir.Path() + "Articles/" + std::to_string(id) + ".html"),
              ScrambleText(imported.at(id).AsString()))
        << id;

  ASSERT_EQ(RunTool({"import", dir.Path()}, {Env}).ExitStatus, 0);
  EXPECT_EQ(StoredArticles(file, Password), imported);
}

TEST(PelorinDbTool, ExportLeavesASourceAloneWhenTheRowHoldsNoArticle) {
  TempDir dir;
  ASSERT_EQ(RunTool({"create", dir.Path()}, {Env}).ExitStatus, 0);  // no article in any row
  WriteArticle(dir.Path(), 26, Article(26));
  const auto run = RunTool({"export", dir.Path()}, {Env});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(ReadFile(dir.Path() + "Articles/26.html"), Article(26)) << "a good source was emptied";
  EXPECT_THAT(run.Out, HasSubstr("skipped 26 (Articles/26.html): no article stored"));
  EXPECT_THAT(run.Out, HasSubstr("exported 108 articles to " + dir.Path() +
                                 "Articles/, skipped 1 without an article\n"));
  // Where there is no source at all, an empty one lets a following import run through.
  EXPECT_EQ(ReadFile(dir.Path() + "Articles/27.html"), "");
  EXPECT_EQ(StoreTest::FolderListing(dir.Path() + "Articles").size(), 109u)
      << "temporary files were left behind";
}

// A disk that fills up while an article is written: the file keeps what it held. The disk is
// a small memory file system, which takes root and a mount namespace to make.
TEST(PelorinDbTool, ExportOnAFullDiskKeepsTheOldFile) {
  if (geteuid() != 0 || RunCommand({"/usr/bin/unshare", "-m", "/bin/true"}).ExitStatus != 0)
    GTEST_SKIP() << "needs root and a mount namespace for a small file system";
  TempDir dir;
  ASSERT_EQ(RunTool({"create", dir.Path()}, {Env}).ExitStatus, 0);
  for (int id = 1; id <= 109; ++id) WriteArticle(dir.Path(), id, Article(id));
  const std::string big(400 * 1024, 'x');
  WriteArticle(dir.Path(), 26, big);
  ASSERT_EQ(RunTool({"import", dir.Path()}, {Env}).ExitStatus, 0);
  WriteArticle(dir.Path(), 26, Article(26));
  TempDir after;
  // The copy on a file system with 200 KB to spare: not enough for the big article.
  const auto run = RunCommand(
      {"/usr/bin/unshare", "-m", "/bin/sh", "-c",
       // $0: the tool, $1: the folder, $2: where to leave what the test reads
       "set -e; used=$(du -sk \"$1\" | cut -f1); mnt=\"$2/mnt\"; mkdir \"$mnt\"; "
       "mount -t tmpfs -o size=$((used + 300))k tmpfs \"$mnt\"; cp -r \"$1/.\" \"$mnt/\"; "
       "status=0; \"$0\" export \"$mnt\" >\"$2/out\" 2>\"$2/err\" || status=$?; "
       "cp \"$mnt/Articles/26.html\" \"$2/26.html\"; ls -a \"$mnt/Articles\" >\"$2/list\"; "
       "exit $status",
       StoreTest::ToolPath(), dir.Path(), after.Path()},
      {Env});
  ASSERT_TRUE(FileExists(after.Path() + "err")) << run.Err;
  const std::string err = ReadFile(after.Path() + "err");
  EXPECT_EQ(run.ExitStatus, 1) << run.Err << err;
  EXPECT_THAT(err, HasSubstr("Articles/26.html")) << err;
  EXPECT_EQ(ReadFile(after.Path() + "26.html"), Article(26)) << "the old article was lost";
  EXPECT_THAT(ReadFile(after.Path() + "list"), Not(HasSubstr(".new-")));
}

TEST(PelorinDbTool, PasswdFromTheEnvironment) {
  TempDir dir;
  ASSERT_EQ(RunTool({"create", dir.Path()}, {Env}).ExitStatus, 0);
  const std::string newPassword = "a new one";
  const auto run =
      RunTool({"passwd", dir.Path()}, {Env, "PELORIN_NEW_DATABASE_PASSWORD=" + newPassword});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  ExpectNoPassword(run, Password);
  ExpectNoPassword(run, newPassword);

  const auto old = RunTool({"export", dir.Path()}, {Env});
  EXPECT_EQ(old.ExitStatus, 1);
  EXPECT_THAT(old.Err, HasSubstr("Недопустимый пароль"));
  ExpectNoPassword(old, Password);
  const auto renewed =
      RunTool({"export", dir.Path()}, {"PELORIN_DATABASE_PASSWORD=" + newPassword});
  EXPECT_EQ(renewed.ExitStatus, 0) << renewed.Err;
}

// A database the tool may read but not write: a read-only mount for root, whom file modes do
// not stop, else a read-only folder and file.
TEST(PelorinDbTool, PasswdOnAReadOnlyDatabaseSaysSoAndKeepsTheOldPassword) {
  TempDir dir;
  ASSERT_EQ(RunTool({"create", dir.Path()}, {Env}).ExitStatus, 0);
  const std::string file = dir.Path() + "Pelorin.mdb";
  const std::string before = ReadFile(file);
  const std::vector<std::string> env{Env, "PELORIN_NEW_DATABASE_PASSWORD=a new one"};
  StoreTest::ToolRun run;
  if (geteuid() == 0) {
    if (RunCommand({"/usr/bin/unshare", "-m", "/bin/true"}).ExitStatus != 0)
      GTEST_SKIP() << "no mount namespace to make the folder read-only for root";
    run = RunCommand({"/usr/bin/unshare", "-m", "/bin/sh", "-c",
                      "mount --bind -o ro \"$1\" \"$1\" && exec \"$0\" passwd \"$1\"",
                      StoreTest::ToolPath(), dir.Path()},
                     env);
  } else {
    chmod(file.c_str(), 0444);
    chmod(dir.Path().c_str(), 0555);
    run = RunTool({"passwd", dir.Path()}, env);
    chmod(dir.Path().c_str(), 0755);
    chmod(file.c_str(), 0644);
  }
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_THAT(run.Err, HasSubstr("только для чтения")) << run.Err;
  EXPECT_THAT(run.Err, Not(HasSubstr("Недопустимый пароль")));
  ExpectNoPassword(run, Password);
  ExpectNoPassword(run, "a new one");
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_EQ(StoredArticles(file, Password).size(), 109u) << "the old password no longer opens it";
}

TEST(PelorinDbTool, PasswdInAFolderThatCannotBeWrittenSaysSo) {
  if (geteuid() == 0) GTEST_SKIP() << "folder modes do not stop root";
  TempDir dir;
  ASSERT_EQ(RunTool({"create", dir.Path()}, {Env}).ExitStatus, 0);
  const std::string file = dir.Path() + "Pelorin.mdb";
  chmod(dir.Path().c_str(), 0555);
  const auto run = RunTool({"passwd", dir.Path()}, {Env, "PELORIN_NEW_DATABASE_PASSWORD=new"});
  chmod(dir.Path().c_str(), 0755);
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_THAT(run.Err, HasSubstr("нет записи в папку")) << run.Err;
  EXPECT_EQ(StoredArticles(file, Password).size(), 109u);
}

TEST(PelorinDbTool, PasswdFromStandardInput) {
  TempDir dir;
  ASSERT_EQ(RunTool({"create", dir.Path()}, {Env}).ExitStatus, 0);
  const auto run =
      RunTool({"passwd", dir.Path()}, {Env, "PELORIN_NEW_DATABASE_PASSWORD="}, "from stdin\n");
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  ExpectNoPassword(run, "from stdin");
  EXPECT_EQ(StoredArticles(dir.Path() + "Pelorin.mdb", "from stdin").size(), 109u);
  EXPECT_THROW(StoredArticles(dir.Path() + "Pelorin.mdb", Password), EOleException);
}

TEST(PelorinDbTool, PasswdRefusesAnEmptyPassword) {
  TempDir dir;
  ASSERT_EQ(RunTool({"create", dir.Path()}, {Env}).ExitStatus, 0);
  const std::string before = ReadFile(dir.Path() + "Pelorin.mdb");
  const auto run = RunTool({"passwd", dir.Path()}, {Env, "PELORIN_NEW_DATABASE_PASSWORD="}, "\n");
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_THAT(run.Err, HasSubstr("empty"));
  EXPECT_EQ(ReadFile(dir.Path() + "Pelorin.mdb"), before);
}

TEST(PelorinDbTool, ErrorsAreOneLineWithoutThePassword) {
  TempDir dir;
  for (const char* command : {"import", "export", "passwd"}) {
    const auto run = RunTool({command, dir.Path()}, {Env});
    EXPECT_EQ(run.ExitStatus, 1) << command;
    EXPECT_THAT(run.Err, HasSubstr("Не удается найти файл")) << command;
    EXPECT_EQ(Lines(run.Err), 1) << run.Err;
    ExpectNoPassword(run, Password);
  }
  EXPECT_FALSE(FileExists(dir.Path() + "Pelorin.mdb"));
  const auto nowhere = RunTool({"create", dir.Path() + "missing"}, {Env});
  EXPECT_EQ(nowhere.ExitStatus, 1);
  EXPECT_THAT(nowhere.Err, HasSubstr("is not a folder"));
}

}  // namespace
