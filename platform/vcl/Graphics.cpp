#include "platform/vcl/Graphics.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/vcl/private/Surface.h"

// ---- fonts -------------------------------------------------------------------------------

int TFont::Size() const {
  // Points at 96 pixels per inch, rounded as the platform rounds them.
  return static_cast<int>(std::lround(-FHeight * 72.0 / 96.0));
}

void TFont::SetSize(int Points) {
  FHeight = -static_cast<int>(std::lround(Points * 96.0 / 72.0));
}

namespace {

// The Windows font names the program asks for, and the installed families that stand in for
// them: Liberation Sans has Arial's metrics; DejaVu Sans has every glyph "Symbol" is used for.
const std::map<std::string, QString>& FontFamilies() {
  static const std::map<std::string, QString> families = {
      {"ms sans serif", "Liberation Sans"},
      {"arial", "Liberation Sans"},
      {"symbol", "DejaVu Sans"},
      {"times new roman", "Liberation Serif"},
      {"courier new", "Liberation Mono"},
  };
  return families;
}

}  // namespace

namespace {

QFont MakeQFont(const TFont& Font) {
  std::string key = Font.Name();
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  auto it = FontFamilies().find(key);
  QFont f(it != FontFamilies().end() ? it->second : QString::fromStdString(Font.Name()));
  int h = Font.Height();
  // A positive height is the whole cell; the character height is about four fifths of it.
  int px = h < 0 ? -h : (h > 0 ? std::max(1, h * 4 / 5) : 11);
  f.setPixelSize(px);
  f.setBold(Font.Style() & fsBold);
  f.setItalic(Font.Style() & fsItalic);
  f.setUnderline(Font.Style() & fsUnderline);
  f.setStrikeOut(Font.Style() & fsStrikeOut);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

struct CachedFont {
  QFont Font;
  QFontMetrics Metrics;
};

// Painting asks for the same few fonts over and over; finding a font is not cheap.
const CachedFont& FindFont(const TFont& Font) {
  static std::map<std::tuple<std::string, int, TFontStyles>, CachedFont> cache;
  const auto key = std::make_tuple(Font.Name(), Font.Height(), Font.Style());
  auto it = cache.find(key);
  if (it == cache.end()) {
    QFont f = MakeQFont(Font);
    it = cache.emplace(key, CachedFont{f, QFontMetrics(f)}).first;
  }
  return it->second;
}

}  // namespace

QFont ToQFont(const TFont& Font) {
  return FindFont(Font).Font;
}

// ---- canvas ------------------------------------------------------------------------------

QRegion CanvasSurface::EffectiveClip() const {
  QRegion clip = BaseClip ? BaseClip() : QRegion();
  if (Painting) clip &= PaintClip;
  return clip - Excluded;
}

namespace {

// Runs one drawing operation on the canvas's surface, clipped and translated, and reports
// the area it may have touched.
template <class Fn>
void Paint(CanvasSurface& s, const QRect& bounds, Fn&& draw) {
  QImage* image = s.Target ? s.Target() : nullptr;
  if (!image || image->isNull()) return;
  QPoint origin = s.Origin ? s.Origin() : QPoint();
  QRegion clip = s.EffectiveClip() & QRegion(bounds.translated(origin));
  if (clip.isEmpty()) return;
  {
    QPainter p(image);
    p.setClipRegion(clip);
    p.translate(origin);
    draw(p);
  }
  if (s.Changed) s.Changed(clip.boundingRect());
}

}  // namespace

TCanvas::TCanvas() : FSurface(std::make_unique<CanvasSurface>()) {}
TCanvas::~TCanvas() = default;

CanvasSurface& TCanvas::Surface() {
  return *FSurface;
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  if (X2 < X1) std::swap(X1, X2);
  if (Y2 < Y1) std::swap(Y1, Y2);
  const int w = X2 - X1, h = Y2 - Y1;
  if (w <= 0 || h <= 0) return;
  Paint(*FSurface, QRect(X1, Y1, w, h), [&](QPainter& p) {
    const bool framed = FPen.Style != psClear;
    if (FBrush.Style != bsClear) {
      // Without a pen the fill stops one pixel short on the right and at the bottom.
      QRect inner = framed ? QRect(X1 + 1, Y1 + 1, w - 2, h - 2) : QRect(X1, Y1, w - 1, h - 1);
      if (inner.width() > 0 && inner.height() > 0) p.fillRect(inner, ToQColor(FBrush.Color));
    }
    if (framed) {
      QPen pen(ToQColor(FPen.Color));
      pen.setWidth(0);
      pen.setCosmetic(true);
      if (FPen.Style == psDash) pen.setStyle(Qt::DashLine);
      if (FPen.Style == psDot) pen.setStyle(Qt::DotLine);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRect(X1, Y1, w - 1, h - 1));
    }
  });
}

