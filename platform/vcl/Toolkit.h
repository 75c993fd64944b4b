#pragma once
// The toolkit that puts the layer's controls on screen, as one object the application owns
// (TApplication::Initialize). Above it everything speaks the layer's own types; an
// implementation below it (platform/vcl/qt/) speaks its toolkit's. The layer asks the toolkit
// for its loop, windows, native widgets, timers, drawing and the desktop's services; the
// toolkit tells the layer of input through the application's dispatcher and of paint
// requests through TForm::PaintCycle. Without a toolkit of its own the application has the
// null one: no windows, nothing drawn, a loop that runs deferred calls (the clock is then
// advanced by hand).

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

// A timer of the loop: Fn runs every Ms milliseconds from Start, or once.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void Start(int Ms) = 0;
  virtual void Stop() = 0;
  virtual bool Active() const = 0;
};

// A file descriptor watched for reading; the watch ends when this goes.
class Watch {
 public:
  virtual ~Watch() = default;
};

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
  // Readies a hidden window to be shown at Screen: placed, and the window system's buffer for
  // it made, while its first paint is still being drawn into the back buffer.
  virtual void PrepareShow(const TRect& Screen) = 0;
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
  // Device pixels per logical pixel on the window's screen: the back buffer's ratio.
  virtual double DevicePixelRatio() const = 0;
  // Shows the given area of the back buffer on screen at the next turn of the loop.
  virtual void Update(const TRegion& Area) = 0;
  virtual void Update(const TRect& Area) = 0;
  // Hands the move to the window system; false where it has none (a bare X server).
  virtual bool StartSystemMove() = 0;
  virtual void GrabPointer() = 0;
  virtual void ReleasePointer() = 0;
};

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

// ---- drawing ----------------------------------------------------------------------------

// Where a drawing operation goes: the pixels, where the canvas's (0, 0) lies in them, and the
// part of them it may change, all in the pixels' logical coordinates.
struct DrawTarget {
  TPixels& Pixels;
  TPoint Origin;
  const TRegion& Clip;
};

// A document on its way to the printer, page after page at 96 pixels per inch. Each page is
// drawn on the canvas and goes out when the next one begins or the document ends (when this
// goes).
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  // The printable part of a page, in pixels; the canvas covers it from (0, 0).
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  virtual TCanvas& Canvas() = 0;
  virtual void NewPage() = 0;
};

}  // namespace backend

class TToolkit {
 public:
  virtual ~TToolkit() = default;

  // ---- the toolkit as a whole
  // Makes the toolkit's application object; false when there was one already.
  virtual bool Start() = 0;
  virtual void RunLoop() = 0;
  virtual void QuitLoop() = 0;
  virtual void ProcessEvents() = 0;
  // One turn of the loop, waiting for something to happen first.
  virtual void WaitForEvents() = 0;
  // Runs Fn at the next turn of the loop.
  virtual void Defer(std::function<void()> Fn) = 0;
  virtual std::unique_ptr<backend::Timer> MakeTimer(bool SingleShot, std::function<void()> Fn) = 0;
  // Readable runs from the loop whenever Fd can be read (or has closed).
  virtual std::unique_ptr<backend::Watch> WatchDescriptor(int Fd,
                                                          std::function<void()> Readable) = 0;
  virtual void SetDesktopNames(const std::string& WindowClass, const std::string& DesktopEntry) = 0;
  // Reads the icon's pictures in the background; ApplyIcon gives them to the windows.
  virtual void LoadIcon(const std::vector<std::string>& FileNames) = 0;
  virtual void ApplyIcon() = 0;
  // Reads the font configuration on a thread of its own; WaitForFonts is called before the
  // first window is shown, where fonts are needed.
  virtual void WarmUpFonts() = 0;
  virtual void WaitForFonts() = 0;
  // Waits for the background work to end, at program end.
  virtual void Finish() = 0;

