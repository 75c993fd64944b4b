/*
 * Checks the two texts made for an element, the copy line and the description. Fixed examples pin
 * the exact wording, and a loop over the table takes each text apart with a regular expression and
 * compares the pieces with the element's record.
 */
#include "elements/ElementTexts.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "elements/VyrPTMConst.h"

namespace {

struct TextsCase {
  int Number;
  std::string CopyLine, Description;
};

class ElementTexts : public ::testing::TestWithParam<TextsCase> {};

TEST_P(ElementTexts, ReadLetterForLetter) {
  const TextsCase& c = GetParam();
  EXPECT_EQ(ElementCopyLine(c.Number), c.CopyLine);
  EXPECT_EQ(ElementDescription(c.Number), c.Description);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ElementTexts,
    ::testing::Values(TextsCase{1, "Водород (H), Hydrogenium, 1, 1,007",
                                "Водород: H, № 1, атомная масса 1,007, s-элемент"},
                      TextsCase{8, "Кислород (O), Oxygenium, 8, 15,999",
                                "Кислород: O, № 8, атомная масса 15,999, p-элемент"},
                      TextsCase{42, "Молибден (Mo), Molybdaenum, 42, 95,94",
                                "Молибден: Mo, № 42, атомная масса 95,94, d-элемент"},
                      TextsCase{97, "Берклий (Bk), Berkelium, 97, 247,0703",
                                "Берклий: Bk, № 97, атомная масса 247,0703, f-элемент"},
                      TextsCase{109, "Мейтнерий (Mt), Meitnerium, 109, 266",
                                "Мейтнерий: Mt, № 109, атомная масса 266, d-элемент"},
                      // Outside the table there is nothing to name.
                      TextsCase{0, "", ""}, TextsCase{-1, "", ""}, TextsCase{110, "", ""}),
    [](const ::testing::TestParamInfo<TextsCase>& info) {
      // Test names allow no minus sign, so -1 becomes "Minus1" while 109 becomes "Element109".
      const int n = info.param.Number;
      return (n < 0 ? "Minus" : "Element") + std::to_string(n < 0 ? -n : n);
    });

// Every part of every line is read back and compared with the element's own record, so a
// text that drifts from the table (a lost field, a swapped name) fails for that element.
TEST(ElementTexts, EveryPartComesFromTheElementTable) {
  // The number group takes no comma and the separator needs a space, so "1, 1,007" splits into
  // number 1 and weight "1,007".
  const std::regex copyLine(R"(^(.+) \(([A-Za-z]{1,2})\), ([A-Za-z]+), ([0-9]+), ([0-9,]+)$)");
  const std::regex description(
      R"(^(.+): ([A-Za-z]{1,2}), № ([0-9]+), атомная масса ([0-9,]+), ([spdf])-элемент$)");
  // Indexed by Family: 1 is s, 2 is p, 3 is d, 4 is f. The leading blank fills index 0, which the
  // pattern's letters can never equal, and at() throws for a Family above 4.
  const std::string blocks = " spdf";
  for (int n = 1; n <= ElementCount; ++n) {
    SCOPED_TRACE(n);
    const TElementInfo& e = ElementTable(n);
    // Both texts need names of their own, because the match results point into the string they
    // were taken from.
    const std::string line = ElementCopyLine(n), text = ElementDescription(n);
    std::smatch m;
    // The groups hold nothing to compare unless the match succeeded, hence ASSERT. The second
    // match overwrites m, so the copy line's groups are checked first.
    ASSERT_TRUE(std::regex_match(line, m, copyLine)) << line;
    EXPECT_EQ(m[1], e.NameRus);
    EXPECT_EQ(m[2], e.Symbol);
    EXPECT_EQ(m[3], e.NameLat);
    EXPECT_EQ(m[4], std::to_string(n));
    EXPECT_EQ(m[5], e.Weight);
    ASSERT_TRUE(std::regex_match(text, m, description)) << text;
    EXPECT_EQ(m[1], e.NameRus);
    EXPECT_EQ(m[2], e.Symbol);
    EXPECT_EQ(m[3], std::to_string(n));
    EXPECT_EQ(m[4], e.Weight);
    EXPECT_EQ(m[5].str()[0], blocks.at(e.Family));
  }
}

}  // namespace
