// The search by the beginning of a Russian name, the search box's key filter, and the family
// buttons lighting up their elements.

#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "elements/VyrPTMConst.h"
#include "platform/vcl/CodePage1251.h"
#include "platform/vcl/testing/VclTest.h"
#include "platform/winapi/Windows.h"

namespace mainwindowtest {
namespace {

// The tests act on the main window through its search box, its key handlers and pointer moves,
// then read back which element cells are lit (box state 1) and which are locked. Each expectation
// is a string of atomic numbers in rising order with single spaces, so lists compare as plain text
// and "" means no cell. OfFamily builds such a list from the element table. A search both lights
// and locks the cells it finds, while a family button only lights its cells as long as the pointer
// is on it. Several tests mix the two to check that a lock outlasts the pointer.
std::string OfFamily(int Family) {
  return Numbers([&](int n) { return ElementTable(n).Family == Family; });
}

struct SearchCase {
  const char* Text;
  const char* Found;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SearchCase. It makes a failed case show its text, quoted so that the blanks in it can be seen.
void PrintTo(const SearchCase& C, std::ostream* Out) {
  *Out << '"' << C.Text << '"';
}

// MainWindow is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Search : public MainWindow, public ::testing::WithParamInterface<SearchCase> {};

// Pasted text reaches the box without the key filter; the search treats it like typed text.
TEST_P(Search, LightsAndLocksTheCellsWhoseNameBeginsWithTheText) {
  const SearchCase c = GetParam();
  Form->EditElement->SetText(c.Text);
  EXPECT_EQ(CellsIn(1), c.Found);
  EXPECT_EQ(LockedCells(), c.Found);
  // The joined lists are empty only if both are, so a search leaves no cell in state 2 or 3.
  EXPECT_EQ(CellsIn(2) + CellsIn(3), "");
}

// "бор" finds 5 and 107, and one more letter leaves 107 alone. "лий" finds nothing although names
// such as "калий" end in it: only beginnings count. Blanks around the text are dropped, and a text
// of blanks alone finds no cell, even though an empty beginning would fit every name.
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
  // Each row types one more letter, so Found belongs to the text so far: "б", "бо", "бор", "бори".
  const struct {
    const char* Typed;
    const char* Found;
  } steps[] = {{"б", "4 5 35 56 97 107"}, {"о", "5 107"}, {"р", "5 107"}, {"и", "107"}};
  for (const auto& s : steps) {
    vcltest::TypeText(s.Typed);
    EXPECT_EQ(CellsIn(1), s.Found) << "after " << s.Typed;
    EXPECT_EQ(LockedCells(), s.Found) << "after " << s.Typed;
  }
  // One backspace for each of the four letters typed. The emptied box must unlock the cells as
  // well as put them out.
  for (int i = 0; i < 4; ++i) vcltest::KeyDown(VK_BACK, 0, "\b");
  EXPECT_EQ(Form->EditElement->Text(), "");
  EXPECT_EQ(CellsIn(1), "");
  EXPECT_EQ(LockedCells(), "");
}

TEST_F(MainWindow, AFoundCellStaysLitUnderThePointer) {
  Form->EditElement->SetText("бром");
  vcltest::MoveTo(Cell(35), 10, 10);
  // This point of the form lies over no cell or button. Moving there makes the pointer leave cell
  // 35, which must not put it out.
  vcltest::MoveTo(Form, 5, 590);
  EXPECT_EQ(CellsIn(1), "35");
}

// ---- the key filter -----------------------------------------------------------------------

TEST_F(MainWindow, KeyFilterPassesRussianLettersFullStopAndBackspaceOnly) {
  // "ё" and "Ё" lie outside the unbroken range from "А" to "я" in Unicode, so a range check alone
  // would lose them. "ї", "є" and "ў" are Cyrillic but not Russian, so being Cyrillic is not
  // enough to pass.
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
    // The handler takes the character by reference and refuses it by setting it to zero, hence a
    // copy that it can change.
    char32_t key = c.Key;
    Form->EditElementKeyPress(Form->EditElement, key);
    EXPECT_EQ(key, c.Passes ? c.Key : U'\0') << "character " << static_cast<unsigned>(c.Key);
  }
}

TEST_F(MainWindow, DigitsSpacesAndLatinLettersDoNothingInTheBox) {
  Form->EditElement->SetFocus();
  vcltest::TypeText("1 2");
  EXPECT_EQ(Form->EditElement->Text(), "");
  // Under the Russian layout these keys would type Russian letters. The US layout makes them
  // arrive as Latin ones, which the filter then drops.
  ActivateKeyboardLayout(LoadKeyboardLayout("00000409", 0), 0);
  vcltest::TypeText("abc");
  EXPECT_EQ(Form->EditElement->Text(), "");
}

// The window switches to the Russian layout when created: the keys of "бор" on a Latin
// keyboard are ",jh", and the full stop lies where the Latin "/" does.
TEST_F(MainWindow, LatinKeysTypeTheRussianLettersOfTheirPlaces) {
  Form->EditElement->SetFocus();
  // Capitals stand for shifted keys, so "RFK" gives "КАЛ". The full stop in "б." counts as part of
  // the name sought, so nothing is found although "б" alone finds six cells.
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
  // size() counts bytes, and "я" takes two in UTF-8: fifty letters make 100 bytes, where all sixty
  // would make 120.
  EXPECT_EQ(Form->EditElement->Text().size(), 50 * std::string("я").size());
}

// ---- family highlighting ------------------------------------------------------------------

struct FamilyCase {
  const char* Button;
  int Family;
  // Kept as a fixed number because OfFamily reads the element table: an element listed there under
  // the wrong family could still match the lit cells, but not this count.
  int Count;
};

void PrintTo(const FamilyCase& C, std::ostream* Out) {
  *Out << C.Button;
}

class FamilyButton : public MainWindow, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(FamilyButton, LightsItsFamilyWhilePointedAt) {
  const FamilyCase c = GetParam();
  auto* button = dynamic_cast<TVyrMMImageButton*>(Form->FindComponent(c.Button));
  // The cast gives null both for a name that is not found and for a component of another class;
  // the test stops here before the pointer is used.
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

// The counts add up to 14 + 30 + 37 + 28 = 109, one family for every cell.
INSTANTIATE_TEST_SUITE_P(Families, FamilyButton,
                         ::testing::Values(FamilyCase{"MMIB_SElem", 1, 14},
                                           FamilyCase{"MMIB_PElem", 2, 30},
                                           FamilyCase{"MMIB_DElem", 3, 37},
                                           FamilyCase{"MMIB_FElem", 4, 28}));

TEST_F(MainWindow, AFoundLanthanumStaysLitThroughTheDButton) {
  Form->EditElement->SetText("Лантан");
  vcltest::MoveTo(Form->MMIB_DElem, 5, 5);
  // Lanthanum belongs to family 3 itself, otherwise the lit list would hold one number more than
  // the family's.
  EXPECT_EQ(CellsIn(1), OfFamily(3));
  vcltest::MoveTo(Form, 5, 590);
  // Leaving the button puts out the rest of the family but passes over the locked cell.
  EXPECT_EQ(CellsIn(1), "57");
  EXPECT_EQ(LockedCells(), "57");
}

TEST_F(MainWindow, ACellLitByAFamilyGoesOutAtOnceWhenTheSearchDoesNotFindIt) {
  vcltest::MoveTo(Form->MMIB_SElem, 5, 5);
  ASSERT_EQ(CellsIn(1), OfFamily(1));
  // The text changes while the pointer is still on the button, so the search itself has to put out
  // the family's cells it does not find. The later leave must then spare those that are both found
  // and in the family, such as 4.
  Form->EditElement->SetText("б");
  EXPECT_EQ(CellsIn(1), "4 5 35 56 97 107");
  vcltest::MoveTo(Form, 5, 590);
  EXPECT_EQ(CellsIn(1), "4 5 35 56 97 107");
}

TEST_F(MainWindow, ALeaveWithoutAnEnterSwitchesTheFamilyOff) {
  Form->EditElement->SetText("бор");
  // These cells are lit directly and not locked, as if the button had been entered. The leave
  // handler takes the family from its sender and puts them out, while 5 and 107 stay because the
  // search locked them.
  for (int n : {1, 3, 11, 19}) Cell(n)->SetElementBoxState(1);
  Form->MMIB_ElemMMMouseLeave(Form->MMIB_SElem);
  Form->MMIB_ElemMMMouseLeave(Form->MMIB_PElem);
  EXPECT_EQ(CellsIn(1), "5 107");
}

}  // namespace
}  // namespace mainwindowtest

