/*
 * Gives scripts counted objects for a page's body and its style, each tied to one parse of the
 * document. An element notes the document's generation when made and passes it to its style; both
 * compare it with the present one before they touch the view. The element keeps its style, and
 * both keep the document alive.
 */
#pragma once
// The body element (IHTMLElement, IHTMLElement2) and its style (IHTMLStyle). The body's
// scroll values are the view's, as for a page's body in a browser; both stop answering for
// the page once it is laid out anew or left.

#include <litehtml/litehtml.h>

#include <string>

#include "platform/web/DispatchStubs.h"
#include "platform/web/MSHTML.h"
#include "platform/web/WebDocument.h"

class THTMLStyle : public TInterfacedObject, public IHTMLStyle {
 public:
  THTMLStyle(THTMLDocument* Doc, litehtml::element::ptr El, int Generation)
      : FDoc(Doc), FElement(std::move(El)), FGeneration(Generation) {}
  PELORIN_IUNKNOWN_IMPL
  PELORIN_IDISPATCH_STUBS
  HRESULT Invoke(DISPID, const TGUID&, LCID, std::uint16_t, TDispParams&, void*, void*,
                 void*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT get_borderStyle(std::string& Value) override {
    // Holds what was last written through this object, and is empty before that, whatever the
    // page's own style says.
    Value = FBorderStyle;
    return S_OK;
  }
  HRESULT put_borderStyle(const std::string& Value) override;

 protected:
  bool GetInterface(const TIID& IID, void** Obj) override;

 private:
  TComPtr<THTMLDocument> FDoc;
  litehtml::element::ptr FElement;
  int FGeneration;
  std::string FBorderStyle;
};

class THTMLElement : public TInterfacedObject, public IHTMLElement, public IHTMLElement2 {
 public:
  THTMLElement(THTMLDocument* Doc, litehtml::element::ptr El)
      : FDoc(Doc), FElement(std::move(El)), FGeneration(Doc->Generation()) {}
  PELORIN_IUNKNOWN_IMPL
  PELORIN_IDISPATCH_STUBS
  HRESULT Invoke(DISPID, const TGUID&, LCID, std::uint16_t, TDispParams&, void*, void*,
                 void*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  // Both tests are needed. A document rewritten in place stays live but goes from generation 1 to
  // 2, while one the view has left keeps its number and is no longer live.
  bool Attached() const { return FDoc->Live() && FDoc->Generation() == FGeneration; }

  HRESULT get_style(IHTMLStyle** Style) override;
  HRESULT get_tagName(std::string& Name) override;
  HRESULT get_innerText(std::string& Text) override;
  HRESULT get_scrollHeight(int& Value) override;
  HRESULT get_scrollWidth(int& Value) override;
  HRESULT get_scrollTop(int& Value) override;
  HRESULT put_scrollTop(int Value) override;

 protected:
  bool GetInterface(const TIID& IID, void** Obj) override;

 private:
  // A counted reference, so Attached can still ask the document after the view has let it go.
  TComPtr<THTMLDocument> FDoc;
  litehtml::element::ptr FElement;
  int FGeneration;
  TComPtr<THTMLStyle> FStyle;
};
