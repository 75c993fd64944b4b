#include "platform/web/WebEngine.h"

#include "platform/web/WebRender.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/vcl/Clock.h"
#include "platform/vcl/CodePage1251.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/private/Dispatch.h"
#include "platform/web/LocalFile.h"
#include "platform/web/PageGuard.h"
#include "platform/winapi/Windows.h"

// ---- charsets ---------------------------------------------------------------------------

namespace {

std::string Lower(std::string S) {
  std::transform(S.begin(), S.end(), S.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return S;
}

// The charset a page's meta tag names, lower-cased; empty when it names none.
std::string MetaCharset(const std::string& Bytes) {
  const std::string head = Lower(Bytes.substr(0, 4096));
  for (std::size_t at = head.find("<meta"); at != std::string::npos;
       at = head.find("<meta", at + 5)) {
    const std::size_t end = head.find('>', at);
    const std::string tag = head.substr(at, end == std::string::npos ? 512 : end - at);
    const std::size_t cs = tag.find("charset");
    if (cs == std::string::npos) continue;
    std::size_t i = cs + 7;
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '=' || tag[i] == '"' || tag[i] == '\''))
      ++i;
    std::size_t j = i;
    while (j < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[j])) || tag[j] == '-' ||
                              tag[j] == '_' || tag[j] == ':'))
      ++j;
    if (j > i) return tag.substr(i, j - i);
  }
  return {};
}

}  // namespace

std::string DecodePage(const std::string& Bytes) {
  if (Bytes.rfind("\xEF\xBB\xBF", 0) == 0) return Bytes.substr(3);
  const std::string charset = MetaCharset(Bytes);
  if (charset == "utf-8" || charset == "utf8")
    return QString::fromUtf8(Bytes.data(), static_cast<qsizetype>(Bytes.size())).toStdString();
  if (charset.empty() || charset == "windows-1251" || charset == "cp1251" || charset == "x-cp1251")
    return Cp1251ToUtf8(Bytes);
  QStringDecoder decoder(charset.c_str());
  if (!decoder.isValid()) return Cp1251ToUtf8(Bytes);
  QString text = decoder(QByteArray::fromStdString(Bytes));
  return text.toStdString();
}

// ---- the document model -------------------------------------------------------------------

class THTMLWindow;
class THTMLElement;

// The page shown, or one that was shown: a page the view has left answers reads with empty
// values and refuses to be changed, as a browser treats the objects of an unloaded page.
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

  bool Live() const { return FEngine && FEngine->Current() == this; }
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
  bool GetInterface(const TIID& IID, void** Obj) override {
    if (IID == IUnknown::IID || IID == IDispatch::IID || IID == IHTMLDocument2::IID)
      *Obj = static_cast<IHTMLDocument2*>(this);
    else if (IID == ICustomDoc::IID)
      *Obj = static_cast<ICustomDoc*>(this);
    else
      return false;
    AddRef();
    return true;
  }

 private:
  WebEngine* FEngine;
  std::string FURL;
  std::shared_ptr<litehtml::document> FDoc;
  int FGeneration = 0;
  TComPtr<IDocHostUIHandler> FUIHandler;
  std::string FBuffer;
  bool FOpen = false;
  bool FWritten = false;
  THTMLWindow* FWindow = nullptr;  // counted
};

class TConnectionPoint : public TInterfacedObject, public IConnectionPoint {
 public:
  explicit TConnectionPoint(const TIID& IID) : FIID(IID) {}
  PELORIN_IUNKNOWN_IMPL
  HRESULT GetConnectionInterface(TIID& IID) override {
    IID = FIID;
    return S_OK;
  }
  HRESULT Advise(IUnknown* Sink, int& Cookie) override {
    Cookie = 0;
    TComPtr<IDispatch> sink = Supports<IDispatch>(Sink);
    if (!sink) return E_NOINTERFACE;
    Cookie = ++FNext;
    FSinks[Cookie] = sink;
    return S_OK;
  }
  HRESULT Unadvise(int Cookie) override {
    return FSinks.erase(Cookie) ? S_OK : CONNECT_E_NOCONNECTION;
  }
  void Fire(DISPID ID) {
    // A copy: a sink may unadvise itself while it is called.
    const auto sinks = FSinks;
    for (const auto& [cookie, sink] : sinks) {
      TDispParams params;
      sink->Invoke(ID, TGUID{}, 0, DISPATCH_METHOD, params, nullptr, nullptr, nullptr);
    }
  }
  int SinkCount() const { return static_cast<int>(FSinks.size()); }

