// The scroll bar: where the user sees the thumb, what Pos a caller reads, and the scroll events
// in order, driven by the pointer and the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "KitTestSupport.h"
#include "controls/VyrMMScroller.h"
#include "platform/vcl/testing/VclTest.h"

using kittest::WriteStrip;

namespace {

// Blue values that name the part a pixel came from. They must differ from one another and from the
// blues of the border, body and form.
constexpr int kUp = 201, kDown = 202, kThumb = 203;
constexpr TColor kBorder = RGB(220, 147, 46);
constexpr TColor kBody = RGB(173, 102, 0);

// Most tests share one geometry: the track runs from 17 to 440, the thumb is 30 long, so its top
// travels from 17 to 410, which is 393 pixels. Expected positions follow from 17 + 393 * (Pos -
// Min) / (Max - Min), rounded.
class Scroller : public kittest::KitForm {
 protected:
  // The article window's scroller: 17 by 457, arrows 17 long, thumb 30, range 0..1000.
  TVyrMMScroller* NewVertical(int Height = 457) {
    auto* s = CreateComponent<TVyrMMScroller>(Form);
    s->SetParent(Form);
    s->SetScrollType(true);
    s->SetBounds(20, 10, 17, Height);
    s->SetColorBorder(kBorder);
    s->SetColorBody(kBody);
    // Arrow strips hold four slices of 17 by 17. The thumb strip below has the same width but is
    // 30 high, which sets the thumb's length.
    s->SetPictureUpFileName(WriteStrip("vup.bmp", 68, 17, kUp));
    s->SetPictureDownFileName(WriteStrip("vdown.bmp", 68, 17, kDown));
    s->SetPictureBegFileName(WriteStrip("vbeg.bmp", 68, 30, kThumb));
    s->SetMax(1000);
    // Attached last, so nothing raised during the set-up is counted.
    Listen(s);
    return s;
  }

  // Also empties the list, which is shared by every scroller a test makes.
  void Listen(TVyrMMScroller* S) {
    Events.clear();
    S->OnMMScroll = [this](TObject*) { Events.push_back("scroll"); };
    S->OnMMScrollDown = [this](TObject*) { Events.push_back("scroll-down"); };
    S->OnMMScrollUp = [this](TObject*) { Events.push_back("scroll-up"); };
  }

  int Count(const std::string& Event) const {
    return static_cast<int>(std::count(Events.begin(), Events.end(), Event));
  }

  // The first row (or column) where the thumb's strip shows on screen, -1 if nowhere.
  static int ThumbTop(TVyrMMScroller* S) {
    vcltest::PaintAll();
    // The search runs along the scrolling axis, at 8, the middle of the 17-pixel breadth.
    const int length = S->ScrollType() ? S->Height() : S->Width();
    for (int i = 0; i < length; ++i) {
      const TColor c = S->ScrollType() ? vcltest::PixelOf(S, 8, i) : vcltest::PixelOf(S, i, 8);
      // Only blue is compared, so the thumb is found whichever of its slices is showing.
      if (GetBValue(c) == kThumb) return i;
    }
    return -1;
  }

  // The slice a part shows, read at its top-left pixel (X, Y) in scroller coordinates.
  static int SliceAt(TVyrMMScroller* S, int X, int Y, int Tag) {
    vcltest::PaintAll();
    const TColor c = vcltest::PixelOf(S, X, Y);
    // The division by 17 fits the arrow strips, whose slices are 17 wide. A result of -1 means the
    // pixel belongs to some other part.
    return GetBValue(c) == Tag ? GetRValue(c) / 17 : -1;
  }

