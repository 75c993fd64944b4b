// The layer's controls in Qt's accessibility (AT-SPI on Linux): a form's window answers with
// the form's presented controls as its children, each an interface over what the control
// says of itself; native widgets stand as Qt's own, named from their control. Qt asks the
// factory only when an assistive technology asks, and the layer's events are passed on only
// while one listens, so nothing is built for a program nobody reads.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/qt/QtBackend.h"

namespace qtbackend {

namespace {

int Made = 0;  // interfaces built over the layer's controls, ever
// A test listening in the place of an assistive technology (Qt passes nothing on while
// none is active, its update handler included).
std::function<void(QAccessibleEvent*)>& StandIn() {
  static std::function<void(QAccessibleEvent*)> standIn;
  return standIn;
}

bool Listening() {
  return StandIn() || QAccessible::isActive();
}

void Deliver(QAccessibleEvent& E) {
  if (StandIn())
    StandIn()(&E);
  else
    QAccessible::updateAccessibility(&E);
}

QString Q(const std::string& S) {
  return QString::fromStdString(S);
}

QRect ScreenRect(const TControl* C) {
  return ToQRect(C->AccessibleBounds());
}

QAccessible::Role QtRole(TAccessibleRole R) {
  switch (R) {
    case TAccessibleRole::Window:
      return QAccessible::Window;
    case TAccessibleRole::Dialog:
      return QAccessible::Dialog;
    case TAccessibleRole::Pane:
      return QAccessible::Pane;
    case TAccessibleRole::Button:
      return QAccessible::Button;
    case TAccessibleRole::StaticText:
      return QAccessible::StaticText;
    case TAccessibleRole::EditableText:
      return QAccessible::EditableText;
    case TAccessibleRole::ScrollBar:
      return QAccessible::ScrollBar;
    case TAccessibleRole::Document:
      return QAccessible::Document;
    default:
      return QAccessible::NoRole;
  }
}

QAccessible::State QtState(const TControl* C) {
  const TAccessibleStates s = C->AccessibleState();
  QAccessible::State q;
  q.disabled = (s & asDisabled) != 0;
  q.focusable = (s & asFocusable) != 0;
  q.focused = (s & asFocused) != 0;
  q.selectable = (s & asSelectable) != 0;
  q.selected = (s & asSelected) != 0;
  q.pressed = (s & asPressed) != 0;
  q.readOnly = (s & asReadOnly) != 0;
  q.modal = (s & asModal) != 0;
  q.invisible = !C->Showing();
  return q;
}

// The states that differ between two sets, of those the layer tells, for a state-change event.
QAccessible::State Changed(const QAccessible::State& A, const QAccessible::State& B) {
  QAccessible::State d;
  d.disabled = A.disabled != B.disabled;
  d.focusable = A.focusable != B.focusable;
  d.focused = A.focused != B.focused;
  d.selectable = A.selectable != B.selectable;
  d.selected = A.selected != B.selected;
  d.pressed = A.pressed != B.pressed;
  d.readOnly = A.readOnly != B.readOnly;
  d.modal = A.modal != B.modal;
  d.invisible = A.invisible != B.invisible;
  return d;
}

bool IsEmpty(const QAccessible::State& S) {
  return !(S.disabled || S.focusable || S.focused || S.selectable || S.selected || S.pressed ||
           S.readOnly || S.modal || S.invisible);
}

bool IsTopForm(const TControl* C) {
  return !C->Parent() && dynamic_cast<const TForm*>(C);
}

// What a reader finds under Parent, in the order the controls were placed (those drawn on
// the parent's surface first): hidden ones left out, and those it does not present replaced
// by what they hold.
void CollectChildren(const TWinControl* Parent, std::vector<TControl*>& Out) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* c = Parent->Controls(i);
    if (!c->Visible()) continue;
    if (c->AccessibleRole() != TAccessibleRole::None)
      Out.push_back(c);
    else if (auto* w = dynamic_cast<TWinControl*>(c))
      CollectChildren(w, Out);
  }
}

std::vector<TControl*> ChildrenOf(const TControl* C) {
  std::vector<TControl*> out;
  if (auto* w = dynamic_cast<const TWinControl*>(C)) CollectChildren(w, out);
  return out;
}

