/*
 * Turns raw isotope records into the two lists an article prints, with figures already formatted
 * as Russian HTML. SelectIsotopes drops repeated mass numbers, splits the rest into natural and
 * radioactive, and has MakeRow format what is kept. Time figures pass through Significand, a
 * decimal digit string with an exponent, so the data's own digits reach the page without a trip
 * through binary floating point; doubles serve for comparing, converting and rounding. Problems in
 * the data become entries in the caller's warnings vector, and the doubtful figure is left out
 * while the isotope stays.
 */
#include "tools/articles/IsotopeTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "tools/articles/RussianText.h"

namespace {

constexpr std::string_view kMinus = "\u2212";
// The year of the nuclear data tables: 365.2422 days.
constexpr double kSecondsPerYear = 31556925.97;

// value = Digits x 10^Exponent, Digits without leading or trailing zeros.
struct Significand {
  std::string Digits;
  int Exponent = 0;
  // Needs Digits to be non-empty, which ParseScientific ensures by refusing zero. 4468000000 is
  // held as "4468" and 6, so its order is 4 - 1 + 6 = 9.
  int Order() const { return static_cast<int>(Digits.size()) - 1 + Exponent; }  // floor(log10)
};

// "3.88839e+08", "4468000000", "0.119"; positive figures only.
std::optional<Significand> ParseScientific(std::string_view text) {
  Significand s;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '+') ++i;
  bool point = false, any = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      any = true;
      // Leading zeros count towards this limit too. Together with the exponent limit below it
      // keeps Value finite and above zero.
      if (s.Digits.size() > 30) return std::nullopt;
      s.Digits += c;
      // A digit after the point shifts the exponent down: "3.88839e+08" gives 388839 with -5, and
      // the written exponent then makes it 3.
      if (point) --s.Exponent;
    } else {
      return std::nullopt;
    }
  }
  if (!any) return std::nullopt;
  if (i < text.size()) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    int e = 0;
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      // The limit is tested after each digit, so a long exponent is refused before the int can
      // overflow.
      e = e * 10 + (text[i] - '0');
      // Far beyond any time there is, and within what a double holds.
      if (e > 200) return std::nullopt;
    }
    s.Exponent += negative ? -e : e;
  }
  const std::size_t first = s.Digits.find_first_not_of('0');
  if (first == std::string::npos) return std::nullopt;  // zero
  // Leading zeros go without touching the exponent, since they add nothing to the value; each
  // trailing zero removed below must raise it by one. The zero test above guarantees that a
  // nonzero digit stops that loop.
  s.Digits.erase(0, first);
  while (s.Digits.back() == '0') {
    s.Digits.pop_back();
    ++s.Exponent;
  }
  return s;
}

double Value(const Significand& s) {
  return std::stod(s.Digits) * std::pow(10.0, s.Exponent);
}

// The digits as a plain decimal, the value divided by 10^shift.
std::string Plain(const Significand& s, int shift) {
  const int e = s.Exponent - shift;
  if (e >= 0) return s.Digits + std::string(static_cast<std::size_t>(e), '0');
  // The number of digits before the comma. For 4468 with exponent 6 and shift 9, e is -3 and point
  // is 1: "4,468". For 5 with exponent -3 and shift 0, point is -2, so two zeros follow the comma:
  // "0,005".
  const int point = static_cast<int>(s.Digits.size()) + e;
  if (point <= 0) return "0," + std::string(static_cast<std::size_t>(-point), '0') + s.Digits;
  return s.Digits.substr(0, static_cast<std::size_t>(point)) + "," +
         s.Digits.substr(static_cast<std::size_t>(point));
}

// "2,2&middot;10<sup>15</sup>" for figures too large or too small to read as decimals.
std::string Power(const Significand& s) {
  std::string mantissa = s.Digits.substr(0, 1);
  if (s.Digits.size() > 1) mantissa += "," + s.Digits.substr(1);
  const int order = s.Order();
  return mantissa + "\u00b710<sup>" + (order < 0 ? std::string(kMinus) : std::string()) +
         std::to_string(std::abs(order)) + "</sup>";
}

// Rounds to `digits` significant digits by printing and parsing back, which also strips the
// padding: 59.97 at three digits prints as 6.00e+01 and becomes 6 with exponent 1. Empty for zero
// and for infinity.
std::optional<Significand> Rounded(double value, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
  return ParseScientific(buffer);
}

// A whole number of years takes the noun's case: 1 год, 444 года, 5730 лет. A fraction keeps
// "лет", as the unit of a table reads ("12,3 лет").
const char* YearsNoun(const Significand& s) {
  if (s.Exponent < 0) return "лет";
  // Years calls this only below 10000, so n stays small. The teens are the exception to the
  // last-digit rule: 21 takes "год" but 11 takes "лет".
  long long n = std::stoll(s.Digits);
  for (int i = 0; i < s.Exponent; ++i) n *= 10;
  if (n % 10 == 1 && n % 100 != 11) return "год";
  if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) return "года";
  return "лет";
}

