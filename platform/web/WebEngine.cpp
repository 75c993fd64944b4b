#include "platform/web/WebEngine.h"

#include <algorithm>

#include "platform/vcl/Clock.h"
#include "platform/web/BrowserObject.h"
#include "platform/web/MasterSheets.h"
#include "platform/web/PageGuard.h"
#include "platform/web/WebDocument.h"
#include "platform/web/WebPainter.h"
#include "platform/web/WebScrollBar.h"
#include "platform/winapi/Windows.h"

namespace {

// The largest page whose guarded text a view keeps for the page shown again.
constexpr std::size_t MaxGuardedPageBytes = std::size_t{1} << 20;

}  // namespace

WebEngine::WebEngine(TWebBrowser* Owner)
    : FOwner(Owner),
      FContainer(MakeDrawingContainer()),
      FBrowserObject(std::make_unique<TBrowserObject>(this)) {
  FContainer->OnAnchorClick = [this](const std::string& Href) {
    // The engine is inside its button handling: the navigation waits for the next turn.
    vclclock::Schedule(0, false, [this, alive = FAlive, Href] {
      if (*alive) LinkClicked(Href);
    });
  };
}

WebEngine::~WebEngine() {
  *FAlive = false;
  if (FPending) vclclock::Cancel(FPending);
  if (FCurrent) FCurrent->Unload();
  FCurrent.Clear();
}

litehtml::document* WebEngine::Page() const {
  return FCurrent ? FCurrent->Doc().get() : nullptr;
}

IDispatch* WebEngine::BrowserDispatch() {
  return FBrowserObject.get();
}

IDispatch* WebEngine::DocumentDispatch() {
  IHTMLDocument2* doc = nullptr;
  HandOut(FCurrent, &doc);
  return doc;
}

IDocHostUIHandler* WebEngine::UIHandler() const {
  return FCurrent ? FCurrent->UIHandler() : nullptr;
}

int WebEngine::ViewWidth() const {
  return std::max(0, FOwner->Width());
}

int WebEngine::ViewHeight() const {
  return std::max(0, FOwner->Height());
}

std::shared_ptr<litehtml::document> WebEngine::Parse(const std::string& Html,
                                                     const std::string& BaseURL, bool Truncated) {
  const GuardedPage& page = Guarded(Html, Truncated);
  auto doc = Build(page, Html.size(), BaseURL, MasterSheetFor(page.Html));
  // The parser made an element of a tag the text does not name, whose rules the cut sheet
  // left out: the page is read again, from the start, with the whole sheet.
  if (FContainer->MasterSheetMissed()) {
    doc.reset();
    doc = Build(page, Html.size(), BaseURL, WholeMasterSheet());
  }
  FContainer->SetMasterSheet(nullptr);
  // A large page is not kept twice over.
  if (!FGuardedKept) FGuarded = GuardedPage();
  return doc;
}

std::shared_ptr<litehtml::document> WebEngine::Build(const GuardedPage& Page,
                                                     std::size_t SourceBytes,
                                                     const std::string& BaseURL,
                                                     MasterSheet& Sheet) {
  FContainer->ClearImages();
  FContainer->ReadBudget().Read(SourceBytes);
  FContainer->SetBaseURL(BaseURL);
  FContainer->SetViewSize(ViewWidth(), ViewHeight());
  FContainer->SetStyleRulesLeft(DefaultPageBounds.StyleRules - Page.StyleRules);
  FContainer->SetMasterSheet(&Sheet);
  FLayoutWidth = -1;
  return litehtml::document::createFromUTF8(Page.Html.c_str(), FContainer.get(), &Sheet.Context());
}

const GuardedPage& WebEngine::Guarded(const std::string& Html, bool Truncated) {
  // A page shown again (reloaded, printed, the same article once more) needs no second look
  // through the markup parser, which takes about a tenth of its parse.
  if (FGuardedKept && Truncated == FGuardedTruncated && Html == FGuardedSource) return FGuarded;
  // Gumbo wants a page to parse; an empty text is an empty page.
  FGuarded = Html.empty() ? GuardedPage{"<html><body></body></html>"} : GuardPage(Html, Truncated);
  FGuardedKept = Html.size() <= MaxGuardedPageBytes;
  FGuardedSource = FGuardedKept ? Html : std::string();
  FGuardedTruncated = Truncated;
  return FGuarded;
}