void TCanvas::FillRect(const TRect& R) {
  if (R.IsEmpty() || FBrush.Style == bsClear) return;
  Paint(*FSurface, ToQRect(R),
        [&](QPainter& p) { p.fillRect(ToQRect(R), ToQColor(FBrush.Color)); });
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  TextRect(TRect{X, Y, X + TextWidth(Text), Y + TextHeight(Text)}, X, Y, Text);
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const std::string& Text) {
  if (Text.empty() || R.IsEmpty()) return;
  const CachedFont& cached = FindFont(FFont);
  const QFont& font = cached.Font;
  const QFontMetrics& fm = cached.Metrics;
  const QString text = QString::fromStdString(Text);
  Paint(*FSurface, ToQRect(R), [&](QPainter& p) {
    p.setClipRect(ToQRect(R), Qt::IntersectClip);
    if (FBrush.Style != bsClear)
      p.fillRect(QRect(X, Y, fm.horizontalAdvance(text), fm.height()), ToQColor(FBrush.Color));
    p.setFont(font);
    p.setPen(ToQColor(FFont.Color()));
    p.drawText(QPoint(X, Y + fm.ascent()), text);
  });
}

int TCanvas::TextWidth(const std::string& Text) {
  return FindFont(FFont).Metrics.horizontalAdvance(QString::fromStdString(Text));
}

int TCanvas::TextHeight(const std::string&) {
  return FindFont(FFont).Metrics.height();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect) {
  if (Dest.IsEmpty() || SourceRect.IsEmpty()) return;
  CanvasSurface& src = Source.Surface();
  QImage* srcImage = src.Target ? src.Target() : nullptr;
  if (!srcImage || srcImage->isNull()) return;
  QPoint srcOrigin = src.Origin ? src.Origin() : QPoint();
  const QRect from = ToQRect(SourceRect).translated(srcOrigin);
  // Copying within one surface reads the pixels as they were before the copy began.
  QImage* target = FSurface->Target ? FSurface->Target() : nullptr;
  const QImage piece = target == srcImage ? srcImage->copy(from) : QImage();
  const QImage& source = piece.isNull() ? *srcImage : piece;
  const QRect sourceArea = piece.isNull() ? from : piece.rect();
  Paint(*FSurface, ToQRect(Dest), [&](QPainter& p) {
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (Dest.Width() == SourceRect.Width() && Dest.Height() == SourceRect.Height())
      p.drawImage(QPoint(Dest.Left, Dest.Top), source, sourceArea);
    else
      p.drawImage(ToQRect(Dest), source, sourceArea);
  });
}

void TCanvas::Draw(int X, int Y, TBitmap& Bitmap) {
  if (Bitmap.Empty()) return;
  CopyRect(Bounds(X, Y, Bitmap.Width(), Bitmap.Height()), Bitmap.Canvas(),
           Rect(0, 0, Bitmap.Width(), Bitmap.Height()));
}

TColor TCanvas::Pixel(int X, int Y) {
  QImage* image = FSurface->Target ? FSurface->Target() : nullptr;
  if (!image || image->isNull()) return 0;
  QPoint at = QPoint(X, Y) + (FSurface->Origin ? FSurface->Origin() : QPoint());
  if (!image->rect().contains(at)) return 0;
  return FromQRgb(image->pixel(at));
}

void TCanvas::ExcludeClipRect(int Left, int Top, int Right, int Bottom) {
  if (Right <= Left || Bottom <= Top) return;
  QPoint origin = FSurface->Origin ? FSurface->Origin() : QPoint();
  FSurface->Excluded += QRect(Left, Top, Right - Left, Bottom - Top).translated(origin);
}

int TCanvas::SaveDC() {
  FSurface->Stack.push_back({FPen, FBrush, FFont, FSurface->Excluded});
  return static_cast<int>(FSurface->Stack.size());
}

