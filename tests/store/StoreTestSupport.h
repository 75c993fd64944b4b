#pragma once
// Temporary folders, files and databases for the article store's tests.

#include <map>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "platform/ado/ADODB.h"

namespace StoreTest {

using TempDir = testsupport::TempFolder;
using testsupport::ReadFile;
using testsupport::WriteFile;
std::vector<std::string> FolderListing(const std::string& Folder);

// A new database file encrypted with Password, after running Statements on it.
void MakeDatabase(const std::string& FileName, const std::string& Password,
                  const std::vector<std::string>& Statements);
// ElementID -> ElementHTMLSource of every row, read through a connection of its own.
std::map<int, ADODB::Variant> StoredArticles(const std::string& FileName,
                                             const std::string& Password);

// Writes AppDir/Articles/<id>.html.
void WriteArticle(const std::string& AppDir, int Id, const std::string& Bytes);

struct ToolRun {
  int ExitStatus;
  std::string Out;
  std::string Err;
};
// Runs pelorin-db with Args in the environment of this process plus Env ("NAME=value"; an
// entry "NAME=" removes NAME), with Stdin as its standard input.
ToolRun RunTool(const std::vector<std::string>& Args, const std::vector<std::string>& Env = {},
                const std::string& Stdin = "");
// The same for any program: Argv[0] is its path.
ToolRun RunCommand(const std::vector<std::string>& Argv, const std::vector<std::string>& Env = {},
                   const std::string& Stdin = "");
// The path of the pelorin-db under test.
std::string ToolPath();

}  // namespace StoreTest