THTMLDocument& WebEngine::ShowDocument(const std::string& URL, std::string Html, bool Cut) {
  TComPtr<THTMLDocument> doc(new THTMLDocument(this, URL));
  // The page left lets its layout go before the new one is parsed into the container.
  if (FCurrent) FCurrent->Unload();
  FCurrent = doc;
  FScrollTop = 0;
  doc->Source = std::move(Html);
  doc->SourceCut = Cut;
  doc->SetDoc(Parse(doc->Source, URL, Cut));
  DocumentChanged();
  return *doc.Get();
}

void WebEngine::ShowHTML(const std::string& Html, const std::string& URL) {
  ShowDocument(URL, Html, false);
}

void WebEngine::DocumentChanged() {
  FLayoutWidth = -1;
  FSelectedAll = false;
  Layout();
  Invalidate();
  NotifyAccessible(FOwner, TAccessibleEvent::TextChanged);
}

void WebEngine::Layout() {
  litehtml::document* doc = Page();
  if (!doc) return;
  const int w = ViewWidth(), h = ViewHeight();
  FContainer->SetViewSize(w, h);
  // The bar takes its strip only when the page needs it; the page is laid out again then.
  const int bar = GetSystemMetrics(SM_CXHSCROLL);
  doc->render(std::max(1, w));
  FScrollBar = false;
  if (doc->height() > h && w > bar) {
    doc->render(w - bar);
    FScrollBar = true;
  }
  FLayoutWidth = w;
  FScrollTop = std::clamp(FScrollTop, 0, MaxScrollTop());
}

int WebEngine::ContentHeight() const {
  litehtml::document* doc = Page();
  return doc ? doc->height() : 0;
}

int WebEngine::ContentWidth() const {
  litehtml::document* doc = Page();
  return doc ? doc->width() : 0;
}

int WebEngine::ScrollBarWidth() const {
  return FScrollBar ? GetSystemMetrics(SM_CXHSCROLL) : 0;
}

int WebEngine::MaxScrollTop() const {
  return std::max(0, ContentHeight() - ViewHeight());
}

void WebEngine::SetScrollTop(int Value) {
  const int top = std::clamp(Value, 0, MaxScrollTop());
  if (top == FScrollTop) return;
  FScrollTop = top;
  Invalidate();
  if (FCurrent) FCurrent->Window()->Fire(DISPID_HTMLWINDOWEVENTS2_ONSCROLL);
}

void WebEngine::SetBrowserVisible(bool Value) {
  if (Value == FBrowserVisible) return;
  FBrowserVisible = Value;
  Invalidate();
  NotifyAccessible(FOwner, TAccessibleEvent::TextChanged);
}

void WebEngine::Invalidate() {
  FOwner->Invalidate();
}

void WebEngine::Draw(WebPainter& P, const TRect& Clip) {
  const int w = ViewWidth(), h = ViewHeight();
  if (!FBrowserVisible) {
    P.FillRect(Clip, FOwner->Color());
    return;
  }
  if (FLayoutWidth != w) Layout();
  P.FillRect(Clip, clWhite);
  if (litehtml::document* doc = Page())
    P.DrawPage(*doc, 0, -FScrollTop, Bounds(0, 0, w - ScrollBarWidth(), h), Clip);
  if (FScrollBar)
    DrawScrollBar(
        P, ScrollBarLayout(w, h, GetSystemMetrics(SM_CXHSCROLL), ContentHeight(), FScrollTop));
}

std::string WebEngine::PageText() const {
  litehtml::document* doc = Page();
  if (!doc) return {};
  litehtml::tstring text;
  doc->root()->get_text(text);
  return text;
}
