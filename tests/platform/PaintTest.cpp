// The paint cycle of a form, read back from its back buffer: erasing, clipping to what was
// invalidated and to windowed children, a growing back buffer, errors in Paint, and what
// moving things costs.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/testing/VclTest.h"
#include "tests/platform/PrintRect.h"

namespace {

constexpr TColor kFormColour = RGB(10, 20, 30);
constexpr TColor kRed = RGB(220, 0, 0);
constexpr TColor kGreen = RGB(0, 200, 0);
constexpr TColor kBlue = RGB(0, 0, 230);
constexpr TColor kYellow = RGB(240, 230, 0);
constexpr TColor kGrey = RGB(90, 90, 90);

// What a test control does in Paint: counts the call, runs Fault if set, then fills Area (in
// its client coordinates, the whole client area when unset) with Fill.
class Painter {
 public:
  explicit Painter(TColor AFill) : Fill(AFill) {}
  TColor Fill;
  std::optional<TRect> Area;
  std::function<void()> Fault;
  int Paints = 0;

 protected:
  void PaintOn(TCanvas& Canvas, const TRect& Client) {
    ++Paints;
    if (Fault) Fault();
    Canvas.Brush().Color = Fill;
    Canvas.Brush().Style = bsSolid;
    Canvas.FillRect(Area.value_or(Client));
  }
};

template <class Base>
class Painted : public Base, public Painter {
 public:
  Painted(TComponent* Owner, TColor AFill) : Base(Owner), Painter(AFill) {}

 protected:
  void Paint() override { PaintOn(this->Canvas(), this->ClientRect()); }
};

using Box = Painted<TCustomControl>;    // windowed
using Mark = Painted<TGraphicControl>;  // on its parent's surface

// A frameless form that counts its paints and draws nothing over its erased background.
class CountingForm : public TForm {
 public:
  explicit CountingForm(TComponent* Owner) : TForm(Owner) {
    SetBorderStyle(bsNone);
    SetColor(kFormColour);
  }
  int Paints = 0;

 protected:
  void Paint() override { ++Paints; }
};

// Every pixel of a form's client area, row by row.
struct Snapshot {
  explicit Snapshot(TForm* F) : Width(F->Width()), Height(F->Height()) {
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) Pixels.push_back(vcltest::Pixel(F, x, y));
  }
  // The first pixel outside Except (form coordinates) that differs from Later's; empty when
  // none does.
  std::string FirstChangeOutside(const Snapshot& Later, const TRect& Except) const {
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * Width + x);
        if (!Except.Contains({x, y}) && Pixels[i] != Later.Pixels[i])
          return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    return "";
  }
  int Width, Height;
  std::vector<TColor> Pixels;
};

TRect FormBounds(TControl* C) {
  const TPoint o = C->FormOrigin();
  return Bounds(o.X, o.Y, C->Width(), C->Height());
}

class Painting : public ::testing::Test {
 protected:
  void TearDown() override {
    for (CountingForm* f : FForms) f->Free();
    for (const std::string& error : vcltest::TakeErrors())
      ADD_FAILURE() << "error escaped a handler: " << error;
  }
  // A form of 200 x 100 at (100, 100), not yet shown.
  CountingForm* NewForm() {
    auto* f = CreateComponent<CountingForm>(Application);
    f->SetBounds(100, 100, 200, 100);
    FForms.push_back(f);
    return f;
  }
  template <class T>
  static T* Add(TWinControl* Parent, const TRect& Place, TColor Fill) {
    auto* c = new T(Parent, Fill);
    c->SetBounds(Place.Left, Place.Top, Place.Width(), Place.Height());
    c->SetParent(Parent);
    return c;
  }
  static void ShowAndPaint(TForm* F) {
    F->Show();
    vcltest::PaintAll();
  }

 private:
  std::vector<CountingForm*> FForms;
};

// ---- erasing ----------------------------------------------------------------------------