 protected:
  bool GetInterface(const TIID& IID, void** Obj) override {
    if (IID != IUnknown::IID && IID != IConnectionPoint::IID) return false;
    *Obj = static_cast<IConnectionPoint*>(this);
    AddRef();
    return true;
  }

 private:
  TIID FIID;
  int FNext = 0;
  std::map<int, TComPtr<IDispatch>> FSinks;
};

class THTMLWindow : public TInterfacedObject,
                    public IHTMLWindow2,
                    public IConnectionPointContainer {
 public:
  explicit THTMLWindow(THTMLDocument* Doc) : FDoc(Doc) {
    FEvents = new TConnectionPoint(DIID_HTMLWindowEvents2);
    FEvents->AddRef();
  }
  ~THTMLWindow() override { FEvents->Release(); }
  PELORIN_IUNKNOWN_IMPL
  PELORIN_IDISPATCH_STUBS
  HRESULT Invoke(DISPID, const TGUID&, LCID, std::uint16_t, TDispParams&, void*, void*,
                 void*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT print() override {
    if (!FDoc || !FDoc->Live()) return E_ACCESSDENIED;
    FDoc->Engine()->Print();
    return S_OK;
  }
  HRESULT FindConnectionPoint(const TIID& IID, IConnectionPoint** Point) override {
    if (!Point) return E_POINTER;
    *Point = nullptr;
    if (IID != DIID_HTMLWindowEvents2) return CONNECT_E_NOCONNECTION;
    FEvents->AddRef();
    *Point = FEvents;
    return S_OK;
  }
  void Fire(DISPID ID) { FEvents->Fire(ID); }
  void DocumentGone() { FDoc = nullptr; }

 protected:
  bool GetInterface(const TIID& IID, void** Obj) override {
    if (IID == IUnknown::IID || IID == IDispatch::IID || IID == IHTMLWindow2::IID)
      *Obj = static_cast<IHTMLWindow2*>(this);
    else if (IID == IConnectionPointContainer::IID)
      *Obj = static_cast<IConnectionPointContainer*>(this);
    else
      return false;
    AddRef();
    return true;
  }

 private:
  THTMLDocument* FDoc;  // not counted: the document holds the window
  TConnectionPoint* FEvents;
};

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
    Value = FBorderStyle;
    return S_OK;
  }
  HRESULT put_borderStyle(const std::string& Value) override {
    if (!FDoc->Live() || FDoc->Generation() != FGeneration) return E_ACCESSDENIED;
    static const char* const styles[] = {"none",   "hidden", "dotted", "dashed", "solid",
                                         "double", "groove", "ridge",  "inset",  "outset"};
    const std::string v = Lower(Value);
    if (std::find(std::begin(styles), std::end(styles), v) == std::end(styles)) return E_INVALIDARG;
    FBorderStyle = v;
    // Set inline, after what the page's own style attribute says, as a script's write is.
    const char* inline_ = FElement->get_attr("style");
    std::string style = inline_ ? std::string(inline_) + ";" : std::string();
    FElement->set_attr("style", (style + "border-style:" + v).c_str());
    FElement->parse_styles(true);
    FDoc->Engine()->DocumentChanged();
    return S_OK;
  }

 protected:
  bool GetInterface(const TIID& IID, void** Obj) override {
    if (IID != IUnknown::IID && IID != IDispatch::IID && IID != IHTMLStyle::IID) return false;
    *Obj = static_cast<IHTMLStyle*>(this);
    AddRef();
    return true;
  }

 private:
  TComPtr<THTMLDocument> FDoc;
  litehtml::element::ptr FElement;
  int FGeneration;
  std::string FBorderStyle;
};

