#include "platform/vcl/Forms.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "platform/vcl/Clock.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Toolkit.h"
#include "platform/vcl/private/Dispatch.h"
#include "platform/vcl/private/FormWindow.h"
#include "platform/vcl/private/Surface.h"

TApplication* Application = new TApplication();
TScreen* Screen = new TScreen();

namespace {

// How many forms are in their paint cycle now: an error box must not run its loop from inside
// one.
int FormsPainting = 0;

// The ratios of the forms in their paint cycle now, the innermost last.
std::vector<double> PaintingRatios;

struct PaintingAt {
  explicit PaintingAt(double Ratio) { PaintingRatios.push_back(Ratio); }
  ~PaintingAt() { PaintingRatios.pop_back(); }
  PaintingAt(const PaintingAt&) = delete;
  PaintingAt& operator=(const PaintingAt&) = delete;
};

}  // namespace

namespace {

double RatioOf(const TForm* Form) {
  backend::Window* w = Form ? Form->NativeWindow() : nullptr;
  return w ? w->DevicePixelRatio() : 0;
}

}  // namespace

// A bitmap the program draws on is shown on a window sooner or later, so it is made for the
// window it will most likely be shown on, as a bitmap compatible with the screen is on the
// platform: the window being painted; outside a paint, the window of the control that holds
// the pointer (a scroller painting its track as it is dragged or held), else the main form's
// window, for the program's windows lie on one screen as a rule; before there is one, the
// primary screen. A buffer that ends up on a window of another ratio is stretched there, as
// a picture of another ratio is.
double DrawingRatio() {
  if (!PaintingRatios.empty()) return PaintingRatios.back();
  if (!Application) return Toolkit().ScreenPixelRatio();
  if (TControl* held = Application->Input().CaptureControl())
    if (const double r = RatioOf(GetParentForm(held))) return r;
  if (const double r = RatioOf(Application->MainForm())) return r;
  return Toolkit().ScreenPixelRatio();
}

// ---- TForm --------------------------------------------------------------------------------

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner), FWindow(std::make_unique<FormWindow>()) {
  FWindow->Native = Toolkit().MakeWindow(this);
  Screen->FForms.insert(Screen->FForms.begin(), this);
  SetVisible(false);
  SetBorderStyle(bsSizeable);
}

TForm::~TForm() {
  DestroyComponents();
  // A form may outlive the application and the screen (one nobody owns, freed last).
  if (Screen) {
    std::erase(Screen->FForms, this);
    if (Screen->FActiveForm == this) Screen->FActiveForm = nullptr;
  }
  if (Application && Application->FMainForm == this) Application->FMainForm = nullptr;
  FWindow->Native.reset();
}

backend::Window* TForm::NativeWindow() const {
  return FWindow->Native.get();
}

void TForm::AfterConstruction() {
  // The constructor stands for the form's stored layout: what it created is now loaded.
  for (int i = 0; i < ComponentCount(); ++i) Components(i)->Loaded();
  // An error in the creation handler is reported; the form exists all the same. It is shown,
  // if something asked for that meanwhile, once the report has been read.
  FCreating = true;
  if (OnCreate) SafeCall([this] { OnCreate(this); });
  FCreating = false;
  if (FShowAfterCreation && Visible()) VisibleChanged();
  FShowAfterCreation = false;
}

void TForm::BeforeDestruction() {
  TWinControl::BeforeDestruction();
  if (OnDestroy) SafeCall([this] { OnDestroy(this); });
}

void TForm::SetCaption(const std::string& Value) {
  TWinControl::SetCaption(Value);
  if (backend::Window* w = NativeWindow()) w->SetTitle(Value);
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
  FBorderStyle = Value;
  if (backend::Window* w = NativeWindow()) w->SetFrameless(Value == bsNone);
}

TWindowState TForm::WindowState() const {
  backend::Window* w = NativeWindow();
  if (w && w->Minimized()) return wsMinimized;
  if (w && w->Maximized()) return wsMaximized;
  return wsNormal;
}