  // ---- the screen, the pointer, the desktop
  virtual TPoint CursorPos() = 0;
  virtual TRect ScreenRect() = 0;
  // Device pixels per logical pixel on the primary screen.
  virtual double ScreenPixelRatio() = 0;
  // The shape of the pointer over every window, crDefault for each window's own.
  virtual void SetOverrideCursor(TCursor Cursor) = 0;
  virtual void ShowHint(TPoint Screen, const std::string& Text) = 0;
  virtual void HideHint() = 0;
  virtual void SetClipboardText(const std::string& Text) = 0;
  // Text as plain text and Html as HTML, two formats of one copy.
  virtual void SetClipboardTextAndHtml(const std::string& Text, const std::string& Html) = 0;
  // Opens an address with the desktop's own program for it; false when none took it.
  virtual bool OpenURL(const std::string& URL) = 0;
  // A menu of Items at Screen (an empty item is a separator). The modal one returns the index
  // of the item chosen, -1 for none; the other returns at once and tells Chosen later, only
  // when an item is chosen.
  virtual int PopupMenu(TPoint Screen, const std::vector<std::string>& Items) = 0;
  virtual void PopupMenu(TPoint Screen, const std::vector<std::string>& Items,
                         std::function<void(int Index)> Chosen) = 0;
  // The printer, or a PDF file at PdfFile when it is not empty; none when it cannot be opened.
  virtual std::unique_ptr<backend::PrintJob> StartPrint(const std::string& PdfFile) = 0;
  // A control changed as a screen reader sees it (NotifyAccessible). Nothing is to be made
  // for it while no assistive technology listens.
  virtual void NotifyAccessible(TControl* Control, TAccessibleEvent Event) = 0;

  // The error box: shown over Owner (or alone), with a loop of its own until it is closed.
  virtual void ShowErrorBox(const std::string& Title, const std::string& Message,
                            backend::Window* Owner) = 0;
  virtual bool ErrorBoxOpen() = 0;
  virtual void RaiseErrorBoxes() = 0;

  // ---- windows and native widgets (none from a toolkit without windows)
  virtual std::unique_ptr<backend::Window> MakeWindow(TForm* Form) = 0;
  // Owner becomes the form's active control when its widget takes the focus. An edit box
  // starts with Text (Changed is told of every change after that); a button tells Clicked of
  // presses.
  virtual std::unique_ptr<backend::NativeEdit> MakeEdit(TWinControl* Owner, const std::string& Text,
                                                        std::function<void()> Changed) = 0;
  virtual std::unique_ptr<backend::NativeButton> MakeButton(TWinControl* Owner,
                                                            std::function<void()> Clicked) = 0;

  // ---- drawing
  // The frame of R in the pen's colour and style, one pixel wide, inside R.
  virtual void FrameRect(const backend::DrawTarget& To, const TRect& R, const TPen& Pen) = 0;
  // Text with the top of its cell at At, cut at the edges of Cut; Back fills its cell unless
  // clear.
  virtual void DrawText(const backend::DrawTarget& To, const TRect& Cut, TPoint At,
                        const TFont& Font, const std::string& Text, const TBrush& Back) = 0;
  // Source's From stretched onto Dest.
  virtual void StretchPixels(const backend::DrawTarget& To, const TRect& Dest,
                             const TPixels& Source, const TRect& From) = 0;
  virtual int TextWidth(const TFont& Font, const std::string& Text) = 0;
  virtual int TextHeight(const TFont& Font) = 0;
  // The picture of a BMP file's bytes, Width x Height, or false.
  virtual bool DecodeBmp(const unsigned char* Bytes, std::size_t Size, TPixels& Out) = 0;
};

// The toolkit without windows: nothing drawn or shown, timers that never fire (the clock is
// advanced by hand), a loop that runs the deferred calls until none is left.
std::unique_ptr<TToolkit> MakeNullToolkit();
// What Initialize takes when it is given no toolkit: the null one, unless a program links a
// toolkit that names itself the default (the Qt backend does).
void SetDefaultToolkit(std::unique_ptr<TToolkit> (*Make)());
std::unique_ptr<TToolkit> MakeDefaultToolkit();

// The application's toolkit (the null one once the application is gone).
TToolkit& Toolkit();