// The body: its scroll values are the view's, as for a page's body in a browser.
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
  bool Attached() const { return FDoc->Live() && FDoc->Generation() == FGeneration; }

  HRESULT get_style(IHTMLStyle** Style) override {
    if (!Style) return E_POINTER;
    if (!FStyle) {
      FStyle = new THTMLStyle(FDoc.Get(), FElement, FGeneration);
      FStyle->AddRef();
    }
    FStyle->AddRef();
    *Style = FStyle;
    return S_OK;
  }
  HRESULT get_tagName(std::string& Name) override {
    Name = QString::fromUtf8(FElement->get_tagName()).toUpper().toStdString();
    return S_OK;
  }
  HRESULT get_innerText(std::string& Text) override {
    litehtml::tstring t;
    FElement->get_text(t);
    Text = t;
    return S_OK;
  }
  HRESULT get_scrollHeight(int& Value) override {
    Value = Attached() ? FDoc->Engine()->ContentHeight() : 0;
    return S_OK;
  }
  HRESULT get_scrollWidth(int& Value) override {
    Value = Attached() ? FDoc->Engine()->ContentWidth() : 0;
    return S_OK;
  }
  HRESULT get_scrollTop(int& Value) override {
    Value = Attached() ? FDoc->Engine()->ScrollTop() : 0;
    return S_OK;
  }
  HRESULT put_scrollTop(int Value) override {
    if (!Attached()) return E_ACCESSDENIED;
    FDoc->Engine()->SetScrollTop(Value);
    return S_OK;
  }
  ~THTMLElement() override {
    if (FStyle) FStyle->Release();
  }

 protected:
  bool GetInterface(const TIID& IID, void** Obj) override {
    if (IID == IUnknown::IID || IID == IDispatch::IID || IID == IHTMLElement::IID)
      *Obj = static_cast<IHTMLElement*>(this);
    else if (IID == IHTMLElement2::IID)
      *Obj = static_cast<IHTMLElement2*>(this);
    else
      return false;
    AddRef();
    return true;
  }

 private:
  TComPtr<THTMLDocument> FDoc;
  litehtml::element::ptr FElement;
  int FGeneration;
  THTMLStyle* FStyle = nullptr;
};

THTMLDocument::~THTMLDocument() {
  if (FWindow) {
    FWindow->DocumentGone();
    FWindow->Release();
  }
}

THTMLWindow* THTMLDocument::Window() {
  if (!FWindow) {
    FWindow = new THTMLWindow(this);
    FWindow->AddRef();
  }
  return FWindow;
}

namespace {

litehtml::element::ptr FindBody(const litehtml::element::ptr& E, int Depth = 0) {
  if (!E || Depth > 3) return nullptr;
  if (E->is_body()) return E;
  for (std::size_t i = 0; i < E->get_children_count(); ++i)
    if (auto b = FindBody(E->get_child(static_cast<int>(i)), Depth + 1)) return b;
  return nullptr;
}

}  // namespace

HRESULT THTMLDocument::get_body(IHTMLElement** Body) {
  if (!Body) return E_POINTER;
  *Body = nullptr;
  if (!FDoc) return S_OK;
  litehtml::element::ptr body = FindBody(FDoc->root());
  if (!body) return S_OK;
  auto* e = new THTMLElement(this, body);
  e->AddRef();
  *Body = e;
  return S_OK;
}

HRESULT THTMLDocument::write(const std::vector<OleVariant>& Text) {
  if (!Live()) return E_ACCESSDENIED;
  // Writing into a page that is complete starts a new one in its place.
  if (!FOpen) {
    FBuffer.clear();
    FOpen = true;
  }
  for (const OleVariant& v : Text) FBuffer += v.AsString();
  return S_OK;
}

HRESULT THTMLDocument::close() {
  if (!Live()) return E_ACCESSDENIED;
  if (!FOpen) return S_OK;
  FOpen = false;
  FWritten = true;
  Source = std::move(FBuffer);
  SourceCut = false;
  FBuffer.clear();
  SetDoc(FEngine->Parse(Source, FURL));
  FEngine->DocumentChanged();
  FEngine->SetScrollTop(0);
  Window()->Fire(DISPID_HTMLWINDOWEVENTS2_ONLOAD);
  return S_OK;
}

HRESULT THTMLDocument::get_parentWindow(IHTMLWindow2** Window) {
  if (!Window) return E_POINTER;
  THTMLWindow* w = this->Window();
  w->AddRef();
  *Window = w;
  return S_OK;
}

// ---- the browser as an automation object --------------------------------------------------

