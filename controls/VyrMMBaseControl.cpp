#include "controls/VyrMMBaseControl.h"

#include "controls/VyrMMStaticText.h"

std::unique_ptr<TBitmap> PictureBuffer;
std::unique_ptr<TBitmap> TextBuffer;

void VyrMMBaseControlInitialize() {
  PictureBuffer = std::make_unique<TBitmap>();
  PictureBuffer->SetPixelFormat(pf24bit);
  TextBuffer = std::make_unique<TBitmap>();
  TextBuffer->SetPixelFormat(pf24bit);
}

void VyrMMBaseControlFinalize() {
  TextBuffer.reset();
  PictureBuffer.reset();
}

TVyrMMBaseControl::TVyrMMBaseControl(TComponent* AOwner) : TCustomControl(AOwner) {
  if (Designing()) SetBounds(Left(), Top(), 100, 50);
}

void TVyrMMBaseControl::Paint() {
  TCanvas& canvas = Canvas();
  const int saved = canvas.SaveDC();
  ExcludeOverlappingSiblings(canvas);
  PaintContent();
  canvas.RestoreDC(saved);
}

void TVyrMMBaseControl::PaintContent() {
  if (!Designing()) return;
  TCanvas& canvas = Canvas();
  canvas.Pen().Style = psDash;
  canvas.Brush().Style = bsClear;
  canvas.Rectangle(0, 0, Width(), Height());
}

void TVyrMMBaseControl::ExcludeOverlappingSiblings(TCanvas& ACanvas) {
  TWinControl* parent = Parent();
  if (!parent) return;
  int self = 0;
  while (self < parent->ControlCount() && parent->Controls(self) != this) ++self;
  // Windowed siblings are not clipped out of each other by the window system, so a control
  // repainted alone would draw over the ones stacked above it.
  for (int i = self + 1; i < parent->ControlCount(); ++i) {
    TControl* sibling = parent->Controls(i);
    if (!sibling->Visible()) continue;
    // A static text composes its background from what lies beneath it.
    if (dynamic_cast<TVyrMMStaticText*>(sibling)) continue;
    if (IntersectRect(BoundsRect(), sibling->BoundsRect()).IsEmpty()) continue;
    ACanvas.ExcludeClipRect(sibling->Left() - Left(), sibling->Top() - Top(),
                            sibling->Left() + sibling->Width() - Left(),
                            sibling->Top() + sibling->Height() - Top());
  }
}
