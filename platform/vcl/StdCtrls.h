#pragma once
// The standard controls: label, single-line edit box and push button. The edit box and the
// button are the toolkit's own widgets placed over the window at their bounds.

#include <memory>

#include "platform/vcl/Controls.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* AOwner);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  void SetCaption(const std::string& Value) override;
  TAccessibleRole AccessibleRole() const override { return RoleOr(TAccessibleRole::StaticText); }

 protected:
  void Paint() override;

 private:
  void AdjustSize();
  bool FTransparent = false;
  bool FAutoSize = true;
  TAlignment FAlignment = taLeftJustify;
};

namespace backend {
class NativeControl;
class NativeEdit;
}  // namespace backend

// Makes the widgets of every native control on W and below (before W's form is first shown).
void MakeNativeWidgets(TWinControl* W);

// The widget of a native control whose widget is made; none for any other control.
backend::NativeControl* NativeWidgetOf(const TControl* Control);

// Base of the controls that are the toolkit's widgets: keeps the widget's place, visibility,
// enabled state and font in step with the control.
class TNativeControl : public TWinControl {
 public:
  explicit TNativeControl(TComponent* AOwner);
  ~TNativeControl() override;
  void SetParent(TWinControl* AParent) override;
  // Makes the widget, if it is not made yet, in the control's form. The widget of a control
  // on a hidden form is made when the form is first shown: making the toolkit's first widget brings
  // in its styles and fonts, which need not hold up the building of the window.
  void MakeWidget();
  // The widget; none before it is made.
  backend::NativeControl* Widget() const { return FNative.get(); }

 protected:
  void BoundsChanged(bool Resized) override;
  void VisibleChanged() override;
  void EnabledChanged() override;
  void AppearanceChanged() override { SyncWidget(); }
  void WMEraseBkgnd(TMessage& Message) override { Message.Result = 1; }
  virtual std::unique_ptr<backend::NativeControl> CreateWidget() = 0;
  void SyncWidget();

 private:
  std::unique_ptr<backend::NativeControl> FNative;
};

enum TBorderStyle { bsNoBorder, bsSingleBorder };

class TEdit : public TNativeControl {
 public:
  explicit TEdit(TComponent* AOwner);
  std::string Text() const;
  void SetText(const std::string& Value);
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  TAccessibleRole AccessibleRole() const override { return RoleOr(TAccessibleRole::EditableText); }
  std::string AccessibleValue() const override { return Text(); }

  TNotifyEvent OnChange;

 protected:
  std::unique_ptr<backend::NativeControl> CreateWidget() override;

 private:
  backend::NativeEdit* Edit() const;
  int FMaxLength = 0;
  TBorderStyle FBorderStyle = bsSingleBorder;
  std::string FPendingText;
};

class TButton : public TNativeControl {
 public:
  explicit TButton(TComponent* AOwner);
  // Presses the button as a click would.
  void PerformClick() { Click(); }
  TAccessibleRole AccessibleRole() const override { return RoleOr(TAccessibleRole::Button); }
  void AccessibleDoDefault() override { Click(); }

 protected:
  std::unique_ptr<backend::NativeControl> CreateWidget() override;
};