class WebEngine::BrowserObject : public IDispatch {
 public:
  explicit BrowserObject(WebEngine* E) : FEngine(E) {}
  virtual ~BrowserObject() = default;
  HRESULT QueryInterface(const TIID& IID, void** Obj) override {
    if (!Obj) return E_POINTER;
    *Obj = nullptr;
    if (IID != IUnknown::IID && IID != IDispatch::IID) return E_NOINTERFACE;
    *Obj = static_cast<IDispatch*>(this);
    return S_OK;
  }
  // The control owns it; references are not counted.
  std::int32_t AddRef() override { return -1; }
  std::int32_t Release() override { return -1; }
  PELORIN_IDISPATCH_STUBS
  HRESULT Invoke(DISPID ID, const TGUID&, LCID, std::uint16_t Flags, TDispParams& Params,
                 void* VarResult, void*, void*) override {
    auto* result = static_cast<OleVariant*>(VarResult);
    if (ID == DISPID_VISIBLE) {
      if (Flags & DISPATCH_PROPERTYPUT) {
        if (Params.Args.empty()) return DISP_E_BADPARAMCOUNT;
        FEngine->SetBrowserVisible(Params.Args.back().AsBool());
      } else if (result) {
        *result = OleVariant(FEngine->BrowserVisible());
      }
      return S_OK;
    }
    if (ID == DISPID_DOCUMENT && (Flags & DISPATCH_PROPERTYGET)) {
      if (result) {
        IDispatch* doc = FEngine->Owner()->Document();
        *result = doc ? OleVariant(doc) : OleVariant();
        if (doc) doc->Release();
      }
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  WebEngine* FEngine;
};

// ---- the engine -----------------------------------------------------------------------------

std::function<void(const std::string&)>& WebEngine::ExternalOpener() {
  static std::function<void(const std::string&)> opener = [](const std::string& URL) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(URL)));
  };
  return opener;
}

std::function<void(const std::vector<std::string>&)>& WebEngine::ContextMenuHook() {
  static std::function<void(const std::vector<std::string>&)> hook;
  return hook;
}

WebEngine::WebEngine(TWebBrowser* Owner)
    : FOwner(Owner), FBrowserObject(std::make_unique<BrowserObject>(this)) {
  FContainer.OnAnchorClick = [this](const std::string& Href) {
    // The engine is inside its button handling: the navigation waits for the next turn.
    vclclock::Schedule(0, false, [this, alive = FAlive, Href] {
      if (*alive) LinkClicked(Href);
    });
  };
}

WebEngine::~WebEngine() {
  *FAlive = false;
  if (FPending) vclclock::Cancel(FPending);
  if (FCurrent) {
    FCurrent->Unload();
    FCurrent->Release();
  }
}

IDispatch* WebEngine::BrowserDispatch() {
  return FBrowserObject.get();
}

IDispatch* WebEngine::DocumentDispatch() {
  if (!FCurrent) return nullptr;
  FCurrent->AddRef();
  return static_cast<IHTMLDocument2*>(FCurrent);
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
  FContainer.ClearImages();
  FContainer.ReadBudget().Read(Html.size());
  FContainer.SetBaseURL(BaseURL);
  FContainer.SetViewSize(ViewWidth(), ViewHeight());
  // Gumbo wants a page to parse; an empty text is an empty page.
  const GuardedPage page =
      Html.empty() ? GuardedPage{"<html><body></body></html>"} : GuardPage(Html, Truncated);
  FContainer.SetStyleRulesLeft(DefaultPageBounds.StyleRules - page.StyleRules);
  FLayoutWidth = -1;
  return litehtml::document::createFromUTF8(page.Html.c_str(), &FContainer, &WebContext());
}

void WebEngine::DocumentChanged() {
  FLayoutWidth = -1;
  FSelectedAll = false;
  Layout();
  Invalidate();
}

void WebEngine::Layout() {
  if (!FCurrent || !FCurrent->Doc()) return;
  auto& doc = FCurrent->Doc();
  const int w = ViewWidth(), h = ViewHeight();
  FContainer.SetViewSize(w, h);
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
  if (!FCurrent || !FCurrent->Doc()) return 0;
  return FCurrent->Doc()->height();
}

int WebEngine::ContentWidth() const {
  if (!FCurrent || !FCurrent->Doc()) return 0;
  return FCurrent->Doc()->width();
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
}

void WebEngine::Invalidate() {
  FOwner->Invalidate();
}

// ---- navigation ---------------------------------------------------------------------------