TEST_F(Painting, WhatPaintLeavesUndrawnShowsTheColourItWasErasedTo) {
  CountingForm* form = NewForm();
  // A panel that draws nothing itself: its area is what its erase leaves.
  auto* panel = Add<Box>(form, Bounds(10, 10, 120, 80), kGrey);
  panel->Area = TRect{};
  panel->SetColor(kYellow);
  auto* label = Add<Mark>(panel, Bounds(10, 10, 40, 30), kRed);
  label->Area = Rect(0, 0, 20, 30);
  auto* box = Add<Box>(panel, Bounds(60, 10, 40, 30), kBlue);
  box->Area = Rect(0, 0, 20, 30);
  box->SetColor(kGreen);
  ShowAndPaint(form);

  EXPECT_EQ(vcltest::Pixel(form, 150, 50), kFormColour);  // the form outside the panel
  EXPECT_EQ(vcltest::PixelOf(panel, 5, 5), kYellow);
  // A graphic control lies on its parent's surface: what it leaves is the parent's colour.
  EXPECT_EQ(vcltest::PixelOf(label, 5, 5), kRed);
  EXPECT_EQ(vcltest::PixelOf(label, 30, 15), kYellow);
  // A windowed control is erased to its own colour.
  EXPECT_EQ(vcltest::PixelOf(box, 5, 5), kBlue);
  EXPECT_EQ(vcltest::PixelOf(box, 30, 15), kGreen);

  // Each paint erases again: what an earlier paint drew is gone once Paint draws less.
  label->Area = Rect(0, 0, 5, 30);
  box->Area = Rect(0, 0, 5, 30);
  label->Invalidate();
  box->Invalidate();
  vcltest::PaintAll();
  EXPECT_EQ(vcltest::PixelOf(label, 10, 15), kYellow);
  EXPECT_EQ(vcltest::PixelOf(box, 10, 15), kGreen);
}

TEST_F(Painting, AControlThatAnswersTheEraseWithoutErasingKeepsWhatWasThere) {
  class NoErase : public Box {
   public:
    using Box::Box;

   protected:
    void WMEraseBkgnd(TMessage& Message) override { Message.Result = 0; }
  };
  CountingForm* form = NewForm();
  auto* c = Add<NoErase>(form, Bounds(20, 20, 40, 40), kRed);
  c->SetColor(kGreen);
  ShowAndPaint(form);
  c->Area = Rect(0, 0, 10, 40);
  c->Fill = kBlue;
  c->Invalidate();
  vcltest::PaintAll();
  EXPECT_EQ(vcltest::PixelOf(c, 5, 20), kBlue);
  EXPECT_EQ(vcltest::PixelOf(c, 30, 20), kRed) << "the earlier paint was erased";
}

// ---- clipping ---------------------------------------------------------------------------

TEST_F(Painting, AnInvalidatedControlIsRepaintedAloneAndCannotDrawOutsideItself) {
  struct Row {
    const char* Name;
    bool Windowed;
  };
  for (const Row row : {Row{"windowed", true}, Row{"graphic", false}}) {
    SCOPED_TRACE(row.Name);
    CountingForm* form = NewForm();
    // Three windowed and three graphic controls side by side, touching; the one in the middle
    // of its kind is invalidated.
    std::vector<Painter*> all;
    std::vector<TControl*> controls;
    const TColor fills[] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
      Box* b = Add<Box>(form, Bounds(10 + 40 * i, 10, 40, 30), fills[i]);
      Mark* m = Add<Mark>(form, Bounds(10 + 40 * i, 50, 40, 30), fills[i]);
      all.insert(all.end(), {b, m});
      controls.insert(controls.end(), {b, m});
    }
    const std::size_t target = row.Windowed ? 2 : 3;
    ShowAndPaint(form);
    const Snapshot before(form);
    const int formPaints = form->Paints;
    std::vector<int> counts;
    for (Painter* p : all) counts.push_back(p->Paints);

    all[target]->Area = Rect(-30, -30, 70, 60);  // well past every edge
    all[target]->Fill = kYellow;
    controls[target]->Invalidate();
    vcltest::PaintAll();

    for (std::size_t i = 0; i < all.size(); ++i)
      EXPECT_EQ(all[i]->Paints, counts[i] + (i == target ? 1 : 0)) << "control " << i;
    if (row.Windowed) {
      EXPECT_EQ(form->Paints, formPaints) << "the form under a windowed control";
    }
    const TRect inside = FormBounds(controls[target]);
    EXPECT_EQ(vcltest::PixelOf(controls[target], 0, 0), kYellow);
    EXPECT_EQ(vcltest::PixelOf(controls[target], 39, 29), kYellow);
    EXPECT_EQ(before.FirstChangeOutside(Snapshot(form), inside), "") << "changed outside";
  }
}

