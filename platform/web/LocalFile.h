#pragma once
// The files a page names are read as if hostile: a page may name a device that never ends
// (/dev/zero), a pipe that never answers, or one picture under many spellings. A file is
// read only when the open descriptor is a regular file, opened without waiting, and only up
// to a stated size; what it is, is known by its device and inode, not by its name.

#include <sys/types.h>

#include <compare>
#include <cstddef>
#include <string>

// Bounds of what one page may read: the page itself is bounded by MaxPageBytes.
constexpr std::size_t MaxStyleSheetBytes = std::size_t{2} << 20;
constexpr std::size_t MaxPictureFileBytes = std::size_t{16} << 20;
// Everything one page reads, its own file, style sheets and picture files together.
constexpr std::size_t MaxPageReadBytes = std::size_t{48} << 20;
// The decoded pictures of one page together, 4 bytes a pixel.
constexpr std::size_t MaxPagePictureBytes = std::size_t{128} << 20;
// Style sheets, imports of imports included, one page may read.
constexpr int MaxPageStyleSheets = 64;

struct FileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

// Which version of a file's content was read: any write changes the file's change time.
struct FileStamp {
  off_t Size = -1;
  long long Modified = 0;  // nanoseconds
  long long Changed = 0;
  bool operator==(const FileStamp&) const = default;
};

enum class LocalFileRead {
  Read,     // the whole file is in Bytes
  Cut,      // the file is longer than the limit: Bytes holds its first Limit bytes
  Missing,  // nothing there, not readable, or not a regular file
};

// Reads the regular file Path, at most Limit bytes of it, and tells what it is by Identity
// and which version of it was read by Stamp.
LocalFileRead ReadLocalFile(const std::string& Path, std::size_t Limit, std::string& Bytes,
                            FileIdentity* Identity = nullptr, FileStamp* Stamp = nullptr);

// What the regular file Path is, without reading it; false when it is none.
bool IdentifyLocalFile(const std::string& Path, FileIdentity& Identity, FileStamp* Stamp = nullptr);

// What one page has read so far, against the bounds above.
class PageReadBudget {
 public:
  void Reset() { *this = PageReadBudget(); }
  // How many more bytes of files the page may read.
  std::size_t BytesLeft() const { return MaxPageReadBytes - FBytesRead; }
  void Read(std::size_t Bytes) { FBytesRead += std::min(Bytes, BytesLeft()); }
  // Takes room for a decoded picture of Bytes; false, taking nothing, when there is none.
  bool TakePicture(std::size_t Bytes);
  // Counts a style sheet to read; false once the page has read as many as it may.
  bool TakeStyleSheet() { return ++FStyleSheets <= MaxPageStyleSheets; }

 private:
  std::size_t FBytesRead = 0;
  std::size_t FPictureBytes = 0;
  int FStyleSheets = 0;
};
