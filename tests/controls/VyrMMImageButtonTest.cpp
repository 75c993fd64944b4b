// The four-slice button: which slice the user sees, and which events a caller gets, in order.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "KitTestSupport.h"
#include "controls/VyrMMImageButton.h"
#include "platform/vcl/testing/VclTest.h"

using kittest::FormColour;
using kittest::WriteStrip;

namespace {

// Differs from the blue of FormColour, which is 3, so a strip pixel cannot be mistaken for the
// bare form.
constexpr int kTag = 90;

class ImageButton : public kittest::KitForm {
 protected:
  // The 20 by 20 size holds only without a picture; loading one resizes the button to a single
  // slice.
  TVyrMMImageButton* NewButton(const std::string& Picture = "") {
    auto* b = CreateComponent<TVyrMMImageButton>(Form);
    b->SetParent(Form);
    b->SetBounds(10, 10, 20, 20);
    if (!Picture.empty()) b->SetPictureFileName(Picture);
    return b;
  }

  // The slice on screen, read from the picture's column under the button's top-left pixel;
  // -1 when what is there did not come from the strip.
  static int SliceShown(TVyrMMImageButton* B) {
    // State changes only request a repaint, so pending painting must be done before the screen is
    // read.
    vcltest::PaintAll();
    const TColor c = vcltest::PixelOf(B, 0, 0);
    if (GetBValue(c) != kTag || GetGValue(c) != 0) return -1;
    // Red holds the picture column, and the button is one slice wide: column 34 in a button 17
    // wide gives slice 2.
    return GetRValue(c) / B->Width();
  }

  // Every event the button raises, by name; moves only when asked for.
  void Log(TVyrMMImageButton* B, bool WithClick, bool WithMoves = false) {
    B->OnMMMouseEnter = [this](TObject*) { Events.push_back("enter"); };
    B->OnMMMouseLeave = [this](TObject*) { Events.push_back("leave"); };
    B->OnMMMouseDown = [this](TObject*) { Events.push_back("down"); };
    B->OnMMMouseUp = [this](TObject*) { Events.push_back("up"); };
    // Leaving the click handler unset is a case of its own: it changes the state the button takes
    // after a release inside it.
    if (WithClick) B->OnMMMouseClick = [this](TObject*) { Events.push_back("click"); };
    if (WithMoves)
      B->OnMMMouseMove = [this](TObject*, TShiftState, int X, int Y) {
        Events.push_back("move " + std::to_string(X) + " " + std::to_string(Y));
      };
  }

