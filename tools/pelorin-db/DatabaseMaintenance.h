#pragma once
// The maintenance work on a program folder's article database behind pelorin-db, kept apart
// from its command line so that tests and benchmarks can do the same.

#include <functional>
#include <memory>
#include <string>

#include "platform/ado/ADODB.h"

namespace PelorinDb {

// An open connection to an existing database file.
std::unique_ptr<ADODB::Connection> OpenDatabase(const std::string& FileName,
                                                const std::string& Password);

// A new database file with the table Elements and one row for each of the 109 elements
// (number, Russian name, no article yet). Refuses a file that exists; removes what it made
// when it fails halfway.
void CreateArticleDatabase(const std::string& FileName, const std::string& Password);

struct ExportedArticle {
  int Id;
  std::string FileName;
  bool WasNull;        // the row held no article
  bool Kept;           // ... and the source file there was left as it is (else: made empty)
  bool ReadsBackSame;  // importing the file stores these bytes again
};

// Writes each stored article, unscrambled, to AppDir + "Articles/<id>.html" (the folder is
// made when missing), byte for byte, each file replaced as a whole or not at all. A row
// without an article leaves a file that is there alone and gives an empty one where there is
// none. Raises at the first failure.
void ExportArticles(ADODB::Connection& Connection, const std::string& AppDir,
                    const std::function<void(const ExportedArticle&)>& OnWritten = {});

// Re-encrypts the file with NewPassword and checks that it opens with it.
void ChangeDatabasePassword(const std::string& FileName, const std::string& OldPassword,
                            const std::string& NewPassword);

}  // namespace PelorinDb