// The control whose children C is among.
TControl* PresentedParent(const TControl* C) {
  TWinControl* p = C->Parent();
  while (p && p->Parent() && p->AccessibleRole() == TAccessibleRole::None) p = p->Parent();
  return p;
}

// The interfaces made for controls without a widget, by the id Qt's cache (which owns them)
// gave each; they go when their control goes.
std::unordered_map<const TControl*, QAccessible::Id>& Interfaces() {
  static std::unordered_map<const TControl*, QAccessible::Id> interfaces;
  return interfaces;
}

QAccessibleInterface* InterfaceOf(TControl* C);

QAccessibleInterface* ChildAt(const TControl* Parent, int X, int Y) {
  const std::vector<TControl*> children = ChildrenOf(Parent);
  // Top-most first: a windowed control covers whatever is drawn on its parent's surface.
  for (bool windowed : {true, false})
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      TControl* c = *it;
      if ((dynamic_cast<TWinControl*>(c) != nullptr) == windowed && ScreenRect(c).contains(X, Y))
        return InterfaceOf(c);
    }
  return nullptr;
}

int IndexAmong(const TControl* Parent, const QAccessibleInterface* Child) {
  const std::vector<TControl*> children = ChildrenOf(Parent);
  for (std::size_t i = 0; i < children.size(); ++i)
    if (InterfaceOf(children[i]) == Child) return static_cast<int>(i);
  return -1;
}

QAccessibleInterface* ChildOf(const TControl* Parent, int Index) {
  const std::vector<TControl*> children = ChildrenOf(Parent);
  if (Index < 0 || Index >= static_cast<int>(children.size())) return nullptr;
  return InterfaceOf(children[static_cast<std::size_t>(Index)]);
}