// Chooses the scale by order of magnitude and keeps all digits: 5730 has order 3 and is printed
// whole, 24110 has order 4 and becomes 24,11 тыс.
std::string Years(const Significand& s) {
  const int order = s.Order();
  if (order < 4) return Plain(s, 0) + "&nbsp;" + YearsNoun(s);
  if (order < 6) return Plain(s, 3) + "&nbsp;тыс.&nbsp;лет";
  if (order < 9) return Plain(s, 6) + "&nbsp;млн&nbsp;лет";
  if (order < 12) return Plain(s, 9) + "&nbsp;млрд&nbsp;лет";
  return Power(s) + "&nbsp;лет";
}

struct TimeUnit {
  const char* Name;
  double Seconds;
};
// Must stay in ascending order and begin with the second: HalfLifeText climbs the table while the
// next unit is reached, and shows anything under a minute in the first one.
constexpr TimeUnit kUnits[] = {{"с", 1}, {"мин", 60}, {"ч", 3600}, {"сут", 86400}};

// "100.0" -> "100": the data pads whole percentages.
std::string TrimZeros(std::string figure) {
  // Without a point the zeros are part of the number; trimming "100" would leave "1".
  if (figure.find('.') == std::string::npos) return figure;
  while (!figure.empty() && figure.back() == '0') figure.pop_back();
  if (!figure.empty() && figure.back() == '.') figure.pop_back();
  return figure;
}

const char* ModeHtml(DecayMode mode) {
  switch (mode) {
    case DecayMode::Alpha:
      return "&alpha;";
    case DecayMode::BetaMinus:
      return "&beta;<sup>&minus;</sup>";
    case DecayMode::BetaPlus:
      return "&beta;<sup>+</sup>";
    case DecayMode::ElectronCapture:
      return "электронный захват";
  }
  return "";
}

std::string Percent(const std::string& figure) {
  std::optional<std::string> text = DecimalComma(figure);
  return text ? *text + "&nbsp;%" : std::string();
}

std::string IsotopeName(const std::string& who, int massNumber) {
  return who + ", isotope " + std::to_string(massNumber);
}

std::string DecaysHtml(const BodrIsotope& iso, const std::string& who,
                       std::vector<std::string>& warnings) {
  double sum = 0;
  bool percentages = true;
  for (const IsotopeDecay& d : iso.Decays) {
    if (d.Likeliness.empty()) continue;
    std::optional<Decimal> p = ParseDecimal(d.Likeliness);
    if (!p || p->Units < 0) {
      warnings.push_back(IsotopeName(who, iso.MassNumber) + ": decay likeliness \"" + d.Likeliness +
                         "\" is not a percentage; percentages left out");
      // One unreadable figure withdraws the percentages of all the isotope's modes, since the sum
      // can no longer be checked. The modes are still listed.
      percentages = false;
      break;
    }
    sum += static_cast<double>(p->Units) / std::pow(10.0, p->Scale);
  }
  // Two modes each "100 %" (sodium-22's positron emission and electron capture) cannot both
  // hold; the modes stand, the shares are not known.
  if (percentages && sum > 100.05) {
    warnings.push_back(IsotopeName(who, iso.MassNumber) +
                       ": decay likelinesses add up to more than 100 %; percentages left out");
    percentages = false;
  }
  std::string html;
  for (const IsotopeDecay& d : iso.Decays) {
    if (!html.empty()) html += ", ";
    html += ModeHtml(d.Mode);
    if (percentages && !d.Likeliness.empty()) html += "&nbsp;" + Percent(TrimZeros(d.Likeliness));
  }
  return html;
}

IsotopeRow MakeRow(const BodrIsotope& iso, const std::string& who,
                   std::vector<std::string>& warnings) {
  IsotopeRow row;
  row.MassNumber = iso.MassNumber;
  if (std::optional<Decimal> m = ParseDecimal(iso.ExactMass); m && m->Units > 0) {
    const double mass = static_cast<double>(m->Units) / std::pow(10.0, m->Scale);
    if (std::abs(mass - iso.MassNumber) > 0.5)
      warnings.push_back(IsotopeName(who, iso.MassNumber) + ": exact mass " + iso.ExactMass +
                         " is far from the mass number; left out");
    else
      row.Mass = *DecimalComma(iso.ExactMass);
  }
  // Needs both to be absent. An isotope with decay modes but no usable half-life is not called
  // stable; its HalfLife stays empty.
  row.Stable = iso.HalfLife.empty() && iso.Decays.empty();
  if (row.Stable)
    row.HalfLife = "стабилен";
  else if (auto t = HalfLifeText(iso.HalfLife, iso.Unit))
    row.HalfLife = *t;
  row.Decays = DecaysHtml(iso, who, warnings);
  return row;
}

}  // namespace

std::optional<double> HalfLifeSeconds(std::string_view figure, HalfLifeUnit unit) {
  std::optional<Significand> s = ParseScientific(figure);
  if (!s) return std::nullopt;
  const double seconds = Value(*s) * (unit == HalfLifeUnit::Years ? kSecondsPerYear : 1.0);
  if (!std::isfinite(seconds) || seconds <= 0) return std::nullopt;
  return seconds;
}

