#include "platform/vcl/Controls.h"

#include <algorithm>

#include "platform/vcl/Forms.h"
#include "platform/vcl/private/Host.h"

// ---- TControl -----------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
  VclHost::ControlGone(this);
  if (FParent) FParent->RemoveControl(this);
}

void TControl::BeforeDestruction() {
  TComponent::BeforeDestruction();
  VclHost::ControlGone(this);
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (FParent) {
    Invalidate();
    FParent->RemoveControl(this);
  }
  FParent = AParent;
  if (FParent) {
    FParent->InsertControl(this);
    Invalidate();
  }
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  const bool resized = AWidth != FWidth || AHeight != FHeight;
  // The area left behind is the parent's to paint again, as is the new one.
  if (FParent && FVisible) FParent->Invalidate();
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  BoundsChanged(resized);
}

void TControl::BoundsChanged(bool) {}

bool TControl::Showing() const {
  const TControl* c = this;
  while (c) {
    if (!c->FVisible) return false;
    if (!c->FParent) return dynamic_cast<const TForm*>(c) != nullptr;
    c = c->FParent;
  }
  return false;
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  if (!Value && FParent) FParent->Invalidate();
  FVisible = Value;
  if (Value) Invalidate();
  VisibleChanged();
}

void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  EnabledChanged();
  Invalidate();
}

void TControl::SetColor(TColor Value) {
  FColor = Value;
  AppearanceChanged();
  Invalidate();
}

void TControl::SetFont(const TFont& Value) {
  FFont.Assign(Value);
  AppearanceChanged();
  Invalidate();
}

void TControl::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  AppearanceChanged();
  Invalidate();
}

void TControl::Invalidate() {
  if (FParent) VclHost::InvalidateRect(FParent, BoundsRect());
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

TPoint TControl::FormOrigin() const {
  TPoint p;
  for (const TControl* c = this; c && c->FParent; c = c->FParent) {
    p.X += c->FLeft;
    p.Y += c->FTop;
  }
  return p;
}

TPoint TControl::ClientToScreen(TPoint P) const {
  TPoint origin = FormOrigin();
  const TControl* top = this;
  while (top->FParent) top = top->FParent;
  return {P.X + origin.X + top->FLeft, P.Y + origin.Y + top->FTop};
}

TPoint TControl::ScreenToClient(TPoint P) const {
  TPoint zero = ClientToScreen({0, 0});
  return {P.X - zero.X, P.Y - zero.Y};
}

std::intptr_t TControl::Perform(unsigned Msg, std::uintptr_t WParam, std::intptr_t LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      CMMouseEnter(Message);
      break;
    case CM_MOUSELEAVE:
      CMMouseLeave(Message);
      break;
    default:
      break;
  }
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

// ---- TGraphicControl ----------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
  VclHost::BindCanvas(this);
}

// ---- TWinControl --------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
  VclHost::BindCanvas(this);
}

TWinControl::~TWinControl() {
  // Children still here belong to other owners; a window takes its children with it.
  while (!FWindowed.empty()) FWindowed.back()->Free();
  while (!FGraphic.empty()) FGraphic.back()->Free();
}

TControl* TWinControl::Controls(int Index) const {
  const auto g = static_cast<int>(FGraphic.size());
  if (Index < g) return FGraphic.at(static_cast<std::size_t>(Index));
  return FWindowed.at(static_cast<std::size_t>(Index - g));
}

void TWinControl::InsertControl(TControl* C) {
  if (C->IsWindowed())
    FWindowed.push_back(static_cast<TWinControl*>(C));
  else
    FGraphic.push_back(C);
}

void TWinControl::RemoveControl(TControl* C) {
  // Both lists: during the control's destruction its virtual kind is no longer known.
  std::erase(FWindowed, C);
  std::erase(FGraphic, C);
}

void TWinControl::Invalidate() {
  VclHost::InvalidateRect(this, ClientRect());
}

void TWinControl::Update() {
  VclHost::PaintNow(this);
}

void TWinControl::BoundsChanged(bool Resized) {
  if (Resized) Perform(WM_SIZE);
  Invalidate();
}

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      WMEraseBkgnd(Message);
      break;
    case WM_NCHITTEST:
      WMNCHitTest(Message);
      break;
    case WM_SIZE:
      WMSize(Message);
      break;
    case WM_SYSCOMMAND:
      WMSysCommand(Message);
      break;
    case WM_MOUSEACTIVATE:
      WMMouseActivate(Message);
      break;
    case WM_KEYDOWN:
    case WM_KEYUP: {
      // Key messages sent on from elsewhere: the key data's bit 29 tells of Alt.
      auto key = static_cast<std::uint16_t>(Message.WParam);
      const TShiftState shift = (Message.LParam & (1 << 29)) ? TShiftState{ssAlt} : 0;
      if (Message.Msg == WM_KEYDOWN)
        KeyDown(key, shift);
      else
        KeyUp(key, shift);
      break;
    }
    default:
      TControl::WndProc(Message);
  }
}

void TWinControl::WMEraseBkgnd(TMessage& Message) {
  auto* canvas = reinterpret_cast<TCanvas*>(Message.WParam);
  if (canvas) {
    canvas->Brush().Color = Color();
    canvas->Brush().Style = bsSolid;
    canvas->FillRect(ClientRect());
  }
  Message.Result = 1;
}

void TWinControl::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char32_t& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

bool TWinControl::CanFocus() const {
  return Showing() && Enabled();
}

void TWinControl::SetFocus() {
  TForm* form = GetParentForm(this);
  if (!form) return;
  VclHost::SetActiveControl(form, this);
  if (QWidget* native = VclHost::Native(this))
    native->setFocus(Qt::OtherFocusReason);
  else if (form->Window().Widget)
    form->Window().Widget->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
  TForm* form = GetParentForm(this);
  return form && form->ActiveControl() == this;
}

TForm* GetParentForm(const TControl* Control) {
  TForm* found = nullptr;
  for (const TControl* c = Control; c; c = c->Parent()) {
    if (auto* f = dynamic_cast<TForm*>(const_cast<TControl*>(c))) {
      found = f;
      break;
    }
  }
  if (found && found->Parent())
    if (auto* outer = dynamic_cast<TForm*>(found->Parent())) return outer;
  return found;
}
