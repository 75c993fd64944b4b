/*
 * Turns the addresses a page writes into names the file system can open. ResolveURL joins a link
 * to its page's address and leaves the result an address; LocalPathOfURL takes the last step to a
 * file name, dropping scheme and fragment and decoding escapes. NormalizePath folds paths for both
 * ResolveURL and AbsolutePathOf. The work is on text alone, except where the current folder or a
 * file's kind is asked of the system.
 */
#include "platform/web/WebAddress.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// "%XX" becomes its byte; a "%" that starts no escape stays as it is.
std::string PercentDecoded(const std::string& S) {
  std::string out;
  out.reserve(S.size());
  for (std::size_t i = 0; i < S.size(); ++i) {
    // The bound leaves room for both digits, so "%4" at the end is copied as it stands, while
    // "%20" gives 2 * 16 + 0 = 32, a space. Decoded bytes are not read again: "%2541" becomes
    // "%41".
    if (S[i] == '%' && i + 2 < S.size()) {
      const int hi = HexDigit(S[i + 1]), lo = HexDigit(S[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += S[i];
  }
  return out;
}

}  // namespace

bool HasScheme(const std::string& S) {
  std::size_t i = 0;
  while (i < S.size() && (std::isalnum(static_cast<unsigned char>(S[i])) || S[i] == '+' ||
                          S[i] == '-' || S[i] == '.'))
    ++i;
  // The scan must stop on the colon itself: "a/b:c" stops at the slash and has no scheme.
  return i >= 2 && i < S.size() && S[i] == ':' && std::isalpha(static_cast<unsigned char>(S[0]));
}

bool StartsWithNoCase(const std::string& S, const char* Prefix) {
  const std::size_t n = std::char_traits<char>::length(Prefix);
  if (S.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(S[i])) != Prefix[i]) return false;
  return true;
}

std::string NormalizePath(const std::string& Path) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  const bool absolute = !Path.empty() && Path[0] == '/';
  // Running to from == size lets the empty part after a last slash be seen: "/a/./b/../c/" leaves
  // "a", "c" and "", joined as "/a/c/".
  while (from <= Path.size()) {
    std::size_t to = Path.find('/', from);
    if (to == std::string::npos) to = Path.size();
    std::string part = Path.substr(from, to - from);
    if (part == "..") {
      // A ".." with nothing to remove is dropped at the root ("/../x" gives "/x") but kept in a
      // relative path ("../../x" stays).
      if (!parts.empty() && parts.back() != "..")
        parts.pop_back();
      else if (!absolute)
        parts.push_back(part);
    } else if (part != "." && !part.empty()) {
      parts.push_back(part);
    } else if (part.empty() && to == Path.size() && !parts.empty()) {
      parts.push_back("");  // keeps a trailing slash
    }
    from = to + 1;
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '/';
    out += parts[i];
  }
  return out;
}

std::string AbsolutePathOf(const std::string& Path) {
  std::string path = Path;
  if (path.empty() || path[0] != '/') {
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).string();
    path = here + "/" + path;
  }
  path = NormalizePath(path);
  // The root keeps its slash, being nothing else.
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool IsRegularFile(const std::string& Path) {
  std::error_code error;
  return !Path.empty() && std::filesystem::is_regular_file(Path, error);
}

std::string LocalPathOfURL(const std::string& URL) {
  if (!StartsWithNoCase(URL, "file:")) return URL;
  std::string rest = URL.substr(5);
  // The fragment goes before decoding, so a "%23" in a file name survives as "#".
  const std::size_t hash = rest.find('#');
  if (hash != std::string::npos) rest.erase(hash);
  if (rest.rfind("//", 0) == 0) {
    rest.erase(0, 2);
    const std::size_t slash = rest.find('/');
    rest = slash == std::string::npos ? std::string() : rest.substr(slash);  // no host here
  }
  return PercentDecoded(rest);
}

bool IsExternalURL(const std::string& URL) {
  return HasScheme(URL) && !StartsWithNoCase(URL, "file:");
}

std::string ResolveURL(const std::string& Base, const std::string& Href) {
  if (Href.empty()) return Base;
  if (HasScheme(Href)) return Href;
  std::string base = Base;
  if (Href[0] == '#') {
    const std::size_t hash = base.find('#');
    if (hash != std::string::npos) base.erase(hash);
    return base + Href;
  }
  std::string prefix, path = base;
  if (StartsWithNoCase(base, "file://")) {
    prefix = base.substr(0, 7);
    path = base.substr(7);
  }
  const std::size_t hash = path.find('#');
  if (hash != std::string::npos) path.erase(hash);
  if (Href[0] == '/') return (prefix.empty() ? "" : "file://") + NormalizePath(Href);
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  // The fragment is no part of the path to normalise.
  std::string href = Href, fragment;
  const std::size_t at = href.find('#');
  if (at != std::string::npos) {
    fragment = href.substr(at);
    href.erase(at);
  }
  return prefix + NormalizePath(folder + href) + fragment;
}
