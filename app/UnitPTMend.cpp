#include "app/UnitPTMend.h"

#include <charconv>
#include <iterator>
#include <string>
#include <string_view>

#include "app/AppSettings.h"
#include "app/UnitSTApxGls.h"
#include "elements/ElementTexts.h"
#include "elements/FamilyColours.h"
#include "elements/TableLayout.h"
#include "elements/VyrPTMConst.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/CodePage1251.h"
#include "platform/vcl/SysUtils.h"
#include "platform/winapi/Windows.h"
#include "store/ArticleDatabase.h"
#include "store/ArticleImport.h"

namespace {

// The letters the search box accepts, upper-cased; Ё after Е as in the alphabet.
const std::u32string RussianLetters = U"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";

const std::string CellName = "VyrChemElement";

TFont MakeFont(const char* Name, int Height, TFontStyles Style, TColor Color, int Charset) {
  TFont font;
  font.SetName(Name);
  font.SetHeight(Height);
  font.SetStyle(Style);
  font.SetColor(Color);
  font.SetCharset(Charset);
  return font;
}

// A cell that already shows the result is left alone: writing it again would change nothing but
// repaint the same pixels, and most cells keep their result from one change to the next.
void ShowSearchResult(TVyrChemElement* Cell, bool Found) {
  const int state = Found ? ebsActive : ebsSimple;
  if (Cell->ElementBoxState() == state && Cell->CanRepaint() == !Found) return;
  Cell->SetElementBoxState(state);
  Cell->SetCanRepaint(!Found);
}

TLabel* CreateLabel(TFormPTMend* Form, const char* Name, TRect Bounds, const TFont& Font) {
  auto* label = CreateComponent<TLabel>(Form);
  label->SetName(Name);
  label->SetParent(Form);
  label->SetAutoSize(false);
  label->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
  label->SetTransparent(true);
  label->SetFont(Font);
  return label;
}

}  // namespace

TFormPTMend::TFormPTMend(TComponent* AOwner) : TVyrMMFormPage(AOwner) {
  SetName("FormPTMend");
  SetBorderStyle(bsNone);
  SetClientWidth(611);
  SetClientHeight(600);
  SetPosition(poScreenCenter);
  SetCaption("FormPTMend");
  SetColor(clBtnFace);
  SetFont(MakeFont("MS Sans Serif", -11, 0, clWindowText, DEFAULT_CHARSET));
  SetKeyPreview(true);
  SetShowHint(true);
  SetScaled(false);

  Image_Fon = CreateComponent<TSTDImage>(this);
  Image_Fon->SetName("Image_Fon");
  Image_Fon->SetParent(this);
  Image_Fon->SetBounds(0, 0, 611, 600);
  CreateLabels();
  CreateElementCells();
  CreateSearchAndButtons();

  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
  OnKeyDown = [this](TObject* Sender, std::uint16_t& Key, TShiftState Shift) {
    FormKeyDown(Sender, Key, Shift);
  };
}

// ---- the stored layout --------------------------------------------------------------------

void TFormPTMend::CreateLabels() {
  Label_Caption = CreateLabel(this, "Label_Caption", Bounds(7, 3, 577, 18),
                              MakeFont("MS Sans Serif", -13, 0, clWindowText, RUSSIAN_CHARSET));
  Label_Caption->SetAlignment(taCenter);
  const TFont info = MakeFont("Arial", -13, 0, clWhite, RUSSIAN_CHARSET);
  Label_NameRus = CreateLabel(this, "Label_NameRus", Bounds(173, 75, 212, 16), info);
  Label_NameEng = CreateLabel(this, "Label_NameEng", Bounds(169, 102, 147, 16), info);
  Label_Number = CreateLabel(this, "Label_Number", Bounds(508, 75, 64, 16), info);
  Label_AtomWeight = CreateLabel(this, "Label_AtomWeight", Bounds(509, 101, 64, 16), info);
  for (TLabel* label : {Label_NameRus, Label_NameEng, Label_Number, Label_AtomWeight})
    label->SetCaption("123");
}