  std::vector<std::string> Events;
};

// ---- the thumb's place ------------------------------------------------------------------

TEST_F(Scroller, PosPlacesTheThumbAlongTheTrack) {
  TVyrMMScroller* s = NewVertical();
  struct Place {
    int Pos, Top;
  };
  // 196.5 rounds to 196, 98.25 to 98; the travel is 17..410.
  for (const Place p :
       {Place{500, 213}, Place{250, 115}, Place{1, 17}, Place{1000, 410}, Place{0, 17}}) {
    // With 0..1000 one unit is 0.393 pixels, so Pos 1 still shows the thumb at 17. Going to 0
    // last, after 1 and 1000, makes it a real move back from the far end.
    s->SetPos(p.Pos);
    EXPECT_EQ(ThumbTop(s), p.Top) << "Pos " << p.Pos;
    // The last row of the thumb and the first row past it, which fixes its length at 30.
    EXPECT_EQ(GetBValue(vcltest::PixelOf(s, 8, p.Top + 29)), kThumb);
    EXPECT_NE(GetBValue(vcltest::PixelOf(s, 8, p.Top + 30)), kThumb);
  }
}

TEST_F(Scroller, TrackFaceAndThumbPixelsAfterAMove) {
  TVyrMMScroller* s = NewVertical();
  s->SetPos(500);
  // Called for the painting it does: the thumb must really have been on screen at 213..242 before
  // it moves, or the checks of the uncovered track would prove nothing.
  ThumbTop(s);
  s->SetPos(250);
  vcltest::PaintAll();
  // Where the thumb was: a one-pixel border round the body.
  EXPECT_EQ(vcltest::PixelOf(s, 0, 220), kBorder);
  EXPECT_EQ(vcltest::PixelOf(s, 16, 220), kBorder);
  EXPECT_EQ(vcltest::PixelOf(s, 1, 220), kBody);
  EXPECT_EQ(vcltest::PixelOf(s, 8, 220), kBody);
  EXPECT_EQ(vcltest::PixelOf(s, 15, 242), kBody);
  // Where it is now: its normal slice, pixel for pixel.
  EXPECT_EQ(vcltest::PixelOf(s, 0, 115), RGB(0, 0, kThumb));
  EXPECT_EQ(vcltest::PixelOf(s, 16, 144), RGB(16, 29, kThumb));
  EXPECT_EQ(vcltest::PixelOf(s, 8, 145), kBody);

  // Both colour writers must request a repaint by themselves; nothing else changes before the next
  // PaintAll.
  s->SetColorBody(RGB(9, 9, 9));
  s->SetColorBorder(RGB(8, 8, 8));
  vcltest::PaintAll();
  EXPECT_EQ(vcltest::PixelOf(s, 8, 220), RGB(9, 9, 9));
  EXPECT_EQ(vcltest::PixelOf(s, 0, 220), RGB(8, 8, 8));
}

TEST_F(Scroller, HorizontalRunsAlongTheWidth) {
  auto* s = CreateComponent<TVyrMMScroller>(Form);
  s->SetParent(Form);
  s->SetBounds(20, 10, 457, 17);
  s->SetColorBorder(kBorder);
  s->SetColorBody(kBody);
  s->SetPictureUpFileName(WriteStrip("hup.bmp", 68, 17, kUp));
  s->SetPictureDownFileName(WriteStrip("hdown.bmp", 68, 17, kDown));
  // For a horizontal bar the slices lie along the thumb's length: 120 / 4 = 30 pixels, so the
  // travel is again 393.
  s->SetPictureBegFileName(WriteStrip("hbeg.bmp", 120, 17, kThumb));
  s->SetMax(1000);
  s->SetSmallJump(7);
  Listen(s);
  s->SetPos(500);
  EXPECT_EQ(ThumbTop(s), 213);
  // The down arrow starts at 457 - 17 = 440, and its first pixel comes from column 0 of its strip.
  EXPECT_EQ(vcltest::PixelOf(s, 440, 0), RGB(0, 0, kDown));
  EXPECT_EQ(vcltest::PixelOf(s, 100, 0), kBorder);
  EXPECT_EQ(vcltest::PixelOf(s, 100, 8), kBody);

  vcltest::MoveTo(s, 223, 8);
  vcltest::Press();
  // One pixel further puts the thumb at 214: 197 * 1000 / 393 = 501.27, so Pos is 501.
  vcltest::MoveTo(s, 224, 8);
  vcltest::Release();
  EXPECT_EQ(s->Pos(), 501);

  vcltest::MoveTo(s, 445, 8);
  vcltest::Press();
  vcltest::Release();
  // A short press on the arrow steps once, by the small jump: 501 + 7.
  EXPECT_EQ(s->Pos(), 508);
}

// ---- dragging ---------------------------------------------------------------------------

TEST_F(Scroller, DragMovesTheThumbByPixelsAndPosByWholeUnits) {
  TVyrMMScroller* s = NewVertical();
  s->SetPos(500);
  Events.clear();
  vcltest::MoveTo(s, 8, 223);  // 10 pixels into the thumb
  vcltest::Press();
  // Top is PointerY - 10, held within 17..410, because the thumb keeps the point at which it was
  // grabbed. Pos is (Top - 17) * 1000 / 393, rounded. Going back to the starting pixel gives 196 *
  // 1000 / 393 = 498.73 and so 499, not the 500 it started from: one pixel is worth more than two
  // units.
  struct Drag {
    int PointerY, Top, Pos;
  };
  // 501.27, 498.73, then held at either end of the track.
  for (const Drag d : {Drag{224, 214, 501}, Drag{223, 213, 499}, Drag{420, 410, 1000},
                       Drag{1000, 410, 1000}, Drag{-300, 17, 0}}) {
    vcltest::MoveTo(s, 8, d.PointerY);
    EXPECT_EQ(ThumbTop(s), d.Top) << "pointer at " << d.PointerY;
    EXPECT_EQ(s->Pos(), d.Pos) << "pointer at " << d.PointerY;
  }
  vcltest::Release();
  // Five moves but four scrolls: going from 420 to 1000 leaves Pos at 1000, and a drag that
  // changes nothing is not reported.
  const std::vector<std::string> expected = {"scroll-down", "scroll", "scroll",
                                             "scroll",      "scroll", "scroll-up"};
  EXPECT_EQ(Events, expected);
}

TEST_F(Scroller, ReleasedThumbSnapsToWherePosPutsIt) {
  TVyrMMScroller* s = NewVertical();
  // With ten units over 393 pixels one unit is 39.3 pixels, so the difference between pointer and
  // Pos becomes visible.
  s->SetMax(10);
  vcltest::MoveTo(s, 8, 27);
  vcltest::Press();
  vcltest::MoveTo(s, 8, 77);
  // During the drag the thumb follows the pointer exactly. Only the release moves it to the place
  // that belongs to Pos.
  EXPECT_EQ(ThumbTop(s), 17 + 50);
  EXPECT_EQ(s->Pos(), 1);  // 1.27
  vcltest::Release();
  EXPECT_EQ(ThumbTop(s), 17 + 39);  // 39.3
}

// ---- range and position -----------------------------------------------------------------

TEST_F(Scroller, RangeWritersRefuseWhatWouldBreakMinPosMax) {
  struct RangeCase {
    const char* Name;
    std::function<void(TVyrMMScroller*)> Write;
    int Min, Max, Top;
  };
  // Each case starts from 0..100 with Pos 50, the thumb at 213. A refused write must leave all
  // three values and the thumb as they were, without raising. Accepted writes keep Pos and move
  // the thumb: with Min -50 it lies at 100 / 150 of the travel.
  const std::vector<RangeCase> cases = {
      {"Min above Pos", [](TVyrMMScroller* s) { s->SetMin(60); }, 0, 100, 213},
      {"Min equal to Max", [](TVyrMMScroller* s) { s->SetMin(100); }, 0, 100, 213},
      {"Min above Max", [](TVyrMMScroller* s) { s->SetMin(150); }, 0, 100, 213},
      {"Max equal to Min", [](TVyrMMScroller* s) { s->SetMax(0); }, 0, 100, 213},
      {"Max below Min", [](TVyrMMScroller* s) { s->SetMax(-5); }, 0, 100, 213},
      {"Min equal to Pos", [](TVyrMMScroller* s) { s->SetMin(50); }, 50, 100, 17},
      {"Min below", [](TVyrMMScroller* s) { s->SetMin(-50); }, -50, 100, 17 + 262},  // 262.0
      {"Max above", [](TVyrMMScroller* s) { s->SetMax(200); }, 0, 200, 17 + 98},     // 98.25
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TVyrMMScroller* s = NewVertical();
    s->SetMax(100);
    s->SetPos(50);
    // SetPos above has reported a scroll; from here on a change of range must report none.
    Events.clear();
    c.Write(s);
    EXPECT_EQ(s->Min(), c.Min);
    EXPECT_EQ(s->Max(), c.Max);
    EXPECT_EQ(s->Pos(), 50);
    EXPECT_EQ(ThumbTop(s), c.Top);
    EXPECT_TRUE(Events.empty());
    s->Free();
  }
}

TEST_F(Scroller, SetPosWithTheCurrentValueDoesNothingButBeyondAnEndStillReports) {
  TVyrMMScroller* s = NewVertical();
  s->SetPos(500);
  vcltest::PaintAll();
  Events.clear();
  const TColor paint = RGB(250, 0, 250);
  // Paints over a patch of bare track at rows 100 to 109, clear of the thumb at 213 and at 410.
  // Whether the patch survives tells if the scroller repainted.
  auto overpaintTrack = [&] {
    s->Canvas().Brush().Color = paint;
    s->Canvas().FillRect(Rect(2, 100, 14, 110));
  };

  overpaintTrack();
  // An equal value returns early: no repaint and no event.
  s->SetPos(500);
  vcltest::PaintAll();
  EXPECT_EQ(vcltest::PixelOf(s, 8, 105), paint);
  EXPECT_TRUE(Events.empty());

  // Already at the end and asked for more: Pos stays, but the thumb is re-placed and reported.
  s->SetPos(1000);
  for (int i = 0; i < 2; ++i) {
    overpaintTrack();
    // The value is compared before it is clamped: 2000 is not 1000, so the write goes through,
    // repaints and reports although Pos ends up the same.
    s->SetPos(2000);
    vcltest::PaintAll();
    EXPECT_EQ(vcltest::PixelOf(s, 8, 105), kBody);
  }
  EXPECT_EQ(s->Pos(), 1000);
  // One scroll for the move to 1000 and one for each of the two writes of 2000.
  EXPECT_EQ(Count("scroll"), 3);
}

TEST_F(Scroller, SilentPosMovesTheThumbWithoutReporting) {
  TVyrMMScroller* s = NewVertical();
  s->SetPosSilent(300);
  EXPECT_EQ(s->Pos(), 300);
  EXPECT_EQ(ThumbTop(s), 17 + 118);  // 117.9
  // Pos is already 300, so this is no change and stays quiet too. The 301 below shows that the
  // handler was listening all along.
  s->SetPos(300);
  EXPECT_TRUE(Events.empty());
  s->SetPos(301);
  EXPECT_EQ(Events, std::vector<std::string>{"scroll"});
}

// ---- arrows and their repeat ------------------------------------------------------------

constexpr int kUpY = 8, kDownY = 448;

TEST_F(Scroller, HoldingAnArrowStepsAtThePressAndEvery200ms) {
  TVyrMMScroller* s = NewVertical();
  s->SetSmallJump(10);
  s->SetPos(500);
  Events.clear();
  vcltest::MoveTo(s, 8, kDownY);
  vcltest::Press();
  // The first step comes with the press itself and does not wait for the timer.
  EXPECT_EQ(s->Pos(), 510);
  // 199 and then 1 pin the interval down: nothing a millisecond early, one step at 200.
  vcltest::AdvanceClock(199);
  EXPECT_EQ(s->Pos(), 510);
  vcltest::AdvanceClock(1);
  EXPECT_EQ(s->Pos(), 520);
  // Four more ticks of 200 ms, 10 units each: 520 to 560.
  vcltest::AdvanceClock(800);
  EXPECT_EQ(s->Pos(), 560);
  vcltest::Release();
  // The release must stop the timer, or five more steps would follow.
  vcltest::AdvanceClock(1000);
  EXPECT_EQ(s->Pos(), 560);
  EXPECT_EQ(ThumbTop(s), 17 + 220);  // 220.08
  // The step made by the press is reported before scroll-down. A caller that prepares in
  // scroll-down has already had one scroll.
  const std::vector<std::string> expected = {"scroll", "scroll-down", "scroll", "scroll",
                                             "scroll", "scroll",      "scroll", "scroll-up"};
  EXPECT_EQ(Events, expected);
}

TEST_F(Scroller, ArrowStepsClampAtTheEndsAndStillReportEachTick) {
  struct ArrowCase {
    const char* Name;
    int Start, Jump, PointerY, End, Scrolls;
  };
  // The press and five ticks in 1000 ms make six steps: 500 - 60 = 440. At an end Pos cannot move
  // but all six are reported, because each step asks for a value beyond it. A jump of 0 asks for
  // the current value and reports nothing, and a negative jump reverses the arrow.
  const std::vector<ArrowCase> cases = {
      {"up", 500, 10, kUpY, 440, 6},
      {"up at Min", 0, 10, kUpY, 0, 6},
      {"down at Max", 1000, 10, kDownY, 1000, 6},
      {"jump 0", 500, 0, kDownY, 500, 0},
      {"negative jump sends up towards Max", 500, -10, kUpY, 560, 6},
  };
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TVyrMMScroller* s = NewVertical();
    s->SetSmallJump(c.Jump);
    s->SetPos(c.Start);
    Events.clear();
    vcltest::MoveTo(s, 8, c.PointerY);
    vcltest::Press();
    vcltest::AdvanceClock(1000);
    vcltest::Release();
    EXPECT_EQ(s->Pos(), c.End);
    EXPECT_EQ(Count("scroll"), c.Scrolls);
    EXPECT_EQ(Count("scroll-down"), 1);
    EXPECT_EQ(Count("scroll-up"), 1);
    // The next scroller takes the same place, so the pointer must be gone before this one is
    // freed.
    vcltest::MoveToScreen({-1000, -1000});
    s->Free();
  }
}

