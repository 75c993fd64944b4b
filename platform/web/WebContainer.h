#pragma once
// The engine's side of the page: the address pictures and style sheets are found from, what
// the page has read, the size it is laid out for, its caption and cursor. How text, borders
// and pictures are drawn is the drawing container's (qt/QtWebContainer.h).

#include <litehtml/litehtml.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/web/LocalFile.h"

class KeptStyles;
class MasterSheet;

// The engine's context with the whole master stylesheet, loaded once and kept for the
// process's life, since every document refers to it.
litehtml::context& WebContext();

class WebContainer : public litehtml::document_container {
 public:
  WebContainer();
  virtual ~WebContainer();

  // The size of the area the page is laid out for.
  void SetViewSize(int Width, int Height) {
    FViewWidth = Width;
    FViewHeight = Height;
  }
  // The folder relative image and style names start from.
  void SetBaseURL(const std::string& URL) { FBaseURL = URL; }
  const std::string& BaseURL() const { return FBaseURL; }
  // A new document: the pictures of the last one are let go, and what it read is forgotten.
  virtual void ClearImages();
  // The pictures decoded for the page: one for each file, whatever names it goes by.
  virtual int ImageCount() const = 0;
  // What the page has read so far (its own file is counted by the engine).
  PageReadBudget& ReadBudget() { return FBudget; }
  // The style rules the sheets the page links may still bring.
  void SetStyleRulesLeft(int Rules) { FStyleRulesLeft = Rules; }
  // The master sheet the next page is parsed with; whether an element made since wants rules
  // it left out.
  void SetMasterSheet(const MasterSheet* Sheet) {
    FMasterSheet = Sheet;
    FMasterSheetMissed = false;
  }
  bool MasterSheetMissed() const { return FMasterSheetMissed; }
  const std::string& Caption() const { return FCaption; }
  const std::string& Cursor() const { return FCursor; }

  // Told of a link the user clicked, with its address as the page wrote it.
  std::function<void(const std::string& Href)> OnAnchorClick;

  int pt_to_px(int pt) const override;
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "Liberation Serif"; }
  void set_caption(const litehtml::tchar_t* caption) override;
  void set_base_url(const litehtml::tchar_t* base_url) override;
  void link(const std::shared_ptr<litehtml::document>& doc,
            const litehtml::element::ptr& el) override;
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
  void set_cursor(const litehtml::tchar_t* cursor) override;
  void import_css(litehtml::tstring& text, const litehtml::tstring& url,
                  litehtml::tstring& baseurl) override;
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius,
                bool valid_x, bool valid_y) override;
  void del_clip() override;
  void get_client_rect(litehtml::position& client) const override;
  std::shared_ptr<litehtml::element> create_element(
      const litehtml::tchar_t* tag_name, const litehtml::string_map& attributes,
      const std::shared_ptr<litehtml::document>& doc) override;
  void get_media_features(litehtml::media_features& media) const override;
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

 protected:
  // The file a picture's name leads to; empty for one that is never read (another scheme).
  std::string PicturePath(const std::string& Src, const char* BaseURL) const;

  PageReadBudget FBudget;

 private:
  int FStyleRulesLeft = 0;
  std::string FBaseURL;
  std::string FCaption;
  std::string FCursor;
  int FViewWidth = 0;
  int FViewHeight = 0;
  int FClipDepth = 0;
  const MasterSheet* FMasterSheet = nullptr;
  bool FMasterSheetMissed = false;
  // Shared with the elements made, which may outlive the view.
  std::shared_ptr<KeptStyles> FKeptStyles;
};

// The container that draws pages with the toolkit (qt/QtWebContainer.cpp).
std::unique_ptr<WebContainer> MakeDrawingContainer();
