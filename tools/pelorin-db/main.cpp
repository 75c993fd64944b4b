// pelorin-db: creates, fills, exports and re-keys the article database of a program folder.

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "elements/VyrPTMConst.h"
#include "platform/vcl/SysUtils.h"
#include "store/ArticleDatabase.h"
#include "store/ArticleImport.h"
#include "tools/pelorin-db/DatabaseMaintenance.h"

namespace {

constexpr const char* Usage = R"(Использование: pelorin-db КОМАНДА [ПАПКА]

Обслуживает базу статей ПАПКА/Pelorin.mdb папки программы «Пелорин»
(без ПАПКИ — текущая папка).

Команды:
  create   Создать новый зашифрованный файл Pelorin.mdb с таблицей Elements и
           строкой для каждого из 109 элементов (номер и русское название, статьи
           пока нет). Существующий файл никогда не перезаписывается.
  import   Сохранить каждую статью ПАПКА/Articles/N.html в закодированном виде в
           строке элемента N, сообщая о каждой строке. Останавливается на первой
           ошибке (например, файла нет или его не прочесть); строки, сохраненные
           до нее, сохраняют новые статьи. Файл, в котором за меткой конца файла
           (Ctrl-Z) в начале строки следует еще текст, сохраняется до метки, с
           предупреждением, где названы файл и смещение метки в байтах.
  export   Записать каждую сохраненную статью обратно, раскодированной и байт в
           байт, в ПАПКА/Articles/N.html, чтобы следующая команда import сохранила
           те же байты. Каждый файл заменяется целиком или не заменяется вовсе.
           Строка без статьи оставляет существующий файл как есть (и сообщает об
           этом), а где файла нет, дает пустой файл.
  passwd   Зашифровать базу заново новым паролем из переменной окружения
           PELORIN_NEW_DATABASE_PASSWORD, а без нее — со стандартного ввода (на
           терминале он запрашивается дважды и не отображается). Затем «Пелорину»
           и этой программе нужна переменная PELORIN_DATABASE_PASSWORD с ним.
  --help   Показать этот текст.

Переменные окружения:
  PELORIN_DATABASE_PASSWORD      пароль базы данных (по умолчанию встроенный
                                 пароль программы); нужен каждой команде.
  PELORIN_NEW_DATABASE_PASSWORD  новый пароль для passwd.

Пароли никогда не берутся из командной строки, где их увидел бы в списке процессов
любой пользователь, и никогда не выводятся.
Код завершения: 0 при успехе, 1, если команда не удалась или предупредила, 2 при
ошибке в вызове.
)";