TEST_F(Scroller, SlidingOffAHeldArrowPausesTheRepeatAndComingBackResumesIt) {
  struct SlideCase {
    const char* Name;
    int ArrowY, Step;
  };
  for (const SlideCase c :
       {SlideCase{"down arrow", kDownY, 10}, SlideCase{"up arrow", kUpY, -10}}) {
    SCOPED_TRACE(c.Name);
    TVyrMMScroller* s = NewVertical();
    s->SetSmallJump(10);
    s->SetPos(500);
    Events.clear();
    vcltest::MoveTo(s, 8, c.ArrowY);
    vcltest::Press();
    vcltest::AdvanceClock(200);
    // The press and one tick: two steps.
    EXPECT_EQ(s->Pos(), 500 + 2 * c.Step);
    // Onto the track with the button still down. This must neither go on stepping nor start paging
    // there.
    vcltest::MoveTo(s, 8, 300);
    vcltest::AdvanceClock(1000);
    EXPECT_EQ(s->Pos(), 500 + 2 * c.Step);
    vcltest::MoveTo(s, 8, c.ArrowY);
    vcltest::AdvanceClock(200);
    // Only the tick after the return steps; coming back over the arrow does not step at once. That
    // makes three scrolls in all, with one scroll-down and one scroll-up.
    EXPECT_EQ(s->Pos(), 500 + 3 * c.Step);
    vcltest::Release();
    const std::vector<std::string> expected = {"scroll", "scroll-down", "scroll", "scroll",
                                               "scroll-up"};
    EXPECT_EQ(Events, expected);
    vcltest::MoveToScreen({-1000, -1000});
    s->Free();
  }
}