std::optional<std::string> HalfLifeText(std::string_view figure, HalfLifeUnit unit) {
  std::optional<Significand> s = ParseScientific(figure);
  if (!s) return std::nullopt;
  if (unit == HalfLifeUnit::Years && Value(*s) >= 1) return Years(*s);

  // Seconds carry more digits than the evaluations they were converted from: three at most are
  // kept, as many as the data gives below that (68 s is 1,1 мин, not 1,13), and two at least,
  // since a converted figure needs them (0,5 years are 180 сут, not 200).
  const int digits = std::clamp(static_cast<int>(s->Digits.size()), 2, 3);
  // Holds a value whenever the parse above succeeded, because the limits in ParseScientific keep
  // the product finite and positive.
  double seconds = *HalfLifeSeconds(figure, unit);
  if (seconds >= kSecondsPerYear) {
    std::optional<Significand> y = Rounded(seconds / kSecondsPerYear, digits);
    return y ? std::optional<std::string>(Years(*y)) : std::nullopt;
  }
  if (seconds < 0.001) {
    std::optional<Significand> r = Rounded(seconds, digits);
    return r ? std::optional<std::string>(Power(*r) + "&nbsp;с") : std::nullopt;
  }
  std::size_t u = 0;
  while (u + 1 < std::size(kUnits) && seconds >= kUnits[u + 1].Seconds) ++u;
  for (;;) {
    std::optional<Significand> r = Rounded(seconds / kUnits[u].Seconds, digits);
    if (!r) return std::nullopt;
    // 59.97 s rounds to 60,0 s, which reads as "1 мин": the rounded figure moves up a unit.
    const double next = u + 1 < std::size(kUnits) ? kUnits[u + 1].Seconds : kSecondsPerYear;
    // The slack absorbs floating-point error in the product, which could otherwise fall just short
    // of the next unit. For 59.97 s the rounded 60 reaches it, seconds becomes exactly 60, and the
    // next pass prints 1 мин. Each repeat moves up a unit, so the loop ends.
    if (Value(*r) * kUnits[u].Seconds >= next * (1 - 1e-12)) {
      seconds = Value(*r) * kUnits[u].Seconds;
      if (u + 1 < std::size(kUnits)) {
        ++u;
        continue;
      }
      std::optional<Significand> y = Rounded(seconds / kSecondsPerYear, digits);
      return y ? std::optional<std::string>(Years(*y)) : std::nullopt;
    }
    return Plain(*r, 0) + "&nbsp;" + kUnits[u].Name;
  }
}

IsotopeList SelectIsotopes(const std::vector<BodrIsotope>& isotopes, const std::string& who,
                           std::vector<std::string>& warnings) {
  // Orders the isotopes by mass number, which gives Natural its order, and keeps the first of a
  // repeated number. The pointers refer into `isotopes` and are not kept after the call.
  std::map<int, const BodrIsotope*> byMass;
  for (const BodrIsotope& iso : isotopes) {
    if (!byMass.emplace(iso.MassNumber, &iso).second)
      warnings.push_back(IsotopeName(who, iso.MassNumber) + ": given twice; the second left out");
  }

  IsotopeList list;
  double abundance = 0;
  std::vector<std::pair<double, const BodrIsotope*>> radioactive;
  for (const auto& [massNumber, iso] : byMass) {
    std::optional<Decimal> a = ParseDecimal(iso->Abundance);
    // A positive abundance makes the isotope natural even if it decays. Zero or no abundance sends
    // it on to the half-life test, and without a usable half-life it appears in neither list.
    if (a && a->Units > 0) {
      IsotopeRow row = MakeRow(*iso, who, warnings);
      row.Abundance = Percent(iso->Abundance);
      abundance += static_cast<double>(a->Units) / std::pow(10.0, a->Scale);
      list.Natural.push_back(row);
      continue;
    }
    if (!iso->Abundance.empty() && !a)
      warnings.push_back(IsotopeName(who, massNumber) + ": abundance \"" + iso->Abundance +
                         "\" is not a number; left out");
    if (std::optional<double> t = HalfLifeSeconds(iso->HalfLife, iso->Unit))
      radioactive.emplace_back(*t, iso);
  }
  // The shares of one element's natural isotopes make up the whole; rounding in the data's last
  // digits is all the slack there is.
  if (!list.Natural.empty() && std::abs(abundance - 100) > 0.5) {
    warnings.push_back(who + ": natural abundances add up to " + std::to_string(abundance) +
                       " %; left out");
    for (IsotopeRow& row : list.Natural) row.Abundance.clear();
  }
  // Stable, so equal half-lives stay in order of mass number.
  std::stable_sort(radioactive.begin(), radioactive.end(),
                   [](const auto& x, const auto& y) { return x.first > y.first; });
  // Rows are made only after the cut, so isotopes beyond the limit add no warnings about their
  // masses or decays.
  for (std::size_t i = 0; i < radioactive.size() && i < kMostRadioactiveIsotopes; ++i)
    list.Radioactive.push_back(MakeRow(*radioactive[i].second, who, warnings));
  return list;
}