  std::vector<std::string> Events;
};

// ---- the picture ------------------------------------------------------------------------

TEST_F(ImageButton, TakesTheSizeOfOneSliceAndShowsEachStateFromItsSlice) {
  struct Strip {
    int PictureWidth, Height, ButtonWidth;
  };
  // 70 is no multiple of 4: the two columns left over at the right are never shown.
  for (const Strip s : {Strip{172, 15, 43}, Strip{70, 17, 17}, Strip{68, 17, 17}}) {
    SCOPED_TRACE("picture width " + std::to_string(s.PictureWidth));
    // Each width gets its own file name, so one strip does not overwrite another.
    TVyrMMImageButton* b = NewButton(WriteStrip("strip" + std::to_string(s.PictureWidth) + ".bmp",
                                                s.PictureWidth, s.Height, kTag));
    EXPECT_EQ(b->Width(), s.ButtonWidth);
    EXPECT_EQ(b->Height(), s.Height);
    // Normal comes last because a new button already has that state. In this order each write is a
    // real change and must repaint.
    for (int state : {ibsHover, ibsPressed, ibsDisabled, ibsNormal}) {
      b->SetButtonState(state);
      vcltest::PaintAll();
      // The state number is also the slice number. For state 2 and a width of 43 the slice covers
      // columns 86 to 128, and both its corners are checked.
      const int first = state * s.ButtonWidth;
      EXPECT_EQ(vcltest::PixelOf(b, 0, 0), RGB(first, 0, kTag)) << "state " << state;
      EXPECT_EQ(vcltest::PixelOf(b, s.ButtonWidth - 1, s.Height - 1),
                RGB(first + s.ButtonWidth - 1, s.Height - 1, kTag))
          << "state " << state;
      // One pixel past the right and bottom edges the form must show, so the button paints no more
      // than its slice.
      EXPECT_EQ(vcltest::PixelOf(b, s.ButtonWidth, 0), FormColour);
      EXPECT_EQ(vcltest::PixelOf(b, 0, s.Height), FormColour);
    }
    b->Free();
  }
}

TEST_F(ImageButton, MissingFileKeepsPictureAndSize) {
  TVyrMMImageButton* b = NewButton(WriteStrip("keep.bmp", 68, 17, kTag));
  b->SetButtonState(ibsHover);
  const std::string missing = kittest::TempPath("no-such-picture.bmp");
  // A missing file raises nothing. The new name is kept, yet the old picture and size stay in use.
  b->SetPictureFileName(missing);
  EXPECT_EQ(b->PictureFileName(), missing);
  EXPECT_EQ(b->Width(), 17);
  EXPECT_EQ(b->Height(), 17);
  // Changing the state forces a fresh paint, so the slice seen next comes from the picture the
  // button still holds and not from old pixels.
  b->SetButtonState(ibsPressed);
  EXPECT_EQ(SliceShown(b), 2);
}

TEST_F(ImageButton, UnreadableBitmapRaisesAndLeavesTheButtonAsItWas) {
  // Built from a list of characters because the data contains zero bytes, at which a plain string
  // literal would end. The file name will say bmp while the content does not.
  const std::string png = {
      '\x89', 'P',    'N',    'G',    '\r',   '\n',   '\x1a', '\n',   '\x00', '\x00', '\x00',
      '\x0d', 'I',    'H',    'D',    'R',    '\x00', '\x00', '\x00', '\x08', '\x00', '\x00',
      '\x00', '\x04', '\x08', '\x02', '\x00', '\x00', '\x00', '\x3c', '\xaf', '\xe9', '\xa7',
      '\x00', '\x00', '\x00', '\x11', 'I',    'D',    'A',    'T',    '\x78', '\x9c', '\x63',
      '\x10', '\x50', '\x30', '\xc0', '\x8a', '\x18', '\xa8', '\x27', '\x01', '\x00', '\x54',
      '\x82', '\x0c', '\x01', '\x44', '\xae', '\x18', '\xc1', '\x00', '\x00', '\x00', '\x00',
      'I',    'E',    'N',    'D',    '\xae', '\x42', '\x60', '\x82'};
  const std::string whole = kittest::TempPath("whole.bmp");
  kittest::WriteBmp(whole, 68, 17, [](int X, int Y) { return RGB(X, Y, 7); });
  std::string truncated;
  {
    std::ifstream in(whole, std::ios::binary);
    truncated.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The file is 54 + 204 * 17 = 3522 bytes, so 1761 remain. The headers survive whole and promise
  // more rows than follow.
  truncated.resize(truncated.size() / 2);

  struct Bad {
    const char* Name;
    std::string Bytes;
  };
  for (const Bad& bad :
       {Bad{"png-renamed.bmp", png}, Bad{"truncated.bmp", truncated}, Bad{"empty.bmp", ""}}) {
    SCOPED_TRACE(bad.Name);
    TVyrMMImageButton* b = NewButton(WriteStrip("good.bmp", 68, 17, kTag));
    b->SetButtonState(ibsHover);
    const std::string path = kittest::TempPath(bad.Name);
    kittest::WriteBytes(path, bad.Bytes);
    // Unlike a missing file, a file that exists but cannot be decoded raises. The size and slice
    // checks below show that the old picture was not dropped before the new one failed.
    EXPECT_THROW(b->SetPictureFileName(path), EInvalidGraphic);
    EXPECT_EQ(b->Width(), 17);
    EXPECT_EQ(b->Height(), 17);
    b->SetButtonState(ibsPressed);
    EXPECT_EQ(SliceShown(b), 2);
    b->Free();
  }
}

TEST_F(ImageButton, WithoutPictureShowsADashedOutlineOverWhatWasThere) {
  TVyrMMImageButton* b = NewButton();
  // Finishes pending painting first; otherwise a later paint could come from creation and not from
  // the state change being tested.
  vcltest::PaintAll();
  // White goes straight onto the screen behind the button's back. The centre must still be white
  // after the repaint, which shows that only the outline is drawn.
  b->Canvas().Brush().Color = clWhite;
  b->Canvas().FillRect(Rect(0, 0, 20, 20));
  b->SetButtonState(ibsHover);
  vcltest::PaintAll();
  int dash = 0, gap = 0;
  // A solid line would leave gap at 0 and a missing one would leave dash at 0, so both counts must
  // be positive.
  for (int x = 0; x < 20; ++x) (vcltest::PixelOf(b, x, 0) == clBlack ? dash : gap)++;
  EXPECT_GT(dash, 0);
  EXPECT_GT(gap, 0);
  EXPECT_EQ(vcltest::PixelOf(b, 10, 10), clWhite);
}

// ---- the state property -----------------------------------------------------------------

TEST_F(ImageButton, StateAboveThreeDisablesAndBelowZeroShowsNormal) {
  TVyrMMImageButton* b = NewButton(WriteStrip("clamp.bmp", 68, 17, kTag));
  // Values above 3 are clamped to 3 and also switch Enabled off, so the property cannot say
  // disabled while the control still takes input.
  b->SetButtonState(7);
  EXPECT_EQ(b->ButtonState(), ibsDisabled);
  EXPECT_FALSE(b->Enabled());
  EXPECT_EQ(SliceShown(b), 3);

  TVyrMMImageButton* c = NewButton(WriteStrip("clamp.bmp", 68, 17, kTag));
  // Leaves normal first, so that writing -2 has a state to change and slice 0 is not just the
  // starting picture.
  c->SetButtonState(ibsHover);
  c->SetButtonState(-2);
  EXPECT_EQ(c->ButtonState(), ibsNormal);
  EXPECT_TRUE(c->Enabled());
  EXPECT_EQ(SliceShown(c), 0);
}

TEST_F(ImageButton, WritingTheCurrentStateDoesNotRepaint) {
  TVyrMMImageButton* b = NewButton(WriteStrip("same.bmp", 68, 17, kTag));
  b->SetButtonState(ibsHover);
  vcltest::PaintAll();
  const TColor paint = RGB(250, 0, 250);
  b->Canvas().Brush().Color = paint;
  // A marker painted past the button. It survives the next PaintAll only if no repaint was
  // requested.
  b->Canvas().FillRect(Rect(0, 0, 17, 17));

  b->SetButtonState(ibsHover);
  vcltest::PaintAll();
  EXPECT_EQ(vcltest::PixelOf(b, 5, 5), paint);

  // The counterpart: a real change does repaint, so the marker above was not kept by a button that
  // had stopped painting.
  b->SetButtonState(ibsPressed);
  EXPECT_EQ(SliceShown(b), 2);
}

// ---- pointer, buttons and enabling ------------------------------------------------------

enum class Act {
  In,
  Out,
  Press,
  Release,
  RightPress,
  RightRelease,
  OtherWindowActive,
  ThisWindowActive,
  Disable,
  Enable
};

// One action and the state it must leave. StateAfter is compared with the property and also with
// the slice on screen.
struct Step {
  Act What;
  TImageButtonState StateAfter;
};

// Events is the complete list for all the steps together, so an extra event fails the case as
// surely as a missing one.
struct TransitionCase {
  const char* Name;
  bool ClickHandler;
  std::vector<Step> Steps;
  std::vector<std::string> Events;
};

TEST_F(ImageButton, PointerAndEnablingMoveBetweenStatesAndReportInOrder) {
  const std::string strip = WriteStrip("table.bmp", 68, 17, kTag);
  // Stands for a window shown over ours, elsewhere on the screen.
  TForm* other = CreateComponent<TForm>(Application);
  // Starts at x = 600, right of our form, which ends at 40 + 520 = 560. It can take the activation
  // without covering the points the pointer visits.
  other->SetBounds(600, 30, 100, 100);
  other->Show();

  // Points easy to miss in the table: a leave is reported even when the enter was not, a release
  // inside gives normal with a click handler but hover without one, and coming back with the
  // button held shows pressed again without a second down. While disabled, pointer steps raise
  // nothing.
  const std::vector<TransitionCase> cases = {
      {"hover", true, {{Act::In, ibsHover}, {Act::Out, ibsNormal}}, {"enter", "leave"}},
      {"window not active: no enter, but leave resets",
       true,
       {{Act::OtherWindowActive, ibsNormal}, {Act::In, ibsNormal}, {Act::Out, ibsNormal}},
       {"leave"}},
      {"window active again",
       true,
       {{Act::OtherWindowActive, ibsNormal},
        {Act::In, ibsNormal},
        {Act::ThisWindowActive, ibsNormal},
        {Act::Out, ibsNormal},
        {Act::In, ibsHover}},
       {"leave", "enter"}},
      {"click",
       true,
       {{Act::In, ibsHover}, {Act::Press, ibsPressed}, {Act::Release, ibsNormal}},
       {"enter", "down", "up", "click"}},
      {"release inside without click handler",
       false,
       {{Act::In, ibsHover}, {Act::Press, ibsPressed}, {Act::Release, ibsHover}},
       {"enter", "down", "up"}},
      {"out and back while pressed",
       true,
       {{Act::In, ibsHover},
        {Act::Press, ibsPressed},
        {Act::Out, ibsNormal},
        {Act::In, ibsPressed},
        {Act::Release, ibsNormal}},
       {"enter", "down", "leave", "enter", "up", "click"}},
      {"release outside",
       true,
       {{Act::In, ibsHover},
        {Act::Press, ibsPressed},
        {Act::Out, ibsNormal},
        {Act::Release, ibsNormal}},
       {"enter", "down", "leave", "up"}},
      {"right button ignored",
       true,
       {{Act::In, ibsHover}, {Act::RightPress, ibsHover}, {Act::RightRelease, ibsHover}},
       {"enter"}},
      {"disabled under the cursor, enabled under it",
       true,
       {{Act::In, ibsHover},
        {Act::Disable, ibsDisabled},
        {Act::Out, ibsDisabled},
        {Act::In, ibsDisabled},
        {Act::Enable, ibsHover}},
       {"enter"}},
      {"enabled away from the cursor",
       true,
       {{Act::In, ibsHover},
        {Act::Disable, ibsDisabled},
        {Act::Out, ibsDisabled},
        {Act::Enable, ibsNormal}},
       {"enter"}},
      {"disabled takes no input",
       true,
       {{Act::Disable, ibsDisabled},
        {Act::In, ibsDisabled},
        {Act::Press, ibsDisabled},
        {Act::Release, ibsDisabled},
        {Act::Out, ibsDisabled}},
       {}},
  };

  for (const TransitionCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The second window, or the case before, may have left our form inactive, and then the button
    // would ignore the first enter.
    vcltest::Activate(Form);
    TVyrMMImageButton* b = NewButton(strip);
    // The list belongs to the fixture and is shared by the buttons of all cases.
    Events.clear();
    Log(b, c.ClickHandler);
    for (std::size_t i = 0; i < c.Steps.size(); ++i) {
      switch (c.Steps[i].What) {
        case Act::In:
          // Inside the 17 by 17 button. The point used for Out, (200, 200) on the form, is well
          // clear of it.
          vcltest::MoveTo(b, 8, 8);
          break;
        case Act::Out:
          vcltest::MoveTo(Form, 200, 200);
          break;
        case Act::Press:
          vcltest::Press(mbLeft);
          break;
        case Act::Release:
          // Goes wherever the pointer is, yet a button pressed earlier still gets its up after the
          // pointer has left, but then no click.
          vcltest::Release(mbLeft);
          break;
        case Act::RightPress:
          vcltest::Press(mbRight);
          break;
        case Act::RightRelease:
          vcltest::Release(mbRight);
          break;
        case Act::OtherWindowActive:
          vcltest::Activate(other);
          break;
        case Act::ThisWindowActive:
          vcltest::Activate(Form);
          break;
        case Act::Disable:
          b->SetEnabled(false);
          break;
        case Act::Enable:
          b->SetEnabled(true);
          break;
      }
      EXPECT_EQ(b->ButtonState(), c.Steps[i].StateAfter) << "after step " << i;
      EXPECT_EQ(SliceShown(b), c.Steps[i].StateAfter) << "after step " << i;
    }
    EXPECT_EQ(Events, c.Events);
    // Takes the pointer away before the next button appears in the same place, so that its first
    // In is a true entry. A leave raised here comes after the comparison and is cleared by the
    // next case.
    vcltest::MoveToScreen({-1000, -1000});
    b->Free();
  }
  other->Free();
}

TEST_F(ImageButton, MovesReportButtonCoordinatesAlsoWhenCapturedOutside) {
  TVyrMMImageButton* b = NewButton(WriteStrip("moves.bmp", 68, 17, kTag));
  Log(b, true, true);
  vcltest::MoveTo(b, 3, 4);
  vcltest::MoveTo(b, 5, 6);
  EXPECT_EQ(b->ButtonState(), ibsHover);
  vcltest::Press();
  // The button sits at (10, 10) on the form, so this arrives as move 190 190 in button
  // coordinates.
  vcltest::MoveTo(Form, 200, 200);
  vcltest::Release();
  // A move is reported before the enter or leave it causes. The release outside ends with up and
  // no click, although a click handler is set.
  const std::vector<std::string> expected = {"move 3 4",     "enter", "move 5 6", "down",
                                             "move 190 190", "leave", "up"};
  EXPECT_EQ(Events, expected);
}

TEST_F(ImageButton, OnNoFormActsAsInAnInactiveWindow) {
  // A control tree that never reached a form: the pointer cannot get there, only messages can.
  auto* panel = CreateComponent<TVyrMMBaseControl>(nullptr);
  // Owned by the panel, so freeing the panel at the end frees it too. The panel itself has no
  // owner and must be freed by hand.
  auto* b = CreateComponent<TVyrMMImageButton>(panel);
  b->SetParent(panel);
  b->SetPictureFileName(WriteStrip("noform.bmp", 68, 17, kTag));
  Log(b, true);
  // Without a form there is no active window, so the enter is dropped: no hover and no event.
  b->Perform(CM_MOUSEENTER);
  EXPECT_EQ(b->ButtonState(), ibsNormal);
  // Set by hand because the enter was ignored; the leave needs a state other than normal to reset.
  b->SetButtonState(ibsHover);
  b->Perform(CM_MOUSELEAVE);
  EXPECT_EQ(b->ButtonState(), ibsNormal);
  EXPECT_EQ(Events, std::vector<std::string>{"leave"});
  panel->Free();
}

}  // namespace
