#include "app/UnitSTApxGls.h"

#include <algorithm>
#include <cstdio>

#include "app/AppSettings.h"
#include "elements/VyrPTMConst.h"
#include "platform/vcl/CodePage1251.h"
#include "platform/vcl/SysUtils.h"
#include "platform/winapi/Windows.h"
#include "store/ArticleDatabase.h"
#include "store/ImageFolderMarker.h"
#include "store/PaswFunc.h"

namespace {

constexpr const char* TitlePrefix = "Химический элемент. ";

constexpr int WheelNotch = 120;  // one notch of a mouse wheel

TFont MakeFont(const char* Name, int Height, TColor Color, int Charset) {
  TFont font;
  font.SetName(Name);
  font.SetHeight(Height);
  font.SetColor(Color);
  font.SetCharset(Charset);
  return font;
}

template <class T>
T* Place(TFormSTApxGls* Form, const char* Name, int Left, int Top, int Width, int Height) {
  auto* c = CreateComponent<T>(Form);
  c->SetName(Name);
  c->SetParent(Form);
  c->SetBounds(Left, Top, Width, Height);
  return c;
}

TLabel* PlaceLabel(TFormSTApxGls* Form, const char* Name, int Left, int Top, int Width,
                   int Height) {
  auto* label = CreateComponent<TLabel>(Form);
  label->SetName(Name);
  label->SetParent(Form);
  label->SetAutoSize(false);
  label->SetBounds(Left, Top, Width, Height);
  label->SetTransparent(true);
  return label;
}

// A one-pixel rule: a disabled image button showing the disabled slice of its picture.
TVyrMMImageButton* PlaceRule(TFormSTApxGls* Form, const char* Name, int Left, int Top) {
  auto* rule = Place<TVyrMMImageButton>(Form, Name, Left, Top, 1, 480);
  rule->SetButtonState(ibsDisabled);
  rule->SetEnabled(false);
  rule->SetAccessibleRole(TAccessibleRole::None);
  return rule;
}

}  // namespace

std::string ImageFolderReference(const std::string& Folder) {
  return FileURLOfPath(Folder + "elem/");
}

TFormSTApxGls::TFormSTApxGls(TComponent* AOwner) : TVyrMMFormPage(AOwner) {
  SetName("FormSTApxGls");
  SetBorderStyle(bsNone);
  SetClientWidth(640);
  SetClientHeight(480);
  SetPosition(poMainFormCenter);
  SetCaption("FormSTApxGls");
  SetColor(clBtnFace);
  SetFont(MakeFont("MS Sans Serif", -11, clWindowText, DEFAULT_CHARSET));
  SetKeyPreview(true);
  SetShowHint(true);
  SetScaled(false);

  Image_Fon = Place<TSTDImage>(this, "Image_Fon", 0, 0, 640, 480);
  Image_Fon->SetShowHint(false);

  Label_Caption = PlaceLabel(this, "Label_Caption", 4, 3, 610, 18);
  Label_Caption->SetFont(MakeFont("MS Sans Serif", -13, clWindowText, RUSSIAN_CHARSET));

  Label_ForMoveWindow = PlaceLabel(this, "Label_ForMoveWindow", 0, 0, 616, 21);
  Label_ForMoveWindow->SetCaption("");
  // A strip to drag the window by, over the title, which is read as the dialog's name.
  Label_ForMoveWindow->SetAccessibleRole(TAccessibleRole::None);
  Label_ForMoveWindow->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift,
                                            int X, int Y) {
    Label_ForMoveWindowMouseDown(Sender, Button, Shift, X, Y);
  };

  // The design-time pictures of the three image buttons are names relative to wherever the
  // program was started; creation gives them the ones beside the program, so nothing is
  // loaded from the working folder here.
  MMIB_Close = Place<TVyrMMImageButton>(this, "MMIB_Close", 620, 4, 17, 15);
  MMIB_Close->SetHint("Закрыть");
  MMIB_Close->SetButtonState(ibsNormal);
  MMIB_Close->OnMMMouseClick = [this](TObject* Sender) { MMIB_CloseMMMouseClick(Sender); };

  WBrowser_STApxGls = Place<TSTDWebBrowser>(this, "WBrowser_STApxGls", 7, 32, 633, 440);
  WBrowser_STApxGls->OnAfterNavigateFile = [this](TObject* Sender) {
    WBrowser_STApxGlsAfterNavigateFile(Sender);
  };
  WBrowser_STApxGls->OnAfterNavigateSource = [this](TObject* Sender) {
    WBrowser_STApxGlsAfterNavigateSource(Sender);
  };

  MMIB_VLine_ = PlaceRule(this, "MMIB_VLine_", 621, 22);

  MMSCRL_STApxGls = Place<TVyrMMScroller>(this, "MMSCRL_STApxGls", 622, 22, 20, 457);
  MMSCRL_STApxGls->SetScrollType(true);
  MMSCRL_STApxGls->SetMax(100);
  MMSCRL_STApxGls->SetMin(0);
  MMSCRL_STApxGls->SetPos(0);
  MMSCRL_STApxGls->SetSmallJump(20);
  MMSCRL_STApxGls->SetLargeJump(430);

  MMIB_VLine = PlaceRule(this, "MMIB_VLine", 639, 0);

  // The view takes the scroller's OnMMScroll for itself.
  WBrowser_STApxGls->SetWebScroller(MMSCRL_STApxGls);

  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnKeyDown = [this](TObject* Sender, std::uint16_t& Key, TShiftState Shift) {
    FormKeyDown(Sender, Key, Shift);
  };
  OnMouseWheel = [this](TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos,
                        bool& Handled) {
    FormMouseWheel(Sender, Shift, WheelDelta, MousePos, Handled);
  };
}

