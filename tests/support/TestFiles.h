#pragma once
// Temporary folders and files for the tests.

#include <string>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  explicit TempFolder(const std::string& Prefix = "pelorin-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // Ends with "/", as AppDir does.
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

// Writes Bytes as the whole file, making its folder first; raises when that fails.
void WriteFile(const std::string& FileName, const std::string& Bytes);
std::string ReadFile(const std::string& FileName);

}  // namespace testsupport
