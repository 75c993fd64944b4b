#pragma once
// The browser as an automation object: Document (203) and Visible (402) by dispatch id.

#include "platform/web/DispatchStubs.h"

class WebEngine;

class TBrowserObject : public IDispatch {
 public:
  explicit TBrowserObject(WebEngine* Engine) : FEngine(Engine) {}
  virtual ~TBrowserObject() = default;
  HRESULT QueryInterface(const TIID& IID, void** Obj) override;
  // The control owns it; references are not counted.
  std::int32_t AddRef() override { return -1; }
  std::int32_t Release() override { return -1; }
  PELORIN_IDISPATCH_STUBS
  HRESULT Invoke(DISPID ID, const TGUID&, LCID, std::uint16_t Flags, TDispParams& Params,
                 void* VarResult, void*, void*) override;

 private:
  WebEngine* FEngine;
};
