#pragma once
// The periodic-table window, the program's main window: 109 element cells over a background,
// the labels naming the element under the pointer, the search box, the family buttons and the
// close button.

#include <cstdint>

#include "controls/STDImage.h"
#include "controls/VyrMMForm.h"
#include "controls/VyrMMImageButton.h"
#include "elements/TableCursor.h"
#include "elements/VyrChemElement.h"
#include "platform/vcl/StdCtrls.h"

class TFormPTMend : public TVyrMMFormPage {
 public:
  explicit TFormPTMend(TComponent* AOwner);

  // The cell "VyrChemElement" + Number, found by its name; nullptr if there is none.
  TVyrChemElement* FindElementCell(int Number) const;

  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void VyrChemElementsMouseEnter(TObject* Sender);
  void VyrChemElementsMouseLeave(TObject* Sender);
  void VyrChemElementsMouseClick(TObject* Sender);
  void MMIB_CloseMMMouseClick(TObject* Sender);
  void EditElementChange(TObject* Sender);
  void EditElementKeyPress(TObject* Sender, char32_t& Key);
  void MMIB_ElemMMMouseEnter(TObject* Sender);
  void MMIB_ElemMMMouseLeave(TObject* Sender);
  void HighlightFamily(int Family);
  void UnhighlightFamily(int Family);
  void btLoadHTMLClick(TObject* Sender);

  // The cell of the keyboard cursor (0 before the first arrow key) and whether its mark
  // shows: pointing at a cell moves the cursor there and hides the mark until the next key.
  int KeyCell() const { return FKeyCell; }
  bool KeyCellMarked() const { return FKeyCellMarked; }

  TLabel* Label_Caption = nullptr;
  TSTDImage* Image_Fon = nullptr;
  TLabel* Label_NameRus = nullptr;
  TLabel* Label_NameEng = nullptr;
  TLabel* Label_Number = nullptr;
  TLabel* Label_AtomWeight = nullptr;
  TEdit* EditElement = nullptr;
  TVyrMMImageButton* MMIB_SElem = nullptr;
  TVyrMMImageButton* MMIB_PElem = nullptr;
  TVyrMMImageButton* MMIB_DElem = nullptr;
  TVyrMMImageButton* MMIB_FElem = nullptr;
  TVyrMMImageButton* MMIB_Close = nullptr;
  TButton* btLoadHTML = nullptr;

 protected:
  void WMNCHitTest(TMessage& Message) override;

 private:
  void CreateLabels();
  void CreateElementCells();
  void CreateSearchAndButtons();
  TVyrMMImageButton* CreateFamilyButton(const char* Name, int Left, int Family);
  void SetFamilyColours(TVyrChemElement* Cell);
  void SetFamily(int Family, int BoxState);
  void ShowElement(TVyrChemElement* Cell);
  void ShowElementLabels(TVyrChemElement* Cell);
  void ClearElementLabels();
  bool TableKeyDown(std::uint16_t Key, TShiftState Shift);
  bool SearchKeyDown(std::uint16_t Key);
  void MoveKeyCell(int Number);
  void HideKeyMark();
  void OpenArticle(TVyrChemElement* Cell);
  TVyrChemElement* FirstFoundCell() const;
  void CopyElementLine();

  int FKeyCell = 0;
  bool FKeyCellMarked = false;
  int FPointedCell = 0;
};