// The cells keep the colours they are created with until the window's creation gives them
// their family's; only the first cell's events are bound here, creation binds all of them.
void TFormPTMend::CreateElementCells() {
  for (int n = 1; n <= ElementCount; ++n) {
    auto* cell = CreateComponent<TVyrChemElement>(this);
    cell->SetName(CellName + std::to_string(n));
    cell->SetParent(this);
    const TRect bounds = CellBounds(n);
    cell->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    cell->SetElementNumber(n);
    cell->SetCursor(crHandPoint);
    cell->SetCanRepaint(true);
    cell->SetElementBoxState(ebsSimple);
    cell->SetFontForChars(MakeFont("Arial", -16, fsBold, clWindowText, DEFAULT_CHARSET));
    cell->SetFontForNumbers(MakeFont("Arial", -11, 0, clWindowText, DEFAULT_CHARSET));
    if (n != 1) continue;
    cell->OnMouseEnter = [this](TObject* Sender) { VyrChemElementsMouseEnter(Sender); };
    cell->OnMouseLeave = [this](TObject* Sender) { VyrChemElementsMouseLeave(Sender); };
    cell->OnMouseClick = [this](TObject* Sender) { VyrChemElementsMouseClick(Sender); };
  }
}

TVyrMMImageButton* TFormPTMend::CreateFamilyButton(const char* Name, int Left, int Family) {
  auto* button = CreateComponent<TVyrMMImageButton>(this);
  button->SetName(Name);
  button->SetParent(this);
  button->SetBounds(Left, 561, 43, 15);
  button->SetTag(Family);
  button->SetCursor(crHandPoint);
  button->SetButtonState(ibsNormal);
  button->OnMMMouseEnter = [this](TObject* Sender) { MMIB_ElemMMMouseEnter(Sender); };
  button->OnMMMouseLeave = [this](TObject* Sender) { MMIB_ElemMMMouseLeave(Sender); };
  return button;
}

void TFormPTMend::CreateSearchAndButtons() {
  EditElement = CreateComponent<TEdit>(this);
  EditElement->SetName("EditElement");
  EditElement->SetParent(this);
  EditElement->SetBounds(397, 41, 140, 16);
  EditElement->SetBorderStyle(bsNoBorder);
  EditElement->SetColor(clWhite);
  EditElement->SetFont(MakeFont("MS Sans Serif", -13, 0, clWindowText, RUSSIAN_CHARSET));
  EditElement->SetMaxLength(50);
  EditElement->SetTabStop(false);
  EditElement->SetText("EditElement");
  // The words written on the window's art beside the box.
  EditElement->SetAccessibleName("Поиск по названию");
  EditElement->OnChange = [this](TObject* Sender) { EditElementChange(Sender); };
  EditElement->OnKeyPress = [this](TObject* Sender, char32_t& Key) {
    EditElementKeyPress(Sender, Key);
  };

  MMIB_SElem = CreateFamilyButton("MMIB_SElem", 83, efS);
  MMIB_PElem = CreateFamilyButton("MMIB_PElem", 198, efP);
  MMIB_DElem = CreateFamilyButton("MMIB_DElem", 315, efD);
  MMIB_FElem = CreateFamilyButton("MMIB_FElem", 430, efF);
  MMIB_SElem->SetAccessibleName("s-элементы");
  MMIB_PElem->SetAccessibleName("p-элементы");
  MMIB_DElem->SetAccessibleName("d-элементы");
  MMIB_FElem->SetAccessibleName("f-элементы");

  MMIB_Close = CreateComponent<TVyrMMImageButton>(this);
  MMIB_Close->SetName("MMIB_Close");
  MMIB_Close->SetParent(this);
  MMIB_Close->SetBounds(591, 4, 17, 15);
  MMIB_Close->SetHint("Закрыть");
  MMIB_Close->SetAccessibleName("Закрыть");
  MMIB_Close->SetButtonState(ibsNormal);
  MMIB_Close->OnMMMouseClick = [this](TObject* Sender) { MMIB_CloseMMMouseClick(Sender); };

  btLoadHTML = CreateComponent<TButton>(this);
  btLoadHTML->SetName("btLoadHTML");
  btLoadHTML->SetParent(this);
  btLoadHTML->SetBounds(16, 136, 97, 25);
  btLoadHTML->SetCaption("btLoadHTML");
  btLoadHTML->SetVisible(false);
  btLoadHTML->OnClick = [this](TObject* Sender) { btLoadHTMLClick(Sender); };
}

