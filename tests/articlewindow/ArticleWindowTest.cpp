// The article window on its own: its layout and creation, what it shows for each kind of row,
// the image references, the scroller bound to the page, the drag strip, the keys and the wheel.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <array>

#include "ArticleFixture.h"
#include "app/AppSettings.h"
#include "platform/vcl/CodePage1251.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/testing/VclTest.h"
#include "store/ArticleDatabase.h"
#include "store/PaswFunc.h"
#include "tools/art/WindowLayout.h"
#include "tools/pelorin-db/DatabaseMaintenance.h"

namespace articletest {
namespace {

// ---- layout and creation -------------------------------------------------------------------

TEST_F(ArticleWindow, StacksItsControlsAsStored) {
  Open(Hydrogen);
  std::vector<std::string> names;
  // Controls(i) runs from the back of the stack to the front, so the background picture must come
  // first, or it would cover the rest. Label_ForMoveWindow lies over Label_Caption and takes the
  // pointer there.
  for (int i = 0; i < Form->ControlCount(); ++i) names.push_back(Form->Controls(i)->Name());
  const std::vector<std::string> expected = {
      "Image_Fon",         "Label_Caption", "Label_ForMoveWindow", "MMIB_Close",
      "WBrowser_STApxGls", "MMIB_VLine_",   "MMSCRL_STApxGls",     "MMIB_VLine"};
  EXPECT_EQ(names, expected);
}

// Where each control sits is tied to the window art by the layout test; these are what the
// reader sees of them.

TEST_F(ArticleWindow, CarriesTheProgramsTitleAndHidesThePageUntilTheArticleIsWritten) {
  Open(Hydrogen);
  EXPECT_EQ(Form->Caption(), "ПЕЛОРИН");
  EXPECT_FALSE(Form->WBrowser_STApxGls->BrowserVisible());
  // These two hold only because Open returns before the readiness poll has run; a Settle placed
  // any earlier would make the hidden state unobservable.
  EXPECT_FALSE(Form->MMSCRL_STApxGls->Enabled());
  Settle();
  EXPECT_TRUE(Form->WBrowser_STApxGls->BrowserVisible());
}

// White text straight on the dark strip: a label that painted its own ground, or dark text,
// leaves no white in the caption's place.
TEST_F(ArticleWindow, WritesItsCaptionInWhiteOnTheTitleStrip) {
  Open(Hydrogen);
  Settle();
  const QRect caption = art::articlewin::kCaption;
  // Repaints before sampling, so a caption changed since the last call is counted as it now looks.
  // The limit of 230 in all three channels leaves out the grey edges of smoothed letters; the
  // loops include bottom() and right(), which in a QRect are the last row and column inside it.
  auto whitePixels = [&] {
    vcltest::PaintAll();
    int count = 0;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
      for (int x = caption.left(); x <= caption.right(); ++x) {
        const TColor c = vcltest::Pixel(Form, x, y);
        if (GetRValue(c) >= 230 && GetGValue(c) >= 230 && GetBValue(c) >= 230) ++count;
      }
    return count;
  };
  EXPECT_GT(whitePixels(), 50);
  // With the text gone the same area must hold no white at all, which proves that the pixels
  // counted before came from the letters and not from the strip.
  Form->Label_Caption->SetCaption("");
  EXPECT_EQ(whitePixels(), 0);
}

// Takes the button's place from the art's layout and not from the control, so a button moved away
// from its drawing gets no hover state and the test fails.
TEST_F(ArticleWindow, TheCloseButtonSitsWhereTheArtDrawsItAndTellsItsName) {
  Open(Hydrogen);
  vcltest::PaintAll();
  const QPoint centre = art::articlewin::kClose.center();
  vcltest::MoveTo(Form, centre.x(), centre.y());
  EXPECT_EQ(Form->MMIB_Close->ButtonState(), ibsHover);
  // The hint waits for the pointer to rest; moving the test clock on by the whole pause brings it
  // up without real waiting.
  vcltest::AdvanceClock(Application->HintPause());
  EXPECT_EQ(Application->ActiveHint(), "Закрыть");
  vcltest::Press();
  vcltest::Release();
  EXPECT_FALSE(Form->Visible());
}

// The two rules are inert lines: the last slice of their pictures, whatever the pointer does.
TEST_F(ArticleWindow, TheRulesShowTheirDisabledSliceAndTakeNoPointer) {
  Open(Hydrogen);
  const struct {
    TVyrMMImageButton* Rule;
    const char* Picture;
  } rules[] = {{Form->MMIB_VLine_, "vline_.bmp"}, {Form->MMIB_VLine, "vline.bmp"}};
  for (const auto& r : rules) {
    SCOPED_TRACE(r.Picture);
    TBitmap picture;
    picture.LoadFromFile(Folder->Path() + "data/" + r.Picture);
    // The picture is four slices side by side, each one pixel wide like the rule itself, so column
    // 3 below is the last slice.
    ASSERT_EQ(picture.Width(), 4);
    // Hover and a full click come before the painting, since these are what would switch an
    // enabled image button to another slice. The click must not close the window either, as it
    // would on MMIB_Close, a control of the same class.
    vcltest::MoveTo(r.Rule, 0, 100);
    vcltest::Press();
    vcltest::Release();
    vcltest::PaintAll();
    for (int y : {0, 10, 100, 400}) {
      // y counts from the top of the rule, so a row that would fall below the client area is not
      // drawn and has no pixel to compare.
      if (r.Rule->Top() + y >= Form->ClientHeight()) continue;
      EXPECT_EQ(vcltest::PixelOf(r.Rule, 0, y), picture.Canvas().Pixel(3, y)) << "row " << y;
    }
    EXPECT_TRUE(Form->Visible());
  }
}

// The two colours are set before the window is opened, and the page must be a tall one, because
// the check needs an enabled scroller. Column 0 samples the border, the middle column the body.
TEST_F(ArticleWindow, DrawsTheScrollerInTheSharedSettingsColours) {
  ScrollerBorderColor = RGB(10, 20, 30);
  ScrollerBodyColor = RGB(200, 210, 220);
  Open(TallPage);
  Settle();
  vcltest::PaintAll();
  TVyrMMScroller* s = Form->MMSCRL_STApxGls;
  ASSERT_TRUE(s->Enabled());
  // Halfway down the track, below the thumb resting at the top.
  const int middle = s->Height() / 2;
  EXPECT_EQ(vcltest::PixelOf(s, 0, middle), RGB(10, 20, 30));
  EXPECT_EQ(vcltest::PixelOf(s, s->Width() / 2, middle), RGB(200, 210, 220));
}

TEST_F(ArticleWindow, ShowsTheArticleOfElementOneWithItsTitleAndPicture) {
  Open(Hydrogen);
  // The title is there as soon as Open returns; only the page text has to wait for the blank page
  // to load.
  EXPECT_EQ(Form->Label_Caption->Caption(), std::string("Химический элемент. ") + HydrogenName);
  EXPECT_EQ(Form->WBrowser_STApxGls->HTMLFileName(), Folder->Path() + "Blank.html");
  Settle();
  EXPECT_TRUE(Form->WBrowser_STApxGls->BrowserVisible());
  EXPECT_EQ(Form->ArticleText(), ReplaceAll(PlainArticle(Hydrogen), "#[PathElementIMG]",
                                            ImageFolderReference(Folder->Path())));
  vcltest::PaintAll();
  // The picture from elem/ is drawn at the top left of the page, although the program
  // folder's name holds a space, Cyrillic letters, "#", "%41" and "&amp;".
  EXPECT_EQ(vcltest::PixelOf(Form->WBrowser_STApxGls, 30, 20), PictureColour);
  // A point well away from the picture: the page's own white ground, which shows that the colour
  // found above belongs to the picture and does not fill the view.
  EXPECT_EQ(vcltest::PixelOf(Form->WBrowser_STApxGls, 200, 300), clWhite);
}

// Title and text are found independently: a row without a name, or with a number outside the
// table, still shows its article under an empty title, while a missing row or a Null article gives
// an empty page. None of these cases may report an error.
TEST_F(ArticleWindow, ShowsWhatEachKindOfRowHolds) {
  const struct {
    int Number;
    const char* Title;
    std::string Written;
  } cases[] = {
      {NoRecord, "", ""},
      {NullRow, "", ""},
      {NullName, "", PlainArticle(NullName)},
      {OutsideTable, "", PlainArticle(OutsideTable)},
      {0, "", ""},
      {-1, "", ""},
      {NoMarker, "Химический элемент. Бериллий", PlainArticle(NoMarker)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("element " + std::to_string(c.Number));
    Open(c.Number);
    EXPECT_EQ(Form->Label_Caption->Caption(), c.Title);
    Settle();
    EXPECT_EQ(Form->ArticleText(), c.Written);
    // An empty page is still written and shown.
    EXPECT_TRUE(Form->WBrowser_STApxGls->BrowserVisible());
    EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{});
    // The loop opens a window per case, so the last one is freed first; clearing Form leaves the
    // fixture no pointer to a freed window.
    Form->Free();
    Form = nullptr;
  }
}

TEST_F(ArticleWindow, ReplacesEveryMarkerLeftToRightAndTurnsTheTextIntoUtf8) {
  Open(ManyMarkers);
  Settle();
  // The expected text below puts the folder between double quotes, between single quotes and twice
  // in a row, so a replacement that stopped after the first marker, or skipped one directly
  // following another, would show.
  const std::string folder = ImageFolderReference(Folder->Path());
  const std::string expected =
      "<html><head><title>t</title></head><body style=\"margin: 0\">"
      "<p>Рисунки: <img src=\"" +
      folder + "red.png\"> и <img src='" + folder + "red.png'>, папка " + folder + folder +
      ".</p></body></html>";
  EXPECT_EQ(Form->ArticleText(), expected);
  vcltest::PaintAll();
}

// Needs no window content, only the function. "%" itself is escaped, so a folder named "%41"
// becomes "%2541" and is not read back as "A"; Cyrillic goes byte by byte from UTF-8, "П" giving
// "%D0%9F". Slashes and "-._~" stay as they are.
TEST_F(ArticleWindow, ImageFolderReferenceEscapesWhatAUrlOrAnAttributeWouldMisread) {
  const struct {
    const char* Folder;
    const char* Reference;
  } cases[] = {
      {"/", "file:///elem/"},
      {"/opt/pelorin/", "file:///opt/pelorin/elem/"},
      {"/home/a b/", "file:///home/a%20b/elem/"},
      {"/Пелорин/", "file:///%D0%9F%D0%B5%D0%BB%D0%BE%D1%80%D0%B8%D0%BD/elem/"},
      {"/#1/", "file:///%231/elem/"},
      {"/%41/", "file:///%2541/elem/"},
      {"/a&amp;b/", "file:///a%26amp%3Bb/elem/"},
      {"/q\"'<>?/", "file:///q%22%27%3C%3E%3F/elem/"},
      {"/-._~/", "file:///-._~/elem/"},
  };
  for (const auto& c : cases) EXPECT_EQ(ImageFolderReference(c.Folder), c.Reference) << c.Folder;
}

TEST_F(ArticleWindow, WithoutTheBlankPageWritesNothingAndStaysHidden) {
  ProgramFolder bare(ProgramFolder::WithoutBlankPage);
  AppDir = bare.Path();
  // The fixture already holds the database of its own folder open; those references are dropped
  // first so that the one in the bare folder is opened in their place.
  ClearArticleDatabaseReferences();
  OpenArticleDatabase(AppDir);
  Open(Hydrogen);
  EXPECT_EQ(Form->Label_Caption->Caption(), std::string("Химический элемент. ") + HydrogenName);
  // Waits for many turns of the readiness poll, so that a page shown late would still be caught.
  for (int i = 0; i < 10; ++i) Settle();
  EXPECT_FALSE(Form->WBrowser_STApxGls->BrowserVisible());
  // The article was never unscrambled, let alone written.
  EXPECT_EQ(Form->ArticleText(), ScrambleText(Utf8ToCp1251(PlainArticle(Hydrogen))));
  EXPECT_FALSE(Form->MMSCRL_STApxGls->Enabled());
  EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{});
  // The bare folder is a local and goes before TearDown runs, so the window using it is freed
  // here.
  Form->Free();
  Form = nullptr;
}

// ---- the scroller and the page ---------------------------------------------------------------

TEST_F(ArticleWindow, AShortPageLeavesTheScrollerOff) {
  Open(Hydrogen);
  Settle();
  EXPECT_FALSE(Form->MMSCRL_STApxGls->Enabled());
}

// The range is the page height less the view height, 1000 - 440 = 560, the offset at which the
// last row of the page touches the foot of the view. The large jump is the view less one small
// jump, 440 - 20 = 420, so 20 pixels stay in sight from page to page.
TEST_F(ArticleWindow, ATallPageBindsTheScrollerToItsHeight) {
  Open(TallPage);
  Settle();
  TVyrMMScroller* s = Form->MMSCRL_STApxGls;
  ASSERT_TRUE(s->Enabled());
  EXPECT_EQ(PageScrollHeight(Form), 1000);
  EXPECT_EQ(s->Min(), 0);
  EXPECT_EQ(s->Max(), 1000 - 440);
  EXPECT_EQ(s->SmallJump(), 20);
  EXPECT_EQ(s->LargeJump(), 420);
  EXPECT_EQ(s->Pos(), 0);
}

TEST_F(ArticleWindow, KeysAndTheWheelMoveTheScrollerAndThePageFollows) {
  Open(TallPage);
  Settle();
  TVyrMMScroller* s = Form->MMSCRL_STApxGls;
  ASSERT_TRUE(s->Enabled());
  vcltest::MoveTo(Form, 300, 200);  // over the disabled view
  struct Step {
    const char* What;
    std::uint16_t Key;  // 0: the wheel
    int Wheel;
    int Pos;
  };
  // Each step starts from where the one before it ended, so their order matters. Page Down from 20
  // gives 440, and the next would give 860 but is held at 560. A wheel notch of 120 moves 20
  // pixels against its sign; half a notch moves nothing but is kept, and the second half completes
  // it, 500 to 480.
  const Step steps[] = {
      {"Down", VK_DOWN, 0, 20},
      {"Down", VK_DOWN, 0, 40},
      {"Up", VK_UP, 0, 20},
      {"Page Down", VK_NEXT, 0, 440},
      {"Page Down at the end", VK_NEXT, 0, 560},
      {"Page Up", VK_PRIOR, 0, 140},
      {"Home", VK_HOME, 0, 0},
      {"Up at the top", VK_UP, 0, 0},
      {"End", VK_END, 0, 560},
      {"wheel towards the reader", 0, -120, 560},
      {"wheel away from the reader", 0, 120, 540},
      {"wheel two notches away", 0, 240, 500},
      {"half a notch", 0, 60, 500},
      {"another half", 0, 60, 480},
      {"wheel three notches towards", 0, -360, 540},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.What);
    if (step.Key)
      vcltest::KeyDown(step.Key);
    else
      vcltest::Wheel(step.Wheel);
    EXPECT_EQ(s->Pos(), step.Pos);
    // Read from the page itself, so a scroller that moved without taking the page along fails
    // here.
    EXPECT_EQ(PageScrollTop(Form), step.Pos);
  }
  EXPECT_TRUE(Form->Visible());
}

