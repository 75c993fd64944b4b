#include "platform/web/qt/QtWebContainer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/vcl/FontNames.h"
#include "platform/web/PageGuard.h"
#include "platform/web/qt/DeviceGrid.h"

namespace {

QPainter* PainterOf(litehtml::uint_ptr hdc) {
  return reinterpret_cast<QPainter*>(hdc);
}

QColor ToQColor(const litehtml::web_color& C) {
  return QColor(C.red, C.green, C.blue, C.alpha);
}

QString Unquoted(QString S) {
  S = S.trimmed();
  if (S.size() >= 2 && (S.front() == '"' || S.front() == '\'') && S.back() == S.front())
    S = S.mid(1, S.size() - 2);
  return S.trimmed();
}

// The installed families that stand in for the names pages ask for.
QString Family(const QString& Name) {
  return QString::fromStdString(InstalledFamily(Name.toStdString()));
}

}  // namespace

namespace {

// Fonts no page holds any more that are kept for the next one; past this, they are let go.
constexpr std::size_t MaxKeptFonts = 32;
// Words measured that are remembered, in all fonts together; past this, they start afresh.
// Longer texts seldom come again and are measured each time.
constexpr std::size_t MaxKeptWidths = 16384;
constexpr std::size_t MaxKeptWordBytes = 64;
// Words laid out for drawing that are remembered, in all fonts together.
constexpr std::size_t MaxKeptDrawn = 4096;
// Decoded pictures of the last page kept for the next one, 4 bytes a pixel.
constexpr std::size_t MaxKeptPictureBytes = std::size_t{16} << 20;

std::string FontKey(const char* FaceName, int Size, int Weight, litehtml::font_style Italic,
                    unsigned Decoration) {
  return std::string(FaceName ? FaceName : "") + '\0' + std::to_string(Size) + ',' +
         std::to_string(Weight) + ',' + std::to_string(static_cast<int>(Italic)) + ',' +
         std::to_string(Decoration);
}

}  // namespace

QtWebContainer::QtWebContainer() : FFonts(GuiThreadFonts()) {
  if (FFonts) return;
  FOwnFonts = std::make_unique<FontSet>();
  FFonts = FOwnFonts.get();
}

// The article window makes a view for each article: kept in the view, fonts and words would
// be made and measured again for every one. Fonts are Qt's own objects of the thread that
// made them, and may not outlive the application object; its destructor runs the post
// routines first. The set itself is never freed: a program that never frees its application
// object ends with it held, as Qt's own caches are.
QtWebContainer::FontSet* QtWebContainer::GuiThreadFonts() {
  const QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) return nullptr;
  static FontSet* const shared = new FontSet;
  static bool emptiedAtEnd = false;
  if (!emptiedAtEnd) {
    emptiedAtEnd = true;
    qAddPostRoutine([] {
      shared->Fonts.clear();
      shared->KeptWidths = 0;
      shared->KeptDrawn = 0;
      emptiedAtEnd = false;
    });
  }
  return shared;
}

