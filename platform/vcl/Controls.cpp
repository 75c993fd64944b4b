/*
 * Keeps the tree of controls and carries changes in it through to the screen, with all controls of
 * a form drawing on that form's one back buffer. A change marks a rectangle in the dirty region of
 * a windowed control, which asks the form's window for a paint. PaintDirty later takes that
 * region, clips it to what is visible, runs the erase, Paint and the graphic children, and shows
 * the result. Graphic controls have no dirty region and mark their parent's instead. Dirty regions
 * are in client coordinates and drawing is in form coordinates, with FormOrigin leading from one
 * to the other.
 */
#include "platform/vcl/Controls.h"

#include <algorithm>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Toolkit.h"
#include "platform/vcl/private/Dispatch.h"
#include "platform/vcl/private/FormWindow.h"
#include "platform/vcl/private/Surface.h"

namespace {

TRect FormRect(const TControl* C) {
  const TPoint o = C->FormOrigin();
  return Bounds(o.X, o.Y, C->Width(), C->Height());
}

// A control's canvas draws on its form's back buffer, at the control's place in it.
void BindToBackBuffer(CanvasSurface& S, const TControl* C, std::function<TRegion()> Clip) {
  // These are functions rather than stored values because the control has no parent yet when its
  // constructor binds the canvas, and its form and place can change later. The plain pointer is
  // enough, as the canvas is a member of the control it points to.
  S.Target = [C]() -> TPixels* {
    TForm* f = GetParentForm(C);
    if (!f || f->Window().BackBuffer.IsNull()) return nullptr;
    return &f->Window().BackBuffer;
  };
  S.Origin = [C]() { return C->FormOrigin(); };
  S.BaseClip = std::move(Clip);
  S.Changed = [C](const TRect& r) {
    if (TForm* f = GetParentForm(C)) f->Window().ShowOnScreen(r);
  };
}

}  // namespace

// ---- TControl -----------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
  NotifyAccessible(this, TAccessibleEvent::Gone);
  if (Application) Input().ControlGone(this);
  if (FParent) FParent->RemoveControl(this);
}

// The destructor makes the same ControlGone call again, after the derived parts of the control
// have gone; here they still exist.
void TControl::BeforeDestruction() {
  TComponent::BeforeDestruction();
  if (Application) Input().ControlGone(this);
}

// The bounds stay as they are and count from the new parent's corner from now on. A control must
// not be put under itself or one of its descendants: the loops that climb the parent chain would
// never end.
void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (FParent) {
    if (FVisible) FParent->InvalidateArea(BoundsRect());
    FParent->RemoveControl(this);
  }
  FParent = AParent;
  if (FParent) {
    FParent->InsertControl(this);
    if (FVisible) FParent->InvalidateArea(BoundsRect());
  }
}

// Negative sizes become 0 before the comparison, so a width of -5 on a control already 0 wide is
// no change.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // Must be worked out before the fields are overwritten. A move without a change of size passes
  // false, and TWinControl then sends no WM_SIZE.
  const bool resized = AWidth != FWidth || AHeight != FHeight;
  // The area left behind is the parent's to paint again, as is the new one, with every window
  // in either: the control's own windowed children move with it, and a windowed sibling is
  // not clipped out of it.
  if (FParent && FVisible) FParent->InvalidateArea(BoundsRect());
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  if (FParent && FVisible) FParent->InvalidateArea(BoundsRect());
  BoundsChanged(resized);
}

void TControl::BoundsChanged(bool) {}

// The root of the chain has to be a form: a visible control whose topmost parent is something
// else, or which has no parent and is no form, does not show.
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
  if (!Value && FParent) FParent->InvalidateArea(BoundsRect());
  FVisible = Value;
  // Shown again: its windowed children were painted over while it was hidden.
  if (Value && FParent) FParent->InvalidateArea(BoundsRect());
  // A root has no parent to mark its place for painting, so a windowed one marks its own client
  // area.
  if (Value && !FParent) Invalidate();
  VisibleChanged();
  NotifyAccessible(this, Value ? TAccessibleEvent::Shown : TAccessibleEvent::Hidden);
}