namespace mainwindowtest {
namespace {

// ---- a Russian keyboard -------------------------------------------------------------------

// Every letter of the alphabet as an X server sends it from a Russian layout: the text is the
// letter itself, the native key code the key's place (the toolkit's key code, the upper-case
// letter, the test driver derives from the text). The code the window sees must be the place's.
struct RussianKey {
  const char* Lower;
  const char* Upper;
  unsigned XKeycode;
  std::uint16_t Code;  // the key's code, named after the US keyboard
};

// The order matters: other tests pick letters by index, with "ё" at 6, "к" at 11 and "л" at 12. A
// key that is a letter on the US keyboard has that capital as its code; "б" lies on the comma key
// and has 0xBC.
constexpr RussianKey kAlphabet[] = {
    {"а", "А", 41, 'F'}, {"б", "Б", 59, 0xBC}, {"в", "В", 40, 'D'},  {"г", "Г", 30, 'U'},
    {"д", "Д", 46, 'L'}, {"е", "Е", 28, 'T'},  {"ё", "Ё", 49, 0xC0}, {"ж", "Ж", 47, 0xBA},
    {"з", "З", 33, 'P'}, {"и", "И", 56, 'B'},  {"й", "Й", 24, 'Q'},  {"к", "К", 27, 'R'},
    {"л", "Л", 45, 'K'}, {"м", "М", 55, 'V'},  {"н", "Н", 29, 'Y'},  {"о", "О", 44, 'J'},
    {"п", "П", 42, 'G'}, {"р", "Р", 43, 'H'},  {"с", "С", 54, 'C'},  {"т", "Т", 57, 'N'},
    {"у", "У", 26, 'E'}, {"ф", "Ф", 38, 'A'},  {"х", "Х", 34, 0xDB}, {"ц", "Ц", 25, 'W'},
    {"ч", "Ч", 53, 'X'}, {"ш", "Ш", 31, 'I'},  {"щ", "Щ", 32, 'O'},  {"ъ", "Ъ", 35, 0xDD},
    {"ы", "Ы", 39, 'S'}, {"ь", "Ь", 58, 'M'},  {"э", "Э", 48, 0xDE}, {"ю", "Ю", 60, 0xBE},
    {"я", "Я", 52, 'Z'},
};

// Types Letter from a Russian keyboard and returns the key code the window's key-down
// handler saw (0 when it saw none).
std::uint16_t TypeRussian(TFormPTMend* Form, const RussianKey& K, bool Upper) {
  std::uint16_t seen = 0;
  const TKeyEvent handler = Form->OnKeyDown;
  Form->OnKeyDown = [&](TObject* Sender, std::uint16_t& Key, TShiftState Shift) {
    // Recorded before the window's own handler runs, since that handler gets the key by reference
    // and could change it.
    seen = Key;
    handler(Sender, Key, Shift);
  };
  vcltest::KeyDown(K.Code, Upper ? TShiftState{ssShift} : TShiftState{0}, Upper ? K.Upper : K.Lower,
                   K.XKeycode);
  // The temporary handler refers to local variables of this function, so it must be taken off
  // before they go.
  Form->OnKeyDown = handler;
  return seen;
}

TEST_F(MainWindow, EveryRussianLetterTypesItselfAndNamesItsKey) {
  Form->EditElement->SetFocus();
  for (const RussianKey& k : kAlphabet) {
    for (bool upper : {false, true}) {
      const char* letter = upper ? k.Upper : k.Lower;
      SCOPED_TRACE(letter);
      // Every round starts from one known letter, so the expected text shows that exactly one
      // letter was added, and at the end.
      Form->EditElement->SetText("к");
      EXPECT_EQ(TypeRussian(Form, k, upper), k.Code);
      // No letter's key may act as a command that hides the window.
      EXPECT_TRUE(Form->Visible());
      EXPECT_EQ(Form->EditElement->Text(), std::string("к") + letter);
    }
  }
}

TEST_F(MainWindow, KalTypedLetterByLetterNarrowsToPotassiumCalciumCalifornium) {
  Form->EditElement->SetFocus();
  // The letters add up: "ка" still finds 48, cadmium, and the "л" drops it.
  const struct {
    int Letter;  // index into the alphabet
    const char* Found;
  } steps[] = {{11, "8 14 19 20 27 36 48 54 96 98"}, {0, "19 20 48 98"}, {12, "19 20 98"}};
  for (const auto& s : steps) {
    TypeRussian(Form, kAlphabet[s.Letter], false);
    EXPECT_EQ(CellsIn(1), s.Found) << "after " << kAlphabet[s.Letter].Lower;
  }
  EXPECT_EQ(Form->EditElement->Text(), "кал");
  EXPECT_TRUE(Form->Visible());
}

TEST_F(MainWindow, DeleteRemovesTheLetterAfterTheCaret) {
  Form->EditElement->SetFocus();
  Form->EditElement->SetText("скандий");
  // Delete works forwards, so the caret first goes before the "с". The 0x7F that the Delete key
  // carries as its text must not end up in the box.
  vcltest::KeyDown(VK_HOME, 0, "", 110);
  vcltest::KeyDown(VK_DELETE, 0, "\x7f", 119);
  EXPECT_EQ(Form->EditElement->Text(), "кандий");
  EXPECT_EQ(CellsIn(1), "");
}

}  // namespace
}  // namespace mainwindowtest
