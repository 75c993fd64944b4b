#pragma once
// The engine behind TWebBrowser: the page shown, its layout and scroll offset, navigation on
// a later turn of the message loop, and the document model handed out as COM objects. Only
// the web layer includes this.

#include <litehtml/litehtml.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/web/PageGuard.h"
#include "platform/web/SHDocVw.h"
#include "platform/web/WebContainer.h"

class MasterSheet;
class THTMLDocument;
class TBrowserObject;
class WebPainter;

class WebEngine {
 public:
  explicit WebEngine(TWebBrowser* Owner);
  ~WebEngine();

  TWebBrowser* Owner() const { return FOwner; }
  WebContainer& Container() { return *FContainer; }
  THTMLDocument* Current() const { return FCurrent.Get(); }
  // The current page as laid out; nullptr while there is none.
  litehtml::document* Page() const;

  // Navigation: the before-navigate check now, the load on a later turn.
  void Navigate(const std::string& URL, bool FromLink);
  void Refresh();
  bool NavigationPending() const { return FPending != 0; }

  // A fresh document made from HTML text (a load or a written document), cut down to what
  // can be shown within the page's bounds; Truncated tells that the text is only the
  // beginning of a longer file.
  std::shared_ptr<litehtml::document> Parse(const std::string& Html, const std::string& BaseURL,
                                            bool Truncated = false);
  void DocumentChanged();
  void Layout();

  int ViewWidth() const;
  int ViewHeight() const;
  int ContentHeight() const;
  int ContentWidth() const;
  bool ScrollBarShown() const { return FScrollBar; }
  // The strip the scroll bar takes at the view's right: none while it is not shown.
  int ScrollBarWidth() const;
  int ScrollTop() const { return FScrollTop; }
  void SetScrollTop(int Value);
  int MaxScrollTop() const;

  bool BrowserVisible() const { return FBrowserVisible; }
  void SetBrowserVisible(bool Value);

  // Draws the view's area at its place: page, scroll bar, or the plain colour when hidden.
  void Draw(WebPainter& P, const TRect& Clip);
  // Keys as the engine acts on them when the host leaves them to it.
  void KeyDown(std::uint16_t Key, TShiftState Shift);
  void MouseDown(TMouseButton Button, int X, int Y);
  void MouseUp(TMouseButton Button, int X, int Y);
  void MouseMove(int X, int Y, bool LeftHeld);
  void MouseLeave();
  void Print();
  // Shows a page made from HTML text at once, as a loaded file would be (tools, benchmarks).
  void ShowHTML(const std::string& Html, const std::string& URL);
  // The page's text, for copying.
  std::string PageText() const;
  bool SelectedAll() const { return FSelectedAll; }
  void SelectAll() { FSelectedAll = true; }
  void CopySelection();

  // Where links to other schemes go: the desktop's handler, unless a test says otherwise.
  static std::function<void(const std::string& URL)>& ExternalOpener();
  // Called instead of showing the engine's own context menu (tests look at what it offers).
  static std::function<void(const std::vector<std::string>& Items)>& ContextMenuHook();

  IDispatch* BrowserDispatch();
  // The current document, counted for the caller; nullptr while there is none.
  IDispatch* DocumentDispatch();
  // The host's handler installed on the current document, if any.
  IDocHostUIHandler* UIHandler() const;

 private:
  // The page shown from now on: a new document of Html at URL in place of the current one.
  THTMLDocument& ShowDocument(const std::string& URL, std::string Html, bool Cut);
  void CompleteNavigation(std::string URL);
  void LinkClicked(const std::string& Href);
  void ShowOwnContextMenu(int X, int Y);
  void ScrollToFragment(const std::string& Fragment);
  void Invalidate();
  // The page made safe for the engine (PageGuard.h); the same text is guarded once.
  const GuardedPage& Guarded(const std::string& Html, bool Truncated);
  // The document of the guarded page with its master sheet, the container made ready for it.
  std::shared_ptr<litehtml::document> Build(const GuardedPage& Page, std::size_t SourceBytes,
                                            const std::string& BaseURL, MasterSheet& Sheet);

  TWebBrowser* FOwner;
  std::unique_ptr<WebContainer> FContainer;
  TComPtr<THTMLDocument> FCurrent;
  int FScrollTop = 0;
  bool FScrollBar = false;
  bool FBrowserVisible = true;
  int FPending = 0;  // the clock's id of the load waiting for its turn
  int FLayoutWidth = -1;
  bool FSelectedAll = false;
  int FDragOffset = -1;  // the pointer's place on the scroll bar's thumb while dragged
  std::unique_ptr<TBrowserObject> FBrowserObject;
  // The last page guarded, what it was given and what it gave.
  std::string FGuardedSource;
  bool FGuardedTruncated = false;
  bool FGuardedKept = false;  // FGuarded may be given again for FGuardedSource
  GuardedPage FGuarded;
  // Told to callbacks queued on the clock or a menu, which may outlive the engine.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
