#include "platform/web/SHDocVw.h"

// The engine is being written; until then the view holds no document.
class WebEngine {};

TWebBrowser::TWebBrowser(TComponent* AOwner) : TWinControl(AOwner) {
  if (!OleInitialized()) OleCheck(CO_E_NOTINITIALIZED);
  FEngine = std::make_unique<WebEngine>();
}
TWebBrowser::~TWebBrowser() = default;
IDispatch* TWebBrowser::Document() {
  return nullptr;
}
void TWebBrowser::Navigate(const std::string&, const OleVariant&) {}
void TWebBrowser::Refresh() {}
void TWebBrowser::Print() {}
bool TWebBrowser::BrowserVisible() const {
  return true;
}
void TWebBrowser::SetBrowserVisible(bool) {}
IDispatch* TWebBrowser::DefaultDispatch() {
  return nullptr;
}
void TWebBrowser::Paint() {}
void TWebBrowser::MouseDown(TMouseButton, TShiftState, int, int) {}
void TWebBrowser::MouseUp(TMouseButton, TShiftState, int, int) {}
void TWebBrowser::MouseMove(TShiftState, int, int) {}
void TWebBrowser::WndProc(TMessage& Message) {
  TWinControl::WndProc(Message);
}
void TWebBrowser::BoundsChanged(bool Resized) {
  TWinControl::BoundsChanged(Resized);
}
void TWebBrowser::CMMouseLeave(TMessage&) {}
