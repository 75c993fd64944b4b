#include "elements/VyrChemElement.h"

#include "elements/ElementTexts.h"
#include "elements/VyrPTMConst.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "platform/winapi/Windows.h"

namespace {

constexpr int CellMarginX = 3;
constexpr int CellMarginY = 1;
constexpr double MarkSizeFactor = 0.7;

bool InRange(int Value, int Low, int High) {
  return Value >= Low && Value <= High;
}

}  // namespace

int MarkFontSize(int CharsSize) {
  return static_cast<int>(RoundHalfEven(CharsSize * MarkSizeFactor));
}

TVyrChemElement::TVyrChemElement(TComponent* AOwner)
    : TCustomControl(AOwner),
      FColorDisable(RGB(128, 128, 128)),
      FColorPress(RGB(196, 196, 255)),
      FColorActive(RGB(128, 128, 255)),
      FColorSimple(RGB(72, 59, 32)),
      FColorBorderDisable(RGB(128, 128, 128)),
      FColorBorderPress(RGB(196, 196, 255)),
      FColorBorderActive(RGB(128, 128, 255)),
      FColorBorderSimple(RGB(239, 153, 17)),
      FColorBackDisable(RGB(64, 64, 64)),
      FColorBackPress(RGB(128, 128, 196)),
      FColorBackActive(RGB(249, 207, 154)),
      FColorBackSimple(RGB(255, 255, 255)) {
  FFontForChars.SetName("Arial");
  FFontForChars.SetSize(12);
  FFontForChars.SetStyle(fsBold);
  FFontForNumbers.SetName("Arial");
  FFontForNumbers.SetSize(8);
  FFontForNumbers.SetStyle(0);
  // A component placed on a design surface is designing as its owner is.
  if (Designing() || (AOwner && AOwner->Designing())) SetBounds(Left(), Top(), 150, 30);
}

// ---- properties ---------------------------------------------------------------------------

void TVyrChemElement::SetCanRepaint(bool Value) {
  FCanRepaint = Value;
  Invalidate();
}

void TVyrChemElement::SetElementNumber(int Value) {
  const bool changed = InRange(Value, 1, ElementCount) && Value != FElementNumber;
  if (changed) FElementNumber = Value;
  Invalidate();
  if (!changed) return;
  NotifyAccessible(this, TAccessibleEvent::NameChanged);
  NotifyAccessible(this, TAccessibleEvent::DescriptionChanged);
}

void TVyrChemElement::SetElementBoxState(int Value) {
  if (!InRange(Value, ebsSimple, ebsDisable)) return;
  const bool changed = Value != FElementBoxState;
  FElementBoxState = Value;
  Invalidate();
  if (changed) NotifyAccessible(this, TAccessibleEvent::StateChanged);
}

// ---- what a screen reader is told ---------------------------------------------------------

std::string TVyrChemElement::AccessibleName() const {
  return NameOr(GetElementNameRus());
}

std::string TVyrChemElement::AccessibleDescription() const {
  const std::string given = TCustomControl::AccessibleDescription();
  return given.empty() ? ElementDescription(FElementNumber) : given;
}

TAccessibleStates TVyrChemElement::AccessibleState() const {
  TAccessibleStates s = TCustomControl::AccessibleState() | asSelectable;
  if (FElementBoxState == ebsActive) s |= asSelected;
  if (FElementBoxState == ebsPress) s |= asPressed;
  if (FElementBoxState == ebsDisable) s |= asDisabled;
  return s;
}

void TVyrChemElement::AccessibleDoDefault() {
  if (!Enabled() || !OnMouseClick) return;
  if (FCanRepaint) SetElementBoxState(ebsSimple);
  Raise(OnMouseClick);
}

void TVyrChemElement::SetFocusMark(bool Value) {
  if (Value == FFocusMark) return;
  FFocusMark = Value;
  Invalidate();
}

void TVyrChemElement::StoreColor(TColor& Field, TColor Value) {
  Field = Value;
  Invalidate();
}

void TVyrChemElement::SetFontForChars(const TFont& Value) {
  FFontForChars.Assign(Value);
  Invalidate();
}

void TVyrChemElement::SetFontForNumbers(const TFont& Value) {
  FFontForNumbers.Assign(Value);
  Invalidate();
}

void TVyrChemElement::SetEnabled(bool Value) {
  TCustomControl::SetEnabled(Value);
  if (!Enabled()) {
    SetElementBoxState(ebsDisable);
    return;
  }
  TPoint cursor;
  GetCursorPos(&cursor);
  SetElementBoxState(ClientRect().Contains(ScreenToClient(cursor)) ? ebsActive : ebsSimple);
}

// ---- element data -------------------------------------------------------------------------

std::string TVyrChemElement::GetElementSymbol() const {
  return ElementTable(FElementNumber).Symbol;
}
std::string TVyrChemElement::GetElementNameRus() const {
  return ElementTable(FElementNumber).NameRus;
}
std::string TVyrChemElement::GetElementNameLat() const {
  return ElementTable(FElementNumber).NameLat;
}
std::uint8_t TVyrChemElement::GetElementSubgroup() const {
  return ElementTable(FElementNumber).Subgroup;
}
std::string TVyrChemElement::GetElementWeight() const {
  return ElementTable(FElementNumber).Weight;
}
std::string TVyrChemElement::GetElementMark() const {
  return ElementTable(FElementNumber).Mark;
}
std::uint8_t TVyrChemElement::GetElementFamily() const {
  return ElementTable(FElementNumber).Family;
}

// ---- drawing ------------------------------------------------------------------------------

