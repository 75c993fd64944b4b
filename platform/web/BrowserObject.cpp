/*
 * Lets automation callers fetch the engine's document and read or set whether the browser is
 * visible, by dispatch id. Other ids and interfaces are refused.
 */
#include "platform/web/BrowserObject.h"

#include "platform/web/WebEngine.h"

HRESULT TBrowserObject::QueryInterface(const TIID& IID, void** Obj) {
  if (!Obj) return E_POINTER;
  *Obj = nullptr;
  if (IID != IUnknown::IID && IID != IDispatch::IID) return E_NOINTERFACE;
  *Obj = static_cast<IDispatch*>(this);
  return S_OK;
}

HRESULT TBrowserObject::Invoke(DISPID ID, const TGUID&, LCID, std::uint16_t Flags,
                               TDispParams& Params, void* VarResult, void*, void*) {
  auto* result = static_cast<OleVariant*>(VarResult);
  if (ID == DISPID_VISIBLE) {
    if (Flags & DISPATCH_PROPERTYPUT) {
      if (Params.Args.empty()) return DISP_E_BADPARAMCOUNT;
      // Automation stores arguments in reverse, so the first one is at the back.
      FEngine->SetBrowserVisible(Params.Args.back().AsBool());
    } else if (result) {
      *result = OleVariant(FEngine->BrowserVisible());
    }
    return S_OK;
  }
  if (ID == DISPID_DOCUMENT && (Flags & DISPATCH_PROPERTYGET)) {
    if (result) {
      // Attach takes over the reference Document() returns without counting another, and releases
      // it on leaving this block.
      const auto doc = TComPtr<IDispatch>::Attach(FEngine->Owner()->Document());
      *result = doc ? OleVariant(doc.Get()) : OleVariant();
    }
    return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}