// What the reader sees follows the scroller: the band 300 pixels down the page comes up the
// view as the page scrolls, drawn whole also where it is cut by the top of the view.
TEST_F(ArticleWindow, ThePageDrawnFollowsTheScroller) {
  Open(TallPage);
  Settle();
  TVyrMMScroller* s = Form->MMSCRL_STApxGls;
  ASSERT_TRUE(s->Enabled());
  TSTDWebBrowser* view = Form->WBrowser_STApxGls;
  // Lists, down column 300 of the view, the rows that have the band's colour. As text, a mismatch
  // shows exactly which rows are missing or extra.
  auto bandRows = [&] {
    vcltest::PaintAll();
    std::string rows;
    for (int y = 0; y < view->Height(); ++y)
      if (vcltest::PixelOf(view, 300, y) == PictureColour) rows += std::to_string(y) + " ";
    return rows;
  };
  // Writes the rows From up to but not including To in the same form; an empty range gives an
  // empty string.
  auto rows = [](int From, int To) {
    std::string out;
    for (int y = From; y < To; ++y) out += std::to_string(y) + " ";
    return out;
  };
  EXPECT_EQ(bandRows(), rows(300, 340));
  // The band covers page rows 300 to 339. At 290 it is expected at 10 to 49, at 320 cut to 0 to
  // 19, at 339 only its last row is left, at view row 0, and at 560 both limits become 0 and no
  // row is expected.
  for (const int pos : {20, 290, 300, 320, 339, 560}) {
    SCOPED_TRACE(pos);
    s->SetPos(pos);
    EXPECT_EQ(PageScrollTop(Form), pos);
    EXPECT_EQ(bandRows(), rows(std::max(0, 300 - pos), std::max(0, 340 - pos)));
  }
}