litehtml::uint_ptr QtWebContainer::create_font(const litehtml::tchar_t* faceName, int size,
                                               int weight, litehtml::font_style italic,
                                               unsigned int decoration,
                                               litehtml::font_metrics* fm) {
  std::unique_ptr<Font>& slot = FFonts->Fonts[FontKey(faceName, size, weight, italic, decoration)];
  if (!slot) {
    // The engine passes the whole family list as the page wrote it.
    QStringList families;
    for (const QString& part : QString::fromUtf8(faceName ? faceName : "").split(',')) {
      const QString name = Unquoted(part);
      if (!name.isEmpty()) families << Family(name);
    }
    families << "Liberation Serif"
             << "DejaVu Sans";
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(std::max(1, size));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    font.setItalic(italic == litehtml::fontStyleItalic);
    font.setUnderline(decoration & litehtml::font_decoration_underline);
    font.setStrikeOut(decoration & litehtml::font_decoration_linethrough);
    font.setOverline(decoration & litehtml::font_decoration_overline);
    font.setKerning(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    slot = std::make_unique<Font>(font);
    slot->Space = slot->MetricsF.horizontalAdvance(QLatin1Char(' '));
    // A browser's normal line height holds the font's line gap as well.
    slot->Engine.ascent = slot->Metrics.ascent();
    slot->Engine.descent = slot->Metrics.descent();
    slot->Engine.height =
        slot->Metrics.ascent() + slot->Metrics.descent() + slot->Metrics.leading();
    slot->Engine.x_height = slot->Metrics.xHeight();
    slot->Engine.draw_spaces = (decoration != 0);
  }
  ++slot->Users;
  if (fm) *fm = slot->Engine;
  return reinterpret_cast<litehtml::uint_ptr>(slot.get());
}

void QtWebContainer::delete_font(litehtml::uint_ptr hFont) {
  auto* f = reinterpret_cast<Font*>(hFont);
  auto& fonts = FFonts->Fonts;
  auto it = std::find_if(fonts.begin(), fonts.end(),
                         [f](const auto& entry) { return entry.second.get() == f; });
  if (it == fonts.end() || --it->second->Users > 0) return;
  if (fonts.size() <= MaxKeptFonts) return;
  FFonts->KeptWidths -= it->second->Widths.size();
  FFonts->KeptDrawn -= it->second->Drawn.size();
  fonts.erase(it);
}

int QtWebContainer::MeasureText(const Font& F, const char* Text) {
  // Widths are whole pixels here and fractional in a browser. A space rounds the same way
  // every time, and a line holds many: each word takes on the rounding error of the space
  // after it, so that a word and its space together come out as the browser's, give or take
  // half a pixel, and a line does not drift a pixel wider with every space.
  const QString s = QString::fromUtf8(Text);
  if (s == QStringLiteral(" ")) return F.Metrics.horizontalAdvance(s);
  return static_cast<int>(std::lround(F.MetricsF.horizontalAdvance(s) + F.Space)) -
         static_cast<int>(std::lround(F.Space));
}

int QtWebContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
  auto* f = reinterpret_cast<Font*>(hFont);
  if (!f || !text) return 0;
  if (auto known = f->Widths.find(std::string_view(text)); known != f->Widths.end())
    return known->second;
  const int width = MeasureText(*f, text);
  if (std::strlen(text) > MaxKeptWordBytes) return width;
  if (FFonts->KeptWidths >= MaxKeptWidths) {
    for (auto& [key, font] : FFonts->Fonts) font->Widths.clear();
    FFonts->KeptWidths = 0;
  }
  f->Widths.emplace(text, width);
  ++FFonts->KeptWidths;
  return width;
}

void QtWebContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text,
                               litehtml::uint_ptr hFont, litehtml::web_color color,
                               const litehtml::position& pos) {
  QPainter* p = PainterOf(hdc);
  auto* f = reinterpret_cast<Font*>(hFont);
  if (!p || !f || !text) return;
  p->setFont(f->QtFont);
  p->setPen(ToQColor(color));
  // The engine aligns boxes on the baseline a descent above the box's foot.
  const int baseline = pos.bottom() - f->Metrics.descent();
  if (const QStaticText* kept = KeptText(*p, *f, text)) {
    p->drawStaticText(QPointF(pos.x, baseline - f->MetricsF.ascent()), *kept);
    return;
  }
  p->drawText(QPoint(pos.x, baseline), QString::fromUtf8(text));
}

