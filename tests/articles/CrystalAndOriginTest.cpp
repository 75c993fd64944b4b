// The crystal lattice in Russian words and the cell's figures, the space group's symbol, and the
// Russian sentences for the name's origin and the discovery country.

#include <gtest/gtest.h>

#include <ostream>

#include "elements/VyrPTMConst.h"
#include "tools/articles/BodrCrystals.h"
#include "tools/articles/BodrElements.h"
#include "tools/articles/CrystalLattice.h"
#include "tools/articles/NameOrigins.h"

namespace {

// Checks the text an article gives on an element's crystal, the origin of its name and its
// discovery countries. Crystal records are read from the data files, with the space groups loaded
// first because the crystal reader needs them, and DescribeCrystal turns each record into Russian
// wording and formatted figures. Hand-made cells then show what is dropped when the figures
// disagree. The name and country tests run over every element, so new or altered English text in
// the data shows up here as a failure.
TEST(SpaceGroupSymbol, ScrewAxesAsIndicesAndInversionsWithABar) {
  // A second digit within one token is a screw index and becomes a subscript, so "63" gives 6 with
  // a small 3. Digits in separate tokens stay full size: "P 31 2 1" below has one subscript
  // followed by a plain 21.
  EXPECT_EQ(SpaceGroupSymbolHtml("P 63/m m c"), "P6<sub>3</sub>/mmc");
  EXPECT_EQ(SpaceGroupSymbolHtml("I m -3 m"), "Im<span class=\"bar\">3</span>m");
  EXPECT_EQ(SpaceGroupSymbolHtml("F d -3 m"), "Fd<span class=\"bar\">3</span>m");
  EXPECT_EQ(SpaceGroupSymbolHtml("I 41/a m d"), "I4<sub>1</sub>/amd");
  EXPECT_EQ(SpaceGroupSymbolHtml("P 31 2 1"), "P3<sub>1</sub>21");
  EXPECT_EQ(SpaceGroupSymbolHtml("P -1"), "P<span class=\"bar\">1</span>");
  EXPECT_EQ(SpaceGroupSymbolHtml("C 2/m"), "C2/m");
  EXPECT_EQ(SpaceGroupSymbolHtml("P <b>"), "P&lt;b&gt;");
}

struct LatticeCase {
  int Number;
  const char* Lattice;
  const char* SpaceGroup;
  const char* Edges;
  // An empty string means the angles must be left out, and the test then also demands a warning.
  const char* Angles;
};

void PrintTo(const LatticeCase& c, std::ostream* os) {
  *os << ElementTable(c.Number).Symbol;
}

// The files are read once per suite, not once per test, and kept in a static member. The tests
// share that copy and must only read it; a change made in one would reach the others.
class CrystalData : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    data_ = ReadBodrCrystals(PELORIN_BODR_CRYSTALS, ReadBodrSpaceGroups(PELORIN_BODR_SPACE_GROUPS));
  }
  static inline BodrCrystalData data_;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from CrystalData.
class LatticeTest : public CrystalData, public testing::WithParamInterface<LatticeCase> {};

TEST_P(LatticeTest, FromTheSpaceGroupAndTheCell) {
  const LatticeCase& c = GetParam();
  ASSERT_EQ(data_.Elements.count(c.Number), 1u);
  std::vector<std::string> warnings;
  std::optional<CrystalFacts> f = DescribeCrystal(data_.Elements.at(c.Number), "x", warnings);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Lattice, c.Lattice);
  EXPECT_EQ(f->SpaceGroup, c.SpaceGroup);
  EXPECT_EQ(f->Edges, c.Edges);
  EXPECT_EQ(f->Angles, c.Angles);
  // Works in both directions: a warning where angles are expected fails, and so does silence where
  // they are dropped.
  EXPECT_EQ(warnings.empty(), *c.Angles != '\0') << (warnings.empty() ? "" : warnings[0]);
}

