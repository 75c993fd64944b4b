/*
 * Turns a page's bytes into UTF-8, going first by a byte order mark, then by the charset a meta
 * tag near the start names, and falling back to windows-1251 when none is named or the named one
 * is not known.
 */
#include "platform/web/PageText.h"

#include <algorithm>
#include <cctype>

#include "platform/vcl/CodePage1251.h"

namespace {

std::string Lower(std::string S) {
  std::transform(S.begin(), S.end(), S.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return S;
}

// The charset a page's meta tag names, lower-cased; empty when it names none.
std::string MetaCharset(const std::string& Bytes) {
  const std::string head = Lower(Bytes.substr(0, 4096));
  for (std::size_t at = head.find("<meta"); at != std::string::npos;
       at = head.find("<meta", at + 5)) {
    const std::size_t end = head.find('>', at);
    // A tag left unclosed within the searched beginning is read for at most 512 bytes.
    const std::string tag = head.substr(at, end == std::string::npos ? 512 : end - at);
    const std::size_t cs = tag.find("charset");
    if (cs == std::string::npos) continue;
    std::size_t i = cs + 7;
    // For charset="utf-8" this passes the equals sign and the quote, and the name then ends at the
    // closing quote.
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '=' || tag[i] == '"' || tag[i] == '\''))
      ++i;
    std::size_t j = i;
    while (j < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[j])) || tag[j] == '-' ||
                              tag[j] == '_' || tag[j] == ':'))
      ++j;
    if (j > i) return tag.substr(i, j - i);
  }
  return {};
}

}  // namespace

std::string DecodePage(const std::string& Bytes) {
  // The mark's three bytes are dropped, and no meta tag is consulted.
  if (Bytes.rfind("\xEF\xBB\xBF", 0) == 0) return Bytes.substr(3);
  std::string charset = MetaCharset(Bytes);
  if (charset == "utf8") charset = "utf-8";
  if (charset.empty() || charset == "windows-1251" || charset == "cp1251" || charset == "x-cp1251")
    return Cp1251ToUtf8(Bytes);
  std::string text;
  if (!DecodeCharset(Bytes, charset, text)) return Cp1251ToUtf8(Bytes);
  return text;
}