TEST_F(ArticleWindow, KeysAndTheWheelLeaveAShortPageAlone) {
  Open(Hydrogen);
  Settle();
  vcltest::MoveTo(Form, 300, 200);
  // On a tall page these same inputs scroll; here the scroller is disabled, and neither it nor the
  // page may move.
  for (std::uint16_t key : {VK_DOWN, VK_NEXT, VK_END}) vcltest::KeyDown(key);
  vcltest::Wheel(-120);
  EXPECT_EQ(Form->MMSCRL_STApxGls->Pos(), 0);
  EXPECT_EQ(PageScrollTop(Form), 0);
}

TEST_F(ArticleWindow, TheScrollerArrowMovesThePage) {
  Open(TallPage);
  Settle();
  vcltest::PaintAll();
  TVyrMMScroller* s = Form->MMSCRL_STApxGls;
  // The lower arrow sits at the foot of the scroller.
  vcltest::MoveTo(s, 8, s->Height() - 8);
  vcltest::Press();
  vcltest::Release();
  // One click on the arrow is one small jump, and the page must follow it as it follows the keys.
  EXPECT_EQ(s->Pos(), 20);
  EXPECT_EQ(PageScrollTop(Form), 20);
}

// ---- the title strip and closing ---------------------------------------------------------------

