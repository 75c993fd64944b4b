#include "platform/ado/ADODB.h"

#include "platform/ado/DatabaseKey.h"

// sqlite3_key and sqlite3_rekey are declared only with the codec switched on.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace ADODB {

namespace {

constexpr const char* DataSource = "Data Source";
constexpr const char* DatabasePassword = "Jet OLEDB:Database Password";
// A second process (the program reading while the tool imports) holds its lock only briefly.
constexpr int BusyTimeoutMs = 2000;

bool SameText(const std::string& A, const std::string& B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](unsigned char a, unsigned char b) {
    return (a >= 'A' && a <= 'Z' ? a + 32 : a) == (b >= 'A' && b <= 'Z' ? b + 32 : b);
  });
}

[[noreturn]] void Raise(const std::string& Message, std::int32_t Code = hrFail) {
  throw EOleException(Message, Code);
}

[[noreturn]] void RaiseClosed() {
  Raise("Операция не допускается, если объект закрыт.", adErrObjectClosed);
}

[[noreturn]] void RaiseOpen() {
  Raise("Операция не допускается, если объект открыт.", adErrObjectOpen);
}

[[noreturn]] void RaiseNoCurrentRecord() {
  Raise(
      "Либо BOF, либо EOF имеют значение True, либо текущая запись была удалена. Для "
      "запрошенной операции требуется текущая запись.",
      adErrNoCurrentRecord);
}

[[noreturn]] void RaiseItemNotFound() {
  Raise(
      "Не удается найти элемент в коллекции, соответствующий запрошенному имени или "
      "порядковому номеру.",
      adErrItemNotFound);
}

// The engine's report in Russian. Its result codes are few and stable; its English detail is
// kept only where it names what the statement got wrong (a table, a column).
std::string EngineDetail(sqlite3* Db) {
  std::string detail = Db ? sqlite3_errmsg(Db) : "";
  static const std::pair<const char*, const char*> phrases[] = {
      {"no such table: ", "нет такой таблицы: "},
      {"no such column: ", "нет такого столбца: "},
      {"UNIQUE constraint failed: ", "значение уже есть в столбце: "},
      {"NOT NULL constraint failed: ", "не задано обязательное значение: "},
  };
  for (const auto& [english, russian] : phrases)
    if (detail.compare(0, std::strlen(english), english) == 0)
      return russian + detail.substr(std::strlen(english));
  const std::string syntax = ": syntax error";
  if (detail.size() > syntax.size() && detail.compare(0, 5, "near ") == 0 &&
      detail.compare(detail.size() - syntax.size(), syntax.size(), syntax) == 0)
    return "синтаксическая ошибка рядом с " + detail.substr(5, detail.size() - 5 - syntax.size());
  return detail;
}

std::string EngineMessage(int Code, sqlite3* Db) {
  const std::string detail = EngineDetail(Db);
  switch (Code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "База данных заблокирована другим процессом.";
    case SQLITE_READONLY:
      return "Не удается изменить базу данных: файл или его папка доступны только для чтения.";
    case SQLITE_IOERR:
      return "Ошибка ввода-вывода при работе с файлом базы данных.";
    case SQLITE_CORRUPT:
      return "Файл базы данных поврежден.";
    case SQLITE_NOTADB:
      return "Файл зашифрован другим паролем или не является базой данных.";
    case SQLITE_FULL:
      return "На диске нет места для базы данных.";
    case SQLITE_CANTOPEN:
      return "Не удается открыть файл базы данных.";
    case SQLITE_NOMEM:
      return "Недостаточно памяти.";
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "Доступ к базе данных запрещен.";
    case SQLITE_TOOBIG:
      return "Строка или двоичные данные слишком велики.";
    case SQLITE_MISMATCH:
      return "Несоответствие типов данных.";
    case SQLITE_RANGE:
      return "Номер параметра вне допустимого диапазона.";
    case SQLITE_CONSTRAINT:
      return "Нарушено ограничение базы данных (" + detail + ").";
    case SQLITE_ABORT:
    case SQLITE_INTERRUPT:
      return "Операция с базой данных прервана.";
    default:
      return "Ошибка в инструкции SQL (" + detail + ").";
  }
}