TEST_F(Painting, AControlDoesNotPaintOverItsWindowedChildren) {
  CountingForm* form = NewForm();
  auto* panel = Add<Box>(form, Bounds(20, 10, 120, 80), kRed);
  panel->Area = Rect(-20, -20, 200, 200);
  auto* child = Add<Box>(panel, Bounds(30, 20, 40, 30), kBlue);
  // A graphic control of the panel lying across the child, drawing past its own edges too.
  auto* under = Add<Mark>(panel, Bounds(10, 10, 50, 40), kGreen);
  under->Area = Rect(-20, -20, 100, 100);
  ShowAndPaint(form);
  const Snapshot first(form);
  const TRect childArea = FormBounds(child);
  for (int y = childArea.Top; y < childArea.Bottom; ++y)
    for (int x = childArea.Left; x < childArea.Right; ++x)
      ASSERT_EQ(vcltest::Pixel(form, x, y), kBlue) << x << ", " << y;
  EXPECT_EQ(vcltest::PixelOf(under, 5, 5), kGreen);
  EXPECT_EQ(vcltest::PixelOf(panel, 100, 70), kRed);

  // Repainting the panel alone leaves the child as it was, unpainted.
  const int childPaints = child->Paints;
  panel->Fill = kYellow;
  under->Fill = kGrey;
  panel->Invalidate();
  vcltest::PaintAll();
  EXPECT_EQ(child->Paints, childPaints);
  EXPECT_EQ(vcltest::PixelOf(panel, 100, 70), kYellow);
  EXPECT_EQ(vcltest::PixelOf(under, 5, 5), kGrey);
  const Snapshot second(form);
  for (int y = childArea.Top; y < childArea.Bottom; ++y)
    for (int x = childArea.Left; x < childArea.Right; ++x)
      ASSERT_EQ(vcltest::Pixel(form, x, y), kBlue) << x << ", " << y;
  EXPECT_EQ(first.FirstChangeOutside(second, FormBounds(panel)), "");
}

// ---- the back buffer --------------------------------------------------------------------

TEST_F(Painting, TheBackBufferFollowsTheFormsSizeAndTheNewAreaIsPainted) {
  CountingForm* form = NewForm();
  auto* corner = Add<Box>(form, Bounds(10, 10, 30, 20), kRed);
  auto* beyond = Add<Box>(form, Bounds(250, 120, 30, 20), kBlue);  // outside until the form grows
  auto* label = Add<Mark>(form, Bounds(180, 80, 60, 40), kGreen);  // across the old edge
  ShowAndPaint(form);
  EXPECT_EQ(vcltest::BackBufferRect(form), Rect(0, 0, 200, 100));

  form->SetBounds(100, 100, 300, 150);
  vcltest::PaintAll();
  EXPECT_EQ(vcltest::BackBufferRect(form), Rect(0, 0, 300, 150));
  EXPECT_EQ(vcltest::Pixel(form, 299, 149), kFormColour);
  EXPECT_EQ(vcltest::Pixel(form, 220, 20), kFormColour);
  EXPECT_EQ(vcltest::Pixel(form, 20, 130), kFormColour);
  EXPECT_EQ(vcltest::PixelOf(beyond, 0, 0), kBlue);
  EXPECT_EQ(vcltest::PixelOf(beyond, 29, 19), kBlue);
  EXPECT_EQ(vcltest::PixelOf(label, 59, 39), kGreen);
  EXPECT_EQ(vcltest::PixelOf(corner, 0, 0), kRed);

  form->SetBounds(100, 100, 150, 80);
  vcltest::PaintAll();
  EXPECT_EQ(vcltest::BackBufferRect(form), Rect(0, 0, 150, 80));
  EXPECT_EQ(vcltest::PixelOf(corner, 29, 19), kRed);
  EXPECT_EQ(vcltest::Pixel(form, 149, 79), kFormColour);
}

// ---- errors -----------------------------------------------------------------------------

class PaintFaults : public Painting {
 protected:
  // A form of two windowed and two graphic controls, first painted without fault; then every
  // control takes a new colour and one of them throws from Paint in the next cycle.
  void ExpectAFaultInPaintIsContained(bool FaultyIsWindowed, const std::function<void()>& Fault);
};

