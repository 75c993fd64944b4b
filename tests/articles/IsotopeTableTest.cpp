// The isotope tables: which isotopes an article lists, in what order, and how their half-lives,
// abundances and decays read; what is left out when the data contradicts itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>

#include "elements/VyrPTMConst.h"
#include "tools/articles/BodrIsotopes.h"
#include "tools/articles/IsotopeTable.h"

namespace {

// Checks the path from an isotope's raw figures to the text of a table row, first with inputs
// written by hand, then with the real data file. HalfLifeText and HalfLifeSeconds are tried on
// single figures; SelectIsotopes sorts isotopes into a natural and a radioactive list and adds a
// line to the caller's warnings for what it leaves out as contradictory. For the real data the
// expected radioactive list is worked out again from the raw entries and compared, and a few
// well-known isotopes are checked word for word.
struct HalfLifeCase {
  const char* Figure;
  HalfLifeUnit Unit;
  const char* Text;  // nullptr: no half-life
};

// An empty figure is shown as a word, as otherwise the case would print only its unit.
void PrintTo(const HalfLifeCase& c, std::ostream* os) {
  *os << (*c.Figure ? c.Figure : "empty") << (c.Unit == HalfLifeUnit::Years ? " y" : " s");
}

class HalfLifeTextTest : public testing::TestWithParam<HalfLifeCase> {};

TEST_P(HalfLifeTextTest, InTheUnitAReaderUnderstands) {
  const HalfLifeCase& c = GetParam();
  std::optional<std::string> text = HalfLifeText(c.Figure, c.Unit);
  // A figure without a usable value must be refused by both functions, since callers may use the
  // seconds for ordering and the text for display. The text is dereferenced only when the check
  // fails, and then it has a value.
  if (!c.Text) {
    EXPECT_FALSE(text) << *text;
    EXPECT_FALSE(HalfLifeSeconds(c.Figure, c.Unit));
    return;
  }
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, c.Text);
}

constexpr HalfLifeUnit kS = HalfLifeUnit::Seconds;
constexpr HalfLifeUnit kY = HalfLifeUnit::Years;

INSTANTIATE_TEST_SUITE_P(
    Figures, HalfLifeTextTest,
    testing::Values(
        // Tritium, given in seconds: three significant digits of the years.
        HalfLifeCase{"3.88839e+08", kS, "12,3&nbsp;лет"},
        // Given in years: the data's own digits, in thousands, millions, billions.
        HalfLifeCase{"4468000000", kY, "4,468&nbsp;млрд&nbsp;лет"},
        HalfLifeCase{"703800000", kY, "703,8&nbsp;млн&nbsp;лет"},
        HalfLifeCase{"245000", kY, "245&nbsp;тыс.&nbsp;лет"},
        HalfLifeCase{"75380", kY, "75,38&nbsp;тыс.&nbsp;лет"},
        HalfLifeCase{"5730", kY, "5730&nbsp;лет"},
        // Whole years take the noun's case.
        HalfLifeCase{"444", kY, "444&nbsp;года"}, HalfLifeCase{"1.401e10", kS, "444&nbsp;года"},
        HalfLifeCase{"21", kY, "21&nbsp;год"}, HalfLifeCase{"11", kY, "11&nbsp;лет"},
        HalfLifeCase{"12", kY, "12&nbsp;лет"}, HalfLifeCase{"3", kY, "3&nbsp;года"},
        HalfLifeCase{"140000000000000000", kY, "1,4\u00b710<sup>17</sup>&nbsp;лет"},
        HalfLifeCase{"1.03312e+12", kS, "32,7&nbsp;тыс.&nbsp;лет"},  // protactinium-231
        HalfLifeCase{"433123", kS, "5,01&nbsp;сут"},                 // bismuth-210
        HalfLifeCase{"4176", kS, "1,16&nbsp;ч"}, HalfLifeCase{"612", kS, "10,2&nbsp;мин"},
        HalfLifeCase{"0.119", kS, "0,119&nbsp;с"}, HalfLifeCase{"0.0012", kS, "0,0012&nbsp;с"},
        HalfLifeCase{"2e-08", kS, "2\u00b710<sup>\u22128</sup>&nbsp;с"},
        HalfLifeCase{"7.6e-22", kS, "7,6\u00b710<sup>\u221222</sup>&nbsp;с"},
        // Rounding that reaches the next unit moves up to it.
        HalfLifeCase{"59.97", kS, "1&nbsp;мин"}, HalfLifeCase{"86399.9", kS, "1&nbsp;сут"},
        HalfLifeCase{"31556900", kS, "365&nbsp;сут"}, HalfLifeCase{"31556926", kS, "1&nbsp;год"},
        HalfLifeCase{"3.101e7", kS, "359&nbsp;сут"}, HalfLifeCase{"3.201e7", kS, "1,01&nbsp;лет"},
        // Less than a year given in years is converted like seconds.
        HalfLifeCase{"0.5", kY, "180&nbsp;сут"}, HalfLifeCase{"68", kS, "1,1&nbsp;мин"},
        HalfLifeCase{"", kS, nullptr}, HalfLifeCase{"0", kY, nullptr},
        HalfLifeCase{"0.0e+00", kS, nullptr}, HalfLifeCase{"-5", kS, nullptr},
        HalfLifeCase{"abc", kS, nullptr}, HalfLifeCase{"1e", kS, nullptr},
        HalfLifeCase{"1.2.3", kS, nullptr}, HalfLifeCase{"1e+9999", kS, nullptr},
        HalfLifeCase{"1e-9999", kS, nullptr}));

