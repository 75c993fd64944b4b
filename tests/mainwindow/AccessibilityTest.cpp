// The main window as a screen reader finds it through Qt's accessibility: the cells, labels,
// search box and buttons with their names, places and states, and the events a hover and a
// search send, recorded in the place of a listening assistive technology.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "elements/ElementTexts.h"
#include "elements/TableLayout.h"
#include "elements/VyrPTMConst.h"
#include "platform/vcl/qt/QtBackend.h"
#include "platform/vcl/testing/VclTest.h"

namespace mainwindowtest {
namespace {

struct Recorded {
  QAccessible::Event Type;
  std::string Name;  // of the object it came from
  std::string Description;
  QAccessible::State Changed;  // of a state change
};

std::vector<Recorded>& Events() {
  static std::vector<Recorded> events;
  return events;
}

void Record(QAccessibleEvent* E) {
  QAccessibleInterface* i = E->accessibleInterface();
  Recorded r{E->type(),
             i ? i->text(QAccessible::Name).toStdString() : std::string(),
             i ? i->text(QAccessible::Description).toStdString() : std::string(),
             {}};
  if (E->type() == QAccessible::StateChanged)
    r.Changed = static_cast<QAccessibleStateChangeEvent*>(E)->changedStates();
  Events().push_back(r);
}

std::string Utf8(const QString& S) {
  return S.toStdString();
}

class Accessible : public MainWindow {
 protected:
  void SetUp() override {
    MainWindow::SetUp();
    qtbackend::ListenInPlaceOfAssistiveTechnology(Record);
    Events().clear();
  }
  void TearDown() override {
    qtbackend::ListenInPlaceOfAssistiveTechnology(nullptr);
    MainWindow::TearDown();
  }

