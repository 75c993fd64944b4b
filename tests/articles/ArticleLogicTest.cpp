// The reasoning behind an article: where the element stands, how its electrons fill the shells,
// how its figures are printed, and what is left out when the data is wrong.

#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "elements/VyrPTMConst.h"
#include "platform/vcl/CodePage1251.h"
#include "tools/articles/ArticlePage.h"
#include "tools/articles/ElectronShells.h"
#include "tools/articles/RussianText.h"
#include "tools/articles/TablePlace.h"

namespace {

// Follows an element from its number and raw text figures to a finished article. Tables of cases
// check the place in the table, the shell counts and the converted figures; plain tests check the
// HTML and code page helpers. The later tests join the steps: WithCores builds a data set,
// PrepareFacts turns it into facts and warnings, and ArticleHtml prints the facts. The noble-gas
// map serves both as a lookup, through Core, and as records, through WithCores, so changing it
// shifts the shells in both.
struct PlaceCase {
  int Number;
  int Period;
  int Group;
  // Members of the two series expect true together with group 3, as Ce and Lu do, while La and Ac
  // expect false and no series.
  bool Main;
  TableSeries Series;
};

// ctest lists each case under what it prints as.
void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << ElementTable(c.Number).Symbol;
}

class PlaceInTableTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceInTableTest, PeriodGroupSubgroupAndSeries) {
  const PlaceCase& c = GetParam();
  TablePlace p = PlaceInTable(c.Number);
  EXPECT_EQ(p.Period, c.Period) << ElementTable(c.Number).Symbol;
  EXPECT_EQ(p.Group, c.Group) << ElementTable(c.Number).Symbol;
  EXPECT_EQ(p.MainSubgroup, c.Main) << ElementTable(c.Number).Symbol;
  EXPECT_EQ(p.Series, c.Series) << ElementTable(c.Number).Symbol;
}

constexpr TableSeries kNone = TableSeries::None;
constexpr TableSeries kLn = TableSeries::Lanthanides;
constexpr TableSeries kAn = TableSeries::Actinides;

// Groups follow the eight-column form, so in a long period a group number occurs twice and the
// subgroup tells the two apart: in period 4, K and Cu are both group 1. Group 8 holds three side
// elements in a row, Fe, Co and Ni, before Kr closes the period in the main subgroup.
INSTANTIATE_TEST_SUITE_P(Elements, PlaceInTableTest,
                         testing::Values(PlaceCase{1, 1, 1, true, kNone},     // H
                                         PlaceCase{2, 1, 8, true, kNone},     // He
                                         PlaceCase{3, 2, 1, true, kNone},     // Li
                                         PlaceCase{10, 2, 8, true, kNone},    // Ne
                                         PlaceCase{13, 3, 3, true, kNone},    // Al
                                         PlaceCase{19, 4, 1, true, kNone},    // K
                                         PlaceCase{21, 4, 3, false, kNone},   // Sc
                                         PlaceCase{26, 4, 8, false, kNone},   // Fe
                                         PlaceCase{27, 4, 8, false, kNone},   // Co
                                         PlaceCase{28, 4, 8, false, kNone},   // Ni
                                         PlaceCase{29, 4, 1, false, kNone},   // Cu
                                         PlaceCase{30, 4, 2, false, kNone},   // Zn
                                         PlaceCase{31, 4, 3, true, kNone},    // Ga
                                         PlaceCase{36, 4, 8, true, kNone},    // Kr
                                         PlaceCase{46, 5, 8, false, kNone},   // Pd
                                         PlaceCase{47, 5, 1, false, kNone},   // Ag
                                         PlaceCase{53, 5, 7, true, kNone},    // I
                                         PlaceCase{57, 6, 3, false, kNone},   // La
                                         PlaceCase{58, 6, 3, true, kLn},      // Ce
                                         PlaceCase{71, 6, 3, true, kLn},      // Lu
                                         PlaceCase{72, 6, 4, false, kNone},   // Hf
                                         PlaceCase{78, 6, 8, false, kNone},   // Pt
                                         PlaceCase{79, 6, 1, false, kNone},   // Au
                                         PlaceCase{80, 6, 2, false, kNone},   // Hg
                                         PlaceCase{86, 6, 8, true, kNone},    // Rn
                                         PlaceCase{87, 7, 1, true, kNone},    // Fr
                                         PlaceCase{89, 7, 3, false, kNone},   // Ac
                                         PlaceCase{90, 7, 3, true, kAn},      // Th
                                         PlaceCase{103, 7, 3, true, kAn},     // Lr
                                         PlaceCase{104, 7, 4, false, kNone},  // Rf
                                         PlaceCase{108, 7, 8, false, kNone},  // Hs
                                         PlaceCase{109, 7, 8, false, kNone}   // Mt
                                         ));