void TForm::SetWindowState(TWindowState Value) {
  backend::Window* w = NativeWindow();
  if (!w || (FCreating && FShowAfterCreation)) return;
  if (Value == wsMinimized)
    w->ShowMinimized();
  else if (Value == wsMaximized)
    w->ShowMaximized();
  else if (Visible())
    w->ShowNormal();
}

bool TForm::Active() const {
  return Screen->ActiveForm() == this;
}

void TForm::BoundsChanged(bool Resized) {
  if (backend::Window* w = NativeWindow()) w->SetBounds(BoundsRect());
  // Moved only, the window takes its pixels along: nothing needs painting again.
  if (Resized) TWinControl::BoundsChanged(true);
}

void TForm::WindowMoved(TPoint Screen) {
  // Told by the window system: the window is there already.
  FLeft = Screen.X;
  FTop = Screen.Y;
}

void TForm::WindowActivated(bool Active) {
  auto& forms = Screen->FForms;
  if (Active) {
    Screen->FActiveForm = this;
    auto it = std::find(forms.begin(), forms.end(), this);
    if (it != forms.end()) {
      forms.erase(it);
      forms.push_back(this);
    }
  } else if (Screen->FActiveForm == this) {
    Screen->FActiveForm = nullptr;
  }
}

void TForm::FocusActiveControl() {
  if (backend::NativeControl* native = NativeWidgetOf(FActiveControl))
    native->Focus();
  else if (backend::Window* w = NativeWindow())
    w->Focus();
}

void TForm::PaintCycle() {
  TPixels& buffer = FWindow->BackBuffer;
  const int w = std::max(1, Width()), h = std::max(1, Height());
  const double ratio = FWindow->Native ? FWindow->Native->DevicePixelRatio() : 1;
  const TRect logical = buffer.Rect();
  if (logical.Width() != w || logical.Height() != h || buffer.Ratio() != ratio) {
    TPixels fresh = FWindow->FreshBackBuffer(w, h, ratio);
    // What the old buffer holds is of use only at the same ratio.
    if (buffer.Ratio() == ratio) fresh.CopyCorner(buffer);
    buffer = std::move(fresh);
    // Everything shown in the new buffer is painted afresh, the windowed controls too.
    InvalidateArea(ClientRect());
  }
  ++FormsPainting;
  {
    const PaintingAt painting(ratio);
    PaintTree();
  }
  --FormsPainting;
}

TRegion TForm::WaitingToPaint() const {
  TRegion area;
  CollectDirty(area);
  return area;
}

void TForm::PlaceOnFirstShow() {
  if (FPlaced) return;
  FPlaced = true;
  int x = Left(), y = Top();
  if (FPosition == poScreenCenter) {
    x = (Screen->Width() - Width()) / 2;
    y = (Screen->Height() - Height()) / 2;
  } else if ((FPosition == poMainFormCenter || FPosition == poOwnerFormCenter) &&
             Application->MainForm() && Application->MainForm() != this) {
    TForm* over = Application->MainForm();
    if (FPosition == poOwnerFormCenter)
      if (auto* owner = dynamic_cast<TForm*>(Owner())) over = owner;
    x = over->Left() + (over->Width() - Width()) / 2;
    y = over->Top() + (over->Height() - Height()) / 2;
  } else if (FPosition == poMainFormCenter || FPosition == poOwnerFormCenter) {
    x = (Screen->Width() - Width()) / 2;
    y = (Screen->Height() - Height()) / 2;
  }
  SetBounds(x, y, Width(), Height());
}

