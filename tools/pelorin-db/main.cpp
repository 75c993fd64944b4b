// pelorin-db: creates, fills, exports and re-keys the article database of a program folder.

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/AppSettings.h"
#include "elements/VyrPTMConst.h"
#include "store/ArticleDatabase.h"
#include "store/ArticleImport.h"
#include "tools/pelorin-db/DatabaseMaintenance.h"

namespace {

constexpr const char* Usage = R"(Usage: pelorin-db COMMAND [APPDIR]

Maintains the article database APPDIR/Pelorin.mdb of a Pelorin program folder
(APPDIR defaults to the current directory).

Commands:
  create   Make a new, encrypted Pelorin.mdb with the table Elements and one row for
           each of the 109 elements (number and Russian name, no article yet).
           An existing file is never overwritten.
  import   Store every article APPDIR/Articles/N.html, scrambled, in the row of
           element N, one line per row. Stops at the first error (a missing or
           unreadable file, say); the rows stored before it keep their new articles.
           A file in which an end-of-file mark (Ctrl-Z) at the start of a line is
           followed by more text is stored up to the mark, with a warning naming
           the file and the mark's byte offset.
  export   Write every stored article back, unscrambled and byte for byte, to
           APPDIR/Articles/N.html, so that a following import stores the same bytes.
           Each file is replaced whole or not at all. A row without an article
           leaves an existing file alone (and says so) and gives an empty file
           where there is none.
  passwd   Re-encrypt the database with a new password, read from the environment
           variable PELORIN_NEW_DATABASE_PASSWORD or else from standard input (asked
           twice, unechoed, on a terminal). Pelorin and this tool then need
           PELORIN_DATABASE_PASSWORD set to it.
  --help   Show this text.

Environment:
  PELORIN_DATABASE_PASSWORD      the database password (default: the program's
                                 built-in one); used by every command.
  PELORIN_NEW_DATABASE_PASSWORD  the new password for passwd.

Passwords are never taken from the command line, where any user could see them
in the process list, and are never printed.
Exit status: 0 on success, 1 when the command failed or warned, 2 for a usage
error.
)";