// Group 194 alone does not settle the name. The ratio c/a is 1.63 for element 12 and 1.89 for 48,
// both called close-packed, but 2.72 for 6 and 3.22 for 57, which are plain hexagonal. Group 166
// is accepted in two settings under one name: 80 has three equal edges and angles of 70,52°, while
// 33 uses hexagonal axes with 120°. Equal neighbours are joined by equals signs, but gallium's
// 451,97 and 452,6 stay apart.
INSTANTIATE_TEST_SUITE_P(
    Bodr, LatticeTest,
    testing::Values(
        LatticeCase{26, "кубическая объёмноцентрированная",
                    "Im<span class=\"bar\">3</span>m (№&nbsp;229)", "a = b = c = 286,65&nbsp;пм",
                    "&alpha; = &beta; = &gamma; = 90°"},
        LatticeCase{29, "кубическая гранецентрированная",
                    "Fm<span class=\"bar\">3</span>m (№&nbsp;225)", "a = b = c = 361,49&nbsp;пм",
                    "&alpha; = &beta; = &gamma; = 90°"},
        LatticeCase{84, "кубическая примитивная", "Pm<span class=\"bar\">3</span>m (№&nbsp;221)",
                    "a = b = c = 335,9&nbsp;пм", "&alpha; = &beta; = &gamma; = 90°"},
        LatticeCase{12, "гексагональная плотноупакованная", "P6<sub>3</sub>/mmc (№&nbsp;194)",
                    "a = b = 320,94&nbsp;пм, c = 524,08&nbsp;пм",
                    "&alpha; = &beta; = 90°, &gamma; = 120°"},
        LatticeCase{48, "гексагональная плотноупакованная", "P6<sub>3</sub>/mmc (№&nbsp;194)",
                    "a = b = 297,94&nbsp;пм, c = 561,86&nbsp;пм",
                    "&alpha; = &beta; = 90°, &gamma; = 120°"},
        // Graphite and lanthanum share the group but are far from close packing.
        LatticeCase{6, "гексагональная", "P6<sub>3</sub>/mmc (№&nbsp;194)",
                    "a = b = 246,4&nbsp;пм, c = 671,1&nbsp;пм",
                    "&alpha; = &beta; = 90°, &gamma; = 120°"},
        LatticeCase{57, "гексагональная", "P6<sub>3</sub>/mmc (№&nbsp;194)",
                    "a = b = 377,2&nbsp;пм, c = 1214,4&nbsp;пм",
                    "&alpha; = &beta; = 90°, &gamma; = 120°"},
        LatticeCase{31, "ромбическая базоцентрированная", "Cmca (№&nbsp;64)",
                    "a = 451,97&nbsp;пм, b = 766,33&nbsp;пм, c = 452,6&nbsp;пм",
                    "&alpha; = &beta; = &gamma; = 90°"},
        LatticeCase{50, "тетрагональная объёмноцентрированная", "I4<sub>1</sub>/amd (№&nbsp;141)",
                    "a = b = 583,18&nbsp;пм, c = 318,19&nbsp;пм",
                    "&alpha; = &beta; = &gamma; = 90°"},
        LatticeCase{80, "ромбоэдрическая", "R<span class=\"bar\">3</span>m (№&nbsp;166)",
                    "a = b = c = 300,5&nbsp;пм", "&alpha; = &beta; = &gamma; = 70,52°"},
        LatticeCase{33, "ромбоэдрическая", "R<span class=\"bar\">3</span>m (№&nbsp;166)",
                    "a = b = 375,98&nbsp;пм, c = 1054,75&nbsp;пм",
                    "&alpha; = &beta; = 90°, &gamma; = 120°"},
        LatticeCase{8, "моноклинная базоцентрированная", "C2/m (№&nbsp;12)",
                    "a = 540,3&nbsp;пм, b = 342,9&nbsp;пм, c = 508,6&nbsp;пм",
                    "&alpha; = 90°, &beta; = 132,53°, &gamma; = 90°"},
        LatticeCase{15, "триклинная", "P<span class=\"bar\">1</span> (№&nbsp;2)",
                    "a = 1145&nbsp;пм, b = 505,3&nbsp;пм, c = 1126,1&nbsp;пм",
                    "&alpha; = 71,84°, &beta; = 90,37°, &gamma; = 71,56°"},
        LatticeCase{52, "тригональная", "P3<sub>1</sub>21 (№&nbsp;152)",
                    "a = b = 445,72&nbsp;пм, c = 592,9&nbsp;пм",
                    "&alpha; = &beta; = 90°, &gamma; = 120°"},
        // Beryllium's hexagonal cell has a right angle where 120° belongs: the angles go.
        LatticeCase{4, "гексагональная плотноупакованная", "P6<sub>3</sub>/mmc (№&nbsp;194)",
                    "a = b = 228,58&nbsp;пм, c = 358,43&nbsp;пм", ""}));