void PaintFaults::ExpectAFaultInPaintIsContained(bool FaultyIsWindowed,
                                                 const std::function<void()>& Fault) {
  CountingForm* form = NewForm();
  std::vector<Painter*> all;
  std::vector<TControl*> controls;
  for (int i = 0; i < 2; ++i) {
    Box* b = Add<Box>(form, Bounds(10 + 50 * i, 10, 40, 30), kRed);
    Mark* m = Add<Mark>(form, Bounds(10 + 50 * i, 50, 40, 30), kRed);
    all.insert(all.end(), {b, m});
    controls.insert(controls.end(), {b, m});
  }
  ShowAndPaint(form);
  // The faulty one is the first of its kind to be painted, so the others come after its fault.
  const std::size_t faulty = FaultyIsWindowed ? 0 : 1;
  all[faulty]->Fault = Fault;
  for (Painter* p : all) p->Fill = kBlue;
  for (TControl* c : controls) c->Invalidate();
  EXPECT_NO_THROW(vcltest::PaintAll());
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i == faulty) continue;
    EXPECT_EQ(vcltest::PixelOf(controls[i], 20, 15), kBlue) << "control " << i << " not painted";
  }
  EXPECT_EQ(vcltest::Pixel(form, 150, 50), kFormColour);
  // The next cycle paints as before.
  all[faulty]->Fault = nullptr;
  controls[faulty]->Invalidate();
  EXPECT_NO_THROW(vcltest::PaintAll());
  EXPECT_EQ(vcltest::PixelOf(controls[faulty], 20, 15), kBlue);
}

TEST_F(PaintFaults, AnExceptionFromPaintIsReportedAndTheRestOfTheFormPaints) {
  for (const bool windowed : {true, false}) {
    SCOPED_TRACE(windowed ? "windowed" : "graphic");
    ExpectAFaultInPaintIsContained(windowed, [] { throw Exception("Не удалось нарисовать"); });
    EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{"Не удалось нарисовать"});
  }
}

TEST_F(PaintFaults, SomethingThrownFromPaintThatIsNoExceptionIsReportedAndTheRestPaints) {
  for (const bool windowed : {true, false}) {
    SCOPED_TRACE(windowed ? "windowed" : "graphic");
    ExpectAFaultInPaintIsContained(windowed, [] { throw 42; });
    const std::vector<std::string> errors = vcltest::TakeErrors();
    EXPECT_EQ(errors.size(), 1u) << "reported once";
    for (const std::string& error : errors) EXPECT_FALSE(error.empty());
  }
}

// ---- what moving and invalidating cost --------------------------------------------------

TEST_F(Painting, OneInvalidateIsOneStepOfTheWindowOnScreen) {
  CountingForm* form = NewForm();
  auto* box = Add<Box>(form, Bounds(10, 10, 40, 30), kRed);
  vcltest::WindowPaints(form);  // starts the count
  form->Show();
  for (int i = 0; i < 3; ++i) vcltest::ProcessEvents();
  ASSERT_GT(vcltest::WindowPaints(form), 0) << "the shown window never reached the screen";
  const int before = vcltest::WindowPaints(form);
  box->Invalidate();
  for (int i = 0; i < 3; ++i) vcltest::ProcessEvents();
  EXPECT_EQ(vcltest::WindowPaints(form) - before, 1);
}

TEST_F(Painting, MovingAFormByOnePixelRepaintsNothing) {
  CountingForm* form = NewForm();
  auto* box = Add<Box>(form, Bounds(10, 10, 40, 30), kRed);
  auto* label = Add<Mark>(form, Bounds(60, 10, 40, 30), kGreen);
  ShowAndPaint(form);
  struct Step {
    int DX, DY;
  };
  for (const Step s : {Step{1, 0}, Step{0, 1}, Step{-1, 0}, Step{0, -1}}) {
    SCOPED_TRACE(std::to_string(s.DX) + ", " + std::to_string(s.DY));
    const int formPaints = form->Paints, boxPaints = box->Paints, labelPaints = label->Paints;
    if (s.DX) form->SetLeft(form->Left() + s.DX);
    if (s.DY) form->SetTop(form->Top() + s.DY);
    vcltest::ProcessEvents();
    EXPECT_EQ(form->Paints, formPaints);
    EXPECT_EQ(box->Paints, boxPaints);
    EXPECT_EQ(label->Paints, labelPaints);
    EXPECT_EQ(vcltest::PixelOf(box, 0, 0), kRed);
  }
}