// ---- the track --------------------------------------------------------------------------

TEST_F(Scroller, HeldTrackPressPagesTowardsThePointerUntilTheThumbReachesIt) {
  struct PageCase {
    const char* Name;
    int Start, PointerY, End, Top;
  };
  // A page of 100 is 39.3 pixels. Going down, Pos 600 puts the thumb at 253..282, short of 300,
  // and 700 puts it at 292..321, so paging stops there. Going up, 300 gives 135, still past 100,
  // and 200 gives 96..125.
  const std::vector<PageCase> cases = {
      {"below the thumb", 0, 300, 700, 292},  // the thumb then covers the pointer
      {"above the thumb", 1000, 100, 200, 96},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TVyrMMScroller* s = NewVertical();
    s->SetLargeJump(100);
    s->SetPos(c.Start);
    Events.clear();
    vcltest::MoveTo(s, 8, c.PointerY);
    vcltest::Press();
    EXPECT_EQ(s->Pos(), c.Start + (c.End > c.Start ? 100 : -100));
    // Fifteen ticks, far more than the six or seven needed, so the checks below also show that
    // paging has stopped.
    vcltest::AdvanceClock(3000);
    EXPECT_EQ(s->Pos(), c.End);
    EXPECT_EQ(ThumbTop(s), c.Top);
    EXPECT_EQ(Count("scroll"), std::abs(c.End - c.Start) / 100);
    vcltest::Release();
    // On the track scroll-down comes before the first scroll, the reverse of the order on an
    // arrow.
    EXPECT_EQ(Events.front(), "scroll-down");
    EXPECT_EQ(Events.back(), "scroll-up");
    vcltest::MoveToScreen({-1000, -1000});
    s->Free();
  }
}

