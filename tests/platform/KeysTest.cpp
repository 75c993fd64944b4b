// The Russian keyboard layout as the search box receives it.

#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testing/VclTest.h"
#include "platform/winapi/Windows.h"

namespace {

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
    ActivateKeyboardLayout(LoadKeyboardLayout("00000409", 0), 0);
    form->Free();
  }
  TForm* form = nullptr;
  TEdit* edit = nullptr;
};

TEST_F(RussianLayout, LatinKeysArriveAsTheLettersOnTheSameKeys) {
  const HKL ru = LoadKeyboardLayout("00000419", KLF_ACTIVATE);
  ActivateKeyboardLayout(ru, KLF_REORDER);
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

TEST_F(RussianLayout, KeyPressSeesTheReplacedLetter) {
  ActivateKeyboardLayout(LoadKeyboardLayout("00000419", KLF_ACTIVATE), KLF_REORDER);
  std::u32string seen;
  edit->OnKeyPress = [&](TObject*, char32_t& Key) { seen += Key; };
  vcltest::TypeText("d");
  EXPECT_EQ(seen, U"в");
}

}  // namespace
