/*
 * Looks elements up by number and compares their records and cell rectangles with expected values.
 * Chosen records are compared whole, loops then check rules that must hold across the table, and a
 * last test checks the layout. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "elements/TableLayout.h"
#include "elements/VyrPTMConst.h"

namespace {

// The texts are std::string so that EXPECT_EQ compares characters; with a C string on both sides
// it would compare addresses.
struct Expected {
  int Number;
  std::string Symbol, NameRus, NameLat;
  int Subgroup;
  std::string Mark, Weight;
  int Family;
};

class ElementRecords : public ::testing::TestWithParam<Expected> {};

TEST_P(ElementRecords, HoldTheirTextsLetterForLetter) {
  const Expected& e = GetParam();
  const TElementInfo& r = ElementTable(e.Number);
  EXPECT_EQ(r.Symbol, e.Symbol);
  EXPECT_EQ(r.NameRus, e.NameRus);
  EXPECT_EQ(r.NameLat, e.NameLat);
  EXPECT_EQ(r.Subgroup, e.Subgroup);
  EXPECT_EQ(r.Mark, e.Mark);
  EXPECT_EQ(r.Weight, e.Weight);
  EXPECT_EQ(r.Family, e.Family);
}

// Between them the cases cover families 1 to 4, both marks, and weights with no, two, three and
// four decimals.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ElementRecords,
    ::testing::Values(Expected{1, "H", "Водород", "Hydrogenium", 1, "", "1,007", 1},
                      Expected{109, "Mt", "Мейтнерий", "Meitnerium", 0, "", "266", 3},
                      Expected{57, "La", "Лантан", "Lanthanum", 0, "*", "138,905", 3},
                      Expected{89, "Ac", "Актиний", "Actinium", 0, "**", "227,027", 3},
                      Expected{97, "Bk", "Берклий", "Berkelium", 1, "", "247,0703", 4},
                      Expected{50, "Sn", "Олово", "Stannum", 1, "", "118,710", 2},
                      Expected{42, "Mo", "Молибден", "Molybdaenum", 0, "", "95,94", 3},
                      Expected{28, "Ni", "Никель", "Niccolum", 0, "", "58,69", 3},
                      Expected{53, "I", "Иод", "Iodium", 1, "", "126,904", 2},
                      Expected{104, "Rf", "Резерфордий", "Rutherfordium", 0, "", "261", 3},
                      // Numbers outside the table give empty texts and zero flags.
                      Expected{0, "", "", "", 0, "", "", 0}, Expected{-1, "", "", "", 0, "", "", 0},
                      Expected{110, "", "", "", 0, "", "", 0}));

TEST(ElementTable, LanthanidesAndActinidesAreMainSubgroupFElementsWithoutMark) {
  // Fourteen numbers from each start: 58 to 71 and 90 to 103.
  for (int first : {58, 90})
    for (int n = first; n < first + 14; ++n) {
      SCOPED_TRACE(n);
      const TElementInfo& r = ElementTable(n);
      EXPECT_EQ(r.Subgroup, 1);
      EXPECT_STREQ(r.Mark, "");
      EXPECT_EQ(r.Family, 4);
    }
}

TEST(ElementTable, EveryRecordIsWellFormed) {
  for (int n = 1; n <= ElementCount; ++n) {
    SCOPED_TRACE(n);
    const TElementInfo& r = ElementTable(n);
    EXPECT_EQ(r.Number, n);
    const std::string sym = r.Symbol;
    // An ASSERT, because the lines below index into the symbol; a failure ends the whole test, not
    // just this element.
    ASSERT_TRUE(sym.size() == 1 || sym.size() == 2);
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(sym[0])));
    if (sym.size() == 2) {
      EXPECT_TRUE(std::islower(static_cast<unsigned char>(sym[1])));
    }
    const std::string w = r.Weight;
    const auto comma = w.find(',');
    if (n >= 104) {
      EXPECT_EQ(comma, std::string::npos);
    } else {
      // Must stop here when there is no comma, since npos would make the subtraction below
      // meaningless.
      ASSERT_NE(comma, std::string::npos);
      // For "1,007" the size is 5 and the comma is at 1, which leaves 3 decimals.
      const std::size_t decimals = w.size() - comma - 1;
      EXPECT_GE(decimals, 1u);
      EXPECT_LE(decimals, 4u);
    }
    for (char c : w) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || c == ',');
    EXPECT_GE(r.Family, 1);
    EXPECT_LE(r.Family, 4);
    EXPECT_EQ(r.Mark[0] != '\0', n == 57 || n == 89);
  }
}

TEST(ElementTable, BorIsTheOnlyNameThatBeginsAnotherName) {
  int pairs = 0;
  for (int a = 1; a <= ElementCount; ++a)
    for (int b = 1; b <= ElementCount; ++b) {
      const std::string na = ElementTable(a).NameRus, nb = ElementTable(b).NameRus;
      // Compares only the first na.size() bytes of nb; a shorter nb cannot match. An empty na
      // would match every name.
      if (a != b && nb.compare(0, na.size(), na) == 0) {
        EXPECT_EQ(a, 5);
        EXPECT_EQ(b, 107);
        ++pairs;
      }
    }
  // Without this count the test would pass if no pair matched, as the checks inside the loop would
  // never run.
  EXPECT_EQ(pairs, 1);
}

}  // namespace

namespace {

TEST(TableLayout, PlacesCellsByPeriodAndGroup) {
  struct Case {
    int Number, Left, Top, Width;
  } cases[] = {{1, 372, 168, 50},   {2, 422, 168, 50},  {57, 172, 378, 50}, {72, 222, 378, 50},
               {58, 40, 482, 38},   {71, 534, 482, 38}, {90, 40, 526, 38},  {103, 534, 526, 38},
               {109, 472, 438, 50}, {28, 522, 258, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Number);
    // Neighbours touch: 57 starts at 172 and is 50 wide, so 72 starts at 222. In the foot rows 71
    // is 13 cells of 38 after 58: 40 + 494 = 534.
    EXPECT_EQ(CellBounds(c.Number), Bounds(c.Left, c.Top, c.Width, 30));
  }
  for (int n : {0, -1, 110}) EXPECT_TRUE(CellBounds(n).IsEmpty());
}

}  // namespace
