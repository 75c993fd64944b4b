// Looks for the article database's password and for the key derived from it in the memory of a
// running process: the password as it is typed, the key as raw bytes and as the hex text a
// "PRAGMA key" takes (both cases). Prints every find with the mapping it lies in, then a line
// of counts.
//
// Usage: pelorin-secret-scan PID DATABASE_FILE PASSWORD
// Exit status: 0 nothing found, 1 something found, 2 the memory could not be read.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ado/DatabaseKey.h"

namespace {

struct Needle {
  std::string Name;
  std::string Bytes;
};

std::string Hex(const std::uint8_t* Data, std::size_t Size, const char* Digits) {
  std::string text;
  for (std::size_t i = 0; i < Size; ++i) {
    text += Digits[Data[i] >> 4];
    text += Digits[Data[i] & 15];
  }
  return text;
}

bool DeriveKey(const std::string& File, const std::string& Password, ADODB::DatabaseKey& Key) {
  std::ifstream in(File, std::ios::binary);
  std::array<std::uint8_t, ADODB::DatabaseSaltSize> salt{};
  if (!in.read(reinterpret_cast<char*>(salt.data()), salt.size())) return false;
  ADODB::DeriveDatabaseKey(Password, salt, Key);
  return true;
}

struct Region {
  std::uint64_t Begin, End;
  std::string Name;
};

std::vector<Region> ReadableRegions(const std::string& Pid) {
  std::vector<Region> regions;
  std::ifstream maps("/proc/" + Pid + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode, name;
    fields >> range >> perms >> offset >> device >> inode;
    std::getline(fields >> std::ws, name);
    // The kernel's vsyscall page cannot be read through mem.
    if (perms.empty() || perms[0] != 'r' || name == "[vsyscall]") continue;
    const std::size_t dash = range.find('-');
    regions.push_back({std::stoull(range.substr(0, dash), nullptr, 16),
                       std::stoull(range.substr(dash + 1), nullptr, 16), name});
  }
  return regions;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: pelorin-secret-scan PID DATABASE_FILE PASSWORD\n";
    return 2;
  }
  const std::string pid = argv[1];
  ADODB::DatabaseKey key;
  if (!DeriveKey(argv[2], argv[3], key)) {
    std::cerr << "cannot read the salt of " << argv[2] << "\n";
    return 2;
  }
  const std::vector<Needle> needles = {
      {"the password", argv[3]},
      {"the raw key", std::string(key.Bytes.begin(), key.Bytes.end())},
      {"the key in upper-case hex", Hex(key.Bytes.data(), key.Bytes.size(), "0123456789ABCDEF")},
      {"the key in lower-case hex", Hex(key.Bytes.data(), key.Bytes.size(), "0123456789abcdef")},
  };
  const int mem = open(("/proc/" + pid + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
  if (mem < 0) {
    std::perror(("/proc/" + pid + "/mem").c_str());
    return 2;
  }
  std::uint64_t read = 0;
  std::vector<int> counts(needles.size(), 0);
  std::vector<char> buffer;
  for (const Region& region : ReadableRegions(pid)) {
    buffer.resize(region.End - region.Begin);
    const ssize_t got = pread(mem, buffer.data(), buffer.size(), static_cast<off_t>(region.Begin));
    if (got <= 0) continue;
    read += static_cast<std::uint64_t>(got);
    const auto end = buffer.begin() + got;
    for (std::size_t n = 0; n < needles.size(); ++n) {
      const Needle& needle = needles[n];
      for (auto at = buffer.begin();
           (at = std::search(at, end, needle.Bytes.begin(), needle.Bytes.end())) != end; ++at) {
        ++counts[n];
        std::printf("found %s at %#llx in %s\n", needle.Name.c_str(),
                    static_cast<unsigned long long>(region.Begin + (at - buffer.begin())),
                    region.Name.empty() ? "[anonymous]" : region.Name.c_str());
      }
    }
  }
  close(mem);
  if (read == 0) {
    std::cerr << "no memory of process " << pid << " could be read\n";
    return 2;
  }
  // One line the test reads: the finds of each needle, in their order above.
  std::printf("%llu bytes read; finds: password %d raw %d HEX %d hex %d\n",
              static_cast<unsigned long long>(read), counts[0], counts[1], counts[2], counts[3]);
  return std::all_of(counts.begin(), counts.end(), [](int c) { return c == 0; }) ? 0 : 1;
}