void WebEngine::Navigate(const std::string& URL, bool FromLink) {
  bool cancel = false;
  if (FOwner->OnBeforeNavigate2) {
    FOwner->OnBeforeNavigate2(FOwner, BrowserDispatch(), OleVariant(URL),
                              OleVariant(FromLink ? 0 : navNoHistory), OleVariant(""), OleVariant(),
                              OleVariant(), cancel);
  }
  if (cancel) return;
  if (IsExternalURL(URL)) {
    // Never fetched here: another scheme goes to the desktop's own handler.
    if (ExternalOpener()) ExternalOpener()(URL);
    return;
  }
  if (FPending) vclclock::Cancel(FPending);
  // A browser completes a load on a later turn of its message loop, never inside the call.
  FPending = vclclock::Schedule(0, false, [this, URL] {
    FPending = 0;
    CompleteNavigation(URL);
  });
}

void WebEngine::LinkClicked(const std::string& Href) {
  const std::string base = FCurrent ? FCurrent->URL() : std::string();
  Navigate(ResolveURL(base, Href), true);
}

namespace {

std::string WithoutFragment(const std::string& URL) {
  const std::size_t at = URL.find('#');
  return at == std::string::npos ? URL : URL.substr(0, at);
}

// A file named by a path or a file URL; a path whose "#..." names no file of its own
// ends at its fragment, as an address does.
std::string FileOfAddress(const std::string& URL, std::string& Fragment) {
  Fragment.clear();
  if (URL.rfind("file:", 0) == 0) {
    const std::size_t at = URL.find('#');
    if (at != std::string::npos) Fragment = URL.substr(at + 1);
    return LocalPathOfURL(URL);
  }
  if (QFileInfo(QString::fromStdString(URL)).isFile()) return URL;
  const std::size_t at = URL.find('#');
  if (at != std::string::npos) {
    Fragment = URL.substr(at + 1);
    return URL.substr(0, at);
  }
  return URL;
}

}  // namespace

void WebEngine::CompleteNavigation(std::string URL) {
  std::string fragment;
  const std::string path = FileOfAddress(URL, fragment);
  std::string pageURL = URL;
  if (URL.rfind("file:", 0) != 0) {
    pageURL =
        FileURLOfPath(QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString());
    if (!fragment.empty()) pageURL += "#" + fragment;
  }
  // A link within the page shown moves to its anchor and keeps the page as it is.
  if (FCurrent && FCurrent->Doc() && WithoutFragment(FCurrent->URL()) == WithoutFragment(pageURL) &&
      pageURL.find('#') != std::string::npos) {
    FCurrent->SetURL(pageURL);
    ScrollToFragment(fragment);
  } else {
    std::string html, bytes;
    const LocalFileRead read = ReadLocalFile(path, MaxPageBytes, bytes);
    if (read != LocalFileRead::Missing) {
      html = DecodePage(bytes);
    } else {
      html =
          "<html><head><meta charset=\"utf-8\"></head><body><h3>Страница недоступна</h3>"
          "<p>Файл не найден или не читается.</p></body></html>";
    }
    auto* doc = new THTMLDocument(this, pageURL);
    doc->AddRef();
    if (FCurrent) {
      FCurrent->Unload();
      FCurrent->Release();
    }
    FCurrent = doc;
    FScrollTop = 0;
    doc->Source = html;
    doc->SourceCut = read == LocalFileRead::Cut;
    doc->SetDoc(Parse(html, pageURL, doc->SourceCut));
    DocumentChanged();
    if (!fragment.empty()) ScrollToFragment(fragment);
    doc->Window()->Fire(DISPID_HTMLWINDOWEVENTS2_ONLOAD);
  }
  if (FOwner->OnNavigateComplete2)
    FOwner->OnNavigateComplete2(FOwner, BrowserDispatch(), OleVariant(URL));
}

void WebEngine::ScrollToFragment(const std::string& Fragment) {
  if (!FCurrent || !FCurrent->Doc() || Fragment.empty()) return;
  // An anchor's name or an element's id; only plain names can be looked for by selector.
  for (char c : Fragment)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return;
  auto root = FCurrent->Doc()->root();
  litehtml::element::ptr target = root->select_one("#" + Fragment);
  if (!target) target = root->select_one("a[name=\"" + Fragment + "\"]");
  if (!target) return;
  SetScrollTop(target->get_placement().y);
}

