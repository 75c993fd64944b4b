#pragma once
// Figures and text as a Russian article prints them: decimal comma, Russian units, and HTML
// that survives code page 1251.

#include <optional>
#include <string>
#include <string_view>

// A plain decimal as the data writes it ("13.5984", "-0.5"), digits kept as they are.
struct Decimal {
  long long Units = 0;  // the value times 10^Scale
  int Scale = 0;        // digits after the point
};
std::optional<Decimal> ParseDecimal(std::string_view text);

// "13.5984" -> "13,5984"; empty unless the text is a plain decimal. Negative values take the
// minus sign U+2212, as Russian typesetting does.
std::optional<std::string> DecimalComma(std::string_view text);

// Kelvin to degrees Celsius, rounded to the precision of the kelvin figure and to no more than
// two decimals: "1808" -> "1535", "453.7" -> "180,6", "14.01" -> "−259,14".
std::optional<std::string> KelvinToCelsius(std::string_view kelvin);

// Ångström to picometres: "1.55" -> "155".
std::optional<std::string> AngstromToPicometres(std::string_view angstrom);

std::string RomanNumeral(int n);  // 1..39; empty outside

// Escapes &, <, > and " for text and attribute values.
std::string EscapeHtml(std::string_view utf8);

// UTF-8 page text to code page 1251 bytes: characters the code page lacks become numeric
// character references, so nothing is lost in the stored form.
std::string HtmlToCp1251(const std::string& utf8);

// Whether `cp1251` holds `utf8` whole: every byte a character of the code page, and the text,
// read back with its numeric character references resolved, the same as `utf8` resolved alike.
bool Cp1251Holds(const std::string& utf8, const std::string& cp1251);

// LF line ends to CR LF, with the last line ended too.
std::string WithCrLf(std::string_view text);
