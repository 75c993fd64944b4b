/*
 * Words errors in Russian and supplies small helpers for files, rounding, text, URLs and the
 * environment. ExceptionMessage chooses a text by the exception's type and passes system errors to
 * SystemErrorMessage, which words errno values through SysErrorMessage; CurrentExceptionMessage
 * feeds it the exception being handled. The case-blind functions share AnsiUpper and work on code
 * points, while trimming, replacing and URL encoding work on bytes.
 */
#include "platform/vcl/SysUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ios>
#include <new>
#include <stdexcept>
#include <system_error>

#include "platform/vcl/CodePage1251.h"

namespace {

std::string SystemErrorMessage(const std::system_error& E) {
  const std::error_code code = E.code();
  if (code.category() == std::iostream_category()) return "Ошибка ввода-вывода.";
  // Only these two categories carry errno values; a number from another category would get the
  // wrong words, so it is shown as a bare code.
  const bool errnoValue =
      code.category() == std::generic_category() || code.category() == std::system_category();
  const std::string reason =
      errnoValue ? SysErrorMessage(code.value()) : "код " + std::to_string(code.value());
  // ENOENT on a.txt gives "Не удается выполнить операцию с файлом «a.txt»: нет такого файла или
  // папки." Only the first path is named, even if the operation had two.
  if (const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&E);
      fs && !fs->path1().empty())
    return "Не удается выполнить операцию с файлом «" + fs->path1().string() + "»: " + reason + ".";
  return "Системная ошибка: " + reason + ".";
}

}  // namespace

// The order of the tests matters: system_error and the range, overflow and underflow errors all
// derive from runtime_error, so that general test must follow them. Likewise length_error is a
// logic_error and would otherwise end up as an internal error.
std::string ExceptionMessage(const std::exception& E) {
  if (dynamic_cast<const Exception*>(&E)) return E.what();
  if (dynamic_cast<const std::bad_alloc*>(&E)) return "Недостаточно памяти для этой операции.";
  // A length beyond what a container can hold is memory that cannot be had, all the same.
  if (dynamic_cast<const std::length_error*>(&E))
    return "Недостаточно памяти: данные слишком велики для этой операции.";
  if (const auto* system = dynamic_cast<const std::system_error*>(&E))
    return SystemErrorMessage(*system);
  if (dynamic_cast<const std::range_error*>(&E) || dynamic_cast<const std::overflow_error*>(&E) ||
      dynamic_cast<const std::underflow_error*>(&E))
    return "Ошибка вычисления: результат вне допустимого диапазона.";
  if (dynamic_cast<const std::runtime_error*>(&E)) return "Не удалось выполнить операцию.";
  // Out-of-range indexes, bad arguments, empty optionals and the like: faults of the program.
  return "Внутренняя ошибка программы.";
}

std::string CurrentExceptionMessage() {
  try {
    // Rethrows the exception being handled so that it can be caught by reference with its real
    // type. With none being handled, this calls std::terminate.
    throw;
  } catch (const std::exception& e) {
    return ExceptionMessage(e);
  } catch (...) {
    return "Произошла ошибка неизвестного вида";
  }
}

bool FileIsReadOnly(const std::string& FileName) {
  // Asked of the effective ids, the ones the write itself would be checked against.
  if (faccessat(AT_FDCWD, FileName.c_str(), W_OK, AT_EACCESS) == 0) return false;
  // Other failures, such as a missing file, give false too, so false does not promise that a write
  // will succeed.
  return errno == EACCES || errno == EPERM || errno == EROFS;
}

FileHandle::~FileHandle() {
  // close may change errno, so code reporting a failure must read errno before the handle leaves
  // scope.
  close(FFd);
}

