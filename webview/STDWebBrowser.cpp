/*
 * Shows HTML from a file or a string, reports when it is ready, keeps an external scroller in step
 * and turns special links into callbacks. A file load runs from Navigate through the
 * navigate-complete event to the ready timer; a string is written into the present page and goes
 * straight to that timer. The ready tick fetches the body, sets up the scroller, notifies and
 * connects the window's events. From then on scroller moves are written to the page, while a
 * second timer polls the page for scrolling done there. FLoadKind says which notification is still
 * due, and FLastScrollTop is the offset both directions compare with.
 */
#include "webview/STDWebBrowser.h"

#include "platform/vcl/SysUtils.h"

TSTDWebBrowser::TSTDWebBrowser(TComponent* AOwner) : TWebBrowser(AOwner) {
  FReadyTimer = std::make_unique<TTimer>(nullptr);
  FEventSink = std::make_unique<TEventSink>(nullptr);
  FEventSink->OnInvoke = [this](TObject* Sender, int DispID, const TGUID& IID, int LocaleID,
                                std::uint16_t Flags, TDispParams& Params, void* VarResult,
                                void* ExcepInfo, void* ArgErr) {
    WindowEventsInvoke(Sender, DispID, IID, LocaleID, Flags, Params, VarResult, ExcepInfo, ArgErr);
  };
  // Raises while the handler's factory is not registered; what was made so far goes with
  // the members.
  FUIHandler = std::make_unique<TDocHostUIHandler>();
  // Both timers stay off until a load needs them: the first looks for the body every 100 ms, the
  // second polls the scroll offset every 500 ms.
  FReadyTimer->SetEnabled(false);
  FReadyTimer->SetInterval(100);
  FReadyTimer->SetOnTimer([this](TObject* Sender) { ReadyTimerTick(Sender); });
  FScrollTimer = std::make_unique<TTimer>(nullptr);
  FScrollTimer->SetEnabled(false);
  FScrollTimer->SetInterval(500);
  FScrollTimer->SetOnTimer([this](TObject* Sender) { ScrollTimerTick(Sender); });
  FLoadKind = TLoadKind::None;
  FLastScrollTop = -1;
  FNavigating = false;
}

TSTDWebBrowser::~TSTDWebBrowser() {
  // The timers go first because their callbacks use the page and the members released below.
  FScrollTimer.reset();
  FReadyTimer.reset();
  // The page holds the handler until it is told otherwise; it must not call an object that
  // is gone when the browser beneath lets go of the page.
  if (TComPtr<ICustomDoc> custom = Supports<ICustomDoc>(CurrentDocument().Get()))
    custom->SetUIHandler(nullptr);
  FUIHandler.reset();
  FEventSink->Disconnect();
  FEventSink.reset();
}

void TSTDWebBrowser::Loaded() {
  // The two handlers are installed only here, so before this call link commands are not caught and
  // a file load never reaches the ready timer.
  TWebBrowser::Loaded();
  OnNavigateComplete2 = [this](TObject* Sender, IDispatch* pDisp, const OleVariant& URL) {
    BrowserNavigateComplete(Sender, pDisp, URL);
  };
  OnBeforeNavigate2 = [this](TObject* Sender, IDispatch* pDisp, const OleVariant& URL,
                             const OleVariant& Flags, const OleVariant& TargetFrameName,
                             const OleVariant& PostData, const OleVariant& Headers, bool& Cancel) {
    BrowserBeforeNavigate(Sender, pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel);
  };
}

void TSTDWebBrowser::WMMouseActivate(TMessage& Message) {
  TWebBrowser::WMMouseActivate(Message);
}

TComPtr<IHTMLDocument2> TSTDWebBrowser::CurrentDocument() {
  TComPtr<IDispatch> doc = TComPtr<IDispatch>::Attach(Document());
  return Supports<IHTMLDocument2>(doc.Get());
}

