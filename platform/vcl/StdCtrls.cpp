/*
 * Draws the label by hand and drives the edit box and push button through toolkit widgets. A
 * native control keeps its own properties, and SyncWidget pushes them to the widget after a
 * change; until a widget exists, changes are only stored. MakeWidget then creates it, places it in
 * the form's window and syncs it, called from SetParent or from the walk in MakeNativeWidgets. The
 * edit box's text is the exception: once the widget is made, the widget holds it.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/Toolkit.h"
#include "platform/vcl/private/Dispatch.h"
#include "platform/vcl/private/FormWindow.h"

// ---- TLabel -------------------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 65, 17);
}

void TLabel::SetTransparent(bool Value) {
  FTransparent = Value;
  Invalidate();
}

void TLabel::SetAutoSize(bool Value) {
  FAutoSize = Value;
  AdjustSize();
}

void TLabel::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  Invalidate();
}

void TLabel::SetCaption(const std::string& Value) {
  TGraphicControl::SetCaption(Value);
  AdjustSize();
}

void TLabel::AdjustSize() {
  if (!FAutoSize) return;
  SetBounds(Left(), Top(), Toolkit().TextWidth(Font(), Caption()), Toolkit().TextHeight(Font()));
}

void TLabel::Paint() {
  TCanvas& c = Canvas();
  if (!FTransparent) {
    c.Brush().Style = bsSolid;
    c.Brush().Color = Color();
    c.FillRect(ClientRect());
  }
  // Checked after the fill, so an opaque label without text still paints its background.
  if (Caption().empty()) return;
  c.SetFont(Font());
  c.Brush().Style = bsClear;
  const int w = c.TextWidth(Caption());
  int x = 0;
  // In a label 65 wide, text 25 wide starts at 20 when centred and at 40 when right-justified.
  // Text wider than the label gives a negative x, so its start falls outside the client area.
  if (FAlignment == taCenter) x = (Width() - w) / 2;
  if (FAlignment == taRightJustify) x = Width() - w;
  c.TextRect(ClientRect(), x, 0, Caption());
}

// ---- native controls ----------------------------------------------------------------------

TNativeControl::TNativeControl(TComponent* AOwner) : TWinControl(AOwner) {}

// Defined here because destroying FNative needs the complete NativeControl type, which the header
// only declares.
TNativeControl::~TNativeControl() = default;

void TNativeControl::SetParent(TWinControl* AParent) {
  TWinControl::SetParent(AParent);
  TForm* form = GetParentForm(this);
  if (!form || !form->NativeWindow()) return;
  // A widget that exists follows its control to the new form even if that form is hidden; a first
  // widget is made here only on a visible form.
  if (FNative || form->Visible()) MakeWidget();
}

void TNativeControl::MakeWidget() {
  TForm* form = GetParentForm(this);
  if (!form || !form->NativeWindow()) return;
  if (!FNative) FNative = CreateWidget();
  FNative->PlaceIn(*form->NativeWindow());
  SyncWidget();
}

// Goes down through every windowed child, native or not, so an edit box inside a plain container
// is reached. W itself gets no widget.
void MakeNativeWidgets(TWinControl* W) {
  for (int i = 0; i < W->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(W->Controls(i));
    if (!child) continue;
    if (auto* native = dynamic_cast<TNativeControl*>(child)) native->MakeWidget();
    MakeNativeWidgets(child);
  }
}

backend::NativeControl* NativeWidgetOf(const TControl* Control) {
  auto* native = dynamic_cast<const TNativeControl*>(Control);
  return native ? native->Widget() : nullptr;
}

void TNativeControl::SyncWidget() {
  // Property changes also arrive before there is a widget; MakeWidget's own sync delivers them
  // later.
  if (!FNative) return;
  FNative->SetGeometry(Bounds(FormOrigin().X, FormOrigin().Y, Width(), Height()));
  FNative->SetEnabled(Enabled());
  // A control that is no tab stop takes the focus only when clicked, and so is not given it
  // when its window comes up (an edit box would blink its caret from the start).
  FNative->SetTabStop(TabStop());
  FNative->SetLook(Font(), Color());
  if (auto* button = dynamic_cast<backend::NativeButton*>(FNative.get()))
    button->SetText(Caption());
  // The widget lies in the form's window, so a hidden container must be taken into account here:
  // one hidden ancestor hides it. The topmost ancestor, which has no parent, is left out of the
  // test.
  bool shown = Visible();
  for (TControl* p = Parent(); p && shown; p = p->Parent())
    if (p->Parent()) shown = p->Visible();
  FNative->SetVisible(shown);
}

void TNativeControl::BoundsChanged(bool Resized) {
  TWinControl::BoundsChanged(Resized);
  SyncWidget();
}

void TNativeControl::VisibleChanged() {
  SyncWidget();
}
void TNativeControl::EnabledChanged() {
  SyncWidget();
}

// ---- TEdit --------------------------------------------------------------------------------

TEdit::TEdit(TComponent* AOwner) : TNativeControl(AOwner) {
  SetColor(clWhite);
  SetTabStop(true);
  SetCursor(crIBeam);
  SetBounds(0, 0, 121, 21);
}

std::unique_ptr<backend::NativeControl> TEdit::CreateWidget() {
  auto edit = Toolkit().MakeEdit(this, FPendingText, [this] {
    if (OnChange) SafeCall([this] { OnChange(this); });
  });
  edit->SetFramed(FBorderStyle == bsSingleBorder);
  edit->SetMaxLength(FMaxLength);
  return edit;
}

// The cast holds because the widget comes from CreateWidget, which makes a NativeEdit here. Null
// means it is not made yet.
backend::NativeEdit* TEdit::Edit() const {
  return static_cast<backend::NativeEdit*>(Widget());
}

std::string TEdit::Text() const {
  if (backend::NativeEdit* edit = Edit()) return edit->Text();
  return FPendingText;
}

// With a widget, OnChange comes through the callback given to MakeEdit. Without one it is raised
// here, and only when the text differs. FPendingText is not updated once the widget exists.
void TEdit::SetText(const std::string& Value) {
  if (backend::NativeEdit* edit = Edit()) {
    edit->SetText(Value);
    return;
  }
  if (Value == FPendingText) return;
  FPendingText = Value;
  if (OnChange) SafeCall([this] { OnChange(this); });
}

void TEdit::SetMaxLength(int Value) {
  FMaxLength = Value;
  if (backend::NativeEdit* edit = Edit()) edit->SetMaxLength(Value);
}

void TEdit::SetBorderStyle(TBorderStyle Value) {
  FBorderStyle = Value;
  if (backend::NativeEdit* edit = Edit()) edit->SetFramed(Value == bsSingleBorder);
}

// ---- TButton ------------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TNativeControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
}

// Sets no caption: MakeWidget calls SyncWidget straight after, and that hands it over.
std::unique_ptr<backend::NativeControl> TButton::CreateWidget() {
  return Toolkit().MakeButton(this, [this] { SafeCall([this] { Click(); }); });
}