// Laying a word out is most of drawing it, and a page drawn again (scrolled, repainted)
// draws the same words. Kept, a word is laid out once; that sets its pixels exactly as a
// fresh layout only on whole device pixels (ratio 1, 2) of Qt's own rasterizer and without
// lines through or under the text, so a printer, a fractional ratio, a link or a long text
// takes the plain way.
const QStaticText* QtWebContainer::KeptText(const QPainter& P, Font& F, const char* Text) {
  const QTransform& t = P.deviceTransform();
  const bool whole = t.type() <= QTransform::TxScale && t.m11() == t.m22() &&
                     t.m11() == std::round(t.m11()) && t.dx() == std::round(t.dx()) &&
                     t.dy() == std::round(t.dy());
  const bool plain = !F.QtFont.underline() && !F.QtFont.strikeOut() && !F.QtFont.overline();
  if (!whole || !plain || !P.paintEngine() || P.paintEngine()->type() != QPaintEngine::Raster)
    return nullptr;
  // Views share what is kept, and one may draw at another ratio (a screen of its own): a word
  // is laid out for the device pixels it was first drawn on.
  if (F.DrawnScale != t.m11()) {
    FFonts->KeptDrawn -= F.Drawn.size();
    F.Drawn.clear();
    F.DrawnScale = t.m11();
  }
  if (auto known = F.Drawn.find(std::string_view(Text)); known != F.Drawn.end())
    return &known->second;
  if (std::strlen(Text) > MaxKeptWordBytes) return nullptr;
  if (FFonts->KeptDrawn >= MaxKeptDrawn) {
    for (auto& [key, font] : FFonts->Fonts) font->Drawn.clear();
    FFonts->KeptDrawn = 0;
  }
  QStaticText laid(QString::fromUtf8(Text));
  laid.setTextFormat(Qt::PlainText);
  ++FFonts->KeptDrawn;
  return &F.Drawn.emplace(Text, std::move(laid)).first->second;
}

void QtWebContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
  QPainter* p = PainterOf(hdc);
  if (!p) return;
  if (!marker.image.empty()) {
    if (const Picture pic = Find(marker.image, marker.baseurl); pic.Image && !pic.Image->isNull()) {
      if (const double ratio = webgrid::RatioOf(*p); ratio != 1)
        DrawPictureAtRatio(*p, QRect(QPoint(marker.pos.x, marker.pos.y), pic.Image->size()), pic,
                           ratio);
      else
        p->drawImage(QPoint(marker.pos.x, marker.pos.y), *pic.Image);
      return;
    }
  }
  const QRectF r(marker.pos.x, marker.pos.y, marker.pos.width, marker.pos.height);
  const QColor c = ToQColor(marker.color);
  p->save();
  p->setRenderHint(QPainter::Antialiasing, true);
  switch (marker.marker_type) {
    case litehtml::list_style_type_none:
      break;
    case litehtml::list_style_type_circle:
      p->setPen(QPen(c, 1));
      p->setBrush(Qt::NoBrush);
      p->drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
      break;
    case litehtml::list_style_type_square:
      p->fillRect(r, c);
      break;
    case litehtml::list_style_type_disc:
      p->setPen(Qt::NoPen);
      p->setBrush(c);
      p->drawEllipse(r);
      break;
    default: {
      // Numbered kinds: the number with its point, right-aligned before the item.
      auto* f = reinterpret_cast<Font*>(marker.font);
      if (!f) break;
      QString text;
      const int n = marker.index;
      switch (marker.marker_type) {
        case litehtml::list_style_type_lower_alpha:
        case litehtml::list_style_type_lower_latin:
          text = QString(QChar('a' + (n - 1) % 26));
          break;
        case litehtml::list_style_type_upper_alpha:
        case litehtml::list_style_type_upper_latin:
          text = QString(QChar('A' + (n - 1) % 26));
          break;
        case litehtml::list_style_type_lower_roman:
        case litehtml::list_style_type_upper_roman: {
          static const std::pair<int, const char*> romans[] = {
              {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
              {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
          int v = std::max(1, n);
          for (const auto& [value, digits] : romans)
            while (v >= value) {
              text += digits;
              v -= value;
            }
          if (marker.marker_type == litehtml::list_style_type_upper_roman) text = text.toUpper();
          break;
        }
        default:
          text = QString::number(n);
      }
      text += '.';
      p->setFont(f->QtFont);
      p->setPen(c);
      const int w = f->Metrics.horizontalAdvance(text + ' ');
      const int baseline =
          marker.pos.y + marker.pos.height / 2 + (f->Metrics.ascent() - f->Metrics.descent()) / 2;
      p->drawText(QPoint(marker.pos.x + marker.pos.width - w, baseline), text);
    }
  }
  p->restore();
}

// Decodes a picture file within what the page may still read and hold; a null image when
// the file is missing, undecodable, past those bounds, or of a size Fits turns down (then it
// is not decoded and takes no room).
QImage QtWebContainer::DecodePicture(const std::string& Path, FileIdentity& Identity,
                                     const std::function<bool(const QSize&)>& Fits) {
  const std::size_t limit = std::min(MaxPictureFileBytes, FBudget.BytesLeft());
  // A file already decoded under another name is not read again, nor counted again.
  FileStamp stamp;
  if (IdentifyLocalFile(Path, Identity, &stamp)) {
    if (auto known = FImages.find(Identity); known != FImages.end()) return known->second;
    if (const Decoded* earlier = Earlier(Identity, stamp);
        earlier && static_cast<std::size_t>(stamp.Size) <= limit)
      return Reuse(*earlier, Identity, Fits);
  }
  std::string bytes;
  if (ReadLocalFile(Path, limit, bytes, &Identity, &stamp) != LocalFileRead::Read) return {};
  FBudget.Read(bytes.size());
  if (auto known = FImages.find(Identity); known != FImages.end()) return known->second;
  QByteArray data = QByteArray::fromStdString(bytes);
  QBuffer buffer(&data);
  // The content decides, not the name: a page may name a JPEG ".png".
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  const QSize size = reader.size();
  if (!size.isValid() || (Fits && !Fits(size)) ||
      !FBudget.TakePicture(static_cast<std::size_t>(size.width()) * size.height() * 4))
    return {};
  QImage image = reader.read();
  if (!image.isNull()) {
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    FDecodedFrom[Identity] = {stamp, size};
  }
  return image;
}

const QtWebContainer::Decoded* QtWebContainer::Earlier(const FileIdentity& Identity,
                                                       const FileStamp& Stamp) const {
  const auto earlier = FEarlier.find(Identity);
  return earlier != FEarlier.end() && earlier->second.From.Stamp == Stamp ? &earlier->second
                                                                          : nullptr;
}

// The last page's picture of a file unchanged since, counted against this page's bounds as
// reading and decoding it again would count it.
QImage QtWebContainer::Reuse(const Decoded& Earlier, const FileIdentity& Identity,
                             const std::function<bool(const QSize&)>& Fits) {
  const QSize told = Earlier.From.Told;
  FBudget.Read(static_cast<std::size_t>(Earlier.From.Stamp.Size));
  if ((Fits && !Fits(told)) ||
      !FBudget.TakePicture(static_cast<std::size_t>(told.width()) * told.height() * 4))
    return {};
  FDecodedFrom[Identity] = Earlier.From;
  return Earlier.Image;
}

QtWebContainer::Picture QtWebContainer::Find(const std::string& Src, const char* BaseURL) {
  Picture found{PicturePath(Src, BaseURL)};
  if (found.Path.empty()) return found;
  if (auto named = FImagePaths.find(found.Path); named != FImagePaths.end()) {
    found.Image = named->second;
    return found;
  }
  FileIdentity identity;
  QImage image = DecodePicture(found.Path, identity);
  if (identity != FileIdentity{}) {
    auto it = FImages.find(identity);
    if (it == FImages.end()) it = FImages.emplace(identity, std::move(image)).first;
    found.Image = &it->second;
  }
  FImagePaths.emplace(found.Path, found.Image);
  return found;
}

const QImage* QtWebContainer::Image(const std::string& Src, const char* BaseURL) {
  return Find(Src, BaseURL).Image;
}

namespace {

struct Variant {
  const char* Suffix;
  double Ratio;
};
constexpr Variant kVariants[] = {{"@2x", 2.0}, {"@1.5x", 1.5}};

// name.png -> name@2x.png, in the same folder.
std::string VariantPath(const std::string& Path, const char* Suffix) {
  const std::size_t slash = Path.rfind('/');
  const std::size_t dot = Path.rfind('.');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  if (dot == std::string::npos || dot <= name) return Path + Suffix;
  return Path.substr(0, dot) + Suffix + Path.substr(dot);
}

// A variant drawn at its ratio covers its 1x picture's logical size, give or take a pixel.
bool Covers(const QSize& Device, double Ratio, const QSize& Logical) {
  return std::abs(Device.width() / Ratio - Logical.width()) <= 1 &&
         std::abs(Device.height() / Ratio - Logical.height()) <= 1;
}

// The order variants are tried in at Ratio: its own first, then the finer ones from the
// nearest up (less detail is lost scaling down), then the coarser ones from the nearest down.
std::vector<Variant> VariantsFor(double Ratio) {
  std::vector<Variant> order(std::begin(kVariants), std::end(kVariants));
  auto distance = [Ratio](const Variant& V) {
    return V.Ratio >= Ratio ? V.Ratio - Ratio : 100 + Ratio - V.Ratio;
  };
  std::sort(order.begin(), order.end(),
            [&](const Variant& a, const Variant& b) { return distance(a) < distance(b); });
  return order;
}

}  // namespace

const QImage& QtWebContainer::AtRatio(const std::string& Path, const QImage& Base, double Ratio) {
  for (const Variant& v : VariantsFor(Ratio)) {
    const std::string path = VariantPath(Path, v.Suffix);
    auto known = FVariants.find(path);
    if (known == FVariants.end()) {
      const QImage* fitting = nullptr;
      auto fits = [&](const QSize& S) { return Covers(S, v.Ratio, Base.size()); };
      FileIdentity identity;
      QImage image = DecodePicture(path, identity, fits);
      if (!image.isNull() && fits(image.size())) {
        auto it = FImages.find(identity);
        if (it == FImages.end()) it = FImages.emplace(identity, std::move(image)).first;
        fitting = &it->second;
      }
      known = FVariants.emplace(path, fitting).first;
    }
    if (known->second) return *known->second;
  }
  return Base;
}

void QtWebContainer::ClearImages() {
  // The next page mostly shows the same pictures again (a page reloaded): the ones that fit
  // are kept for it, and those it does not show again are let go after it.
  std::map<FileIdentity, Decoded> earlier;
  std::size_t kept = 0;
  for (auto& [identity, from] : FDecodedFrom) {
    const auto image = FImages.find(identity);
    if (image == FImages.end() || image->second.isNull()) continue;
    const auto bytes = static_cast<std::size_t>(image->second.sizeInBytes());
    if (bytes > MaxKeptPictureBytes - kept) continue;
    kept += bytes;
    earlier.emplace(identity, Decoded{std::move(image->second), from});
  }
  FEarlier = std::move(earlier);
  FDecodedFrom.clear();
  FVariants.clear();
  FImagePaths.clear();
  FImages.clear();
  WebContainer::ClearImages();
}

void QtWebContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                bool) {
  if (src) Image(src, baseurl);
}

void QtWebContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                    litehtml::size& sz) {
  const QImage* img = src ? Image(src, baseurl) : nullptr;
  if (img && !img->isNull()) {
    sz.width = img->width();
    sz.height = img->height();
  } else {
    sz.width = sz.height = 0;
  }
}

void QtWebContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
  QPainter* p = PainterOf(hdc);
  if (!p) return;
  if (const double ratio = webgrid::RatioOf(*p); ratio != 1)
    return DrawBackgroundAtRatio(*p, bg, ratio);
  const QRect clip(bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
  if (bg.color.alpha) p->fillRect(clip, ToQColor(bg.color));
  if (bg.image.empty()) return;
  const QImage* img = Image(bg.image, bg.baseurl.c_str());
  if (!img || img->isNull()) return;
  const int w = bg.image_size.width > 0 ? bg.image_size.width : img->width();
  const int h = bg.image_size.height > 0 ? bg.image_size.height : img->height();
  if (w <= 0 || h <= 0) return;
  const QImage scaled = (w == img->width() && h == img->height())
                            ? *img
                            : img->scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  p->save();
  p->setClipRect(clip, Qt::IntersectClip);
  const int x0 = bg.position_x, y0 = bg.position_y;
  switch (bg.repeat) {
    case litehtml::background_repeat_no_repeat:
      p->drawImage(QPoint(x0, y0), scaled);
      break;
    case litehtml::background_repeat_repeat_x:
      for (int x = x0 - ((x0 - clip.left()) / w + 1) * w; x < clip.right() + 1; x += w)
        p->drawImage(QPoint(x, y0), scaled);
      break;
    case litehtml::background_repeat_repeat_y:
      for (int y = y0 - ((y0 - clip.top()) / h + 1) * h; y < clip.bottom() + 1; y += h)
        p->drawImage(QPoint(x0, y), scaled);
      break;
    default:
      p->drawTiledPixmap(clip, QPixmap::fromImage(scaled),
                         QPoint(((clip.left() - x0) % w + w) % w, ((clip.top() - y0) % h + h) % h));
  }
  p->restore();
}

