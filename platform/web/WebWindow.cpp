/*
 * Carries the page's events to the host's sinks over COM: a host asks the window for its
 * connection point, advises a sink there, and Fire then invokes each sink with the event's id.
 */
#include "platform/web/WebWindow.h"

#include "platform/web/WebDocument.h"
#include "platform/web/WebEngine.h"

HRESULT TConnectionPoint::GetConnectionInterface(TIID& IID) {
  IID = FIID;
  return S_OK;
}

HRESULT TConnectionPoint::Advise(IUnknown* Sink, int& Cookie) {
  Cookie = 0;
  TComPtr<IDispatch> sink = Supports<IDispatch>(Sink);
  // Events are delivered through Invoke, so a sink without IDispatch is refused and its cookie
  // stays 0.
  if (!sink) return E_NOINTERFACE;
  Cookie = ++FNext;
  FSinks[Cookie] = sink;
  return S_OK;
}

HRESULT TConnectionPoint::Unadvise(int Cookie) {
  return FSinks.erase(Cookie) ? S_OK : CONNECT_E_NOCONNECTION;
}

void TConnectionPoint::Fire(DISPID ID) {
  // A copy: a sink may unadvise itself while it is called.
  const auto sinks = FSinks;
  // Sinks are called in cookie order and their results ignored, so a failing one does not stop the
  // rest. The copy holds references, so a sink removed meanwhile stays alive and is still called.
  for (const auto& [cookie, sink] : sinks) {
    TDispParams params;
    sink->Invoke(ID, TGUID{}, 0, DISPATCH_METHOD, params, nullptr, nullptr, nullptr);
  }
}

bool TConnectionPoint::GetInterface(const TIID& IID, void** Obj) {
  if (IID != IUnknown::IID && IID != IConnectionPoint::IID) return false;
  *Obj = static_cast<IConnectionPoint*>(this);
  AddRef();
  return true;
}

THTMLWindow::THTMLWindow(THTMLDocument* Doc)
    : FDoc(Doc), FEvents(new TConnectionPoint(DIID_HTMLWindowEvents2)) {}

HRESULT THTMLWindow::print() {
  // The window may outlive its document, or belong to one no longer live.
  if (!FDoc || !FDoc->Live()) return E_ACCESSDENIED;
  FDoc->Engine()->Print();
  return S_OK;
}

HRESULT THTMLWindow::FindConnectionPoint(const TIID& IID, IConnectionPoint** Point) {
  if (!Point) return E_POINTER;
  *Point = nullptr;
  if (IID != DIID_HTMLWindowEvents2) return CONNECT_E_NOCONNECTION;
  return HandOut(FEvents, Point);
}

// IUnknown is answered through the same base as IHTMLWindow2, since COM tells objects apart by
// that pointer.
bool THTMLWindow::GetInterface(const TIID& IID, void** Obj) {
  if (IID == IUnknown::IID || IID == IDispatch::IID || IID == IHTMLWindow2::IID)
    *Obj = static_cast<IHTMLWindow2*>(this);
  else if (IID == IConnectionPointContainer::IID)
    *Obj = static_cast<IConnectionPointContainer*>(this);
  else
    return false;
  AddRef();
  return true;
}