void TForm::VisibleChanged() {
  backend::Window* w = NativeWindow();
  if (Visible() && FCreating && Toolkit().ErrorBoxOpen()) {
    FShowAfterCreation = true;
    return;
  }
  if (Visible()) {
    PlaceOnFirstShow();
    // Made while the fonts are waited for and the native widgets are made.
    if (w) {
      FWindow->PrepareBackBuffer(std::max(1, Width()), std::max(1, Height()),
                                 w->DevicePixelRatio());
      w->PrepareShow(BoundsRect());
    }
    Toolkit().WaitForFonts();
    Toolkit().ApplyIcon();
    MakeNativeWidgets(this);
    PaintCycle();
    if (w) {
      w->SetBounds(BoundsRect());
      w->Show();
    }
    BringToFront();
    if (OnShow) SafeCall([this] { OnShow(this); });
  } else {
    if (w) w->Hide();
    WindowActivated(false);
  }
}

void TForm::BringToFront() {
  backend::Window* w = NativeWindow();
  if (w && !(FCreating && FShowAfterCreation)) {
    if (w->Minimized()) w->ShowNormal();
    w->Raise();
    w->Activate();
  }
  Toolkit().RaiseErrorBoxes();
  // The window system confirms activation later (if at all, on a bare X server); the layer
  // counts the form active from now on, as the platform does for its own windows.
  WindowActivated(true);
}

void TForm::WMSysCommand(TMessage& Message) {
  if ((Message.WParam & 0xFFF0) == SC_MOVE) Input().StartWindowMove(this, Input().CursorPos());
}

void TForm::Close() {
  if (FModal) {
    if (FModalResult == mrNone) FModalResult = mrCancel;
    return;
  }
  if (Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  Hide();
}

TModalResult TForm::ShowModal() {
  std::vector<TForm*> disabled;
  for (TForm* f : Screen->FForms)
    if (f != this && f->Enabled()) {
      f->SetEnabled(false);
      disabled.push_back(f);
    }
  const TCursor saved = Screen->Cursor();
  Screen->SetCursor(crDefault);
  FModal = true;
  FModalResult = mrNone;
  if (backend::Window* w = NativeWindow()) w->SetModal(true);
  Show();
  Input().UpdateHoverPoll();
  while (FModalResult == mrNone && !Application->Terminated() && !Destroying())
    Toolkit().WaitForEvents();
  Hide();
  if (backend::Window* w = NativeWindow()) w->SetModal(false);
  FModal = false;
  Input().UpdateHoverPoll();
  // A form released while this one was up (an earlier modal form, say) is gone by now.
  auto& forms = Screen->FForms;
  std::erase_if(disabled, [&forms](TForm* f) {
    return std::find(forms.begin(), forms.end(), f) == forms.end() || f->Destroying();
  });
  for (TForm* f : disabled) f->SetEnabled(true);
  Screen->SetCursor(saved);
  // The window that was in use before comes back to the front.
  TForm* back = Application->MainForm();
  if (!back || back == this || !back->Visible())
    back = disabled.empty() ? nullptr : disabled.front();
  if (back) back->BringToFront();
  return FModalResult;
}

void TForm::Release() {
  TForm* self = this;
  Toolkit().Defer([self] {
    // Freed already if the program's end came first.
    if (!Screen) return;
    auto& forms = Screen->FForms;
    if (std::find(forms.begin(), forms.end(), self) != forms.end() && !self->Destroying())
      self->Free();
  });
}

// ---- TApplication -------------------------------------------------------------------------

TApplication::TApplication()
    : TComponent(nullptr),
      FToolkit(MakeNullToolkit()),
      FInput(std::make_unique<TInputDispatch>()) {}

TApplication::~TApplication() = default;

void TApplication::ResetInput() {
  FInput = std::make_unique<TInputDispatch>();
}

void TApplication::Initialize() {
  Initialize(nullptr);
}

void TApplication::Initialize(std::unique_ptr<TToolkit> Kit) {
  if (FInitialized) return;
  FInitialized = true;
  // Calls deferred before there was a loop are due now, on the toolkit that took them.
  FToolkit->ProcessEvents();
  FToolkit = Kit ? std::move(Kit) : MakeDefaultToolkit();
  // Their timers were the old toolkit's.
  vclclock::ToolkitChanged();
  FInput->ToolkitChanged();
  if (!FToolkit->Start()) return;
  FToolkit->WarmUpFonts();
}

void TApplication::SetTitle(const std::string& Value) {
  FTitle = Value;
  // A listener may add or remove listeners: those told are the ones there were.
  const auto listeners = FTitleListeners;
  for (const auto& listener : listeners) listener.second(Value);
}

int TApplication::AddTitleListener(std::function<void(const std::string& Title)> Listener) {
  const int id = FNextTitleListener++;
  FTitleListeners.emplace_back(id, std::move(Listener));
  return id;
}

void TApplication::RemoveTitleListener(int Id) {
  std::erase_if(FTitleListeners, [Id](const auto& L) { return L.first == Id; });
}

void TApplication::SetDesktopNames(const std::string& WindowClass,
                                   const std::string& DesktopEntry) {
  Toolkit().SetDesktopNames(WindowClass, DesktopEntry);
}

void TApplication::SetIcon(const std::vector<std::string>& FileNames) {
  Toolkit().LoadIcon(FileNames);
  // Windows on show already take it now.
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i)->Showing()) return Toolkit().ApplyIcon();
}

