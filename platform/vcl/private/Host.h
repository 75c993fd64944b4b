#pragma once
// The layer's machinery behind the control classes: the paint cycle, the input dispatcher,
// pointer capture and hover tracking. One per process, on the user-interface thread.

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <optional>

#include "platform/vcl/Forms.h"

class QKeyEvent;

// The shift state of Qt's keyboard modifiers.
TShiftState ShiftOfModifiers(Qt::KeyboardModifiers M);

struct FormWindow {
  TForm* Form = nullptr;
  QPointer<QWidget> Widget;
  QImage BackBuffer;  // the client area, one pixel per pixel
};

class VclHost {
 public:
  // Runs a handler, sending any error that escapes it to Application->HandleException.
  static void SafeCall(const std::function<void()>& Fn);

  // ---- painting
  static void InvalidateRect(TWinControl* W, const TRect& ClientArea);
  static void PaintNow(TWinControl* W);
  static void PaintCycle(TForm* F);
  static void BindCanvas(TWinControl* W);
  static void BindCanvas(TGraphicControl* G);
  static QRegion VisibleRegion(const TWinControl* W);  // form coordinates
  static void ShowOnScreen(TForm* F, const QRect& FormArea);

  // ---- input, with screen coordinates
  static void PointerMoved(TPoint Screen, TShiftState Shift);
  static void PointerPressed(TPoint Screen, TMouseButton Button, TShiftState Shift);
  static void PointerReleased(TPoint Screen, TMouseButton Button, TShiftState Shift);
  // Key preview, key handlers and character replacement; true when the key was used up.
  static bool KeyPressed(TForm* F, QKeyEvent* E, QWidget* NativeTarget);
  // A key coming up: only a focused control that owns the keyboard is told of it.
  static void KeyReleased(TForm* F, QKeyEvent* E);
  // The shift state of the key last pressed or released, for controls told of keys by message.
  static TShiftState LastKeyShift() { return FLastKeyShift; }
  static void UpdateHover(TPoint Screen);
  static TControl* HoverControl() { return FHover; }
  static TControl* CaptureControl() { return FCapture; }
  static void SetCaptureControl(TControl* C) { FCapture = C; }
  static void ControlGone(TControl* C);
  static void FormActivated(TForm* F, bool Active);
  static void StartWindowMove(TForm* F, TPoint Screen);
  static bool WindowMoving() { return FMoveForm != nullptr; }
  // A wheel turn goes to the form under the pointer, as Delta in 120ths of a notch.
  static void PointerWheel(TPoint Screen, int Delta, TShiftState Shift);

  static TPoint CursorPos();
  static void SetFakeCursor(std::optional<TPoint> P) { FFakeCursor = P; }
  static bool UsesFakeCursor() { return FFakeCursor.has_value(); }

  static TForm* FormAt(TPoint Screen);
  static TControl* ControlAt(TWinControl* Parent, TPoint Client, bool AllowDisabled);
  static void UpdateCursorShape();
  // The look at the cursor for what Qt's events do not tell: made at start, run only while
  // needed; UpdateHoverPoll starts or stops it after whatever may change that.
  static void StartHoverPoll();
  // Reads the font configuration on a thread of its own; WaitForFonts is called before the
  // first window is shown, where fonts are needed.
  static void WarmUpFonts();
  static void WaitForFonts();
  // Gives the application the icon TApplication::SetIcon has been reading, before a window
  // is first shown.
  static void ApplyPendingIcon();
  static bool HoverPollNeeded();
  static void UpdateHoverPoll();

  static bool RussianLayout;

  // The Qt widget behind a windowed control that is a native one (edit box, push button).
  static QWidget* Native(const TControl* C);
  static void SetNative(const TControl* C, QWidget* W);
  static TWinControl* ControlOfNative(const QWidget* W);
  static void SetActiveControl(TForm* F, TWinControl* C);
  static void WindowMoved(TForm* F, int X, int Y);
  // Lets the form see the keys and pointer moves that reach one of its native widgets.
  static void AdoptNative(TForm* F, QWidget* Native);

 private:
  static void Deliver(TControl* Target, const std::function<void(TControl*)>& Fn);
  static void ScheduleHint();

  static TControl* FHover;
  static TControl* FCapture;
  static TShiftState FHeld;
  static TForm* FMoveForm;
  static TPoint FMoveOffset;
  static std::optional<TPoint> FFakeCursor;
  static TShiftState FLastKeyShift;
};
