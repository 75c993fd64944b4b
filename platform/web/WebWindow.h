/*
 * Declares the window as a COM object that owns one connection point and passes its events on to
 * it. Both are reference counted, so a host may keep either after the page has gone.
 */
#pragma once
// The page window (IHTMLWindow2) and the connection point its events go out through.

#include <map>

#include "platform/web/DispatchStubs.h"
#include "platform/web/MSHTML.h"

class THTMLDocument;

class TConnectionPoint : public TInterfacedObject, public IConnectionPoint {
 public:
  explicit TConnectionPoint(const TIID& IID) : FIID(IID) {}
  PELORIN_IUNKNOWN_IMPL
  HRESULT GetConnectionInterface(TIID& IID) override;
  HRESULT Advise(IUnknown* Sink, int& Cookie) override;
  HRESULT Unadvise(int Cookie) override;
  void Fire(DISPID ID);
  int SinkCount() const { return static_cast<int>(FSinks.size()); }

 protected:
  bool GetInterface(const TIID& IID, void** Obj) override;

 private:
  TIID FIID;
  // The last cookie given out; raised before use, so the first is 1, and not lowered by Unadvise.
  int FNext = 0;
  std::map<int, TComPtr<IDispatch>> FSinks;
};

class THTMLWindow : public TInterfacedObject,
                    public IHTMLWindow2,
                    public IConnectionPointContainer {
 public:
  explicit THTMLWindow(THTMLDocument* Doc);
  PELORIN_IUNKNOWN_IMPL
  PELORIN_IDISPATCH_STUBS
  HRESULT Invoke(DISPID, const TGUID&, LCID, std::uint16_t, TDispParams&, void*, void*,
                 void*) override {
    // No member can be called by its dispatch id, only through the interface itself.
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT print() override;
  HRESULT FindConnectionPoint(const TIID& IID, IConnectionPoint** Point) override;
  void Fire(DISPID ID) { FEvents->Fire(ID); }
  // Has to be called before the document is destroyed, as FDoc would dangle in a window still held
  // elsewhere; print then refuses.
  void DocumentGone() { FDoc = nullptr; }

 protected:
  bool GetInterface(const TIID& IID, void** Obj) override;

 private:
  THTMLDocument* FDoc;  // not counted: the document holds the window
  TComPtr<TConnectionPoint> FEvents;
};
