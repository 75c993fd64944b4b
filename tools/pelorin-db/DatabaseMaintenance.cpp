/*
 * Creates the article database, writes its articles out as source files and changes its password.
 * ExportArticles works on a connection its caller has opened, while creating and re-keying open
 * and close their own through OpenDatabase. Exported text goes through WriteFileAtomically, which
 * fills a temporary file and renames it over the target. Failures leave as exceptions; a half-made
 * database is deleted first, but files already exported stay.
 */
#include "tools/pelorin-db/DatabaseMaintenance.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

#include "elements/VyrPTMConst.h"
#include "platform/vcl/SysUtils.h"
#include "store/ArticleImport.h"
#include "store/HTMLTools.h"
#include "store/PaswFunc.h"

namespace PelorinDb {

using ADODB::Variant;

namespace {

// Takes the error number as an argument because the cleanup calls made before it can overwrite
// errno.
[[noreturn]] void RaiseWriteError(const std::string& FileName, int Error) {
  throw EInOutError("Не удается записать файл \"" + FileName + "\": " + SysErrorMessage(Error),
                    Error);
}

// Replaces the file as a whole or not at all: the bytes go to a new file beside it, which then
// takes its name. A full disk or a kill halfway leaves the old file as it was.
void WriteFileAtomically(const std::string& FileName, const std::string& Bytes) {
  // With no slash, rfind gives npos and slash + 1 wraps to 0: the folder is empty and the base is
  // the whole name.
  const std::size_t slash = FileName.rfind('/');
  const std::string folder = FileName.substr(0, slash + 1);
  const std::string base = FileName.substr(slash + 1);
  struct stat old {};
  const bool existed = stat(FileName.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  std::string temporary;
  int fd = -1;
  // O_EXCL refuses a name that is taken, perhaps by a leftover of a killed run, and the next
  // number is tried. Other errors raise at once. The temporary sits in the target's folder because
  // rename cannot cross file systems.
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary =
        folder + "." + base + ".new-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && (errno != EEXIST || attempt > 100)) RaiseWriteError(FileName, errno);
  }
  auto fail = [&](int Error) {
    close(fd);
    unlink(temporary.c_str());
    RaiseWriteError(FileName, Error);
  };
  // write may take only part of the bytes, so the loop goes on from where it stopped. Empty text
  // skips it and gives an empty file.
  for (std::size_t done = 0; done < Bytes.size();) {
    const ssize_t put = write(fd, Bytes.data() + done, Bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) fail(errno);
    done += static_cast<std::size_t>(put);
  }
  // The temporary was created with default permissions; this carries over those of the file it
  // replaces.
  if (existed) fchmod(fd, old.st_mode & 07777);
  // The bytes must reach the disk before the rename, or a power cut could leave the new name on
  // incomplete content.
  if (fsync(fd) != 0) fail(errno);
  // The descriptor must not be closed a second time, so this branch does its own cleanup instead
  // of calling fail.
  if (close(fd) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    RaiseWriteError(FileName, error);
  }
  if (rename(temporary.c_str(), FileName.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    RaiseWriteError(FileName, error);
  }
}

// lstat does not follow links, so a dangling link counts as existing too.
bool Exists(const std::string& FileName) {
  struct stat st {};
  return lstat(FileName.c_str(), &st) == 0;
}

}  // namespace

std::unique_ptr<ADODB::Connection> OpenDatabase(const std::string& FileName,
                                                const std::string& Password) {
  auto connection = ADODB::CreateOleObject<ADODB::Connection>("ADODB.Connection");
  connection->SetProvider(ADODB::JetProvider);
  connection->Properties("Data Source").SetValue(FileName);
  connection->Properties("Jet OLEDB:Database Password").SetValue(Password);
  connection->Open();
  return connection;
}

void CreateArticleDatabase(const std::string& FileName, const std::string& Password) {
  // Stays outside the try: if it refuses a file that is already there, the handler below must not
  // delete that file.
  ADODB::CreateDatabase(FileName, Password);
  try {
    auto connection = OpenDatabase(FileName, Password);
    connection->Execute(
        "CREATE TABLE Elements(ElementID INTEGER PRIMARY KEY, ElementHTMLSource BLOB, "
        "ElementNameRussian TEXT)");
    // One transaction around all the inserts saves a commit for each row.
    connection->Execute("BEGIN");
    for (int n = 1; n <= ElementCount; ++n)
      connection->Execute("INSERT INTO Elements VALUES(?, ?, ?)",
                          {n, Variant(), Variant::Text(ElementTable(n).NameRus)});
    connection->Execute("COMMIT");
    connection->Close();
  } catch (...) {
    // By now unwinding has destroyed the connection, so the file is no longer held by it.
    unlink(FileName.c_str());
    throw;
  }
}

void ExportArticles(ADODB::Connection& Connection, const std::string& AppDir,
                    const std::function<void(const ExportedArticle&)>& OnWritten) {
  // AppDir must end with "/", since the names are simply joined.
  const std::string folder = AppDir + "Articles";
  if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
    const int error = errno;
    throw EInOutError("Не удается создать папку \"" + folder + "\": " + SysErrorMessage(error),
                      error);
  }

  auto rows = ADODB::CreateOleObject<ADODB::Recordset>("ADODB.Recordset");
  rows->Open("SELECT * FROM Elements ORDER BY ElementID", &Connection);
  for (; !rows->Eof(); rows->MoveNext()) {
    const int id = rows->Fields("ElementID").Value().AsInteger();
    const Variant& stored = rows->Fields("ElementHTMLSource").Value();
    const std::string text = stored.IsNull() ? std::string() : ScrambleText(stored.AsString());
    const std::string fileName = AppDir + ArticleSourceName(id);
    // A row without an article has nothing to give a source file that is there.
    const bool keep = stored.IsNull() && Exists(fileName);
    if (!keep) WriteFileAtomically(fileName, text);
    // Called after the write, so a listener hears only of files that are done. For a kept file the
    // last flag describes the empty text, not the file.
    if (OnWritten) OnWritten({id, fileName, stored.IsNull(), keep, TextAsRead(text) == text});
  }
  rows->Close();
}

void ChangeDatabasePassword(const std::string& FileName, const std::string& OldPassword,
                            const std::string& NewPassword) {
  auto connection = OpenDatabase(FileName, OldPassword);
  connection->ChangePassword(NewPassword);
  // Closed before the check, so that the new password is tried on a fresh opening of the file.
  connection->Close();
  try {
    OpenDatabase(FileName, NewPassword)->Close();
  } catch (const std::exception&) {
    // A re-key that did not reach the file leaves it under the old password: say so, rather
    // than call the new password wrong.
    const std::exception_ptr failure = std::current_exception();
    // Tells two cases apart: if the old password still opens the file, the re-key did not take; if
    // neither does, the first failure is the one reported.
    try {
      OpenDatabase(FileName, OldPassword)->Close();
    } catch (const std::exception&) {
      std::rethrow_exception(failure);
    }
    throw Exception("Не удается записать новый пароль в " + FileName +
                    ": старый пароль по-прежнему действует");
  }
}

}  // namespace PelorinDb
