#pragma once
// The HTML view: a windowed control of the toolkit that loads local pages, lays them out
// with its own engine and draws them into its form's back buffer, clipped like any control.
// Its document model is the one of MSHTML.h. Nothing is ever fetched from a network.

#include <functional>
#include <memory>
#include <string>

#include "platform/com/ComObj.h"
#include "platform/vcl/Controls.h"
#include "platform/web/MSHTML.h"

enum : unsigned {
  sfLeft = 1u << 0,
  sfTop = 1u << 1,
  sfWidth = 1u << 2,
  sfHeight = 1u << 3,
  sfFont = 1u << 4,
  sfDesignSize = 1u << 5
};
using TScalingFlags = unsigned;

// Navigation flags of Navigate.
constexpr int navNoHistory = 2;
constexpr int navNoReadFromCache = 4;
constexpr int navNoWriteToCache = 8;

// The automation ids of the browser's own properties.
constexpr DISPID DISPID_DOCUMENT = 203;
constexpr DISPID DISPID_VISIBLE = 402;

using TWebBrowserBeforeNavigate2 =
    std::function<void(TObject* Sender, IDispatch* pDisp, const OleVariant& URL,
                       const OleVariant& Flags, const OleVariant& TargetFrameName,
                       const OleVariant& PostData, const OleVariant& Headers, bool& Cancel)>;
using TWebBrowserNavigateComplete2 =
    std::function<void(TObject* Sender, IDispatch* pDisp, const OleVariant& URL)>;

class WebEngine;

class TWebBrowser : public TWinControl {
 public:
  // Raises EOleSysError (CO_E_NOTINITIALIZED) on a thread without OLE.
  explicit TWebBrowser(TComponent* AOwner);
  ~TWebBrowser() override;

  // The current document (an IHTMLDocument2) as an automation object; nil while none. The
  // reference is the caller's to release (or to hand to a TComPtr with Attach).
  IDispatch* Document();
  // Loads a local page: a path or a file URL. Completes on a later turn of the message loop
  // with OnNavigateComplete2; OnBeforeNavigate2 may cancel it first.
  void Navigate(const std::string& URL, const OleVariant& Flags = OleVariant());
  // Reads the current page again (a written page keeps its written text).
  void Refresh();
  // Prints the current page, with onbeforeprint and onafterprint around it.
  void Print();
  // Selects the whole page (the view selects nothing smaller), and copies what is selected:
  // the page's text, and its HTML as a second format.
  void SelectAll();
  void CopySelection();

  // The browser's own visibility (automation id 402), apart from the control's Visible: a
  // hidden browser draws nothing of its page.
  bool BrowserVisible() const;
  void SetBrowserVisible(bool Value);
  // The browser as an automation object: Document (203) and Visible (402) by dispatch id.
  IDispatch* DefaultDispatch();

  TScalingFlags ScalingFlags() const { return FScalingFlags; }
  void SetScalingFlags(TScalingFlags Value) { FScalingFlags = Value; }

  TWebBrowserBeforeNavigate2 OnBeforeNavigate2;
  TWebBrowserNavigateComplete2 OnNavigateComplete2;

  // A document to a screen reader: the page's text in reading order while the page is shown.
  TAccessibleRole AccessibleRole() const override { return RoleOr(TAccessibleRole::Document); }
  std::string AccessibleText() const override;
  TAccessibleStates AccessibleState() const override;

  // For tests and tools: the engine behind the control.
  WebEngine& Engine() { return *FEngine; }

 protected:
  void Paint() override;
  void WMEraseBkgnd(TMessage& Message) override { Message.Result = 1; }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void WndProc(TMessage& Message) override;
  void BoundsChanged(bool Resized) override;
  bool OwnsKeyboard() const override { return true; }
  void CMMouseLeave(TMessage& Message) override;

 private:
  std::unique_ptr<WebEngine> FEngine;
  TScalingFlags FScalingFlags = 0;
};