bool FileExists(const std::string& FileName) {
  struct stat st {};
  // Any failure of stat counts as no file, including a folder on the path that may not be
  // searched.
  return stat(FileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

long long RoundHalfEven(double Value) {
  const double floor = std::floor(Value);
  const double rest = Value - floor;
  auto r = static_cast<long long>(floor);
  // The test is != 0 because the remainder of a negative odd number is -1.
  if (rest > 0.5 || (rest == 0.5 && r % 2 != 0)) ++r;
  return r;
}

namespace {

// The capital of a small letter of code page 1251 (the Latin and the Cyrillic letters of a
// Russian system's ANSI code page); anything else stays as it is.
char32_t AnsiUpper(char32_t C) {
  if (C >= U'a' && C <= U'z') return C - 0x20;
  // The two Cyrillic rows lie at different distances from their capitals: а goes from 0x0430 to
  // 0x0410, ё from 0x0451 to 0x0401.
  if (C >= 0x0430 && C <= 0x044F) return C - 0x20;  // а..я
  if (C >= 0x0450 && C <= 0x045F) return C - 0x50;  // ѐ..џ: ё, ђ, ѓ, є, ѕ, і, ї, ј, љ, њ, ћ, ќ, ў
  if (C == 0x0491) return 0x0490;                   // ґ
  return C;
}

}  // namespace

std::string AnsiUpperCase(const std::string& S) {
  std::u32string text = Utf8ToUtf32(S);
  for (char32_t& c : text) c = AnsiUpper(c);
  return Utf32ToUtf8(text);
}

// Each index moves through its own string one code point at a time. An empty SubText matches any
// Text; a Text that ends first does not match.
bool AnsiStartsText(const std::string& SubText, const std::string& Text) {
  std::size_t i = 0, j = 0;
  while (i < SubText.size()) {
    if (j == Text.size()) return false;
    if (AnsiUpper(NextCodePoint(SubText, i)) != AnsiUpper(NextCodePoint(Text, j))) return false;
  }
  return true;
}

std::string Trim(const std::string& S) {
  std::size_t begin = 0, end = S.size();
  // The byte must be unsigned: as negative chars, the bytes of Cyrillic letters in UTF-8 would
  // count as blank and be cut off.
  auto blank = [](unsigned char c) { return c <= ' '; };
  while (begin < end && blank(static_cast<unsigned char>(S[begin]))) ++begin;
  while (end > begin && blank(static_cast<unsigned char>(S[end - 1]))) --end;
  return S.substr(begin, end - begin);
}

std::string ReplaceAll(const std::string& S, const std::string& Pattern,
                       const std::string& Replacement) {
  // An empty Pattern would be found at every position without moving from forward, and the loop
  // would never end.
  if (S.empty() || Pattern.empty() || Pattern == Replacement) return S;
  std::string out;
  std::size_t from = 0;
  // Matches do not overlap: replacing "aa" by "b" in "aaa" matches at 0, goes on from 2 and gives
  // "ba".
  for (std::size_t at; (at = S.find(Pattern, from)) != std::string::npos;
       from = at + Pattern.size()) {
    out.append(S, from, at - from);
    out += Replacement;
  }
  out.append(S, from, std::string::npos);
  return out;
}

// The texts have no capital or full stop because SystemErrorMessage sets them inside a sentence.
std::string SysErrorMessage(int ErrorCode) {
  switch (ErrorCode) {
    case ENOENT:
      return "нет такого файла или папки";
    case EACCES:
      return "отказано в доступе";
    case EPERM:
      return "операция не разрешена";
    case EISDIR:
      return "это папка, а не файл";
    case ENOTDIR:
      return "часть пути не является папкой";
    case EROFS:
      return "файловая система доступна только для чтения";
    case ENOSPC:
      return "на диске нет места";
    case EDQUOT:
      return "превышена дисковая квота";
    case EIO:
      return "ошибка ввода-вывода";
    case EMFILE:
    case ENFILE:
      return "открыто слишком много файлов";
    case ENAMETOOLONG:
      return "слишком длинное имя файла";
    case ELOOP:
      return "слишком много уровней символических ссылок";
    case EEXIST:
      return "файл уже существует";
    case EFBIG:
      return "файл слишком велик";
    case ENOMEM:
      return "недостаточно памяти";
    case EBUSY:
    case ETXTBSY:
      return "файл или устройство заняты";
    case ENXIO:
    case ENODEV:
      return "нет такого устройства";
    case EINVAL:
      return "недопустимый аргумент";
    default:
      return "системная ошибка " + std::to_string(ErrorCode);
  }
}

std::string FileURLOfPath(const std::string& Path) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char c : Path) {
    // Unsigned, so that b >> 4 stays within 0..15 as an index into Hex.
    const auto b = static_cast<unsigned char>(c);
    const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                       b == '-' || b == '.' || b == '_' || b == '~' || b == '/';
    if (plain) {
      url += c;
    } else {
      url += '%';
      url += Hex[b >> 4];
      url += Hex[b & 0x0F];
    }
  }
  return url;
}

void WipeEnvironmentVariable(const char* Name) {
  const std::size_t length = std::strlen(Name);
  // Does not stop at the first match, so duplicate entries of the name are wiped too. A pointer
  // obtained earlier from getenv leads to these same bytes; copy the value before calling this.
  for (char** entry = environ; entry && *entry; ++entry) {
    // The "=" must follow directly, so that KEY does not match KEY2=x.
    if (std::strncmp(*entry, Name, length) != 0 || (*entry)[length] != '=') continue;
    char* value = *entry + length + 1;
    // explicit_bzero: a store into memory nothing reads afterwards is not left out.
    explicit_bzero(value, std::strlen(value));
  }
  // Comes last: once the entry is out of environ, the loop could no longer find its value.
  unsetenv(Name);
}