void TSTDWebBrowser::SetWebScroller(TVyrMMScroller* Value) {
  FWebScroller = Value;
  // At design time the scroller is remembered but not hooked up.
  if (!Designing() && Value)
    Value->OnMMScroll = [this](TObject* Sender) { ScrollerScrolled(Sender); };
}

void TSTDWebBrowser::SetHTMLFileName(const std::string& Value) {
  FHTMLFileName = Value;
  // The load state is left alone for a missing file, so no notification becomes due.
  if (!FileExists(FHTMLFileName)) return;
  FLoadKind = TLoadKind::File;
  // Set before Navigate, because the navigate-complete handler ignores events while this is false.
  FNavigating = true;
  // As an address with every special character escaped: a folder named "#[STOP]" would
  // otherwise read as a link command and cancel its own page.
  const std::string address = !FHTMLFileName.empty() && FHTMLFileName[0] == '/'
                                  ? FileURLOfPath(FHTMLFileName)
                                  : FHTMLFileName;
  Navigate(address, OleVariant(navNoHistory + navNoReadFromCache + navNoWriteToCache));
}

void TSTDWebBrowser::RemoveBodyBorder() {
  TComPtr<IHTMLElement> body;
  OleCheck(FDocument->get_body(body.Put()));
  // The call can succeed and still give no body while the page is being built, so null is not an
  // error here.
  if (!body) return;
  TComPtr<IHTMLStyle> style;
  OleCheck(body->get_style(style.Put()));
  OleCheck(style->put_borderStyle("none"));
}

void TSTDWebBrowser::SetHTMLSource(const std::string& Value) {
  FDocument = CurrentDocument();
  // Writing needs a page to write into; without one the text has nowhere to go.
  if (!FDocument) OleCheck(E_UNEXPECTED);
  const std::vector<OleVariant> text{OleVariant(Value)};
  FLoadKind = TLoadKind::Source;
  OleCheck(FDocument->write(text));
  // Closing ends the written stream, so the engine can finish building the page.
  OleCheck(FDocument->close());
  FNavigating = true;
  // Writing into the page does not go through Navigate, so the ready timer is started here rather
  // than by the navigate-complete handler.
  FReadyTimer->SetEnabled(true);
  RemoveBodyBorder();
}

void TSTDWebBrowser::BrowserNavigateComplete(TObject*, IDispatch*, const OleVariant&) {
  // Navigations that this class did not start leave the document, handler and scroller as they
  // are.
  if (!FNavigating) return;
  // The old range does not fit the new page; UpdateScroller enables the scroller again if the page
  // needs it.
  if (FWebScroller) FWebScroller->SetEnabled(false);
  FDocument = CurrentDocument();
  if (!FDocument) OleCheck(E_NOINTERFACE);
  if (TComPtr<ICustomDoc> custom = Supports<ICustomDoc>(FDocument.Get()))
    custom->SetUIHandler(FUIHandler.get());
  RemoveBodyBorder();
  FReadyTimer->SetInterval(100);
  FReadyTimer->SetEnabled(true);
}

void TSTDWebBrowser::ReadyTimerTick(TObject*) {
  TComPtr<IDispatch> doc = TComPtr<IDispatch>::Attach(Document());
  if (!doc) return;
  FDocument = Supports<IHTMLDocument2>(doc.Get());
  // Cleared first so that the previous page's body cannot pass the check below.
  FBody.Clear();
  if (FDocument) {
    TComPtr<IHTMLElement> body;
    OleCheck(FDocument->get_body(body.Put()));
    FBody = Supports<IHTMLElement2>(body.Get());
  }
  // The timer is still running at this point, so an incomplete page is simply tried again on the
  // next tick.
  if (!FDocument || !FBody) return;
  FReadyTimer->SetEnabled(false);
  UpdateScroller(0, true);
  if (FLoadKind == TLoadKind::File) {
    // The state is reset before the callback, so a new load started inside it keeps the values it
    // sets.
    FLoadKind = TLoadKind::None;
    FNavigating = false;
    if (OnAfterNavigateFile) OnAfterNavigateFile(this);
  }
  // Read again: a file's handler may have written a source, which is ready in the same tick.
  if (FLoadKind == TLoadKind::Source) {
    FLoadKind = TLoadKind::None;
    FNavigating = false;
    if (OnAfterNavigateSource) OnAfterNavigateSource(this);
  }
  OleCheck(FDocument->get_parentWindow(FWindow.Put()));
  // Connecting over a live connection would overwrite its cookie, and the old window could no
  // longer be unadvised.
  FEventSink->Disconnect();
  FEventSink->Connect(FWindow.Get(), DIID_HTMLWindowEvents2);
  int scrollWidth = 0;
  OleCheck(FBody->get_scrollWidth(scrollWidth));
  // A page wider than the view is refreshed and measured again; -1 updates the range and leaves
  // the thumb where it is.
  if (scrollWidth > Width()) {
    Refresh();
    UpdateScroller(-1, true);
  }
}