// The defaults stand for what the data does not give. An empty abundance makes the isotope a
// candidate for the radioactive list, and an empty half-life then keeps it out of that list as
// well.
BodrIsotope Isotope(int z, int a, const char* mass, const char* abundance = "",
                    const char* halfLife = "", HalfLifeUnit unit = kS,
                    std::vector<IsotopeDecay> decays = {}) {
  BodrIsotope iso;
  iso.Number = z;
  iso.MassNumber = a;
  iso.ExactMass = mass;
  iso.Abundance = abundance;
  iso.HalfLife = halfLife;
  iso.Unit = unit;
  iso.Decays = std::move(decays);
  return iso;
}

TEST(SelectIsotopes, NaturalByMassNumberThenTheLongestLivedOfTheRest) {
  // Neither group of candidates comes in its final order by chance: the radioactive ones stand as
  // 38, 42, 37 and must come out as 42, 38, 37 by half-life. The three natural shares add up to
  // exactly 100, so no warning is due.
  std::vector<BodrIsotope> isotopes = {
      Isotope(19, 39, "38.96370668", "93.2581"),
      Isotope(19, 40, "39.96399848", "0.0117", "1277000000", kY,
              {{DecayMode::BetaMinus, "89.33"}, {DecayMode::ElectronCapture, "10.67"}}),
      Isotope(19, 41, "40.96182576", "6.7302"),
      Isotope(19, 38, "37.9690812", "", "458.16", kS, {{DecayMode::BetaPlus, "100.0"}}),
      Isotope(19, 42, "41.96240281", "", "44496", kS, {{DecayMode::BetaMinus, "100.0"}}),
      Isotope(19, 37, "36.97337589", "", "1.226", kS),
      Isotope(19, 36, "35.9813", ""),  // no half-life known: not listed
  };
  std::vector<std::string> warnings;
  IsotopeList list = SelectIsotopes(isotopes, "K", warnings);
  EXPECT_TRUE(warnings.empty());
  ASSERT_EQ(list.Natural.size(), 3u);
  EXPECT_EQ(list.Natural[0].MassNumber, 39);
  EXPECT_EQ(list.Natural[0].Abundance, "93,2581&nbsp;%");
  EXPECT_EQ(list.Natural[0].HalfLife, "стабилен");
  EXPECT_TRUE(list.Natural[0].Stable);
  // Potassium-40 has a half-life and still belongs to the natural list: the abundance decides the
  // list, the half-life only whether the row counts as stable.
  EXPECT_EQ(list.Natural[1].MassNumber, 40);
  EXPECT_FALSE(list.Natural[1].Stable);
  EXPECT_EQ(list.Natural[1].HalfLife, "1,277&nbsp;млрд&nbsp;лет");
  EXPECT_EQ(list.Natural[1].Decays,
            "&beta;<sup>&minus;</sup>&nbsp;89,33&nbsp;%, электронный захват&nbsp;10,67&nbsp;%");
  EXPECT_EQ(list.Natural[1].Mass, "39,96399848");
  ASSERT_EQ(list.Radioactive.size(), 3u);
  EXPECT_EQ(list.Radioactive[0].MassNumber, 42);
  // 44496 s / 3600 is 12.36 hours, rounded to three digits.
  EXPECT_EQ(list.Radioactive[0].HalfLife, "12,4&nbsp;ч");
  EXPECT_EQ(list.Radioactive[1].MassNumber, 38);
  EXPECT_EQ(list.Radioactive[1].Decays, "&beta;<sup>+</sup>&nbsp;100&nbsp;%");
  EXPECT_EQ(list.Radioactive[2].MassNumber, 37);
  // Unknown decays leave an empty text; the isotope is listed all the same because its half-life
  // is known.
  EXPECT_EQ(list.Radioactive[2].Decays, "");
  EXPECT_EQ(list.Radioactive[2].Abundance, "");
}

