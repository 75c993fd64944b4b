#pragma once
// The host UI handler the web view installs on every document: no context menu, and F5 and
// Esc go to the window that holds the view instead of the engine.

#include "platform/com/ComObj.h"
#include "platform/web/MSHTML.h"

constexpr TCLSID CLASS_DocHostUIHandler = MakeGUID("{3F2BBC05-40DF-11D2-9455-00104BC936FF}");

class TDocHostUIHandler : public TComObject, public IDocHostUIHandler {
 public:
  // Raises EOleSysError while the class's factory is not registered.
  TDocHostUIHandler();

  PELORIN_IUNKNOWN_IMPL

  HRESULT ShowContextMenu(unsigned ID, const TDocHostPoint* Point, IUnknown* CommandTarget,
                          IDispatch* Object) override;
  HRESULT GetHostInfo(void* Info) override;
  HRESULT ShowUI(unsigned ID, IUnknown* ActiveObject, IUnknown* CommandTarget, IUnknown* Frame,
                 IUnknown* Window) override;
  HRESULT HideUI() override;
  HRESULT UpdateUI() override;
  HRESULT EnableModeless(bool Enable) override;
  HRESULT OnDocWindowActivate(bool Activate) override;
  HRESULT OnFrameWindowActivate(bool Activate) override;
  HRESULT ResizeBorder(const void* Border, IUnknown* Window, bool FrameWindow) override;
  HRESULT TranslateAccelerator(const TMsg* Msg, const TGUID* CommandGroup,
                               unsigned CommandID) override;
  HRESULT GetOptionKeyPath(std::string* Key, unsigned Reserved) override;
  HRESULT GetDropTarget(IUnknown* DropTarget, IUnknown** Result) override;
  HRESULT GetExternal(IDispatch** External) override;
  HRESULT TranslateUrl(unsigned Translate, const std::string& URL,
                       std::string* Translated) override;
  HRESULT FilterDataObject(IUnknown* Object, IUnknown** Result) override;

 protected:
  bool GetInterface(const TIID& IID, void** Obj) override;
};

// The unit's start and end work: the class factory with the application's COM server.
// Start before the first web view is created.
void IEDocHostUIHandlerInitialize();
void IEDocHostUIHandlerFinalize();