// The folder as an absolute path ending with "/", as AppDir is.
std::string FolderArgument(const char* Arg) {
  const std::string given = Arg ? Arg : ".";
  struct stat st {};
  if (stat(given.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw Exception("'" + given + "' is not a folder");
  char* resolved = realpath(given.c_str(), nullptr);
  std::string folder = resolved ? resolved : given;
  std::free(resolved);
  if (folder.back() != '/') folder += '/';
  return folder;
}

// Anything at Path, a folder or a dangling link too. SysUtils' FileExists sees regular files
// only, and a database created through a dangling link would land wherever the link points.
bool PathTaken(const std::string& Path) {
  struct stat st {};
  return lstat(Path.c_str(), &st) == 0;
}

std::string ReadLineUnechoed(const char* Prompt) {
  termios saved{};
  const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    std::cerr << Prompt << std::flush;
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  std::string line;
  const bool got = static_cast<bool>(std::getline(std::cin, line));
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::cerr << '\n';
  }
  if (!got) throw Exception("no new password given (standard input ended)");
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string NewPassword() {
  const char* fromEnvironment = std::getenv("PELORIN_NEW_DATABASE_PASSWORD");
  if (fromEnvironment && *fromEnvironment) return fromEnvironment;
  std::string password = ReadLineUnechoed("New database password: ");
  if (isatty(STDIN_FILENO) && ReadLineUnechoed("Again: ") != password)
    throw Exception("the two passwords differ; nothing changed");
  if (password.empty()) throw Exception("the new password is empty; nothing changed");
  return password;
}

int Create(const std::string& Folder) {
  const std::string file = ArticleDatabaseFile(Folder);
  if (PathTaken(file)) throw Exception(file + " already exists; not overwriting it");
  PelorinDb::CreateArticleDatabase(file, DatabasePassword());
  std::cout << "created " << file << " with " << ElementCount << " elements\n";
  return 0;
}

int Import(const std::string& Folder) {
  AppDir = Folder;
  OpenArticleDatabase();
  int stored = 0, warnings = 0;
  try {
    ImportArticles(
        AppDir,
        [&](int Id) {
          ++stored;
          std::cout << "stored " << Id << " (" << ArticleSourceName(Id) << ")\n";
        },
        [&](int, const std::string& FileName, std::size_t Offset) {
          ++warnings;
          std::cout << std::flush;
          std::cerr << "pelorin-db: warning: " << FileName
                    << ": an end-of-file mark (Ctrl-Z) at byte " << Offset
                    << " cuts off the text after it; stored up to the mark\n";
        });
    CloseArticleDatabase();
  } catch (const std::exception& e) {
    throw Exception(std::string(e.what()) + " (import stopped; " + std::to_string(stored) +
                    " articles stored before)");
  }
  std::cout << "imported " << stored << " articles into " << ArticleDatabaseFile(Folder);
  if (warnings) std::cout << ", " << warnings << (warnings == 1 ? " warning" : " warnings");
  std::cout << "\n";
  return warnings ? 1 : 0;
}

int Export(const std::string& Folder) {
  auto connection = PelorinDb::OpenDatabase(ArticleDatabaseFile(Folder), DatabasePassword());
  int written = 0, kept = 0, changing = 0;
  PelorinDb::ExportArticles(*connection, Folder, [&](const PelorinDb::ExportedArticle& a) {
    if (a.Kept) {
      ++kept;
      std::cout << "skipped " << a.Id << " (" << ArticleSourceName(a.Id)
                << "): no article stored; the file there is left as it is\n";
      return;
    }
    ++written;
    std::cout << "wrote " << a.Id << " (" << ArticleSourceName(a.Id) << ")"
              << (a.WasNull ? ", no article stored: empty file" : "") << "\n";
    if (!a.ReadsBackSame) {
      ++changing;
      std::cerr << "pelorin-db: warning: article " << a.Id
                << " has line breaks an import would change (it was not stored by an import)\n";
    }
  });
  connection->Close();
  std::cout << "exported " << written << " articles to " << Folder << "Articles/";
  if (kept) std::cout << ", skipped " << kept << " without an article";
  std::cout << "\n";
  return changing ? 1 : 0;
}

int Passwd(const std::string& Folder) {
  const std::string file = ArticleDatabaseFile(Folder);
  const std::string current = DatabasePassword();
  // Opening first spares the user typing a new password for a file that would not open.
  PelorinDb::OpenDatabase(file, current)->Close();
  const std::string password = NewPassword();
  if (password == current) throw Exception("the new password is the current one; nothing changed");
  PelorinDb::ChangeDatabasePassword(file, current, password);
  std::cout << "changed the password of " << file
            << "; set PELORIN_DATABASE_PASSWORD to it for Pelorin and this tool\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << Usage;
    return 0;
  }
  if (argc < 2 || argc > 3) {
    std::cerr << "pelorin-db: " << (argc < 2 ? "no command given" : "too many arguments")
              << "; see pelorin-db --help\n";
    return 2;
  }
  int (*run)(const std::string&) = command == "create"   ? Create
                                   : command == "import" ? Import
                                   : command == "export" ? Export
                                   : command == "passwd" ? Passwd
                                                         : nullptr;
  if (!run) {
    std::cerr << "pelorin-db: unknown command '" << command << "'; see pelorin-db --help\n";
    return 2;
  }
  int status = 1;
  try {
    status = run(FolderArgument(argc > 2 ? argv[2] : nullptr));
  } catch (const std::exception& e) {
    std::cout << std::flush;
    std::cerr << "pelorin-db: " << e.what() << "\n";
  }
  ClearArticleDatabaseReferences();
  return status;
}
