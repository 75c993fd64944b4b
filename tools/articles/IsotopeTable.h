#pragma once
// The isotopes an article lists, and their figures as a Russian reader expects them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/articles/BodrIsotopes.h"

struct IsotopeRow {
  int MassNumber = 0;
  std::string Mass;       // "1,007825032"; empty where the data has no usable figure
  std::string Abundance;  // "99,9885&nbsp;%"; empty for an isotope not found in nature
  std::string HalfLife;   // "12,3&nbsp;лет", or "стабилен"; empty where unknown
  std::string Decays;     // "&alpha;&nbsp;100&nbsp;%"; HTML, empty for none
  bool Stable = false;
};

struct IsotopeList {
  std::vector<IsotopeRow> Natural;      // by mass number
  std::vector<IsotopeRow> Radioactive;  // the longest-lived of the rest, longest first
};

inline constexpr std::size_t kMostRadioactiveIsotopes = 8;

// `who` names the element in warnings. Leaves out, with a warning, what contradicts itself:
// decay likelinesses adding up to more than the whole, natural abundances that do not add up
// to the whole, an exact mass far from the mass number, a mass number given twice.
IsotopeList SelectIsotopes(const std::vector<BodrIsotope>& isotopes, const std::string& who,
                           std::vector<std::string>& warnings);

// A half-life in the largest of years, сут, ч, мин, с that it reaches, with a decimal comma.
// Years the data gives in years keep the data's digits ("4468000000" -> "4,468&nbsp;млрд
// лет"); a figure converted from seconds is rounded to three significant digits. HTML; empty
// unless the figure is a positive number.
std::optional<std::string> HalfLifeText(std::string_view figure, HalfLifeUnit unit);

// The half-life in seconds, for ordering; empty unless the figure is a positive number.
std::optional<double> HalfLifeSeconds(std::string_view figure, HalfLifeUnit unit);