TEST_F(CrystalData, EveryStructureReadsAndNoneContradictsItselfButBeryllium) {
  EXPECT_TRUE(data_.Warnings.empty());
  // A lower bound, since not every element needs a structure in the data.
  EXPECT_GE(data_.Elements.size(), 90u);
  for (const auto& [n, crystal] : data_.Elements) {
    std::vector<std::string> warnings;
    std::optional<CrystalFacts> f = DescribeCrystal(crystal, "x", warnings);
    ASSERT_TRUE(f) << n;
    EXPECT_FALSE(f->Lattice.empty()) << n;
    EXPECT_FALSE(f->Edges.empty()) << n;
    // Beryllium must lose its angles and every other element must keep them.
    EXPECT_EQ(f->Angles.empty(), n == 4) << n;
  }
}

// Figures are passed as text, edges in picometres, and fill the record by position. The element
// number is fixed at 1 because these tests name the element through the label argument.
BodrCrystal Cell(int group, const char* symbol, const char* a, const char* b, const char* c,
                 const char* alpha, const char* beta, const char* gamma) {
  return BodrCrystal{1, a, b, c, alpha, beta, gamma, group, symbol};
}

// Edges and angles are judged separately, so a fault in one group leaves the other in the text.
// One edge of 301 against 300 is enough to drop all three. The warnings are cleared before each
// further cell, so each count belongs to a single call.
TEST(DescribeCrystal, CellsThatDoNotFitTheirSystemAreLeftOut) {
  std::vector<std::string> warnings;
  // A cubic cell with three different edges keeps its angles and loses its edges.
  auto f =
      DescribeCrystal(Cell(229, "I m -3 m", "300", "301", "300", "90", "90", "90"), "X", warnings);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Edges, "");
  EXPECT_EQ(f->Angles, "&alpha; = &beta; = &gamma; = 90°");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("X: cell edges 300, 301, 300 pm"), std::string::npos) << warnings[0];

  // A tetragonal cell with a slanted angle.
  warnings.clear();
  f = DescribeCrystal(Cell(139, "I 4/m m m", "325.23", "325.23", "494.61", "90", "95", "90"), "X",
                      warnings);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Lattice, "тетрагональная объёмноцентрированная");
  EXPECT_EQ(f->Edges, "a = b = 325,23&nbsp;пм, c = 494,61&nbsp;пм");
  EXPECT_EQ(f->Angles, "");
  EXPECT_EQ(warnings.size(), 1u);

  // Figures that are not numbers.
  warnings.clear();
  // Two warnings, one for the edges and one for the angles. The lattice can still be named from
  // the space group, so a result is returned even without figures.
  f = DescribeCrystal(Cell(2, "P -1", "x", "1", "1", "90", "", "90"), "X", warnings);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Edges, "");
  EXPECT_EQ(f->Angles, "");
  EXPECT_EQ(warnings.size(), 2u);

  // A space group the symbol data lacks: nothing to name the lattice by.
  warnings.clear();
  EXPECT_FALSE(DescribeCrystal(Cell(229, "", "1", "1", "1", "90", "90", "90"), "X", warnings));
  EXPECT_EQ(warnings.size(), 1u);
}

