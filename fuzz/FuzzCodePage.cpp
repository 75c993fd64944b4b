// Any bytes through the code page 1251 conversions both ways. Read as code page 1251 they
// give well-formed UTF-8 that converts back to the same bytes; read as UTF-8 (well-formed
// or not) they decode as a strict decoder does, with U+FFFD for each byte that does not
// start a well-formed sequence.
#include <cstdint>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "platform/vcl/CodePage1251.h"

using fuzzsupport::Check;

namespace {

constexpr char32_t Replacement = 0xFFFD;

// The shortest form of a Unicode scalar value, or U+FFFD for the one byte at I.
char32_t StrictNext(const std::string& S, std::size_t& I) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(S[k]); };
  const unsigned char b0 = at(I);
  std::size_t length = 0;
  char32_t least = 0;
  if (b0 < 0x80) {
    ++I;
    return b0;
  }
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    least = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    least = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    least = 0x10000;
  }
  if (length == 0 || I + length > S.size()) {
    ++I;
    return Replacement;
  }
  char32_t cp = b0 & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((at(I + k) & 0xC0) != 0x80) {
      ++I;
      return Replacement;
    }
    cp = (cp << 6) | (at(I + k) & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++I;
    return Replacement;
  }
  I += length;
  return cp;
}

std::u32string StrictDecode(const std::string& S) {
  std::u32string out;
  for (std::size_t i = 0; i < S.size();) out += StrictNext(S, i);
  return out;
}

bool WellFormed(const std::string& S) {
  for (std::size_t i = 0; i < S.size();) {
    const std::size_t at = i;
    if (StrictNext(S, i) == Replacement && !(i - at == 3 && S.compare(at, 3, "\xEF\xBF\xBD") == 0))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string bytes(reinterpret_cast<const char*>(Data), Size);

  // Code page 1251 to UTF-8 and back. 0x98 is unassigned: it reads as U+FFFD, and that
  // goes back as '?'.
  const std::string utf8 = Cp1251ToUtf8(bytes);
  Check(WellFormed(utf8), "Cp1251ToUtf8 gave malformed UTF-8");
  std::string expected = bytes;
  for (char& c : expected)
    if (static_cast<unsigned char>(c) == 0x98) c = '?';
  Check(Utf8ToCp1251(utf8) == expected, "code page 1251 text does not come back");

  // The same bytes as UTF-8.
  const std::u32string decoded = Utf8ToUtf32(bytes);
  Check(decoded == StrictDecode(bytes), "Utf8ToUtf32 differs from a strict decoder");
  const std::string encoded = Utf32ToUtf8(decoded);
  Check(WellFormed(encoded), "decoding and encoding gave malformed UTF-8");
  if (WellFormed(bytes)) Check(encoded == bytes, "well-formed UTF-8 does not come back");

  // Each character becomes its byte of the code page, or '?' when the code page has none.
  static const std::map<char32_t, unsigned char> codePage = [] {
    std::map<char32_t, unsigned char> table;
    for (int b = 0x80; b <= 0xFF; ++b) {
      const std::u32string cp = Utf8ToUtf32(Cp1251ToUtf8(std::string(1, static_cast<char>(b))));
      if (cp.size() == 1 && cp[0] != Replacement) table[cp[0]] = static_cast<unsigned char>(b);
    }
    return table;
  }();
  const std::string cp1251 = Utf8ToCp1251(bytes);
  Check(cp1251.size() == decoded.size(), "Utf8ToCp1251 did not give one byte per character");
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    const char32_t cp = decoded[i];
    const auto found = codePage.find(cp);
    const unsigned char want = cp < 0x80                 ? static_cast<unsigned char>(cp)
                               : found != codePage.end() ? found->second
                                                         : '?';
    Check(static_cast<unsigned char>(cp1251[i]) == want, "a character became another byte");
  }
  return 0;
}