// The name is put together on the stack: the search asks for every cell at every change.
TVyrChemElement* TFormPTMend::FindElementCell(int Number) const {
  char name[32];
  const std::size_t prefix = CellName.copy(name, CellName.size());
  const char* end = std::to_chars(name + prefix, std::end(name), Number).ptr;
  return dynamic_cast<TVyrChemElement*>(FindComponent(std::string_view(name, end)));
}

// ---- creation and destruction -------------------------------------------------------------

// A failing step ends the handler there: without a database the window still appears, as far
// as it got.
void TFormPTMend::FormCreate(TObject*) {
  OpenArticleDatabase(AppDir);

  Image_Fon->SetPictureFileName(AppDir + "data/ptm_fon.bmp");
  MMIB_Close->SetPictureFileName(AppDir + "data/close.bmp");
  MMIB_SElem->SetPictureFileName(AppDir + "data/red.bmp");
  MMIB_PElem->SetPictureFileName(AppDir + "data/brown.bmp");
  MMIB_DElem->SetPictureFileName(AppDir + "data/blue.bmp");
  MMIB_FElem->SetPictureFileName(AppDir + "data/green.bmp");

  SetCaption(AppTitle);
  Label_Caption->SetCaption(AppTitle);
  EditElement->SetText("");
  TFont captionFont = Label_Caption->Font();
  captionFont.SetColor(clWhite);
  Label_Caption->SetFont(captionFont);
  for (TLabel* label : {Label_NameRus, Label_NameEng, Label_Number, Label_AtomWeight})
    label->SetCaption("");

  for (int n = 1; n <= ElementCount; ++n) {
    TVyrChemElement* cell = FindElementCell(n);
    if (!cell) continue;
    cell->OnMouseEnter = [this](TObject* Sender) { VyrChemElementsMouseEnter(Sender); };
    cell->OnMouseLeave = [this](TObject* Sender) { VyrChemElementsMouseLeave(Sender); };
    cell->OnMouseClick = [this](TObject* Sender) { VyrChemElementsMouseClick(Sender); };
    cell->FontForChars().SetName("MS Sans Serif");
    cell->FontForNumbers().SetName("MS Sans Serif");
    SetFamilyColours(cell);
  }

  // The search matches Russian names, so the box must give Cyrillic letters whatever layout
  // the user had.
  ActivateKeyboardLayout(LoadKeyboardLayout("00000419", KLF_ACTIVATE), KLF_REORDER);
}

void TFormPTMend::SetFamilyColours(TVyrChemElement* Cell) {
  const int family = Cell->GetElementFamily();
  if (family < efS || family > efF) return;
  const TFamilyColours scheme = ColoursOfFamily(family);
  Cell->SetColorSimple(CellTextColor);
  Cell->SetColorActive(scheme.Ink);
  Cell->SetColorPress(scheme.Ink);
  Cell->SetColorDisable(CellDisabledColor);
  Cell->SetColorBorderSimple(CellBorderColor);
  Cell->SetColorBorderActive(scheme.Ink);
  Cell->SetColorBorderPress(scheme.Ink);
  Cell->SetColorBorderDisable(CellDisabledColor);
  Cell->SetColorBackSimple(CellBackColor);
  Cell->SetColorBackActive(scheme.Tint);
  Cell->SetColorBackPress(scheme.Tint);
  Cell->SetColorBackDisable(CellBackColor);
}

void TFormPTMend::FormDestroy(TObject*) {
  CloseArticleDatabase();
}

// ---- window handling ----------------------------------------------------------------------

void TFormPTMend::FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE) {
    MMIB_CloseMMMouseClick(Sender);
    return;
  }
  const bool ctrlOnly = (Shift & (ssCtrl | ssAlt | ssShift)) == ssCtrl;
  // By the key's place, as everywhere: with the Russian layout Ctrl+F is Ctrl+А.
  if ((ctrlOnly && Key == 'F') || (Key == VK_F1 + 2 && Shift == 0)) {
    HideKeyMark();
    EditElement->SetFocus();
    Key = 0;
    return;
  }
  const bool handled =
      EditElement->Focused() ? Shift == 0 && SearchKeyDown(Key) : TableKeyDown(Key, Shift);
  if (handled) Key = 0;
}