TEST_F(Scroller, TrackPagingResumesWhenThePointerMovesOn) {
  TVyrMMScroller* s = NewVertical();
  s->SetLargeJump(100);
  vcltest::MoveTo(s, 8, 300);
  vcltest::Press();
  vcltest::AdvanceClock(2000);
  // Paging has stopped with the thumb over the pointer, but the button is still held, so it is
  // only waiting.
  EXPECT_EQ(s->Pos(), 700);
  vcltest::MoveTo(s, 8, 400);
  // One tick is one page: 800 puts the thumb at 331..360, still short of 400.
  vcltest::AdvanceClock(200);
  EXPECT_EQ(s->Pos(), 800);
  vcltest::AdvanceClock(1000);
  EXPECT_EQ(s->Pos(), 900);  // thumb 371..400 now covers the pointer
  vcltest::Release();
  vcltest::AdvanceClock(1000);
  EXPECT_EQ(s->Pos(), 900);
}

TEST_F(Scroller, LeavingWithTheTrackHeldPausesPagingUntilThePointerComesBack) {
  struct LeaveCase {
    const char* Name;
    int Start, PointerY, Page;
  };
  for (const LeaveCase c :
       {LeaveCase{"below the thumb", 0, 300, 100}, LeaveCase{"above the thumb", 1000, 100, -100}}) {
    SCOPED_TRACE(c.Name);
    TVyrMMScroller* s = NewVertical();
    s->SetLargeJump(100);
    s->SetPos(c.Start);
    Events.clear();
    vcltest::MoveTo(s, 8, c.PointerY);
    vcltest::Press();
    EXPECT_EQ(s->Pos(), c.Start + c.Page);
    // The scroller is only 17 wide from x = 20, so x = 200 is outside it while the button stays
    // down. The five ticks that follow must not page.
    vcltest::MoveTo(Form, 200, 300);
    vcltest::AdvanceClock(1000);
    EXPECT_EQ(s->Pos(), c.Start + c.Page);
    vcltest::MoveTo(s, 8, c.PointerY);
    vcltest::AdvanceClock(200);
    // The return itself pages nothing; the next tick does. Scroll-down is not raised a second time
    // either, as the count below shows.
    EXPECT_EQ(s->Pos(), c.Start + 2 * c.Page);
    vcltest::Release();
    vcltest::AdvanceClock(1000);
    EXPECT_EQ(s->Pos(), c.Start + 2 * c.Page);
    EXPECT_EQ(Count("scroll-down"), 1);
    EXPECT_EQ(Count("scroll-up"), 1);
    vcltest::MoveToScreen({-1000, -1000});
    s->Free();
  }
}