void WebEngine::Refresh() {
  if (!FCurrent) return;
  if (FCurrent->Written()) {
    // A written page has no file to read again: it is laid out anew as it stands.
    DocumentChanged();
    return;
  }
  const int top = FScrollTop;
  // A loaded page is read from its file again, as it stands now.
  std::string fragment, bytes;
  const LocalFileRead read =
      ReadLocalFile(FileOfAddress(FCurrent->URL(), fragment), MaxPageBytes, bytes);
  if (read != LocalFileRead::Missing) {
    FCurrent->Source = DecodePage(bytes);
    FCurrent->SourceCut = read == LocalFileRead::Cut;
  }
  FCurrent->SetDoc(Parse(FCurrent->Source, FCurrent->URL(), FCurrent->SourceCut));
  DocumentChanged();
  SetScrollTop(top);
}

// ---- drawing --------------------------------------------------------------------------------

namespace {

struct BarGeometry {
  QRect Bar, Up, Down, Track, Thumb;
};

BarGeometry Geometry(int W, int H, int Bar, int Content, int Top) {
  BarGeometry g;
  g.Bar = QRect(W - Bar, 0, Bar, H);
  const int arrow = std::min(Bar, H / 2);
  g.Up = QRect(W - Bar, 0, Bar, arrow);
  g.Down = QRect(W - Bar, H - arrow, Bar, arrow);
  g.Track = QRect(W - Bar, arrow, Bar, std::max(0, H - 2 * arrow));
  const int track = g.Track.height();
  const int max = std::max(1, Content - H);
  const int thumb =
      std::clamp(Content > 0 ? track * H / Content : track, std::min(track, 12), track);
  const int y = g.Track.top() + (track - thumb) * std::clamp(Top, 0, max) / max;
  g.Thumb = QRect(W - Bar, y, Bar, thumb);
  return g;
}

void DrawArrow(QPainter& P, const QRect& R, bool Up) {
  P.fillRect(R, QColor(0xe0, 0xe0, 0xe0));
  P.setPen(QColor(0xa0, 0xa0, 0xa0));
  P.drawRect(R.adjusted(0, 0, -1, -1));
  const int cx = R.center().x() + 1, cy = R.center().y() + 1;
  QPolygon tri;
  if (Up)
    tri << QPoint(cx - 4, cy + 2) << QPoint(cx + 4, cy + 2) << QPoint(cx, cy - 2);
  else
    tri << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 2);
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(0x40, 0x40, 0x40));
  P.drawPolygon(tri);
  P.setBrush(Qt::NoBrush);
}

}  // namespace