TEST_F(ArticleWindow, TheTitleStripMovesTheWindowWithTheLeftButtonOnly) {
  Open(Hydrogen);
  Form->SetBounds(100, 80, 640, 480);
  struct Case {
    TMouseButton Button;
    int DX, DY;
  };
  const Case cases[] = {{mbRight, 0, 0}, {mbMiddle, 0, 0}, {mbLeft, 35, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Button);
    // Taken anew for each button, since the expected place is relative to where the window stood
    // before the drag.
    const int left = Form->Left(), top = Form->Top();
    vcltest::MoveTo(Form, 300, 10);
    vcltest::Press(c.Button);
    // The target is in screen coordinates worked out from the old corner: the window travels with
    // the pointer, so a point relative to the window would shift during the drag.
    vcltest::MoveToScreen({left + 300 + 35, top + 10 + 22});
    vcltest::Release(c.Button);
    EXPECT_EQ(Form->Left(), left + c.DX);
    EXPECT_EQ(Form->Top(), top + c.DY);
  }
  EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{});
}

TEST_F(ArticleWindow, EscAndTheCloseButtonCloseIt) {
  Open(Hydrogen);
  Settle();
  vcltest::KeyDown(VK_ESCAPE);
  EXPECT_FALSE(Form->Visible());
  // Closing only hides the window here; the object lives on until freed, and Open then puts a new
  // one in Form.
  Form->Free();
  Open(Hydrogen);
  vcltest::PaintAll();
  vcltest::ClickAt(Form->MMIB_Close, 8, 7);
  EXPECT_FALSE(Form->Visible());
}

