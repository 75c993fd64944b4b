#include "controls/VyrMMScroller.h"

#include <initializer_list>
#include <limits>
#include <utility>

#include "platform/vcl/SysUtils.h"
#include "platform/winapi/Windows.h"

namespace {

// Jumps are unchecked, so a step from near either end of int must not wrap round.
int Saturated(long long X) {
  if (X < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (X > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(X);
}

TVyrMMImageButton* NewPart(TVyrMMScroller* Scroller) {
  auto* part = CreateComponent<TVyrMMImageButton>(Scroller);
  part->SetParent(Scroller);
  part->SetBounds(0, 0, 20, 20);
  // The bar is one object to a reader, with its value; its arrows and thumb are its look.
  part->SetAccessibleRole(TAccessibleRole::None);
  return part;
}

}  // namespace

TVyrMMScroller::TVyrMMScroller(TComponent* AOwner) : TVyrMMBaseControl(AOwner) {
  FUpButton = NewPart(this);
  FDownButton = NewPart(this);
  FThumb = NewPart(this);
  FTimer = new TTimer(this);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(200);
  // Placed in a designer, the bar is usable at once; made at run time, its layout sets it.
  if (Designing()) {
    FScrollType = true;
    FColorBorder = clBlack;
    FColorBody = clWhite;
    FMax = 100;
    FSmallJump = 1;
    FLargeJump = 10;
    SetBounds(Left(), Top(), 100, 100);
  }
  FUpButton->OnMMMouseDown = [this](TObject* S) { UpButtonMouseDown(S); };
  FUpButton->OnMMMouseUp = [this](TObject* S) { UpButtonMouseUp(S); };
  FUpButton->OnMMMouseEnter = [this](TObject* S) { UpButtonMouseEnter(S); };
  FUpButton->OnMMMouseLeave = [this](TObject* S) { UpButtonMouseLeave(S); };
  FDownButton->OnMMMouseDown = [this](TObject* S) { DownButtonMouseDown(S); };
  FDownButton->OnMMMouseUp = [this](TObject* S) { DownButtonMouseUp(S); };
  FDownButton->OnMMMouseEnter = [this](TObject* S) { DownButtonMouseEnter(S); };
  FDownButton->OnMMMouseLeave = [this](TObject* S) { DownButtonMouseLeave(S); };
  FThumb->OnMMMouseDown = [this](TObject* S) { ThumbMouseDown(S); };
  FThumb->OnMMMouseUp = [this](TObject* S) { ThumbMouseUp(S); };
  FThumb->OnMMMouseMove = [this](TObject* S, TShiftState Shift, int X, int Y) {
    ThumbMouseMove(S, Shift, X, Y);
  };
}

TVyrMMScroller::~TVyrMMScroller() {
  // The timer first, so that no tick can reach a scroller losing its parts.
  FTimer->Free();
  FThumb->Free();
  FDownButton->Free();
  FUpButton->Free();
}

// ---- range and position -------------------------------------------------------------------

void TVyrMMScroller::SetMin(int Value) {
  if (Value == FMin || Value >= FMax || Value > FPos) return;
  FMin = Value;
  PlaceThumb();
}

void TVyrMMScroller::SetMax(int Value) {
  if (Value == FMax || Value <= FMin) return;
  FMax = Value;
  // A Pos left above Max would put the thumb past the end of its track, and the next step
  // would jump from there; the range shrank under the position, so the position follows
  // quietly, as the page it stands for has already done.
  if (FPos > FMax) FPos = FMax;
  PlaceThumb();
}

void TVyrMMScroller::SetPos(int Value) {
  if (Value == FPos) return;
  FPos = Value < FMin ? FMin : (Value > FMax ? FMax : Value);
  // Even a clamped request that leaves Pos where it was re-places and reports.
  if (FMoveThumbOnPos) PlaceThumb();
  NotifyAccessible(this, TAccessibleEvent::ValueChanged);
  if (FNotifyScroll && OnMMScroll) OnMMScroll(this);
}

void TVyrMMScroller::SetPosSilent(int Value) {
  FNotifyScroll = false;
  SetPos(Value);
  FNotifyScroll = true;
}

bool TVyrMMScroller::AccessibleRange(TAccessibleRange& Range) const {
  Range = {FMin, FMax, FPos, FSmallJump > 0 ? FSmallJump : 1};
  return true;
}

void TVyrMMScroller::SetSmallJump(int Value) {
  if (Value != FSmallJump) FSmallJump = Value;
}

void TVyrMMScroller::SetLargeJump(int Value) {
  if (Value != FLargeJump) FLargeJump = Value;
}

void TVyrMMScroller::SetEnabled(bool Value) {
  TVyrMMBaseControl::SetEnabled(Value);
  if (Designing()) return;
  FUpButton->SetEnabled(Value);
  FDownButton->SetEnabled(Value);
  if (Value) {
    FThumb->SetEnabled(true);
    FThumb->Show();
  } else {
    FThumb->Hide();
    FThumb->SetEnabled(false);
  }
}

// ---- looks --------------------------------------------------------------------------------

void TVyrMMScroller::SetScrollType(bool Value) {
  if (Value == FScrollType) return;
  FScrollType = Value;
  for (TVyrMMImageButton* part : {FUpButton, FThumb, FDownButton}) {
    if (FScrollType)
      part->SetLeft(0);
    else
      part->SetTop(0);
  }
  // A designer turning the control round keeps its long side along the new axis.
  if (Designing()) {
    if (FScrollType && Width() > 100) SetHeight(Width());
    if (!FScrollType && Height() > 100) SetWidth(Height());
  }
  UpdateLayout();
}

void TVyrMMScroller::SetColorBorder(TColor Value) {
  FColorBorder = Value;
  Invalidate();
}

void TVyrMMScroller::SetColorBody(TColor Value) {
  FColorBody = Value;
  Invalidate();
}

// A missing strip changes nothing, not even the remembered name.
void TVyrMMScroller::SetPictureUpFileName(const std::string& Value) {
  if (!FileExists(Value)) return;
  FPictureUpFileName = Value;
  FUpButton->SetPictureFileName(Value);
  UpdateLayout();
}

void TVyrMMScroller::SetPictureDownFileName(const std::string& Value) {
  if (!FileExists(Value)) return;
  FPictureDownFileName = Value;
  FDownButton->SetPictureFileName(Value);
  UpdateLayout();
}

void TVyrMMScroller::SetPictureBegFileName(const std::string& Value) {
  if (!FileExists(Value)) return;
  FPictureBegFileName = Value;
  FThumb->SetPictureFileName(Value);
  UpdateLayout();
}

void TVyrMMScroller::WMSize(TMessage& Message) {
  TVyrMMBaseControl::WMSize(Message);
  UpdateLayout();
}

void TVyrMMScroller::PaintContent() {
  PaintTrack(Rect(0, 0, Width(), Height()));
}

// ---- layout and drawing -------------------------------------------------------------------

void TVyrMMScroller::UpdateLayout() {
  FUpButton->SetBounds(0, 0, FUpButton->Width(), FUpButton->Height());
  if (FScrollType)
    FDownButton->SetBounds(0, Height() - FDownButton->Height(), FDownButton->Width(),
                           FDownButton->Height());
  else
    FDownButton->SetBounds(Width() - FDownButton->Width(), 0, FDownButton->Width(),
                           FDownButton->Height());
  FTrackEnd = AxisLength(this) - AxisLength(FDownButton) - AxisLength(FThumb);
  FTrackStart = AxisLength(FUpButton);
  FTrackLength = FTrackEnd - FTrackStart;
  SetEnabled(FTrackLength > 0);
  // Also with no room, when the thumb is hidden: an owner may still enable the scroller, and
  // the thumb must then wait at the track's start, not where a longer track had left it.
  PlaceThumb();
}

TRect TVyrMMScroller::TrackRect() const {
  if (FScrollType) return Rect(0, FUpButton->Height(), Width(), FDownButton->Top());
  return Rect(FUpButton->Width(), 0, FDownButton->Left(), Height());
}

void TVyrMMScroller::SetThumbPos(int C) {
  if (FScrollType)
    FThumb->SetTop(C);
  else
    FThumb->SetLeft(C);
}

void TVyrMMScroller::PlaceThumb() {
  // An empty range (a scroller made at run time starts with Min = Max = 0) or a track with
  // no room has no position to show: the thumb rests at the start of the track.
  long long offset = 0;
  if (FMax != FMin && FTrackLength > 0)
    offset = RoundHalfEven((static_cast<double>(FPos) - FMin) / (static_cast<double>(FMax) - FMin) *
                           FTrackLength);
  PaintTrack(TrackRect());
  SetThumbPos(Saturated(FTrackStart + offset));
  FThumb->Repaint();
}

void TVyrMMScroller::MoveThumbTo(int C) {
  PaintTrack(TrackRect());
  SetThumbPos(C);
  FThumb->Repaint();
}

void TVyrMMScroller::PaintTrack(const TRect& R) {
  TBitmap face;
  face.SetPixelFormat(pf24bit);
  face.SetSize(Width(), Height());
  TCanvas& canvas = face.Canvas();
  canvas.Pen().Color = FColorBorder;
  canvas.Pen().Style = psSolid;
  canvas.Brush().Color = FColorBody;
  canvas.Brush().Style = bsSolid;
  canvas.Rectangle(0, 0, Width(), Height());
  Canvas().CopyRect(R, canvas, R);
}

// ---- steps and the repeat timer -----------------------------------------------------------

void TVyrMMScroller::Step(TDirection Dir) {
  MoveBy(Dir, FSmallJump);
}

// Each page step looks at where the pointer is now, so a held press stops by itself once the
// thumb has reached the pointer.
void TVyrMMScroller::Page(TDirection Dir) {
  const int at = PointerAxis();
  if (at == -1) return;
  const bool beyondThumb =
      Dir == sdTowardsMin ? at < AxisPos(FThumb) : at >= AxisPos(FThumb) + AxisLength(FThumb);
  if (beyondThumb) MoveBy(Dir, FLargeJump);
}

void TVyrMMScroller::MoveBy(TDirection Dir, int Jump) {
  SetPos(Saturated(static_cast<long long>(FPos) + static_cast<long long>(Dir) * Jump));
}

void TVyrMMScroller::TimerOn(TStep Action) {
  FTimer->SetOnTimer([this, Action](TObject*) { (this->*Action)(); });
  FTimer->SetEnabled(true);
}

void TVyrMMScroller::TimerOff() {
  FTimer->SetEnabled(false);
}

// ---- the arrow buttons --------------------------------------------------------------------

void TVyrMMScroller::ArrowMouseDown(TDirection Dir) {
  Step(Dir);
  ArrowHeld(Dir) = true;
  TimerOn(StepOf(Dir));
  if (OnMMScrollDown) OnMMScrollDown(this);
}

void TVyrMMScroller::ArrowMouseUp(TDirection Dir) {
  ArrowHeld(Dir) = false;
  TimerOff();
  if (OnMMScrollUp) OnMMScrollUp(this);
}

// Sliding off a held arrow pauses the repeat (its leave stops the timer); coming back resumes it.
void TVyrMMScroller::ArrowMouseEnter(TDirection Dir) {
  if (ArrowHeld(Dir)) TimerOn(StepOf(Dir));
}

// ---- the thumb ----------------------------------------------------------------------------

void TVyrMMScroller::ThumbMouseDown(TObject*) {
  FDragging = true;
  SetCapture(FThumb);
  if (OnMMScrollDown) OnMMScrollDown(this);
}

void TVyrMMScroller::ThumbMouseUp(TObject*) {
  FDragging = false;
  ReleaseCapture();
  // Pos moves in whole units, the thumb moved by pixels: it snaps to where Pos puts it.
  PlaceThumb();
  if (OnMMScrollUp) OnMMScrollUp(this);
}

void TVyrMMScroller::ThumbMouseMove(TObject*, TShiftState, int X, int Y) {
  const int pointer = FScrollType ? Y : X;
  // Before the press: remember where on the thumb the pointer is, to hold it there.
  if (!FDragging) {
    FGrabOffset = pointer;
    return;
  }
  // An owner may enable a scroller whose track has no room; a drag there has no travel to
  // map onto the range, so the thumb stays at the track's start and Pos is left alone.
  if (FTrackLength <= 0) {
    if (AxisPos(FThumb) != FTrackStart) MoveThumbTo(FTrackStart);
    return;
  }
  long long c = static_cast<long long>(AxisPos(FThumb)) + pointer - FGrabOffset;
  c = c < FTrackStart ? FTrackStart : (c > FTrackEnd ? FTrackEnd : c);
  if (c != AxisPos(FThumb)) MoveThumbTo(static_cast<int>(c));
  const double share = static_cast<double>(c - FTrackStart) / FTrackLength;
  const long long p = FMin + RoundHalfEven(share * (static_cast<double>(FMax) - FMin));
  FMoveThumbOnPos = false;
  SetPos(Saturated(p));
  FMoveThumbOnPos = true;
}

// ---- the track ----------------------------------------------------------------------------

// Presses stay here: the scroll events are what the scroller reports.
void TVyrMMScroller::MouseDown(TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft) return;
  if (OnMMScrollDown) OnMMScrollDown(this);
  FTrackHeld = true;
  const int at = FScrollType ? Y : X;
  const TDirection dir = at >= AxisPos(FThumb) + AxisLength(FThumb) ? sdTowardsMax : sdTowardsMin;
  FPageDir = dir;
  Page(dir);
  TimerOn(PageOf(dir));
}

void TVyrMMScroller::MouseUp(TMouseButton Button, TShiftState, int, int) {
  if (Button != mbLeft) return;
  if (OnMMScrollUp) OnMMScrollUp(this);
  FTrackHeld = false;
  TimerOff();
}

void TVyrMMScroller::MouseMove(TShiftState Shift, int X, int Y) {
  TVyrMMBaseControl::MouseMove(Shift, X, Y);
  FMouseX = X;
  FMouseY = Y;
}

// Leaving with the track held pauses the paging; coming back resumes it.
void TVyrMMScroller::CMMouseEnter(TMessage&) {
  if (!Enabled() || !FTrackHeld) return;
  if (FPageDir) TimerOn(PageOf(*FPageDir));
}

void TVyrMMScroller::CMMouseLeave(TMessage& Message) {
  TVyrMMBaseControl::CMMouseLeave(Message);
  if (!Enabled()) return;
  FMouseX = -1;
  FMouseY = -1;
  TimerOff();
}