// The first loop ends at ElementCount, but 110 is written out below as having no place, so raising
// the count to 110 would set the two loops against each other. Period 0 and group 0 are the answer
// for no place.
TEST(PlaceInTable, EveryElementHasAPlaceAndNothingElseDoes) {
  for (int n = 1; n <= ElementCount; ++n) {
    TablePlace p = PlaceInTable(n);
    EXPECT_GE(p.Period, 1) << n;
    EXPECT_LE(p.Period, 7) << n;
    EXPECT_GE(p.Group, 1) << n;
    EXPECT_LE(p.Group, 8) << n;
  }
  for (int n : {0, -1, 110}) {
    EXPECT_EQ(PlaceInTable(n).Period, 0) << n;
    EXPECT_EQ(PlaceInTable(n).Group, 0) << n;
  }
}

// The noble-gas cores as the Blue Obelisk data writes them.
const std::map<std::string, std::string> kCores = {
    {"He", "1s2"},
    {"Ne", "He 2s2 2p6"},
    {"Ar", "Ne 3s2 3p6"},
    {"Kr", "Ar 3d10 4s2 4p6"},
    {"Xe", "Kr 4d10 5s2 5p6"},
    {"Rn", "Xe 4f14 5d10 6s2 6p6"},
};

// Serves as the CoreLookup and resolves one level only: "Ar" gives "Ne 3s2 3p6", so ShellCounts
// has to ask again for "Ne" and then "He". No value means an unknown symbol, which is why "Zz 1s2"
// is refused below.
std::optional<std::string> Core(const std::string& symbol) {
  auto it = kCores.find(symbol);
  if (it == kCores.end()) return std::nullopt;
  return it->second;
}

struct ShellCase {
  const char* Configuration;
  std::vector<int> Shells;
};

// Spaces become underscores so that a listed name stays one word: Ar 3d6 4s2 shows as Ar_3d6_4s2.
void PrintTo(const ShellCase& c, std::ostream* os) {
  for (const char* p = c.Configuration; *p; ++p) *os << (*p == ' ' ? '_' : *p);
}

class ShellCountsTest : public testing::TestWithParam<ShellCase> {};

TEST_P(ShellCountsTest, ExpandsTheCoreAndSumsEachShell) {
  std::optional<std::vector<int>> shells = ShellCounts(GetParam().Configuration, Core);
  ASSERT_TRUE(shells) << GetParam().Configuration;
  EXPECT_EQ(*shells, GetParam().Shells) << GetParam().Configuration;
}

// Subshells add to the shell of their leading digit, whatever order they come in. For Gd the Xe
// core gives 2, 8, 18, 18, 8; then 4f7 lifts shell 4 to 25, 5d1 lifts shell 5 to 9, and 6s2 opens
// shell 6. Pd has no fifth shell, so its list ends at four.
INSTANTIATE_TEST_SUITE_P(
    Configurations, ShellCountsTest,
    testing::Values(ShellCase{"1s1", {1}},                                     // H
                    ShellCase{"He 2s1", {2, 1}},                               // Li
                    ShellCase{"Ne 3s2 3p6", {2, 8, 8}},                        // Ar
                    ShellCase{"Ar 3d6 4s2", {2, 8, 14, 2}},                    // Fe
                    ShellCase{"[Ar] 3d6 4s2", {2, 8, 14, 2}},                  // Fe, bracketed
                    ShellCase{"Ar 3d10 4s1", {2, 8, 18, 1}},                   // Cu
                    ShellCase{"Kr 4d10", {2, 8, 18, 18}},                      // Pd
                    ShellCase{"Xe 4f7 5d1 6s2", {2, 8, 18, 25, 9, 2}},         // Gd
                    ShellCase{"Xe 4f14 5d10 6s2 6p6", {2, 8, 18, 32, 18, 8}},  // Rn
                    ShellCase{"Rn 5f3 6d1 7s2", {2, 8, 18, 32, 21, 9, 2}}));   // U