TEST(SelectIsotopes, AtMostEightRadioactive) {
  std::vector<BodrIsotope> isotopes;
  // Twenty isotopes whose half-lives grow with the mass number, from 900 s to 1090 s. The input
  // runs from shortest to longest, so taking the first ones without sorting would give the wrong
  // rows.
  for (int a = 90; a < 110; ++a)
    isotopes.push_back(
        Isotope(43, a, (std::to_string(a) + ".1").c_str(), "", std::to_string(a * 10).c_str()));
  std::vector<std::string> warnings;
  IsotopeList list = SelectIsotopes(isotopes, "Tc", warnings);
  EXPECT_TRUE(list.Natural.empty());
  ASSERT_EQ(list.Radioactive.size(), kMostRadioactiveIsotopes);
  // The longest-lived comes first: 109, then 108, and so on down.
  for (std::size_t i = 0; i < list.Radioactive.size(); ++i)
    EXPECT_EQ(list.Radioactive[i].MassNumber, 109 - static_cast<int>(i));
}

TEST(SelectIsotopes, LeavesOutWhatContradictsItself) {
  std::vector<BodrIsotope> isotopes = {
      // Sodium-22 in the data: positron emission 100 % and electron capture 100 %.
      Isotope(11, 22, "21.9944364", "", "8.20535e+07", kS,
              {{DecayMode::BetaPlus, "100.0"}, {DecayMode::ElectronCapture, "100.0"}}),
      Isotope(11, 23, "22.9897692809", "100"),
      Isotope(11, 23, "22.99", "", "5", kS),  // the same mass number again
      Isotope(11, 24, "30.1", "", "53852", kS, {{DecayMode::BetaMinus, "abc"}}),
  };
  std::vector<std::string> warnings;
  IsotopeList list = SelectIsotopes(isotopes, "Na", warnings);
  // Of two entries with mass number 23 the first is kept; the second appears in neither list,
  // though it has a half-life.
  ASSERT_EQ(list.Natural.size(), 1u);
  EXPECT_EQ(list.Natural[0].Abundance, "100&nbsp;%");
  ASSERT_EQ(list.Radioactive.size(), 2u);
  EXPECT_EQ(list.Radioactive[0].MassNumber, 22);
  // Two shares of 100 % make 200 %, so both numbers are dropped, but the decay modes themselves
  // remain.
  EXPECT_EQ(list.Radioactive[0].Decays, "&beta;<sup>+</sup>, электронный захват");
  EXPECT_EQ(list.Radioactive[0].HalfLife, "2,6&nbsp;лет");
  EXPECT_EQ(list.Radioactive[1].MassNumber, 24);
  EXPECT_EQ(list.Radioactive[1].Mass, "");  // 30.1 for mass number 24
  EXPECT_EQ(list.Radioactive[1].Decays, "&beta;<sup>&minus;</sup>");
  // One each for sodium-22's shares, the repeated 23, the mass of sodium-24 and its unreadable
  // share.
  EXPECT_EQ(warnings.size(), 4u);
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // prefix.
  for (const std::string& w : warnings) EXPECT_EQ(w.rfind("Na, isotope ", 0), 0u) << w;
}

