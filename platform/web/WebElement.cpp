/*
 * Answers a script's questions about the body by passing them to the engine's view and to the
 * parsed element. Scroll values and sizes come from the engine while the element is attached; a
 * style write changes the element's inline style and has the engine lay the page out again.
 */
#include "platform/web/WebElement.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "platform/web/WebEngine.h"

namespace {

std::string AsciiCase(std::string S, bool Upper) {
  std::transform(S.begin(), S.end(), S.begin(), [Upper](unsigned char c) {
    return static_cast<char>(Upper ? std::toupper(c) : std::tolower(c));
  });
  return S;
}

}  // namespace

HRESULT THTMLStyle::put_borderStyle(const std::string& Value) {
  // Live comes first and also guards the engine pointer used below, which is null after the
  // document is unloaded.
  if (!FDoc->Live() || FDoc->Generation() != FGeneration) return E_ACCESSDENIED;
  static const char* const styles[] = {"none",   "hidden", "dotted", "dashed", "solid",
                                       "double", "groove", "ridge",  "inset",  "outset"};
  const std::string v = AsciiCase(Value, false);
  if (std::find(std::begin(styles), std::end(styles), v) == std::end(styles)) return E_INVALIDARG;
  FBorderStyle = v;
  // Set inline, after what the page's own style attribute says, as a script's write is.
  const char* inline_ = FElement->get_attr("style");
  // The new declaration goes last because the later one wins: "color:red" becomes
  // "color:red;border-style:solid".
  std::string style = inline_ ? std::string(inline_) + ";" : std::string();
  FElement->set_attr("style", (style + "border-style:" + v).c_str());
  FElement->parse_styles(true);
  // The new border can change the page's height, so it needs a layout as well as a repaint. This
  // leaves the generation as it was, and the element stays attached.
  FDoc->Engine()->DocumentChanged();
  return S_OK;
}

bool THTMLStyle::GetInterface(const TIID& IID, void** Obj) {
  if (IID != IUnknown::IID && IID != IDispatch::IID && IID != IHTMLStyle::IID) return false;
  *Obj = static_cast<IHTMLStyle*>(this);
  AddRef();
  return true;
}

HRESULT THTMLElement::get_style(IHTMLStyle** Style) {
  if (!Style) return E_POINTER;
  // The style is made once and kept, so a border style written through it can be read back at the
  // next request. It takes the element's generation, not the document's present one: a style first
  // asked of a detached element is detached too.
  if (!FStyle) FStyle = TComPtr<THTMLStyle>(new THTMLStyle(FDoc.Get(), FElement, FGeneration));
  return HandOut(FStyle, Style);
}

HRESULT THTMLElement::get_tagName(std::string& Name) {
  // The element is the body, whose tag the parser wrote in ASCII.
  const char* tag = FElement->get_tagName();
  Name = AsciiCase(tag ? tag : "", true);
  return S_OK;
}

HRESULT THTMLElement::get_innerText(std::string& Text) {
  litehtml::tstring t;
  FElement->get_text(t);
  Text = t;
  return S_OK;
}

HRESULT THTMLElement::get_scrollHeight(int& Value) {
  Value = Attached() ? FDoc->Engine()->ContentHeight() : 0;
  return S_OK;
}

HRESULT THTMLElement::get_scrollWidth(int& Value) {
  Value = Attached() ? FDoc->Engine()->ContentWidth() : 0;
  return S_OK;
}

HRESULT THTMLElement::get_scrollTop(int& Value) {
  Value = Attached() ? FDoc->Engine()->ScrollTop() : 0;
  return S_OK;
}

HRESULT THTMLElement::put_scrollTop(int Value) {
  // Reads of a detached element give 0 with S_OK, while a write is refused.
  if (!Attached()) return E_ACCESSDENIED;
  FDoc->Engine()->SetScrollTop(Value);
  return S_OK;
}

bool THTMLElement::GetInterface(const TIID& IID, void** Obj) {
  // IUnknown has to give the same pointer at each request, since COM compares objects by it; both
  // interfaces derive from it, so one is chosen.
  if (IID == IUnknown::IID || IID == IDispatch::IID || IID == IHTMLElement::IID)
    *Obj = static_cast<IHTMLElement*>(this);
  else if (IID == IHTMLElement2::IID)
    *Obj = static_cast<IHTMLElement2*>(this);
  else
    return false;
  AddRef();
  return true;
}