void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  EnabledChanged();
  Invalidate();
  NotifyAccessible(this, TAccessibleEvent::StateChanged);
}

// There is no test for an equal value, so setting the same colour again still runs
// AppearanceChanged and repaints.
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
  NotifyAccessible(this, TAccessibleEvent::NameChanged);
}

// ---- accessibility

TAccessibleStates TControl::AccessibleState() const {
  // One disabled ancestor is enough to report the control as disabled, though Enabled() tells only
  // of the control's own flag.
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FEnabled) return asDisabled;
  return 0;
}

TRect TControl::AccessibleBounds() const {
  const TPoint at = ClientToScreen({0, 0});
  return Bounds(at.X, at.Y, FWidth, FHeight);
}

void TControl::SetAccessibleName(const std::string& Value) {
  if (Value == FAccessibleName) return;
  FAccessibleName = Value;
  NotifyAccessible(this, TAccessibleEvent::NameChanged);
}

void TControl::SetAccessibleDescription(const std::string& Value) {
  if (Value == FAccessibleDescription) return;
  FAccessibleDescription = Value;
  NotifyAccessible(this, TAccessibleEvent::DescriptionChanged);
}

void NotifyAccessible(TControl* Control, TAccessibleEvent Event) {
  Toolkit().NotifyAccessible(Control, Event);
}

void TControl::Invalidate() {
  if (FParent) FParent->InvalidateRect(BoundsRect());
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

// A parent is a windowed control, and its Update paints its dirty region, including the part a
// graphic child has just marked there.
void TControl::Update() {
  if (FParent) FParent->Update();
}

// The root's own Left and Top are left out, as they place it on the screen and not within the
// form. A button at (10, 5) in a panel at (20, 30) on a form gives (30, 35).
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
  // Here the root's position is added: with that button on a form at (100, 200), its point (1, 1)
  // is (131, 236) on the screen.
  return {P.X + origin.X + top->FLeft, P.Y + origin.Y + top->FTop};
}

TPoint TControl::ScreenToClient(TPoint P) const {
  TPoint zero = ClientToScreen({0, 0});
  return {P.X - zero.X, P.Y - zero.Y};
}

// WndProc is called directly, with no queue between, so the message has been handled when this
// returns. A message that no handler answers gives 0.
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
  // A graphic control draws on its parent's surface, within its own bounds.
  BindToBackBuffer(FCanvas.Surface(), this, [this]() {
    // Without a parent the clip is empty. The parent's visible region already leaves out its
    // windowed children, which keeps a graphic control beneath them.
    if (!Parent()) return TRegion();
    return Parent()->VisibleRegion() & FormRect(this);
  });
}

// ---- TWinControl --------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
  BindToBackBuffer(FCanvas.Surface(), this, [this]() { return VisibleRegion(); });
}

namespace {

// A plain pointer, set up before any constructor runs: a control freed during the program's
// end, after every other static object has gone, still finds it.
TWinControlGoneHandler WinControlGone = nullptr;

}  // namespace

void SetWinControlGoneHandler(TWinControlGoneHandler Handler) {
  WinControlGone = Handler;
}

// Both loops end because a freed child calls RemoveControl on its parent from ~TControl, which
// shortens the list. A child must therefore still have this control as its parent when it is
// freed.
TWinControl::~TWinControl() {
  // Children still here belong to other owners; a window takes its children with it.
  while (!FWindowed.empty()) FWindowed.back()->Free();
  while (!FGraphic.empty()) FGraphic.back()->Free();
  if (WinControlGone) WinControlGone(this);
}