// A control drawn by the layer, as Qt's accessibility sees it.
class ControlInterface : public QAccessibleInterface,
                         public QAccessibleActionInterface,
                         public QAccessibleValueInterface,
                         public QAccessibleTextInterface {
 public:
  explicit ControlInterface(TControl* C)
      : FControl(C), FState(QtState(C)), FText(Q(C->AccessibleText())) {
    ++Made;
  }

  TControl* Control() const { return FControl; }
  // The state last told, to tell what changed from it; the text, to tell what was replaced.
  QAccessible::State TakeState() {
    const QAccessible::State now = QtState(FControl), changed = Changed(FState, now);
    FState = now;
    return changed;
  }
  QString TakeText() {
    QString old = std::move(FText);
    FText = Q(FControl->AccessibleText());
    FCursor = std::min(FCursor, static_cast<int>(FText.size()));
    return old;
  }

  bool isValid() const override { return Interfaces().contains(FControl); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    QWidget* w = WidgetOf(GetParentForm(FControl));
    return w ? w->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override { return InterfaceOf(PresentedParent(FControl)); }
  int childCount() const override { return static_cast<int>(ChildrenOf(FControl).size()); }
  QAccessibleInterface* child(int Index) const override { return ChildOf(FControl, Index); }
  int indexOfChild(const QAccessibleInterface* Child) const override {
    return IndexAmong(FControl, Child);
  }
  QAccessibleInterface* childAt(int X, int Y) const override { return ChildAt(FControl, X, Y); }
  QAccessibleInterface* focusChild() const override { return nullptr; }

  QString text(QAccessible::Text T) const override {
    switch (T) {
      case QAccessible::Name:
        return Q(FControl->AccessibleName());
      case QAccessible::Description:
        return Q(FControl->AccessibleDescription());
      case QAccessible::Value:
        return Q(FControl->AccessibleValue());
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return ScreenRect(FControl); }
  QAccessible::Role role() const override { return QtRole(FControl->AccessibleRole()); }
  QAccessible::State state() const override { return QtState(FControl); }

  void* interface_cast(QAccessible::InterfaceType T) override {
    const TAccessibleRole r = FControl->AccessibleRole();
    TAccessibleRange range;
    if (T == QAccessible::ActionInterface && r == TAccessibleRole::Button)
      return static_cast<QAccessibleActionInterface*>(this);
    if (T == QAccessible::ValueInterface && FControl->AccessibleRange(range))
      return static_cast<QAccessibleValueInterface*>(this);
    if (T == QAccessible::TextInterface && r == TAccessibleRole::Document)
      return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
  }

  // ---- the press of a button
  QStringList actionNames() const override { return {pressAction()}; }
  // Later, from the loop: a press may open a modal window, whose loop must not run inside
  // the screen reader's call.
  void doAction(const QString& Name) override {
    if (Name != pressAction()) return;
    TControl* c = FControl;
    Defer([c] {
      if (!Interfaces().contains(c)) return;
      try {
        c->AccessibleDoDefault();
      } catch (...) {
        Application->HandleException();
      }
    });
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // ---- a value in a range
  QVariant currentValue() const override { return Range().Value; }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return Range().Max; }
  QVariant minimumValue() const override { return Range().Min; }
  QVariant minimumStepSize() const override { return Range().Step; }

  // ---- the text of a document, read only
  void selection(int, int* Start, int* End) const override { *Start = *End = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return FCursor; }
  void setCursorPosition(int Position) override {
    FCursor = std::clamp(Position, 0, static_cast<int>(FText.size()));
  }
  QString text(int Start, int End) const override {
    const int n = static_cast<int>(FText.size());
    if (End < 0 || End > n) End = n;
    Start = std::clamp(Start, 0, End);
    return FText.mid(Start, End - Start);
  }
  int characterCount() const override { return static_cast<int>(FText.size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* Start, int* End) const override {
    *Start = 0;
    *End = characterCount();
    return {};
  }

 private:
  TAccessibleRange Range() const {
    TAccessibleRange r;
    FControl->AccessibleRange(r);
    return r;
  }

  TControl* FControl;
  QAccessible::State FState;
  QString FText;
  int FCursor = 0;
};

// A form's window: the form's name, role and state, and its controls for children.
class FormInterface : public QAccessibleWidget {
 public:
  FormInterface(QWidget* W, TForm* F)
      : QAccessibleWidget(W, QtRole(F->AccessibleRole())), FForm(F) {}

  QString text(QAccessible::Text T) const override {
    if (T == QAccessible::Name) return Q(FForm->AccessibleName());
    if (T == QAccessible::Description) return Q(FForm->AccessibleDescription());
    return QAccessibleWidget::text(T);
  }
  QAccessible::Role role() const override { return QtRole(FForm->AccessibleRole()); }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.modal = (FForm->AccessibleState() & asModal) != 0;
    return s;
  }
  int childCount() const override { return static_cast<int>(ChildrenOf(FForm).size()); }
  QAccessibleInterface* child(int Index) const override { return ChildOf(FForm, Index); }
  int indexOfChild(const QAccessibleInterface* Child) const override {
    return IndexAmong(FForm, Child);
  }
  QAccessibleInterface* childAt(int X, int Y) const override { return ChildAt(FForm, X, Y); }
  QAccessibleInterface* focusChild() const override {
    TWinControl* active = FForm->ActiveControl();
    if (active && FForm->Active() && active->Showing()) return InterfaceOf(active);
    return QAccessibleWidget::focusChild();
  }

 private:
  TForm* FForm;
};

QAccessibleInterface* InterfaceOf(TControl* C) {
  if (!C) return nullptr;
  if (IsTopForm(C)) {
    QWidget* w = WidgetOf(static_cast<TForm*>(C));
    return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
  }
  if (QWidget* native = WidgetOf(static_cast<const TControl*>(C))) {
    NameNativeWidget(C, native);
    return QAccessible::queryAccessibleInterface(native);
  }
  if (auto it = Interfaces().find(C); it != Interfaces().end())
    return QAccessible::accessibleInterface(it->second);
  auto* made = new ControlInterface(C);
  // The entry first: the interface is valid while its control has one.
  Interfaces()[C] = 0;
  Interfaces()[C] = QAccessible::registerAccessibleInterface(made);
  return made;
}

ControlInterface* MadeInterfaceOf(const TControl* C) {
  auto it = Interfaces().find(C);
  if (it == Interfaces().end()) return nullptr;
  return static_cast<ControlInterface*>(QAccessible::accessibleInterface(it->second));
}

QAccessibleInterface* Factory(const QString&, QObject* Object) {
  auto* w = qobject_cast<QWidget*>(Object);
  TForm* form = w ? FormOfWidget(w) : nullptr;
  return form ? new FormInterface(w, form) : nullptr;
}

void Send(QAccessibleInterface* I, QAccessible::Event E) {
  QAccessibleEvent event(I, E);
  Deliver(event);
}

void SendChange(TControl* C, TAccessibleEvent E, const QString& OldText,
                const QAccessible::State& ChangedStates) {
  QAccessibleInterface* i = InterfaceOf(C);
  if (!i) return;
  switch (E) {
    case TAccessibleEvent::Focus:
      Send(i, QAccessible::Focus);
      break;
    case TAccessibleEvent::NameChanged:
      Send(i, QAccessible::NameChanged);
      break;
    case TAccessibleEvent::DescriptionChanged:
      Send(i, QAccessible::DescriptionChanged);
      break;
    case TAccessibleEvent::StateChanged: {
      QAccessibleStateChangeEvent event(i, ChangedStates);
      Deliver(event);
      break;
    }
    case TAccessibleEvent::ValueChanged: {
      TAccessibleRange range;
      if (!C->AccessibleRange(range)) break;
      QAccessibleValueChangeEvent event(i, range.Value);
      Deliver(event);
      break;
    }
    case TAccessibleEvent::TextChanged: {
      const QString text = Q(C->AccessibleText());
      if (C->AccessibleRole() != TAccessibleRole::Document || text == OldText) break;
      QAccessibleTextUpdateEvent event(i, 0, OldText, text);
      Deliver(event);
      break;
    }
    case TAccessibleEvent::Shown:
      Send(i, QAccessible::ObjectShow);
      break;
    case TAccessibleEvent::Hidden:
      Send(i, QAccessible::ObjectHide);
      break;
    case TAccessibleEvent::Gone:
      break;
  }
}

}  // namespace

// The widget compares nothing (each write is an event), so only a change is written.
void NameNativeWidget(const TControl* C, QWidget* W) {
  const QString name = Q(C->AccessibleName()), description = Q(C->AccessibleDescription());
  if (W->accessibleName() != name) W->setAccessibleName(name);
  if (W->accessibleDescription() != description) W->setAccessibleDescription(description);
}

void InstallAccessibility() {
  QAccessible::installFactory(Factory);
}

void ListenInPlaceOfAssistiveTechnology(std::function<void(QAccessibleEvent*)> Listener) {
  StandIn() = std::move(Listener);
}

int AccessibleInterfacesMade() {
  return Made;
}

void NotifyAccessible(TControl* C, TAccessibleEvent E) {
  if (E == TAccessibleEvent::Gone) {
    auto it = Interfaces().find(C);
    if (it == Interfaces().end()) return;
    const QAccessible::Id id = it->second;
    Interfaces().erase(it);
    if (QCoreApplication::instance()) QAccessible::deleteAccessibleInterface(id);
    return;
  }
  if (!QCoreApplication::instance()) return;
  const bool top = IsTopForm(C);
  if (QWidget* native = top ? nullptr : WidgetOf(static_cast<const TControl*>(C))) {
    // Qt tells of its own widget's focus, text and showing.
    NameNativeWidget(C, native);
    return;
  }
  // What a made interface remembers is brought up to date whether or not anyone listens.
  QString oldText;
  QAccessible::State changed;
  if (ControlInterface* made = MadeInterfaceOf(C)) {
    if (E == TAccessibleEvent::StateChanged) changed = made->TakeState();
    if (E == TAccessibleEvent::TextChanged) oldText = made->TakeText();
  }
  if (!Listening()) return;
  // A window's own showing, hiding and focus are Qt's to tell; nothing in a hidden form is
  // seen.
  if (top && E != TAccessibleEvent::NameChanged && E != TAccessibleEvent::DescriptionChanged &&
      E != TAccessibleEvent::StateChanged)
    return;
  const TForm* form = GetParentForm(C);
  if (!form || !form->Showing()) return;
  if (E == TAccessibleEvent::StateChanged) {
    if (top) {
      // The only state the layer changes on a window: enabled or not (behind a modal one).
      changed.disabled = true;
    } else if (!MadeInterfaceOf(C)) {
      // Made only now, it has nothing to compare with: every state it has is news.
      InterfaceOf(C);
      changed = QtState(C);
    }
    if (IsEmpty(changed)) return;
  }
  SendChange(C, E, oldText, changed);
}

}  // namespace qtbackend
