/*
 * Turns decimal text into figures with a decimal comma, and page text into code page 1251 bytes.
 * Figures stay scaled integers all the way: ParseDecimal yields Units and Scale, the conversions
 * work on those, and FormatDecimal places the comma, so no floating-point error can creep into a
 * digit. For pages, HtmlToCp1251 makes the stored bytes and Cp1251Holds decodes them again to see
 * that the text survived. The functions share no changing state.
 */
#include "tools/articles/RussianText.h"

#include <algorithm>
#include <array>

#include "platform/vcl/CodePage1251.h"

namespace {

constexpr std::string_view kMinus = "\u2212";

// Gives 1 for n of zero or less. A long long holds powers up to 18; the callers here ask for 10 at
// most.
long long Pow10(int n) {
  long long p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

std::string FormatDecimal(long long units, int scale) {
  bool negative = units < 0;
  // Negating in unsigned arithmetic is defined even for the lowest long long, whose positive value
  // would not fit the signed type.
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(units)
                                          : static_cast<unsigned long long>(units);
  std::string digits = std::to_string(magnitude);
  if (scale > 0) {
    // Zeros in front leave at least one digit before the comma: units 5 at scale 2 become "005",
    // then "0,05".
    if (static_cast<int>(digits.size()) <= scale)
      digits.insert(0, static_cast<std::size_t>(scale + 1) - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(scale), 1, ',');
  }
  return negative && magnitude != 0 ? std::string(kMinus) + digits : digits;
}

// Halves go away from zero, the way a reader rounds by hand.
long long DivideRounded(long long value, long long divisor) {
  // Division truncates toward zero and the remainder takes the sign of value, so the correction
  // steps away from zero. The divisor must be positive. For 153485 / 100 the quotient is 1534 and
  // the remainder 85; 170 >= 100 makes it 1535.
  long long q = value / divisor;
  long long r = value % divisor;
  if (2 * (r < 0 ? -r : r) >= divisor) q += value < 0 ? -1 : 1;
  return q;
}

bool FitsCp1251(char32_t cp) {
  // Decided before the "?" test below, or a genuine question mark would count as a character that
  // does not fit.
  if (cp < 0x80) return true;
  return Utf8ToCp1251(Utf32ToUtf8(std::u32string(1, cp))) != "?";
}

}  // namespace

std::optional<Decimal> ParseDecimal(std::string_view text) {
  Decimal d;
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  bool digitsBefore = false;
  bool point = false;
  bool digitsAfter = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    // A second point fails this test and is refused as a non-digit.
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    // Fifteen digits are far more than any measured value carries, and refusing more keeps
    // the conversions from overflowing.
    if (d.Units >= 100'000'000'000'000LL) return std::nullopt;
    d.Units = d.Units * 10 + (c - '0');
    (point ? digitsAfter : digitsBefore) = true;
    // Scale has no limit of its own: zeros after the point keep Units at 0 and so pass the digit
    // limit.
    if (point) ++d.Scale;
  }
  // Refuses an empty text, a bare sign, ".5" and "5.".
  if (!digitsBefore || (point && !digitsAfter)) return std::nullopt;
  if (negative) d.Units = -d.Units;
  return d;
}

std::optional<std::string> DecimalComma(std::string_view text) {
  std::optional<Decimal> d = ParseDecimal(text);
  if (!d) return std::nullopt;
  return FormatDecimal(d->Units, d->Scale);
}

std::optional<std::string> KelvinToCelsius(std::string_view kelvin) {
  std::optional<Decimal> k = ParseDecimal(kelvin);
  // The limit on Scale keeps the powers of ten below within a long long.
  if (!k || k->Scale > 12) return std::nullopt;
  int work = std::max(k->Scale, 2);
  // Both terms are brought to the same scale, at least 2 because 273.15 has two decimals. "453.7"
  // gives 45370 - 27315 = 18055, which is then rounded to one decimal as 1806.
  long long units = k->Units * Pow10(work - k->Scale) - 27315 * Pow10(work - 2);
  int shown = std::min(k->Scale, 2);
  return FormatDecimal(DivideRounded(units, Pow10(work - shown)), shown);
}

std::optional<std::string> AngstromToPicometres(std::string_view angstrom) {
  std::optional<Decimal> a = ParseDecimal(angstrom);
  if (!a) return std::nullopt;
  // A factor of 100 moves the point two places: "1.5" is 15 * 10 = 150, while "1.234" keeps its
  // units and drops to scale 1, "123,4".
  if (a->Scale <= 2) return FormatDecimal(a->Units * Pow10(2 - a->Scale), 0);
  return FormatDecimal(a->Units, a->Scale - 2);
}

std::string RomanNumeral(int n) {
  // Tens are written as repeated X, which holds only up to XXXIX.
  if (n < 1 || n > 39) return {};
  static constexpr std::array<std::string_view, 10> kUnits = {"",  "I",  "II",  "III",  "IV",
                                                              "V", "VI", "VII", "VIII", "IX"};
  return std::string(static_cast<std::size_t>(n / 10), 'X') +
         std::string(kUnits[static_cast<std::size_t>(n % 10)]);
}

std::string EscapeHtml(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // Going byte by byte is sound in UTF-8, where no byte of a multibyte character equals one of
  // these ASCII signs.
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string HtmlToCp1251(const std::string& utf8) {
  std::u32string points = Utf8ToUtf32(utf8);
  std::string kept;
  kept.reserve(utf8.size());
  for (char32_t cp : points) {
    if (FitsCp1251(cp))
      kept += Utf32ToUtf8(std::u32string(1, cp));
    else
      kept += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
  }
  return Utf8ToCp1251(kept);
}

namespace {

// "&#8722;" -> U+2212; anything else stays as it is.
std::u32string ResolveNumericReferences(const std::u32string& text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'&' && i + 2 < text.size() && text[i + 1] == U'#') {
      std::size_t j = i + 2;
      char32_t value = 0;
      // The bound on value stops the loop before a long run of digits can overflow; such a
      // reference is left as text.
      while (j < text.size() && text[j] >= U'0' && text[j] <= U'9' && value < 0x110000)
        value = value * 10 + (text[j++] - U'0');
      if (j > i + 2 && j < text.size() && text[j] == U';' && value < 0x110000) {
        out += value;
        // Leaves i on the semicolon, which the loop's own step then passes.
        i = j;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

bool Cp1251Holds(const std::string& utf8, const std::string& cp1251) {
  const std::string back = Cp1251ToUtf8(cp1251);
  // The code page's one unassigned byte, or a byte the reader cannot map, does not come back.
  if (Utf8ToCp1251(back) != cp1251) return false;
  // Both sides are resolved because the page may hold numeric references of its own, which would
  // otherwise look like differences.
  return ResolveNumericReferences(Utf8ToUtf32(back)) == ResolveNumericReferences(Utf8ToUtf32(utf8));
}

std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      // A CR LF pair stays one line end; a lone CR becomes one.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  // Empty text stays empty; "a" becomes "a" with CR LF.
  if (!out.empty() && (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0))
    out += "\r\n";
  return out;
}
