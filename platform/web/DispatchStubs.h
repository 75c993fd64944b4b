#pragma once
// What the view's automation objects share: IDispatch's calls for objects that publish no
// members by name, and handing a reference to a COM out parameter.

#include "platform/com/ComObj.h"

#define PELORIN_IDISPATCH_STUBS                                                                  \
  HRESULT GetTypeInfoCount(int& Count) override {                                                \
    Count = 0;                                                                                   \
    return S_OK;                                                                                 \
  }                                                                                              \
  HRESULT GetTypeInfo(int, LCID, void**) override {                                              \
    return E_NOTIMPL;                                                                            \
  }                                                                                              \
  HRESULT GetIDsOfNames(const TGUID&, const std::vector<std::string>&, LCID, DISPID*) override { \
    return E_NOTIMPL;                                                                            \
  }

// Sets *Out to Obj as interface I, counted for the caller, as a COM getter does.
template <class I, class T>
HRESULT HandOut(const TComPtr<T>& Obj, I** Out) {
  if (!Out) return E_POINTER;
  I* p = Obj.Get();
  if (p) p->AddRef();
  *Out = p;
  return S_OK;
}