void QtWebContainer::DrawPictureAtRatio(QPainter& P, const QRect& Box, const Picture& Pic,
                                        double Ratio) {
  const QRect box = webgrid::DeviceGrid(P).Rect(Box);
  if (box.isEmpty()) return;
  const QImage& source = AtRatio(Pic.Path, *Pic.Image, Ratio);
  webgrid::DeviceSpace space(P);
  if (source.size() == box.size())
    P.drawImage(box.topLeft(), source);
  else
    P.drawImage(box.topLeft(),
                source.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// At a ratio the box and the clip go to whole device pixels, and the picture is the one of
// the most detail there is, drawn pixel for pixel when its size is the box's.
void QtWebContainer::DrawBackgroundAtRatio(QPainter& P, const litehtml::background_paint& bg,
                                           double Ratio) {
  const webgrid::DeviceGrid grid(P);
  const QRect clip =
      grid.Rect(QRect(bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height));
  const Picture picture = bg.image.empty() ? Picture{} : Find(bg.image, bg.baseurl.c_str());
  const QImage* base = picture.Image && !picture.Image->isNull() ? picture.Image : nullptr;
  const int w = !base ? 0 : bg.image_size.width > 0 ? bg.image_size.width : base->width();
  const int h = !base ? 0 : bg.image_size.height > 0 ? bg.image_size.height : base->height();
  const QRect box = grid.Rect(QRect(bg.position_x, bg.position_y, w, h));
  const QImage* source = base ? &AtRatio(picture.Path, *base, Ratio) : nullptr;
  webgrid::DeviceSpace space(P);
  if (bg.color.alpha) P.fillRect(clip, ToQColor(bg.color));
  if (!source || box.width() <= 0 || box.height() <= 0) return;
  const QImage tile =
      source->size() == box.size()
          ? *source
          : source->scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  P.setClipRect(clip, Qt::IntersectClip);
  const int x0 = box.left(), y0 = box.top(), tw = box.width(), th = box.height();
  switch (bg.repeat) {
    case litehtml::background_repeat_no_repeat:
      P.drawImage(QPoint(x0, y0), tile);
      break;
    case litehtml::background_repeat_repeat_x:
      for (int x = x0 - ((x0 - clip.left()) / tw + 1) * tw; x < clip.right() + 1; x += tw)
        P.drawImage(QPoint(x, y0), tile);
      break;
    case litehtml::background_repeat_repeat_y:
      for (int y = y0 - ((y0 - clip.top()) / th + 1) * th; y < clip.bottom() + 1; y += th)
        P.drawImage(QPoint(x0, y), tile);
      break;
    default:
      P.drawTiledPixmap(
          clip, QPixmap::fromImage(tile),
          QPoint(((clip.left() - x0) % tw + tw) % tw, ((clip.top() - y0) % th + th) % th));
  }
}

namespace {

// One side of a box's border as a browser draws it; sides meet at a diagonal only in the
// corner pixels, which here go to the top and bottom sides.
void DrawSide(QPainter* P, const litehtml::border& B, const QRect& Area, bool Horizontal) {
  if (B.width <= 0 || Area.isEmpty()) return;
  if (B.style == litehtml::border_style_none || B.style == litehtml::border_style_hidden) return;
  QColor c = ToQColor(B.color);
  switch (B.style) {
    case litehtml::border_style_dotted:
    case litehtml::border_style_dashed: {
      const int dash = B.style == litehtml::border_style_dotted ? B.width : B.width * 3;
      const int length = Horizontal ? Area.width() : Area.height();
      for (int at = 0; at < length; at += dash * 2) {
        const int n = std::min(dash, length - at);
        P->fillRect(Horizontal ? QRect(Area.left() + at, Area.top(), n, Area.height())
                               : QRect(Area.left(), Area.top() + at, Area.width(), n),
                    c);
      }
      return;
    }
    case litehtml::border_style_double: {
      if (B.width < 3) break;
      const int line = (B.width + 1) / 3;
      if (Horizontal) {
        P->fillRect(QRect(Area.left(), Area.top(), Area.width(), line), c);
        P->fillRect(QRect(Area.left(), Area.bottom() + 1 - line, Area.width(), line), c);
      } else {
        P->fillRect(QRect(Area.left(), Area.top(), line, Area.height()), c);
        P->fillRect(QRect(Area.right() + 1 - line, Area.top(), line, Area.height()), c);
      }
      return;
    }
    default:
      break;
  }
  P->fillRect(Area, c);
}

QColor Shade(const litehtml::web_color& C, bool Dark) {
  const QColor c = ToQColor(C);
  return Dark ? c.darker(150) : c.lighter(130);
}

}  // namespace

void QtWebContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                  const litehtml::position& draw_pos, bool) {
  QPainter* p = PainterOf(hdc);
  if (!p) return;
  const int x = draw_pos.x, y = draw_pos.y, w = draw_pos.width, h = draw_pos.height;
  litehtml::border top = borders.top, bottom = borders.bottom, left = borders.left,
                   right = borders.right;
  // Inset and outset: the lit and shaded halves of a bevel.
  auto bevel = [](litehtml::border& b, bool dark) {
    if (b.style == litehtml::border_style_inset || b.style == litehtml::border_style_outset ||
        b.style == litehtml::border_style_groove || b.style == litehtml::border_style_ridge) {
      const QColor c = Shade(b.color, dark);
      b.color = litehtml::web_color(static_cast<litehtml::byte>(c.red()),
                                    static_cast<litehtml::byte>(c.green()),
                                    static_cast<litehtml::byte>(c.blue()));
      b.style = litehtml::border_style_solid;
    }
  };
  const bool inset = top.style == litehtml::border_style_inset;
  bevel(top, inset);
  bevel(left, inset);
  bevel(bottom, !inset);
  bevel(right, !inset);
  if (webgrid::RatioOf(*p) != 1) {
    // Each side in whole device pixels from the box's outer edge, a width the same on every
    // side and every box: at 1.5x a one-pixel border is one device pixel wherever it lies.
    const webgrid::DeviceGrid grid(*p);
    const QRect d = grid.Rect(QRect(x, y, w, h));
    for (litehtml::border* b : {&left, &right, &top, &bottom}) b->width = grid.Width(b->width);
    left.width = std::min(left.width, d.width());
    right.width = std::min(right.width, d.width());
    top.width = std::min(top.width, d.height());
    bottom.width = std::min(bottom.width, d.height());
    webgrid::DeviceSpace space(*p);
    DrawSide(p, left, QRect(d.left(), d.top(), left.width, d.height()), false);
    DrawSide(p, right, QRect(d.right() + 1 - right.width, d.top(), right.width, d.height()), false);
    DrawSide(p, top, QRect(d.left(), d.top(), d.width(), top.width), true);
    DrawSide(p, bottom, QRect(d.left(), d.bottom() + 1 - bottom.width, d.width(), bottom.width),
             true);
    return;
  }
  DrawSide(p, left, QRect(x, y, left.width, h), false);
  DrawSide(p, right, QRect(x + w - right.width, y, right.width, h), false);
  DrawSide(p, top, QRect(x, y, w, top.width), true);
  DrawSide(p, bottom, QRect(x, y + h - bottom.width, w, bottom.width), true);
}

void QtWebContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
  QString s = QString::fromUtf8(text);
  switch (tt) {
    case litehtml::text_transform_uppercase:
      s = s.toUpper();
      break;
    case litehtml::text_transform_lowercase:
      s = s.toLower();
      break;
    case litehtml::text_transform_capitalize:
      if (!s.isEmpty()) s[0] = s[0].toUpper();
      break;
    default:
      return;
  }
  text = s.toStdString();
}

std::unique_ptr<WebContainer> MakeDrawingContainer() {
  return std::make_unique<QtWebContainer>();
}
