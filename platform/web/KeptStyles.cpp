#include "platform/web/KeptStyles.h"

#include <litehtml/el_anchor.h>
#include <litehtml/el_base.h>
#include <litehtml/el_body.h>
#include <litehtml/el_break.h>
#include <litehtml/el_div.h>
#include <litehtml/el_font.h>
#include <litehtml/el_image.h>
#include <litehtml/el_link.h>
#include <litehtml/el_para.h>
#include <litehtml/el_table.h>
#include <litehtml/el_td.h>
#include <litehtml/el_title.h>
#include <litehtml/el_tr.h>

#include <cstring>
#include <functional>

std::size_t KeptStyles::KeyHash::operator()(const KeyView& K) const {
  const std::size_t text = std::hash<std::string_view>{}(K.Text);
  return text ^ (std::hash<std::string_view>{}(K.BaseURL) + 0x9e3779b97f4a7c15u + (text << 6) +
                 (text >> 2));
}

const litehtml::style* KeptStyles::Find(const char* Text, const char* BaseURL) {
  // The engine reads both as C strings: what follows a NUL is not part of them.
  const KeyView key{Text, BaseURL};
  if (auto kept = FKept.find(key); kept != FKept.end()) return &kept->second;
  if (key.Text.find("var(") != std::string_view::npos) return nullptr;
  const std::size_t bytes = key.Text.size() + key.BaseURL.size();
  if (bytes > MaxBlockBytes) return nullptr;
  if (FKept.size() >= MaxBlocks || FBytes + bytes > MaxBytes) {
    FKept.clear();
    FBytes = 0;
  }
  // Parsed on its own, without an element: only var() needs one, and it is not here.
  litehtml::style parsed;
  parsed.add(Text, BaseURL, nullptr);
  FBytes += bytes;
  auto kept =
      FKept.emplace(Key{std::string(key.Text), std::string(key.BaseURL)}, std::move(parsed)).first;
  return &kept->second;
}

namespace {

// Parsing a block into an empty style and combining that into the element's gives the
// element the properties parsing the block into its style directly gives: both end in
// add_parsed_property, where a property replaces an earlier one unless only the earlier is
// !important, so a block's last !important value of a property (else its last value) wins
// either way, and nothing in 0.6 removes a property once added.
template <class Tag>
class KeptStyleElement final : public Tag {
 public:
  KeptStyleElement(const std::shared_ptr<litehtml::document>& Doc,
                   std::shared_ptr<KeptStyles> Styles)
      : Tag(Doc), FStyles(std::move(Styles)) {}

  void add_style(const litehtml::tstring& Style, const litehtml::tstring& BaseURL) override {
    if (const litehtml::style* kept = FStyles->Find(Style.c_str(), BaseURL.c_str()))
      this->m_style.combine(*kept);
    else
      Tag::add_style(Style, BaseURL);
  }

 private:
  std::shared_ptr<KeptStyles> FStyles;
};

template <class Tag>
std::shared_ptr<litehtml::element> Make(const std::shared_ptr<litehtml::document>& Doc,
                                        const std::shared_ptr<KeptStyles>& Styles) {
  return std::make_shared<KeptStyleElement<Tag>>(Doc, Styles);
}

}  // namespace

std::shared_ptr<litehtml::element> MakeKeptStyleElement(
    const char* TagName, const std::shared_ptr<litehtml::document>& Doc,
    const std::shared_ptr<KeptStyles>& Styles) {
  // The engine's own choice of class by tag name (document::create_element), compared as
  // it compares them, with the case the page gave.
  struct Kind {
    const char* Name;
    std::shared_ptr<litehtml::element> (*Make)(const std::shared_ptr<litehtml::document>&,
                                               const std::shared_ptr<KeptStyles>&);
  };
  static constexpr Kind kinds[] = {
      {"br", Make<litehtml::el_break>},  {"p", Make<litehtml::el_para>},
      {"img", Make<litehtml::el_image>}, {"table", Make<litehtml::el_table>},
      {"td", Make<litehtml::el_td>},     {"th", Make<litehtml::el_td>},
      {"link", Make<litehtml::el_link>}, {"title", Make<litehtml::el_title>},
      {"a", Make<litehtml::el_anchor>},  {"tr", Make<litehtml::el_tr>},
      {"base", Make<litehtml::el_base>}, {"body", Make<litehtml::el_body>},
      {"div", Make<litehtml::el_div>},   {"font", Make<litehtml::el_font>},
  };
  if (!TagName) return nullptr;
  for (const Kind& kind : kinds)
    if (std::strcmp(TagName, kind.Name) == 0) return kind.Make(Doc, Styles);
  // Style and script elements take no declarations; a list item's class has no installed
  // header. The engine makes these.
  if (std::strcmp(TagName, "style") == 0 || std::strcmp(TagName, "script") == 0 ||
      std::strcmp(TagName, "li") == 0)
    return nullptr;
  return Make<litehtml::html_tag>(Doc, Styles);
}
