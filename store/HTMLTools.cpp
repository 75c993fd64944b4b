/*
 * Turns the raw bytes of a text file into CR LF lines and works out whether an end mark hid real
 * text. ReadBytes loads the file whole, TextUpToEndMark rewrites it and reports where it stopped,
 * and CutAt judges the bytes from there on. The functions outside the namespace combine these
 * steps, and no state is kept between calls.
 */
#include "store/HTMLTools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/vcl/SysUtils.h"

namespace {

constexpr char CtrlZ = 26;

[[noreturn]] void RaiseFileError(const char* What, const std::string& FileName, int Error) {
  throw EInOutError(std::string(What) + " \"" + FileName + "\": " + SysErrorMessage(Error), Error);
}

// The text of Bytes, and the offset at which reading stopped (the size, or a Ctrl-Z).
std::string TextUpToEndMark(std::string_view Bytes, std::size_t* StoppedAt) {
  std::string text;
  // Room for one added CR per 32 bytes plus a final break; with shorter LF-only lines the string
  // just grows.
  text.reserve(Bytes.size() + Bytes.size() / 32 + 2);
  std::size_t pos = 0;
  // Tested only at a line's start, so a Ctrl-Z further along a line stays in the text.
  while (pos < Bytes.size() && Bytes[pos] != CtrlZ) {
    std::size_t lineEnd = Bytes.find('\n', pos);
    if (lineEnd == std::string_view::npos) lineEnd = Bytes.size();
    // The line without any CR: the one before LF is part of the break, the others are dropped.
    for (std::size_t from = pos; from < lineEnd;) {
      std::size_t cr = Bytes.find('\r', from);
      if (cr == std::string_view::npos || cr > lineEnd) cr = lineEnd;
      text.append(Bytes.substr(from, cr - from));
      from = cr + 1;
    }
    text += "\r\n";
    // Without a final LF this passes the end: "ab" gives lineEnd 2 and pos 3, hence the clamp to 2
    // below.
    pos = lineEnd + 1;
  }
  *StoppedAt = std::min(pos, Bytes.size());
  return text;
}

std::string ReadBytes(const std::string& FileName) {
  const int fd = open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseFileError("Не удается открыть файл", FileName, errno);
  FileHandle file(fd);

  std::string bytes;
  struct stat st {};
  // Only a hint: the loop below reads to the end of the file whatever size is reported.
  if (fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(file.Fd(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      RaiseFileError("Не удается прочитать файл", FileName, errno);
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

std::optional<std::size_t> CutAt(std::string_view Bytes, std::size_t StoppedAt) {
  if (StoppedAt >= Bytes.size()) return std::nullopt;
  // For "a", LF, Ctrl-Z, "b" the scan starts at 2, meets "b" and returns 2; with only NULs after
  // the mark it finds nothing.
  for (std::size_t i = StoppedAt; i < Bytes.size(); ++i) {
    const char c = Bytes[i];
    if (c != CtrlZ && c != '\r' && c != '\n' && c != ' ' && c != '\t' && c != '\0')
      return StoppedAt;
  }
  return std::nullopt;
}

}  // namespace

std::string TextAsRead(std::string_view Bytes) {
  std::size_t stopped = 0;
  return TextUpToEndMark(Bytes, &stopped);
}

std::optional<std::size_t> TextCutAt(std::string_view Bytes) {
  std::size_t stopped = 0;
  TextUpToEndMark(Bytes, &stopped);
  return CutAt(Bytes, stopped);
}

TextFile ReadTextFileChecked(const std::string& FileName) {
  const std::string bytes = ReadBytes(FileName);
  std::size_t stopped = 0;
  TextFile file;
  file.Text = TextUpToEndMark(bytes, &stopped);
  file.TextCutAt = CutAt(bytes, stopped);
  return file;
}

std::string ReadTextFile(const std::string& FileName) {
  std::size_t stopped = 0;
  return TextUpToEndMark(ReadBytes(FileName), &stopped);
}