TEST(ShellCounts, RefusesWhatIsNotAConfiguration) {
  // Each string breaks one rule: nothing to read, an unknown core, more electrons than the
  // subshell holds (1s3, 3d11), a subshell its shell does not have (2d1, 1p1), an unknown letter,
  // a missing count, a subshell given twice, an unclosed bracket, two cores, or a core that is not
  // first. "Ar 3p1" repeats a subshell that appears only once the core is expanded, so duplicates
  // must be checked across levels.
  for (const char* bad : {"", "   ", "Zz 1s2", "1s3", "2d1", "1p1", "3x2", "4s", "1s2 1s1",
                          "Ar 3p1", "Ar 3d11", "[Ar 3d6", "Ar Kr 4s1", "3d6 Ar"})
    EXPECT_FALSE(ShellCounts(bad, Core)) << '"' << bad << '"';
}

TEST(ShellCounts, StopsACoreThatNamesItself) {
  // Aa leads to Bb and Bb back to Aa. The terms 3s1, 1s1 and 2s1 all differ, so nothing else is
  // wrong on the first trip round; without a stop the expansion would never end.
  CoreLookup loop = [](const std::string& symbol) -> std::optional<std::string> {
    return symbol == "Aa" ? std::optional<std::string>("Bb 1s1")
                          : std::optional<std::string>("Aa 2s1");
  };
  EXPECT_FALSE(ShellCounts("Aa 3s1", loop));
}

// Parsing alone leaves the core as a name: no lookup is passed, and the three subshells are just
// those written after Xe.
TEST(ParseConfiguration, KeepsTheCoreAndTheOrderOfTheData) {
  std::optional<ElectronConfiguration> c = ParseConfiguration("Xe 4f14 5d10 6s1");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Core, "Xe");
  ASSERT_EQ(c->Subshells.size(), 3u);
  EXPECT_EQ(c->Subshells[0].N, 4);
  EXPECT_EQ(c->Subshells[0].L, 'f');
  EXPECT_EQ(c->Subshells[0].Electrons, 14);
  EXPECT_EQ(c->Subshells[2].N, 6);
  EXPECT_EQ(c->Subshells[2].L, 's');
}

struct FigureCase {
  const char* In;
  const char* Comma;    // DecimalComma
  const char* Celsius;  // KelvinToCelsius of the same text
  const char* Pm;       // AngstromToPicometres of the same text
};

void PrintTo(const FigureCase& c, std::ostream* os) {
  *os << (*c.In ? c.In : "empty");
}

class FigureTest : public testing::TestWithParam<FigureCase> {};

TEST_P(FigureTest, RussianFormsOfTheDatasFigures) {
  const FigureCase& c = GetParam();
  // Turns a refused figure into a visible word, so the tables can expect a refusal in the same
  // column as a result.
  auto text = [](const std::optional<std::string>& s) { return s ? *s : std::string("<none>"); };
  EXPECT_EQ(text(DecimalComma(c.In)), c.Comma) << c.In;
  EXPECT_EQ(text(KelvinToCelsius(c.In)), c.Celsius) << c.In;
  EXPECT_EQ(text(AngstromToPicometres(c.In)), c.Pm) << c.In;
}

INSTANTIATE_TEST_SUITE_P(
    Figures, FigureTest,
    testing::Values(FigureCase{"1808", "1808", "1535", "180800"},
                    FigureCase{"453.7", "453,7", "180,6", "45370"},
                    FigureCase{"14.01", "14,01", "\u2212259,14", "1401"},
                    FigureCase{"4.216", "4,216", "\u2212268,93", "421,6"},
                    FigureCase{"0.95", "0,95", "\u2212272,20", "95"},
                    FigureCase{"273.15", "273,15", "0,00", "27315"},
                    FigureCase{"273", "273", "0", "27300"},  // -0.15 rounds to 0, not -0
                    FigureCase{"272.5", "272,5", "\u22120,7", "27250"},
                    FigureCase{"1.55", "1,55", "\u2212271,60", "155"},
                    FigureCase{"0.37", "0,37", "\u2212272,78", "37"},
                    FigureCase{"1.2", "1,2", "\u2212272,0", "120"},
                    FigureCase{"118.710", "118,710", "\u2212154,44", "11871,0"},
                    FigureCase{"-0.5", "\u22120,5", "\u2212273,7", "\u221250"},
                    FigureCase{"abc", "<none>", "<none>", "<none>"},
                    FigureCase{"", "<none>", "<none>", "<none>"},
                    FigureCase{"1.", "<none>", "<none>", "<none>"},
                    FigureCase{".5", "<none>", "<none>", "<none>"},
                    FigureCase{"1.2.3", "<none>", "<none>", "<none>"},
                    FigureCase{"1e3", "<none>", "<none>", "<none>"},
                    FigureCase{"9999999999999999", "<none>", "<none>", "<none>"}));