TEST_F(ArticleWindow, OtherKeysDoNotCloseIt) {
  Open(TallPage);
  Settle();
  for (std::uint16_t key : {VK_RETURN, VK_BACK, std::uint16_t{'A'}, VK_F1}) vcltest::KeyDown(key);
  vcltest::TypeText("я");
  EXPECT_TRUE(Form->Visible());
}

// ---- copying and printing -------------------------------------------------------------------

// The places of the A, C and P keys: on a Russian layout they type "ф", "с" and "з".
constexpr unsigned KeyCodeA = 38, KeyCodeC = 54, KeyCodeP = 33;

// Sends the Latin key together with the Cyrillic letter it types and its place on the keyboard, as
// a Russian layout does, so the shortcuts must not depend on the letter typed.
void SelectAllAndCopy() {
  vcltest::KeyDown('A', ssCtrl, "ф", KeyCodeA);
  vcltest::KeyDown('C', ssCtrl, "с", KeyCodeC);
}

std::string ClipboardText() {
  return QGuiApplication::clipboard()->text().toStdString();
}

TEST_F(ArticleWindow, CtrlAAndCtrlCCopyTheArticlesTextAndItsHtml) {
  // A known text is put on the clipboard first, so that a copy that wrongly emptied it can be told
  // from one that did nothing.
  QGuiApplication::clipboard()->setText(QStringLiteral("прежнее"));
  Open(ManyMarkers);
  Settle();
  vcltest::KeyDown('C', ssCtrl, "с", KeyCodeC);
  EXPECT_EQ(ClipboardText(), "прежнее") << "nothing selected, nothing copied";
  SelectAllAndCopy();
  // The clipboard owns this object, and it may become invalid once the contents change, so nothing
  // is copied between here and the last use.
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  const std::string text = data->text().toStdString();
  EXPECT_NE(text.find("Рисунки:"), std::string::npos) << text;
  EXPECT_NE(text.find(", папка "), std::string::npos) << text;
  // The plain text must carry no tags; those belong to the HTML form checked next.
  EXPECT_EQ(text.find('<'), std::string::npos) << text;
  ASSERT_TRUE(data->hasHtml());
  // The HTML is the article as written into the page, its image folder filled in.
  EXPECT_EQ(data->html().toStdString(), Form->ArticleText());
  EXPECT_NE(Form->ArticleText().find("<p>Рисунки: <img src=\""), std::string::npos);
  // The keys leave the window as it was, and Esc still closes it.
  EXPECT_TRUE(Form->Visible());
  vcltest::KeyDown(VK_ESCAPE);
  EXPECT_FALSE(Form->Visible());
  EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{});
}

