// Navigation and file loading: where an address leads, when its page is read, and how the
// page shown moves to an anchor of its own.
#include <cctype>

#include "platform/vcl/Clock.h"
#include "platform/vcl/SysUtils.h"
#include "platform/web/LocalFile.h"
#include "platform/web/PageGuard.h"
#include "platform/web/PageText.h"
#include "platform/web/WebAddress.h"
#include "platform/web/WebDesktop.h"
#include "platform/web/WebDocument.h"
#include "platform/web/WebEngine.h"

std::function<void(const std::string&)>& WebEngine::ExternalOpener() {
  static std::function<void(const std::string&)> opener = [](const std::string& URL) {
    Desktop().OpenWithDesktop(URL);
  };
  return opener;
}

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
  if (IsRegularFile(URL)) return URL;
  const std::size_t at = URL.find('#');
  if (at != std::string::npos) {
    Fragment = URL.substr(at + 1);
    return URL.substr(0, at);
  }
  return URL;
}

const char* const UnavailablePage =
    "<html><head><meta charset=\"utf-8\"></head><body><h3>Страница недоступна</h3>"
    "<p>Файл не найден или не читается.</p></body></html>";

}  // namespace

void WebEngine::CompleteNavigation(std::string URL) {
  std::string fragment;
  const std::string path = FileOfAddress(URL, fragment);
  std::string pageURL = URL;
  if (URL.rfind("file:", 0) != 0) {
    pageURL = FileURLOfPath(AbsolutePathOf(path));
    if (!fragment.empty()) pageURL += "#" + fragment;
  }
  // A link within the page shown moves to its anchor and keeps the page as it is.
  if (FCurrent && FCurrent->Doc() && WithoutFragment(FCurrent->URL()) == WithoutFragment(pageURL) &&
      pageURL.find('#') != std::string::npos) {
    FCurrent->SetURL(pageURL);
    ScrollToFragment(fragment);
  } else {
    std::string bytes;
    const LocalFileRead read = ReadLocalFile(path, MaxPageBytes, bytes);
    std::string html = read != LocalFileRead::Missing ? DecodePage(bytes) : UnavailablePage;
    THTMLDocument& doc = ShowDocument(pageURL, std::move(html), read == LocalFileRead::Cut);
    TComPtr<THTMLDocument> keep(&doc);
    if (!fragment.empty()) ScrollToFragment(fragment);
    doc.Window()->Fire(DISPID_HTMLWINDOWEVENTS2_ONLOAD);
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
