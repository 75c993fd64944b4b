#include "platform/web/LocalFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/vcl/SysUtils.h"

namespace {

long long Nanoseconds(const timespec& T) {
  return static_cast<long long>(T.tv_sec) * 1000000000LL + T.tv_nsec;
}

FileStamp StampOf(const struct stat& St) {
  return {St.st_size, Nanoseconds(St.st_mtim), Nanoseconds(St.st_ctim)};
}

}  // namespace

LocalFileRead ReadLocalFile(const std::string& Path, std::size_t Limit, std::string& Bytes,
                            FileIdentity* Identity, FileStamp* Stamp) {
  Bytes.clear();
  // Without O_NONBLOCK the open of a pipe waits for a writer that may never come.
  const FileHandle file(open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.Fd() < 0) return LocalFileRead::Missing;
  struct stat st {};
  if (fstat(file.Fd(), &st) != 0 || !S_ISREG(st.st_mode)) return LocalFileRead::Missing;
  if (Identity) *Identity = {st.st_dev, st.st_ino};
  if (Stamp) *Stamp = StampOf(st);
  // The size told may be stale: the file is read up to the limit whatever it says.
  const auto told = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
  // One byte more than allowed tells a file that is longer.
  Bytes.resize(std::min(told, Limit) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == Bytes.size()) {
      if (got > Limit) break;
      Bytes.resize(std::min(Limit + 1, got * 2));
    }
    const ssize_t n = read(file.Fd(), Bytes.data() + got, Bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Bytes.clear();
      return LocalFileRead::Missing;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > Limit) {
    Bytes.resize(Limit);
    return LocalFileRead::Cut;
  }
  Bytes.resize(got);
  return LocalFileRead::Read;
}

bool IdentifyLocalFile(const std::string& Path, FileIdentity& Identity, FileStamp* Stamp) {
  struct stat st {};
  if (stat(Path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  Identity = {st.st_dev, st.st_ino};
  if (Stamp) *Stamp = StampOf(st);
  return true;
}

bool PageReadBudget::TakePicture(std::size_t Bytes) {
  if (Bytes > MaxPagePictureBytes - FPictureBytes) return false;
  FPictureBytes += Bytes;
  return true;
}