TEST_F(Scroller, RightButtonOnTheTrackDoesNothing) {
  TVyrMMScroller* s = NewVertical();
  // Set so that a press that did page would show in Pos.
  s->SetLargeJump(100);
  vcltest::MoveTo(s, 8, 300);
  vcltest::Press(mbRight);
  vcltest::AdvanceClock(1000);
  vcltest::Release(mbRight);
  EXPECT_EQ(s->Pos(), 0);
  EXPECT_TRUE(Events.empty());
}

// ---- enabled state ----------------------------------------------------------------------

TEST_F(Scroller, TooShortForItsThumbIsDisabledWithTheThumbHidden) {
  // A Top of -1 means that no thumb is visible. ArrowSlice 3 is the disabled picture and 0 the
  // normal one.
  struct ShortCase {
    int Height;
    bool Enabled;
    int Top, ArrowSlice;
  };
  // 17 + 30 + 17 = 64: no room at all; one pixel more gives a travel of one.
  for (const ShortCase c : {ShortCase{64, false, -1, 3}, ShortCase{65, true, 17, 0}}) {
    SCOPED_TRACE("height " + std::to_string(c.Height));
    TVyrMMScroller* s = NewVertical(c.Height);
    // Nothing here sets Enabled: the scroller derives it from its length and the sizes of its
    // pictures.
    EXPECT_EQ(s->Enabled(), c.Enabled);
    EXPECT_EQ(ThumbTop(s), c.Top);
    EXPECT_EQ(SliceAt(s, 0, 0, kUp), c.ArrowSlice);
    EXPECT_EQ(SliceAt(s, 0, c.Height - 17, kDown), c.ArrowSlice);
    s->Free();
  }
}

