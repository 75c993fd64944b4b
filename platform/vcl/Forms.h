#pragma once
// Forms (top-level windows), the application object and the screen.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/Controls.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable };
enum TPosition { poDesigned, poScreenCenter, poMainFormCenter, poOwnerFormCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;

struct FormWindow;
class TInputDispatch;
class TToolkit;
namespace backend {
class Window;
}

// A turn of the mouse wheel over a form: WheelDelta is 120 for one notch away from the user;
// MousePos is the pointer on the screen.
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta,
                                            TPoint MousePos, bool& Handled)>;

// A top-level window. Its client area is a back buffer that the paint cycle draws the
// controls into; the window shows the back buffer.
class TForm : public TWinControl {
  friend class TWinControl;

 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  int ClientWidth() const override { return Width(); }
  int ClientHeight() const override { return Height(); }
  void SetClientWidth(int Value) { SetWidth(Value); }
  void SetClientHeight(int Value) { SetHeight(Value); }
  void SetCaption(const std::string& Value) override;

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }
  // The forms keep their stored sizes in pixels: none is scaled to the screen's font, so
  // there is nothing to keep for the windows that ask for none.
  void SetScaled(bool) {}
  TWindowState WindowState() const;
  void SetWindowState(TWindowState Value);

  TCanvas& Canvas() { return WindowCanvas(); }
  bool Active() const;
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control) { FActiveControl = Control; }

  void Close();
  // Shows the form with every other form disabled and returns when it closes.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  bool Modal() const { return FModal; }
  // Frees the form once the message being handled now is done with.
  void Release();
  // Shows the window at its place and brings it to the front, below any error box still open.
  void BringToFront();

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  // The wheel turned with the pointer anywhere over the form, unless the form is disabled.
  TMouseWheelEvent OnMouseWheel;

  // ---- what the layer's backend and dispatcher use
  FormWindow& Window() { return *FWindow; }
  // The native window; none without a toolkit.
  backend::Window* NativeWindow() const;
  // A form shown modally is a dialog to a screen reader, any other a window; either is named
  // by its caption.
  TAccessibleRole AccessibleRole() const override {
    return RoleOr(FModal ? TAccessibleRole::Dialog : TAccessibleRole::Window);
  }
  TAccessibleStates AccessibleState() const override {
    return TWinControl::AccessibleState() | (FModal ? asModal : 0);
  }

  // Brings the back buffer to the form's size and paints whatever waits to be painted.
  void PaintCycle();
  // What waits to be painted, in the form's coordinates.
  TRegion WaitingToPaint() const;
  // The window system moved the window, or made it the active one or no longer.
  void WindowMoved(TPoint Screen);
  void WindowActivated(bool Active);
  // Gives the keyboard to the active control, or the window itself when it has none of its
  // own.
  void FocusActiveControl();

 protected:
  void WMSysCommand(TMessage& Message) override;
  void VisibleChanged() override;
  void BoundsChanged(bool Resized) override;

 private:
  void PlaceOnFirstShow();

  std::unique_ptr<FormWindow> FWindow;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TPosition FPosition = poDesigned;
  bool FKeyPreview = false;
  bool FModal = false;
  bool FPlaced = false;
  bool FCreating = false;
  bool FShowAfterCreation = false;
  TModalResult FModalResult = mrNone;
  TWinControl* FActiveControl = nullptr;
};

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Starts the toolkit the application is given, or the default one: the null toolkit, or
  // the toolkit a program links that names itself the default (the Qt backend does). Once
  // only: a later call keeps the toolkit there is. Forms with windows can be created after
  // this.
  void Initialize();
  void Initialize(std::unique_ptr<TToolkit> Kit);
  TToolkit& Toolkit() { return *FToolkit; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value);
  // The names a desktop knows the program by: the class of its windows (StartupWMClass of
  // its desktop entry) and the entry's file name without ".desktop". A desktop that finds
  // both matching shows the windows under the entry's name and icon. Set before any form.
  void SetDesktopNames(const std::string& WindowClass, const std::string& DesktopEntry);
  // The icon every window shows, from picture files of one icon in several sizes; a file
  // that is missing or unreadable is left out, and with none the windows keep the default.
  // The files are read in the background; the windows have the icon from their first show.
  void SetIcon(const std::vector<std::string>& FileNames);

  template <class T>
  T* CreateForm() {
    T* form = new T(this);
    if (!FMainForm) FMainForm = form;
    form->AfterConstruction();
    return form;
  }
  TForm* MainForm() const { return FMainForm; }

  // Shows the main form and runs the message loop until the program is told to end.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  void ProcessMessages();
  // Reports an error that escaped a handler: OnException if assigned, else the error box.
  // Both see the program's own errors as they are, and any other in the program's words
  // (ExceptionMessage): never a library's English.
  void HandleException(const std::exception& E);
  // The same for the error being handled, whatever was thrown; only inside a catch block.
  void HandleException();
  void ShowException(const std::exception& E);

  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value) { FShowHint = Value; }
  int HintPause() const { return FHintPause; }
  void SetHintPause(int Value) { FHintPause = Value; }
  // The tooltip on show now, empty when none.
  const std::string& ActiveHint() const { return FActiveHint; }

  TExceptionEvent OnException;
  // Listeners told of every new title (the running-instance lookup keys on it), in the order
  // they were added. AddTitleListener returns the id RemoveTitleListener takes.
  int AddTitleListener(std::function<void(const std::string& Title)> Listener);
  void RemoveTitleListener(int Id);

  // Where input goes among the controls.
  TInputDispatch& Input() { return *FInput; }
  // Starts input afresh: a new dispatcher, with nothing under the pointer, captured or held.
  void ResetInput();

 private:
  friend class TInputDispatch;
  friend class TForm;
  // First, so that it goes last: whatever else goes may still ask it.
  std::unique_ptr<TToolkit> FToolkit;
  bool FInitialized = false;
  std::unique_ptr<TInputDispatch> FInput;
  std::string FTitle;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> FTitleListeners;
  int FNextTitleListener = 1;
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
  bool FShowHint = true;
  int FHintPause = 500;
  std::string FActiveHint;
};

class TScreen {
 public:
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  TForm* ActiveForm() const { return FActiveForm; }
  int Width() const;
  int Height() const;
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TForm* Forms(int Index) const { return FForms.at(static_cast<std::size_t>(Index)); }

 private:
  friend class TForm;
  TCursor FCursor = crDefault;
  TForm* FActiveForm = nullptr;
  std::vector<TForm*> FForms;  // front-most last
};

extern TApplication* Application;
extern TScreen* Screen;

// Frees the application's forms (their OnDestroy runs), then the application and the screen
// themselves, at program end.
void DoneApplication();