[[noreturn]] void RaiseEngine(sqlite3* Db) {
  Raise(EngineMessage(sqlite3_extended_errcode(Db), Db));
}

// Owns a prepared statement that holds exactly one command.
class Statement {
 public:
  Statement(sqlite3* Db, const std::string& Sql) : FDb(Db) {
    const char* tail = nullptr;
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(Db, Sql.data(), static_cast<int>(Sql.size()), &stmt, &tail);
    // Owned from here, so that a refusal below still finalizes it.
    FStmt.reset(stmt);
    if (rc != SQLITE_OK) RaiseEngine(Db);
    if (!FStmt) Raise("Текст команды пуст.");
    const char* end = Sql.data() + Sql.size();
    if (std::any_of(tail, end, [](unsigned char c) { return c > ' ' && c != ';'; }))
      Raise("Обнаружены символы после окончания инструкции SQL.");
  }

  void Bind(const std::vector<Variant>& Params) {
    const int expected = sqlite3_bind_parameter_count(Handle());
    if (static_cast<std::size_t>(expected) != Params.size())
      Raise("Число параметров команды (" + std::to_string(expected) +
            ") не совпадает с числом переданных значений (" + std::to_string(Params.size()) + ").");
    for (int i = 0; i < expected; ++i) {
      const Variant& v = Params[static_cast<std::size_t>(i)];
      const int size = static_cast<int>(v.Data().size());
      int rc = SQLITE_OK;
      // Params outlive the statement, so the engine may read the bytes where they are.
      switch (v.VarType()) {
        case Variant::Kind::Null:
          rc = sqlite3_bind_null(Handle(), i + 1);
          break;
        case Variant::Kind::Integer:
          rc = sqlite3_bind_int64(Handle(), i + 1, v.AsInt64());
          break;
        case Variant::Kind::Text:
          rc = sqlite3_bind_text(Handle(), i + 1, v.Data().data(), size, SQLITE_STATIC);
          break;
        case Variant::Kind::Bytes:
          rc = sqlite3_bind_blob(Handle(), i + 1, v.Data().data(), size, SQLITE_STATIC);
          break;
      }
      if (rc != SQLITE_OK) RaiseEngine(FDb);
    }
  }

  // True while a row is ready; raises the engine's error.
  bool Step() {
    const int rc = sqlite3_step(Handle());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    RaiseEngine(FDb);
  }

  sqlite3_stmt* Handle() const { return FStmt.get(); }

 private:
  struct Finalize {
    void operator()(sqlite3_stmt* Stmt) const { sqlite3_finalize(Stmt); }
  };
  sqlite3* FDb;
  std::unique_ptr<sqlite3_stmt, Finalize> FStmt;
};

Variant ColumnValue(sqlite3_stmt* Stmt, int Column) {
  auto bytes = [&](const void* Data) {
    const int size = sqlite3_column_bytes(Stmt, Column);
    return Data ? std::string(static_cast<const char*>(Data), static_cast<std::size_t>(size))
                : std::string();
  };
  switch (sqlite3_column_type(Stmt, Column)) {
    case SQLITE_NULL:
      return Variant();
    case SQLITE_INTEGER:
      return Variant(static_cast<std::int64_t>(sqlite3_column_int64(Stmt, Column)));
    case SQLITE_BLOB:
      return Variant::Bytes(bytes(sqlite3_column_blob(Stmt, Column)));
    default:
      return Variant::Text(bytes(sqlite3_column_text(Stmt, Column)));
  }
}

[[noreturn]] void RaiseCannotOpen(const std::string& FileName, int Error) {
  Raise("Не удается открыть файл '" + FileName + "': " + SysErrorMessage(Error) + ".");
}

