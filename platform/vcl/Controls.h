#pragma once
// Controls: the tree of parents and children, bounds, visibility, input hooks and painting.
// Graphic controls paint on their parent's surface; windowed controls (TWinControl) have an
// area of their own in their window's back buffer and receive messages.

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Region.h"

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crIBeam = -4;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crHandPoint = -21;

class TWinControl;
class TForm;
class TInputDispatch;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  void BeforeDestruction() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  virtual int ClientWidth() const { return FWidth; }
  virtual int ClientHeight() const { return FHeight; }
  TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible itself and every parent up to its form, and the form shown.
  bool Showing() const;

  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value) { FCursor = Value; }
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value) { FShowHint = Value; }

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFont& Font() { return FFont; }
  void SetFont(const TFont& Value);
  const std::string& Caption() const { return FCaption; }
  virtual void SetCaption(const std::string& Value);

  // Asks for a repaint in the next paint cycle; Repaint paints at once.
  virtual void Invalidate();
  void Repaint();
  virtual void Update();

  TPoint ClientToScreen(TPoint P) const;
  TPoint ScreenToClient(TPoint P) const;
  // The top-left corner of the control in its form's client coordinates.
  TPoint FormOrigin() const;

  std::intptr_t Perform(unsigned Msg, std::uintptr_t WParam = 0, std::intptr_t LParam = 0);

  // ---- what a screen reader is told of the control (Accessibility.h). A plain control is
  // not presented; the classes say what they are, and a form may name or recast a control.
  virtual TAccessibleRole AccessibleRole() const { return RoleOr(TAccessibleRole::None); }
  virtual std::string AccessibleName() const { return NameOr(Caption()); }
  virtual std::string AccessibleDescription() const { return FAccessibleDescription; }
  virtual std::string AccessibleValue() const { return {}; }
  virtual TAccessibleStates AccessibleState() const;
  // False when the control has no value in a range.
  virtual bool AccessibleRange(TAccessibleRange&) const { return false; }
  // The text a reader moves through character by character (a document's); empty for none.
  virtual std::string AccessibleText() const { return {}; }
  // What a press of the control does, asked for by a screen reader (buttons).
  virtual void AccessibleDoDefault() {}
  // The control's place on the screen.
  TRect AccessibleBounds() const;
  void SetAccessibleRole(TAccessibleRole Value) { FAccessibleRole = Value; }
  void SetAccessibleName(const std::string& Value);
  void SetAccessibleDescription(const std::string& Value);

  // The platform's own mouse events, raised by the default MouseDown/MouseUp/MouseMove/Click.
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnClick;

 protected:
  friend class TInputDispatch;
  friend class TWinControl;
  friend class TForm;

  virtual void WndProc(TMessage& Message);
  virtual void CMMouseEnter(TMessage&) {}
  virtual void CMMouseLeave(TMessage&) {}
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void Click();
  // Draws the control; graphic controls and custom controls override it.
  virtual void Paint() {}
  virtual bool IsWindowed() const { return false; }
  virtual void BoundsChanged(bool Resized);
  virtual void VisibleChanged() {}
  virtual void EnabledChanged() {}
  // Colour, font or caption written through their setters.
  virtual void AppearanceChanged() {}
  // The role and name a form gave the control, else the class's own.
  TAccessibleRole RoleOr(TAccessibleRole ClassRole) const {
    return FAccessibleRole == TAccessibleRole::Default ? ClassRole : FAccessibleRole;
  }
  std::string NameOr(const std::string& ClassName) const {
    return FAccessibleName.empty() ? ClassName : FAccessibleName;
  }

 private:
  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  TCursor FCursor = crDefault;
  std::string FHint;
  bool FShowHint = false;
  TColor FColor = clBtnFace;
  TFont FFont;
  std::string FCaption;
  TAccessibleRole FAccessibleRole = TAccessibleRole::Default;
  std::string FAccessibleName;
  std::string FAccessibleDescription;
};