// With three graphic and two windowed children, index 3 is the first windowed one. An index
// outside the range makes at() throw.
TControl* TWinControl::Controls(int Index) const {
  const auto g = static_cast<int>(FGraphic.size());
  if (Index < g) return FGraphic.at(static_cast<std::size_t>(Index));
  return FWindowed.at(static_cast<std::size_t>(Index - g));
}

// Both lists are searched from the back, since later entries lie on top of earlier ones.
TControl* TWinControl::ControlAtPos(TPoint Client, bool AllowDisabled) {
  for (auto it = FWindowed.rbegin(); it != FWindowed.rend(); ++it) {
    TWinControl* w = *it;
    if (!w->Visible() || !w->BoundsRect().Contains(Client)) continue;
    // Input for a disabled window goes to the window beneath it.
    if (!AllowDisabled && !w->Enabled()) break;
    // The child takes the point in its own coordinates: (25, 40) over a child at (20, 30) becomes
    // (5, 10). It answers with itself when none of its children is hit, so the search does not
    // come back to the siblings below.
    return w->ControlAtPos({Client.X - w->Left(), Client.Y - w->Top()}, AllowDisabled);
  }
  for (auto it = FGraphic.rbegin(); it != FGraphic.rend(); ++it) {
    TControl* g = *it;
    if (g->Visible() && (AllowDisabled || g->Enabled()) && g->BoundsRect().Contains(Client))
      return g;
  }
  return this;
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
  InvalidateRect(ClientRect());
}

void TWinControl::Update() {
  PaintDirty();
}

void TWinControl::BoundsChanged(bool Resized) {
  // WMSize has finished before the area is marked below, so what it sets is in place for the
  // paint.
  if (Resized) Perform(WM_SIZE);
  // A window's pixels are its own to paint at its new place (its parent paints around it).
  Invalidate();
}

// ---- painting -----------------------------------------------------------------------------

void TWinControl::InvalidateRect(const TRect& ClientArea) {
  if (Destroying()) return;
  const TRect r = IntersectRect(ClientArea, ClientRect());
  if (r.IsEmpty()) return;
  // The area is noted even while the control is hidden or has no form; only the request to the
  // window is skipped, and the area waits for a later paint.
  FDirty |= r;
  TForm* f = GetParentForm(this);
  if (!f || !Showing()) return;
  const TPoint o = FormOrigin();
  f->Window().RequestPaint(OffsetRect(r, o.X, o.Y));
}

// A hidden control leaves out everything below it too, just as PaintTree does.
void TWinControl::CollectDirty(TRegion& Into) const {
  if (!Visible()) return;
  const TPoint o = FormOrigin();
  if (!FDirty.IsEmpty()) Into |= FDirty.Translated(o.X, o.Y);
  for (const TWinControl* child : FWindowed) child->CollectDirty(Into);
}

void TWinControl::InvalidateArea(const TRect& ClientArea) {
  InvalidateRect(ClientArea);
  for (TWinControl* child : FWindowed) {
    if (!child->Visible()) continue;
    // An area from (0, 0) to (50, 50) over a 40 by 40 child at (30, 30) meets it from (30, 30) to
    // (50, 50), which the child gets as (0, 0) to (20, 20).
    const TRect under = IntersectRect(ClientArea, child->BoundsRect());
    if (!under.IsEmpty()) child->InvalidateArea(OffsetRect(under, -child->Left(), -child->Top()));
  }
}

TRegion TWinControl::VisibleRegion() const {
  TForm* form = GetParentForm(this);
  if (!form) return {};
  TRegion region = FormRect(this);
  // Each ancestor cuts the region further: a control 100 wide at x = 50 in a panel 120 wide at the
  // form's left edge keeps 70 columns.
  for (const TControl* p = Parent(); p; p = p->Parent()) region &= FormRect(p);
  if (this == form) region = Rect(0, 0, form->Width(), form->Height());
  // A window does not draw over its own windowed children.
  for (const TWinControl* child : FWindowed)
    if (child->Visible()) region -= FormRect(child);
  return region;
}

