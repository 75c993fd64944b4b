// The Russian keyboard layout as the search box receives it.

#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testing/VclTest.h"
#include "platform/vcl/testing/qt/QtKeys.h"
#include "platform/winapi/Windows.h"

namespace {

// Checks what an edit box and its form receive when keys are pressed: the characters that arrive
// with and without the Russian layout, and the key codes found from a key's place. The fixture
// shows a form with one focused edit. The active layout is state beyond the fixture, so teardown
// switches it back. KeyCodes adds key preview, so that the form's handlers record codes and
// characters on their way to the edit. The tests send simulated keys through vcltest and compare
// either those records or the edit's text.
class RussianLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    form = CreateComponent<TForm>(Application);
    form->SetBounds(0, 0, 200, 60);
    edit = new TEdit(form);
    edit->SetParent(form);
    form->Show();
    vcltest::Activate(form);
    edit->SetFocus();
  }
  void TearDown() override {
    // Without this, WithoutItKeysArriveAsTyped would depend on the test run before it: after a
    // Russian one its "q,/" would arrive as "йб.".
    ActivateKeyboardLayout(LoadKeyboardLayout("00000409", 0), 0);
    form->Free();
  }
  TForm* form = nullptr;
  TEdit* edit = nullptr;
};

TEST_F(RussianLayout, LatinKeysArriveAsTheLettersOnTheSameKeys) {
  const HKL ru = LoadKeyboardLayout("00000419", KLF_ACTIVATE);
  ActivateKeyboardLayout(ru, KLF_REORDER);
  // Characters go in one by one, so ",jh" comes out as "бор", while "бор" typed directly passes
  // through unchanged.
  struct Case {
    const char* typed;
    const char* arrives;
  } cases[] = {{"q", "й"},     {",", "б"},     {"/", "."}, {"Q", "Й"},
               {",jh", "бор"}, {"бор", "бор"}, {"`", "ё"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    edit->SetText("");
    vcltest::TypeText(c.typed);
    EXPECT_EQ(edit->Text(), c.arrives);
  }
}

TEST_F(RussianLayout, WithoutItKeysArriveAsTyped) {
  vcltest::TypeText("q,/");
  EXPECT_EQ(edit->Text(), "q,/");
}

// OnKeyPress runs after the layout has replaced the character: "d" reaches the handler as "в", so
// a handler that filters by character meets Cyrillic.
TEST_F(RussianLayout, KeyPressSeesTheReplacedLetter) {
  ActivateKeyboardLayout(LoadKeyboardLayout("00000419", KLF_ACTIVATE), KLF_REORDER);
  std::u32string seen;
  edit->OnKeyPress = [&](TObject*, char32_t& Key) { seen += Key; };
  vcltest::TypeText("d");
  EXPECT_EQ(seen, U"в");
}

// ---- key codes name the key's place -------------------------------------------------------

namespace keycodes {

// Qt's codes of the keys below that type no letter.
constexpr int kEscape = 0x01000000;
constexpr int kDelete = 0x01000007;
constexpr int kF5 = 0x01000034;
constexpr int kVolumeUp = 0x01000072;

// The same form with key preview, recording the key codes and characters it sees.
class KeyCodes : public RussianLayout {
 protected:
  // The base SetUp has to run first, as it creates the form these handlers are attached to. The
  // handlers leave Key as it is, because setting it to 0 would keep the key from the edit.
  void SetUp() override {
    RussianLayout::SetUp();
    form->SetKeyPreview(true);
    form->OnKeyDown = [this](TObject*, std::uint16_t& Key, TShiftState) { codes.push_back(Key); };
    form->OnKeyPress = [this](TObject*, char32_t& Key) { typed += Key; };
  }
  std::vector<std::uint16_t> codes;
  std::u32string typed;
};

TEST_F(KeyCodes, ComeFromThePlaceOfTheKeyWhateverItTypes) {
  // A scan code decides the result when there is one: 45 gives 'K' for "л", "Л" and "k" alike, and
  // a full stop gives 0xBF from 61 but 0xBE from 60. With 0 the character itself has to do, so "л"
  // still gives 'K'.
  const struct {
    const char* What;
    int QtKey;
    const char* Text;
    unsigned ScanCode;  // X key code; 0 = none, as from a spare key code
    std::uint16_t Code;
  } cases[] = {
      {"л on the K key", 0x041B, "л", 45, 'K'},
      {"л without a place", 0x041B, "л", 0, 'K'},
      {"Л shifted", 0x041B, "Л", 45, 'K'},
      {"k on the K key", 'K', "k", 45, 'K'},
      {"х on the [ key", 0x0425, "х", 34, 0xDB},
      {"х without a place", 0x0425, "х", 0, 0xDB},
      {"ё on the ` key", 0x0401, "ё", 49, 0xC0},
      {"Russian full stop on the / key", '.', ".", 61, 0xBF},
      {"US full stop", '.', ".", 60, 0xBE},
      {"full stop without a place", '.', ".", 0, 0xBE},
      {"German z on the US Y key", 'Z', "z", 29, 'Y'},
      {"French a on the US Q key", 'A', "a", 24, 'Q'},
      {"digit 1", '1', "1", 10, '1'},
      {"Esc", kEscape, "\x1b", 9, 27},
      {"Delete", kDelete, "\x7f", 119, 46},
      {"F5", kF5, "", 71, 116},
      {"Russian letter the program cannot place", 0x0407, "Ї", 0, 0},
      {"a key without a place or a letter", kVolumeUp, "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    codes.clear();
    vcltest::QtKeyDown(c.QtKey, 0, c.Text, c.ScanCode);
    // Code 0 expects no OnKeyDown at all, so an event that carried the code 0 would fail the case
    // too.
    const std::vector<std::uint16_t> expected =
        c.Code ? std::vector<std::uint16_t>{c.Code} : std::vector<std::uint16_t>{};
    EXPECT_EQ(codes, expected);
  }
}

TEST_F(KeyCodes, TheNumberPadHasCodesOfItsOwn) {
  vcltest::KeypadKeyDown(VK_NUMPAD0 + 5, "5", 92);
  vcltest::KeypadKeyDown(VK_DECIMAL, ".", 99);
  // 0x65 is VK_NUMPAD0 + 5 and 0x6E is VK_DECIMAL, not the '5' and 0xBE of the main keys with the
  // same text.
  EXPECT_EQ(codes, (std::vector<std::uint16_t>{0x65, 0x6E}));
}

TEST_F(KeyCodes, ControlCharactersOtherThanTheFourAreNotTyped) {
  vcltest::KeyDown('C', ssCtrl, "\x03", 54);
  vcltest::KeyDown(VK_DELETE, 0, "\x7f", 119);
  vcltest::KeyDown(VK_RETURN, 0, "\r", 36);
  vcltest::KeyDown(VK_BACK, 0, "\b", 22);
  vcltest::KeyDown(VK_TAB, 0, "\t", 23);
  // The texts of Ctrl+C and Delete raise no OnKeyPress, while those of Enter, Backspace and Tab
  // do, in the order pressed.
  EXPECT_EQ(typed, U"\r\b\t");
}

TEST_F(KeyCodes, DeleteRemovesTheCharacterAfterTheCaret) {
  edit->SetText("бор");
  // Home puts the caret before "б"; at the end of the text Delete would find nothing to remove.
  vcltest::KeyDown(VK_HOME, 0, "", 110);
  vcltest::KeyDown(VK_DELETE, 0, "\x7f", 119);
  EXPECT_EQ(edit->Text(), "ор");
}

// The Russian layout's emulation goes by the key's place, so it types ЙЦУКЕН on any Latin
// keyboard, and leaves letters that are already Cyrillic alone.
TEST_F(KeyCodes, TheRussianLayoutPutsItsLettersByPlaceOnAnyLatinKeyboard) {
  ActivateKeyboardLayout(LoadKeyboardLayout("00000419", KLF_ACTIVATE), KLF_REORDER);
  // Key and ScanCode give the place, Text what the keyboard typed there. German z has the text "z"
  // but the place of Y, so it arrives as "н" and not as "я". Shift selects the other character of
  // the place: the slash key gives "." plain and "," shifted.
  const struct {
    const char* What;
    std::uint16_t Key;
    const char* Text;
    unsigned ScanCode;
    TShiftState Shift;
    const char* Arrives;
  } cases[] = {
      {"German z on the US Y key", 'Y', "z", 29, 0, "н"},
      {"German y on the US Z key", 'Z', "y", 52, 0, "я"},
      {"German ö on the US ; key", VK_OEM_1, "ö", 47, 0, "ж"},
      {"French a on the US Q key", 'Q', "a", 24, 0, "й"},
      {"French A shifted", 'Q', "A", 24, ssShift, "Й"},
      {"French comma on the US M key", 'M', ",", 58, 0, "ь"},
      {"US slash key", VK_OEM_2, "/", 61, 0, "."},
      {"US slash key shifted", VK_OEM_2, "?", 61, ssShift, ","},
      {"US 3 shifted", '3', "#", 12, ssShift, "№"},
      {"a Russian keyboard's own letter", 'K', "л", 45, 0, "л"},
      {"space", VK_SPACE, " ", 65, 0, " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    edit->SetText("");
    vcltest::KeyDown(c.Key, c.Shift, c.Text, c.ScanCode);
    EXPECT_EQ(edit->Text(), c.Arrives);
  }
}

}  // namespace keycodes

}  // namespace
