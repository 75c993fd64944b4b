#pragma once
// The document model of the HTML view, in the terms a page's host uses: the document, its
// body, an element's style, the page window and its events, and the host's UI handler.
// Scroll values are in pixels of the view.

#include <string>
#include <vector>

#include "platform/com/ComObj.h"
#include "platform/vcl/Messages.h"

struct IHTMLStyle : IDispatch {
  static constexpr TIID IID = MakeGUID("{3050F25E-98B5-11CF-BB82-00AA00BDCE0B}");
  virtual HRESULT get_borderStyle(std::string& Value) = 0;
  virtual HRESULT put_borderStyle(const std::string& Value) = 0;

 protected:
  ~IHTMLStyle() = default;
};

struct IHTMLElement : IDispatch {
  static constexpr TIID IID = MakeGUID("{3050F1FF-98B5-11CF-BB82-00AA00BDCE0B}");
  virtual HRESULT get_style(IHTMLStyle** Style) = 0;
  virtual HRESULT get_tagName(std::string& Name) = 0;
  virtual HRESULT get_innerText(std::string& Text) = 0;

 protected:
  ~IHTMLElement() = default;
};

struct IHTMLElement2 : IDispatch {
  static constexpr TIID IID = MakeGUID("{3050F434-98B5-11CF-BB82-00AA00BDCE0B}");
  virtual HRESULT get_scrollHeight(int& Value) = 0;
  virtual HRESULT get_scrollWidth(int& Value) = 0;
  virtual HRESULT get_scrollTop(int& Value) = 0;
  // Clamped to the range the page can scroll, as a browser does.
  virtual HRESULT put_scrollTop(int Value) = 0;

 protected:
  ~IHTMLElement2() = default;
};

struct IHTMLWindow2 : IDispatch {
  static constexpr TIID IID = MakeGUID("{332C4427-26CB-11D0-B483-00C04FD90119}");
  // Prints the page, raising onbeforeprint and onafterprint around it.
  virtual HRESULT print() = 0;

 protected:
  ~IHTMLWindow2() = default;
};

struct IHTMLDocument2 : IDispatch {
  static constexpr TIID IID = MakeGUID("{332C4425-26CB-11D0-B483-00C04FD90119}");
  // The body element (as IHTMLElement); nil while the document has none.
  virtual HRESULT get_body(IHTMLElement** Body) = 0;
  // Appends text to the document; on a document already closed it starts a fresh one.
  virtual HRESULT write(const std::vector<OleVariant>& Text) = 0;
  // Ends the writing: the text written so far becomes the page.
  virtual HRESULT close() = 0;
  virtual HRESULT get_parentWindow(IHTMLWindow2** Window) = 0;
  virtual HRESULT get_URL(std::string& URL) = 0;

 protected:
  ~IHTMLDocument2() = default;
};

struct TDocHostPoint {
  int X = 0, Y = 0;
};

// A keyboard message as the engine is about to act on it.
struct TMsg {
  struct HWND__* hwnd = nullptr;
  unsigned message = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

// What the engine asks of the application that hosts it.
struct IDocHostUIHandler : IUnknown {
  static constexpr TIID IID = MakeGUID("{BD3F23C0-D43E-11CF-893B-00AA00BDCE1A}");
  // S_OK: the host has dealt with the menu, the engine shows none.
  virtual HRESULT ShowContextMenu(unsigned ID, const TDocHostPoint* Point, IUnknown* CommandTarget,
                                  IDispatch* Object) = 0;
  virtual HRESULT GetHostInfo(void* Info) = 0;
  virtual HRESULT ShowUI(unsigned ID, IUnknown* ActiveObject, IUnknown* CommandTarget,
                         IUnknown* Frame, IUnknown* Window) = 0;
  virtual HRESULT HideUI() = 0;
  virtual HRESULT UpdateUI() = 0;
  virtual HRESULT EnableModeless(bool Enable) = 0;
  virtual HRESULT OnDocWindowActivate(bool Activate) = 0;
  virtual HRESULT OnFrameWindowActivate(bool Activate) = 0;
  virtual HRESULT ResizeBorder(const void* Border, IUnknown* Window, bool FrameWindow) = 0;
  // S_OK: the host has dealt with the key and the engine does not act on it.
  virtual HRESULT TranslateAccelerator(const TMsg* Msg, const TGUID* CommandGroup,
                                       unsigned CommandID) = 0;
  virtual HRESULT GetOptionKeyPath(std::string* Key, unsigned Reserved) = 0;
  virtual HRESULT GetDropTarget(IUnknown* DropTarget, IUnknown** Result) = 0;
  virtual HRESULT GetExternal(IDispatch** External) = 0;
  virtual HRESULT TranslateUrl(unsigned Translate, const std::string& URL,
                               std::string* Translated) = 0;
  virtual HRESULT FilterDataObject(IUnknown* Object, IUnknown** Result) = 0;

 protected:
  ~IDocHostUIHandler() = default;
};

struct ICustomDoc : IUnknown {
  static constexpr TIID IID = MakeGUID("{3050F3F0-98B5-11CF-BB82-00AA00BDCE0B}");
  virtual HRESULT SetUIHandler(IDocHostUIHandler* Handler) = 0;

 protected:
  ~ICustomDoc() = default;
};

// The page window's event interface; its events arrive through IDispatch::Invoke.
constexpr TIID DIID_HTMLWindowEvents2 = MakeGUID("{3050F625-98B5-11CF-BB82-00AA00BDCE0B}");
constexpr DISPID DISPID_HTMLWINDOWEVENTS2_ONLOAD = 1003;
constexpr DISPID DISPID_HTMLWINDOWEVENTS2_ONSCROLL = 1014;
constexpr DISPID DISPID_HTMLWINDOWEVENTS2_ONBEFOREPRINT = 1024;
constexpr DISPID DISPID_HTMLWINDOWEVENTS2_ONAFTERPRINT = 1025;

// Context-menu kinds the engine passes to ShowContextMenu.
constexpr unsigned CONTEXT_MENU_DEFAULT = 0;
constexpr unsigned CONTEXT_MENU_ANCHOR = 5;
