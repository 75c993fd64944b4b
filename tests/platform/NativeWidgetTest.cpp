// The edit box's Qt widget: made when its window is first shown, with what was set on the
// control before, and given the focus when the window comes up only when it is a tab stop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/qt/QtBackend.h"
#include "platform/vcl/testing/VclTest.h"

namespace {

struct EditOnForm {
  EditOnForm() {
    form = CreateComponent<TForm>(Application);
    form->SetBounds(0, 0, 200, 60);
    edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 120, 16);
  }
  ~EditOnForm() { form->Free(); }
  QLineEdit* Widget() const {
    return qobject_cast<QLineEdit*>(qtbackend::WidgetOf(static_cast<TControl*>(edit)));
  }
  TForm* form = nullptr;
  TEdit* edit = nullptr;
};

TEST(NativeWidget, IsMadeAtTheFirstShowWithWhatWasSetBefore) {
  EditOnForm f;
  int changes = 0;
  f.edit->OnChange = [&](TObject*) { ++changes; };
  f.edit->SetText("Водород");
  f.edit->SetMaxLength(50);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(f.edit->Text(), "Водород");
  EXPECT_EQ(f.Widget(), nullptr) << "made before its window was shown";

  f.form->Show();
  vcltest::ProcessEvents();
  QLineEdit* widget = f.Widget();
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->text().toStdString(), "Водород");
  EXPECT_EQ(widget->maxLength(), 50);
  EXPECT_EQ(widget->geometry(), QRect(10, 10, 120, 16));
  EXPECT_EQ(changes, 1) << "making the widget is no change of the text";

  f.edit->SetText("");
  EXPECT_EQ(widget->text().toStdString(), "");
  EXPECT_EQ(changes, 2);

  // A control added to a window already shown gets its widget at once.
  auto* later = new TEdit(f.form);
  later->SetParent(f.form);
  EXPECT_NE(qtbackend::WidgetOf(static_cast<TControl*>(later)), nullptr);
}

TEST(NativeWidget, TakesTheFocusWhenItsWindowComesUpOnlyAsATabStop) {
  for (const bool tabStop : {true, false}) {
    SCOPED_TRACE(tabStop ? "tab stop" : "no tab stop");
    EditOnForm f;
    f.edit->SetTabStop(tabStop);
    f.form->Show();
    vcltest::Activate(f.form);
    vcltest::ProcessEvents();
    ASSERT_NE(f.Widget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget() == f.Widget(), tabStop);
    // Clicked, it takes the focus either way.
    vcltest::ClickAt(f.edit, 5, 5);
    vcltest::ProcessEvents();
    EXPECT_EQ(QApplication::focusWidget(), f.Widget());
  }
}

}  // namespace
