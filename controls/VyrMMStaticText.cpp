/*
 * Paints the caption over a copy of the pictures behind it: the background is gathered in
 * TextBuffer, the text is written there, and the result reaches the control in one copy.
 */
#include "controls/VyrMMStaticText.h"

#include "controls/VyrMMImage.h"

TVyrMMStaticText::TVyrMMStaticText(TComponent* AOwner) : TVyrMMBaseControl(AOwner) {}

void TVyrMMStaticText::SetCaption(const std::string& Value) {
  TVyrMMBaseControl::SetCaption(Value);
  Invalidate();
}

void TVyrMMStaticText::PaintContent() {
  TVyrMMBaseControl::PaintContent();
  ComposeBackground();
  TCanvas& text = TextBuffer->Canvas();
  text.SetFont(Font());
  text.Brush().Style = bsClear;
  text.TextOut(0, 0, Caption());
  Canvas().CopyRect(Rect(0, 0, Width(), Height()), text, Rect(0, 0, Width(), Height()));
  TextBuffer->FreeImage();
}

void TVyrMMStaticText::ComposeBackground() {
  TextBuffer->SetPixelFormat(pf24bit);
  TextBuffer->SetSize(Width(), Height());
  TWinControl* parent = Parent();
  if (!parent) return;
  // Siblings listed before this control lie beneath it, and copying in list order lets later
  // pictures cover earlier ones.
  for (int i = 0; i < parent->ControlCount() && parent->Controls(i) != this; ++i) {
    auto* image = dynamic_cast<TVyrMMImage*>(parent->Controls(i));
    if (!image || !image->Visible()) continue;
    const TRect overlap = IntersectRect(BoundsRect(), image->BoundsRect());
    if (overlap.IsEmpty()) continue;
    // The overlap is in parent coordinates: with this control at Left 100 and a picture at 80, x
    // 20 of the picture lands on x 0 here.
    const TRect dest = OffsetRect(overlap, -Left(), -Top());
    const TRect source = OffsetRect(overlap, -image->Left(), -image->Top());
    image->RenderPicture(true);
    TextBuffer->Canvas().CopyRect(dest, PictureBuffer->Canvas(), source);
    PictureBuffer->FreeImage();
  }
}

void TVyrMMStaticText::CMMouseEnter(TMessage&) {
  if (OnMMMouseEnter) OnMMMouseEnter(this);
}

void TVyrMMStaticText::CMMouseLeave(TMessage&) {
  if (OnMMMouseLeave) OnMMMouseLeave(this);
}