// What stat and the first bytes tell about a file before the engine reads it; the engine
// would take an empty file for an empty database, and a file cut inside its first page for
// a wrong password.
void CheckDatabaseFile(const std::string& FileName) {
  struct stat st {};
  if (stat(FileName.c_str(), &st) != 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) Raise("Не удается найти файл '" + FileName + "'.");
    RaiseCannotOpen(FileName, error);
  }
  if (S_ISDIR(st.st_mode)) Raise("Не удается открыть файл '" + FileName + "': это папка.");
  const std::string unrecognized = "Нераспознаваемый формат базы данных '" + FileName + "': ";
  if (st.st_size == 0) Raise(unrecognized + "файл пуст.");
  // A database is a whole number of pages, and a page is a power of two of 512 bytes or more.
  if (st.st_size % 512 != 0) Raise(unrecognized + "файл не является базой данных или поврежден.");
  const int fd = open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseCannotOpen(FileName, errno);
  char header[16] = {};
  const ssize_t got = read(fd, header, sizeof header);
  close(fd);
  if (got == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0)
    Raise(unrecognized + "база данных не зашифрована.");
}

}  // namespace

Connection::Connection() : FProperties{Property(DataSource), Property(DatabasePassword)} {}

Connection::~Connection() {
  if (FDb) sqlite3_close_v2(FDb);
}

Property& Connection::Properties(const std::string& Name) {
  for (Property& p : FProperties)
    if (SameText(p.Name(), Name)) return p;
  RaiseItemNotFound();
}

namespace {

// The salt an encrypted file begins with; false with errno set when it cannot be read.
bool ReadSalt(const std::string& file, std::uint8_t (&Salt)[DatabaseSaltSize]) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t got = read(fd, Salt, sizeof Salt);
  const int error = errno;
  close(fd);
  if (got == static_cast<ssize_t>(sizeof Salt)) return true;
  errno = got < 0 ? error : EIO;
  return false;
}

// A key derived ahead of time for one file and salt, kept for the opens that name
// PreparedKeyPassword. It is kept masked with a random pad, so that the key itself is not
// found where it lies; the password it came from is wiped as soon as it is derived.
struct PreparedKey {
  std::string File;
  std::string Password;
  std::array<std::uint8_t, DatabaseSaltSize> Salt{};
  bool Ready = false;  // false: the salt could not be read
  std::array<std::uint8_t, DatabaseKeySize> Masked{};
  std::array<std::uint8_t, DatabaseKeySize> Pad{};
  PreparedKey() = default;
  PreparedKey(const PreparedKey&) = delete;
  PreparedKey& operator=(const PreparedKey&) = delete;
  ~PreparedKey() {
    WipeKeyMaterial(Password.data(), Password.size());
    WipeKeyMaterial(Masked.data(), Masked.size());
    WipeKeyMaterial(Pad.data(), Pad.size());
  }

  void Derive() {
    std::uint8_t salt[DatabaseSaltSize];
    Ready = ReadSalt(File, salt);
    if (Ready) {
      std::memcpy(Salt.data(), salt, DatabaseSaltSize);
      DatabaseKey key;
      DeriveDatabaseKey(Password, Salt, key);
      // Without randomness the pad stays zero: the key is then kept as it is.
      if (RAND_bytes(Pad.data(), static_cast<int>(Pad.size())) != 1) Pad.fill(0);
      for (std::size_t i = 0; i < DatabaseKeySize; ++i) Masked[i] = key.Bytes[i] ^ Pad[i];
    }
    WipeKeyMaterial(Password.data(), Password.size());
    Password.clear();
  }

  void Unmask(DatabaseKey& Key) const {
    for (std::size_t i = 0; i < DatabaseKeySize; ++i) Key.Bytes[i] = Masked[i] ^ Pad[i];
  }
};

struct KeyPool {
  std::mutex Lock;
  std::future<std::unique_ptr<PreparedKey>> Pending;
  std::unique_ptr<PreparedKey> Kept;
};

KeyPool& Keys() {
  static KeyPool pool;
  return pool;
}

