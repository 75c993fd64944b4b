#include "platform/vcl/StdCtrls.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "platform/vcl/Forms.h"
#include "platform/vcl/private/Host.h"
#include "platform/vcl/private/Surface.h"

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
  const QFontMetrics fm(ToQFont(Font()));
  SetBounds(Left(), Top(), fm.horizontalAdvance(QString::fromStdString(Caption())), fm.height());
}

void TLabel::Paint() {
  TCanvas& c = Canvas();
  if (!FTransparent) {
    c.Brush().Style = bsSolid;
    c.Brush().Color = Color();
    c.FillRect(ClientRect());
  }
  if (Caption().empty()) return;
  c.SetFont(Font());
  c.Brush().Style = bsClear;
  const int w = c.TextWidth(Caption());
  int x = 0;
  if (FAlignment == taCenter) x = (Width() - w) / 2;
  if (FAlignment == taRightJustify) x = Width() - w;
  c.TextRect(ClientRect(), x, 0, Caption());
}

// ---- native controls ----------------------------------------------------------------------

struct NativeWidget {
  QPointer<QWidget> Widget;
};

TNativeControl::TNativeControl(TComponent* AOwner)
    : TWinControl(AOwner), FNative(std::make_unique<NativeWidget>()) {}

TNativeControl::~TNativeControl() {
  delete FNative->Widget.data();
}

namespace {

TForm* RootOf(TControl* C) {
  while (C && C->Parent()) C = C->Parent();
  return dynamic_cast<TForm*>(C);
}

}  // namespace

void TNativeControl::SetParent(TWinControl* AParent) {
  TWinControl::SetParent(AParent);
  TForm* form = RootOf(this);
  if (!form || !form->Window().Widget) return;
  if (FNative->Widget || form->Visible()) MakeWidget();
}

void TNativeControl::MakeWidget() {
  TForm* form = RootOf(this);
  if (!form || !form->Window().Widget) return;
  if (!FNative->Widget) {
    CreateWidget();
    VclHost::SetNative(this, FNative->Widget);
    VclHost::AdoptNative(form, FNative->Widget);
  }
  FNative->Widget->setParent(form->Window().Widget);
  SyncWidget();
}

void MakeNativeWidgets(TWinControl* W) {
  for (int i = 0; i < W->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(W->Controls(i));
    if (!child) continue;
    if (auto* native = dynamic_cast<TNativeControl*>(child)) native->MakeWidget();
    MakeNativeWidgets(child);
  }
}

void TNativeControl::SyncWidget() {
  QWidget* w = FNative->Widget;
  if (!w) return;
  const TPoint o = FormOrigin();
  w->setGeometry(o.X, o.Y, Width(), Height());
  w->setEnabled(Enabled());
  // A control that is no tab stop takes the focus only when clicked, and so is not given it
  // when its window comes up (an edit box would blink its caret from the start).
  w->setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
  w->setFont(ToQFont(Font()));
  QPalette pal = w->palette();
  pal.setColor(QPalette::Base, ToQColor(Color()));
  pal.setColor(QPalette::Button, ToQColor(Color()));
  pal.setColor(QPalette::Text, ToQColor(Font().Color()));
  w->setPalette(pal);
  if (auto* button = qobject_cast<QPushButton*>(w))
    button->setText(QString::fromStdString(Caption()));
  bool shown = Visible();
  for (TControl* p = Parent(); p && shown; p = p->Parent())
    if (p->Parent()) shown = p->Visible();
  w->setVisible(shown);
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

void TEdit::CreateWidget() {
  auto* edit = new QLineEdit();
  edit->setText(QString::fromStdString(FPendingText));
  edit->setFrame(FBorderStyle == bsSingleBorder);
  edit->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
  edit->setTextMargins(0, 0, 0, 0);
  edit->setContentsMargins(0, 0, 0, 0);
  QObject::connect(edit, &QLineEdit::textChanged, [this](const QString&) {
    if (OnChange) VclHost::SafeCall([this] { OnChange(this); });
  });
  FNative->Widget = edit;
}

std::string TEdit::Text() const {
  if (auto* edit = qobject_cast<QLineEdit*>(FNative->Widget.data()))
    return edit->text().toStdString();
  return FPendingText;
}

void TEdit::SetText(const std::string& Value) {
  if (auto* edit = qobject_cast<QLineEdit*>(FNative->Widget.data())) {
    edit->setText(QString::fromStdString(Value));
    return;
  }
  if (Value == FPendingText) return;
  FPendingText = Value;
  if (OnChange) VclHost::SafeCall([this] { OnChange(this); });
}

void TEdit::SetMaxLength(int Value) {
  FMaxLength = Value;
  if (auto* edit = qobject_cast<QLineEdit*>(FNative->Widget.data()))
    edit->setMaxLength(Value > 0 ? Value : 32767);
}

void TEdit::SetBorderStyle(TBorderStyle Value) {
  FBorderStyle = Value;
  if (auto* edit = qobject_cast<QLineEdit*>(FNative->Widget.data()))
    edit->setFrame(Value == bsSingleBorder);
}

// ---- TButton ------------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TNativeControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
}

void TButton::CreateWidget() {
  auto* button = new QPushButton(QString::fromStdString(Caption()));
  QObject::connect(button, &QPushButton::clicked,
                   [this] { VclHost::SafeCall([this] { Click(); }); });
  FNative->Widget = button;
}