// The folder as an absolute path ending with "/", the form the store takes a folder in.
std::string FolderArgument(const char* Arg) {
  // A missing argument means the current folder.
  const std::string given = Arg ? Arg : ".";
  struct stat st {};
  // stat follows links, so a link to a folder is accepted. An empty argument fails here, which is
  // why folder.back() below has a character to look at.
  if (stat(given.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw Exception("«" + given + "» не является папкой");
  // With a null buffer realpath allocates the result, which has to be freed here. If it fails, the
  // path is used as given, and freeing null does nothing.
  char* resolved = realpath(given.c_str(), nullptr);
  std::string folder = resolved ? resolved : given;
  std::free(resolved);
  // The root folder already ends with a slash and must not get a second one.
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
  // Piped input is not a terminal: it is read as a plain line, with no prompt and no change of
  // settings.
  const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    // The prompt goes to standard error, so it does not mix with output that is redirected from
    // standard output.
    std::cerr << Prompt << std::flush;
    termios quiet = saved;
    // Only the echo is turned off; the terminal still edits by line, so Backspace works.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSAFLUSH also discards what was typed before the prompt, which would otherwise become part
    // of the password.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  std::string line;
  // The result is held back until the settings are restored. Throwing here would leave the user's
  // terminal without echo.
  const bool got = static_cast<bool>(std::getline(std::cin, line));
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // The user's Enter was not echoed, so the cursor is still on the prompt line.
    std::cerr << '\n';
  }
  if (!got) throw Exception("новый пароль не задан (стандартный ввод закончился)");
  // Input piped with CR LF line ends would otherwise make the CR part of the password.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string NewPassword() {
  const char* fromEnvironment = std::getenv("PELORIN_NEW_DATABASE_PASSWORD");
  // A variable that is set but empty counts as unset and leads to standard input.
  if (fromEnvironment && *fromEnvironment) return fromEnvironment;
  std::string password = ReadLineUnechoed("Новый пароль базы данных: ");
  // Only a terminal is asked twice, as a slip cannot be seen there. Piped input needs a single
  // line.
  if (isatty(STDIN_FILENO) && ReadLineUnechoed("Еще раз: ") != password)
    throw Exception("пароли не совпадают; ничего не изменено");
  // Two empty entries agree with each other, so the comparison above does not catch them.
  if (password.empty()) throw Exception("новый пароль пуст; ничего не изменено");
  return password;
}

int Create(const std::string& Folder) {
  const std::string file = ArticleDatabaseFile(Folder);
  // Checked before anything is made, so a refusal leaves the folder unchanged.
  if (PathTaken(file)) throw Exception("«" + file + "» уже существует; файл не перезаписан");
  PelorinDb::CreateArticleDatabase(file, DatabasePassword());
  std::cout << "создана база данных " << file << ", элементов: " << ElementCount << "\n";
  return 0;
}

int Import(const std::string& Folder) {
  // Outside the try, so that a failure to open is reported as it is, without the remark that
  // loading stopped.
  OpenArticleDatabase(Folder);
  int stored = 0, warnings = 0;
  try {
    ImportArticles(
        Folder,
        [&](int Id) {
          // Counted as each row is stored, so the handler below can say how many were already in
          // the database when the failure came.
          ++stored;
          std::cout << "сохранена статья " << Id << " (" << ArticleSourceName(Id) << ")\n";
        },
        [&](int, const std::string& FileName, std::size_t Offset) {
          ++warnings;
          // Standard output is buffered and standard error is not; flushing first keeps the
          // warning after the lines that precede it when both go to one place.
          std::cout << std::flush;
          std::cerr << "pelorin-db: предупреждение: " << FileName
                    << ": метка конца файла (Ctrl-Z) в байте " << Offset
                    << " отсекает текст после нее; сохранено до метки\n";
        });
    // Inside the try, so that a failure while closing is also reported with the number of stored
    // articles.
    CloseArticleDatabase();
  } catch (const std::exception& e) {
    throw Exception(ExceptionMessage(e) + " (загрузка остановлена; до этого сохранено статей: " +
                    std::to_string(stored) + ")");
  }
  std::cout << "в " << ArticleDatabaseFile(Folder) << " загружено статей: " << stored;
  if (warnings) std::cout << ", предупреждений: " << warnings;
  std::cout << "\n";
  // A warning gives exit code 1 although every row was stored, so a script notices text that was
  // cut off.
  return warnings ? 1 : 0;
}

int Export(const std::string& Folder) {
  auto connection = PelorinDb::OpenDatabase(ArticleDatabaseFile(Folder), DatabasePassword());
  int written = 0, kept = 0, changing = 0;
  // The callback runs once for each row, after its file is dealt with, so the three counters are
  // final when ExportArticles returns.
  PelorinDb::ExportArticles(*connection, Folder, [&](const PelorinDb::ExportedArticle& a) {
    if (a.Kept) {
      ++kept;
      std::cout << "пропущена статья " << a.Id << " (" << ArticleSourceName(a.Id)
                << "): в базе ее нет; файл оставлен как есть\n";
      // A kept file was not written, so it adds neither to the written count nor to the line end
      // warnings.
      return;
    }
    ++written;
    std::cout << "записана статья " << a.Id << " (" << ArticleSourceName(a.Id) << ")"
              << (a.WasNull ? ", в базе ее нет: пустой файл" : "") << "\n";
    // The file has been written byte for byte all the same; the warning concerns a later import,
    // which would store different bytes.
    if (!a.ReadsBackSame) {
      ++changing;
      std::cerr << "pelorin-db: предупреждение: в статье " << a.Id
                << " есть переводы строк, которые изменила бы загрузка (статья сохранена не"
                   " командой import)\n";
    }
  });
  connection->Close();
  std::cout << "в " << Folder << "Articles/ выгружено статей: " << written;
  if (kept) std::cout << ", пропущено без статьи: " << kept;
  std::cout << "\n";
  // Kept files do not affect the exit code; articles that would change on import do.
  return changing ? 1 : 0;
}

int Passwd(const std::string& Folder) {
  const std::string file = ArticleDatabaseFile(Folder);
  const std::string current = DatabasePassword();
  // Opening first spares the user typing a new password for a file that would not open.
  PelorinDb::OpenDatabase(file, current)->Close();
  // May throw for an empty or mismatched entry. The re-key has not begun then, so the messages can
  // say that nothing was changed.
  const std::string password = NewPassword();
  // Compared before the re-key, so an unchanged password does not cause the file to be encrypted
  // again for nothing.
  if (password == current) throw Exception("новый пароль совпадает с текущим; ничего не изменено");
  PelorinDb::ChangeDatabasePassword(file, current, password);
  std::cout << "пароль базы данных " << file
            << " изменен; задайте его в PELORIN_DATABASE_PASSWORD для «Пелорина» и этой "
               "программы\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  // Comes before the argument count, so a request for help succeeds whatever follows it.
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << Usage;
    return 0;
  }
  if (argc < 2 || argc > 3) {
    std::cerr << "pelorin-db: " << (argc < 2 ? "команда не задана" : "слишком много аргументов")
              << "; см. pelorin-db --help\n";
    return 2;
  }
  // The commands share one signature, so the choice is a single pointer, and null marks an unknown
  // word. The folder is not looked at until the command is known.
  int (*run)(const std::string&) = command == "create"   ? Create
                                   : command == "import" ? Import
                                   : command == "export" ? Export
                                   : command == "passwd" ? Passwd
                                                         : nullptr;
  if (!run) {
    std::cerr << "pelorin-db: неизвестная команда «" << command << "»; см. pelorin-db --help\n";
    return 2;
  }
  // Stays 1 if anything below throws; otherwise the command's own result replaces it.
  int status = 1;
  try {
    // FolderArgument is evaluated inside the try, so a bad folder is reported like any failed
    // command and ends with 1, not 2.
    status = run(FolderArgument(argc > 2 ? argv[2] : nullptr));
  } catch (...) {
    std::cout << std::flush;
    std::cerr << "pelorin-db: " << CurrentExceptionMessage() << "\n";
  }
  // Reached after success and failure alike, including an Import that threw before it came to its
  // own close.
  ClearArticleDatabaseReferences();
  return status;
}
