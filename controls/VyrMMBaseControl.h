#pragma once
// The base of the kit's owner-drawn controls, and the two off-screen bitmaps the picture
// controls and the static text compose into.

#include <memory>

#include "platform/vcl/Controls.h"

// Shared by every picture control and static text; each paint sizes the one it uses and draws
// everything it later copies out, so neither keeps anything between two paints. They live from
// VyrMMBaseControlInitialize to VyrMMBaseControlFinalize.
extern std::unique_ptr<TBitmap> PictureBuffer;
extern std::unique_ptr<TBitmap> TextBuffer;

// The kit's start and end work: the two buffers. Call before the first form and at the end.
void VyrMMBaseControlInitialize();
void VyrMMBaseControlFinalize();

// Never erases its background and keeps its drawing off the later siblings that overlap it;
// descendants draw in PaintContent.
class TVyrMMBaseControl : public TCustomControl {
 public:
  explicit TVyrMMBaseControl(TComponent* AOwner);

  void ExcludeOverlappingSiblings(TCanvas& ACanvas);

 protected:
  void Paint() final;
  // At run time draws nothing; in a form designer the control's dashed outline.
  virtual void PaintContent();
  void WMEraseBkgnd(TMessage& Message) override { Message.Result = 0; }
};