// A control painted on its parent's surface, below every windowed child.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  TCanvas& Canvas() { return FCanvas; }

 private:
  TCanvas FCanvas;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  // Children in stacking order, bottom first: the graphic ones, then the windowed ones.
  int ControlCount() const { return static_cast<int>(FGraphic.size() + FWindowed.size()); }
  TControl* Controls(int Index) const;

  void SetFocus();
  bool Focused() const;
  virtual bool CanFocus() const;
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) {
    FTabStop = Value;
    AppearanceChanged();
  }

  void Invalidate() override;
  void Update() override;
  // The child at a point of the client area (windowed children first, the top-most of each
  // kind), or the control itself where there is none. Disabled children are passed over
  // unless AllowDisabled; a disabled windowed child hides what lies beneath it.
  TControl* ControlAtPos(TPoint Client, bool AllowDisabled);

  TAccessibleRole AccessibleRole() const override { return RoleOr(TAccessibleRole::Pane); }
  TAccessibleStates AccessibleState() const override;

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

 protected:
  friend class TInputDispatch;
  friend class TControl;
  friend class TGraphicControl;
  friend class TForm;

  void WndProc(TMessage& Message) override;
  // The default erases to the control's colour and reports the background erased.
  virtual void WMEraseBkgnd(TMessage& Message);
  virtual void WMNCHitTest(TMessage& Message) { Message.Result = HTCLIENT; }
  virtual void WMSize(TMessage&) {}
  virtual void WMSysCommand(TMessage&) {}
  virtual void WMMouseActivate(TMessage& Message) { Message.Result = MA_ACTIVATE; }
  virtual void KeyDown(std::uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(std::uint16_t& Key, TShiftState Shift);
  // A control with a window of its own that takes its keys itself (an embedded browser):
  // it gets them as WM_KEYDOWN and WM_KEYUP messages, and the form's key preview does not
  // see them.
  virtual bool OwnsKeyboard() const { return false; }
  virtual void KeyPress(char32_t& Key);
  bool IsWindowed() const override { return true; }
  void BoundsChanged(bool Resized) override;
  // The canvas of the control's own area (custom controls publish it).
  TCanvas& WindowCanvas() { return FCanvas; }

 private:
  void InsertControl(TControl* C);
  void RemoveControl(TControl* C);
  // Adds ClientArea to what waits to be painted and asks the window for a paint.
  void InvalidateRect(const TRect& ClientArea);
  // The same for the area and every windowed child under it: what a child that moved away
  // or was hidden leaves behind.
  void InvalidateArea(const TRect& ClientArea);
  // What the control may paint, in its form's coordinates: its bounds inside every parent's,
  // less its windowed children.
  TRegion VisibleRegion() const;
  // Paints what waits to be painted of the control itself: erase, Paint, graphic children.
  void PaintDirty();
  // The same for the control and every windowed control below it.
  void PaintTree();
  // Adds what waits to be painted of the control and the windowed controls below it, in form
  // coordinates.
  void CollectDirty(TRegion& Into) const;

  std::vector<TControl*> FGraphic;
  std::vector<TWinControl*> FWindowed;
  bool FTabStop = false;
  TCanvas FCanvas;
  TRegion FDirty;  // client coordinates
};

// A windowed control that draws itself on its canvas in Paint.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}
  TCanvas& Canvas() { return WindowCanvas(); }
};

// The form holding a control: the form at the root of its chain of parents (a form inside
// another is held by the outer one), or none when the root is no form.
TForm* GetParentForm(const TControl* Control);

// Told of each windowed control at the end of its destruction, its children gone: how a layer
// above that keeps something per window (the system calls' window handles) forgets it, with
// the control model knowing nothing of that layer. One listener; nullptr for none.
using TWinControlGoneHandler = void (*)(TWinControl* Control);
void SetWinControlGoneHandler(TWinControlGoneHandler Handler);
