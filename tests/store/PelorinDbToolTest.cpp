/*
 * Runs the pelorin-db tool as a child process in temporary folders and judges it by exit status,
 * by its two output streams and by what the database and article files hold afterwards. Passwords
 * reach it through environment variables or standard input. Most tests first create a database,
 * then write the article sources 1 to 109, import them, and export or change the password from
 * there. Status 0 means plain success, 1 a failure or a warning, and 2 a wrong command line. The
 * stored rows are read back without the tool, so its own reports are checked against the data.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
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
// Built from Password, which must stay defined above it: variables in one source file are
// initialized in the order they are written.
const std::string Env = "PELORIN_DATABASE_PASSWORD=" + Password;

// Counts line feeds, so a result of 1 also proves that the message ends with a line break.
int Lines(const std::string& Text) {
  return static_cast<int>(std::count(Text.begin(), Text.end(), '\n'));
}

// An article with quotes, a marker, CP1251 letters and both kinds of line break.
std::string Article(int Id) {
  // The Id is in the title and the picture name and also sets how many \xE6 bytes follow, so no
  // two articles are equal and a row stored under the wrong number shows up. The mixed breaks make
  // the stored text differ from the source, as import turns each into CR LF.
  return "<html><body>\n<h1 title='\xDD\xEB\xE5\xEC\xE5\xED\xF2 " + std::to_string(Id) +
         "'>\"x\"</h1>\r\n<img src=\"#[PathElementIMG]" + std::to_string(Id) + ".gif\">\n" +
         std::string(static_cast<std::size_t>(Id), '\xE6') + "</body></html>";
}

// Pw must not be empty, since every text contains the empty string and both checks would fail.
void ExpectNoPassword(const StoreTest::ToolRun& Run, const std::string& Pw) {
  EXPECT_THAT(Run.Out, Not(HasSubstr(Pw)));
  EXPECT_THAT(Run.Err, Not(HasSubstr(Pw)));
}

// The Latin words of Text (three letters or more) that are neither one of Allowed (names of
// commands, files and settings) nor inside «» (what the user gave). An English message
// leaves some.
std::vector<std::string> EnglishWords(std::string Text, std::vector<std::string> Allowed) {
  for (std::size_t open; (open = Text.find("«")) != std::string::npos;) {
    const std::size_t close = Text.find("»", open);
    // Each guillemet takes two bytes in UTF-8, hence the 2. In "x «ab» y" the opening one is at 2
    // and the closing one at 6, so 6 bytes go and "x  y" is left. Without a closing one,
    // everything up to the end goes.
    Text.erase(open, close == std::string::npos ? std::string::npos : close + 2 - open);
  }
  // Longest first, so that a short name such as "Articles/" is not cut out of "Articles/N.html"
  // before the longer name has been looked for.
  std::sort(Allowed.begin(), Allowed.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& word : Allowed) Text = ReplaceAll(Text, word, " ");
  std::vector<std::string> words;
  std::string word;
  // The added space ends a word that stands last in the text; without it that word would never be
  // stored.
  for (char c : Text + " ") {
    // The cast is needed because isalpha is undefined for negative values, which the bytes of
    // Cyrillic letters are where char is signed. In the default C locale those bytes are no
    // letters and simply end a word.
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word += c;
      continue;
    }
    if (word.size() >= 3) words.push_back(word);
    word.clear();
  }
  return words;
}

// Complements EnglishWords, which finds nothing in an empty message either. One matching byte is
// enough.
bool HasCyrillic(const std::string& Text) {
  // The lead bytes of U+0400..U+04FF in UTF-8.
  return std::any_of(Text.begin(), Text.end(), [](char c) {
    return c == '\xD0' || c == '\xD1' || c == '\xD2' || c == '\xD3';
  });
}

// The Latin names that a Russian message may contain. A new command, file or setting named in the
// tool's messages has to be added here, or the language checks will report it as English.
const std::vector<std::string> ToolWords = {"pelorin-db",
                                            "--help",
                                            "create",
                                            "import",
                                            "export",
                                            "passwd",
                                            "Pelorin.mdb",
                                            "Articles/",
                                            ".html",
                                            "Ctrl-Z",
                                            "PELORIN_DATABASE_PASSWORD",
                                            "PELORIN_NEW_DATABASE_PASSWORD"};

TEST(PelorinDbTool, HelpDescribesEveryCommandAndTheSetting) {
  const auto run = RunTool({"--help"});
  EXPECT_EQ(run.ExitStatus, 0);
  for (const char* word :
       {"Использование: pelorin-db КОМАНДА [ПАПКА]", "create", "import", "export", "passwd",
        "PELORIN_DATABASE_PASSWORD", "PELORIN_NEW_DATABASE_PASSWORD"})
    EXPECT_THAT(run.Out, HasSubstr(word));
  EXPECT_THAT(run.Out, Not(HasSubstr("rkwo")));
  std::vector<std::string> names = ToolWords;
  // Names that are accepted in the help only; ToolWords stays without them, so the failure
  // messages are held to the shorter list.
  names.insert(names.end(), {"Elements", "Articles/N.html", "ПАПКА/Articles/N.html"});
  EXPECT_THAT(EnglishWords(run.Out, names), testing::IsEmpty()) << run.Out;
}

TEST(PelorinDbTool, UsageErrorsExitWithTwo) {
  // No command, an unknown one, and one argument too many after a valid command.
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
  // An assertion that ends the test, as the lines below take the first and last entries, which an
  // empty result does not have. With 109 different numbers running from 1 to 109 there can be no
  // gap.
  ASSERT_EQ(stored.size(), 109u);
  EXPECT_EQ(stored.begin()->first, 1);
  EXPECT_EQ(stored.rbegin()->first, 109);
  // A new row holds Null, not an empty article; export relies on the difference to tell that there
  // is nothing to write.
  EXPECT_TRUE(stored.at(26).IsNull());

  // Reads the names over a connection of its own, as StoredArticles gives only the articles.
  // Provider, file and password have to be set before Open.
  ADODB::Connection connection;
  connection.SetProvider(ADODB::JetProvider);
  connection.Properties("Data Source").SetValue(file);
  connection.Properties("Jet OLEDB:Database Password").SetValue(Password);
  connection.Open();
  ADODB::Recordset rows;
  // The order by ElementID is what lets the counter n below stand for the element's number.
  rows.Open("SELECT * FROM Elements ORDER BY ElementID", &connection);
  for (int n = 1; !rows.Eof(); ++n, rows.MoveNext())
    EXPECT_EQ(rows.Fields("ElementNameRussian").Value().AsString(), ElementTable(n).NameRus);
  rows.Close();
  connection.Close();

  const std::string before = ReadFile(file);
  const auto again = RunTool({"create", dir.Path()}, {Env});
  EXPECT_NE(again.ExitStatus, 0);
  EXPECT_THAT(again.Err, HasSubstr("уже существует"));
  EXPECT_EQ(Lines(again.Err), 1);
  // Comparing all bytes also catches a second run that reports the error but has already touched
  // the file.
  EXPECT_EQ(ReadFile(file), before);
}

// Whatever already takes the database's name is left alone: a folder, and a dangling link,
// through which a new database would be written wherever the link points.
TEST(PelorinDbTool, CreateRefusesAFolderOrADanglingLinkInThePlaceOfTheDatabase) {
  struct Case {
    const char* What;
    // Puts something at File, the database's name. Target is where the link leads; the folder case
    // has no use for it.
    std::function<void(const std::string& File, const std::string& Target)> Make;
  };
  const Case cases[] = {
      {"folder", [](const std::string& File,
                    const std::string&) { std::filesystem::create_directory(File); }},
      {"dangling link",
       [](const std::string& File, const std::string& Target) {
         // The target does not exist, and a plain existence test follows links, so it would call
         // the database's name free.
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
    EXPECT_THAT(run.Err, HasSubstr("уже существует")) << c.What;
    // This is the check that matters for the link: nothing may have been written through it. In
    // the folder case nothing ever points at the target.
    EXPECT_FALSE(std::filesystem::exists(target)) << c.What;
  }
}

TEST(PelorinDbTool, CreateWorksInTheCurrentFolderByDefault) {
  TempDir dir;
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  const auto run = RunTool({"create"}, {Env});
  // The current folder belongs to the whole test process and is inherited by the tool, so it is
  // put back before any check can report a failure.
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
  EXPECT_THAT(run.Out, HasSubstr("сохранена статья 26 (Articles/26.html)\n"));
  EXPECT_THAT(run.Out, HasSubstr("загружено статей: 109"));
  // One line for each of the 109 rows and one for the summary.
  EXPECT_EQ(Lines(run.Out), 110);
  // Import first brings the line breaks to CR LF and then scrambles the text, so the expected
  // bytes are built in that order.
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
  // The tags and six letters take 13 bytes and the break 2, so the mark is at byte 15, at the
  // start of a line. All of Article(26) lies behind it and is lost.
  const std::string cut = "<p>\xC6\xE5\xEB\xE5\xE7\xEE</p>\r\n\x1a" + Article(26);
  WriteArticle(dir.Path(), 26, cut);
  const auto run = RunTool({"import", dir.Path()}, {Env});
  EXPECT_EQ(run.ExitStatus, 1) << "a warning is not a plain success";
  // A single line also shows that article 3, where nothing follows the mark, caused no warning.
  EXPECT_EQ(Lines(run.Err), 1) << run.Err;
  EXPECT_THAT(run.Err, HasSubstr("предупреждение: " + dir.Path() + "Articles/26.html"));
  EXPECT_THAT(run.Err, HasSubstr("в байте " + std::to_string(cut.find('\x1a'))));
  // The shortened article still counts as loaded, so the total stays 109 beside the one warning.
  EXPECT_THAT(run.Out, HasSubstr("в " + dir.Path() +
                                 "Pelorin.mdb загружено статей: 109, предупреждений: 1\n"));
  const auto stored = StoredArticles(dir.Path() + "Pelorin.mdb", Password);
  EXPECT_EQ(stored.at(26), Variant::Bytes(ScrambleText("<p>\xC6\xE5\xEB\xE5\xE7\xEE</p>\r\n")));
  // Article(3) has no final break of its own and the reader supplies one, so the added break and
  // mark leave its text unchanged.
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
  // Articles are loaded in order of their numbers, and the rows saved before the failure stay
  // saved instead of being rolled back.
  EXPECT_THAT(run.Err, HasSubstr("до этого сохранено статей: 49"));
  EXPECT_EQ(Lines(run.Err), 1) << run.Err;
  EXPECT_THAT(run.Out, HasSubstr("сохранена статья 49 "));
  EXPECT_THAT(run.Out, Not(HasSubstr("сохранена статья 50 ")));
  const auto stored = StoredArticles(dir.Path() + "Pelorin.mdb", Password);
  // Null exactly from 50 on: files 51 to 109 exist, but import does not go past the first missing
  // one.
  for (int id = 1; id <= 109; ++id) EXPECT_EQ(stored.at(id).IsNull(), id >= 50) << id;
}

TEST(PelorinDbTool, ExportThenImportStoresTheSameBytes) {
  TempDir dir;
  ASSERT_EQ(RunTool({"create", dir.Path()}, {Env}).ExitStatus, 0);
  for (int id = 1; id <= 109; ++id) WriteArticle(dir.Path(), id, Article(id));
  ASSERT_EQ(RunTool({"import", dir.Path()}, {Env}).ExitStatus, 0);
  const std::string file = dir.Path() + "Pelorin.mdb";
  const auto imported = StoredArticles(file, Password);

  // With the sources gone, export has to make the folder again, and nothing left from the first
  // import can pass for its output.
  std::filesystem::remove_all(dir.Path() + "Articles");
  const auto exported = RunTool({"export", dir.Path()}, {Env});
  ASSERT_EQ(exported.ExitStatus, 0) << exported.Err;
  EXPECT_THAT(exported.Out, HasSubstr("выгружено статей: 109"));
  // Applying ScrambleText to the stored bytes gives the readable text back. The files therefore
  // hold the CR LF form, not the mixed breaks of the first sources.
  for (int id = 1; id <= 109; ++id)
    ASSERT_EQ(ReadFile(dir.Path() + "Articles/" + std::to_string(id) + ".html"),
              ScrambleText(imported.at(id).AsString()))
        << id;

  ASSERT_EQ(RunTool({"import", dir.Path()}, {Env}).ExitStatus, 0);
  // The exported text already has CR LF after each line, so reading it changes nothing and a
  // second round gives equal rows.
  EXPECT_EQ(StoredArticles(file, Password), imported);
}

TEST(PelorinDbTool, ExportLeavesASourceAloneWhenTheRowHoldsNoArticle) {
  TempDir dir;
  ASSERT_EQ(RunTool({"create", dir.Path()}, {Env}).ExitStatus, 0);  // no article in any row
  WriteArticle(dir.Path(), 26, Article(26));
  const auto run = RunTool({"export", dir.Path()}, {Env});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  // The comparison is with the source as written, mixed breaks included, so rewriting it with the
  // same text would fail too.
  EXPECT_EQ(ReadFile(dir.Path() + "Articles/26.html"), Article(26)) << "a good source was emptied";
  EXPECT_THAT(run.Out, HasSubstr("пропущена статья 26 (Articles/26.html): в базе ее нет"));
  // The 108 counts the rows without a source, for which empty files are written; together with the
  // one skipped that makes 109.
  EXPECT_THAT(run.Out, HasSubstr("в " + dir.Path() +
                                 "Articles/ выгружено статей: 108, пропущено без статьи: 1\n"));
  // Where there is no source at all, an empty one lets a following import run through.
  EXPECT_EQ(ReadFile(dir.Path() + "Articles/27.html"), "");
  EXPECT_EQ(StoreTest::FolderListing(dir.Path() + "Articles").size(), 109u)
      << "temporary files were left behind";
}

// A disk that fills up while an article is written: the file keeps what it held. The disk is
// a small memory file system, which takes root and a mount namespace to make.
TEST(PelorinDbTool, ExportOnAFullDiskKeepsTheOldFile) {
  // The trial run of unshare finds out whether a mount namespace can really be had, which being
  // root does not guarantee, for instance in a container.
  if (geteuid() != 0 || RunCommand({"/usr/bin/unshare", "-m", "/bin/true"}).ExitStatus != 0)
    GTEST_SKIP() << "needs root and a mount namespace for a small file system";
  TempDir dir;
  ASSERT_EQ(RunTool({"create", dir.Path()}, {Env}).ExitStatus, 0);
  for (int id = 1; id <= 109; ++id) WriteArticle(dir.Path(), id, Article(id));
  // 400 KB, more than the 300 KB that the file system below gets on top of the space du reports
  // for the folder.
  const std::string big(400 * 1024, 'x');
  WriteArticle(dir.Path(), 26, big);
  ASSERT_EQ(RunTool({"import", dir.Path()}, {Env}).ExitStatus, 0);
  // Puts the small source back after the import, so the database holds the big article while the
  // file holds the small one, and export has to replace the one with the other.
  WriteArticle(dir.Path(), 26, Article(26));
  // The mount exists only in the child's namespace and disappears with it, so the script copies
  // what the test needs into this second folder. The "|| status=$?" keeps set -e from ending the
  // script when export fails, as it should, before those copies are made; the saved status is
  // returned at the end.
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
  // If mounting or copying fails, set -e stops the script before the tool starts and this file is
  // never made. The shell's own message is then shown instead of a misleading failure further
  // down.
  ASSERT_TRUE(FileExists(after.Path() + "err")) << run.Err;
  const std::string err = ReadFile(after.Path() + "err");
  EXPECT_EQ(run.ExitStatus, 1) << run.Err << err;
  EXPECT_THAT(err, HasSubstr("Articles/26.html")) << err;
  EXPECT_EQ(ReadFile(after.Path() + "26.html"), Article(26)) << "the old article was lost";
  // The list comes from ls -a, so a leftover whose name starts with a dot would be seen as well.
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

  // A report of success is not enough: the old password must now be refused and the new one
  // accepted.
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
  // Taken before the attempt, to prove that a refused change leaves no half-written database.
  const std::string before = ReadFile(file);
  const std::vector<std::string> env{Env, "PELORIN_NEW_DATABASE_PASSWORD=a new one"};
  StoreTest::ToolRun run;
  if (geteuid() == 0) {
    if (RunCommand({"/usr/bin/unshare", "-m", "/bin/true"}).ExitStatus != 0)
      GTEST_SKIP() << "no mount namespace to make the folder read-only for root";
    // The folder is bound onto itself read-only inside a private namespace, so the test still sees
    // it writable. The && keeps passwd from running on a writable folder when the mount fails, and
    // exec makes the tool's exit status that of the command.
    run = RunCommand({"/usr/bin/unshare", "-m", "/bin/sh", "-c",
                      "mount --bind -o ro \"$1\" \"$1\" && exec \"$0\" passwd \"$1\"",
                      StoreTest::ToolPath(), dir.Path()},
                     env);
  } else {
    chmod(file.c_str(), 0444);
    chmod(dir.Path().c_str(), 0555);
    run = RunTool({"passwd", dir.Path()}, env);
    // Write access comes back before any check, because the temporary folder can't be emptied
    // without it.
    chmod(dir.Path().c_str(), 0755);
    chmod(file.c_str(), 0644);
  }
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_THAT(run.Err, HasSubstr("только для чтения")) << run.Err;
  // A database that can't be written must not be reported as a wrong password, which would send
  // the user after the wrong cause.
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
  // Only the folder loses write access; the file keeps its own. The tool must refuse all the same,
  // and its message names the folder.
  chmod(dir.Path().c_str(), 0555);
  const auto run = RunTool({"passwd", dir.Path()}, {Env, "PELORIN_NEW_DATABASE_PASSWORD=new"});
  chmod(dir.Path().c_str(), 0755);
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_THAT(run.Err, HasSubstr("нет записи в папку")) << run.Err;
  EXPECT_EQ(StoredArticles(file, Password).size(), 109u);
}

// An empty variable counts as not set, and the new password is then read as a line from standard
// input. The line break is not part of it: the database opens with "from stdin" alone.
TEST(PelorinDbTool, PasswdFromStandardInput) {
  TempDir dir;
  ASSERT_EQ(RunTool({"create", dir.Path()}, {Env}).ExitStatus, 0);
  const auto run =
      RunTool({"passwd", dir.Path()}, {Env, "PELORIN_NEW_DATABASE_PASSWORD="}, "from stdin\n");
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  ExpectNoPassword(run, "from stdin");
  EXPECT_EQ(StoredArticles(dir.Path() + "Pelorin.mdb", "from stdin").size(), 109u);
  // Without this, a tool that left the database open to the old password as well would pass.
  EXPECT_THROW(StoredArticles(dir.Path() + "Pelorin.mdb", Password), EOleException);
}

TEST(PelorinDbTool, PasswdRefusesAnEmptyPassword) {
  TempDir dir;
  ASSERT_EQ(RunTool({"create", dir.Path()}, {Env}).ExitStatus, 0);
  const std::string before = ReadFile(dir.Path() + "Pelorin.mdb");
  // Standard input holds just a line break, which gives a password of no characters.
  const auto run = RunTool({"passwd", dir.Path()}, {Env, "PELORIN_NEW_DATABASE_PASSWORD="}, "\n");
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_THAT(run.Err, HasSubstr("новый пароль пуст"));
  EXPECT_EQ(ReadFile(dir.Path() + "Pelorin.mdb"), before);
}

// Every way the tool fails or warns, in a folder with a space and Cyrillic letters in its
// name: what it prints, on either stream, speaks Russian.
TEST(PelorinDbTool, EveryFailureAndWarningSpeaksRussian) {
  struct Case {
    const char* What;
    // Readies the folder; gives the arguments.
    std::function<std::vector<std::string>(const std::string& Dir)> Prepare;
    // Inside this struct the name means the case's own settings; the {Env} in the table below is
    // the password setting from the top of the file.
    std::vector<std::string> Env;
    // A lone line break is an empty answer, while an empty string means that input ended without
    // one; the tool has a different message for each.
    std::string Stdin;
    int Status;
    std::string Says;
  };
  // Gives a Prepare that makes a database and appends the folder to Args, so {"export"} becomes
  // export with the folder. Args is captured by value because the returned function outlives this
  // call. The check is an EXPECT, since an ASSERT can't be used in a function that returns a
  // value.
  auto created = [](std::vector<std::string> Args) {
    return [Args](const std::string& Dir) {
      EXPECT_EQ(RunTool({"create", Dir}, {Env}).ExitStatus, 0);
      std::vector<std::string> args = Args;
      args.push_back(Dir);
      return args;
    };
  };
  // Gives a Prepare for import with all articles but number Missing; 0 leaves none out, as the
  // numbers start at 1. Cut goes in front of article 26 only, and an empty Cut leaves that article
  // as it is. Both are copied into the returned function, which is called much later.
  auto withArticles = [](int Missing, const std::string& Cut) {
    return [=](const std::string& Dir) {
      EXPECT_EQ(RunTool({"create", Dir}, {Env}).ExitStatus, 0);
      for (int id = 1; id <= 109; ++id)
        if (id != Missing) WriteArticle(Dir, id, id == 26 ? Cut + Article(id) : Article(id));
      return std::vector<std::string>{"import", Dir};
    };
  };
  const std::string newPw = "PELORIN_NEW_DATABASE_PASSWORD=";
  const Case cases[] = {
      {"no command",
       [](const std::string&) { return std::vector<std::string>{}; },
       {},
       "",
       2,
       "команда не задана"},
      {"unknown command",
       [](const std::string&) { return std::vector<std::string>{"frobnicate"}; },
       {},
       "",
       2,
       "неизвестная команда «frobnicate»"},
      {"too many arguments",
       [](const std::string& Dir) {
         return std::vector<std::string>{"create", Dir, "b"};
       },
       {},
       "",
       2,
       "слишком много аргументов"},
      {"no such folder",
       [](const std::string& Dir) {
         return std::vector<std::string>{"create", Dir + "нет такой"};
       },
       {Env},
       "",
       1,
       "не является папкой"},
      {"database there", created({"create"}), {Env}, "", 1, "уже существует; файл не перезаписан"},
      {"no database",
       [](const std::string& Dir) {
         return std::vector<std::string>{"import", Dir};
       },
       {Env},
       "",
       1,
       "Не удается найти файл"},
      {"article missing",
       withArticles(50, ""),
       {Env},
       "",
       1,
       "(загрузка остановлена; до этого сохранено статей: 49)"},
      {"text after an end-of-file mark",
       withArticles(0, "<p>x</p>\r\n\x1a"),
       {Env},
       "",
       1,
       "предупреждение"},
      {"wrong password",
       created({"export"}),
       {"PELORIN_DATABASE_PASSWORD=другой"},
       "",
       1,
       "Недопустимый пароль"},
      {"articles folder is a file",
       [&](const std::string& Dir) {
         std::vector<std::string> args = created({"export"})(Dir);
         // A plain file takes the name of the folder that export needs, so no article can be
         // written below it.
         StoreTest::WriteFile(Dir + "Articles", "");
         return args;
       },
       {Env},
       "",
       1,
       "Не удается записать файл"},
      {"empty new password", created({"passwd"}), {Env, newPw}, "\n", 1, "новый пароль пуст"},
      {"standard input ended", created({"passwd"}), {Env, newPw}, "", 1, "новый пароль не задан"},
      {"same password", created({"passwd"}), {Env, newPw + Password}, "", 1, "совпадает с текущим"},
  };
  for (const Case& c : cases) {
    TempDir dir("pelorin-db папка");
    // Prepare runs before the tool does, as its result is the tool's argument list; each case has
    // a new folder, so none sees the database of another.
    const auto run = RunTool(c.Prepare(dir.Path()), c.Env, c.Stdin);
    EXPECT_EQ(run.ExitStatus, c.Status) << c.What << ": " << run.Err;
    EXPECT_THAT(run.Err, HasSubstr(c.Says)) << c.What;
    EXPECT_TRUE(HasCyrillic(run.Err)) << c.What << ": " << run.Err;
    // The path can hold Latin words that are not the tool's, so it is taken out before the search
    // for English.
    const std::string said = ReplaceAll(run.Out + run.Err, dir.Path(), " ");
    EXPECT_THAT(EnglishWords(said, ToolWords), testing::IsEmpty()) << c.What << ": " << said;
    // Looks through the whole output, including the text between «», which EnglishWords skips, so
    // an English system error or an exception's type name quoted there is found too.
    for (const char* english : {"Cannot", "already exists", "stopped", "warning", "std::"})
      EXPECT_THAT(said, Not(HasSubstr(english))) << c.What;
  }
}

TEST(PelorinDbTool, ErrorsAreOneLineWithoutThePassword) {
  TempDir dir;
  // None of these commands may make up for a missing database by creating one. passwd gets no new
  // password here, yet the missing file is what it has to report.
  for (const char* command : {"import", "export", "passwd"}) {
    const auto run = RunTool({command, dir.Path()}, {Env});
    EXPECT_EQ(run.ExitStatus, 1) << command;
    EXPECT_THAT(run.Err, HasSubstr("Не удается найти файл")) << command;
    EXPECT_EQ(Lines(run.Err), 1) << run.Err;
    ExpectNoPassword(run, Password);
  }
  // Checked after all three commands, so it covers a file left by any of them.
  EXPECT_FALSE(FileExists(dir.Path() + "Pelorin.mdb"));
  // The folder to create in has to exist already; the tool reports a missing one instead of making
  // it.
  const auto nowhere = RunTool({"create", dir.Path() + "missing"}, {Env});
  EXPECT_EQ(nowhere.ExitStatus, 1);
  EXPECT_THAT(nowhere.Err, HasSubstr("не является папкой"));
}

}  // namespace
