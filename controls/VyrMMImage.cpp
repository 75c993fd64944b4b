/*
 * Composes a loaded bitmap in the shared PictureBuffer, once or tiled, then copies it to the
 * control's canvas. The setters invalidate; PaintContent draws later.
 */
#include "controls/VyrMMImage.h"

TVyrMMImage::TVyrMMImage(TComponent* AOwner) : TVyrMMBaseControl(AOwner) {}

void TVyrMMImage::SetPictureFileName(const std::string& Value) {
  // Kept even when the file is missing, so the name can differ from the picture shown.
  FPictureFileName = Value;
  // A missing picture is no error: the old one stays.
  if (!FileExists(Value)) return;
  FPicture.LoadFromFile(Value);
  FPictureRect = Rect(0, 0, FPicture.Width(), FPicture.Height());
  Invalidate();
}

void TVyrMMImage::SetFilling(bool Value) {
  FFilling = Value;
  Invalidate();
}

void TVyrMMImage::PaintContent() {
  TVyrMMBaseControl::PaintContent();
  RenderPicture(false);
}

void TVyrMMImage::RenderPicture(bool AOffscreenOnly) {
  if (FPicture.Empty()) return;
  const int cw = ClientWidth(), ch = ClientHeight();
  PictureBuffer->SetSize(cw, ch);
  TRect source;
  if (FFilling) {
    const int pw = FPicture.Width(), ph = FPicture.Height();
    // The inclusive bounds cover a partial last tile: width 100 with 40-pixel tiles gives columns
    // 0 to 2, reaching 120.
    for (int r = 0; r <= ch / ph; ++r)
      for (int c = 0; c <= cw / pw; ++c)
        PictureBuffer->Canvas().CopyRect(Rect(c * pw, r * ph, c * pw + pw, r * ph + ph),
                                         FPicture.Canvas(), FPictureRect);
    source = Rect(0, 0, cw, ch);
  } else {
    PictureBuffer->Canvas().CopyRect(FPictureRect, FPicture.Canvas(), FPictureRect);
    // Nothing outside the picture was drawn into the buffer here, so only its rectangle is copied.
    source = FPictureRect;
  }
  if (!AOffscreenOnly) Canvas().CopyRect(source, PictureBuffer->Canvas(), source);
}
