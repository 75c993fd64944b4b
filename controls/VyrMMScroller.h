#pragma once
// A scroll bar drawn from three bitmap strips, two arrow buttons and a thumb, over a framed
// track. Arrows step by SmallJump, the track pages by LargeJump, both repeat while held.

#include <optional>
#include <string>

#include "controls/VyrMMImageButton.h"
#include "platform/vcl/ExtCtrls.h"

class TVyrMMScroller : public TVyrMMBaseControl {
 public:
  explicit TVyrMMScroller(TComponent* AOwner);
  ~TVyrMMScroller() override;

  void SetEnabled(bool Value) override;
  TAccessibleRole AccessibleRole() const override { return RoleOr(TAccessibleRole::ScrollBar); }
  std::string AccessibleValue() const override { return std::to_string(FPos); }
  bool AccessibleRange(TAccessibleRange& Range) const override;
  int Min() const { return FMin; }
  void SetMin(int Value);
  int Max() const { return FMax; }
  void SetMax(int Value);
  int Pos() const { return FPos; }
  void SetPos(int Value);
  // Moves the thumb without OnMMScroll: for an owner following a page scrolled by other means.
  void SetPosSilent(int Value);
  int SmallJump() const { return FSmallJump; }
  void SetSmallJump(int Value);
  int LargeJump() const { return FLargeJump; }
  void SetLargeJump(int Value);
  // True: vertical.
  bool ScrollType() const { return FScrollType; }
  void SetScrollType(bool Value);
  TColor ColorBorder() const { return FColorBorder; }
  void SetColorBorder(TColor Value);
  TColor ColorBody() const { return FColorBody; }
  void SetColorBody(TColor Value);
  const std::string& PictureUpFileName() const { return FPictureUpFileName; }
  void SetPictureUpFileName(const std::string& Value);
  const std::string& PictureDownFileName() const { return FPictureDownFileName; }
  void SetPictureDownFileName(const std::string& Value);
  const std::string& PictureBegFileName() const { return FPictureBegFileName; }
  void SetPictureBegFileName(const std::string& Value);

  TNotifyEvent OnMMScroll;
  TNotifyEvent OnMMScrollDown;
  TNotifyEvent OnMMScrollUp;

 protected:
  void PaintContent() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void WMSize(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;

 private:
  // Along the axis: towards Min (the up button's end) or towards Max (the down button's); the
  // value is the sign of a step that way.
  enum TDirection : int { sdTowardsMin = -1, sdTowardsMax = 1 };
  using TStep = void (TVyrMMScroller::*)();

  void UpdateLayout();
  void PlaceThumb();
  void MoveThumbTo(int C);
  void PaintTrack(const TRect& R);
  void Step(TDirection Dir);
  void Page(TDirection Dir);
  void MoveBy(TDirection Dir, int Jump);
  void StepUp() { Step(sdTowardsMin); }
  void StepDown() { Step(sdTowardsMax); }
  void PageUp() { Page(sdTowardsMin); }
  void PageDown() { Page(sdTowardsMax); }
  static TStep StepOf(TDirection Dir) {
    return Dir == sdTowardsMin ? &TVyrMMScroller::StepUp : &TVyrMMScroller::StepDown;
  }
  static TStep PageOf(TDirection Dir) {
    return Dir == sdTowardsMin ? &TVyrMMScroller::PageUp : &TVyrMMScroller::PageDown;
  }
  void TimerOn(TStep Action);
  void TimerOff();

  // The up button steps towards Min, the down button towards Max.
  void ArrowMouseDown(TDirection Dir);
  void ArrowMouseUp(TDirection Dir);
  void ArrowMouseEnter(TDirection Dir);
  bool& ArrowHeld(TDirection Dir) { return Dir == sdTowardsMin ? FUpHeld : FDownHeld; }
  void UpButtonMouseDown(TObject*) { ArrowMouseDown(sdTowardsMin); }
  void UpButtonMouseUp(TObject*) { ArrowMouseUp(sdTowardsMin); }
  void UpButtonMouseEnter(TObject*) { ArrowMouseEnter(sdTowardsMin); }
  void UpButtonMouseLeave(TObject*) { TimerOff(); }
  void DownButtonMouseDown(TObject*) { ArrowMouseDown(sdTowardsMax); }
  void DownButtonMouseUp(TObject*) { ArrowMouseUp(sdTowardsMax); }
  void DownButtonMouseEnter(TObject*) { ArrowMouseEnter(sdTowardsMax); }
  void DownButtonMouseLeave(TObject*) { TimerOff(); }
  void ThumbMouseDown(TObject* Sender);
  void ThumbMouseUp(TObject* Sender);
  void ThumbMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);

  // Along the scroll axis: a control's coordinate and length, the scroller's own length.
  int AxisPos(const TControl* C) const { return FScrollType ? C->Top() : C->Left(); }
  int AxisLength(const TControl* C) const { return FScrollType ? C->Height() : C->Width(); }
  int PointerAxis() const { return FScrollType ? FMouseY : FMouseX; }
  TRect TrackRect() const;
  void SetThumbPos(int C);

  TTimer* FTimer = nullptr;
  int FSmallJump = 0;
  int FLargeJump = 0;
  std::string FPictureUpFileName;
  std::string FPictureDownFileName;
  std::string FPictureBegFileName;
  TVyrMMImageButton* FUpButton = nullptr;
  TVyrMMImageButton* FDownButton = nullptr;
  TVyrMMImageButton* FThumb = nullptr;
  TColor FColorBorder = clBlack;
  TColor FColorBody = clBlack;
  bool FScrollType = false;
  int FMin = 0, FMax = 0, FPos = 0;
  int FTrackLength = 0;
  int FTrackStart = 0;
  int FTrackEnd = 0;
  bool FDownHeld = false;
  bool FUpHeld = false;
  bool FTrackHeld = false;
  std::optional<TDirection> FPageDir;  // of the last track press; none before the first
  int FMouseX = 0, FMouseY = 0;
  bool FDragging = false;
  int FGrabOffset = 0;
  bool FNotifyScroll = true;
  bool FMoveThumbOnPos = true;
};