void TWinControl::PaintDirty() {
  // Returning here leaves FDirty as it is, so an area marked while the control is hidden or the
  // form has no back buffer is not lost.
  if (FDirty.IsEmpty() || !Showing() || Destroying()) return;
  TForm* form = GetParentForm(this);
  if (!form || form->Window().BackBuffer.IsNull()) return;
  const TPoint o = FormOrigin();
  const TRegion area = VisibleRegion() & FDirty.Translated(o.X, o.Y);
  // Cleared before the handlers run, so that an Invalidate made during Paint marks a fresh area
  // for the next cycle; cleared afterwards, that mark would be wiped out.
  FDirty = {};
  if (area.IsEmpty()) return;

  CanvasSurface& surface = FCanvas.Surface();
  surface.BeginPaint(area);
  // SafeCall keeps an error in a handler from leaving this method, so EndPaint is reached and the
  // remaining steps still run. The canvas travels as an address in WParam, which WMEraseBkgnd
  // casts back.
  SafeCall([&] { Perform(WM_ERASEBKGND, reinterpret_cast<std::uintptr_t>(&FCanvas)); });
  surface.EndPaint();
  surface.BeginPaint(area);
  SafeCall([&] { Paint(); });
  surface.EndPaint();
  // Graphic children come after the control's own Paint and in list order, so they cover it and
  // later ones cover earlier ones.
  for (TControl* g : FGraphic) {
    if (!g->Visible() || g->Destroying()) continue;
    const TRegion part = area & FormRect(g);
    if (part.IsEmpty()) continue;
    // The cast holds only while FGraphic contains nothing but TGraphicControl objects.
    // InsertControl puts every control there whose IsWindowed is false, so a class derived
    // straight from TControl must not be given a parent.
    CanvasSurface& gs = static_cast<TGraphicControl*>(g)->Canvas().Surface();
    gs.BeginPaint(part);
    SafeCall([&] { g->Paint(); });
    gs.EndPaint();
  }
  form->Window().ShowOnScreen(area);
}

void TWinControl::PaintTree() {
  if (!Visible()) return;
  PaintDirty();
  // The loop goes by index and reads the size anew each time, because a paint handler may add or
  // remove children, which would invalidate iterators.
  for (std::size_t i = 0; i < FWindowed.size(); ++i) FWindowed[i]->PaintTree();
}

// ---- messages -----------------------------------------------------------------------------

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
      // Alt is the only modifier recovered from the message, so handlers reached this way see no
      // Shift or Ctrl. The key is a local copy, and a change a handler makes to it does not reach
      // the sender.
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
  // Reported as erased even when WParam was 0 and nothing was drawn.
  Message.Result = 1;
}

// The key goes on by reference, so that a handler can change it for the caller.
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
  // The form must know its active control first, as FocusActiveControl takes no argument and works
  // from what the form has recorded.
  form->SetActiveControl(this);
  form->FocusActiveControl();
  NotifyAccessible(this, TAccessibleEvent::Focus);
}

TAccessibleStates TWinControl::AccessibleState() const {
  TAccessibleStates s = TControl::AccessibleState();
  // CanFocus looks at the control's own Enabled flag; the second test adds disabled ancestors,
  // which AccessibleState has already found.
  if (CanFocus() && !(s & asDisabled)) s |= asFocusable;
  const TForm* form = GetParentForm(this);
  // Stricter than Focused(), which is also true for the active control of a form that is itself
  // not active.
  if (form && form != this && form->ActiveControl() == this && form->Active()) s |= asFocused;
  return s;
}

bool TWinControl::Focused() const {
  TForm* form = GetParentForm(this);
  return form && form->ActiveControl() == this;
}

TForm* GetParentForm(const TControl* Control) {
  const TControl* c = Control;
  while (c && c->Parent()) c = c->Parent();
  // A null control gives null. While a root form is in ~TWinControl it no longer counts as a
  // TForm, so children freed there find no form, and their canvases no back buffer.
  return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}
