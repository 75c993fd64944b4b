#pragma once
// The layer's input dispatcher: where the pointer's and the keyboard's events, told in the
// platform's terms by the backend, go among the controls. It keeps what input needs to
// remember between events: the control under the pointer, the control that has the pointer
// captured, the buttons held, a window being moved by hand. The application owns one; a test
// may make a fresh one of its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/vcl/Forms.h"

namespace backend {
class Timer;
}

// Runs a handler, sending any error that escapes it to Application->HandleException.
void SafeCall(const std::function<void()>& Fn);

// A key as the backend tells it: the key's place and what it typed.
struct TKeyInput {
  // The virtual-key code of the key's place, whatever layout is active; 0 when it cannot
  // be placed.
  std::uint16_t Key = 0;
  // What the key typed, control characters other than Backspace, Tab, Enter and Esc left
  // out.
  std::u32string Text;
  TShiftState Shift = 0;
  bool Keypad = false;
  // The X key code of the key's place (0 when unknown): its low byte goes in key messages.
  std::uint32_t ScanCode = 0;
};

// What became of a key pressed in a native widget.
struct TKeyOutcome {
  // Used up by the program: the widget does not see it.
  bool UsedUp = false;
  // The key's text was changed (a layout's emulation, a KeyPress handler): the widget types
  // Insert instead of the key.
  bool Replace = false;
  std::u32string Insert;
};

class TInputDispatch {
 public:
  TInputDispatch();
  ~TInputDispatch();
  TInputDispatch(const TInputDispatch&) = delete;
  TInputDispatch& operator=(const TInputDispatch&) = delete;

  // ---- the pointer, in screen coordinates
  void PointerMoved(TPoint Screen, TShiftState Shift);
  void PointerPressed(TPoint Screen, TMouseButton Button, TShiftState Shift);
  void PointerReleased(TPoint Screen, TMouseButton Button, TShiftState Shift);
  // A wheel turn goes to the form under the pointer, as Delta in 120ths of a notch.
  void PointerWheel(TPoint Screen, int Delta, TShiftState Shift);
  // The pointer left one of the program's windows (or moved over a native widget).
  void PointerLeft();
  void UpdateHover(TPoint Screen);
  TControl* HoverControl() const { return FHover; }
  TControl* CaptureControl() const { return FCapture; }
  void SetCaptureControl(TControl* C) { FCapture = C; }
  void StartWindowMove(TForm* F, TPoint Screen);

  TPoint CursorPos() const;
  // Tests place the pointer themselves; the real one is then left alone.
  void SetFakeCursor(std::optional<TPoint> P) { FFakeCursor = P; }
  bool UsesFakeCursor() const { return FFakeCursor.has_value(); }
  void UpdateCursorShape();
  // The look at the cursor for what the toolkit's events do not tell, run only while needed;
  // UpdateHoverPoll starts or stops it after whatever may change that.
  bool HoverPollNeeded() const;
  void UpdateHoverPoll();

  // ---- keys
  // Key preview, key handlers and character replacement. Native is the native control the
  // key was pressed in, or none for the form's own window.
  TKeyOutcome KeyPressed(TForm* F, const TKeyInput& Key, TWinControl* Native);
  // A key coming up: only a focused control that owns the keyboard is told of it.
  void KeyReleased(TForm* F, const TKeyInput& Key);
  // The shift state of the key last pressed or released, for controls told of keys by
  // message.
  TShiftState LastKeyShift() const { return FLastKeyShift; }
  // The Russian layout's emulation: typed Latin characters become the Russian layout's.
  bool RussianLayout() const { return FRussianLayout; }
  void SetRussianLayout(bool Value) { FRussianLayout = Value; }

  // The application has a new toolkit: the dispatcher's timer is made again on it.
  void ToolkitChanged();

  // A control going away is forgotten.
  void ControlGone(TControl* C);

 private:
  void Deliver(TControl* Target, const std::function<void(TControl*)>& Fn);
  void ScheduleHint();

  TControl* FHover = nullptr;
  TControl* FCapture = nullptr;
  TShiftState FHeld = 0;
  TForm* FMoveForm = nullptr;
  TPoint FMoveOffset;
  std::optional<TPoint> FFakeCursor;
  TShiftState FLastKeyShift = 0;
  bool FRussianLayout = false;
  int FHintTick = 0;
  std::unique_ptr<backend::Timer> FHoverPoll;
};

// The application's dispatcher.
TInputDispatch& Input();