// ---- creation and showing -----------------------------------------------------------------

std::string TFormSTApxGls::AccessibleName() const {
  return NameOr(Label_Caption ? Label_Caption->Caption() : std::string());
}

void TFormSTApxGls::FormCreate(TObject*) {
  SetCaption(AppTitle);
  Image_Fon->SetPictureFileName(AppDir + "data/st_fon.bmp");
  MMIB_Close->SetPictureFileName(AppDir + "data/close.bmp");
  MMIB_VLine->SetPictureFileName(AppDir + "data/vline.bmp");
  MMIB_VLine_->SetPictureFileName(AppDir + "data/vline_.bmp");

  MMSCRL_STApxGls->SetPictureUpFileName(AppDir + "data/vup.bmp");
  MMSCRL_STApxGls->SetPictureBegFileName(AppDir + "data/vbeg.bmp");
  MMSCRL_STApxGls->SetPictureDownFileName(AppDir + "data/vdown.bmp");
  MMSCRL_STApxGls->SetColorBorder(ScrollerBorderColor);
  MMSCRL_STApxGls->SetColorBody(ScrollerBodyColor);
  // Narrowed first: a new size lays the scroller out afresh, which switches it on whenever
  // its track has room, and it must stay off until a page taller than the view binds it.
  MMSCRL_STApxGls->SetWidth(17);
  MMSCRL_STApxGls->SetEnabled(false);

  // The view takes no pointer or keys: the scroller moves it. Its page stays hidden until an
  // article has been written into it.
  WBrowser_STApxGls->SetEnabled(false);
  WBrowser_STApxGls->SetBrowserVisible(false);
  WBrowser_STApxGls->SetScalingFlags(sfLeft | sfTop | sfWidth | sfHeight | sfFont);
  // As wide as the platform's scroll bar needs to end under the scroller and the outer rule.
  WBrowser_STApxGls->SetWidth(GetSystemMetrics(SM_CXHSCROLL) - 16 + 633);
  WBrowser_STApxGls->SetHeight(440);

  TFont captionFont = Label_Caption->Font();
  captionFont.SetColor(clWhite);
  Label_Caption->SetFont(captionFont);
  FArticleText.clear();
}

void TFormSTApxGls::FormShow(TObject*) {
  FArticleText.clear();
  std::string title;

  char statement[64];
  std::snprintf(statement, sizeof statement, "SELECT * FROM Elements WHERE ElementID=%d",
                ElementNumber);
  ArticleRecordset->Open(statement, ArticleConnection.get());
  try {
    if (!ArticleRecordset->Eof()) {
      const ADODB::Variant article = ArticleRecordset->Fields("ElementHTMLSource").Value();
      FArticleText = article.IsNull() ? std::string() : article.AsString();
      if (ElementNumber >= 1 && ElementNumber <= ElementCount) {
        const ADODB::Variant name = ArticleRecordset->Fields("ElementNameRussian").Value();
        title = name.IsNull() ? std::string() : TitlePrefix + name.AsString();
      }
    }
  } catch (...) {
    // The recordset is shared by every reader: left open, it would refuse every later article.
    ArticleRecordset->Close();
    throw;
  }
  ArticleRecordset->Close();

  Label_Caption->SetCaption(title);
  NotifyAccessible(this, TAccessibleEvent::NameChanged);
  Label_ForMoveWindow->SetHint("");
  if (FPageLoaded)
    WBrowser_STApxGlsAfterNavigateFile(this);
  else
    WBrowser_STApxGls->SetHTMLFileName(AppDir + "Blank.html");
}

