#include "platform/web/WebContainer.h"

#include <algorithm>
#include <cmath>

#include "platform/web/KeptStyles.h"
#include "platform/web/LocalFile.h"
#include "platform/web/MasterSheets.h"
#include "platform/web/PageGuard.h"
#include "platform/web/WebAddress.h"

litehtml::context& WebContext() {
  return WholeMasterSheet().Context();
}

namespace {

// The article window shows each article in a view of its own: the declarations one view
// parsed serve the next. One set for each thread that shows pages, as nothing in it is
// guarded for another thread.
std::shared_ptr<KeptStyles> ThreadKeptStyles() {
  thread_local const auto styles = std::make_shared<KeptStyles>();
  return styles;
}

}  // namespace

WebContainer::WebContainer() : FKeptStyles(ThreadKeptStyles()) {}
WebContainer::~WebContainer() = default;

void WebContainer::ClearImages() {
  FBudget.Reset();
}

int WebContainer::pt_to_px(int pt) const {
  return static_cast<int>(std::lround(pt * 96.0 / 72.0));
}

std::string WebContainer::PicturePath(const std::string& Src, const char* BaseURL) const {
  const std::string base = BaseURL && *BaseURL ? std::string(BaseURL) : FBaseURL;
  if (StartsWithNoCase(Src, "file:")) return LocalPathOfURL(Src);
  if (HasScheme(Src)) return {};  // nothing is fetched from a network
  if (!Src.empty() && Src[0] == '/') return Src;
  // A name beside the page as the file system spells it ("#" and "%" included); failing
  // that, the name read as an address, escapes decoded.
  const std::string page = LocalPathOfURL(base);
  const std::size_t slash = page.rfind('/');
  const std::string path =
      NormalizePath((slash == std::string::npos ? std::string() : page.substr(0, slash + 1)) + Src);
  if (IsRegularFile(path)) return path;
  return LocalPathOfURL(ResolveURL(base, Src));
}

void WebContainer::set_caption(const litehtml::tchar_t* caption) {
  FCaption = caption ? caption : "";
}

void WebContainer::set_base_url(const litehtml::tchar_t* base_url) {
  if (base_url && *base_url) FBaseURL = ResolveURL(FBaseURL, base_url);
}

void WebContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {
}

void WebContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) {
  // Called from inside the engine's button handling: the caller queues the navigation.
  if (OnAnchorClick && url) OnAnchorClick(url);
}

void WebContainer::set_cursor(const litehtml::tchar_t* cursor) {
  FCursor = cursor ? cursor : "";
}

void WebContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url,
                              litehtml::tstring& baseurl) {
  // Only style sheets on this machine; nothing is fetched from a network.
  const std::string resolved = ResolveURL(baseurl.empty() ? FBaseURL : baseurl, url);
  if (HasScheme(resolved) && !StartsWithNoCase(resolved, "file:")) return;
  // A sheet that imports itself would be read until the stack ran out.
  if (!FBudget.TakeStyleSheet()) return;
  std::string bytes;
  const std::size_t limit = std::min(MaxStyleSheetBytes, FBudget.BytesLeft());
  if (ReadLocalFile(LocalPathOfURL(resolved), limit, bytes) != LocalFileRead::Read) return;
  FBudget.Read(bytes.size());
  const int rules = CountStyleRules(bytes);
  if (rules > FStyleRulesLeft) return;
  FStyleRulesLeft -= rules;
  text = std::move(bytes);
  baseurl = resolved;
}

void WebContainer::set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool,
                            bool) {
  // Clipping by overflow is not used by the pages shown here; the calls still pair up.
  ++FClipDepth;
}

void WebContainer::del_clip() {
  if (FClipDepth > 0) --FClipDepth;
}

void WebContainer::get_client_rect(litehtml::position& client) const {
  client = litehtml::position(0, 0, FViewWidth, FViewHeight);
}

std::shared_ptr<litehtml::element> WebContainer::create_element(
    const litehtml::tchar_t* tag_name, const litehtml::string_map&,
    const std::shared_ptr<litehtml::document>& doc) {
  if (FMasterSheet && tag_name && !FMasterSheet->Covers(tag_name)) FMasterSheetMissed = true;
  return MakeKeptStyleElement(tag_name, doc, FKeptStyles);
}

void WebContainer::get_media_features(litehtml::media_features& media) const {
  media.type = litehtml::media_type_screen;
  media.width = FViewWidth;
  media.height = FViewHeight;
  media.device_width = std::max(FViewWidth, 1280);
  media.device_height = std::max(FViewHeight, 1024);
  media.color = 8;
  media.color_index = 0;
  media.monochrome = 0;
  media.resolution = 96;
}

void WebContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
  language = "ru";
  culture = "ru-RU";
}
