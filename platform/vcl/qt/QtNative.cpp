// The native edit box and push button on Qt: QLineEdit and QPushButton placed in the form's
// window at the control's bounds.

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <unordered_map>

#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Toolkit.h"
#include "platform/vcl/qt/QtBackend.h"

namespace qtbackend {

namespace {

// Which control each native widget stands for.
std::unordered_map<const QWidget*, TWinControl*>& Owners() {
  // A static inside a function is built at the first call, so the map exists however early a
  // native widget is made.
  static std::unordered_map<const QWidget*, TWinControl*> owners;
  return owners;
}

// Holds what the edit box and the button share. Base is the interface to implement, QtWidget the
// Qt class behind it, so the subclasses add only their text handling.
template <class Base, class QtWidget>
class QtNative : public Base {
 public:
  QtNative(TWinControl* Owner, QtWidget* Widget) : FOwner(Owner), FWidget(Widget) {
    Owners()[Widget] = Owner;
    NameNativeWidget(Owner, Widget);
  }
  ~QtNative() override {
    // The entry goes first, so that an event filter called during the widget's destruction finds
    // no control for it.
    Owners().erase(FWidget.data());
    delete FWidget.data();
  }

  void PlaceIn(backend::Window& FormWindow) override {
    QWidget* window = WidgetOfWindow(FormWindow);
    // Qt hides a widget whenever its parent is set, even to the same one, so a repeated call must
    // stop here.
    if (FWidget->parentWidget() == window) return;
    FWidget->setParent(window);
    // From here the form's widget filters this one's events, which is how the form sees its keys
    // and focus changes.
    AdoptNative(GetParentForm(FOwner), FWidget);
  }
  void SetGeometry(const TRect& FormArea) override { FWidget->setGeometry(ToQRect(FormArea)); }
  void SetEnabled(bool Enabled) override { FWidget->setEnabled(Enabled); }
  void SetVisible(bool Visible) override { FWidget->setVisible(Visible); }
  void SetTabStop(bool TabStop) override {
    // Both policies take focus on a click; only StrongFocus also puts the widget in the Tab order.
    FWidget->setFocusPolicy(TabStop ? Qt::StrongFocus : Qt::ClickFocus);
  }
  void SetLook(const TFont& Font, TColor Back) override {
    FWidget->setFont(FontOf(Font));
    // Starting from the current palette keeps the roles not named here. Base fills an edit box and
    // Button a push button, so one method serves both.
    QPalette pal = FWidget->palette();
    pal.setColor(QPalette::Base, ToQColor(Back));
    pal.setColor(QPalette::Button, ToQColor(Back));
    pal.setColor(QPalette::Text, ToQColor(Font.Color()));
    FWidget->setPalette(pal);
  }
  void Focus() override { FWidget->setFocus(Qt::OtherFocusReason); }

 protected:
  TWinControl* FOwner;
  // Once placed, the widget is also a child of the window, which deletes its children. The
  // QPointer turns null then, and the destructor's delete does nothing.
  QPointer<QtWidget> FWidget;
};

class QtEdit : public QtNative<backend::NativeEdit, QLineEdit> {
 public:
  using QtNative::QtNative;
  std::string Text() const override { return FWidget->text().toStdString(); }
  void SetText(const std::string& Text) override { FWidget->setText(QString::fromStdString(Text)); }
  // Zero or less means no limit of the caller's own: 10 stays 10, while 0 becomes 32767,
  // QLineEdit's default.
  void SetMaxLength(int Length) override { FWidget->setMaxLength(Length > 0 ? Length : 32767); }
  void SetFramed(bool Framed) override { FWidget->setFrame(Framed); }
  void Insert(const std::u32string& Text) override {
    FWidget->insert(QString::fromStdU32String(Text));
  }
};

class QtButton : public QtNative<backend::NativeButton, QPushButton> {
 public:
  using QtNative::QtNative;
  void SetText(const std::string& Text) override { FWidget->setText(QString::fromStdString(Text)); }
};

}  // namespace

QWidget* WidgetOf(const TControl* NativeControl) {
  // The map is keyed by widget, so this direction is a linear search. It gives null for a control
  // with no native widget.
  for (const auto& [widget, owner] : Owners())
    if (owner == NativeControl) return const_cast<QWidget*>(widget);
  return nullptr;
}

TWinControl* ControlOfWidget(const QWidget* W) {
  auto it = Owners().find(W);
  return it == Owners().end() ? nullptr : it->second;
}

std::unique_ptr<backend::NativeEdit> MakeEdit(TWinControl* Owner, const std::string& Text,
                                              std::function<void()> Changed) {
  auto* edit = new QLineEdit(QString::fromStdString(Text));
  edit->setTextMargins(0, 0, 0, 0);
  edit->setContentsMargins(0, 0, 0, 0);
  // Connected after the constructor has set the first text, so that text does not call Changed.
  // Later changes do, including those made through SetText and Insert.
  QObject::connect(edit, &QLineEdit::textChanged, [Changed = std::move(Changed)] { Changed(); });
  return std::make_unique<qtbackend::QtEdit>(Owner, edit);
}

std::unique_ptr<backend::NativeButton> MakeButton(TWinControl* Owner,
                                                  std::function<void()> Clicked) {
  auto* button = new QPushButton();
  QObject::connect(button, &QPushButton::clicked, [Clicked = std::move(Clicked)] { Clicked(); });
  return std::make_unique<qtbackend::QtButton>(Owner, button);
}

}  // namespace qtbackend