void WebEngine::Draw(QPainter& P, const QRect& Clip) {
  const int w = ViewWidth(), h = ViewHeight();
  if (!FBrowserVisible) {
    const TColor c = FOwner->Color();
    P.fillRect(Clip, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    return;
  }
  if (FLayoutWidth != w) Layout();
  P.fillRect(Clip, Qt::white);
  if (FCurrent && FCurrent->Doc()) {
    const int bar = FScrollBar ? GetSystemMetrics(SM_CXHSCROLL) : 0;
    P.save();
    P.setClipRect(QRect(0, 0, w - bar, h), Qt::IntersectClip);
    // The engine compares the clip with boxes already moved by the offset given.
    litehtml::position clip(Clip.x(), Clip.y(), Clip.width(), Clip.height());
    FCurrent->Doc()->draw(PainterHandle(&P), 0, -FScrollTop, &clip);
    P.restore();
  }
  if (FScrollBar) {
    const BarGeometry g =
        Geometry(w, h, GetSystemMetrics(SM_CXHSCROLL), ContentHeight(), FScrollTop);
    P.fillRect(g.Track, QColor(0xf0, 0xf0, 0xf0));
    DrawArrow(P, g.Up, true);
    DrawArrow(P, g.Down, false);
    P.fillRect(g.Thumb, QColor(0xc8, 0xc8, 0xc8));
    P.setPen(QColor(0x90, 0x90, 0x90));
    P.drawRect(g.Thumb.adjusted(0, 0, -1, -1));
  }
}

// ---- input ------------------------------------------------------------------------------------

void WebEngine::KeyDown(std::uint16_t Key, TShiftState Shift) {
  const int line = 40, page = std::max(line, ViewHeight() - line);
  const bool ctrl = (Shift & ssCtrl) != 0;
  switch (Key) {
    case 38:
      SetScrollTop(FScrollTop - line);
      break;
    case 40:
      SetScrollTop(FScrollTop + line);
      break;
    case 33:
      SetScrollTop(FScrollTop - page);
      break;
    case 34:
    case 32:
      SetScrollTop(FScrollTop + page);
      break;
    case 36:
      SetScrollTop(0);
      break;
    case 35:
      SetScrollTop(MaxScrollTop());
      break;
    case 116:
      if (!(Shift & ssAlt)) Refresh();
      break;
    case 'P':
      if (ctrl) Print();
      break;
    case 'C':
      if (ctrl) CopySelection();
      break;
    case 'A':
      if (ctrl) SelectAll();
      break;
    default:
      break;
  }
}

void WebEngine::MouseDown(TMouseButton Button, int X, int Y) {
  if (Button != mbLeft) return;
  const int w = ViewWidth();
  if (FScrollBar && X >= w - GetSystemMetrics(SM_CXHSCROLL)) {
    const BarGeometry g =
        Geometry(w, ViewHeight(), GetSystemMetrics(SM_CXHSCROLL), ContentHeight(), FScrollTop);
    if (g.Up.contains(X, Y))
      SetScrollTop(FScrollTop - 40);
    else if (g.Down.contains(X, Y))
      SetScrollTop(FScrollTop + 40);
    else if (g.Thumb.contains(X, Y))
      FDragOffset = Y - g.Thumb.top();
    else if (Y < g.Thumb.top())
      SetScrollTop(FScrollTop - (ViewHeight() - 40));
    else
      SetScrollTop(FScrollTop + (ViewHeight() - 40));
    return;
  }
  FSelectedAll = false;
  if (!FCurrent || !FCurrent->Doc()) return;
  litehtml::position::vector boxes;
  if (FCurrent->Doc()->on_lbutton_down(X, Y + FScrollTop, X, Y, boxes)) Invalidate();
}

void WebEngine::MouseUp(TMouseButton Button, int X, int Y) {
  if (Button == mbRight) {
    IDocHostUIHandler* handler = FCurrent ? FCurrent->UIHandler() : nullptr;
    const TDocHostPoint at{X, Y};
    if (handler && handler->ShowContextMenu(CONTEXT_MENU_DEFAULT, &at, nullptr, nullptr) == S_OK)
      return;
    ShowOwnContextMenu(X, Y);
    return;
  }
  if (Button != mbLeft) return;
  if (FDragOffset >= 0) {
    FDragOffset = -1;
    return;
  }
  if (!FCurrent || !FCurrent->Doc()) return;
  litehtml::position::vector boxes;
  if (FCurrent->Doc()->on_lbutton_up(X, Y + FScrollTop, X, Y, boxes)) Invalidate();
}

void WebEngine::MouseMove(int X, int Y, bool LeftHeld) {
  if (FDragOffset >= 0 && LeftHeld) {
    const BarGeometry g =
        Geometry(ViewWidth(), ViewHeight(), GetSystemMetrics(SM_CXHSCROLL), ContentHeight(), 0);
    const int room = g.Track.height() - g.Thumb.height();
    if (room > 0) SetScrollTop((Y - FDragOffset - g.Track.top()) * MaxScrollTop() / room);
    return;
  }
  if (!FCurrent || !FCurrent->Doc()) return;
  litehtml::position::vector boxes;
  if (FCurrent->Doc()->on_mouse_over(X, Y + FScrollTop, X, Y, boxes)) Invalidate();
  FOwner->SetCursor(FContainer.Cursor() == "pointer" ? crHandPoint : crDefault);
  Input().UpdateCursorShape();
}

void WebEngine::MouseLeave() {
  if (!FCurrent || !FCurrent->Doc()) return;
  litehtml::position::vector boxes;
  if (FCurrent->Doc()->on_mouse_leave(boxes)) Invalidate();
}

void WebEngine::ShowOwnContextMenu(int X, int Y) {
  const std::vector<std::string> items{"Копировать", "Выделить всё", "Печать"};
  if (ContextMenuHook()) {
    ContextMenuHook()(items);
    return;
  }
  auto* menu = new QMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  auto guard = FAlive;
  QObject::connect(menu->addAction(QString::fromStdString(items[0])), &QAction::triggered,
                   [this, guard] {
                     if (*guard) CopySelection();
                   });
  QObject::connect(menu->addAction(QString::fromStdString(items[1])), &QAction::triggered,
                   [this, guard] {
                     if (*guard) SelectAll();
                   });
  menu->addSeparator();
  QObject::connect(menu->addAction(QString::fromStdString(items[2])), &QAction::triggered,
                   [this, guard] {
                     if (*guard) Print();
                   });
  const TPoint screen = FOwner->ClientToScreen({X, Y});
  menu->popup(QPoint(screen.X, screen.Y));
}

std::string WebEngine::PageText() const {
  if (!FCurrent || !FCurrent->Doc()) return {};
  litehtml::tstring text;
  FCurrent->Doc()->root()->get_text(text);
  return text;
}

void WebEngine::CopySelection() {
  // The engine selects nothing but the whole page.
  if (!FSelectedAll) return;
  if (QClipboard* c = QApplication::clipboard()) c->setText(QString::fromStdString(PageText()));
}

// ---- printing ---------------------------------------------------------------------------------

void WebEngine::Print() {
  if (!FCurrent || !FCurrent->Doc()) return;
  TComPtr<THTMLDocument> keep(FCurrent);
  THTMLWindow* window = FCurrent->Window();
  window->Fire(DISPID_HTMLWINDOWEVENTS2_ONBEFOREPRINT);
  {
    QPrinter printer(QPrinter::ScreenResolution);
    // Tests and headless runs print to a PDF file the environment names.
    if (const char* pdf = std::getenv("PELORIN_PRINT_PDF"); pdf && *pdf) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromLocal8Bit(pdf));
    }
    printer.setResolution(96);
    QPainter p;
    if (printer.isValid() && p.begin(&printer)) {
      const QRect page = printer.pageLayout().paintRectPixels(96);
      auto doc = Parse(FCurrent->Source, FCurrent->URL(), FCurrent->SourceCut);
      doc->render(std::max(1, page.width()));
      const int height = std::max(1, doc->height());
      for (int top = 0; top < height; top += page.height()) {
        if (top > 0) printer.newPage();
        p.save();
        p.setClipRect(QRect(0, 0, page.width(), page.height()));
        litehtml::position clip(0, 0, page.width(), page.height());
        doc->draw(PainterHandle(&p), 0, -top, &clip);
        p.restore();
      }
      p.end();
      // The page's own document is laid out for the view again.
      FLayoutWidth = -1;
    }
  }
  window->Fire(DISPID_HTMLWINDOWEVENTS2_ONAFTERPRINT);
}

