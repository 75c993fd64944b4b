#include "platform/vcl/private/Host.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <unordered_map>

#include "platform/vcl/Clock.h"
#include "platform/vcl/private/KeyMap.h"
#include "platform/vcl/private/Surface.h"

TControl* VclHost::FHover = nullptr;
TControl* VclHost::FCapture = nullptr;
TShiftState VclHost::FHeld = 0;
TForm* VclHost::FMoveForm = nullptr;
TPoint VclHost::FMoveOffset;
std::optional<TPoint> VclHost::FFakeCursor;
TShiftState VclHost::FLastKeyShift = 0;
bool VclHost::RussianLayout = false;

namespace {

std::unordered_map<const TControl*, QPointer<QWidget>>& Natives() {
  static std::unordered_map<const TControl*, QPointer<QWidget>> natives;
  return natives;
}

// The top-level form a control lies in (not the outer form of a nested one: the back buffer
// belongs to the window at the root of the tree).
TForm* RootForm(const TControl* C) {
  const TControl* c = C;
  while (c && c->Parent()) c = c->Parent();
  return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

QRect FormRect(const TControl* C) {
  const TPoint o = C->FormOrigin();
  return QRect(o.X, o.Y, C->Width(), C->Height());
}

int HintTimer = 0;

}  // namespace

// ---- errors -------------------------------------------------------------------------------

void VclHost::SafeCall(const std::function<void()>& Fn) {
  try {
    Fn();
  } catch (const std::exception& e) {
    Application->HandleException(e);
  }
}

// ---- painting -----------------------------------------------------------------------------

QRegion VclHost::VisibleRegion(const TWinControl* W) {
  TForm* form = RootForm(W);
  if (!form) return {};
  QRegion region(FormRect(W));
  for (const TControl* p = W->Parent(); p; p = p->Parent()) region &= FormRect(p);
  if (W == form) region = QRegion(0, 0, form->Width(), form->Height());
  // A window does not draw over its own windowed children.
  for (const TWinControl* child : W->FWindowed)
    if (child->Visible()) region -= FormRect(child);
  return region;
}

namespace {

// A control's canvas draws on its window's back buffer, at the control's place in it.
void BindToBackBuffer(CanvasSurface& S, const TControl* C, std::function<QRegion()> Clip) {
  S.Target = [C]() -> QImage* {
    TForm* f = RootForm(C);
    if (!f || f->Window().BackBuffer.isNull()) return nullptr;
    return &f->Window().BackBuffer;
  };
  S.Origin = [C]() {
    const TPoint o = C->FormOrigin();
    return QPoint(o.X, o.Y);
  };
  S.BaseClip = std::move(Clip);
  S.Changed = [C](const QRect& r) {
    if (TForm* f = RootForm(C)) VclHost::ShowOnScreen(f, r);
  };
}

}  // namespace

void VclHost::BindCanvas(TWinControl* W) {
  BindToBackBuffer(W->FCanvas.Surface(), W, [W]() { return VisibleRegion(W); });
}

void VclHost::BindCanvas(TGraphicControl* G) {
  // A graphic control draws on its parent's surface, within its own bounds.
  BindToBackBuffer(G->Canvas().Surface(), G, [G]() {
    if (!G->Parent()) return QRegion();
    return VisibleRegion(G->Parent()) & QRegion(FormRect(G));
  });
}

void VclHost::ShowOnScreen(TForm* F, const QRect& FormArea) {
  if (F->Window().Widget) F->Window().Widget->update(FormArea);
}

void VclHost::InvalidateRect(TWinControl* W, const TRect& ClientArea) {
  if (W->Destroying()) return;
  TRect r = IntersectRect(ClientArea, W->ClientRect());
  if (r.IsEmpty()) return;
  TRect& d = W->FDirty;
  d = d.IsEmpty() ? r
                  : TRect{std::min(d.Left, r.Left), std::min(d.Top, r.Top),
                          std::max(d.Right, r.Right), std::max(d.Bottom, r.Bottom)};
  if (TForm* f = RootForm(W))
    if (f->Window().Widget) f->Window().Widget->update();
}

void VclHost::PaintNow(TWinControl* W) {
  if (W->FDirty.IsEmpty() || !W->Showing() || W->Destroying()) return;
  TForm* form = RootForm(W);
  if (!form || form->Window().BackBuffer.isNull()) return;
  const TPoint o = W->FormOrigin();
  QRegion area = VisibleRegion(W) & QRect(o.X + W->FDirty.Left, o.Y + W->FDirty.Top,
                                          W->FDirty.Width(), W->FDirty.Height());
  W->FDirty = {};
  if (area.isEmpty()) return;

  // Every paint starts from a fresh drawing state, as a window's paint does on the platform.
  auto begin = [&](CanvasSurface& s, const QRegion& clip) {
    s.Painting = true;
    s.PaintClip = clip;
    s.Excluded = QRegion();
    s.Stack.clear();
  };
  auto end = [](CanvasSurface& s) {
    s.Painting = false;
    s.Excluded = QRegion();
    s.Stack.clear();
  };

  CanvasSurface& surface = W->FCanvas.Surface();
  begin(surface, area);
  SafeCall([&] { W->Perform(WM_ERASEBKGND, reinterpret_cast<std::uintptr_t>(&W->FCanvas)); });
  end(surface);
  begin(surface, area);
  SafeCall([&] { W->Paint(); });
  end(surface);
  for (TControl* g : W->FGraphic) {
    if (!g->Visible() || g->Destroying()) continue;
    QRegion part = area & FormRect(g);
    if (part.isEmpty()) continue;
    CanvasSurface& gs = static_cast<TGraphicControl*>(g)->Canvas().Surface();
    begin(gs, part);
    SafeCall([&] { g->Paint(); });
    end(gs);
  }
  ShowOnScreen(form, area.boundingRect());
}

namespace {

void PaintTree(TWinControl* W) {
  if (!W->Visible()) return;
  VclHost::PaintNow(W);
  for (int i = 0; i < W->ControlCount(); ++i)
    if (auto* child = dynamic_cast<TWinControl*>(W->Controls(i))) PaintTree(child);
}

}  // namespace

void VclHost::PaintCycle(TForm* F) {
  FormWindow& w = F->Window();
  if (w.BackBuffer.size() != QSize(F->Width(), F->Height())) {
    QImage fresh(std::max(1, F->Width()), std::max(1, F->Height()), QImage::Format_RGB32);
    fresh.fill(Qt::black);
    if (!w.BackBuffer.isNull()) {
      QPainter p(&fresh);
      p.drawImage(0, 0, w.BackBuffer);
    }
    w.BackBuffer = fresh;
    F->Invalidate();
  }
  PaintTree(F);
}

// ---- hover, capture and the pointer -------------------------------------------------------

TPoint VclHost::CursorPos() {
  if (FFakeCursor) return *FFakeCursor;
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

TForm* VclHost::FormAt(TPoint Screen) {
  for (auto it = ::Screen->FForms.rbegin(); it != ::Screen->FForms.rend(); ++it) {
    TForm* f = *it;
    if (f->Showing() && !f->Destroying() &&
        Bounds(f->Left(), f->Top(), f->Width(), f->Height()).Contains(Screen))
      return f;
  }
  return nullptr;
}

TControl* VclHost::ControlAt(TWinControl* Parent, TPoint Client, bool AllowDisabled) {
  for (auto it = Parent->FWindowed.rbegin(); it != Parent->FWindowed.rend(); ++it) {
    TWinControl* w = *it;
    if (!w->Visible() || !w->BoundsRect().Contains(Client)) continue;
    // Input for a disabled window goes to the window beneath it.
    if (!AllowDisabled && !w->Enabled()) break;
    return ControlAt(w, {Client.X - w->Left(), Client.Y - w->Top()}, AllowDisabled);
  }
  for (auto it = Parent->FGraphic.rbegin(); it != Parent->FGraphic.rend(); ++it) {
    TControl* g = *it;
    if (g->Visible() && (AllowDisabled || g->Enabled()) && g->BoundsRect().Contains(Client))
      return g;
  }
  return Parent;
}

void VclHost::Deliver(TControl* Target, const std::function<void(TControl*)>& Fn) {
  if (!Target || Target->Destroying()) return;
  SafeCall([&] { Fn(Target); });
}

void VclHost::UpdateHover(TPoint Screen) {
  TForm* f = FormAt(Screen);
  TControl* now = f ? ControlAt(f, f->ScreenToClient(Screen), true) : nullptr;
  if (now == FHover) return;
  TControl* old = FHover;
  FHover = now;
  if (old) Deliver(old, [](TControl* c) { c->Perform(CM_MOUSELEAVE); });
  if (now && FHover == now) Deliver(now, [](TControl* c) { c->Perform(CM_MOUSEENTER); });
  ScheduleHint();
  UpdateCursorShape();
}

void VclHost::PointerMoved(TPoint Screen, TShiftState Shift) {
  if (FMoveForm) {
    FMoveForm->SetBounds(Screen.X - FMoveOffset.X, Screen.Y - FMoveOffset.Y, FMoveForm->Width(),
                         FMoveForm->Height());
    return;
  }
  TControl* target = FCapture;
  if (!target) {
    TForm* f = FormAt(Screen);
    if (f && f->Enabled()) target = ControlAt(f, f->ScreenToClient(Screen), false);
  }
  if (target && !Native(target)) {
    const TPoint local = target->ScreenToClient(Screen);
    Deliver(target, [&](TControl* c) { c->MouseMove(Shift | FHeld, local.X, local.Y); });
  }
  UpdateHover(Screen);
  if (FHeld) UpdateHoverPoll();
}

namespace {

TShiftState ButtonFlag(TMouseButton B) {
  return B == mbLeft ? ssLeft : B == mbRight ? ssRight : ssMiddle;
}

}  // namespace

void VclHost::PointerPressed(TPoint Screen, TMouseButton Button, TShiftState Shift) {
  QToolTip::hideText();
  Application->FActiveHint.clear();
  UpdateHover(Screen);
  TForm* f = FormAt(Screen);
  if (!f || !f->Enabled()) return;
  TControl* target = FCapture ? FCapture : ControlAt(f, f->ScreenToClient(Screen), false);
  // The pressed window may keep its form from coming to the front.
  auto* pressedWindow = target->IsWindowed() ? static_cast<TWinControl*>(target) : target->Parent();
  const std::intptr_t activate =
      pressedWindow ? pressedWindow->Perform(WM_MOUSEACTIVATE) : MA_ACTIVATE;
  if (!f->Active() && activate != MA_NOACTIVATE) f->BringToFront();
  if (QWidget* native = Native(target)) {
    // The edit box and the push button are Qt's own widgets and take their presses themselves.
    SetActiveControl(f, static_cast<TWinControl*>(target));
    native->setFocus(Qt::MouseFocusReason);
    return;
  }
  auto* window = target->IsWindowed() ? static_cast<TWinControl*>(target) : target->Parent();
  if (!FCapture && window && dynamic_cast<TForm*>(window)) {
    const std::intptr_t hit = window->Perform(WM_NCHITTEST, 0, PointToLParam(Screen));
    if (hit == HTCAPTION) {
      StartWindowMove(static_cast<TForm*>(window), Screen);
      return;
    }
  }
  FCapture = target;
  FHeld |= ButtonFlag(Button);
  UpdateHoverPoll();
  const TPoint local = target->ScreenToClient(Screen);
  Deliver(target, [&](TControl* c) { c->MouseDown(Button, Shift | FHeld, local.X, local.Y); });
}

void VclHost::PointerReleased(TPoint Screen, TMouseButton Button, TShiftState Shift) {
  if (FMoveForm) {
    if (FMoveForm->Window().Widget) FMoveForm->Window().Widget->releaseMouse();
    FMoveForm = nullptr;
    return;
  }
  TControl* target = FCapture;
  FHeld &= ~ButtonFlag(Button);
  if (!FHeld) FCapture = nullptr;
  UpdateHoverPoll();
  if (target && !target->Destroying()) {
    const TPoint local = target->ScreenToClient(Screen);
    if (Button == mbLeft && target->ClientRect().Contains(local))
      Deliver(target, [](TControl* c) { c->Click(); });
    Deliver(target, [&](TControl* c) { c->MouseUp(Button, Shift | FHeld, local.X, local.Y); });
  }
  UpdateHover(Screen);
}

void VclHost::PointerWheel(TPoint Screen, int Delta, TShiftState Shift) {
  if (FMoveForm || Delta == 0) return;
  TForm* f = FormAt(Screen);
  // A form disabled under a modal one takes no wheel, as it takes no press.
  if (!f || !f->Enabled() || !f->OnMouseWheel) return;
  bool handled = false;
  Deliver(f, [&](TControl*) { f->OnMouseWheel(f, Shift | FHeld, Delta, Screen, handled); });
}

void VclHost::StartWindowMove(TForm* F, TPoint Screen) {
  FCapture = nullptr;
  FHeld = 0;
  QWidget* w = F->Window().Widget;
  // The window system's own move where it has one; a bare X server has none, and there the
  // window follows the pointer until the button comes up.
  if (w && !UsesFakeCursor() && w->windowHandle() && w->windowHandle()->startSystemMove()) return;
  FMoveForm = F;
  FMoveOffset = {Screen.X - F->Left(), Screen.Y - F->Top()};
  if (w && !UsesFakeCursor()) w->grabMouse();
}

void VclHost::ControlGone(TControl* C) {
  if (FHover == C) FHover = nullptr;
  if (FCapture == C) {
    FCapture = nullptr;
    FHeld = 0;
  }
  if (FMoveForm == C) FMoveForm = nullptr;
  Natives().erase(C);
  for (TForm* f : ::Screen->FForms)
    if (f->FActiveControl == C) f->FActiveControl = nullptr;
}

void VclHost::FormActivated(TForm* F, bool Active) {
  auto& forms = ::Screen->FForms;
  if (Active) {
    ::Screen->FActiveForm = F;
    auto it = std::find(forms.begin(), forms.end(), F);
    if (it != forms.end()) {
      forms.erase(it);
      forms.push_back(F);
    }
  } else if (::Screen->FActiveForm == F) {
    ::Screen->FActiveForm = nullptr;
  }
}

QWidget* VclHost::Native(const TControl* C) {
  auto it = Natives().find(C);
  return it == Natives().end() ? nullptr : it->second.data();
}

void VclHost::SetNative(const TControl* C, QWidget* W) {
  Natives()[C] = W;
}

TWinControl* VclHost::ControlOfNative(const QWidget* W) {
  for (const auto& [control, widget] : Natives())
    if (widget == W) return static_cast<TWinControl*>(const_cast<TControl*>(control));
  return nullptr;
}

void VclHost::SetActiveControl(TForm* F, TWinControl* C) {
  F->FActiveControl = C;
}

// ---- cursor shapes and hints --------------------------------------------------------------

namespace {

Qt::CursorShape Shape(TCursor C) {
  switch (C) {
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crHourGlass:
      return Qt::WaitCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace

void VclHost::UpdateCursorShape() {
  TCursor cursor = crDefault;
  for (TControl* c = FHover; c && cursor == crDefault; c = c->Parent()) cursor = c->Cursor();
  TForm* f = FHover ? RootForm(FHover) : nullptr;
  if (f && f->Window().Widget) f->Window().Widget->setCursor(Shape(cursor));
}

void VclHost::ScheduleHint() {
  if (HintTimer) vclclock::Cancel(HintTimer);
  HintTimer = 0;
  if (!Application->FActiveHint.empty()) {
    Application->FActiveHint.clear();
    QToolTip::hideText();
  }
  TControl* c = FHover;
  if (!c || c->Hint().empty() || !Application->ShowHint()) return;
  bool show = false;
  for (TControl* p = c; p && !show; p = p->Parent()) show = p->ShowHint();
  if (!show) return;
  HintTimer = vclclock::Schedule(Application->HintPause(), false, [c] {
    HintTimer = 0;
    if (FHover != c) return;
    Application->FActiveHint = c->Hint();
    const TPoint at = CursorPos();
    QToolTip::showText(QPoint(at.X, at.Y + 20), QString::fromStdString(c->Hint()));
  });
}

namespace {

QTimer* HoverPoll = nullptr;

}  // namespace

void VclHost::StartHoverPoll() {
  if (HoverPoll || !QCoreApplication::instance()) return;
  HoverPoll = new QTimer(QCoreApplication::instance());
  QObject::connect(HoverPoll, &QTimer::timeout, [] {
    if (!UsesFakeCursor() && !FMoveForm) UpdateHover(CursorPos());
    UpdateHoverPoll();
  });
}

bool VclHost::HoverPollNeeded() {
  if (UsesFakeCursor() || FMoveForm) return false;
  // A modal form keeps every event from the other windows, enter and leave included.
  for (const TForm* f : ::Screen->FForms)
    if (f->Modal() && f->Showing()) return true;
  // With a button held Qt sends moves but no enter or leave, so leaving one of the program's
  // windows for another program's window goes unseen. Only looked at while the pointer is
  // over one of them: outside, the moves of the held button bring it back.
  return FHeld && FormAt(CursorPos());
}

void VclHost::UpdateHoverPoll() {
  if (!HoverPoll) return;
  // Everything else is told by Qt's own events: a program at rest is not woken.
  if (!HoverPollNeeded())
    HoverPoll->stop();
  else if (!HoverPoll->isActive())
    HoverPoll->start(50);
}

// ---- keys ---------------------------------------------------------------------------------

namespace {

// The keys that have a name rather than a place among the letters.
std::uint16_t NamedKey(int K) {
  if (K >= Qt::Key_F1 && K <= Qt::Key_F24)
    return static_cast<std::uint16_t>(VK_F1 + (K - Qt::Key_F1));
  switch (K) {
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
      return 18;
    case Qt::Key_Pause:
      return 19;
    case Qt::Key_CapsLock:
      return 20;
    case Qt::Key_Print:
      return 44;
    case Qt::Key_Meta:
      return 91;
    case Qt::Key_Menu:
      return 93;
    default:
      return 0;
  }
}

// The number pad's keys, told apart from the main block's by Qt's keypad modifier.
std::uint16_t KeypadKey(int K) {
  if (K >= Qt::Key_0 && K <= Qt::Key_9) return static_cast<std::uint16_t>(VK_NUMPAD0 + (K - Qt::Key_0));
  switch (K) {
    case Qt::Key_Asterisk:
      return 0x6A;
    case Qt::Key_Plus:
      return 0x6B;
    case Qt::Key_Minus:
      return 0x6D;
    case Qt::Key_Period:
    case Qt::Key_Comma:
      return 0x6E;
    case Qt::Key_Slash:
      return 0x6F;
    default:
      return 0;
  }
}

// The virtual-key code of the physical key: the place on the keyboard, whatever layout is
// active. The X key code tells the place; where it names no letter, digit or punctuation key
// (a test's events, a spare key code a tool mapped a character to), the character typed
// does, on the US layout or, for a Cyrillic letter, on the Russian one. A key the layer
// cannot place gives 0, never the code of another key.
std::uint16_t VirtualKey(const QKeyEvent* E) {
  const int k = E->key();
  if (const std::uint16_t named = NamedKey(k)) return named;
  if (E->modifiers() & Qt::KeypadModifier) {
    if (const std::uint16_t pad = KeypadKey(k)) return pad;
  }
  if (const std::uint16_t placed = keymap::VirtualKeyOfKeycode(E->nativeScanCode())) return placed;
  const QString t = E->text();
  if (t.size() == 1) {
    if (const std::uint16_t byText = keymap::VirtualKeyOfChar(t[0].unicode())) return byText;
  }
  if (k > 0 && k < 0x10000) return keymap::VirtualKeyOfChar(static_cast<char32_t>(k));
  return 0;
}

// What the Russian layout types on the key that typed Typed on a Latin one.
char32_t RussianLayoutChar(char32_t Typed, std::uint16_t Vk, bool ShiftHeld) {
  if (keymap::IsCyrillic(Typed) || !keymap::IsTypedCharacter(Typed) || Typed == U' ') return Typed;
  const QChar q = Typed < 0x10000 ? QChar(static_cast<char16_t>(Typed)) : QChar();
  // A letter's case tells its shift level, Caps Lock included; other keys go by Shift (or by
  // the character where the event carries no modifiers).
  const bool shifted =
      q.isLetter() ? q.isUpper() : ShiftHeld || Typed == keymap::UsShiftedCharOfKey(Vk);
  const char32_t ru = keymap::RussianCharOfKey(Vk, shifted);
  return ru ? ru : Typed;
}

// The key data of a key message: repeat count 1, the context bit for Alt, and the two bits
// of a key coming up.
std::intptr_t KeyData(const QKeyEvent* E, bool Alt, bool Up) {
  std::intptr_t data = 1 | (static_cast<std::intptr_t>(E->nativeScanCode() & 0xFF) << 16);
  if (Alt) data |= std::intptr_t{1} << 29;
  if (Up) data |= (std::intptr_t{1} << 30) | (std::intptr_t{1} << 31);
  return data;
}

}  // namespace

TShiftState ShiftOfModifiers(Qt::KeyboardModifiers M) {
  TShiftState s = 0;
  if (M & Qt::ShiftModifier) s |= ssShift;
  if (M & Qt::ControlModifier) s |= ssCtrl;
  if (M & Qt::AltModifier) s |= ssAlt;
  return s;
}

bool VclHost::KeyPressed(TForm* F, QKeyEvent* E, QWidget* NativeTarget) {
  if (!F || F->Destroying()) return true;
  if (!F->Enabled()) return true;
  const std::uint16_t place = VirtualKey(E);
  std::uint16_t key = place;
  const TShiftState shift = ShiftOfModifiers(E->modifiers());
  FLastKeyShift = shift;
  // A native widget that has Qt's focus is the focused control, however it got there.
  TWinControl* focus = NativeTarget ? ControlOfNative(NativeTarget) : F->ActiveControl();
  if (focus == F) focus = nullptr;
  if (focus && focus->OwnsKeyboard()) {
    if (key && !focus->Destroying()) {
      const bool alt = (shift & ssAlt) != 0;
      SafeCall(
          [&] { focus->Perform(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, KeyData(E, alt, false)); });
    }
    return true;
  }
  auto gone = [&] { return F->Destroying() || (focus && focus->Destroying()); };
  if (key) {
    if (F->KeyPreview()) SafeCall([&] { F->KeyDown(key, shift); });
    if (gone() || key == 0) return true;
    if (focus) SafeCall([&] { focus->KeyDown(key, shift); });
    if (gone() || key == 0) return true;
  }
  std::u32string typed;
  for (char32_t c : E->text().toStdU32String())
    if (keymap::IsTypedCharacter(c)) typed += c;
  // Delete, Ctrl+C and the like type nothing: the edit box acts on them as keys.
  if (typed.empty()) return false;
  const bool emulate =
      RussianLayout &&
      !(E->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier));
  std::u32string passed;
  bool changed = false;
  for (char32_t original : typed) {
    char32_t ch = emulate ? RussianLayoutChar(original, place, shift & ssShift) : original;
    if (F->KeyPreview() && ch) SafeCall([&] { F->KeyPress(ch); });
    if (gone()) return true;
    if (focus && ch) SafeCall([&] { focus->KeyPress(ch); });
    if (gone()) return true;
    if (ch != original) changed = true;
    if (ch) passed += ch;
  }
  if (!NativeTarget) return true;
  if (!changed) return false;  // the widget takes the key as it came
  if (auto* edit = qobject_cast<QLineEdit*>(NativeTarget)) {
    if (!passed.empty()) edit->insert(QString::fromStdU32String(passed));
  }
  return true;
}

void VclHost::KeyReleased(TForm* F, QKeyEvent* E) {
  if (!F || F->Destroying() || !F->Enabled()) return;
  TWinControl* focus = F->ActiveControl();
  if (!focus || focus == F || !focus->OwnsKeyboard() || focus->Destroying()) return;
  const std::uint16_t key = VirtualKey(E);
  if (!key) return;
  FLastKeyShift = ShiftOfModifiers(E->modifiers());
  const bool alt = (FLastKeyShift & ssAlt) != 0;
  SafeCall([&] { focus->Perform(alt ? WM_SYSKEYUP : WM_KEYUP, key, KeyData(E, alt, true)); });
}
