// What the layer's controls say of themselves to a screen reader, with no toolkit: the
// classes' own roles and names, what a form gives them instead, and the states that follow
// the enabled state of every parent.

#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// The tests build a small form, put controls on it and compare the role, name, value, description,
// bounds and state each reports. The application is initialized once, before the first form is
// made. Every test gets a fresh form at (100, 50), and Place makes its controls both owned by that
// form and lying on it, so freeing the form in TearDown takes them along.
class AccessibleModel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Application->Initialize(); }
  void SetUp() override {
    Form = CreateComponent<TForm>(Application);
    Form->SetBounds(100, 50, 300, 200);
    Form->SetCaption("Окно");
  }
  void TearDown() override { Form->Free(); }

  template <class T>
  T* Place(int Left, int Top) {
    auto* c = CreateComponent<T>(Form);
    c->SetParent(Form);
    c->SetBounds(Left, Top, 40, 20);
    return c;
  }

  TForm* Form = nullptr;
};

TEST_F(AccessibleModel, EachClassSaysWhatItIs) {
  auto* label = Place<TLabel>(0, 0);
  label->SetCaption("Метка");
  auto* edit = Place<TEdit>(0, 30);
  edit->SetText("текст");
  auto* button = Place<TButton>(0, 60);
  button->SetCaption("Кнопка");
  auto* image = Place<TImage>(0, 90);
  auto* pane = Place<TCustomControl>(0, 120);
  // A caption is reported as the name, but the text of an edit is its value, leaving its name
  // empty. A plain image has the role None.
  struct Case {
    TControl* Control;
    TAccessibleRole Role;
    std::string Name;
    std::string Value;
  };
  for (const Case& c :
       {Case{Form, TAccessibleRole::Window, "Окно", ""},
        Case{label, TAccessibleRole::StaticText, "Метка", ""},
        Case{edit, TAccessibleRole::EditableText, "", "текст"},
        Case{button, TAccessibleRole::Button, "Кнопка", ""},
        Case{image, TAccessibleRole::None, "", ""}, Case{pane, TAccessibleRole::Pane, "", ""}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Control->AccessibleRole(), c.Role);
    EXPECT_EQ(c.Control->AccessibleName(), c.Name);
    EXPECT_EQ(c.Control->AccessibleValue(), c.Value);
    EXPECT_EQ(c.Control->AccessibleDescription(), "");
  }
}

TEST_F(AccessibleModel, AFormsNameRoleAndDescriptionWinOverTheClasss) {
  auto* label = Place<TLabel>(0, 0);
  label->SetCaption("Метка");
  label->SetAccessibleName("Название");
  label->SetAccessibleDescription("Пояснение");
  EXPECT_EQ(label->AccessibleName(), "Название");
  EXPECT_EQ(label->AccessibleDescription(), "Пояснение");
  // None given by the form is a real choice and replaces the label's StaticText; it does not mean
  // that no role was set.
  label->SetAccessibleRole(TAccessibleRole::None);
  EXPECT_EQ(label->AccessibleRole(), TAccessibleRole::None);
  // An empty name takes the form's own name back, and the caption answers again.
  label->SetAccessibleName("");
  EXPECT_EQ(label->AccessibleName(), "Метка");
}

TEST_F(AccessibleModel, BoundsAreOnTheScreenAndStatesFollowTheParents) {
  auto* box = Place<TCustomControl>(10, 20);
  auto* inner = CreateComponent<TCustomControl>(Form);
  inner->SetParent(box);
  inner->SetBounds(3, 4, 5, 6);
  // The offsets of all parents add up: 100 + 10 + 3 = 113 across and 50 + 20 + 4 = 74 down.
  EXPECT_EQ(inner->AccessibleBounds(), Bounds(113, 74, 5, 6));
  Form->Show();
  EXPECT_EQ(inner->AccessibleState() & (asDisabled | asFocusable), asFocusable);
  // Only the parent is disabled, yet the inner control must report itself disabled and no longer
  // focusable.
  box->SetEnabled(false);
  EXPECT_EQ(inner->AccessibleState() & (asDisabled | asFocusable), asDisabled);
  box->SetEnabled(true);
  // The same must hold two levels up, with the box between them enabled again.
  Form->SetEnabled(false);
  EXPECT_NE(inner->AccessibleState() & asDisabled, 0u);
}

}  // namespace