// The prepared key of File when it was derived for the salt the file has now.
bool TakePreparedKey(const std::string& File, const std::uint8_t (&Salt)[DatabaseSaltSize],
                     DatabaseKey& Key) {
  std::lock_guard<std::mutex> hold(Keys().Lock);
  if (Keys().Pending.valid()) Keys().Kept = Keys().Pending.get();
  const PreparedKey* kept = Keys().Kept.get();
  if (!kept || !kept->Ready || kept->File != File ||
      std::memcmp(kept->Salt.data(), Salt, DatabaseSaltSize) != 0)
    return false;
  kept->Unmask(Key);
  return true;
}

// A prepared key the file refused is of no further use, and it is a secret all the same.
void ForgetPreparedKey(const std::string& File) {
  std::lock_guard<std::mutex> hold(Keys().Lock);
  if (Keys().Pending.valid()) Keys().Kept = Keys().Pending.get();
  if (Keys().Kept && Keys().Kept->File == File) Keys().Kept.reset();
}

[[noreturn]] void RaiseWrongPassword(const std::string& File) {
  Raise("Недопустимый пароль: пароль базы данных не подходит к файлу '" + File + "'.");
}

// Keys the connection in the engine's raw-key form x'<64 hex digits>' (the engine then takes
// the salt from the file as it would for a password): with the prepared key when Password is
// PreparedKeyPassword, else with the key derived from Password here. Every copy of the key is
// wiped before returning.
int KeyWithDerivedKey(sqlite3* Db, const std::string& File, const std::string& Password,
                      const std::uint8_t (&Salt)[DatabaseSaltSize]) {
  DatabaseKey key;
  if (Password == PreparedKeyPassword) {
    if (!TakePreparedKey(File, Salt, key)) RaiseWrongPassword(File);
  } else {
    DeriveDatabaseKey(Password, Salt, key);
  }
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::array<char, 2 * DatabaseKeySize + 3> text;
  text[0] = 'x';
  text[1] = '\'';
  for (std::size_t i = 0; i < DatabaseKeySize; ++i) {
    text[2 + 2 * i] = Digits[key.Bytes[i] >> 4];
    text[3 + 2 * i] = Digits[key.Bytes[i] & 15];
  }
  text.back() = '\'';
  const int rc = sqlite3_key(Db, text.data(), static_cast<int>(text.size()));
  WipeKeyMaterial(text.data(), text.size());
  return rc;
}

// Opens an existing encrypted file and proves the password on its first page.
sqlite3* OpenEncryptedFile(const std::string& file, const std::string& password) {
  // Without SQLITE_OPEN_CREATE a file that vanished meanwhile is reported, never made anew.
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    const std::string message = EngineMessage(db ? sqlite3_errcode(db) : SQLITE_NOMEM, db);
    sqlite3_close_v2(db);
    Raise("Не удается открыть файл '" + file + "': " + message);
  }
  auto fail = [&](const std::string& Message) {
    sqlite3_close_v2(db);
    Raise(Message);
  };
  // The engine would derive the key from the password at the first read, on one thread and
  // slowly; it is given the key itself instead, derived here from the salt it would read.
  std::uint8_t salt[DatabaseSaltSize];
  if (!ReadSalt(file, salt))
    fail("Не удается открыть файл '" + file + "': " + SysErrorMessage(errno) + ".");
  int keyed = SQLITE_OK;
  try {
    keyed = KeyWithDerivedKey(db, file, password, salt);
  } catch (const EOleException&) {
    sqlite3_close_v2(db);
    throw;
  }
  if (keyed != SQLITE_OK)
    fail("Не удается открыть базу данных '" + file + "': " + EngineMessage(keyed, nullptr));
  sqlite3_busy_timeout(db, BusyTimeoutMs);
  // The key is only tried when the first page is read: do it now, so a wrong password is
  // reported by Open and not by some later query.
  sqlite3_stmt* probe = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(probe);
    if (rc == SQLITE_ROW) rc = SQLITE_OK;
  }
  sqlite3_finalize(probe);
  if (rc == SQLITE_NOTADB) {
    sqlite3_close_v2(db);
    if (password == PreparedKeyPassword) ForgetPreparedKey(file);
    RaiseWrongPassword(file);
  }
  if (rc == SQLITE_CORRUPT) fail("База данных '" + file + "' повреждена.");
  if (rc != SQLITE_OK)
    fail("Не удается открыть базу данных '" + file + "': " + EngineMessage(rc, db));
  return db;
}

