#pragma once
// The document of the HTML view (IHTMLDocument2, ICustomDoc): the page shown, or one that
// was shown. A page the view has left answers reads with empty values and refuses to be
// changed, as a browser treats the objects of an unloaded page.

#include <litehtml/litehtml.h>

#include <memory>
#include <string>

#include "platform/web/DispatchStubs.h"
#include "platform/web/MSHTML.h"
#include "platform/web/WebWindow.h"

class WebEngine;

class THTMLDocument : public TInterfacedObject, public IHTMLDocument2, public ICustomDoc {
 public:
  THTMLDocument(WebEngine* Engine, std::string URL) : FEngine(Engine), FURL(std::move(URL)) {}
  ~THTMLDocument() override;

  PELORIN_IUNKNOWN_IMPL
  PELORIN_IDISPATCH_STUBS
  HRESULT Invoke(DISPID, const TGUID&, LCID, std::uint16_t, TDispParams&, void*, void*,
                 void*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

  HRESULT get_body(IHTMLElement** Body) override;
  HRESULT write(const std::vector<OleVariant>& Text) override;
  HRESULT close() override;
  HRESULT get_parentWindow(IHTMLWindow2** Window) override;
  HRESULT get_URL(std::string& URL) override {
    URL = FURL;
    return S_OK;
  }
  HRESULT SetUIHandler(IDocHostUIHandler* Handler) override {
    FUIHandler = Handler;
    return S_OK;
  }

  bool Live() const;
  // The engine's document goes with the view that drew it: its fonts belong to the view's
  // container. Objects of the page still held answer as those of a page left behind.
  void Unload() {
    FEngine = nullptr;
    FDoc.reset();
    FUIHandler.Clear();
  }
  WebEngine* Engine() const { return FEngine; }
  const std::string& URL() const { return FURL; }
  void SetURL(std::string Value) { FURL = std::move(Value); }
  IDocHostUIHandler* UIHandler() const { return FUIHandler.Get(); }
  const std::shared_ptr<litehtml::document>& Doc() const { return FDoc; }
  void SetDoc(std::shared_ptr<litehtml::document> D) {
    FDoc = std::move(D);
    ++FGeneration;
  }
  int Generation() const { return FGeneration; }
  bool Written() const { return FWritten; }
  THTMLWindow* Window();
  // The page's text as loaded, for a refresh, and whether the file held more than was read.
  std::string Source;
  bool SourceCut = false;

 protected:
  bool GetInterface(const TIID& IID, void** Obj) override;

 private:
  WebEngine* FEngine;
  std::string FURL;
  std::shared_ptr<litehtml::document> FDoc;
  int FGeneration = 0;
  TComPtr<IDocHostUIHandler> FUIHandler;
  std::string FBuffer;
  bool FOpen = false;
  bool FWritten = false;
  TComPtr<THTMLWindow> FWindow;
};
