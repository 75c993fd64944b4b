#include "platform/vcl/Graphics.h"

#include <endian.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <future>
#include <system_error>
#include <vector>

#include "platform/vcl/Toolkit.h"
#include "platform/vcl/private/Surface.h"

// ---- fonts -------------------------------------------------------------------------------

int TFont::Size() const {
  // Points at 96 pixels per inch, rounded as the platform rounds them.
  return static_cast<int>(std::lround(-FHeight * 72.0 / 96.0));
}

void TFont::SetSize(int Points) {
  FHeight = -static_cast<int>(std::lround(Points * 96.0 / 72.0));
}

// ---- canvas ------------------------------------------------------------------------------

TRegion CanvasSurface::EffectiveClip() const {
  // The area a paint cycle gives lies inside the surface's base clip already: it is worked
  // out from it once for the whole paint.
  TRegion clip = Painting ? PaintClip : BaseClip ? BaseClip() : TRegion();
  if (!Excluded.IsEmpty()) clip -= Excluded;
  return clip;
}

void CanvasSurface::BeginPaint(const TRegion& Area) {
  Painting = true;
  PaintClip = Area;
  Excluded = TRegion();
  Stack.clear();
}

void CanvasSurface::EndPaint() {
  Painting = false;
  PaintClip = TRegion();
  Excluded = TRegion();
  Stack.clear();
}

