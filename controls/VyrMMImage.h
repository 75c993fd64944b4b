#pragma once
// A windowed picture control: a bitmap file shown once in the top-left corner or tiled.

#include "controls/VyrMMBaseControl.h"

class TVyrMMImage : public TVyrMMBaseControl {
 public:
  explicit TVyrMMImage(TComponent* AOwner);

  const std::string& PictureFileName() const { return FPictureFileName; }
  void SetPictureFileName(const std::string& Value);
  bool Filling() const { return FFilling; }
  void SetFilling(bool Value);

  // Composes the picture into PictureBuffer and, unless AOffscreenOnly, copies it on screen.
  void RenderPicture(bool AOffscreenOnly);
  // A picture behind the other controls: nothing a reader needs.
  TAccessibleRole AccessibleRole() const override { return RoleOr(TAccessibleRole::None); }

 protected:
  void PaintContent() override;

 private:
  TBitmap FPicture;
  std::string FPictureFileName;
  TRect FPictureRect;
  bool FFilling = false;
};