// ---- whole pages ------------------------------------------------------------------------------

void WebEngine::ShowHTML(const std::string& Html, const std::string& URL) {
  auto* doc = new THTMLDocument(this, URL);
  doc->AddRef();
  if (FCurrent) {
    FCurrent->Unload();
    FCurrent->Release();
  }
  FCurrent = doc;
  FScrollTop = 0;
  doc->Source = Html;
  doc->SetDoc(Parse(Html, URL));
  DocumentChanged();
}

QImage WebEngine::RenderWhole() {
  Layout();
  const int bar = FScrollBar ? GetSystemMetrics(SM_CXHSCROLL) : 0;
  const int w = std::max(1, ViewWidth() - bar);
  const int h = std::max({1, ContentHeight(), ViewHeight()});
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  if (FCurrent && FCurrent->Doc()) {
    QPainter p(&image);
    litehtml::position clip(0, 0, w, h);
    FCurrent->Doc()->draw(PainterHandle(&p), 0, 0, &clip);
  }
  return image;
}

bool RenderHTMLToPNG(const std::string& Html, const std::string& BaseURL, int ViewWidth,
                     int ViewHeight, const std::string& PngPath, std::string* Error) {
  TWebBrowser view(nullptr);
  view.SetBounds(0, 0, ViewWidth, ViewHeight);
  view.Engine().ShowHTML(Html, BaseURL);
  const QImage image = view.Engine().RenderWhole();
  if (!image.save(QString::fromStdString(PngPath), "PNG")) {
    if (Error) *Error = "cannot write " + PngPath;
    return false;
  }
  return true;
}