TEST(SelectIsotopes, AbundancesThatDoNotMakeTheWholeAreLeftOut) {
  std::vector<std::string> warnings;
  // The shares make 75 + 92.41 = 167.41 %. Nothing tells which one is wrong, so both go, with one
  // warning for the element rather than one for each isotope.
  IsotopeList list = SelectIsotopes({Isotope(3, 6, "6.015", "75"), Isotope(3, 7, "7.016", "92.41")},
                                    "Li", warnings);
  ASSERT_EQ(list.Natural.size(), 2u);  // still natural, the shares unknown
  EXPECT_EQ(list.Natural[0].Abundance, "");
  EXPECT_EQ(list.Natural[1].Abundance, "");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("natural abundances add up to"), std::string::npos);
}

// The real data, read once for the whole suite.
class IsotopeData : public testing::Test {
 protected:
  static void SetUpTestSuite() { data_ = ReadBodrIsotopes(PELORIN_BODR_ISOTOPES); }
  // at() throws for an element the data lacks. The symbol is passed along because the warnings
  // begin with it.
  static IsotopeList List(int n, std::vector<std::string>& warnings) {
    return SelectIsotopes(data_.Elements.at(n), ElementTable(n).Symbol, warnings);
  }
  static inline BodrIsotopeData data_;
};

TEST_F(IsotopeData, EveryElementsListsHoldTogether) {
  for (int n = 1; n <= ElementCount; ++n) {
    ASSERT_EQ(data_.Elements.count(n), 1u) << n;
    std::vector<std::string> warnings;
    IsotopeList list = List(n, warnings);
    // Strictly rising neighbours prove both the order and that no mass number appears twice.
    // Starting at 1 also copes with an empty list.
    for (std::size_t i = 1; i < list.Natural.size(); ++i)
      EXPECT_LT(list.Natural[i - 1].MassNumber, list.Natural[i].MassNumber) << n;
    for (const IsotopeRow& r : list.Natural) {
      EXPECT_FALSE(r.Abundance.empty()) << n;
      // Holds in both directions: a stable row must carry the word, and a row with a half-life
      // must not.
      EXPECT_EQ(r.Stable, r.HalfLife == "стабилен") << n;
    }

    // The candidates: not natural, with a half-life.
    std::map<int, double> candidates;
    // Works out from the raw entries which isotopes could be listed, without the help of
    // SelectIsotopes, so the two results can be compared.
    for (const BodrIsotope& iso : data_.Elements.at(n)) {
      EXPECT_EQ(iso.Number, n);
      std::optional<double> t = HalfLifeSeconds(iso.HalfLife, iso.Unit);
      if (t && iso.Abundance.empty()) candidates[iso.MassNumber] = *t;
    }
    ASSERT_EQ(list.Radioactive.size(), std::min(candidates.size(), kMostRadioactiveIsotopes)) << n;
    // Infinity lets the first row pass whatever its half-life; after that the variable holds the
    // half-life of the row before.
    double shortestListed = INFINITY;
    for (const IsotopeRow& r : list.Radioactive) {
      // Has to be fatal, as the at() in the next line would throw for a row that is no candidate.
      // Since listed rows are erased below, a row listed twice fails here too.
      ASSERT_EQ(candidates.count(r.MassNumber), 1u) << n << "-" << r.MassNumber;
      const double t = candidates.at(r.MassNumber);
      EXPECT_LE(t, shortestListed) << n << "-" << r.MassNumber << ": out of order";
      shortestListed = t;
      EXPECT_FALSE(r.Stable) << n;
      EXPECT_FALSE(r.HalfLife.empty()) << n << "-" << r.MassNumber;
      // What remains after the loop are the candidates that were left out.
      candidates.erase(r.MassNumber);
    }
    // No isotope left out may live longer than the last one listed; equal half-lives are allowed.
    // When all the candidates fit, nothing remains and the loop does not run.
    for (const auto& [massNumber, t] : candidates)
      EXPECT_LE(t, shortestListed) << n << "-" << massNumber << " outlives a listed isotope";
  }
}

