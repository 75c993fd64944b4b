#include "controls/VyrMMImageButton.h"

#include <algorithm>

#include "platform/vcl/Forms.h"
#include "platform/winapi/Windows.h"

TVyrMMImageButton::TVyrMMImageButton(TComponent* AOwner) : TVyrMMBaseControl(AOwner) {}

void TVyrMMImageButton::SetPictureFileName(const std::string& Value) {
  FPictureFileName = Value;
  // A missing picture is no error: the button keeps what it had.
  if (!FileExists(Value)) return;
  // A file that is no bitmap throws here, before anything of the button has changed.
  FPicture.LoadFromFile(Value);
  SetWidth(FPicture.Width() / 4);
  SetHeight(FPicture.Height());
  const int w = Width(), h = Height();
  for (int i = 0; i < 4; ++i)
    FStateRects[static_cast<std::size_t>(i)] = Rect(i * w, 0, (i + 1) * w, h);
  FDestRect = FStateRects[0];
  Invalidate();
}

void TVyrMMImageButton::DrawState(int S) {
  Canvas().CopyRect(FDestRect, FPicture.Canvas(), FStateRects[static_cast<std::size_t>(S)]);
}

void TVyrMMImageButton::PaintContent() {
  TVyrMMBaseControl::PaintContent();
  if (!FPicture.Empty()) {
    DrawState(FButtonState);
    return;
  }
  // Without a picture the button would be invisible; the outline shows where it is.
  TCanvas& canvas = Canvas();
  canvas.Pen().Style = psDash;
  canvas.Brush().Style = bsClear;
  canvas.Rectangle(0, 0, Width(), Height());
}

void TVyrMMImageButton::SetButtonState(int Value) {
  if (Value == FButtonState) return;
  FButtonState = std::clamp<int>(Value, ibsNormal, ibsDisabled);
  // The disabled slice and the disabled condition always go together.
  if (FButtonState == ibsDisabled) SetEnabled(false);
  Invalidate();
}

void TVyrMMImageButton::SetEnabled(bool Value) {
  TVyrMMBaseControl::SetEnabled(Value);
  if (!Enabled()) {
    SetButtonState(ibsDisabled);
    return;
  }
  // Enabled under a resting pointer, the button must show hover without waiting for a move.
  TPoint cursor;
  GetCursorPos(&cursor);
  SetButtonState(ClientRect().Contains(ScreenToClient(cursor)) ? ibsHover : ibsNormal);
}

bool TVyrMMImageButton::FormIsActive() const {
  // A button on no form at all has no window that could be active.
  const TForm* form = GetParentForm(this);
  return form && form->Active();
}

void TVyrMMImageButton::CMMouseEnter(TMessage& Message) {
  TVyrMMBaseControl::CMMouseEnter(Message);
  // Buttons of a window behind a modal one stay as they are.
  if (!Enabled() || !FormIsActive()) return;
  SetButtonState(FPressed ? ibsPressed : ibsHover);
  if (OnMMMouseEnter) OnMMMouseEnter(this);
}

void TVyrMMImageButton::CMMouseLeave(TMessage& Message) {
  TVyrMMBaseControl::CMMouseLeave(Message);
  if (!Enabled()) return;
  SetButtonState(ibsNormal);
  if (OnMMMouseLeave) OnMMMouseLeave(this);
}

// Presses and releases stay here: the MM events are all the button offers.
void TVyrMMImageButton::MouseDown(TMouseButton Button, TShiftState, int, int) {
  if (Button != mbLeft) return;
  FPressed = true;
  SetButtonState(ibsPressed);
  if (OnMMMouseDown) OnMMMouseDown(this);
}

void TVyrMMImageButton::MouseUp(TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft) return;
  FPressed = false;
  if (OnMMMouseUp) OnMMMouseUp(this);
  if (!ClientRect().Contains({X, Y})) {
    SetButtonState(ibsNormal);
    return;
  }
  if (!OnMMMouseClick) {
    SetButtonState(ibsHover);
    return;
  }
  // Normal before the click runs, so a button whose click closes its window is left at rest.
  SetButtonState(ibsNormal);
  OnMMMouseClick(this);
}

TAccessibleStates TVyrMMImageButton::AccessibleState() const {
  return TVyrMMBaseControl::AccessibleState() | (FButtonState == ibsPressed ? asPressed : 0);
}

void TVyrMMImageButton::AccessibleDoDefault() {
  if (Enabled() && OnMMMouseClick) OnMMMouseClick(this);
}

void TVyrMMImageButton::MouseMove(TShiftState Shift, int X, int Y) {
  TVyrMMBaseControl::MouseMove(Shift, X, Y);
  if (OnMMMouseMove) OnMMMouseMove(this, Shift, X, Y);
}
