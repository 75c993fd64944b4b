#pragma once
// The article window: one element's illustrated article in the HTML view, scrolled by the
// owner-drawn scroller beside it, in a borderless window moved by its title strip. A fresh
// window is made for every click on a cell and shown once.

#include <cstdint>
#include <string>

#include "controls/STDImage.h"
#include "controls/VyrMMForm.h"
#include "controls/VyrMMImageButton.h"
#include "controls/VyrMMScroller.h"
#include "platform/vcl/StdCtrls.h"
#include "webview/STDWebBrowser.h"

class TFormSTApxGls : public TVyrMMFormPage {
 public:
  explicit TFormSTApxGls(TComponent* AOwner);

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void WBrowser_STApxGlsAfterNavigateFile(TObject* Sender);
  void WBrowser_STApxGlsAfterNavigateSource(TObject* Sender);
  void Label_ForMoveWindowMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                    int Y);
  void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void FormMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos,
                      bool& Handled);
  void MMIB_CloseMMMouseClick(TObject* Sender);
  // A dialog over the table, known by its title strip; the window keeps the program's title.
  TAccessibleRole AccessibleRole() const override { return RoleOr(TAccessibleRole::Dialog); }
  std::string AccessibleName() const override;

  // The element to show; set before the window is shown.
  int ElementNumber = 0;

  TSTDImage* Image_Fon = nullptr;
  TLabel* Label_Caption = nullptr;
  TLabel* Label_ForMoveWindow = nullptr;
  TVyrMMImageButton* MMIB_Close = nullptr;
  TSTDWebBrowser* WBrowser_STApxGls = nullptr;
  TVyrMMImageButton* MMIB_VLine_ = nullptr;
  TVyrMMScroller* MMSCRL_STApxGls = nullptr;
  TVyrMMImageButton* MMIB_VLine = nullptr;

  // The article as it stands: scrambled as read, then plain once written into the page.
  const std::string& ArticleText() const { return FArticleText; }

 private:
  // Move the scroller as its arrows and track do, within its range; the page follows.
  void ScrollBy(int Delta);
  void ScrollTo(int Pos);
  // Ctrl with A, C or P: select the article, copy it, print it; false for any other key.
  bool ArticleCommand(std::uint16_t Key);

  std::string FArticleText;
  int FWheelRest = 0;  // wheel turns short of a whole notch, kept for the next event
};

// How an article refers to the image folder of a program folder (ending with "/"): a file
// URL with every byte that is not plainly safe in a URL and in an HTML attribute escaped, so
// that spaces, Cyrillic letters, "#", "%", quotes or "&" in the folder's name all load.
std::string ImageFolderReference(const std::string& Folder);
