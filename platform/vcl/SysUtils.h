#pragma once
// The error classes and the few string operations the program shares.

#include <exception>
#include <string>

// Base of every error the program raises; its message is what the error box shows.
class Exception : public std::exception {
 public:
  explicit Exception(std::string Message) : FMessage(std::move(Message)) {}
  const std::string& Message() const { return FMessage; }
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  std::string FMessage;
};

// A file could not be opened, read or written.
class EInOutError : public Exception {
 public:
  EInOutError(std::string Message, int ErrorCode)
      : Exception(std::move(Message)), FErrorCode(ErrorCode) {}
  int ErrorCode() const { return FErrorCode; }

 private:
  int FErrorCode;
};

// A value could not be converted to the type asked for (a Null read as an integer, say).
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// The operating system's error ErrorCode (an errno value) in words, in Russian as every
// message the program shows.
std::string SysErrorMessage(int ErrorCode);

// What an error says to the user. The program's own errors keep their message; the standard
// library's, whose messages are its implementation's English ("std::bad_alloc"), say in
// Russian what went wrong: memory ran out, a system or file call failed, the program erred.
std::string ExceptionMessage(const std::exception& E);
// The same for the error being handled; only to be called inside a catch block. Something
// thrown that is no std::exception (a bare value) gets a general text.
std::string CurrentExceptionMessage();

// True when the file or folder exists but this process may not write to it: no write
// permission, or a file system mounted read-only.
bool FileIsReadOnly(const std::string& FileName);

// True when FileName names a regular file (following links); false for a folder, a device
// or nothing there.
bool FileExists(const std::string& FileName);

// Overwrites the value of the environment variable Name where the environment keeps it, then
// removes the variable: a secret handed over in the environment leaves no copy in the process
// (the kernel's view of the environment, /proc/self/environ, included).
void WipeEnvironmentVariable(const char* Name);

// An open file descriptor, closed on every path out of the scope that holds it.
class FileHandle {
 public:
  explicit FileHandle(int Fd) : FFd(Fd) {}
  ~FileHandle();
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int Fd() const { return FFd; }

 private:
  int FFd;
};

// The file: URL of an absolute path, every byte but letters, digits, "-._~" and "/"
// percent-encoded, so that no character of a folder's name (a "#", a "%", a space, a quote,
// a Cyrillic letter) is read as part of the address's syntax.
std::string FileURLOfPath(const std::string& Path);

// Rounds to the nearest whole number, ties to the even neighbour (10.5 gives 10, 11.5 gives
// 12), as the platform's Round does, whatever rounding mode the process is left in.
long long RoundHalfEven(double Value);

// Upper-cases the letters of the ANSI code page of a Russian system, 1251: the Latin a..z
// and the Cyrillic ones (а..я and ё become А..Я and Ё, and so on for ђ, ґ, є, і, ї, ў and the
// rest); every other character stays as it is.
std::string AnsiUpperCase(const std::string& S);
// Whether Text begins with SubText, both upper-cased as AnsiUpperCase does; nothing is copied.
bool AnsiStartsText(const std::string& SubText, const std::string& Text);
// Removes spaces and control characters at both ends.
std::string Trim(const std::string& S);
// Replaces every occurrence of Pattern from left to right; inserted text is never scanned
// again. An empty S or Pattern, or a Pattern equal to its Replacement, gives S.
std::string ReplaceAll(const std::string& S, const std::string& Pattern,
                       const std::string& Replacement);
