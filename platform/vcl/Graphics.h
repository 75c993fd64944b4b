#pragma once
// Fonts, pens, brushes, canvases and bitmaps, with the platform's pixel rules: Rectangle(0, 0,
// W, H) frames the pixels 0..W-1 x 0..H-1; TextOut(x, y) puts the top of the text cell at y.

#include <memory>
#include <string>

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Types.h"

// The file exists but is not a readable bitmap.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

enum : unsigned {
  fsBold = 1u << 0,
  fsItalic = 1u << 1,
  fsUnderline = 1u << 2,
  fsStrikeOut = 1u << 3
};
using TFontStyles = unsigned;

constexpr int DEFAULT_CHARSET = 1;
constexpr int RUSSIAN_CHARSET = 204;

// Sizes in points are at 96 pixels per inch; a negative Height is a character height in pixels.
class TFont {
 public:
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  int Height() const { return FHeight; }
  void SetHeight(int Value) { FHeight = Value; }
  int Size() const;
  void SetSize(int Points);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value) { FStyle = Value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  int Charset() const { return FCharset; }
  void SetCharset(int Value) { FCharset = Value; }
  void Assign(const TFont& Source) { *this = Source; }

 private:
  std::string FName = "MS Sans Serif";
  int FHeight = -11;
  TFontStyles FStyle = 0;
  TColor FColor = clWindowText;
  int FCharset = DEFAULT_CHARSET;
};

enum TPenStyle { psSolid, psDash, psDot, psClear };
enum TBrushStyle { bsSolid, bsClear };

struct TPen {
  TColor Color = clBlack;
  TPenStyle Style = psSolid;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

class TBitmap;
struct CanvasSurface;

// Draws on a surface: a bitmap's image, or a control's area of its window's back buffer.
// The clip region starts as the whole surface the canvas may draw on; ExcludeClipRect cuts
// rectangles out of it until RestoreDC puts back an earlier state.
class TCanvas {
 public:
  TCanvas();
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen& Pen() { return FPen; }
  TBrush& Brush() { return FBrush; }
  TFont& Font() { return FFont; }
  void SetFont(const TFont& Value) { FFont.Assign(Value); }

  void Rectangle(int X1, int Y1, int X2, int Y2);
  void FillRect(const TRect& R);
  void TextOut(int X, int Y, const std::string& Text);
  // Writes Text with its top-left corner at (X, Y), cut at the edges of R.
  void TextRect(const TRect& R, int X, int Y, const std::string& Text);
  int TextWidth(const std::string& Text);
  int TextHeight(const std::string& Text);
  // Copies Source's rectangle onto Dest, device pixel for device pixel when both are the same
  // size and of one device pixel ratio; stretched otherwise.
  void CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect);
  void Draw(int X, int Y, TBitmap& Bitmap);
  TColor Pixel(int X, int Y);

  void ExcludeClipRect(int Left, int Top, int Right, int Bottom);
  int SaveDC();
  bool RestoreDC(int Saved);

  // The layer binds a canvas to its surface; the program never calls this.
  CanvasSurface& Surface();

 private:
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  std::unique_ptr<CanvasSurface> FSurface;
};

enum TPixelFormat { pfDevice, pf24bit, pf32bit };

// Width, Height and the canvas are logical; the pixels lie at a device pixel ratio, that of
// the window the bitmap is drawn for (platform/README.md, "Device pixels").
class TBitmap {
 public:
  TBitmap();
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetWidth(int Value) { SetSize(Value, FHeight); }
  void SetHeight(int Value) { SetSize(FWidth, Value); }
  void SetSize(int AWidth, int AHeight);
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat Value) { FPixelFormat = Value; }
  bool Empty() const { return FWidth <= 0 || FHeight <= 0; }
  TCanvas& Canvas();

  // Reads a BMP file: the Windows and OS/2 2 info headers (16 to 124 bytes) and the old OS/2
  // one (12 bytes); 1, 4, 8, 16, 24 and 32 bits a pixel uncompressed, 8 and 4 bits run-length
  // encoded (stored bottom-up), 16 and 32 bits with colour masks; at most 4096 x 4096 pixels'
  // worth. Anything else (PNG or JPEG inside a BMP, a file cut short, sizes its data does not
  // hold) raises EInvalidGraphic and leaves the bitmap as it was; a file that cannot be read
  // raises EInOutError. The same picture drawn for a device pixel ratio of 1.5 or 2 may lie
  // beside it ("name@1.5x.bmp", "name@2x.bmp"); it is read when that ratio is first asked for,
  // and passed over in silence when it is not a sound bitmap of the same logical size.
  void LoadFromFile(const std::string& FileName);
  // Lets go of the pixels; the size stays, and the next drawing starts from a blank image.
  void FreeImage();
  bool HasImage() const;

  // The pixels, allocated at the first drawing (the layer's own sources know the type).
  struct Image;

 private:
  int FWidth = 0;
  int FHeight = 0;
  TPixelFormat FPixelFormat = pfDevice;
  std::unique_ptr<Image> FImage;
  TCanvas FCanvas;
};

// The picture of a picture control: here always a bitmap.
class TPicture {
 public:
  TBitmap& Bitmap() { return FBitmap; }
  void LoadFromFile(const std::string& FileName) { FBitmap.LoadFromFile(FileName); }
  int Width() const { return FBitmap.Width(); }
  int Height() const { return FBitmap.Height(); }
  bool Empty() const { return FBitmap.Empty(); }

 private:
  TBitmap FBitmap;
};
