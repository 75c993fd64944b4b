/*
 * Hands fuzz input over as a real file: the first write creates the scratch folder, later ones
 * reuse it, and a folder or file that cannot be made ends the run like a failed check.
 */
#include "FuzzSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzzsupport {

namespace {

std::string MakeScratchFolder() {
  // /dev/shm keeps a million writes off the disk; any temporary folder will do without it.
  std::string base = "/dev/shm";
  if (access(base.c_str(), W_OK) != 0) {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the folder would land in the root directory.
    base = tmp && *tmp ? tmp : "/tmp";
  }
  std::string pattern = base + "/pelorin-fuzz-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (!mkdtemp(pattern.data())) Fail("cannot make a scratch folder under " + base);
  return pattern + "/";
}

struct Scratch {
  std::string Path = MakeScratchFolder();
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }
};

}  // namespace

const std::string& ScratchFolder() {
  static Scratch scratch;
  return scratch.Path;
}

std::string WriteInput(const std::string& Name, const std::uint8_t* Data, std::size_t Size) {
  const std::string file = ScratchFolder() + Name;
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) Fail("cannot write " + file);
  // write may take fewer bytes than asked; empty input skips the loop and leaves an empty file.
  for (std::size_t done = 0; done < Size;) {
    const ssize_t wrote = write(fd, Data + done, Size - done);
    if (wrote <= 0) Fail("cannot write " + file);
    done += static_cast<std::size_t>(wrote);
  }
  close(fd);
  return file;
}

void Fail(const std::string& What) {
  std::fprintf(stderr, "pelorin fuzz check failed: %s\n", What.c_str());
  std::fflush(stderr);
  // abort runs no static destructors, so the scratch folder stays behind.
  std::abort();
}

}  // namespace fuzzsupport
