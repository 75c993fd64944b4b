#pragma once
// The article view: the HTML view with one notification per load once the page and its body
// exist, coupled both ways with an owner-drawn scroller, with the host UI handler on every
// page it loads, the page window's print events, and link commands reported, not followed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "controls/VyrMMScroller.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/web/SHDocVw.h"
#include "webview/EventSink.h"
#include "webview/IEDocHostUIHandler.h"

// A link command: its kind ("Glossary", "Lesson", ...) and its argument, empty when none.
using TMMHREFEvent =
    std::function<void(TObject* Sender, std::string TypeHREF, std::string NameHREF)>;

class TSTDWebBrowser : public TWebBrowser {
 public:
  explicit TSTDWebBrowser(TComponent* AOwner);
  ~TSTDWebBrowser() override;
  // Takes the browser's navigate-complete and before-navigate events for the view; a form
  // calls it (through its own construction) once the view is set up as its layout says.
  void Loaded() override;

  const std::string& HTMLFileName() const { return FHTMLFileName; }
  // Loads the file; a name of no existing file is kept and nothing happens.
  void SetHTMLFileName(const std::string& Value);
  // Writes the text into the page loaded now (load a blank page first).
  void SetHTMLSource(const std::string& Value);
  TVyrMMScroller* WebScroller() const { return FWebScroller; }
  void SetWebScroller(TVyrMMScroller* Value);

  // Maps the page onto the scroller: with ARecalc the range and jumps follow the page height
  // (and APos >= 0 moves the thumb silently); without, only the thumb moves to APos.
  void UpdateScroller(int APos, bool ARecalc);

  TNotifyEvent OnAfterNavigateFile;
  TNotifyEvent OnAfterNavigateSource;
  TNotifyEvent OnWindowBeforePrint;
  TNotifyEvent OnWindowAfterPrint;
  TMMHREFEvent OnHREFDown;

  // The browser's before-navigate check for link commands.
  void BrowserBeforeNavigate(TObject* Sender, IDispatch* pDisp, const OleVariant& URL,
                             const OleVariant& Flags, const OleVariant& TargetFrameName,
                             const OleVariant& PostData, const OleVariant& Headers, bool& Cancel);

 protected:
  void WMMouseActivate(TMessage& Message) override;

 private:
  void BrowserNavigateComplete(TObject* Sender, IDispatch* pDisp, const OleVariant& URL);
  void ReadyTimerTick(TObject* Sender);
  void ScrollTimerTick(TObject* Sender);
  void ScrollerScrolled(TObject* Sender);
  void WindowEventsInvoke(TObject* Sender, int DispID, const TGUID& IID, int LocaleID,
                          std::uint16_t Flags, TDispParams& Params, void* VarResult,
                          void* ExcepInfo, void* ArgErr);
  TComPtr<IHTMLDocument2> CurrentDocument();
  void RemoveBodyBorder();

  // The load whose readiness is still to be reported.
  enum class TLoadKind : std::uint8_t { None, File, Source };

  bool FNavigating = false;
  TComPtr<IHTMLDocument2> FDocument;
  TComPtr<IHTMLElement2> FBody;
  TComPtr<IHTMLWindow2> FWindow;
  std::string FHTMLFileName;
  int FLastScrollTop = -1;
  TVyrMMScroller* FWebScroller = nullptr;
  std::unique_ptr<TTimer> FScrollTimer;
  std::unique_ptr<TTimer> FReadyTimer;
  TLoadKind FLoadKind = TLoadKind::None;
  std::unique_ptr<TEventSink> FEventSink;
  std::unique_ptr<TDocHostUIHandler> FUIHandler;
};
