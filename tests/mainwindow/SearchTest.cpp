// The search by the beginning of a Russian name, the search box's key filter, and the family
// buttons lighting up their elements.

#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "elements/VyrPTMConst.h"
#include "platform/vcl/testing/VclTest.h"
#include "platform/winapi/Windows.h"

namespace mainwindowtest {
namespace {

std::string OfFamily(int Family) {
  return Numbers([&](int n) { return ElementTable(n).Family == Family; });
}

struct SearchCase {
  const char* Text;
  const char* Found;
};

void PrintTo(const SearchCase& C, std::ostream* Out) {
  *Out << '"' << C.Text << '"';
}

class Search : public MainWindow, public ::testing::WithParamInterface<SearchCase> {};

// Pasted text reaches the box without the key filter; the search treats it like typed text.
TEST_P(Search, LightsAndLocksTheCellsWhoseNameBeginsWithTheText) {
  const SearchCase c = GetParam();
  Form->EditElement->SetText(c.Text);
  EXPECT_EQ(CellsIn(1), c.Found);
  EXPECT_EQ(LockedCells(), c.Found);
  EXPECT_EQ(CellsIn(2) + CellsIn(3), "");
}

INSTANTIATE_TEST_SUITE_P(Names, Search,
                         ::testing::Values(SearchCase{"б", "4 5 35 56 97 107"},  //
                                           SearchCase{"бо", "5 107"},            //
                                           SearchCase{"бор", "5 107"},           //
                                           SearchCase{"бори", "107"},            //
                                           SearchCase{"кал", "19 20 98"},        //
                                           SearchCase{"КАЛ", "19 20 98"},        //
                                           SearchCase{"кАл", "19 20 98"},        //
                                           SearchCase{"л", "3 57 71 103"},       //
                                           SearchCase{"лий", ""},                //
                                           SearchCase{"ий", ""},                 //
                                           SearchCase{"й", ""},                  //
                                           SearchCase{".", ""},                  //
                                           SearchCase{"бор.", ""},               //
                                           SearchCase{"ё", ""},                  //
                                           SearchCase{"  бор \t", "5 107"},      //
                                           SearchCase{"   ", ""},                //
                                           SearchCase{"Bor", ""},                //
                                           SearchCase{"лантан", "57"},           //
                                           SearchCase{"мейтнерий", "109"}));

TEST_F(MainWindow, TypingNarrowsTheSearchAndDeletingUnlocksEveryCell) {
  Form->EditElement->SetFocus();
  const struct {
    const char* Typed;
    const char* Found;
  } steps[] = {{"б", "4 5 35 56 97 107"}, {"о", "5 107"}, {"р", "5 107"}, {"и", "107"}};
  for (const auto& s : steps) {
    vcltest::TypeText(s.Typed);
    EXPECT_EQ(CellsIn(1), s.Found) << "after " << s.Typed;
    EXPECT_EQ(LockedCells(), s.Found) << "after " << s.Typed;
  }
  for (int i = 0; i < 4; ++i) vcltest::KeyDown(vcltest::KeyBackspace, 0, "\b");
  EXPECT_EQ(Form->EditElement->Text(), "");
  EXPECT_EQ(CellsIn(1), "");
  EXPECT_EQ(LockedCells(), "");
}

TEST_F(MainWindow, AFoundCellStaysLitUnderThePointer) {
  Form->EditElement->SetText("бром");
  vcltest::MoveTo(Cell(35), 10, 10);
  vcltest::MoveTo(Form, 5, 590);
  EXPECT_EQ(CellsIn(1), "35");
}

// ---- the key filter -----------------------------------------------------------------------

TEST_F(MainWindow, KeyFilterPassesRussianLettersFullStopAndBackspaceOnly) {
  const struct {
    char32_t Key;
    bool Passes;
  } cases[] = {
      {U'а', true},  {U'я', true},   {U'А', true},  {U'Я', true},  {U'ё', true},  {U'Ё', true},
      {U'й', true},  {U'ъ', true},   {U'.', true},  {U'\b', true}, {U'1', false}, {U'0', false},
      {U'a', false}, {U'Z', false},  {U' ', false}, {U',', false}, {U'-', false}, {U'\r', false},
      {27, false},   {3, false},     {22, false},   {U'ї', false}, {U'є', false}, {U'ў', false},
      {U'ß', false}, {U'\t', false},
  };
  for (const auto& c : cases) {
    char32_t key = c.Key;
    Form->EditElementKeyPress(Form->EditElement, key);
    EXPECT_EQ(key, c.Passes ? c.Key : U'\0') << "character " << static_cast<unsigned>(c.Key);
  }
}

TEST_F(MainWindow, DigitsSpacesAndLatinLettersDoNothingInTheBox) {
  Form->EditElement->SetFocus();
  vcltest::TypeText("1 2");
  EXPECT_EQ(Form->EditElement->Text(), "");
  ActivateKeyboardLayout(LoadKeyboardLayout("00000409", 0), 0);
  vcltest::TypeText("abc");
  EXPECT_EQ(Form->EditElement->Text(), "");
}

// The window switches to the Russian layout when created: the keys of "бор" on a Latin
// keyboard are ",jh", and the full stop lies where the Latin "/" does.
TEST_F(MainWindow, LatinKeysTypeTheRussianLettersOfTheirPlaces) {
  Form->EditElement->SetFocus();
  const struct {
    const char* Keys;
    const char* Text;
    const char* Found;
  } cases[] = {
      {",jh", "бор", "5 107"}, {"RFK", "КАЛ", "19 20 98"}, {"`", "ё", ""}, {",/", "б.", ""}};
  for (const auto& c : cases) {
    Form->EditElement->SetText("");
    vcltest::TypeText(c.Keys);
    EXPECT_EQ(Form->EditElement->Text(), c.Text) << c.Keys;
    EXPECT_EQ(CellsIn(1), c.Found) << c.Keys;
  }
}

TEST_F(MainWindow, TheBoxTakesAtMostFiftyCharacters) {
  Form->EditElement->SetFocus();
  for (int i = 0; i < 60; ++i) vcltest::TypeText("я");
  EXPECT_EQ(Form->EditElement->Text().size(), 50 * std::string("я").size());
}

// ---- family highlighting ------------------------------------------------------------------

struct FamilyCase {
  const char* Button;
  int Family;
  int Count;
};

void PrintTo(const FamilyCase& C, std::ostream* Out) {
  *Out << C.Button;
}

class FamilyButton : public MainWindow, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(FamilyButton, LightsItsFamilyWhilePointedAt) {
  const FamilyCase c = GetParam();
  auto* button = dynamic_cast<TVyrMMImageButton*>(Form->FindComponent(c.Button));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Tag(), c.Family);
  vcltest::MoveTo(button, 5, 5);
  EXPECT_EQ(CellsIn(1), OfFamily(c.Family));
  int lit = 0;
  for (int n = 1; n <= 109; ++n) lit += Cell(n)->ElementBoxState() == 1;
  EXPECT_EQ(lit, c.Count);
  vcltest::MoveTo(Form, 5, 590);
  EXPECT_EQ(CellsIn(1), "");
  EXPECT_EQ(LockedCells(), "");
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyButton,
                         ::testing::Values(FamilyCase{"MMIB_SElem", 1, 14},
                                           FamilyCase{"MMIB_PElem", 2, 30},
                                           FamilyCase{"MMIB_DElem", 3, 37},
                                           FamilyCase{"MMIB_FElem", 4, 28}));

TEST_F(MainWindow, AFoundLanthanumStaysLitThroughTheDButton) {
  Form->EditElement->SetText("Лантан");
  vcltest::MoveTo(Form->MMIB_DElem, 5, 5);
  EXPECT_EQ(CellsIn(1), OfFamily(3));
  vcltest::MoveTo(Form, 5, 590);
  EXPECT_EQ(CellsIn(1), "57");
  EXPECT_EQ(LockedCells(), "57");
}

TEST_F(MainWindow, ACellLitByAFamilyGoesOutAtOnceWhenTheSearchDoesNotFindIt) {
  vcltest::MoveTo(Form->MMIB_SElem, 5, 5);
  ASSERT_EQ(CellsIn(1), OfFamily(1));
  Form->EditElement->SetText("б");
  EXPECT_EQ(CellsIn(1), "4 5 35 56 97 107");
  vcltest::MoveTo(Form, 5, 590);
  EXPECT_EQ(CellsIn(1), "4 5 35 56 97 107");
}

TEST_F(MainWindow, ALeaveWithoutAnEnterSwitchesTheFamilyOff) {
  Form->EditElement->SetText("бор");
  for (int n : {1, 3, 11, 19}) Cell(n)->SetElementBoxState(1);
  Form->MMIB_ElemMMMouseLeave(Form->MMIB_SElem);
  Form->MMIB_ElemMMMouseLeave(Form->MMIB_PElem);
  EXPECT_EQ(CellsIn(1), "5 107");
}

}  // namespace
}  // namespace mainwindowtest