TEST_F(ArticleWindow, NothingIsCopiedBeforeTheArticleIsWritten) {
  QGuiApplication::clipboard()->setText(QStringLiteral("прежнее"));
  Open(NullName);
  // Without this the next check could pass or fail for the wrong reason: the keys must arrive
  // while the page is still unwritten. The same keys are tried again after Settle to show that
  // they do work then.
  ASSERT_FALSE(Form->WBrowser_STApxGls->BrowserVisible());
  SelectAllAndCopy();
  EXPECT_EQ(ClipboardText(), "прежнее");
  Settle();
  SelectAllAndCopy();
  EXPECT_NE(ClipboardText().find("Статья без названия"), std::string::npos) << ClipboardText();
}

// The text of a PDF file as pdftotext reads it (poppler-utils).
std::string PdfText(const std::string& File) {
  // The quotes keep a path with spaces in one piece, "-" sends the text to standard output, and
  // 2>&1 adds the tool's own complaints, so that a failed run explains itself in the test's
  // message.
  const std::string command = "pdftotext -enc UTF-8 '" + File + "' - 2>&1";
  std::string out;
  // When the pipe cannot be opened the result is an empty string, and the caller's search then
  // fails.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> chunk;
    for (std::size_t n; (n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0;)
      out.append(chunk.data(), n);
    pclose(pipe);
  }
  return out;
}

TEST_F(ArticleWindow, CtrlPPrintsTheArticle) {
  TempFolder printed("Печать статьи");
  const std::string pdf = printed.Path() + "Статья 6.pdf";
  Open(NullName);
  Settle();
  // The variable names the PDF that printing writes to. It is set around the key press alone, so
  // printing must be done by the time KeyDown returns, and no later test inherits it.
  setenv("PELORIN_PRINT_PDF", pdf.c_str(), 1);
  vcltest::KeyDown('P', ssCtrl, "з", KeyCodeP);
  unsetenv("PELORIN_PRINT_PDF");
  const std::string bytes = testsupport::ReadFile(pdf);
  // Stops here when no PDF was written, before pdftotext is run on it.
  ASSERT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_NE(PdfText(pdf).find("Статья без названия"), std::string::npos) << PdfText(pdf);
  EXPECT_TRUE(Form->Visible());
  EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{});
}

// A read that fails must not leave the shared recordset open: every later article would be
// refused with "already open".
TEST_F(ArticleWindow, AFailingReadLeavesTheRecordsetClosed) {
  ClearArticleDatabaseReferences();
  TempFolder broken("pelorin broken");
  ADODB::CreateDatabase(ArticleDatabaseFile(broken.Path()), DatabasePassword());
  {
    // The inner scope releases this connection before the program's own code opens the same file.
    auto db = PelorinDb::OpenDatabase(ArticleDatabaseFile(broken.Path()), DatabasePassword());
    // The table has a number and an article but no column for a name. The database therefore opens
    // normally, and the failure comes only when the window reads the row.
    db->Execute("CREATE TABLE Elements(ElementID INTEGER PRIMARY KEY, ElementHTMLSource BLOB)");
    db->Execute("INSERT INTO Elements VALUES(1, NULL)");
    db->Close();
  }
  AppDir = broken.Path();
  OpenArticleDatabase(AppDir);
  // AppDir points at the broken folder just long enough to open its database; the window then
  // finds its art and blank page in the whole fixture folder.
  AppDir = Folder->Path();
  std::vector<std::vector<std::string>> errors;
  // The second round is the real proof: a recordset left open by the first would change its error.
  for (int i = 0; i < 2; ++i) {
    Open(Hydrogen);
    errors.push_back(vcltest::TakeErrors());
    EXPECT_TRUE(Form->Visible());
    EXPECT_FALSE(ArticleRecordset->IsOpen());
    Form->Free();
    Form = nullptr;
  }
  ASSERT_EQ(errors[0].size(), 1u);
  // Equal messages mean that the second read got as far as the first and failed for the same
  // reason.
  EXPECT_EQ(errors[1], errors[0]);
}

}  // namespace
}  // namespace articletest