// The provider's session pool: one open started ahead of time, on a thread of its own, so that
// the key derivation (most of the time an open takes) runs while the program starts up.
struct PooledSession {
  std::string File;
  std::string Password;
  std::future<sqlite3*> Db;
};

std::optional<PooledSession>& Pool() {
  static std::optional<PooledSession> pool;
  return pool;
}

// The pooled session when it is for this file and password; any other is closed. Either way
// the pool is empty afterwards.
sqlite3* TakePooledSession(const std::string& file, const std::string& password) {
  std::optional<PooledSession>& pool = Pool();
  if (!pool) return nullptr;
  sqlite3* db = pool->Db.get();
  const bool same = pool->File == file && pool->Password == password;
  pool.reset();
  if (same) return db;
  sqlite3_close_v2(db);
  return nullptr;
}

}  // namespace

void PrepareKey(const std::string& FileName, const std::string& Password) {
  if (FileName.empty() || Password.empty()) return;
  auto preparing = [&] {
    auto prepared = std::make_unique<PreparedKey>();
    prepared->File = FileName;
    prepared->Password = Password;
    return prepared;
  };
  std::lock_guard<std::mutex> hold(Keys().Lock);
  Keys().Kept.reset();
  // The derivation's copy of the password is in the key it derives, which wipes it; the
  // closure holds nothing else.
  try {
    Keys().Pending = std::async(std::launch::async, [prepared = preparing()]() mutable {
      prepared->Derive();
      return std::move(prepared);
    });
  } catch (const std::system_error&) {
    Keys().Kept = preparing();
    Keys().Kept->Derive();
  }
}

void PoolSession(const std::string& FileName, const std::string& Password) {
  if (Pool() || FileName.empty() || Password.empty()) return;
  Pool() = PooledSession{FileName, Password,
                         std::async(std::launch::async, [FileName, Password]() -> sqlite3* {
                           try {
                             return OpenEncryptedFile(FileName, Password);
                           } catch (const std::exception&) {
                             // The open proper reports what went wrong.
                             return nullptr;
                           }
                         })};
}

void Connection::Open() {
  if (FDb) RaiseOpen();
  if (!SameText(FProvider, JetProvider))
    Raise("Не удается найти поставщик. Возможно, он установлен неправильно. (поставщик '" +
              FProvider + "'; доступен: " + JetProvider + ")",
          adErrProviderNotFound);
  const std::string& file = Properties(DataSource).Value();
  const std::string& password = Properties(DatabasePassword).Value();
  CheckDatabaseFile(file);
  // The engine takes an empty key for "not encrypted", and such files were refused above.
  if (password.empty()) Raise("Недопустимый пароль: пароль базы данных пуст.");
  sqlite3* db = TakePooledSession(file, password);
  FDb = db ? db : OpenEncryptedFile(file, password);
}

void Connection::Execute(const std::string& CommandText, const std::vector<Variant>& Params) {
  if (!FDb) RaiseClosed();
  Statement statement(FDb, CommandText);
  statement.Bind(Params);
  while (statement.Step()) {
  }
}

void Connection::ChangePassword(const std::string& NewPassword) {
  if (!FDb) RaiseClosed();
  // An empty key would write the database out unencrypted.
  if (NewPassword.empty()) Raise("Новый пароль пуст.");
  // The engine re-keys a file it cannot write without a word of complaint (the file keeps the
  // old key), so what it needs is checked first: the file itself, and the folder, where the
  // journal that makes the change safe is written.
  const std::string& file = Properties(DataSource).Value();
  const std::string cannot = "Не удается изменить пароль базы данных '" + file + "': ";
  if (sqlite3_db_readonly(FDb, "main") == 1) Raise(cannot + "файл доступен только для чтения.");
  const std::size_t slash = file.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : file.substr(0, slash + 1);
  if (access(folder.c_str(), W_OK) != 0)
    Raise(cannot + "нет записи в папку '" + folder + "' (" + SysErrorMessage(errno) + ").");
  if (sqlite3_rekey(FDb, NewPassword.data(), static_cast<int>(NewPassword.size())) != SQLITE_OK)
    RaiseEngine(FDb);
  Properties(DatabasePassword).SetValue(NewPassword);
}