TEST_F(Scroller, DisabledShowsDisabledArrowsHidesTheThumbAndTakesNoInput) {
  TVyrMMScroller* s = NewVertical();
  s->SetSmallJump(10);
  s->SetPos(500);
  s->SetEnabled(false);
  EXPECT_EQ(SliceAt(s, 0, 0, kUp), 3);
  EXPECT_EQ(SliceAt(s, 0, 440, kDown), 3);
  EXPECT_EQ(ThumbTop(s), -1);
  // Row 220 lies where the thumb for Pos 500 would be, so the bare body must show there.
  EXPECT_EQ(vcltest::PixelOf(s, 8, 220), kBody);
  Events.clear();
  vcltest::MoveTo(s, 8, kDownY);
  vcltest::Press();
  vcltest::Release();
  EXPECT_EQ(s->Pos(), 500);
  EXPECT_TRUE(Events.empty());

  // Moved off the down arrow before enabling, so that both arrows are read in their normal slice
  // with no pointer over them.
  vcltest::MoveToScreen({-1000, -1000});
  s->SetEnabled(true);
  EXPECT_EQ(SliceAt(s, 0, 0, kUp), 0);
  EXPECT_EQ(SliceAt(s, 0, 440, kDown), 0);
  // Pos was kept while disabled, so the thumb returns to its old place.
  EXPECT_EQ(ThumbTop(s), 213);
}

TEST_F(Scroller, AMissingStripChangesNothing) {
  TVyrMMScroller* s = NewVertical();
  const std::string before = s->PictureBegFileName();
  s->SetPictureBegFileName(kittest::TempPath("no-such-thumb.bmp"));
  // The name reads back as the old one. The image button differs here: it keeps the name of the
  // missing file.
  EXPECT_EQ(s->PictureBegFileName(), before);
  s->SetPos(1000);
  EXPECT_EQ(ThumbTop(s), 410);
}

// ---- the cases the callers never make ---------------------------------------------------

TEST_F(Scroller, EmptyRangeKeepsTheThumbAtTheTrackStart) {
  auto* s = CreateComponent<TVyrMMScroller>(Form);
  s->SetParent(Form);
  s->SetScrollType(true);
  s->SetBounds(20, 10, 17, 457);
  s->SetPictureUpFileName(WriteStrip("vup.bmp", 68, 17, kUp));
  s->SetPictureDownFileName(WriteStrip("vdown.bmp", 68, 17, kDown));
  s->SetPictureBegFileName(WriteStrip("vbeg.bmp", 68, 30, kThumb));
  // Max is left at its initial 0, so Min and Max are equal and a position along the track cannot
  // be had by dividing by the range.
  Listen(s);
  s->SetPos(5);
  // 5 is clamped into the range 0..0.
  EXPECT_EQ(s->Pos(), 0);
  EXPECT_EQ(ThumbTop(s), 17);

  vcltest::MoveTo(s, 8, 27);
  vcltest::Press();
  vcltest::MoveTo(s, 8, 127);
  // The thumb still follows the pointer over 100 pixels, but there is no value other than 0 for
  // Pos to take. The release puts the thumb back at the start.
  EXPECT_EQ(ThumbTop(s), 117);
  EXPECT_EQ(s->Pos(), 0);
  vcltest::Release();
  EXPECT_EQ(ThumbTop(s), 17);
}