// Natural picks the list to search, so an isotope that lands in the wrong one is not found. An
// empty text means that the row must have none.
struct KnownIsotope {
  int Number;
  int MassNumber;
  bool Natural;
  const char* Abundance;
  const char* HalfLife;
  const char* Decays;
};

void PrintTo(const KnownIsotope& k, std::ostream* os) {
  *os << ElementTable(k.Number).Symbol << k.MassNumber;
}

class KnownIsotopeTest : public IsotopeData, public testing::WithParamInterface<KnownIsotope> {};

TEST_P(KnownIsotopeTest, ReadsAsTheDataSays) {
  const KnownIsotope& k = GetParam();
  std::vector<std::string> warnings;
  IsotopeList list = List(k.Number, warnings);
  // A reference into list, which therefore has to outlive the search and the checks on the row.
  const std::vector<IsotopeRow>& rows = k.Natural ? list.Natural : list.Radioactive;
  auto it = std::find_if(rows.begin(), rows.end(),
                         [&](const IsotopeRow& r) { return r.MassNumber == k.MassNumber; });
  // Fatal because the lines below dereference the iterator.
  ASSERT_NE(it, rows.end());
  EXPECT_EQ(it->Abundance, k.Abundance);
  EXPECT_EQ(it->HalfLife, k.HalfLife);
  EXPECT_EQ(it->Decays, k.Decays);
}

// Abundances keep the data's digits, so uranium-235 reads 0,7200 with its zeros. The technetium
// and carbon rows have no abundance, since those isotopes are looked up among the radioactive
// ones.
INSTANTIATE_TEST_SUITE_P(
    Bodr, KnownIsotopeTest,
    testing::Values(
        KnownIsotope{1, 1, true, "99,9885&nbsp;%", "стабилен", ""},
        KnownIsotope{1, 2, true, "0,0115&nbsp;%", "стабилен", ""},
        KnownIsotope{1, 3, false, "", "12,3&nbsp;лет", "&beta;<sup>&minus;</sup>&nbsp;100&nbsp;%"},
        KnownIsotope{92, 238, true, "99,2745&nbsp;%", "4,468&nbsp;млрд&nbsp;лет",
                     "&alpha;&nbsp;100&nbsp;%"},
        KnownIsotope{92, 235, true, "0,7200&nbsp;%", "703,8&nbsp;млн&nbsp;лет",
                     "&alpha;&nbsp;100&nbsp;%"},
        KnownIsotope{43, 97, false, "", "2,6&nbsp;млн&nbsp;лет",
                     "электронный захват&nbsp;100&nbsp;%"},
        KnownIsotope{43, 99, false, "", "211,1&nbsp;тыс.&nbsp;лет",
                     "&beta;<sup>&minus;</sup>&nbsp;100&nbsp;%"},
        KnownIsotope{26, 56, true, "91,754&nbsp;%", "стабилен", ""},
        KnownIsotope{6, 14, false, "", "5730&nbsp;лет", "&beta;<sup>&minus;</sup>&nbsp;100&nbsp;%"},
        KnownIsotope{19, 40, true, "0,0117&nbsp;%", "1,277&nbsp;млрд&nbsp;лет",
                     "&beta;<sup>&minus;</sup>&nbsp;89,33&nbsp;%, электронный "
                     "захват&nbsp;10,67&nbsp;%"}));

// The natural list may be empty, but the radioactive one must not be, or the article would have no
// isotopes to show.
TEST_F(IsotopeData, TechnetiumAndPromethiumHaveNoNaturalIsotope) {
  for (int n : {43, 61}) {
    std::vector<std::string> warnings;
    IsotopeList list = List(n, warnings);
    EXPECT_TRUE(list.Natural.empty()) << n;
    EXPECT_FALSE(list.Radioactive.empty()) << n;
  }
  std::vector<std::string> warnings;
  // Hydrogen and tin are the counterexamples: they show that the natural list is not empty for
  // every element.
  EXPECT_EQ(List(1, warnings).Natural.size(), 2u);
  EXPECT_EQ(List(50, warnings).Natural.size(), 10u);  // tin
}

}  // namespace