void TApplication::Run() {
  if (FMainForm && !FTerminated) FMainForm->Show();
  if (!FTerminated) Toolkit().RunLoop();
}

void TApplication::Terminate() {
  FTerminated = true;
  Toolkit().QuitLoop();
}

void TApplication::ProcessMessages() {
  Toolkit().ProcessEvents();
}

namespace {

// Made at start: saying that memory ran out must not need any more of it.
const Exception OutOfMemory(ExceptionMessage(std::bad_alloc()));

}  // namespace

void TApplication::HandleException(const std::exception& E) {
  auto report = [this](const std::exception& Error) {
    if (OnException)
      OnException(this, Error);
    else
      ShowException(Error);
  };
  if (dynamic_cast<const Exception*>(&E))
    report(E);
  else if (dynamic_cast<const std::bad_alloc*>(&E))
    report(OutOfMemory);
  else
    report(Exception(ExceptionMessage(E)));
}

void TApplication::HandleException() {
  try {
    throw;
  } catch (const std::exception& e) {
    HandleException(e);
  } catch (...) {
    HandleException(Exception(CurrentExceptionMessage()));
  }
}

void TApplication::ShowException(const std::exception& E) {
  // Over the form it belongs to: a window manager keeps it there, and so does the backend.
  TForm* owner = Screen->ActiveForm() ? Screen->ActiveForm() : FMainForm;
  auto show = [title = FTitle, message = ExceptionMessage(E), owner] {
    // The owner may have gone by the time a deferred box comes up.
    bool alive = false;
    for (int i = 0; Screen && i < Screen->FormCount() && !alive; ++i)
      alive = Screen->Forms(i) == owner;
    backend::Window* w = alive && owner->Showing() ? owner->NativeWindow() : nullptr;
    ::Toolkit().ShowErrorBox(title, message, w);
  };
  // The box runs a loop of its own until it is read; never from inside a paint, which would
  // paint again within itself: then it comes up at the next turn of the loop.
  if (FormsPainting > 0)
    Toolkit().Defer(show);
  else
    show();
}

void DoneApplication() {
  Toolkit().Finish();
  Toolkit().HideHint();
  Application->DestroyComponents();
  delete Application;
  Application = nullptr;
  delete Screen;
  Screen = nullptr;
}

// ---- TScreen ------------------------------------------------------------------------------

void TScreen::SetCursor(TCursor Value) {
  if (Value == FCursor) return;
  FCursor = Value;
  Toolkit().SetOverrideCursor(Value);
}

int TScreen::Width() const {
  return Toolkit().ScreenRect().Width();
}

int TScreen::Height() const {
  return Toolkit().ScreenRect().Height();
}
