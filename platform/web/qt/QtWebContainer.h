#pragma once
// The container that measures and draws pages with Qt: fonts, text, list markers, borders,
// backgrounds and the pictures of a page, decoded once for each file.

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QStaticText>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/web/WebContainer.h"

class QPainter;

class QtWebContainer : public WebContainer {
 public:
  QtWebContainer();

  void ClearImages() override;
  int ImageCount() const override { return static_cast<int>(FImages.size()); }

  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                 litehtml::font_style italic, unsigned int decoration,
                                 litehtml::font_metrics* fm) override;
  void delete_font(litehtml::uint_ptr hFont) override;
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                 litehtml::web_color color, const litehtml::position& pos) override;
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                  bool redraw_on_ready) override;
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                      litehtml::size& sz) override;
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                    const litehtml::position& draw_pos, bool root) override;
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view S) const { return std::hash<std::string_view>{}(S); }
  };
  // A font outlives the page and the view that asked for it: the next page mostly asks for
  // the same ones and measures the same words, which Qt would shape again each time.
  struct Font {
    explicit Font(const QFont& F) : QtFont(F), Metrics(F), MetricsF(F) {}
    QFont QtFont;
    QFontMetrics Metrics;
    QFontMetricsF MetricsF;
    double Space = 0;  // the exact advance of a space
    litehtml::font_metrics Engine;
    int Users = 0;  // the pages holding it
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> Widths;
    std::unordered_map<std::string, QStaticText, TextHash, std::equal_to<>> Drawn;
    double DrawnScale = 0;  // the device pixels to a logical one that Drawn was laid out at
  };
  // The fonts made, by what the engine asked for, and the words kept in all of them.
  struct FontSet {
    std::map<std::string, std::unique_ptr<Font>> Fonts;
    std::size_t KeptWidths = 0;
    std::size_t KeptDrawn = 0;
  };
  // The set the views of the GUI thread share, emptied as the application object goes;
  // null on any other thread.
  static FontSet* GuiThreadFonts();
  static int MeasureText(const Font& F, const char* Text);
  const QStaticText* KeptText(const QPainter& P, Font& F, const char* Text);
  struct Picture {
    std::string Path;               // the file the page's name leads to
    const QImage* Image = nullptr;  // null, or a null image, when there is nothing to draw
  };
  Picture Find(const std::string& Src, const char* BaseURL);
  const QImage* Image(const std::string& Src, const char* BaseURL);
  // What to draw at Ratio for Base, the picture at Path: the variant beside it that fits
  // the ratio best (name@2x.png, name@1.5x.png), else Base.
  const QImage& AtRatio(const std::string& Path, const QImage& Base, double Ratio);
  QImage DecodePicture(const std::string& Path, FileIdentity& Identity,
                       const std::function<bool(const QSize&)>& Fits = nullptr);
  void DrawBackgroundAtRatio(QPainter& P, const litehtml::background_paint& bg, double Ratio);
  void DrawPictureAtRatio(QPainter& P, const QRect& Box, const Picture& Pic, double Ratio);

  std::unique_ptr<FontSet> FOwnFonts;  // for a view off the GUI thread
  FontSet* FFonts;
  std::map<FileIdentity, QImage> FImages;  // by the file read; a null image when undecodable
  // The version of a picture's file decoded, and the size its header told.
  struct Source {
    FileStamp Stamp;
    QSize Told;
  };
  struct Decoded {
    QImage Image;
    Source From;
  };
  // What the pictures of FImages were decoded from, and the last page's pictures, kept for
  // the next page while their files stay as they were (up to MaxKeptPictureBytes).
  std::map<FileIdentity, Source> FDecodedFrom;
  std::map<FileIdentity, Decoded> FEarlier;
  const Decoded* Earlier(const FileIdentity& Identity, const FileStamp& Stamp) const;
  QImage Reuse(const Decoded& Earlier, const FileIdentity& Identity,
               const std::function<bool(const QSize&)>& Fits);
  std::map<std::string, const QImage*> FImagePaths;  // by the path named; null when unreadable
  // By the variant's path: the one decoded, or null when it is missing or does not fit.
  std::map<std::string, const QImage*> FVariants;
};

// The QPainter a draw call paints with: litehtml passes it through as its "hdc".
inline litehtml::uint_ptr PainterHandle(QPainter* P) {
  return reinterpret_cast<litehtml::uint_ptr>(P);
}
