#pragma once
// Reading article source files as the import stores them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The whole text file: each of its lines followed by CR LF, the last one too. A line ends
// at LF (a CR before it belongs to the break); any other CR is dropped; a Ctrl-Z (26) where
// a line would begin ends the file. Raises EInOutError, naming the file, when it cannot be
// opened or read.
std::string ReadTextFile(const std::string& FileName);

// What ReadTextFile gives for a file holding Bytes.
std::string TextAsRead(std::string_view Bytes);

// A file as ReadTextFile reads it, and where an end-of-file mark cut off text that follows it.
struct TextFile {
  std::string Text;
  // The byte offset of the Ctrl-Z that ended the text while more text follows it; none for a
  // file without one, or one that ends in it (only further marks, blanks or NULs after it,
  // as old editors leave).
  std::optional<std::size_t> TextCutAt;
};
TextFile ReadTextFileChecked(const std::string& FileName);

// Where an end-of-file mark in Bytes cuts off text, as for ReadTextFileChecked.
std::optional<std::size_t> TextCutAt(std::string_view Bytes);
