// Any bytes as an article source file: ReadTextFile gives every line followed by CR LF, with
// no other CR, up to a Ctrl-Z where a line would begin, and the same text as TextAsRead.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "store/HTMLTools.h"

using fuzzsupport::Check;

namespace {

// The reading rules one byte at a time, written apart from the reader's own search for
// line ends so that the two can disagree. StoppedAt: where reading ended.
std::string ReadLineByLine(std::string_view Bytes, std::size_t& StoppedAt) {
  std::string text;
  std::size_t i = 0;
  while (i < Bytes.size() && Bytes[i] != 26) {
    while (i < Bytes.size() && Bytes[i] != '\n') {
      if (Bytes[i] != '\r') text += Bytes[i];
      ++i;
    }
    if (i < Bytes.size()) ++i;
    text += "\r\n";
  }
  StoppedAt = i;
  return text;
}

// An end-of-file mark cuts text off when something other than further marks, line breaks,
// blanks or NULs follows it.
std::optional<std::size_t> CutOffAt(std::string_view Bytes, std::size_t StoppedAt) {
  if (StoppedAt >= Bytes.size()) return std::nullopt;
  const std::string_view rest = Bytes.substr(StoppedAt);
  if (rest.find_first_not_of(std::string_view("\x1a\r\n \t\0", 6)) == std::string_view::npos)
    return std::nullopt;
  return StoppedAt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
  const std::string file = fuzzsupport::WriteInput("article.html", Data, Size);

  const std::string text = ReadTextFile(file);
  Check(text == TextAsRead(bytes), "ReadTextFile and TextAsRead differ");
  std::size_t stopped = 0;
  Check(text == ReadLineByLine(bytes, stopped), "the text differs from the reading rules");
  Check(stopped == bytes.size() || bytes[stopped] == 26, "reading stopped before the end");

  // The import's warning of text after an end-of-file mark.
  const TextFile checked = ReadTextFileChecked(file);
  Check(checked.Text == text, "ReadTextFileChecked reads another text");
  Check(checked.TextCutAt == CutOffAt(bytes, stopped), "the cut-off mark is misplaced");
  Check(TextCutAt(bytes) == checked.TextCutAt, "TextCutAt and ReadTextFileChecked differ");
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') Check(i + 1 < text.size() && text[i + 1] == '\n', "a CR without LF");
    if (text[i] == '\n') Check(i > 0 && text[i - 1] == '\r', "an LF without CR");
  }
  // Read again, the text is what it was, unless a dropped CR brought a Ctrl-Z to the start
  // of a line, where it now ends the file.
  if (!text.starts_with('\x1a') && text.find("\n\x1a") == std::string::npos)
    Check(TextAsRead(text) == text, "reading the text again changes it");
  return 0;
}