TColor TVyrChemElement::TextColor() const {
  const TColor colors[] = {FColorSimple, FColorActive, FColorPress, FColorDisable};
  return colors[FElementBoxState];
}

TColor TVyrChemElement::BorderColor() const {
  const TColor colors[] = {FColorBorderSimple, FColorBorderActive, FColorBorderPress,
                           FColorBorderDisable};
  return colors[FElementBoxState];
}

TColor TVyrChemElement::BackColor() const {
  const TColor colors[] = {FColorBackSimple, FColorBackActive, FColorBackPress, FColorBackDisable};
  return colors[FElementBoxState];
}

void TVyrChemElement::Paint() {
  TCanvas& canvas = Canvas();
  const int saved = canvas.SaveDC();
  DrawCell();
  canvas.RestoreDC(saved);
}

// The whole cell is drawn off screen and copied in one block, so a state change never shows a
// half-drawn box; nothing is kept between paints.
void TVyrChemElement::DrawCell() {
  const int W = Width(), H = Height();
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(W, H);
  TCanvas& c = bitmap.Canvas();
  c.Pen().Color = BorderColor();
  c.Brush().Color = BackColor();
  c.Rectangle(0, 0, W, H);
  c.Brush().Style = bsClear;
  // Under the texts: where the number reaches the mark, the number stays whole.
  if (FFocusMark) DrawFocusMark(c, W, H);
  if (GetElementSubgroup() != 0)
    DrawMainSubgroup(c, W, H);
  else
    DrawSecondarySubgroup(c, W, H);
  Canvas().CopyRect(Rect(0, 0, W, H), c, Rect(0, 0, W, H));
}

// The fonts' own colours are never shown: every text takes the state's colour.
void TVyrChemElement::UseFont(TCanvas& C, const TFont& Font) {
  TFont font;
  font.Assign(Font);
  font.SetColor(TextColor());
  C.SetFont(font);
}

void TVyrChemElement::DrawMainSubgroup(TCanvas& C, int W, int H) {
  const std::string number = std::to_string(FElementNumber);
  UseFont(C, FFontForNumbers);
  C.TextOut(W - C.TextWidth(number) - CellMarginX, CellMarginY, number);
  const std::string symbol = GetElementSymbol();
  UseFont(C, FFontForChars);
  C.TextOut(CellMarginX, H - C.TextHeight(symbol) - CellMarginY, symbol);
}

void TVyrChemElement::DrawSecondarySubgroup(TCanvas& C, int W, int H) {
  const std::string number = std::to_string(FElementNumber);
  UseFont(C, FFontForNumbers);
  C.TextOut(CellMarginX, CellMarginY, number);
  const std::string symbol = GetElementSymbol();
  UseFont(C, FFontForChars);
  const int wS = C.TextWidth(symbol), hS = C.TextHeight(symbol);
  C.TextOut(W - wS - CellMarginX, H - hS - CellMarginY, symbol);
  const std::string mark = GetElementMark();
  if (mark.empty()) return;
  TFont markFont;
  markFont.Assign(FFontForChars);
  markFont.SetName("Symbol");
  markFont.SetStyle(0);
  markFont.SetSize(MarkFontSize(FFontForChars.Size()));
  UseFont(C, markFont);
  const int wM = C.TextWidth(mark);
  C.TextOut(W - wS - wM - 2, H - hS - CellMarginY, mark);
}

// One pixel of the fill is left between the border and the mark: in the lit states the
// border has the text's colour too, and the two would run together.
void TVyrChemElement::DrawFocusMark(TCanvas& C, int W, int H) {
  const TPen border = C.Pen();
  C.Pen().Color = TextColor();
  C.Pen().Style = psDot;
  C.Rectangle(2, 2, W - 2, H - 2);
  C.Pen() = border;
}

// ---- pointer ------------------------------------------------------------------------------

void TVyrChemElement::Raise(const TNotifyEvent& Event) {
  if (Event) Event(this);
}

void TVyrChemElement::CMMouseEnter(TMessage& Message) {
  TCustomControl::CMMouseEnter(Message);
  // Cells of a window behind another (a modal article window, another program) stay as they
  // are, or they would light up under a window the user is not working in.
  const TForm* form = GetParentForm(this);
  if (!Enabled() || !form || !form->Active()) return;
  SetElementBoxState(FPressed ? ebsPress : ebsActive);
  Raise(OnMouseEnter);
}

void TVyrChemElement::CMMouseLeave(TMessage& Message) {
  TCustomControl::CMMouseLeave(Message);
  if (!Enabled()) return;
  if (FCanRepaint) SetElementBoxState(ebsSimple);
  Raise(OnMouseLeave);
}

// Neither press nor release goes on to the base class: the cell's own events are the ones it
// offers.
void TVyrChemElement::MouseDown(TMouseButton Button, TShiftState, int, int) {
  if (Button != mbLeft) return;
  FPressed = true;
  if (FCanRepaint) SetElementBoxState(ebsPress);
  Raise(OnMouseDown);
}

void TVyrChemElement::MouseUp(TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft) return;
  FPressed = false;
  if (!ClientRect().Contains({X, Y})) {
    if (FCanRepaint) SetElementBoxState(ebsSimple);
    return;
  }
  if (OnMouseClick) {
    // Simple before the handler runs: a click that opens a window must not leave the cell lit.
    if (FCanRepaint) SetElementBoxState(ebsSimple);
    Raise(OnMouseClick);
  } else if (FCanRepaint) {
    SetElementBoxState(ebsActive);
  }
}