TEST_F(Scroller, LoweringMaxBelowPosBringsPosDownQuietly) {
  TVyrMMScroller* s = NewVertical();
  s->SetSmallJump(10);
  s->SetPos(800);
  Events.clear();
  // Accepted, although SetMin above Pos is refused. Pos is pulled down to the new Max without a
  // scroll event, so a caller that caches Pos must read it again.
  s->SetMax(500);
  EXPECT_EQ(s->Pos(), 500);
  EXPECT_EQ(ThumbTop(s), 410);
  EXPECT_TRUE(Events.empty());
  vcltest::MoveTo(s, 8, kUpY);
  vcltest::Press();
  vcltest::Release();
  // Steps from the lowered value: 500 - 10, not 800 - 10.
  EXPECT_EQ(s->Pos(), 490);
}

TEST_F(Scroller, ForcedEnabledWithoutRoomKeepsTheThumbAtTheTrackStart) {
  // The arrows and thumb need 64: at 64 the travel is 0 and at 50 it would be -14. Both must be
  // held at the start of the track.
  for (int height : {64, 50}) {
    SCOPED_TRACE("height " + std::to_string(height));
    TVyrMMScroller* s = NewVertical();
    // The far end is chosen on purpose: a thumb left where it was, or placed by Pos, would not be
    // at 17 after the shrinking.
    s->SetPos(1000);
    EXPECT_EQ(ThumbTop(s), 410);
    s->SetBounds(20, 10, 17, height);
    EXPECT_FALSE(s->Enabled());
    // The caller may override the automatic disabling, so placing and dragging must cope without
    // any travel.
    s->SetEnabled(true);
    EXPECT_EQ(ThumbTop(s), 17);
    vcltest::MoveTo(s, 8, 27);
    vcltest::Press();
    vcltest::MoveTo(s, 8, 40);
    EXPECT_EQ(ThumbTop(s), 17);
    vcltest::MoveTo(s, 8, 5);
    EXPECT_EQ(ThumbTop(s), 17);
    vcltest::Release();
    EXPECT_EQ(ThumbTop(s), 17);
    // The drag moved the pointer both ways, but with no travel a pixel stands for no value, so Pos
    // keeps what it had.
    EXPECT_EQ(s->Pos(), 1000);
    vcltest::MoveToScreen({-1000, -1000});
    s->Free();
  }
}

// ---- construction -----------------------------------------------------------------------

TEST(ScrollerDefaults, AtRunTimeEverythingIsZeroAndInADesignerAUsableBar) {
  // A plain owner without a form is enough, as only initial values are read. It frees the scroller
  // when it goes out of scope.
  TComponent owner(nullptr);
  auto* plain = CreateComponent<TVyrMMScroller>(&owner);
  EXPECT_FALSE(plain->ScrollType());
  EXPECT_EQ(plain->Max(), 0);
  EXPECT_EQ(plain->SmallJump(), 0);
  EXPECT_EQ(plain->ColorBody(), clBlack);

  TComponent designer(nullptr);
  // Must be set before the scroller is created, because its constructor picks the initial values
  // from the owner's designing state.
  designer.SetDesigning(true);
  auto* placed = CreateComponent<TVyrMMScroller>(&designer);
  EXPECT_TRUE(placed->ScrollType());
  EXPECT_EQ(placed->ColorBorder(), clBlack);
  EXPECT_EQ(placed->ColorBody(), clWhite);
  EXPECT_EQ(placed->Min(), 0);
  EXPECT_EQ(placed->Max(), 100);
  EXPECT_EQ(placed->Pos(), 0);
  EXPECT_EQ(placed->SmallJump(), 1);
  EXPECT_EQ(placed->LargeJump(), 10);
  EXPECT_EQ(placed->Width(), 100);
  EXPECT_EQ(placed->Height(), 100);
}

}  // namespace
