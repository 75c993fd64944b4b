/*
 * Builds and reads back the databases and article files the store's tests work on, and runs
 * programs as child processes with their output captured. The database helpers each open a
 * connection of their own and close it before returning normally. RunTool puts the tool's path
 * before its arguments and passes them to RunCommand, which routes the child's standard streams
 * through files in a temporary folder and reads the results once the child has ended.
 */
#include "tests/store/StoreTestSupport.h"

#include "tools/pelorin-db/DatabaseMaintenance.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// POSIX leaves this declaration to the program; RunCommand copies the environment from it.
extern char** environ;

namespace StoreTest {

namespace fs = std::filesystem;

// Lists folders as well as files, relative to Folder. The iterator's order is unspecified, so the
// names are sorted to compare equal between runs.
std::vector<std::string> FolderListing(const std::string& Folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(Folder))
    names.push_back(fs::relative(entry.path(), Folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

void MakeDatabase(const std::string& FileName, const std::string& Password,
                  const std::vector<std::string>& Statements) {
  ADODB::CreateDatabase(FileName, Password);
  auto connection = PelorinDb::OpenDatabase(FileName, Password);
  for (const std::string& statement : Statements) connection->Execute(statement);
  connection->Close();
}

std::map<int, ADODB::Variant> StoredArticles(const std::string& FileName,
                                             const std::string& Password) {
  auto connection = PelorinDb::OpenDatabase(FileName, Password);
  ADODB::Recordset rows;
  rows.Open("SELECT ElementID, ElementHTMLSource FROM Elements", connection.get());
  std::map<int, ADODB::Variant> stored;
  for (; !rows.Eof(); rows.MoveNext())
    stored[rows.Fields("ElementID").Value().AsInteger()] = rows.Fields("ElementHTMLSource").Value();
  rows.Close();
  connection->Close();
  return stored;
}

void WriteArticle(const std::string& AppDir, int Id, const std::string& Bytes) {
  fs::create_directories(AppDir + "Articles");
  WriteFile(AppDir + "Articles/" + std::to_string(Id) + ".html", Bytes);
}

std::string ToolPath() {
  return PELORIN_DB_TOOL;
}

ToolRun RunTool(const std::vector<std::string>& Args, const std::vector<std::string>& Env,
                const std::string& Stdin) {
  std::vector<std::string> argv{PELORIN_DB_TOOL};
  argv.insert(argv.end(), Args.begin(), Args.end());
  return RunCommand(argv, Env, Stdin);
}

ToolRun RunCommand(const std::vector<std::string>& Argv, const std::vector<std::string>& Env,
                   const std::string& Stdin) {
  TempDir io;
  WriteFile(io.Path() + "in", Stdin);

  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  for (const std::string& entry : Env) {
    // The name keeps its "=", so "PATH=/x" gives "PATH=" and does not remove "PATHEXT=...". An
    // entry that is no longer than its name, such as "PATH=", only removes.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(environment, [&](const std::string& e) { return e.starts_with(name); });
    if (entry.size() > name.size()) environment.push_back(entry);
  }
  std::vector<char*> envp;
  // These pointers lead into the strings of environment, which must not change from here until the
  // child is started.
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::vector<std::string> argStrings = Argv;
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, (io.Path() + "in").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (io.Path() + "out").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (io.Path() + "err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  // posix_spawn does not search PATH, and it returns the error number instead of setting errno,
  // hence strerror(rc).
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + Argv[0] + ": " + strerror(rc));
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status and is reported as -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(io.Path() + "out"),
          ReadFile(io.Path() + "err")};
}

}  // namespace StoreTest