// The window has no title bar: the strip along its top, left of the close button, moves it.
void TFormPTMend::WMNCHitTest(TMessage& Message) {
  TVyrMMFormPage::WMNCHitTest(Message);
  if (Message.Result != HTCLIENT) return;
  const TPoint at = LParamToPoint(Message.LParam);
  const int x = at.X - Left(), y = at.Y - Top();
  if (x >= 0 && x <= 588 && y >= 0 && y <= 20) Message.Result = HTCAPTION;
}

void TFormPTMend::MMIB_CloseMMMouseClick(TObject*) {
  Close();
}

void TFormPTMend::btLoadHTMLClick(TObject*) {
  ImportArticles(AppDir);
}

// ---- the cells ----------------------------------------------------------------------------

void TFormPTMend::VyrChemElementsMouseEnter(TObject* Sender) {
  auto* cell = dynamic_cast<TVyrChemElement*>(Sender);
  if (!cell) return;
  // The pointer takes over from the keyboard: its cell is where the next arrow key starts.
  HideKeyMark();
  FKeyCell = FPointedCell = cell->ElementNumber();
  ShowElement(cell);
}

// An arrow key pressed while pointing has moved the labels to the cursor's cell: they go back
// to it rather than out.
void TFormPTMend::VyrChemElementsMouseLeave(TObject* Sender) {
  auto* cell = dynamic_cast<TVyrChemElement*>(Sender);
  if (cell && cell->ElementNumber() == FPointedCell) FPointedCell = 0;
  if (TVyrChemElement* marked = FKeyCellMarked ? FindElementCell(FKeyCell) : nullptr)
    ShowElementLabels(marked);
  else
    ClearElementLabels();
}

// What pointing at a cell does, and the keyboard cursor's arrival too.
void TFormPTMend::ShowElement(TVyrChemElement* Cell) {
  ShowElementLabels(Cell);
  // Typing goes on in the search box only once the user clicks it again.
  Cell->SetFocus();
}

void TFormPTMend::ShowElementLabels(TVyrChemElement* Cell) {
  Label_NameRus->SetCaption(Cell->GetElementNameRus());
  Label_NameEng->SetCaption("(" + Cell->GetElementSymbol() + ") " + Cell->GetElementNameLat());
  Label_Number->SetCaption(std::to_string(Cell->ElementNumber()));
  Label_AtomWeight->SetCaption(Cell->GetElementWeight());
}

void TFormPTMend::ClearElementLabels() {
  for (TLabel* label : {Label_NameRus, Label_NameEng, Label_Number, Label_AtomWeight})
    label->SetCaption("");
}

// ---- the keyboard -------------------------------------------------------------------------

bool TFormPTMend::TableKeyDown(std::uint16_t Key, TShiftState Shift) {
  if ((Shift & (ssCtrl | ssAlt | ssShift)) == ssCtrl) {
    if (Key != 'C') return false;
    CopyElementLine();
    return true;
  }
  if (Shift != 0) return false;
  switch (Key) {
    case VK_LEFT:
      MoveKeyCell(NextCell(FKeyCell, TCellDirection::Left));
      return true;
    case VK_RIGHT:
      MoveKeyCell(NextCell(FKeyCell, TCellDirection::Right));
      return true;
    case VK_UP:
      MoveKeyCell(NextCell(FKeyCell, TCellDirection::Up));
      return true;
    case VK_DOWN:
      MoveKeyCell(NextCell(FKeyCell, TCellDirection::Down));
      return true;
    case VK_RETURN:
    case VK_SPACE:
      if (!FKeyCellMarked) return false;
      OpenArticle(FindElementCell(FKeyCell));
      return true;
    default:
      return false;
  }
}

// Left, Right and the rest move the caret and edit the text as ever.
bool TFormPTMend::SearchKeyDown(std::uint16_t Key) {
  if (Key == VK_RETURN) {
    if (TVyrChemElement* found = FirstFoundCell()) OpenArticle(found);
    return true;
  }
  if (Key != VK_DOWN) return false;
  TVyrChemElement* found = FirstFoundCell();
  MoveKeyCell(found ? found->ElementNumber() : NextCell(FKeyCell, TCellDirection::Down));
  return true;
}

