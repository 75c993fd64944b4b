// Drawing on the layer's pixels with QPainter, Qt's fonts, and Qt's BMP decoder.

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/vcl/FontNames.h"
#include "platform/vcl/Toolkit.h"
#include "platform/vcl/qt/QtBackend.h"

namespace qtbackend {

QRegion ToQRegion(const TRegion& R) {
  if (R.IsRect()) return QRegion(ToQRect(R.BoundsRect()));
  std::vector<QRect> rects;
  R.ForEachRect([&](const TRect& r) { rects.push_back(ToQRect(r)); });
  QRegion out;
  out.setRects(rects.data(), static_cast<int>(rects.size()));
  return out;
}

TRegion FromQRegion(const QRegion& R) {
  TRegion out;
  for (const QRect& r : R) out |= FromQRect(r);
  return out;
}

QImage& ImageOf(TPixels& Pixels) {
  // Qt makes a paint engine for each image it paints on and keeps it with the image: the
  // images over the few pixel stores drawn on most (the back buffers, the kit's scratch
  // bitmaps) are kept, so that each drawing operation does not make one afresh. An image
  // over pixels since freed is only a view, never drawn on again unless the same memory of
  // the same size is drawn on.
  struct View {
    const void* Bits;
    int Width, Height;
    double Ratio;
    QImage Image;
  };
  static std::vector<View> views;
  static QImage none;
  if (Pixels.IsNull()) return none = QImage();
  const void* bits = Pixels.Line(0);
  for (std::size_t i = 0; i < views.size(); ++i)
    if (views[i].Bits == bits && views[i].Width == Pixels.Width() &&
        views[i].Height == Pixels.Height() && views[i].Ratio == Pixels.Ratio()) {
      // The latest used first.
      std::rotate(views.begin(), views.begin() + static_cast<std::ptrdiff_t>(i),
                  views.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return views.front().Image;
    }
  constexpr std::size_t Kept = 8;
  if (views.size() == Kept) views.pop_back();
  QImage image(reinterpret_cast<uchar*>(Pixels.Line(0)), Pixels.Width(), Pixels.Height(),
               Pixels.Width() * 4, QImage::Format_RGB32);
  if (Pixels.Ratio() != 1) image.setDevicePixelRatio(Pixels.Ratio());
  views.insert(views.begin(),
               View{bits, Pixels.Width(), Pixels.Height(), Pixels.Ratio(), std::move(image)});
  return views.front().Image;
}

QImage ImageOf(const TPixels& Pixels) {
  if (Pixels.IsNull()) return QImage();
  QImage image(reinterpret_cast<const uchar*>(Pixels.Line(0)), Pixels.Width(), Pixels.Height(),
               Pixels.Width() * 4, QImage::Format_RGB32);
  if (Pixels.Ratio() != 1) image.setDevicePixelRatio(Pixels.Ratio());
  return image;
}

namespace {

// A device rectangle in the logical coordinates of a painter scaled by Ratio.
QRectF LogicalOfDevice(const TRect& Device, double Ratio) {
  return QRectF(Device.Left / Ratio, Device.Top / Ratio, Device.Width() / Ratio,
                Device.Height() / Ratio);
}

QFont MakeQFont(const TFont& Font) {
  QFont f(QString::fromStdString(InstalledFamily(Font.Name())));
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

// Texts longer than this are measured afresh each time; the widths of at most MaxKeptWidths
// texts are kept for each font.
constexpr std::size_t MaxKeptWidthText = 64;
constexpr std::size_t MaxKeptWidths = 4096;

struct CachedFont {
  QFont Font;
  QFontMetrics Metrics;
  // The cells measure and draw the same few texts at every paint, and shaping a text is most
  // of what measuring it costs.
  mutable std::unordered_map<std::string, int> Widths;

  int Width(const std::string& Text) const {
    if (const auto kept = Widths.find(Text); kept != Widths.end()) return kept->second;
    const int width = Metrics.horizontalAdvance(QString::fromStdString(Text));
    if (Text.size() <= MaxKeptWidthText) {
      if (Widths.size() >= MaxKeptWidths) Widths.clear();
      Widths.emplace(Text, width);
    }
    return width;
  }
};

// Painting asks for the same few fonts over and over.
const CachedFont& FindFont(const TFont& Font) {
  static std::map<std::tuple<std::string, int, TFontStyles>, CachedFont> cache;
  const auto key = std::make_tuple(Font.Name(), Font.Height(), Font.Style());
  auto it = cache.find(key);
  if (it == cache.end()) {
    QFont f = MakeQFont(Font);
    it = cache.emplace(key, CachedFont{f, QFontMetrics(f), {}}).first;
  }
  return it->second;
}

// At a whole ratio every logical edge falls on a device pixel's edge: the clip is a region,
// which the painter keeps as rectangles (a path it rasterises at every drawing).
bool WholeRatio(const TPixels& Pixels) {
  return Pixels.Ratio() == std::floor(Pixels.Ratio());
}

// The clip as a path whose edges fall on the device pixels the logical ones start at, so
// that a painter scaled by the image's ratio neither leaves nor overdraws a device pixel there.
QPainterPath DeviceAlignedPath(const TRegion& Clip, const TPixels& Pixels) {
  QPainterPath path;
  Clip.ForEachRect(
      [&](const TRect& r) { path.addRect(LogicalOfDevice(Pixels.DeviceRect(r), Pixels.Ratio())); });
  return path;
}

// A painter on the target's pixels in their logical coordinates (the image carries the
// ratio), clipped to its clip and translated to its origin.
class TargetPainter {
 public:
  explicit TargetPainter(const backend::DrawTarget& To) : FPainter(&ImageOf(To.Pixels)) {
    if (!WholeRatio(To.Pixels))
      FPainter.setClipPath(DeviceAlignedPath(To.Clip, To.Pixels));
    else if (To.Clip.IsRect())
      FPainter.setClipRect(ToQRect(To.Clip.BoundsRect()));
    else
      FPainter.setClipRegion(ToQRegion(To.Clip));
    FPainter.translate(To.Origin.X, To.Origin.Y);
  }
  QPainter& operator*() { return FPainter; }
  QPainter* operator->() { return &FPainter; }

 private:
  QPainter FPainter;
};

}  // namespace

const QFont& FontOf(const TFont& Font) {
  return FindFont(Font).Font;
}

namespace {

// The logical pixels a one-pixel frame of R covers, piece by piece: the whole sides for a
// solid pen, the dashes or dots for the others (Qt's patterns for a one-pixel pen).
std::vector<TRect> FramePieces(const TRect& R, TPenStyle Style) {
  const std::vector<TRect> sides = {
      {R.Left, R.Top, R.Right, R.Top + 1},
      {R.Right - 1, R.Top + 1, R.Right, R.Bottom},
      {R.Left, R.Bottom - 1, R.Right - 1, R.Bottom},
      {R.Left, R.Top + 1, R.Left + 1, R.Bottom - 1},
  };
  if (Style != psDash && Style != psDot) return sides;
  const int on = Style == psDash ? 4 : 1, period = on + 2;
  std::vector<TRect> pieces;
  for (const TRect& side : sides) {
    const bool across = side.Height() == 1;
    const int length = across ? side.Width() : side.Height();
    for (int at = 0; at < length; at += period) {
      const int end = std::min(length, at + on);
      pieces.push_back(across ? TRect{side.Left + at, side.Top, side.Left + end, side.Bottom}
                              : TRect{side.Left, side.Top + at, side.Right, side.Top + end});
    }
  }
  return pieces;
}

// At a ratio other than 1 the frame is filled on whole device pixels: a stroke at a
// fractional scale would cover half pixels and blend them.
void FrameOnDevicePixels(const backend::DrawTarget& To, const TRect& R, const TPen& Pen) {
  const std::uint32_t value = PixelOfColor(Pen.Color);
  for (const TRect& piece : FramePieces(OffsetRect(R, To.Origin.X, To.Origin.Y), Pen.Style)) {
    const TRegion part = To.Clip & piece;
    part.ForEachRect([&](const TRect& r) { To.Pixels.Fill(r, value); });
  }
}

}  // namespace

void FrameRect(const backend::DrawTarget& To, const TRect& R, const TPen& Pen) {
  if (To.Pixels.Ratio() != 1) return FrameOnDevicePixels(To, R, Pen);
  TargetPainter p(To);
  QPen pen(ToQColor(Pen.Color));
  pen.setWidth(0);
  pen.setCosmetic(true);
  if (Pen.Style == psDash) pen.setStyle(Qt::DashLine);
  if (Pen.Style == psDot) pen.setStyle(Qt::DotLine);
  p->setPen(pen);
  p->setBrush(Qt::NoBrush);
  p->drawRect(QRect(R.Left, R.Top, R.Width() - 1, R.Height() - 1));
}

void DrawText(const backend::DrawTarget& To, const TRect& Cut, TPoint At, const TFont& Font,
              const std::string& Text, const TBrush& Back) {
  const CachedFont& cached = FindFont(Font);
  const QString text = QString::fromStdString(Text);
  TargetPainter p(To);
  const bool filled = Back.Style != bsClear;
  const QRect cell =
      filled ? QRect(At.X, At.Y, cached.Width(Text), cached.Metrics.height()) : QRect();
  if (To.Pixels.Ratio() != 1) {
    const TRegion cut = To.Clip & OffsetRect(Cut, To.Origin.X, To.Origin.Y);
    if (WholeRatio(To.Pixels))
      p->setClipRect(ToQRect(Cut), Qt::IntersectClip);
    else
      p->setClipPath(DeviceAlignedPath(cut, To.Pixels).translated(-To.Origin.X, -To.Origin.Y));
    if (filled) {
      const TRegion back = cut & OffsetRect(FromQRect(cell), To.Origin.X, To.Origin.Y);
      back.ForEachRect([&](const TRect& r) { To.Pixels.Fill(r, PixelOfColor(Back.Color)); });
    }
  } else {
    p->setClipRect(ToQRect(Cut), Qt::IntersectClip);
    if (filled) p->fillRect(cell, ToQColor(Back.Color));
  }
  p->setFont(cached.Font);
  p->setPen(ToQColor(Font.Color()));
  p->drawText(QPoint(At.X, At.Y + cached.Metrics.ascent()), text);
}

void StretchPixels(const backend::DrawTarget& To, const TRect& Dest, const TPixels& Source,
                   const TRect& From) {
  TargetPainter p(To);
  p->setCompositionMode(QPainter::CompositionMode_Source);
  if (To.Pixels.Ratio() == 1 && Source.Ratio() == 1) {
    p->drawImage(ToQRect(Dest), ImageOf(Source), ToQRect(From));
    return;
  }
  // A picture of another ratio than the target's is a picture scaled: smoothly, and onto the
  // whole device pixels the logical destination covers.
  p->setRenderHint(QPainter::SmoothPixmapTransform);
  const TRect device = To.Pixels.DeviceRect(OffsetRect(Dest, To.Origin.X, To.Origin.Y));
  p->translate(-To.Origin.X, -To.Origin.Y);
  p->drawImage(LogicalOfDevice(device, To.Pixels.Ratio()), ImageOf(Source),
               QRectF(ToQRect(Source.DeviceRect(From))));
}

int TextWidth(const TFont& Font, const std::string& Text) {
  return FindFont(Font).Width(Text);
}

int TextHeight(const TFont& Font) {
  return FindFont(Font).Metrics.height();
}

bool DecodeBmp(const unsigned char* Bytes, std::size_t Size, TPixels& Out) {
  QImage image;
  if (!image.loadFromData(Bytes, static_cast<int>(Size), "BMP")) return false;
  image = image.convertToFormat(QImage::Format_RGB32);
  TPixels pixels(image.width(), image.height(), clBlack);
  for (int y = 0; y < image.height(); ++y)
    std::copy_n(reinterpret_cast<const std::uint32_t*>(image.constScanLine(y)), image.width(),
                pixels.Line(y));
  Out = std::move(pixels);
  return true;
}

}  // namespace qtbackend