void TFormSTApxGls::WBrowser_STApxGlsAfterNavigateFile(TObject*) {
  FPageLoaded = true;
  // Stored articles are scrambled code page 1251; the view reads UTF-8.
  FArticleText = Cp1251ToUtf8(ScrambleText(FArticleText));
  FArticleText = ReplaceAll(FArticleText, ImageFolderMarker, ImageFolderReference(AppDir));
  WBrowser_STApxGls->SetHTMLSource(FArticleText);
}

void TFormSTApxGls::WBrowser_STApxGlsAfterNavigateSource(TObject*) {
  WBrowser_STApxGls->SetBrowserVisible(true);
  WBrowser_STApxGls->UpdateScroller(-1, true);
}

// ---- moving, scrolling and closing --------------------------------------------------------

void TFormSTApxGls::Label_ForMoveWindowMouseDown(TObject*, TMouseButton Button, TShiftState, int,
                                                 int) {
  if (Button != mbLeft) return;
  ReleaseCapture();
  SendMessage(HandleOf(this), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

void TFormSTApxGls::FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift) {
  if ((Shift & (ssCtrl | ssAlt | ssShift)) == ssCtrl && ArticleCommand(Key)) {
    Key = 0;
    return;
  }
  TVyrMMScroller* s = MMSCRL_STApxGls;
  switch (Key) {
    case VK_ESCAPE:
      MMIB_CloseMMMouseClick(Sender);
      break;
    case VK_UP:
      ScrollBy(-s->SmallJump());
      break;
    case VK_DOWN:
      ScrollBy(s->SmallJump());
      break;
    case VK_PRIOR:
      ScrollBy(-s->LargeJump());
      break;
    case VK_NEXT:
      ScrollBy(s->LargeJump());
      break;
    case VK_HOME:
      ScrollTo(s->Min());
      break;
    case VK_END:
      ScrollTo(s->Max());
      break;
    default:
      break;
  }
}

// The view takes no keys itself, so the window hands it the copying and printing keys (by the
// key's place: Ctrl+A is Ctrl+Ф on a Russian layout). Until the article is written the page
// is a blank one and there is nothing to copy or print.
bool TFormSTApxGls::ArticleCommand(std::uint16_t Key) {
  if (Key != 'A' && Key != 'C' && Key != 'P') return false;
  TSTDWebBrowser* view = WBrowser_STApxGls;
  if (!view->BrowserVisible()) return true;
  if (Key == 'A') view->SelectAll();
  if (Key == 'C') view->CopySelection();
  if (Key == 'P') view->Print();
  return true;
}

// A wheel turned away from the reader (a positive delta) goes up the page. Fine-grained
// wheels send parts of a notch; they add up to whole steps.
void TFormSTApxGls::FormMouseWheel(TObject*, TShiftState, int WheelDelta, TPoint, bool& Handled) {
  Handled = true;
  FWheelRest += WheelDelta;
  const int notches = FWheelRest / WheelNotch;
  FWheelRest -= notches * WheelNotch;
  if (notches != 0) ScrollBy(-notches * MMSCRL_STApxGls->SmallJump());
}

void TFormSTApxGls::ScrollBy(int Delta) {
  ScrollTo(MMSCRL_STApxGls->Pos() + Delta);
}

void TFormSTApxGls::ScrollTo(int Pos) {
  TVyrMMScroller* s = MMSCRL_STApxGls;
  // A page that fits the view has nothing to scroll, and its scroller says so by being off.
  if (!s->Enabled()) return;
  const int target = std::clamp(Pos, s->Min(), s->Max());
  if (target != s->Pos()) s->SetPos(target);
}

void TFormSTApxGls::MMIB_CloseMMMouseClick(TObject*) {
  Close();
}
