#pragma once
// Reading article source files as the import stores them.

#include <string>
#include <string_view>

// The whole text file: each of its lines followed by CR LF, the last one too. A line ends
// at LF (a CR before it belongs to the break); any other CR is dropped; a Ctrl-Z (26) where
// a line would begin ends the file. Raises EInOutError, naming the file, when it cannot be
// opened or read.
std::string ReadTextFile(const std::string& FileName);

// What ReadTextFile gives for a file holding Bytes.
std::string TextAsRead(std::string_view Bytes);
