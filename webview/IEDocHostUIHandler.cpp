/*
 * Answers the calls the HTML engine makes to its host about menus, keys and other interface
 * matters. Most methods return E_NOTIMPL; only the context menu and two keys are dealt with here.
 * The class factory made by the initialize function must exist before a handler is constructed,
 * and the finalize function drops it.
 */
#include "webview/IEDocHostUIHandler.h"

#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/winapi/Windows.h"

namespace {
std::unique_ptr<TComObjectFactory> Factory;
}

void IEDocHostUIHandlerInitialize() {
  // A repeated call keeps the factory that is already registered.
  if (Factory) return;
  Factory = std::make_unique<TComObjectFactory>(
      ComServer(), typeid(TDocHostUIHandler), CLASS_DocHostUIHandler, "DocHostUIHandler",
      "Implements DocHostUIHandler", ciMultiInstance, tmSingle);
}

void IEDocHostUIHandlerFinalize() {
  Factory.reset();
}

TDocHostUIHandler::TDocHostUIHandler() : TComObject(typeid(TDocHostUIHandler)) {}

bool TDocHostUIHandler::GetInterface(const TIID& IID, void** Obj) {
  // The cast picks the interface's own base address, which a void pointer could not recover later.
  if (IID == IUnknown::IID || IID == IDocHostUIHandler::IID) {
    *Obj = static_cast<IDocHostUIHandler*>(this);
    return true;
  }
  return false;
}

HRESULT TDocHostUIHandler::ShowContextMenu(unsigned, const TDocHostPoint*, IUnknown*, IDispatch*) {
  // S_OK tells the engine that the host has dealt with the menu, so it shows none of its own.
  return S_OK;
}

HRESULT TDocHostUIHandler::GetHostInfo(void*) {
  return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::ShowUI(unsigned, IUnknown*, IUnknown*, IUnknown*, IUnknown*) {
  return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::HideUI() {
  return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::UpdateUI() {
  return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::EnableModeless(bool) {
  return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::OnDocWindowActivate(bool) {
  return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::OnFrameWindowActivate(bool) {
  return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::ResizeBorder(const void*, IUnknown*, bool) {
  return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::TranslateAccelerator(const TMsg* Msg, const TGUID*, unsigned) {
  if (!Msg) return E_NOTIMPL;
  // Key down and key up are both taken, so the form sees a complete key press.
  if (Msg->message != WM_KEYDOWN && Msg->message != WM_KEYUP) return E_NOTIMPL;
  if (Msg->wParam != VK_F5 && Msg->wParam != VK_ESCAPE) return E_NOTIMPL;
  // The window that holds the view handles these two keys: F5 must not reload an article
  // written into the page, and Esc closes the article window.
  for (HWND w = GetParent(Msg->hwnd); w; w = GetParent(w)) {
    // The walk starts above the window that got the key and stops at the first form, so outer
    // forms do not receive it as well.
    if (dynamic_cast<TForm*>(FindControl(w))) {
      SendMessage(w, Msg->message, Msg->wParam, Msg->lParam);
      break;
    }
  }
  // The key counts as handled even when no form was found, so F5 never reaches the engine.
  return S_OK;
}

HRESULT TDocHostUIHandler::GetOptionKeyPath(std::string*, unsigned) {
  return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::GetDropTarget(IUnknown*, IUnknown** Result) {
  // The out pointer is cleared so that the caller cannot pick up a stale value after the failure.
  if (Result) *Result = nullptr;
  return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::GetExternal(IDispatch** External) {
  if (External) *External = nullptr;
  return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::TranslateUrl(unsigned, const std::string&, std::string*) {
  return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::FilterDataObject(IUnknown*, IUnknown** Result) {
  if (Result) *Result = nullptr;
  return E_NOTIMPL;
}