TEST_F(Painting, MovingAChildRepaintsOnlyWhereItWasAndWhereItIs) {
  struct Row {
    const char* Name;
    bool Windowed;
  };
  for (const Row row : {Row{"windowed", true}, Row{"graphic", false}}) {
    SCOPED_TRACE(row.Name);
    CountingForm* form = NewForm();
    TControl* mover = row.Windowed
                          ? static_cast<TControl*>(Add<Box>(form, Bounds(10, 10, 20, 20), kRed))
                          : Add<Mark>(form, Bounds(10, 10, 20, 20), kRed);
    auto* farBox = Add<Box>(form, Bounds(150, 60, 40, 30), kBlue);
    auto* farLabel = Add<Mark>(form, Bounds(150, 10, 40, 30), kGreen);
    ShowAndPaint(form);
    const int boxPaints = farBox->Paints, labelPaints = farLabel->Paints;
    mover->SetBounds(40, 15, 20, 20);
    vcltest::PaintAll();
    EXPECT_EQ(vcltest::PixelOf(mover, 0, 0), kRed);
    EXPECT_EQ(vcltest::PixelOf(mover, 19, 19), kRed);
    EXPECT_EQ(vcltest::Pixel(form, 10, 10), kFormColour) << "the old place was not repainted";
    EXPECT_EQ(farBox->Paints, boxPaints);
    EXPECT_EQ(farLabel->Paints, labelPaints);
  }
}

TEST_F(Painting, InvalidatingTwoOppositeCornersLeavesTheMiddleAlone) {
  CountingForm* form = NewForm();
  auto* topLeft = Add<Mark>(form, Bounds(0, 0, 20, 20), kRed);
  auto* bottomRight = Add<Mark>(form, Bounds(180, 80, 20, 20), kBlue);
  auto* middle = Add<Mark>(form, Bounds(90, 40, 20, 20), kGreen);
  ShowAndPaint(form);
  const int before = middle->Paints;
  topLeft->Fill = kYellow;
  bottomRight->Fill = kYellow;
  topLeft->Invalidate();
  bottomRight->Invalidate();
  vcltest::PaintAll();
  EXPECT_EQ(vcltest::PixelOf(topLeft, 10, 10), kYellow);
  EXPECT_EQ(vcltest::PixelOf(bottomRight, 10, 10), kYellow);
  EXPECT_EQ(middle->Paints, before);
}

}  // namespace

// What lies in a window moves with it and comes back with it: its windowed children are
// painted at the new place, and again once it is shown after being hidden; a windowed sibling
// it was moved under comes back over it.
TEST_F(Painting, AWindowsWindowedChildrenAndTheSiblingsOverItFollowItsMovesAndShows) {
  CountingForm* form = NewForm();
  auto* panel = Add<Box>(form, Bounds(10, 10, 60, 60), kGrey);
  auto* child = Add<Box>(panel, Bounds(10, 10, 20, 20), kRed);
  auto* above = Add<Box>(form, Bounds(120, 10, 40, 40), kBlue);
  ShowAndPaint(form);

  panel->SetBounds(100, 20, 60, 60);  // under the later sibling, partly
  vcltest::PaintAll();
  EXPECT_EQ(vcltest::PixelOf(child, 0, 0), kRed) << "the child was left at its old place";
  EXPECT_EQ(vcltest::PixelOf(child, 9, 9), kRed);  // the child's part left of the sibling
  EXPECT_EQ(vcltest::PixelOf(above, 39, 39), kBlue)
      << "the moved window painted over the one above";
  EXPECT_EQ(vcltest::Pixel(form, 30, 30), kFormColour) << "the old place was not repainted";

  panel->Hide();
  vcltest::PaintAll();
  EXPECT_EQ(vcltest::PixelOf(child, 0, 0), kFormColour);
  panel->Show();
  vcltest::PaintAll();
  EXPECT_EQ(vcltest::PixelOf(child, 0, 0), kRed) << "the child did not come back with its parent";
  EXPECT_EQ(vcltest::PixelOf(panel, 0, 0), kGrey);
}
