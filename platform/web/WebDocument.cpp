/*
 * Lets a script rewrite the page shown and hands out its body and window. Text from write gathers
 * in a buffer until close parses it, and both are refused once the engine shows another document.
 */
#include "platform/web/WebDocument.h"

#include "platform/web/WebElement.h"
#include "platform/web/WebEngine.h"

THTMLDocument::~THTMLDocument() {
  // Others may still hold the window, which was made with a plain pointer to this document.
  if (FWindow) FWindow->DocumentGone();
}

bool THTMLDocument::Live() const {
  return FEngine && FEngine->Current() == this;
}

THTMLWindow* THTMLDocument::Window() {
  if (!FWindow) FWindow = TComPtr<THTMLWindow>(new THTMLWindow(this));
  return FWindow.Get();
}

bool THTMLDocument::GetInterface(const TIID& IID, void** Obj) {
  if (IID == IUnknown::IID || IID == IDispatch::IID || IID == IHTMLDocument2::IID)
    *Obj = static_cast<IHTMLDocument2*>(this);
  else if (IID == ICustomDoc::IID)
    *Obj = static_cast<ICustomDoc*>(this);
  else
    return false;
  AddRef();
  return true;
}

namespace {

litehtml::element::ptr FindBody(const litehtml::element::ptr& E, int Depth = 0) {
  // The root counts as depth 0, so the search ends three levels below it.
  if (!E || Depth > 3) return nullptr;
  if (E->is_body()) return E;
  for (std::size_t i = 0; i < E->get_children_count(); ++i)
    if (auto b = FindBody(E->get_child(static_cast<int>(i)), Depth + 1)) return b;
  return nullptr;
}

}  // namespace

HRESULT THTMLDocument::get_body(IHTMLElement** Body) {
  if (!Body) return E_POINTER;
  *Body = nullptr;
  if (!FDoc) return S_OK;
  litehtml::element::ptr body = FindBody(FDoc->root());
  // A page without a body is no error: the caller gets S_OK and a null pointer.
  if (!body) return S_OK;
  return HandOut(TComPtr<THTMLElement>(new THTMLElement(this, body)), Body);
}

HRESULT THTMLDocument::write(const std::vector<OleVariant>& Text) {
  if (!Live()) return E_ACCESSDENIED;
  // Writing into a page that is complete starts a new one in its place.
  if (!FOpen) {
    FBuffer.clear();
    FOpen = true;
  }
  for (const OleVariant& v : Text) FBuffer += v.AsString();
  return S_OK;
}

HRESULT THTMLDocument::close() {
  if (!Live()) return E_ACCESSDENIED;
  if (!FOpen) return S_OK;
  FOpen = false;
  FWritten = true;
  Source = std::move(FBuffer);
  SourceCut = false;
  FBuffer.clear();
  // SetDoc raises the generation, which detaches elements handed out earlier. DocumentChanged then
  // lays the page out before the scroll position is set, as that is clamped to the new height;
  // onload is fired last, when handlers can measure the page.
  SetDoc(FEngine->Parse(Source, FURL));
  FEngine->DocumentChanged();
  FEngine->SetScrollTop(0);
  Window()->Fire(DISPID_HTMLWINDOWEVENTS2_ONLOAD);
  return S_OK;
}

HRESULT THTMLDocument::get_parentWindow(IHTMLWindow2** Window) {
  if (!Window) return E_POINTER;
  this->Window();
  return HandOut(FWindow, Window);
}