namespace {

TPoint OriginOf(const CanvasSurface& S) {
  return S.Origin ? S.Origin() : TPoint{};
}

// Runs one drawing operation on the canvas's surface, clipped to the part of Bounds it may
// draw on, and reports the area it may have touched.
template <class Fn>
void DrawOnSurface(CanvasSurface& S, const TRect& Bounds, Fn&& DrawOn) {
  TPixels* pixels = S.Target ? S.Target() : nullptr;
  if (!pixels || pixels->IsNull()) return;
  const TPoint origin = OriginOf(S);
  const TRegion clip =
      S.EffectiveClip() & IntersectRect(OffsetRect(Bounds, origin.X, origin.Y), pixels->Rect());
  if (clip.IsEmpty()) return;
  DrawOn(backend::DrawTarget{*pixels, origin, clip});
  if (S.Changed) S.Changed(clip.BoundsRect());
}

void FillPixels(const backend::DrawTarget& To, TColor Color) {
  const std::uint32_t value = PixelOfColor(Color);
  To.Clip.ForEachRect([&](const TRect& r) { To.Pixels.Fill(r, value); });
}

// A copy of the same size, pixel for pixel, rectangle by rectangle of the clip. Pixels
// outside the source read as nothing drawn.
void CopyPixels(CanvasSurface& S, const TRect& Dest, const TPixels& Source, const TRect& From) {
  const TPoint shift{From.Left - Dest.Left, From.Top - Dest.Top};
  const TRect readable = OffsetRect(IntersectRect(From, Source.Rect()), -shift.X, -shift.Y);
  DrawOnSurface(S, IntersectRect(Dest, readable), [&](const backend::DrawTarget& To) {
    To.Clip.ForEachRect([&](const TRect& r) {
      const int sx = r.Left - To.Origin.X + shift.X;
      for (int y = r.Top; y < r.Bottom; ++y)
        std::copy_n(Source.Line(y - To.Origin.Y + shift.Y) + sx, r.Width(),
                    To.Pixels.Line(y) + r.Left);
    });
  });
}

// Where device pixel I of N lands among M: the nearest, the first and the last of N on the
// first and the last of M.
int Along(int I, int N, int M) {
  if (N == M) return I;
  if (N <= 1) return 0;
  return static_cast<int>((2LL * I * (M - 1) + (N - 1)) / (2LL * (N - 1)));
}

// The mapping below when both device rectangles are of one size (at a whole ratio, every copy
// of the same logical size): row by row, a plain copy where the source has the pixels and its
// edge repeated where it has not, as the mapping clamps them.
void CopyDeviceRows(const backend::DrawTarget& Target, const TRect& To, const TPixels& Source,
                    const TRect& From) {
  const int dx = From.Left - To.Left, dy = From.Top - To.Top;
  Target.Clip.ForEachRect([&](const TRect& r) {
    const TRect d = IntersectRect(Target.Pixels.DeviceRect(r), To);
    if (d.IsEmpty()) return;
    const int inLeft = std::clamp(-dx, d.Left, d.Right);
    const int inRight = std::clamp(Source.Width() - dx, inLeft, d.Right);
    for (int y = d.Top; y < d.Bottom; ++y) {
      const std::uint32_t* in = Source.Line(std::clamp(y + dy, 0, Source.Height() - 1));
      std::uint32_t* out = Target.Pixels.Line(y);
      std::fill(out + d.Left, out + inLeft, in[0]);
      std::copy(in + inLeft + dx, in + inRight + dx, out + inLeft);
      std::fill(out + inRight, out + d.Right, in[Source.Width() - 1]);
    }
  });
}

// A copy of the same size between pixels of one ratio other than 1, device pixel for device
// pixel. At a fractional ratio the same logical width may cover one device pixel more or
// less at the destination than at the source (DeviceCoord(X + W) - DeviceCoord(X) against
// DeviceCoord(W)); then the device rectangles are mapped edge to edge, nearest pixel, never
// a blend: a frame stays on the edges, and neighbouring copies meet without a seam. A single
// row or column is repeated or left out that way, where a mapping logical pixel by logical
// pixel would bend the text at every other pixel.
void CopyDevicePixels(CanvasSurface& S, const TRect& Dest, const TPixels& Source,
                      const TRect& From) {
  const TPoint shift{From.Left - Dest.Left, From.Top - Dest.Top};
  const TRect readable = OffsetRect(IntersectRect(From, Source.Rect()), -shift.X, -shift.Y);
  const TRect from = Source.DeviceRect(From);
  if (from.IsEmpty() || Source.IsNull()) return;
  DrawOnSurface(S, IntersectRect(Dest, readable), [&](const backend::DrawTarget& To) {
    const TRect to = To.Pixels.DeviceRect(OffsetRect(Dest, To.Origin.X, To.Origin.Y));
    if (to.IsEmpty()) return;
    if (to.Width() == from.Width() && to.Height() == from.Height())
      return CopyDeviceRows(To, to, Source, from);
    std::vector<int> columns(static_cast<std::size_t>(to.Width()));
    for (int i = 0; i < to.Width(); ++i)
      columns[static_cast<std::size_t>(i)] =
          std::clamp(from.Left + Along(i, to.Width(), from.Width()), 0, Source.Width() - 1);
    std::vector<int> rows(static_cast<std::size_t>(to.Height()));
    for (int i = 0; i < to.Height(); ++i)
      rows[static_cast<std::size_t>(i)] =
          std::clamp(from.Top + Along(i, to.Height(), from.Height()), 0, Source.Height() - 1);
    To.Clip.ForEachRect([&](const TRect& r) {
      const TRect d = IntersectRect(To.Pixels.DeviceRect(r), to);
      for (int y = d.Top; y < d.Bottom; ++y) {
        const std::uint32_t* in = Source.Line(rows[static_cast<std::size_t>(y - to.Top)]);
        std::uint32_t* out = To.Pixels.Line(y);
        for (int x = d.Left; x < d.Right; ++x)
          out[x] = in[columns[static_cast<std::size_t>(x - to.Left)]];
      }
    });
  });
}

// The pixels to read From in for a copy onto pixels of Ratio (see CanvasSurface::Source).
const TPixels* ReadablePixels(CanvasSurface& S, double Ratio, TRect* From) {
  if (S.Source) return S.Source(Ratio, From);
  return S.Target ? S.Target() : nullptr;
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
  const bool framed = FPen.Style != psClear;
  if (FBrush.Style != bsClear) {
    // Without a pen the fill stops one pixel short on the right and at the bottom.
    const TRect inner =
        framed ? TRect{X1 + 1, Y1 + 1, X2 - 1, Y2 - 1} : TRect{X1, Y1, X2 - 1, Y2 - 1};
    if (!inner.IsEmpty())
      DrawOnSurface(*FSurface, inner,
                    [&](const backend::DrawTarget& To) { FillPixels(To, FBrush.Color); });
  }
  if (framed)
    DrawOnSurface(*FSurface, TRect{X1, Y1, X2, Y2}, [&](const backend::DrawTarget& To) {
      Toolkit().FrameRect(To, {X1, Y1, X2, Y2}, FPen);
    });
}

void TCanvas::FillRect(const TRect& R) {
  if (R.IsEmpty() || FBrush.Style == bsClear) return;
  DrawOnSurface(*FSurface, R, [&](const backend::DrawTarget& To) { FillPixels(To, FBrush.Color); });
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  TextRect(TRect{X, Y, X + TextWidth(Text), Y + TextHeight(Text)}, X, Y, Text);
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const std::string& Text) {
  if (Text.empty() || R.IsEmpty()) return;
  DrawOnSurface(*FSurface, R, [&](const backend::DrawTarget& To) {
    Toolkit().DrawText(To, R, {X, Y}, FFont, Text, FBrush);
  });
}

int TCanvas::TextWidth(const std::string& Text) {
  return Toolkit().TextWidth(FFont, Text);
}

int TCanvas::TextHeight(const std::string&) {
  return Toolkit().TextHeight(FFont);
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect) {
  if (Dest.IsEmpty() || SourceRect.IsEmpty()) return;
  TPixels* destPixels = FSurface->Target ? FSurface->Target() : nullptr;
  if (!destPixels || destPixels->IsNull()) return;
  CanvasSurface& src = Source.Surface();
  const TPoint srcOrigin = OriginOf(src);
  TRect from = OffsetRect(SourceRect, srcOrigin.X, srcOrigin.Y);
  const bool sameSize = Dest.Width() == SourceRect.Width() && Dest.Height() == SourceRect.Height();
  const TPixels* srcPixels = ReadablePixels(src, destPixels->Ratio(), sameSize ? &from : nullptr);
  if (!srcPixels || srcPixels->IsNull()) return;
  // Copying within one surface reads the pixels as they were before the copy began.
  TPixels piece;
  const TPixels* source = srcPixels;
  if (destPixels == srcPixels && srcPixels->Ratio() != 1) {
    piece = *srcPixels;
    source = &piece;
  } else if (destPixels == srcPixels) {
    const TRect part = IntersectRect(from, srcPixels->Rect());
    piece = TPixels(from.Width(), from.Height(), clBlack);
    for (int y = part.Top; y < part.Bottom; ++y)
      std::copy_n(srcPixels->Line(y) + part.Left, part.Width(),
                  piece.Line(y - from.Top) + (part.Left - from.Left));
    source = &piece;
    from = Rect(0, 0, from.Width(), from.Height());
  }
  // Between pixels of other ratios a copy of the same logical size is a stretch.
  if (sameSize && source->Ratio() == destPixels->Ratio() && source->Ratio() == 1)
    CopyPixels(*FSurface, Dest, *source, from);
  else if (sameSize && source->Ratio() == destPixels->Ratio())
    CopyDevicePixels(*FSurface, Dest, *source, from);
  else
    DrawOnSurface(*FSurface, Dest, [&](const backend::DrawTarget& To) {
      Toolkit().StretchPixels(To, Dest, *source, from);
    });
}

void TCanvas::Draw(int X, int Y, TBitmap& Bitmap) {
  if (Bitmap.Empty()) return;
  CopyRect(Bounds(X, Y, Bitmap.Width(), Bitmap.Height()), Bitmap.Canvas(),
           Rect(0, 0, Bitmap.Width(), Bitmap.Height()));
}

TColor TCanvas::Pixel(int X, int Y) {
  // A picture read from a file answers with the file's own pixels.
  const TPixels* pixels = ReadablePixels(*FSurface, 1, nullptr);
  if (!pixels || pixels->IsNull()) return 0;
  const TPoint o = OriginOf(*FSurface);
  return pixels->Pixel(X + o.X, Y + o.Y);
}

void TCanvas::ExcludeClipRect(int Left, int Top, int Right, int Bottom) {
  if (Right <= Left || Bottom <= Top) return;
  const TPoint o = OriginOf(*FSurface);
  FSurface->Excluded |= OffsetRect(TRect{Left, Top, Right, Bottom}, o.X, o.Y);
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

namespace {

// A picture never takes more than this in memory (4096 × 4096 at 32 bits a pixel): a file of a
// few bytes may declare any size, and compressed ones are small whatever they declare.
constexpr std::uint64_t MaxPictureBytes = 64ull << 20;

// The headers the loader reads before anything else: the file header and the largest info
// header (124 bytes), with the three colour masks that follow a 40-byte one.
constexpr std::size_t MaxHeadBytes = 14 + 124 + 12;

std::uint32_t U32(const unsigned char* b) {
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}
std::uint16_t U16(const unsigned char* b) {
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

enum : std::uint32_t { BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitFields = 3 };

// What the headers say, checked against each other and against the file's size.
struct BitmapLayout {
  std::uint64_t Width = 0, Rows = 0;
  std::uint32_t Compression = BiRgb;
  std::uint64_t PixelsAt = 0;
  std::uint64_t DataBytes = 0;  // uncompressed: the exact size of the rows; RLE: at most this
  std::uint32_t HeaderSize = 0;
  std::uint32_t Bits = 0;
  bool TopDown = false;
};

// The layout of a file of FileSize bytes whose first bytes are Head, or false for a file that
// is no bitmap, is cut short, or declares what no sound bitmap does.
bool ReadLayout(const unsigned char* Head, std::size_t HeadSize, std::uint64_t FileSize,
                BitmapLayout* Out) {
  if (HeadSize < 18 || Head[0] != 'B' || Head[1] != 'M') return false;
  const std::uint64_t offBits = U32(Head + 10);
  const std::uint32_t headerSize = U32(Head + 14);
  const bool core = headerSize == 12;  // the old OS/2 header: 16-bit sizes, 3-byte colours
  if (!core && headerSize != 16 && headerSize != 40 && headerSize != 52 && headerSize != 56 &&
      headerSize != 64 && headerSize != 108 && headerSize != 124)
    return false;
  const std::size_t headerNeed = 14 + std::min<std::size_t>(headerSize, 40);
  if (FileSize < 14 + static_cast<std::uint64_t>(headerSize) || HeadSize < headerNeed) return false;
  std::int64_t width, height;
  std::uint32_t bits, compression = BiRgb, colours = 0;
  if (core) {
    width = U16(Head + 18);
    height = U16(Head + 20);
    bits = U16(Head + 24);
  } else {
    width = static_cast<std::int32_t>(U32(Head + 18));
    height = static_cast<std::int32_t>(U32(Head + 22));
    bits = U16(Head + 28);
    if (headerSize >= 20) compression = U32(Head + 30);
    if (headerSize >= 40) colours = U32(Head + 46);
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (compression == BiRle8        ? bits != 8
      : compression == BiRle4      ? bits != 4
      : compression == BiBitFields ? bits != 16 && bits != 32
                                   : compression != BiRgb)
    return false;
  const bool rle = compression == BiRle8 || compression == BiRle4;
  // RLE pictures are stored bottom-up only.
  if (width <= 0 || height == 0 || (rle && height < 0)) return false;
  const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
  const std::uint64_t w = static_cast<std::uint64_t>(width);
  if (w > MaxPictureBytes / 4 || rows > MaxPictureBytes / 4 || w * rows > MaxPictureBytes / 4)
    return false;
  // The colour table lies between the headers and the pixels, all of it inside the file.
  const std::uint64_t tableSize = bits <= 8 ? (1ull << bits) : 0;
  if (colours > tableSize && bits <= 8) return false;
  const std::uint64_t entries = bits <= 8 ? (colours ? colours : tableSize) : colours;
  const std::uint64_t masks = headerSize == 40 && compression == BiBitFields ? 12 : 0;
  const std::uint64_t tableEnd = 14 + headerSize + masks + entries * (core ? 3 : 4);
  if (tableEnd > FileSize || (masks && HeadSize < 14 + 40 + masks)) return false;
  if (offBits < 14 + headerSize + masks || offBits >= FileSize) return false;
  Out->Width = w;
  Out->Rows = rows;
  Out->Compression = compression;
  Out->HeaderSize = headerSize;
  Out->Bits = bits;
  Out->TopDown = height < 0;
  Out->PixelsAt = offBits;
  if (rle) {
    // A run of two bytes may stand for a single pixel, and each row may end with two more.
    Out->DataBytes = std::min(FileSize - offBits, 2 * w * rows + 2 * rows + 2);
  } else {
    Out->DataBytes = (w * bits + 31) / 32 * 4 * rows;
    if (offBits + Out->DataBytes > FileSize) return false;
  }
  return true;
}

// Follows an RLE stream without decoding it: true when it describes the picture's rows
// before the data ends (its end mark, or every row), false for a stream cut short.
bool RleStreamComplete(const unsigned char* P, std::uint64_t N, bool Four, std::uint64_t Rows) {
  std::uint64_t i = 0, row = 0;
  for (;;) {
    if (row >= Rows) return true;
    if (i + 2 > N) return false;
    const unsigned count = P[i], value = P[i + 1];
    i += 2;
    if (count > 0) continue;  // a run of one colour
    if (value == 0) {         // end of a row
      ++row;
    } else if (value == 1) {  // end of the picture; the rows left stay blank
      return true;
    } else if (value == 2) {  // a jump right and up
      if (i + 2 > N) return false;
      row += P[i + 1];
      i += 2;
    } else {  // pixels as they are, padded to a 16-bit boundary
      std::uint64_t bytes = Four ? (value + 1) / 2 : value;
      bytes = (bytes + 1) & ~std::uint64_t{1};
      if (i + bytes > N) return false;
      i += bytes;
    }
  }
}

// Uncompressed 24-bit rows (what the window art is drawn as) are read into the picture here:
// the toolkit's general reader costs several times as much a pixel, and the art is the larger
// part of what the first paint waits for. Every other variant is the toolkit's.
bool IsPlainRgb24(const BitmapLayout& Layout) {
  return Layout.Compression == BiRgb && Layout.Bits == 24 && Layout.HeaderSize >= 40;
}

// Reads exactly Size bytes at Offset, or fewer when the file ends first.
std::size_t ReadAt(int Fd, unsigned char* To, std::size_t Size, off_t Offset) {
  std::size_t done = 0;
  while (done < Size) {
    const ssize_t got = pread(Fd, To + done, Size - done, Offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

[[noreturn]] void RaiseCannotOpen(const std::string& FileName, int Error) {
  throw EInOutError("Не удается открыть файл \"" + FileName + "\": " + SysErrorMessage(Error),
                    Error);
}

[[noreturn]] void RaiseInvalid(const std::string& FileName) {
  throw EInvalidGraphic("Недопустимый точечный рисунок: \"" + FileName + "\"");
}

// A row of blue, green, red bytes as 0xFFRRGGBB pixels. Four bytes read little-endian from a
// pixel's first are the pixel with the next one's blue on top, which the opaque alpha covers;
// the last pixel is read byte by byte, so that nothing after the row is read.
void Rgb24Row(const unsigned char* From, std::uint32_t* To, int Width) {
  if (Width <= 0) return;
  for (int x = 0; x + 1 < Width; ++x, From += 3) {
    std::uint32_t bgrx;
    std::memcpy(&bgrx, From, sizeof bgrx);
    To[x] = 0xFF000000u | le32toh(bgrx);
  }
  To[Width - 1] =
      0xFF000000u | (std::uint32_t{From[2]} << 16) | (std::uint32_t{From[1]} << 8) | From[0];
}

// The rows are read a block at a time straight into the picture: the file is not held whole
// besides it.
TPixels ReadRgb24(int Fd, const BitmapLayout& Layout, const std::string& FileName) {
  const int width = static_cast<int>(Layout.Width), height = static_cast<int>(Layout.Rows);
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  const int blockRows = static_cast<int>(std::max<std::size_t>(1, (256 << 10) / stride));
  std::vector<unsigned char> block(stride * static_cast<std::size_t>(std::min(blockRows, height)));
  TPixels picture(width, height, clBlack);
  for (int first = 0; first < height; first += blockRows) {
    const int rows = std::min(blockRows, height - first);
    const std::size_t size = stride * static_cast<std::size_t>(rows);
    const auto at = static_cast<off_t>(Layout.PixelsAt + stride * static_cast<std::size_t>(first));
    if (ReadAt(Fd, block.data(), size, at) != size) RaiseInvalid(FileName);
    for (int r = 0; r < rows; ++r) {
      const int y = Layout.TopDown ? first + r : height - 1 - (first + r);
      const unsigned char* from = block.data() + stride * static_cast<std::size_t>(r);
      Rgb24Row(from, picture.Line(y), width);
    }
  }
  return picture;
}

// The picture of a BMP file, at ratio 1. A pipe or a device by the name is no bitmap, and
// is not waited on: the file is opened without blocking.
TPixels ReadBmpFile(const std::string& FileName) {
  const int fd = open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) RaiseCannotOpen(FileName, errno);
  FileHandle file(fd);
  struct stat st {};
  if (fstat(fd, &st) != 0) RaiseCannotOpen(FileName, errno);
  if (S_ISDIR(st.st_mode)) RaiseCannotOpen(FileName, EISDIR);
  if (!S_ISREG(st.st_mode)) RaiseInvalid(FileName);
  const std::uint64_t fileSize = static_cast<std::uint64_t>(st.st_size);

  // The headers first: what they declare decides how much of the file is read at all.
  unsigned char head[MaxHeadBytes];
  const std::size_t headSize = ReadAt(fd, head, sizeof head, 0);
  BitmapLayout layout;
  if (!ReadLayout(head, headSize, fileSize, &layout)) RaiseInvalid(FileName);
  if (IsPlainRgb24(layout)) return ReadRgb24(fd, layout, FileName);
  const std::uint64_t total = layout.PixelsAt + layout.DataBytes;
  std::vector<unsigned char> data(static_cast<std::size_t>(total));
  unsigned char* bytes = data.data();
  if (ReadAt(fd, bytes, static_cast<std::size_t>(total), 0) != total) RaiseInvalid(FileName);
  const bool rle = layout.Compression == BiRle8 || layout.Compression == BiRle4;
  if (rle && !RleStreamComplete(bytes + layout.PixelsAt, layout.DataBytes,
                                layout.Compression == BiRle4, layout.Rows))
    RaiseInvalid(FileName);

  TPixels picture;
  if (!Toolkit().DecodeBmp(bytes, data.size(), picture) ||
      static_cast<std::uint64_t>(picture.Width()) != layout.Width ||
      static_cast<std::uint64_t>(picture.Height()) != layout.Rows)
    RaiseInvalid(FileName);
  return picture;
}

// The pictures that may lie beside "name.bmp", drawn for these ratios.
struct VariantFile {
  double Ratio;
  const char* Tag;
};
constexpr VariantFile VariantFiles[] = {{1.5, "@1.5x"}, {2, "@2x"}};

std::string VariantName(const std::string& FileName, const char* Tag) {
  const std::size_t slash = FileName.rfind('/');
  const std::size_t dot = FileName.rfind('.');
  const std::size_t stem =
      dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) ? dot
                                                                                  : FileName.size();
  return FileName.substr(0, stem) + Tag + FileName.substr(stem);
}

// The same logical picture at Ratio, scaled smoothly.
TPixels Rescaled(const TPixels& From, double Ratio) {
  const TRect area = From.Rect();
  TPixels out(area.Width(), area.Height(), clWhite, Ratio);
  const TRegion all(area);
  Toolkit().StretchPixels(backend::DrawTarget{out, {0, 0}, all}, area, From, area);
  return out;
}

const TPixels* FindAt(const std::vector<std::unique_ptr<TPixels>>& List, double Ratio) {
  for (const auto& p : List)
    if (p->Ratio() == Ratio) return p.get();
  return nullptr;
}

// A part of a picture scaled to a ratio no file is drawn for.
struct ScaledPiece {
  double Ratio;
  TRect From;
  TPixels Pixels;
};

// The pieces a picture keeps: the program copies a few parts of each (the whole picture, a
// button's four states).
constexpr std::size_t MaxPieces = 8;

}  // namespace

// A bitmap's pixels: the ones drawn on, made at the drawing ratio when first drawn on; or a
// picture read from a file, which gives itself at any ratio asked: the file drawn for that
// ratio when there is one, else the parts copied of it scaled from the nearest file, each
// made once and kept. Each part is scaled by itself, so that the states of a button side by
// side in one file do not bleed into each other.
struct TBitmap::Image {
  TPixels Pixels;  // for a picture read from a file, the file's own pixels (ratio 1)
  bool Picture = false;
  std::string FileName;
  std::vector<double> LookedFor;                // ratios whose files were looked for
  std::vector<std::unique_ptr<TPixels>> Files;  // the pictures of those that were sound
  std::vector<ScaledPiece> Pieces;
  // The file for the ratio drawn at, read on a thread of its own from the moment the picture
  // is loaded: the first paint waited for it otherwise (at twice the density, four times the
  // pixels of the picture itself).
  double EarlyRatio = 0;
  std::future<TPixels> Early;

  void Reset(TPixels Fresh) {
    Early = {};
    Pixels = std::move(Fresh);
    Picture = false;
    FileName.clear();
    LookedFor.clear();
    Files.clear();
    Pieces.clear();
  }

  const TPixels* SourceFor(double Ratio, TRect* From) {
    if (!Picture || Ratio == Pixels.Ratio()) return &Pixels;
    if (const TPixels* p = ReadFile(Ratio)) return p;
    const TPixels& nearest = NearestTo(Ratio);
    if (!From || IntersectRect(*From, Pixels.Rect()) != *From) return &nearest;
    const TRect part = *From;
    *From = Rect(0, 0, part.Width(), part.Height());
    for (const ScaledPiece& piece : Pieces)
      if (piece.Ratio == Ratio && piece.From == part) return &piece.Pixels;
    if (Pieces.size() == MaxPieces) Pieces.erase(Pieces.begin());
    TPixels scaled(part.Width(), part.Height(), clWhite, Ratio);
    const TRegion all(scaled.Rect());
    Toolkit().StretchPixels(backend::DrawTarget{scaled, {0, 0}, all}, scaled.Rect(), nearest, part);
    Pieces.push_back({Ratio, part, std::move(scaled)});
    return &Pieces.back().Pixels;
  }

  // The whole picture at Ratio.
  TPixels WholeAt(double Ratio) {
    if (Ratio == Pixels.Ratio()) return Pixels;
    if (const TPixels* p = ReadFile(Ratio)) return *p;
    return Rescaled(NearestTo(Ratio), Ratio);
  }

  // The nearest larger picture of those beside the file, else the largest.
  const TPixels& NearestTo(double Ratio) {
    for (const VariantFile& v : VariantFiles)
      if (v.Ratio > Ratio)
        if (const TPixels* p = ReadFile(v.Ratio)) return *p;
    for (auto v = std::rbegin(VariantFiles); v != std::rend(VariantFiles); ++v)
      if (v->Ratio < Ratio)
        if (const TPixels* p = ReadFile(v->Ratio)) return *p;
    return Pixels;
  }

  // The file drawn for Ratio, read at the first asking. One that cannot be read, is no
  // bitmap or shows another logical size than the picture's own is passed over in silence:
  // the picture is shown scaled instead.
  const TPixels* ReadFile(double Ratio) {
    if (std::find(LookedFor.begin(), LookedFor.end(), Ratio) != LookedFor.end())
      return FindAt(Files, Ratio);
    const VariantFile* variant = nullptr;
    for (const VariantFile& v : VariantFiles)
      if (v.Ratio == Ratio) variant = &v;
    if (!variant) return nullptr;
    LookedFor.push_back(Ratio);
    TPixels read;
    try {
      read = ReadVariant(*variant);
    } catch (const Exception&) {
      return nullptr;
    }
    const TRect logical = Pixels.Rect();
    if (std::lround(read.Width() / Ratio) != logical.Width() ||
        std::lround(read.Height() / Ratio) != logical.Height())
      return nullptr;
    // Its device size must be the one the logical size rounds to, for copies to be exact.
    if (!read.TakeRatio(Ratio, logical.Width(), logical.Height())) return nullptr;
    Files.push_back(std::make_unique<TPixels>(std::move(read)));
    return Files.back().get();
  }

  void ReadEarly(double Ratio) {
    for (const VariantFile& v : VariantFiles) {
      if (v.Ratio != Ratio) continue;
      try {
        Early = std::async(std::launch::async,
                           [Name = VariantName(FileName, v.Tag)] { return ReadBmpFile(Name); });
        EarlyRatio = Ratio;
      } catch (const std::system_error&) {
      }
    }
  }

  // A file read early that could not be read then is looked for again: it may be there now.
  TPixels ReadVariant(const VariantFile& Variant) {
    if (Early.valid() && EarlyRatio == Variant.Ratio) {
      try {
        return Early.get();
      } catch (const Exception&) {
      }
    }
    return ReadBmpFile(VariantName(FileName, Variant.Tag));
  }

  // The pixels to draw on, at the drawing ratio: a picture read from a file becomes a
  // bitmap drawn on, and one made at another ratio is taken over to this one.
  TPixels* DrawnOn(int Width, int Height) {
    const double ratio = DrawingRatio();
    if (Picture) Reset(WholeAt(ratio));
    if (Pixels.IsNull() || Pixels.Rect() != Rect(0, 0, Width, Height))
      Pixels = TPixels(Width, Height, clWhite, ratio);
    else if (Pixels.Ratio() != ratio)
      Pixels = Rescaled(Pixels, ratio);
    return &Pixels;
  }
};

TBitmap::TBitmap() : FImage(std::make_unique<Image>()) {
  CanvasSurface& s = FCanvas.Surface();
  s.Target = [this]() -> TPixels* { return Empty() ? nullptr : FImage->DrawnOn(FWidth, FHeight); };
  // Reading never converts: what was drawn is read at the ratio it was drawn at.
  s.Source = [this](double Ratio, TRect* From) -> const TPixels* {
    if (Empty()) return nullptr;
    if (FImage->Picture) return FImage->SourceFor(Ratio, From);
    if (FImage->Pixels.IsNull()) return FCanvas.Surface().Target();
    return &FImage->Pixels;
  };
  s.BaseClip = [this]() { return TRegion(Rect(0, 0, FWidth, FHeight)); };
}

TBitmap::~TBitmap() = default;

TCanvas& TBitmap::Canvas() {
  return FCanvas;
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  if (AWidth == FWidth && AHeight == FHeight) return;
  TPixels old = FImage->Picture ? FImage->WholeAt(DrawingRatio()) : std::move(FImage->Pixels);
  FWidth = AWidth;
  FHeight = AHeight;
  FImage->Reset(TPixels());
  if (!old.IsNull() && !Empty()) {
    // Keep what fits of the old picture, as the platform does when a bitmap is resized.
    TPixels& fresh = *FCanvas.Surface().Target();
    if (old.Ratio() != fresh.Ratio()) old = Rescaled(old, fresh.Ratio());
    fresh.CopyCorner(old);
  }
}

void TBitmap::FreeImage() {
  FImage->Reset(TPixels());
}

bool TBitmap::HasImage() const {
  return !FImage->Pixels.IsNull();
}

void TBitmap::LoadFromFile(const std::string& FileName) {
  TPixels picture = ReadBmpFile(FileName);
  FWidth = picture.Rect().Width();
  FHeight = picture.Rect().Height();
  FImage->Reset(std::move(picture));
  FImage->Picture = true;
  FImage->FileName = FileName;
  FImage->ReadEarly(DrawingRatio());
}