void TSTDWebBrowser::UpdateScroller(int APos, bool ARecalc) {
  if (!FBody) return;
  // The body is fetched afresh, since the one held may belong to content that has been replaced.
  TComPtr<IHTMLElement> body;
  OleCheck(FDocument->get_body(body.Put()));
  FBody = Supports<IHTMLElement2>(body.Get());
  if (!FBody) return;
  if (!ARecalc) {
    if (FWebScroller) {
      FWebScroller->SetPosSilent(APos);
      FLastScrollTop = APos;
    }
    return;
  }
  if (!FWebScroller) return;
  int scrollHeight = 0;
  OleCheck(FBody->get_scrollHeight(scrollHeight));
  // The range is the part of the page that does not fit: a page 1500 high in a view 600 high gives
  // 0 to 900. A page that fits needs neither scroller nor polling.
  const int range = scrollHeight - Height();
  if (range <= 0) {
    FWebScroller->SetEnabled(false);
    FScrollTimer->SetEnabled(false);
    return;
  }
  FWebScroller->SetMin(0);
  FWebScroller->SetMax(range);
  FWebScroller->SetEnabled(true);
  // A large jump keeps 20 pixels of the previous screen in sight: 580 in a view 600 high.
  FWebScroller->SetLargeJump(Height() - 20);
  FWebScroller->SetSmallJump(20);
  if (APos >= 0) {
    FWebScroller->SetPosSilent(APos);
    // What the scroller shows now is what the poll compares with: an offset left over from
    // the page before would hide the same offset on this one.
    FLastScrollTop = APos;
  }
  FScrollTimer->SetEnabled(true);
}

void TSTDWebBrowser::ScrollerScrolled(TObject*) {
  try {
    if (FBody) {
      OleCheck(FBody->put_scrollTop(FWebScroller->Pos()));
      // The offset is read back because the page may limit what was written. Recording the real
      // value keeps the next poll from taking this move for one made in the page.
      OleCheck(FBody->get_scrollTop(FLastScrollTop));
    }
  } catch (const std::exception&) {
    // The page may have been replaced under the body held here: take the current one, once.
    FDocument = CurrentDocument();
    if (!FDocument) OleCheck(E_NOINTERFACE);
    TComPtr<IHTMLElement> body;
    OleCheck(FDocument->get_body(body.Put()));
    FBody = Supports<IHTMLElement2>(body.Get());
    if (!FBody) OleCheck(E_NOINTERFACE);
    OleCheck(FBody->put_scrollTop(FWebScroller->Pos()));
    OleCheck(FBody->get_scrollTop(FLastScrollTop));
  }
}

void TSTDWebBrowser::ScrollTimerTick(TObject*) {
  if (!FBody) return;
  int top = 0;
  OleCheck(FBody->get_scrollTop(top));
  // Equal offsets mean nothing moved since the last poll or scroller move, so the thumb is left
  // alone.
  if (top == FLastScrollTop) return;
  if (!FWebScroller) return;
  // Set silently, so that following the page does not come back through ScrollerScrolled as a new
  // move.
  FWebScroller->SetPosSilent(top);
  FLastScrollTop = top;
}

