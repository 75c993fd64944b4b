#include "platform/web/SHDocVw.h"

#include <vector>

#include "platform/vcl/InputState.h"
#include "platform/web/PageReading.h"
#include "platform/web/ViewCanvas.h"
#include "platform/web/WebEngine.h"
#include "platform/winapi/Windows.h"

namespace {

// The engine and its sinks live in the thread's apartment; without one there is none, and
// nothing of the control is made.
TComponent* InApartment(TComponent* AOwner) {
  if (!OleInitialized()) OleCheck(CO_E_NOTINITIALIZED);
  return AOwner;
}

}  // namespace

TWebBrowser::TWebBrowser(TComponent* AOwner) : TWinControl(InApartment(AOwner)) {
  FEngine = std::make_unique<WebEngine>(this);
  SetColor(clWhite);
  SetTabStop(true);
}

TWebBrowser::~TWebBrowser() = default;

IDispatch* TWebBrowser::Document() {
  return FEngine->DocumentDispatch();
}

void TWebBrowser::Navigate(const std::string& URL, const OleVariant&) {
  FEngine->Navigate(URL, false);
}

void TWebBrowser::Refresh() {
  FEngine->Refresh();
}

void TWebBrowser::Print() {
  FEngine->Print();
}

void TWebBrowser::SelectAll() {
  FEngine->SelectAll();
}

void TWebBrowser::CopySelection() {
  FEngine->CopySelection();
}

bool TWebBrowser::BrowserVisible() const {
  return FEngine->BrowserVisible();
}

void TWebBrowser::SetBrowserVisible(bool Value) {
  FEngine->SetBrowserVisible(Value);
}

std::string TWebBrowser::AccessibleText() const {
  litehtml::document* page = FEngine->Page();
  if (!page || !FEngine->BrowserVisible()) return {};
  return ReadingText(*page->root());
}

// A view its owner keeps from the pointer and the keys is still there to be read: read-only,
// never disabled.
TAccessibleStates TWebBrowser::AccessibleState() const {
  return (TWinControl::AccessibleState() & ~(asDisabled | asFocusable)) | asReadOnly;
}

IDispatch* TWebBrowser::DefaultDispatch() {
  return FEngine->BrowserDispatch();
}

void TWebBrowser::Paint() {
  // The window system does not clip windowed siblings out of each other: the controls
  // stacked above the view (the scroller, a rule) must not be drawn over when it repaints
  // alone.
  std::vector<TRect> above;
  if (TWinControl* parent = Parent()) {
    const TPoint po = parent->FormOrigin();
    bool over = false;
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* c = parent->Controls(i);
      if (c == this) {
        over = true;
        continue;
      }
      if (over && c->Visible())
        above.push_back(Bounds(po.X + c->Left(), po.Y + c->Top(), c->Width(), c->Height()));
    }
  }
  PaintOnWindowCanvas(WindowCanvas(), Width(), Height(), above,
                      [this](WebPainter& P, const TRect& Clip) { FEngine->Draw(P, Clip); });
}

void TWebBrowser::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  SetFocus();
  FEngine->MouseDown(Button, X, Y);
}

void TWebBrowser::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseUp(Button, Shift, X, Y);
  FEngine->MouseUp(Button, X, Y);
}

void TWebBrowser::MouseMove(TShiftState Shift, int X, int Y) {
  TWinControl::MouseMove(Shift, X, Y);
  FEngine->MouseMove(X, Y, (Shift & ssLeft) != 0);
}

void TWebBrowser::CMMouseLeave(TMessage&) {
  FEngine->MouseLeave();
}

void TWebBrowser::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
      // The host sees every key before the engine acts on it, and may keep it.
      if (IDocHostUIHandler* handler = FEngine->UIHandler()) {
        const TMsg msg{HandleOf(this), Message.Msg, Message.WParam, Message.LParam};
        if (handler->TranslateAccelerator(&msg, nullptr, 0) == S_OK) return;
      }
      if (Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN) {
        TShiftState shift = vclinput::LastKeyShift();
        if (Message.Msg == WM_SYSKEYDOWN) shift |= ssAlt;
        FEngine->KeyDown(static_cast<std::uint16_t>(Message.WParam), shift);
      }
      return;
    }
    default:
      TWinControl::WndProc(Message);
  }
}

void TWebBrowser::BoundsChanged(bool Resized) {
  TWinControl::BoundsChanged(Resized);
  if (Resized) FEngine->Layout();
}
