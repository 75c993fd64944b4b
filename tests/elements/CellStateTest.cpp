// How a cell's box state and events follow the pointer, the buttons, the active window, the
// CanRepaint lock and enabling; which writes repaint it; what it reads of its element.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/VyrChemElement.h"
#include "platform/vcl/testing/VclTest.h"

namespace {

// Counts its paints, so that a test sees which writes ask for one.
class CountingCell : public TVyrChemElement {
 public:
  using TVyrChemElement::TVyrChemElement;
  int Paints = 0;

 protected:
  // Counts each call and then paints as usual, so the counter does not change what the cell shows.
  void Paint() override {
    ++Paints;
    TVyrChemElement::Paint();
  }
};

enum Step {
  Enter,  // the pointer onto the cell
  Leave,  // the pointer onto the window beside it
  Press,  // left button
  Release,
  RightPress,
  RightRelease,
  MiddlePress,
  MiddleRelease,
  Deactivate,  // another program's window comes to the front
  Disable,
  Enable,
  Lock,          // CanRepaint False, as the search does
  WriteActive,   // ElementBoxState := 1
  WriteDisable,  // ElementBoxState := 3
};

// One row of the table: the steps are done in order, and States holds one number per step, so
// {Enter, Leave} needs two, "1 0". Events may be shorter, since a step can pass without firing any
// handler.
struct TransitionCase {
  const char* Name;
  bool ClickHandler;
  std::vector<Step> Steps;
  std::string States;  // the box state after each step
  std::string Events;  // in order; a click also shows the state its handler saw
};

// GoogleTest finds this overload by the argument's type and prints the case by its name instead of
// dumping its bytes.
void PrintTo(const TransitionCase& C, std::ostream* Out) {
  *Out << C.Name;
}

class CellTransitions : public ::testing::TestWithParam<TransitionCase> {
 protected:
  void SetUp() override {
    // Parked far from the form before it is shown, so that a position left by an earlier test does
    // not count as entering the new cell and add to the log.
    vcltest::MoveToScreen({-1000, -1000});
    Form = CreateComponent<TForm>(Application);
    Form->SetBounds(0, 0, 200, 100);
    Form->Show();
    // The window has to be active: in an inactive one the cell neither lights nor reports the
    // pointer's entry, as EnterInAnInactiveWindow expects.
    vcltest::Activate(Form);
    Cell = CreateComponent<TVyrChemElement>(Form);
    Cell->SetParent(Form);
    Cell->SetBounds(20, 20, 50, 30);
    // OnMouseClick is left unset here, because whether it has a handler changes the state after a
    // release; each case decides that for itself.
    Cell->OnMouseEnter = [this](TObject* S) { Log(S, "enter"); };
    Cell->OnMouseLeave = [this](TObject* S) { Log(S, "leave"); };
    Cell->OnMouseDown = [this](TObject* S) { Log(S, "down"); };
    vcltest::PaintAll();
  }
  void TearDown() override {
    vcltest::MoveToScreen({-1000, -1000});
    Form->Free();
    EXPECT_TRUE(vcltest::TakeErrors().empty());
  }
  void Log(TObject* Sender, const std::string& What) {
    // A wrong sender spoils the log text, so the comparison with Events fails without a check of
    // its own in every handler.
    if (Sender != Cell) What_ += "(wrong sender)";
    What_ += (What_.empty() ? "" : " ") + What;
  }
  void Do(Step S) {
    switch (S) {
      case Enter:
        // The middle of the 50 by 30 cell. Leave goes to (150, 80) in the form, well outside the
        // cell, which spans 20 to 70 across and 20 to 50 down.
        return vcltest::MoveTo(Cell, 25, 15);
      case Leave:
        return vcltest::MoveTo(Form, 150, 80);
      case Press:
        return vcltest::Press(mbLeft);
      case Release:
        return vcltest::Release(mbLeft);
      case RightPress:
        return vcltest::Press(mbRight);
      case RightRelease:
        return vcltest::Release(mbRight);
      case MiddlePress:
        return vcltest::Press(mbMiddle);
      case MiddleRelease:
        return vcltest::Release(mbMiddle);
      case Deactivate:
        return vcltest::DeactivateAll();
      case Disable:
        return Cell->SetEnabled(false);
      case Enable:
        return Cell->SetEnabled(true);
      case Lock:
        return Cell->SetCanRepaint(false);
      case WriteActive:
        return Cell->SetElementBoxState(1);
      case WriteDisable:
        return Cell->SetElementBoxState(3);
    }
  }
  TForm* Form = nullptr;
  TVyrChemElement* Cell = nullptr;
  std::string What_;
};

TEST_P(CellTransitions, FollowTheTable) {
  const TransitionCase& c = GetParam();
  if (c.ClickHandler)
    Cell->OnMouseClick = [this](TObject* S) {
      // The state is read while the handler runs, which shows whether the cell had already left
      // the pressed state by then: "click:0" means it had.
      Log(S, "click:" + std::to_string(Cell->ElementBoxState()));
    };
  std::string states;
  for (Step s : c.Steps) {
    Do(s);
    // Read after each step and not just at the end, so a wrong state in the middle of a sequence
    // shows even when a later step would hide it.
    states += (states.empty() ? "" : " ") + std::to_string(Cell->ElementBoxState());
  }
  EXPECT_EQ(states, c.States);
  EXPECT_EQ(What_, c.Events);
}

// A release inside goes to 0 when there is a click handler, although the pointer is still on the
// cell, and back to 1 when there is none. In OutAndBackIn the held button survives the trip
// outside: leaving gives 0, coming back gives 2 again and the release clicks. Released outside,
// there is no click. An inactive window blocks entering but not leaving.
INSTANTIATE_TEST_SUITE_P(
    Pointer, CellTransitions,
    ::testing::Values(
        TransitionCase{"EnterAndLeave", true, {Enter, Leave}, "1 0", "enter leave"},
        TransitionCase{"EnterInAnInactiveWindow", true, {Deactivate, Enter}, "0 0", ""},
        TransitionCase{
            "LeaveInAnInactiveWindow", true, {Enter, Deactivate, Leave}, "1 1 0", "enter leave"},
        TransitionCase{
            "ClickWithHandler", true, {Enter, Press, Release}, "1 2 0", "enter down click:0"},
        TransitionCase{
            "ClickWithoutHandler", false, {Enter, Press, Release}, "1 2 1", "enter down"},
        TransitionCase{
            "ReleaseOutside", true, {Enter, Press, Leave, Release}, "1 2 0 0", "enter down leave"},
        TransitionCase{"OutAndBackIn",
                       true,
                       {Enter, Press, Leave, Enter, Release},
                       "1 2 0 2 0",
                       "enter down leave enter click:0"},
        TransitionCase{"RightButton", true, {Enter, RightPress, RightRelease}, "1 1 1", "enter"},
        TransitionCase{
            "MiddleButton", true, {Enter, MiddlePress, MiddleRelease}, "1 1 1", "enter"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The lock holds back the state and not the events. Entering, leaving and the first press all keep
// the written 1, but coming back with the button held does set 2, and the release then leaves it
// there, so the handler sees 2 and not 0. Disabling gets through the lock and shows 3.
INSTANTIATE_TEST_SUITE_P(
    Locked, CellTransitions,
    ::testing::Values(TransitionCase{"StaysActiveThroughEnterAndLeave",
                                     true,
                                     {Lock, WriteActive, Enter, Leave},
                                     "0 1 1 1",
                                     "enter leave"},
                      TransitionCase{"PressOutBackInAndRelease",
                                     true,
                                     {Lock, WriteActive, Enter, Press, Leave, Enter, Release},
                                     "0 1 1 1 1 2 2",
                                     "enter down leave enter click:2"},
                      TransitionCase{"DisablingIsNotLocked", true, {Lock, Disable}, "0 3", ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Enabling picks the state from where the pointer is, 1 inside and 0 outside, without a second
// enter event. A 3 written as a box state only looks disabled: the cell still takes the pointer,
// goes to 1 and fires its event.
INSTANTIATE_TEST_SUITE_P(
    Enabling, CellTransitions,
    ::testing::Values(
        TransitionCase{"DisableShowsDisable", true, {Disable}, "3", ""},
        TransitionCase{"EnableWithPointerInside", true, {Enter, Disable, Enable}, "1 3 1", "enter"},
        TransitionCase{"EnableWithPointerOutside", true, {Disable, Enable}, "3 0", ""},
        TransitionCase{"DisabledIgnoresThePointer", true, {Disable, Enter, Leave}, "3 3 3", ""},
        TransitionCase{"WrittenDisableStaysEnabled", true, {WriteDisable, Enter}, "3 1", "enter"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---- writes and repaints ------------------------------------------------------------------

class CellWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = CreateComponent<TForm>(Application);
    Form->SetBounds(0, 0, 100, 60);
    Form->Show();
    Cell = CreateComponent<CountingCell>(Form);
    Cell->SetParent(Form);
    Cell->SetBounds(10, 10, 50, 30);
    vcltest::PaintAll();
    // The paints of showing the form are done by now; clearing the count leaves just those a
    // test's own writes cause.
    Cell->Paints = 0;
  }
  void TearDown() override { Form->Free(); }
  // Paints are read after PaintAll so that a repaint Write has merely asked for is counted too.
  // The count is cleared again, so successive calls in one test do not add up.
  int PaintsAfter(const std::function<void()>& Write) {
    Write();
    vcltest::PaintAll();
    const int paints = Cell->Paints;
    Cell->Paints = 0;
    return paints;
  }
  TForm* Form = nullptr;
  CountingCell* Cell = nullptr;
};

TEST_F(CellWrites, BoxStateOutsideTheRangeIsIgnoredWithoutRepaint) {
  const struct {
    // The rows share one cell, so their order matters: State is what the rows before have left.
    // The second 3 shows that writing the current value repaints, and 100 is tried after 0 has
    // been restored.
    int Value, State, Paints;
  } cases[] = {{4, 0, 0}, {-1, 0, 0}, {3, 3, 1}, {3, 3, 1}, {0, 0, 1}, {100, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(PaintsAfter([&] { Cell->SetElementBoxState(c.Value); }), c.Paints) << c.Value;
    EXPECT_EQ(Cell->ElementBoxState(), c.State) << c.Value;
  }
}

TEST_F(CellWrites, ElementNumberOutsideTheRangeIsKeptButRepaints) {
  const struct {
    // Number is what the cell holds after the write, so a refused value repeats the row before: 0
    // and 110, just outside 1 to 109, both leave 57. Unlike a refused box state, a refused number
    // still costs one paint.
    int Value, Number;
  } cases[] = {{57, 57}, {0, 57}, {110, 57}, {-3, 57}, {57, 57}, {109, 109}, {1, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(PaintsAfter([&] { Cell->SetElementNumber(c.Value); }), 1) << c.Value;
    EXPECT_EQ(Cell->ElementNumber(), c.Number) << c.Value;
  }
}

TEST_F(CellWrites, EveryOtherWriterRepaintsEvenWithTheSameValue) {
  // Each writer is given the value the cell already has, so a setter that returned early on an
  // equal value would give 0 paints and fail. The index in the message is the place in this list.
  const std::vector<std::function<void()>> writes = {
      [&] { Cell->SetCanRepaint(true); },
      [&] { Cell->SetColorSimple(Cell->ColorSimple()); },
      [&] { Cell->SetColorBorderActive(Cell->ColorBorderActive()); },
      [&] { Cell->SetColorBackDisable(Cell->ColorBackDisable()); },
      [&] { Cell->SetFontForChars(Cell->FontForChars()); },
      [&] { Cell->SetFontForNumbers(Cell->FontForNumbers()); },
  };
  for (std::size_t i = 0; i < writes.size(); ++i)
    EXPECT_EQ(PaintsAfter(writes[i]), 1) << "writer " << i;
}

// ---- construction and element data ---------------------------------------------------------

TEST(CellCreation, StartsAsHydrogenSimpleAndUnlocked) {
  // Made without an owner, so nothing else frees it and the test has to.
  auto* cell = CreateComponent<TVyrChemElement>(nullptr);
  EXPECT_EQ(cell->ElementNumber(), 1);
  EXPECT_EQ(cell->ElementBoxState(), 0);
  EXPECT_TRUE(cell->CanRepaint());
  EXPECT_EQ(cell->FontForChars().Name(), "Arial");
  EXPECT_EQ(cell->FontForChars().Size(), 12);
  EXPECT_EQ(cell->FontForChars().Style(), unsigned{fsBold});
  EXPECT_EQ(cell->FontForNumbers().Size(), 8);
  EXPECT_EQ(cell->FontForNumbers().Style(), 0u);
  cell->Free();
}

TEST(CellCreation, TakesItsDesignSizeOnlyOnADesignSurface) {
  TComponent surface(nullptr);
  surface.SetDesigning(true);
  // Owned by surface, which frees it when it goes out of scope, while the cell made without an
  // owner below needs its own Free.
  auto* designed = CreateComponent<TVyrChemElement>(&surface);
  EXPECT_EQ(designed->Width(), 150);
  EXPECT_EQ(designed->Height(), 30);
  auto* running = CreateComponent<TVyrChemElement>(nullptr);
  EXPECT_NE(running->Width(), 150);
  running->Free();
}

TEST(CellElementData, ReadsTheRecordOfItsNumber) {
  const struct {
    int Number;
    const char *Symbol, *Rus, *Lat;
    int Subgroup;
    const char *Weight, *Mark;
    int Family;
  } cases[] = {
      {1, "H", "Водород", "Hydrogenium", 1, "1,007", "", 1},
      {57, "La", "Лантан", "Lanthanum", 0, "138,905", "*", 3},
      {89, "Ac", "Актиний", "Actinium", 0, "227,027", "**", 3},
      {97, "Bk", "Берклий", "Berkelium", 1, "247,0703", "", 4},
      {109, "Mt", "Мейтнерий", "Meitnerium", 0, "266", "", 3},
  };
  // One cell serves all the rows, so the getters must follow each new number and not keep texts of
  // the element before.
  auto* cell = CreateComponent<TVyrChemElement>(nullptr);
  for (const auto& c : cases) {
    cell->SetElementNumber(c.Number);
    EXPECT_EQ(cell->GetElementSymbol(), c.Symbol);
    EXPECT_EQ(cell->GetElementNameRus(), c.Rus);
    EXPECT_EQ(cell->GetElementNameLat(), c.Lat);
    EXPECT_EQ(cell->GetElementSubgroup(), c.Subgroup) << c.Number;
    EXPECT_EQ(cell->GetElementWeight(), c.Weight);
    EXPECT_EQ(cell->GetElementMark(), c.Mark);
    EXPECT_EQ(cell->GetElementFamily(), c.Family) << c.Number;
  }
  cell->Free();
}

}  // namespace