void TFormPTMend::MoveKeyCell(int Number) {
  TVyrChemElement* cell = FindElementCell(Number);
  if (!cell) return;
  HideKeyMark();
  FKeyCell = Number;
  FKeyCellMarked = true;
  cell->SetFocusMark(true);
  ShowElement(cell);
}

void TFormPTMend::HideKeyMark() {
  if (TVyrChemElement* cell = FKeyCellMarked ? FindElementCell(FKeyCell) : nullptr)
    cell->SetFocusMark(false);
  FKeyCellMarked = false;
}

// The cell stays where it is, mark and all, while its article is open.
void TFormPTMend::OpenArticle(TVyrChemElement* Cell) {
  if (Cell) VyrChemElementsMouseClick(Cell);
}

// The cells the search has lit are the ones it locked.
TVyrChemElement* TFormPTMend::FirstFoundCell() const {
  for (int n = 1; n <= ElementCount; ++n)
    if (TVyrChemElement* cell = FindElementCell(n); cell && !cell->CanRepaint()) return cell;
  return nullptr;
}

void TFormPTMend::CopyElementLine() {
  const int number = FPointedCell ? FPointedCell : FKeyCellMarked ? FKeyCell : 0;
  if (number) Clipboard()->SetAsText(ElementCopyLine(number));
}

// The hourglass covers the article window's creation; the modal loop shows the normal pointer
// while the article is read. Whatever escapes the showing, the window goes and the pointer the
// user had comes back: a window left behind would live, hidden, until the program ends.
void TFormPTMend::VyrChemElementsMouseClick(TObject* Sender) {
  auto* cell = dynamic_cast<TVyrChemElement*>(Sender);
  if (!cell) return;
  const TCursor saved = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  TFormSTApxGls* article = nullptr;
  try {
    article = CreateComponent<TFormSTApxGls>(Application);
    article->ElementNumber = cell->ElementNumber();
    article->ShowModal();
  } catch (...) {
    if (article) article->Release();
    Screen->SetCursor(saved);
    throw;
  }
  article->Release();
  Screen->SetCursor(saved);
}

// ---- search and family highlighting -------------------------------------------------------

// Every cell is written at every change, so a cell that no longer matches also loses a look
// it had from the pointer or a family button.
// A screen reader hears how many cells lit up as the box's description, told at each change.
void TFormPTMend::EditElementChange(TObject*) {
  const std::string text = AnsiUpperCase(Trim(EditElement->Text()));
  int lit = 0;
  for (int n = 1; n <= ElementCount; ++n) {
    TVyrChemElement* cell = FindElementCell(n);
    if (!cell) continue;
    const bool found = !text.empty() && AnsiStartsText(text, cell->GetElementNameRus());
    ShowSearchResult(cell, found);
    lit += found ? 1 : 0;
  }
  EditElement->SetAccessibleDescription(text.empty() ? "" : "Найдено: " + std::to_string(lit));
}

void TFormPTMend::EditElementKeyPress(TObject*, char32_t& Key) {
  if (Key == U'.' || Key == U'\b') return;
  const std::u32string upper = Utf8ToUtf32(AnsiUpperCase(Utf32ToUtf8(std::u32string(1, Key))));
  if (upper.size() == 1 && RussianLetters.find(upper[0]) != std::u32string::npos) return;
  Key = 0;
}

void TFormPTMend::MMIB_ElemMMMouseEnter(TObject* Sender) {
  if (auto* button = dynamic_cast<TComponent*>(Sender))
    HighlightFamily(static_cast<int>(button->Tag()));
}

void TFormPTMend::MMIB_ElemMMMouseLeave(TObject* Sender) {
  if (auto* button = dynamic_cast<TComponent*>(Sender))
    UnhighlightFamily(static_cast<int>(button->Tag()));
}

void TFormPTMend::HighlightFamily(int Family) {
  SetFamily(Family, ebsActive);
}

void TFormPTMend::UnhighlightFamily(int Family) {
  SetFamily(Family, ebsSimple);
}

// Cells locked by the search keep their look.
void TFormPTMend::SetFamily(int Family, int BoxState) {
  for (int i = 0; i < ControlCount(); ++i) {
    auto* cell = dynamic_cast<TVyrChemElement*>(Controls(i));
    if (cell && cell->CanRepaint() && cell->GetElementFamily() == Family)
      cell->SetElementBoxState(BoxState);
  }
}