void Connection::Close() {
  if (!FDb) RaiseClosed();
  sqlite3_close_v2(FDb);
  FDb = nullptr;
}

void Recordset::CheckOpen() const {
  if (!FOpen) RaiseClosed();
}

void Recordset::Open(const std::string& Source, Connection* ActiveConnection) {
  if (FOpen) RaiseOpen();
  if (!ActiveConnection || !ActiveConnection->FDb)
    Raise(
        "Подключение не может быть использовано для выполнения этой операции. Оно либо закрыто, "
        "либо недопустимо в этом контексте.",
        adErrInvalidConnection);
  Statement statement(ActiveConnection->FDb, Source);
  sqlite3_stmt* stmt = statement.Handle();
  const int columns = sqlite3_column_count(stmt);
  std::vector<std::string> names;
  for (int c = 0; c < columns; ++c) names.emplace_back(sqlite3_column_name(stmt, c));
  std::vector<std::vector<Variant>> rows;
  while (statement.Step()) {
    std::vector<Variant>& row = rows.emplace_back();
    row.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) row.push_back(ColumnValue(stmt, c));
  }
  FColumns = std::move(names);
  FRows = std::move(rows);
  FCurrent = 0;
  FOpen = true;
}

bool Recordset::Eof() const {
  CheckOpen();
  return FCurrent >= FRows.size();
}

Field Recordset::Fields(const std::string& Name) const {
  CheckOpen();
  auto column = std::find_if(FColumns.begin(), FColumns.end(),
                             [&](const std::string& c) { return SameText(c, Name); });
  if (column == FColumns.end()) RaiseItemNotFound();
  if (Eof()) RaiseNoCurrentRecord();
  return Field(*column, FRows[FCurrent][static_cast<std::size_t>(column - FColumns.begin())]);
}

void Recordset::MoveNext() {
  if (Eof()) RaiseNoCurrentRecord();
  ++FCurrent;
}

void Recordset::Close() {
  CheckOpen();
  FOpen = false;
  FColumns.clear();
  FRows.clear();
  FCurrent = 0;
}

std::unique_ptr<OleObject> CreateOleObject(const std::string& ProgID) {
  if (SameText(ProgID, "ADODB.Connection")) return std::make_unique<Connection>();
  if (SameText(ProgID, "ADODB.Recordset")) return std::make_unique<Recordset>();
  Raise("Недопустимая строка с указанием класса", hrInvalidClassString);
}

void CreateDatabase(const std::string& FileName, const std::string& Password) {
  if (Password.empty()) Raise("Пароль базы данных пуст.");
  // O_EXCL makes the refusal to overwrite hold even against a file that appears meanwhile.
  const int fd = open(FileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int error = errno;
    if (error == EEXIST) Raise("База данных уже существует: '" + FileName + "'.");
    Raise("Не удается создать файл '" + FileName + "': " + SysErrorMessage(error) + ".");
  }
  close(fd);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(FileName.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_key(db, Password.data(), static_cast<int>(Password.size()));
  // An empty file is an empty database to the engine; writing the header page makes it a
  // file that only this password opens.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr);
  const std::string message = rc == SQLITE_OK ? "" : EngineMessage(db ? rc : SQLITE_NOMEM, db);
  if (db) sqlite3_close_v2(db);
  if (rc != SQLITE_OK) {
    unlink(FileName.c_str());
    Raise("Не удается создать базу данных '" + FileName + "': " + message);
  }
}

}  // namespace ADODB