TEST(RomanNumeral, GroupsOneToEight) {
  const char* expected[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII"};
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(RomanNumeral(n), expected[n - 1]);
  EXPECT_EQ(RomanNumeral(0), "");
  EXPECT_EQ(RomanNumeral(40), "");
}

TEST(HtmlText, EscapesMarkupAndKeepsWhatTheCodePageLacksAsReferences) {
  // The ampersand must not be escaped after the other characters, or the one in &lt; would be
  // escaped again into &amp;lt;.
  EXPECT_EQ(EscapeHtml("<a href=\"x\">R&D</a>"), "&lt;a href=&quot;x&quot;&gt;R&amp;D&lt;/a&gt;");
  // Cyrillic, the degree sign and the dash are in code page 1251; ö, the minus sign and the
  // superscript three are not.
  EXPECT_EQ(HtmlToCp1251("Жё °—"), std::string("\xC6\xB8 \xB0\x97"));
  EXPECT_EQ(HtmlToCp1251("Jöns \u2212273 см³"), "J&#246;ns &#8722;273 \xF1\xEC&#179;");
}

TEST(HtmlText, TheCodePageHoldsTheArticleOnlyWhenNothingIsLost) {
  // Mixes the kinds of character that matter: a named reference already in the text, ö and a minus
  // sign that turn into numeric references, and a letter with its own byte.
  const std::string html = "<p>&alpha; J\u00f6ns \u2212273 \u0416</p>";
  const std::string bytes = HtmlToCp1251(html);
  EXPECT_TRUE(Cp1251Holds(html, bytes));
  // The same text with a character the code page turned into '?'.
  EXPECT_FALSE(Cp1251Holds(html, Utf8ToCp1251(html)));
  // The one byte the code page leaves unassigned does not come back.
  EXPECT_FALSE(Cp1251Holds("\u0416", "\x98"));
  // A reference to a different character than the text had.
  EXPECT_FALSE(Cp1251Holds("\u2212", "&#8211;"));
  EXPECT_TRUE(Cp1251Holds("\u2212", "&#8722;"));
  EXPECT_TRUE(Cp1251Holds("", ""));
}

// A lone CR, a lone LF and a CR LF pair each count as one line end, so converted text does not
// change when converted again. A missing final line end is added, except to empty text.
TEST(HtmlText, EveryLineEndsWithCrLf) {
  EXPECT_EQ(WithCrLf(""), "");
  EXPECT_EQ(WithCrLf("a"), "a\r\n");
  EXPECT_EQ(WithCrLf("a\nb"), "a\r\nb\r\n");
  EXPECT_EQ(WithCrLf("a\r\nb\r\n"), "a\r\nb\r\n");
  EXPECT_EQ(WithCrLf("a\rb\n\n"), "a\r\nb\r\n\r\n");
}

// A record that agrees with itself: 18 + 6 + 2 electrons make 26, and it boils above its melting
// point. Tests change a copy to bring in one contradiction at a time.
BodrElement Iron() {
  BodrElement e;
  e.Number = 26;
  e.Symbol = "Fe";
  e.Mass = "55.845";
  e.Configuration = "Ar 3d6 4s2";
  e.MeltingPoint = "1808";
  e.BoilingPoint = "3023";
  return e;
}

// PrepareFacts receives no lookup, only the data, so the noble gases must be records in it for
// "Ar" to expand. They are numbered from 201, clear of the real elements, because the records are
// keyed by number.
BodrData WithCores(std::vector<BodrElement> elements) {
  BodrData data;
  int n = 200;
  for (const auto& [symbol, config] : kCores) {
    BodrElement core;
    core.Number = ++n;
    core.Symbol = symbol;
    core.Configuration = config;
    data.Elements[core.Number] = core;
  }
  // Reading e.Number here is sound: std::move is only a cast, and the record is moved after the
  // key has been used.
  for (BodrElement& e : elements) data.Elements[e.Number] = std::move(e);
  return data;
}

TEST(PrepareFacts, TakesShellsFromTheDatasConfiguration) {
  std::vector<std::string> warnings;
  ArticleFacts f = PrepareFacts(ElementTable(26), WithCores({Iron()}), warnings);
  ASSERT_TRUE(f.Data);
  EXPECT_EQ(f.Shells, (std::vector<int>{2, 8, 14, 2}));
  EXPECT_EQ(f.Data->BoilingPoint, "3023");
  EXPECT_TRUE(warnings.empty());
}

// Each contradiction costs only the figures it touches. The electrons come to 18 + 5 + 2, so
// shells and configuration go together under one warning; the boiling point goes under the other
// and the melting point stays. The page then drops those rows altogether.
TEST(PrepareFacts, LeavesOutWhatContradictsItself) {
  BodrElement iron = Iron();
  iron.Configuration = "Ar 3d5 4s2";  // 25 electrons for element 26
  iron.BoilingPoint = "1807.5";       // below the melting point
  std::vector<std::string> warnings;
  ArticleFacts f = PrepareFacts(ElementTable(26), WithCores({iron}), warnings);
  ASSERT_TRUE(f.Data);
  EXPECT_TRUE(f.Shells.empty());
  EXPECT_EQ(f.Data->Configuration, "");
  EXPECT_EQ(f.Data->BoilingPoint, "");
  EXPECT_EQ(f.Data->MeltingPoint, "1808");
  EXPECT_EQ(warnings.size(), 2u);

  std::string html = ArticleHtml(f);
  EXPECT_EQ(html.find("Температура кипения"), std::string::npos);
  EXPECT_EQ(html.find("Электронная конфигурация"), std::string::npos);
  EXPECT_NE(html.find("Температура плавления"), std::string::npos);
}

// The data still holds the noble gases but no record 26. Name and place come from the element
// table and PlaceInTable, so only the figures and their table section disappear.
TEST(PrepareFacts, AnElementTheDataLacksStillGetsItsPlace) {
  std::vector<std::string> warnings;
  ArticleFacts f = PrepareFacts(ElementTable(26), WithCores({}), warnings);
  EXPECT_FALSE(f.Data);
  EXPECT_EQ(warnings.size(), 1u);
  std::string html = ArticleHtml(f);
  EXPECT_NE(html.find("<h1>Железо</h1>"), std::string::npos);
  EXPECT_NE(html.find("в побочной подгруппе VIII группы"), std::string::npos);
  EXPECT_EQ(html.find("Атомная масса"), std::string::npos);
  EXPECT_EQ(html.find("<th colspan=\"2\">Атом</th>"), std::string::npos);
}

// A mass without a fraction, "97", is printed in brackets as a mass number. The last discoverer is
// joined with "и" instead of a comma, and markup inside a name comes out escaped.
TEST(ArticleHtml, WholeMassesAreMassNumbersAndNamesAreEscaped) {
  BodrElement tc;
  tc.Number = 43;
  tc.Symbol = "Tc";
  tc.Mass = "97";
  tc.DiscoveryYear = 1937;
  tc.Discoverers = {"C. Perrier", "E. G. Segre", "A <b>&"};
  std::vector<std::string> warnings;
  ArticleFacts f = PrepareFacts(ElementTable(43), WithCores({tc}), warnings);
  std::string html = ArticleHtml(f);
  EXPECT_NE(html.find("[97]&nbsp;— массовое число"), std::string::npos);
  EXPECT_NE(html.find("C. Perrier, E. G. Segre и A &lt;b&gt;&amp;"), std::string::npos);
  EXPECT_NE(html.find("Первооткрыватели"), std::string::npos);
  EXPECT_NE(html.find("<td>1937</td>"), std::string::npos);
}

// Year 0 is a known answer, printed as known since antiquity, not a missing year. "et al." becomes
// "и другие" and makes the heading plural although one person is named.
TEST(ArticleHtml, OthersUnnamedAndAntiquity) {
  BodrElement e;
  e.Number = 99;
  e.Symbol = "Es";
  e.DiscoveryYear = 0;
  e.Discoverers = {"Glenn T. Seaborg", "et al."};
  std::vector<std::string> warnings;
  std::string html = ArticleHtml(PrepareFacts(ElementTable(99), WithCores({e}), warnings));
  EXPECT_NE(html.find("Glenn T. Seaborg и другие"), std::string::npos);
  EXPECT_NE(html.find("Первооткрыватели"), std::string::npos);
  EXPECT_NE(html.find("элемент известен с древности"), std::string::npos);
  EXPECT_NE(html.find("относится к актиноидам"), std::string::npos);
}

}  // namespace