// A contradiction does not suppress the sentence: the result is required for each element, while
// its warnings are added up and compared with a fixed total at the end. New data that brings in or
// removes a contradiction therefore fails here even if every translation exists.
TEST(NameOrigin, EveryElementOfTheDataHasItsRussianSentence) {
  BodrData data = ReadBodrElements(PELORIN_BODR_ELEMENTS);
  int contradictions = 0;
  for (int n = 1; n <= ElementCount; ++n) {
    ASSERT_EQ(data.Elements.count(n), 1u);
    const std::string& english = data.Elements.at(n).NameOrigin;
    ASSERT_FALSE(english.empty()) << n;
    std::vector<std::string> warnings;
    std::optional<std::string> russian = NameOriginRussian(n, english, "x", warnings);
    ASSERT_TRUE(russian) << n << ": " << (warnings.empty() ? "" : warnings[0]);
    contradictions += static_cast<int>(warnings.size());
    // Cyrillic throughout; the data's own words only in italics, its quotes gone.
    EXPECT_NE(russian->find("\xD0"), std::string::npos) << n;
    // The English text puts foreign words in single quotes, and the translation must turn them
    // into italics; a quote left over means a word was missed.
    EXPECT_EQ(russian->find('\''), std::string::npos) << n << ": " << *russian;
    EXPECT_EQ(russian->back(), '.') << n;
  }
  // Yttrium's and ytterbium's claim for gadolinium; protactinium before actinium.
  EXPECT_EQ(contradictions, 3);
}

// A translation is tied to the exact English text, not just to the element number. Adding ", iron"
// is enough to refuse it with a warning, so a changed source cannot keep an outdated sentence.
TEST(NameOrigin, OnlyForTheTextItWasTranslatedFrom) {
  std::vector<std::string> warnings;
  EXPECT_EQ(NameOriginRussian(26, "Latin 'ferrum'", "Fe", warnings),
            std::optional<std::string>("От латинского <i>ferrum</i>."));
  EXPECT_TRUE(warnings.empty());
  EXPECT_FALSE(NameOriginRussian(26, "Latin 'ferrum', iron", "Fe", warnings));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no translation"), std::string::npos);
  warnings.clear();
  EXPECT_FALSE(NameOriginRussian(26, "", "Fe", warnings));  // the data says nothing: no sentence
  EXPECT_FALSE(NameOriginRussian(110, "Named after Darmstadt", "Ds", warnings));
  // The count covers both calls above: empty text is passed over quietly, and the warning is for
  // 110, which has text but no translation.
  EXPECT_EQ(warnings.size(), 1u);
}

// An unknown code gives an empty name, as "xx" shows below, and that is how the loop finds a gap.
// An element without countries passes with nothing to check.
TEST(DiscoveryCountry, EveryCodeTheDataUsesHasARussianName) {
  BodrData data = ReadBodrElements(PELORIN_BODR_ELEMENTS);
  for (int n = 1; n <= ElementCount; ++n)
    for (const std::string& code : data.Elements.at(n).DiscoveryCountries)
      EXPECT_FALSE(CountryRussian(code).empty()) << n << ": " << code;
  EXPECT_EQ(CountryRussian("se"), "Швеция");
  EXPECT_EQ(CountryRussian("uk"), "Великобритания");
  EXPECT_EQ(CountryRussian("us"), "США");
  EXPECT_EQ(CountryRussian("xx"), "");
  EXPECT_EQ(data.Elements.at(2).DiscoveryCountries, (std::vector<std::string>{"se", "uk"}));
  EXPECT_TRUE(data.Elements.at(26).DiscoveryCountries.empty());  // "ancient"
  EXPECT_EQ(data.Elements.at(26).ElectronAffinity, "0.151");
  EXPECT_EQ(data.Elements.at(7).ElectronAffinity, "-0.07");  // unbound anion, not missing
  EXPECT_EQ(data.Elements.at(2).ElectronAffinity, "");       // 0: no measurement
}

}  // namespace
