/*
 * Makes and removes a test's temporary folder, and writes and reads whole files as raw bytes
 * without translating line ends.
 */
#include "TestFiles.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& Prefix) {
  std::string pattern = (fs::temp_directory_path() / (Prefix + "-XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so afterwards pattern holds the name of the folder it
  // made.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  FPath = pattern + "/";
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports a file system error without throwing, which matters in a
  // destructor that may run during unwinding.
  std::error_code ignored;
  fs::remove_all(FPath, ignored);
}

void WriteFile(const std::string& FileName, const std::string& Bytes) {
  const fs::path folder = fs::path(FileName).parent_path();
  if (!folder.empty()) fs::create_directories(folder);
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + FileName);
}

std::string ReadFile(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + FileName);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace testsupport