bool TCanvas::RestoreDC(int Saved) {
  auto& stack = FSurface->Stack;
  // Negative numbers count back from the latest save, as the platform's do.
  int index = Saved < 0 ? static_cast<int>(stack.size()) + Saved + 1 : Saved;
  if (index < 1 || index > static_cast<int>(stack.size())) return false;
  const CanvasSurface::Saved state = stack[static_cast<std::size_t>(index - 1)];
  stack.resize(static_cast<std::size_t>(index - 1));
  FPen = state.Pen;
  FBrush = state.Brush;
  FFont = state.Font;
  FSurface->Excluded = state.Excluded;
  return true;
}

// ---- bitmaps -----------------------------------------------------------------------------

TBitmap::TBitmap() : FImage(std::make_unique<Image>()) {
  CanvasSurface& s = FCanvas.Surface();
  s.Target = [this]() -> QImage* {
    if (Empty()) return nullptr;
    QImage& px = FImage->Pixels;
    if (px.isNull() || px.width() != FWidth || px.height() != FHeight) {
      px = QImage(FWidth, FHeight, QImage::Format_RGB32);
      px.fill(Qt::white);
    }
    return &px;
  };
  s.BaseClip = [this]() { return QRegion(0, 0, FWidth, FHeight); };
}

TBitmap::~TBitmap() = default;

TCanvas& TBitmap::Canvas() {
  return FCanvas;
}

TBitmap::Image& TBitmap::Pixels() {
  FCanvas.Surface().Target();
  return *FImage;
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  if (AWidth == FWidth && AHeight == FHeight) return;
  QImage old = FImage->Pixels;
  FWidth = AWidth;
  FHeight = AHeight;
  FImage->Pixels = QImage();
  if (!old.isNull() && !Empty()) {
    // Keep what fits of the old picture, as the platform does when a bitmap is resized.
    QImage* px = FCanvas.Surface().Target();
    QPainter p(px);
    p.drawImage(0, 0, old);
  }
}

void TBitmap::FreeImage() {
  FImage->Pixels = QImage();
}

bool TBitmap::HasImage() const {
  return !FImage->Pixels.isNull();
}

namespace {

std::uint32_t U32(const QByteArray& b, int at) {
  auto u = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}
std::uint16_t U16(const QByteArray& b, int at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    (static_cast<unsigned char>(b[at + 1]) << 8));
}

// Checks the headers before Qt decodes the pixels: Qt's reader accepts some files that end
// early and fills the missing rows, where the platform refuses them.
bool LooksLikeCompleteBitmap(const QByteArray& data) {
  if (data.size() < 26 || data[0] != 'B' || data[1] != 'M') return false;
  const std::uint32_t offBits = U32(data, 10);
  const std::uint32_t headerSize = U32(data, 14);
  if (offBits > static_cast<std::uint32_t>(data.size())) return false;
  if (headerSize == 12) return true;  // the old OS/2 header: leave the rest to the decoder
  if (headerSize < 40 || data.size() < 14 + 40) return false;
  const std::int32_t width = static_cast<std::int32_t>(U32(data, 18));
  const std::int32_t height = static_cast<std::int32_t>(U32(data, 22));
  const std::uint16_t bits = U16(data, 28);
  const std::uint32_t compression = U32(data, 30);
  if (width <= 0 || height == 0) return false;
  if (compression == 0 || compression == 3) {  // uncompressed rows (3: with bit-field masks)
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
    const std::uint64_t rows =
        static_cast<std::uint64_t>(height < 0 ? -static_cast<std::int64_t>(height) : height);
    return offBits + stride * rows <= static_cast<std::uint64_t>(data.size());
  }
  return true;
}

}  // namespace

void TBitmap::LoadFromFile(const std::string& FileName) {
  QFile file(QString::fromStdString(FileName));
  if (!file.open(QIODevice::ReadOnly))
    throw EInOutError("Cannot open file \"" + FileName + "\": " + file.errorString().toStdString(),
                      2);
  const QByteArray data = file.readAll();
  QImage image;
  if (!LooksLikeCompleteBitmap(data) || !image.loadFromData(data, "BMP"))
    throw EInvalidGraphic("Bitmap image is not valid");
  FImage->Pixels = image.convertToFormat(QImage::Format_RGB32);
  FWidth = image.width();
  FHeight = image.height();
}

bool FileExists(const std::string& FileName) {
  QFileInfo info(QString::fromStdString(FileName));
  return info.exists() && info.isFile();
}