void TSTDWebBrowser::WindowEventsInvoke(TObject*, int DispID, const TGUID&, int, std::uint16_t,
                                        TDispParams&, void*, void*, void*) {
  // Of all the window's events only the two around printing are passed on.
  if (DispID == DISPID_HTMLWINDOWEVENTS2_ONBEFOREPRINT) {
    if (OnWindowBeforePrint) OnWindowBeforePrint(this);
  } else if (DispID == DISPID_HTMLWINDOWEVENTS2_ONAFTERPRINT) {
    if (OnWindowAfterPrint) OnWindowAfterPrint(this);
  }
}

// ---- link commands ----------------------------------------------------------------------

namespace {

// One row of the link table: the text searched for in an address and the way it is reported.
struct LinkCommand {
  const char* Text;
  const char* Type;
  // When true, Text is only the opening part and the argument follows it up to a closing bracket;
  // when false, Text is the whole command.
  bool Argument;
  bool Trimmed;
};

// In the order they are looked for; none of these texts occurs inside another.
constexpr LinkCommand LinkCommands[] = {
    {"#[Changed]", "Changed", false, false},
    {"#[ChangeVariantOfTest]", "ChangeVariantOfTest", false, false},
    {"#[Lesson_", "Lesson", true, true},
    {"#[LessonPart_", "LessonPart", true, true},
    {"#[ResumeAsLessonPart]", "ResumeAsLessonPart", false, false},
    {"#[TestAsLessonPart]", "TestAsLessonPart", false, false},
    {"#[Statistics_", "Statistics", true, true},
    {"#[Media_", "Media", true, false},
    {"#[SoundIntro_", "SoundIntro", true, false},
    {"#[MediaAVI_", "MediaAVI", true, false},
    {"#[MediaSWF_", "MediaSWF", true, false},
    {"#[ZC_", "ZC", true, false},
    {"#[Glossary_", "Glossary", true, false},
    {"#[Spravka_", "Spravka", true, false},
    {"#[law_", "Law", true, false},
    {"#[TestResult_", "TestResult", true, false},
    {"#[GotoNextLessonPart]", "GotoNextLessonPart", false, false},
    {"#[PeriodicalTM]", "PeriodicalTM", false, false},
    {"#[KELDUSIN]", "KELDUSIN", false, false},
};

}  // namespace

void TSTDWebBrowser::BrowserBeforeNavigate(TObject*, IDispatch*, const OleVariant& URL,
                                           const OleVariant&, const OleVariant&, const OleVariant&,
                                           const OleVariant&, bool& Cancel) {
  std::string s = URL.AsString();
  // Spaces arrive escaped in an address; they are restored so that arguments read as they were
  // written. Other escapes are left as they are.
  s = ReplaceAll(s, "%20", " ");
  // This mark cancels the navigation without any report, even when the address holds a command as
  // well.
  if (s.find("#[STOP]") != std::string::npos) {
    Cancel = true;
    return;
  }
  for (const LinkCommand& command : LinkCommands) {
    // The command may stand anywhere in the address, since the engine can put a base address in
    // front of it. The loop goes on after a match, so each table entry found is reported, in table
    // order.
    const std::size_t at = s.find(command.Text);
    if (at == std::string::npos) continue;
    std::string name;
    if (command.Argument) {
      const std::size_t start = at + std::char_traits<char>::length(command.Text);
      // For "#[Lesson_ 12 ]" the prefix is 9 long, so start is 9 and close is 13; the piece " 12 "
      // is trimmed to "12". With no bracket, or one right after the prefix, the name stays empty
      // and the command is still reported.
      const std::size_t close = s.find(']');
      // The argument runs to the first "]" of the whole address, wherever that is.
      if (close != std::string::npos && close > start) name = s.substr(start, close - start);
      if (command.Trimmed) name = Trim(name);
    }
    if (OnHREFDown) OnHREFDown(this, command.Type, name);
    // A command is never followed as a link, even when no handler is assigned to receive it.
    Cancel = true;
  }
}
