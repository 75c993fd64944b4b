#pragma once
// A button drawn from one bitmap holding four slices side by side: normal, pointed at,
// pressed and disabled. It takes the size of one slice.

#include <array>

#include "controls/ImageButtonState.h"
#include "controls/VyrMMBaseControl.h"

class TVyrMMImageButton : public TVyrMMBaseControl {
 public:
  explicit TVyrMMImageButton(TComponent* AOwner);

  int ButtonState() const { return FButtonState; }
  virtual void SetButtonState(int Value);
  const std::string& PictureFileName() const { return FPictureFileName; }
  void SetPictureFileName(const std::string& Value);
  void SetEnabled(bool Value) override;
  // A button named by the form, or by its tooltip.
  TAccessibleRole AccessibleRole() const override { return RoleOr(TAccessibleRole::Button); }
  std::string AccessibleName() const override { return NameOr(Hint()); }
  TAccessibleStates AccessibleState() const override;
  // As a click does.
  void AccessibleDoDefault() override;

  TNotifyEvent OnMMMouseEnter;
  TNotifyEvent OnMMMouseLeave;
  TNotifyEvent OnMMMouseDown;
  TNotifyEvent OnMMMouseUp;
  TNotifyEvent OnMMMouseClick;
  TMouseMoveEvent OnMMMouseMove;

 protected:
  void PaintContent() override;
  void DrawState(int S);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;

 private:
  TBitmap FPicture;
  std::string FPictureFileName;
  int FButtonState = ibsNormal;
  TRect FDestRect;
  std::array<TRect, 4> FStateRects{};
  bool FPressed = false;

  // The enter rule's window: the button's form, active now.
  bool FormIsActive() const;
};
