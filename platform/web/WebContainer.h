#pragma once
// Where litehtml meets Qt: fonts, text, images, backgrounds, borders and list markers drawn
// with a QPainter. One per view; its image cache belongs to the document shown.

#include <litehtml/litehtml.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/web/LocalFile.h"

// The engine's context: the master stylesheet, loaded once and kept for the process's life,
// since every document refers to it.
litehtml::context& WebContext();

// A file: URL or a path, as the file system names it: a file URL loses its scheme and its
// percent-escapes; a path stays as it is, whatever characters it holds.
std::string LocalPathOfURL(const std::string& URL);
// An address of another scheme than file: (http:, mailto:, ...), which is never fetched here.
bool IsExternalURL(const std::string& URL);
// Resolves an address against a page's: a scheme of its own keeps it, "#..." stays on the page,
// "/..." is a path on the same machine, anything else is relative to the page's folder. The
// text is joined as written: no escape is added or decoded.
std::string ResolveURL(const std::string& Base, const std::string& Href);

class WebContainer : public litehtml::document_container {
 public:
  WebContainer();
  ~WebContainer();

  // The size of the area the page is laid out for.
  void SetViewSize(int Width, int Height) {
    FViewWidth = Width;
    FViewHeight = Height;
  }
  // The folder relative image and style names start from.
  void SetBaseURL(const std::string& URL) { FBaseURL = URL; }
  const std::string& BaseURL() const { return FBaseURL; }
  // A new document: the pictures of the last one are let go, and what it read is forgotten.
  void ClearImages();
  // The pictures decoded for the page: one for each file, whatever names it goes by.
  int ImageCount() const { return static_cast<int>(FImages.size()); }
  // What the page has read so far (its own file is counted by the engine).
  PageReadBudget& ReadBudget() { return FBudget; }
  // The style rules the sheets the page links may still bring.
  void SetStyleRulesLeft(int Rules) { FStyleRulesLeft = Rules; }
  const std::string& Caption() const { return FCaption; }
  const std::string& Cursor() const { return FCursor; }

  // Told of a link the user clicked, with its address as the page wrote it.
  std::function<void(const std::string& Href)> OnAnchorClick;

  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                 litehtml::font_style italic, unsigned int decoration,
                                 litehtml::font_metrics* fm) override;
  void delete_font(litehtml::uint_ptr hFont) override;
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                 litehtml::web_color color, const litehtml::position& pos) override;
  int pt_to_px(int pt) const override;
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "Liberation Serif"; }
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                  bool redraw_on_ready) override;
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                      litehtml::size& sz) override;
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                    const litehtml::position& draw_pos, bool root) override;
  void set_caption(const litehtml::tchar_t* caption) override;
  void set_base_url(const litehtml::tchar_t* base_url) override;
  void link(const std::shared_ptr<litehtml::document>& doc,
            const litehtml::element::ptr& el) override;
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
  void set_cursor(const litehtml::tchar_t* cursor) override;
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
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

 private:
  struct Font {
    QFont QtFont;
    QFontMetrics Metrics;
    QFontMetricsF MetricsF;
    double Space;  // the exact advance of a space
    unsigned Decoration;
  };
  const QImage* Image(const std::string& Src, const char* BaseURL);
  std::string PicturePath(const std::string& Src, const char* BaseURL) const;
  QImage DecodePicture(const std::string& Path, FileIdentity& Identity);

  std::vector<std::unique_ptr<Font>> FFonts;
  std::map<FileIdentity, QImage> FImages;  // by the file read; a null image when undecodable
  std::map<std::string, const QImage*> FImagePaths;  // by the path named; null when unreadable
  PageReadBudget FBudget;
  int FStyleRulesLeft = 0;
  std::string FBaseURL;
  std::string FCaption;
  std::string FCursor;
  int FViewWidth = 0;
  int FViewHeight = 0;
  int FClipDepth = 0;
};

// The QPainter a draw call paints with: litehtml passes it through as its "hdc".
inline litehtml::uint_ptr PainterHandle(QPainter* P) {
  return reinterpret_cast<litehtml::uint_ptr>(P);
}
