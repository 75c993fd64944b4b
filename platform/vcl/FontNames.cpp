/*
 * Maps a requested font name to its substitute through one fixed table, ignoring ASCII case; a
 * name without an entry comes back exactly as given.
 */
#include "platform/vcl/FontNames.h"

#include <algorithm>
#include <map>

namespace {

// Keys must be lower case, because InstalledFamily lowers the name before looking it up.
const std::map<std::string, std::string>& Families() {
  static const std::map<std::string, std::string> families = {
      {"ms sans serif", "Liberation Sans"},
      {"arial", "Liberation Sans"},
      {"helvetica", "Liberation Sans"},
      {"verdana", "Liberation Sans"},
      {"tahoma", "Liberation Sans"},
      {"sans-serif", "Liberation Sans"},
      {"times new roman", "Liberation Serif"},
      {"times", "Liberation Serif"},
      {"serif", "Liberation Serif"},
      {"courier new", "Liberation Mono"},
      {"courier", "Liberation Mono"},
      {"monospace", "Liberation Mono"},
      {"symbol", "DejaVu Sans"},
  };
  return families;
}

}  // namespace

std::string InstalledFamily(const std::string& Name) {
  std::string key = Name;
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) {
    // Only A to Z move, so 'A' (65) becomes 'a' (97); other bytes stay as they are, whatever the
    // locale.
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  auto it = Families().find(key);
  return it != Families().end() ? it->second : Name;
}
