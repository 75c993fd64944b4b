#pragma once
// The seam between the layer's controls and the toolkit that puts them on screen. Above it
// everything speaks the layer's own types; below it one implementation (platform/vcl/qt/)
// speaks the toolkit's. The layer asks the backend for windows, native widgets, timers and
// drawing; the backend tells the layer of input through the form's dispatcher (Dispatch.h)
// and of paint requests through TForm::PaintCycle.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Region.h"
#include "platform/vcl/private/Pixels.h"

class TForm;

namespace backend {

// ---- the toolkit as a whole -------------------------------------------------------------

// Makes the toolkit's application object; false when there was one already.
bool Start();
// Windows and widgets can be made (a test may run the layer without a toolkit).
bool Started();
void RunLoop();
void QuitLoop();
void ProcessEvents();
// One turn of the loop, waiting for something to happen first.
void WaitForEvents();
// Runs Fn at the next turn of the loop.
void Defer(std::function<void()> Fn);
void SetDesktopNames(const std::string& WindowClass, const std::string& DesktopEntry);
// Reads the icon's pictures in the background; ApplyIcon gives them to the windows.
void LoadIcon(const std::vector<std::string>& FileNames);
void ApplyIcon();
// Reads the font configuration on a thread of its own; WaitForFonts is called before the
// first window is shown, where fonts are needed.
void WarmUpFonts();
void WaitForFonts();
// Waits for the background work to end, at program end.
void Finish();

TPoint CursorPos();
TRect ScreenRect();
// The shape of the pointer over every window, crDefault for each window's own.
void SetOverrideCursor(TCursor Cursor);
void ShowHint(TPoint Screen, const std::string& Text);
void HideHint();

class Window;
// The error box: shown over Owner (or alone), with a loop of its own until it is closed.
void ShowErrorBox(const std::string& Title, const std::string& Message, Window* Owner);
bool ErrorBoxOpen();
void RaiseErrorBoxes();

// A timer of the loop: Fn runs every Ms milliseconds from Start, or once.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void Start(int Ms) = 0;
  virtual void Stop() = 0;
  virtual bool Active() const = 0;
};
std::unique_ptr<Timer> MakeTimer(bool SingleShot, std::function<void()> Fn);

// ---- a form's window --------------------------------------------------------------------

// The native window of a form. It shows the form's back buffer and hands its input to the
// form's dispatcher.
class Window {
 public:
  virtual ~Window() = default;
  virtual void SetTitle(const std::string& Title) = 0;
  virtual void SetFrameless(bool Frameless) = 0;
  // Places the window and fixes its size (the program's windows are not resized by hand).
  virtual void SetBounds(const TRect& Screen) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool Shown() const = 0;
  virtual void ShowMinimized() = 0;
  virtual void ShowMaximized() = 0;
  virtual void ShowNormal() = 0;
  virtual bool Minimized() const = 0;
  virtual bool Maximized() const = 0;
  virtual void Raise() = 0;
  virtual void Activate() = 0;
  virtual void SetModal(bool Modal) = 0;
  virtual void SetCursor(TCursor Cursor) = 0;
  virtual void Focus() = 0;
  // Shows the given area of the back buffer on screen at the next turn of the loop.
  virtual void Update(const TRegion& Area) = 0;
  virtual void Update(const TRect& Area) = 0;
  // Hands the move to the window system; false where it has none (a bare X server).
  virtual bool StartSystemMove() = 0;
  virtual void GrabPointer() = 0;
  virtual void ReleasePointer() = 0;
};
std::unique_ptr<Window> MakeWindow(TForm* Form);

// ---- the native edit box and push button ------------------------------------------------

class NativeControl {
 public:
  virtual ~NativeControl() = default;
  // Puts the widget in the form's window (a widget is made before its place is known).
  virtual void PlaceIn(Window& FormWindow) = 0;
  virtual void SetGeometry(const TRect& FormArea) = 0;
  virtual void SetEnabled(bool Enabled) = 0;
  virtual void SetVisible(bool Visible) = 0;
  // A tab stop takes the focus from the keyboard too; any other only when clicked.
  virtual void SetTabStop(bool TabStop) = 0;
  virtual void SetLook(const TFont& Font, TColor Back) = 0;
  virtual void Focus() = 0;
};

class NativeEdit : public NativeControl {
 public:
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& Text) = 0;
  virtual void SetMaxLength(int Length) = 0;
  virtual void SetFramed(bool Framed) = 0;
  // Types Text at the caret, as the user would.
  virtual void Insert(const std::u32string& Text) = 0;
};

class NativeButton : public NativeControl {
 public:
  virtual void SetText(const std::string& Text) = 0;
};

// Owner becomes the form's active control when its widget takes the focus. An edit box starts
// with Text (Changed is told of every change after that); a button tells Clicked of presses.
std::unique_ptr<NativeEdit> MakeEdit(TWinControl* Owner, const std::string& Text,
                                     std::function<void()> Changed);
std::unique_ptr<NativeButton> MakeButton(TWinControl* Owner, std::function<void()> Clicked);

// ---- drawing ----------------------------------------------------------------------------

// Where a drawing operation goes: the pixels, where the canvas's (0, 0) lies in them, and the
// part of them it may change.
struct DrawTarget {
  TPixels& Pixels;
  TPoint Origin;
  const TRegion& Clip;
};

// The frame of R in the pen's colour and style, one pixel wide, inside R.
void FrameRect(const DrawTarget& To, const TRect& R, const TPen& Pen);
// Text with the top of its cell at At, cut at the edges of Cut; Back fills its cell unless
// clear.
void DrawText(const DrawTarget& To, const TRect& Cut, TPoint At, const TFont& Font,
              const std::string& Text, const TBrush& Back);
// Source's From stretched onto Dest.
void StretchPixels(const DrawTarget& To, const TRect& Dest, const TPixels& Source,
                   const TRect& From);
int TextWidth(const TFont& Font, const std::string& Text);
int TextHeight(const TFont& Font);
// The picture of a BMP file's bytes, Width x Height, or false.
bool DecodeBmp(const unsigned char* Bytes, std::size_t Size, TPixels& Out);

}  // namespace backend
