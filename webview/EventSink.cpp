/*
 * Connects a sink to one COM connection point at a time and passes the event calls it receives to
 * a callback. Connect finds the source's point for an event interface and advises it; the source
 * then calls Invoke, which goes through the owner's DoInvoke to OnInvoke. The source reference,
 * interface ID and cookie are kept together because Disconnect needs all three to find the same
 * point again and end the advice.
 */
#include "webview/EventSink.h"

#include "platform/vcl/Forms.h"

// ---- TAbstractEventSink ---------------------------------------------------------------------

TAbstractEventSink::~TAbstractEventSink() {
  // The source holds a plain pointer that keeps nothing alive, so the advice has to end before
  // this object goes.
  Disconnect();
}

bool TAbstractEventSink::GetInterface(const TIID& IID, void** Obj) {
  // The event interface is answered only while a source is held, since FDispIntfIID means nothing
  // before Connect. It has no vtable of its own: its events arrive through IDispatch, so that
  // pointer serves for all three IDs.
  if (IID == IUnknown::IID || IID == IDispatch::IID || (FSource && IID == FDispIntfIID)) {
    *Obj = static_cast<IDispatch*>(this);
    return true;
  }
  return false;
}

HRESULT TAbstractEventSink::QueryInterface(const TIID& IID, void** Obj) {
  return DoQueryInterface(IID, Obj);
}

HRESULT TAbstractEventSink::GetTypeInfoCount(int& Count) {
  Count = 0;
  return S_OK;
}

HRESULT TAbstractEventSink::GetTypeInfo(int, LCID, void**) {
  return E_NOTIMPL;
}

HRESULT TAbstractEventSink::GetIDsOfNames(const TGUID&, const std::vector<std::string>&, LCID,
                                          DISPID*) {
  return E_NOTIMPL;
}

HRESULT TAbstractEventSink::Invoke(DISPID DispID, const TGUID& IID, LCID LocaleID,
                                   std::uint16_t Flags, TDispParams& Params, void* VarResult,
                                   void* ExcepInfo, void* ArgErr) {
  // The source is the engine's code: nothing a handler raises may travel back into it. It is
  // reported where every handler's error goes instead.
  try {
    FOwner->DoInvoke(DispID, IID, LocaleID, Flags, Params, VarResult, ExcepInfo, ArgErr);
  } catch (...) {
    if (Application) Application->HandleException();
  }
  // The source gets success even when the handler raised.
  return S_OK;
}

namespace {

TComPtr<IConnectionPoint> PointOf(IUnknown* Source, const TGUID& IID) {
  TComPtr<IConnectionPointContainer> container = Supports<IConnectionPointContainer>(Source);
  if (!container) return {};
  TComPtr<IConnectionPoint> point;
  if (Failed(container->FindConnectionPoint(IID, point.Put()))) return {};
  return point;
}

}  // namespace

void TAbstractEventSink::Connect(IUnknown* Source, const TGUID& IID) {
  // Both fields are set before Advise because a connection point commonly queries the sink for the
  // event interface during that call, and GetInterface needs them to say yes.
  FDispIntfIID = IID;
  FSource = Source;
  TComPtr<IConnectionPoint> point = PointOf(Source, IID);
  int cookie = 0;
  if (point && Succeeded(point->Advise(static_cast<IDispatch*>(this), cookie)))
    FConnection = cookie;
}

void TAbstractEventSink::Disconnect() {
  if (!FSource) return;
  // A zero cookie means Advise never succeeded; the source reference still has to be released
  // below.
  if (FConnection != 0)
    if (TComPtr<IConnectionPoint> point = PointOf(FSource.Get(), FDispIntfIID))
      point->Unadvise(FConnection);
  FSource.Clear();
  FConnection = 0;
}

// ---- TEventSink -----------------------------------------------------------------------------

TEventSink::TEventSink(TComponent* AOwner)
    : TComponent(AOwner), FSink(std::make_unique<TAbstractEventSink>(this)) {}

TEventSink::~TEventSink() = default;

void TEventSink::Connect(IUnknown* Source, const TGUID& IID) {
  FSink->Connect(Source, IID);
}

void TEventSink::Disconnect() {
  FSink->Disconnect();
}

void TEventSink::DoInvoke(int DispID, const TGUID& IID, int LocaleID, std::uint16_t Flags,
                          TDispParams& Params, void* VarResult, void* ExcepInfo, void* ArgErr) {
  if (OnInvoke) OnInvoke(this, DispID, IID, LocaleID, Flags, Params, VarResult, ExcepInfo, ArgErr);
}
