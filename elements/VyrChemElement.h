#pragma once
// One element of the periodic table as a small framed box: its number, its symbol and, for
// lanthanum and actinium, the mark that points to their rows at the foot of the table.

#include <cstdint>
#include <string>

#include "platform/vcl/Controls.h"

// Box states: 0 Simple, 1 Active, 2 Press, 3 Disable.
constexpr int ebsSimple = 0;
constexpr int ebsActive = 1;
constexpr int ebsPress = 2;
constexpr int ebsDisable = 3;

// The point size of the mark: the symbol's size times 0.7, a half going to the even neighbour.
int MarkFontSize(int CharsSize);

class TVyrChemElement : public TCustomControl {
 public:
  explicit TVyrChemElement(TComponent* AOwner);

  bool CanRepaint() const { return FCanRepaint; }
  void SetCanRepaint(bool Value);
  int ElementNumber() const { return FElementNumber; }
  void SetElementNumber(int Value);
  int ElementBoxState() const { return FElementBoxState; }
  void SetElementBoxState(int Value);
  // The keyboard cursor's mark: a dotted frame just inside the border, in the text's colour,
  // so that it shows in every box state.
  bool FocusMark() const { return FFocusMark; }
  void SetFocusMark(bool Value);

  TColor ColorDisable() const { return FColorDisable; }
  void SetColorDisable(TColor Value) { StoreColor(FColorDisable, Value); }
  TColor ColorPress() const { return FColorPress; }
  void SetColorPress(TColor Value) { StoreColor(FColorPress, Value); }
  TColor ColorActive() const { return FColorActive; }
  void SetColorActive(TColor Value) { StoreColor(FColorActive, Value); }
  TColor ColorSimple() const { return FColorSimple; }
  void SetColorSimple(TColor Value) { StoreColor(FColorSimple, Value); }
  TColor ColorBorderDisable() const { return FColorBorderDisable; }
  void SetColorBorderDisable(TColor Value) { StoreColor(FColorBorderDisable, Value); }
  TColor ColorBorderPress() const { return FColorBorderPress; }
  void SetColorBorderPress(TColor Value) { StoreColor(FColorBorderPress, Value); }
  TColor ColorBorderActive() const { return FColorBorderActive; }
  void SetColorBorderActive(TColor Value) { StoreColor(FColorBorderActive, Value); }
  TColor ColorBorderSimple() const { return FColorBorderSimple; }
  void SetColorBorderSimple(TColor Value) { StoreColor(FColorBorderSimple, Value); }
  TColor ColorBackDisable() const { return FColorBackDisable; }
  void SetColorBackDisable(TColor Value) { StoreColor(FColorBackDisable, Value); }
  TColor ColorBackPress() const { return FColorBackPress; }
  void SetColorBackPress(TColor Value) { StoreColor(FColorBackPress, Value); }
  TColor ColorBackActive() const { return FColorBackActive; }
  void SetColorBackActive(TColor Value) { StoreColor(FColorBackActive, Value); }
  TColor ColorBackSimple() const { return FColorBackSimple; }
  void SetColorBackSimple(TColor Value) { StoreColor(FColorBackSimple, Value); }

  // The cell's own fonts; a change made through these shows at the next repaint.
  TFont& FontForChars() { return FFontForChars; }
  void SetFontForChars(const TFont& Value);
  TFont& FontForNumbers() { return FFontForNumbers; }
  void SetFontForNumbers(const TFont& Value);

  void SetEnabled(bool Value) override;

  // A button named after its element, described by its symbol, number, weight and block, and
  // selected while lit.
  TAccessibleRole AccessibleRole() const override { return RoleOr(TAccessibleRole::Button); }
  std::string AccessibleName() const override;
  std::string AccessibleDescription() const override;
  TAccessibleStates AccessibleState() const override;
  // As a click does.
  void AccessibleDoDefault() override;

  std::string GetElementSymbol() const;
  std::string GetElementNameRus() const;
  std::string GetElementNameLat() const;
  std::uint8_t GetElementSubgroup() const;
  std::string GetElementWeight() const;
  std::string GetElementMark() const;
  std::uint8_t GetElementFamily() const;

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnMouseDown;
  TNotifyEvent OnMouseClick;

 protected:
  void Paint() override;
  void DrawCell();
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override { Message.Result = 0; }

 private:
  void StoreColor(TColor& Field, TColor Value);
  void Raise(const TNotifyEvent& Event);
  TColor TextColor() const;
  TColor BorderColor() const;
  TColor BackColor() const;
  void DrawMainSubgroup(TCanvas& C, int W, int H);
  void DrawSecondarySubgroup(TCanvas& C, int W, int H);
  void DrawFocusMark(TCanvas& C, int W, int H);
  void UseFont(TCanvas& C, const TFont& Font);

  bool FPressed = false;
  bool FCanRepaint = true;
  bool FFocusMark = false;
  int FElementNumber = 1;
  int FElementBoxState = ebsSimple;
  TColor FColorDisable, FColorPress, FColorActive, FColorSimple;
  TColor FColorBorderDisable, FColorBorderPress, FColorBorderActive, FColorBorderSimple;
  TColor FColorBackDisable, FColorBackPress, FColorBackActive, FColorBackSimple;
  TFont FFontForChars;
  TFont FFontForNumbers;
};