  QAccessibleInterface* Window() const {
    return QAccessible::queryAccessibleInterface(qtbackend::WidgetOf(Form));
  }
  std::vector<QAccessibleInterface*> Children() const {
    std::vector<QAccessibleInterface*> out;
    QAccessibleInterface* w = Window();
    for (int i = 0; i < w->childCount(); ++i) out.push_back(w->child(i));
    return out;
  }
  // The window's children by name; a name given twice keeps the last.
  std::map<std::string, QAccessibleInterface*> ByName() const {
    std::map<std::string, QAccessibleInterface*> out;
    for (QAccessibleInterface* c : Children()) out[Utf8(c->text(QAccessible::Name))] = c;
    return out;
  }
  QAccessibleInterface* Named(const std::string& Name) const {
    const auto all = ByName();
    auto it = all.find(Name);
    return it == all.end() ? nullptr : it->second;
  }
  // "1 3 11" for the cells a reader finds selected.
  std::string SelectedCells() const {
    return Numbers([&](int n) {
      QAccessibleInterface* c = Named(ElementTable(n).NameRus);
      return c && c->state().selected;
    });
  }
  int EventsOf(QAccessible::Event Type, const std::string& Name) const {
    int count = 0;
    for (const Recorded& r : Events()) count += r.Type == Type && r.Name == Name;
    return count;
  }
};

TEST_F(Accessible, TheWindowIsNamedByItsCaption) {
  QAccessibleInterface* w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->role(), QAccessible::Window);
  EXPECT_EQ(Utf8(w->text(QAccessible::Name)), "ПЕЛОРИН");
  EXPECT_EQ(w->rect(), QRect(Form->Left(), Form->Top(), 611, 600));
}

// Every cell: a button named after its element, described by the element texts, at its
// place on the screen, pressable.
TEST_F(Accessible, EveryCellIsAButtonWithItsNameDescriptionAndPlace) {
  const auto all = ByName();
  for (int n = 1; n <= ElementCount; ++n) {
    SCOPED_TRACE(n);
    auto it = all.find(ElementTable(n).NameRus);
    ASSERT_NE(it, all.end());
    QAccessibleInterface* c = it->second;
    EXPECT_EQ(c->role(), QAccessible::Button);
    EXPECT_EQ(Utf8(c->text(QAccessible::Description)), ElementDescription(n));
    const TRect b = CellBounds(n);
    EXPECT_EQ(c->rect(), QRect(Form->Left() + b.Left, Form->Top() + b.Top, b.Width(), b.Height()));
    EXPECT_FALSE(c->state().selected);
    EXPECT_EQ(c->parent(), Window());
    ASSERT_NE(c->actionInterface(), nullptr);
    EXPECT_EQ(c->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
  }
  EXPECT_EQ(Utf8(Named("Водород")->text(QAccessible::Description)),
            "Водород: H, № 1, атомная масса 1,007, s-элемент");
}

// The caption, four info labels, 109 cells, the search box, four family buttons and the
// close button; the hidden import button and the background are not there.
TEST_F(Accessible, TheTreeHoldsTheVisibleControlsAndNothingElse) {
  const std::vector<QAccessibleInterface*> children = Children();
  std::map<QAccessible::Role, int> roles;
  for (std::size_t i = 0; i < children.size(); ++i) {
    ++roles[children[i]->role()];
    EXPECT_EQ(Window()->indexOfChild(children[i]), static_cast<int>(i));
  }
  EXPECT_EQ(children.size(), 120u);
  EXPECT_EQ(roles[QAccessible::StaticText], 5);
  EXPECT_EQ(roles[QAccessible::Button], 109 + 5);
  EXPECT_EQ(roles[QAccessible::EditableText], 1);
  EXPECT_EQ(Named("btLoadHTML"), nullptr);
  for (const char* name : {"s-элементы", "p-элементы", "d-элементы", "f-элементы", "Закрыть"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(Named(name), nullptr);
    EXPECT_EQ(Named(name)->role(), QAccessible::Button);
  }
  QAccessibleInterface* search = Named("Поиск по названию");
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->role(), QAccessible::EditableText);
  EXPECT_EQ(search->object(), qtbackend::WidgetOf(Form->EditElement));
}

TEST_F(Accessible, AHiddenControlLeavesTheTreeAndComesBack) {
  Form->FindElementCell(26)->Hide();
  EXPECT_EQ(Named("Железо"), nullptr);
  EXPECT_EQ(Children().size(), 119u);
  EXPECT_EQ(EventsOf(QAccessible::ObjectHide, "Железо"), 1);
  Form->FindElementCell(26)->Show();
  EXPECT_NE(Named("Железо"), nullptr);
  EXPECT_EQ(EventsOf(QAccessible::ObjectShow, "Железо"), 1);
}

// What is under the pointer: the cell there, the search box, and nothing over bare art.
TEST_F(Accessible, ChildAtAPointIsTheControlThere) {
  const TRect h = CellBounds(1);
  QAccessibleInterface* at = Window()->childAt(Form->Left() + h.Left + h.Width() / 2,
                                               Form->Top() + h.Top + h.Height() / 2);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(Utf8(at->text(QAccessible::Name)), "Водород");
  EXPECT_EQ(at->childAt(Form->Left() + h.Left + 1, Form->Top() + h.Top + 1), nullptr);
  at = Window()->childAt(Form->Left() + 400, Form->Top() + 45);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(Utf8(at->text(QAccessible::Name)), "Поиск по названию");
  EXPECT_EQ(Window()->childAt(Form->Left() + 2, Form->Top() + 590), nullptr);
}

TEST_F(Accessible, ASearchSelectsTheCellsFoundAndSaysHowMany) {
  Form->EditElement->SetText("бо");
  EXPECT_EQ(SelectedCells(), "5 107");
  QAccessibleInterface* search = Named("Поиск по названию");
  EXPECT_EQ(Utf8(search->text(QAccessible::Description)), "Найдено: 2");
  EXPECT_EQ(Utf8(search->text(QAccessible::Value)), "бо");
  for (const char* lit : {"Бор", "Борий"}) {
    SCOPED_TRACE(lit);
    int selectedOn = 0;
    for (const Recorded& r : Events())
      selectedOn += r.Type == QAccessible::StateChanged && r.Name == lit && r.Changed.selected;
    EXPECT_EQ(selectedOn, 1);
  }
  // The cells that stay as they were send nothing.
  EXPECT_EQ(EventsOf(QAccessible::StateChanged, "Водород"), 0);

  Events().clear();
  Form->EditElement->SetText("кал");
  EXPECT_EQ(SelectedCells(), "19 20 98");
  EXPECT_EQ(Utf8(search->text(QAccessible::Description)), "Найдено: 3");
  EXPECT_EQ(EventsOf(QAccessible::StateChanged, "Бор"), 1);
  Form->EditElement->SetText("");
  EXPECT_EQ(SelectedCells(), "");
  EXPECT_EQ(Utf8(search->text(QAccessible::Description)), "");
}

TEST_F(Accessible, AFamilyButtonSelectsItsFamily) {
  vcltest::MoveTo(Form->MMIB_DElem, 5, 5);
  EXPECT_EQ(SelectedCells(), Numbers([](int n) { return ElementTable(n).Family == efD; }));
  vcltest::MoveToScreen({-1000, -1000});
  EXPECT_EQ(SelectedCells(), "");
}

// The pointer on a cell: the labels show the element, the cell takes the focus and lights.
TEST_F(Accessible, AHoverFocusesTheCellAndChangesTheLabels) {
  Form->EditElement->SetFocus();
  Events().clear();
  vcltest::MoveTo(Form->FindElementCell(26), 5, 5);
  std::vector<std::string> texts;
  for (QAccessibleInterface* c : Children())
    if (c->role() == QAccessible::StaticText) texts.push_back(Utf8(c->text(QAccessible::Name)));
  EXPECT_EQ(texts, (std::vector<std::string>{"ПЕЛОРИН", "Железо", "(Fe) Ferrum", "26",
                                             ElementTable(26).Weight}));
  QAccessibleInterface* iron = Named("Железо");
  EXPECT_TRUE(iron->state().focused);
  EXPECT_TRUE(iron->state().selected);
  EXPECT_FALSE(Named("Поиск по названию")->state().focused);
  EXPECT_EQ(Window()->focusChild(), iron);

  EXPECT_EQ(EventsOf(QAccessible::Focus, "Железо"), 1);
  EXPECT_EQ(EventsOf(QAccessible::StateChanged, "Железо"), 1);
  for (const char* label : {"(Fe) Ferrum", "26", ElementTable(26).Weight})
    EXPECT_EQ(EventsOf(QAccessible::NameChanged, label), 1) << label;
  // The label naming the element changed too, though its event shares the cell's name.
  EXPECT_EQ(EventsOf(QAccessible::NameChanged, "Железо"), 1);

  Events().clear();
  vcltest::MoveToScreen({-1000, -1000});
  EXPECT_FALSE(iron->state().selected);
  EXPECT_EQ(EventsOf(QAccessible::NameChanged, ""), 4);
}

// The press a reader asks for opens the article, as a click does, but from the loop.
TEST_F(Accessible, PressingACellActsOnTheNextTurnOfTheLoop) {
  int clicked = 0;
  TVyrChemElement* cell = Form->FindElementCell(8);
  cell->OnMouseClick = [&](TObject* Sender) {
    EXPECT_EQ(Sender, cell);
    ++clicked;
  };
  Named("Кислород")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicked, 0);
  vcltest::ProcessEvents();
  EXPECT_EQ(clicked, 1);
}

// With nobody listening no control's interface is made, however the window is used. (Qt
// itself makes the interface of a window it shows, listener or not, but not its children.)
TEST_F(MainWindow, NoControlInterfaceIsMadeWhileNoOneListens) {
  ASSERT_FALSE(QAccessible::isActive());
  const int before = qtbackend::AccessibleInterfacesMade();
  vcltest::MoveTo(Cell(1), 5, 5);
  Form->EditElement->SetText("бо");
  vcltest::MoveTo(Form->MMIB_SElem, 5, 5);
  vcltest::MoveToScreen({-1000, -1000});
  Cell(2)->Hide();
  Cell(2)->Show();
  Form->EditElement->SetText("");
  EXPECT_EQ(qtbackend::AccessibleInterfacesMade(), before);
  // Read by a listener, the same window makes them: the count above can move.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(qtbackend::WidgetOf(Form))->childCount(), 120);
  EXPECT_EQ(qtbackend::AccessibleInterfacesMade(), before);
  QAccessible::queryAccessibleInterface(qtbackend::WidgetOf(Form))->child(0);
  EXPECT_EQ(qtbackend::AccessibleInterfacesMade(), before + 1);
}

}  // namespace
}  // namespace mainwindowtest
