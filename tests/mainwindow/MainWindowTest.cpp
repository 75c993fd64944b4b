// The periodic-table window: where its cells lie, what it shows while a cell is pointed at,
// the family colours, the drag strip, closing, the tooltip, and what becomes of it when the
// database cannot be opened.

#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "app/AppSettings.h"
#include "platform/vcl/testing/VclTest.h"
#include "store/ArticleDatabase.h"
#include "store/PaswFunc.h"
#include "tests/elements/CellPixels.h"
#include "tests/platform/PrintRect.h"

namespace mainwindowtest {
namespace {

using celltest::Describe;

// ---- layout -------------------------------------------------------------------------------

TEST_F(MainWindow, PlacesTheCellsByTheLayoutRule) {
  // The main grid steps by 50 across and 30 down: 72 stands at 222, so 78, six columns on, stands
  // at 222 + 6 * 50 = 522. The foot rows hold fourteen cells at a pitch of 38, which puts 71 at 40
  // + 13 * 38 = 534.
  const struct {
    int Number, Left, Top, Width;
  } cases[] = {
      {1, 372, 168, 50},   {2, 422, 168, 50},  {3, 72, 198, 50},   {18, 422, 228, 50},
      {28, 522, 258, 50},  {29, 72, 288, 50},  {55, 72, 378, 50},  {57, 172, 378, 50},
      {72, 222, 378, 50},  {78, 522, 378, 50}, {89, 172, 438, 50}, {104, 222, 438, 50},
      {109, 472, 438, 50}, {58, 40, 482, 38},  {71, 534, 482, 38}, {90, 40, 526, 38},
      {103, 534, 526, 38},
  };
  for (const auto& c : cases) {
    TVyrChemElement* cell = Cell(c.Number);
    ASSERT_NE(cell, nullptr) << c.Number;
    EXPECT_EQ(cell->BoundsRect(), Bounds(c.Left, c.Top, c.Width, 30)) << "element " << c.Number;
  }
}

TEST_F(MainWindow, HasEveryElementOnceWithinTheWindowAndNoOverlap) {
  for (int n = 1; n <= 109; ++n) {
    TVyrChemElement* cell = Cell(n);
    ASSERT_NE(cell, nullptr) << n;
    EXPECT_EQ(cell->ElementNumber(), n);
    EXPECT_EQ(cell->Parent(), Form);
    // A cell cut by its own intersection with the client area stays the same size just when it
    // lies wholly inside.
    EXPECT_EQ(IntersectRect(cell->BoundsRect(), Form->ClientRect()), cell->BoundsRect()) << n;
    // Comparing with the lower numbers alone still meets each pair once.
    for (int m = 1; m < n; ++m)
      EXPECT_TRUE(IntersectRect(cell->BoundsRect(), Cell(m)->BoundsRect()).IsEmpty())
          << n << " on " << m;
  }
}

TEST_F(MainWindow, StacksItsControlsInCreationOrder) {
  std::vector<std::string> names;
  for (int i = 0; i < Form->ControlCount(); ++i) names.push_back(Form->Controls(i)->Name());
  std::vector<std::string> expected = {"Image_Fon",     "Label_Caption", "Label_NameRus",
                                       "Label_NameEng", "Label_Number",  "Label_AtomWeight"};
  // Six controls come before the cells, so element n is expected at index n + 5, and seven more
  // follow element 109. Comparing whole lists also catches an extra or missing control.
  for (int n = 1; n <= 109; ++n) expected.push_back("VyrChemElement" + std::to_string(n));
  for (const char* name : {"EditElement", "MMIB_SElem", "MMIB_PElem", "MMIB_DElem", "MMIB_FElem",
                           "MMIB_Close", "btLoadHTML"})
    expected.push_back(name);
  EXPECT_EQ(names, expected);
}

TEST_F(MainWindow, IsSetUpByItsCreation) {
  EXPECT_EQ(Form->Caption(), "ПЕЛОРИН");
  EXPECT_EQ(Form->Label_Caption->Caption(), "ПЕЛОРИН");
  EXPECT_EQ(Form->Label_Caption->Font().Color(), clWhite);
  EXPECT_EQ(Form->EditElement->Text(), "");
  for (TLabel* label :
       {Form->Label_NameRus, Form->Label_NameEng, Form->Label_Number, Form->Label_AtomWeight})
    EXPECT_EQ(label->Caption(), "") << label->Name();
  EXPECT_EQ(Form->Image_Fon->Picture().Width(), 611);
  // The buttons take their size from their pictures.
  EXPECT_EQ(Form->MMIB_Close->BoundsRect(), Bounds(591, 4, 17, 15));
  EXPECT_EQ(Form->MMIB_FElem->BoundsRect(), Bounds(430, 561, 43, 15));
  EXPECT_FALSE(Form->btLoadHTML->Visible());
  EXPECT_EQ(Cell(26)->FontForChars().Name(), "MS Sans Serif");
  EXPECT_EQ(Cell(26)->FontForNumbers().Name(), "MS Sans Serif");
  // Creating the form leaves the connection open. The import test below relies on this when it
  // queries through these same globals.
  EXPECT_TRUE(ArticleConnection && ArticleConnection->IsOpen());
  EXPECT_TRUE(ArticleRecordset);
}

// ---- pointing at a cell -------------------------------------------------------------------

TEST_F(MainWindow, NamesTheElementUnderThePointer) {
  // The weights are compared as text with a decimal comma, and 261 shows that a whole weight
  // carries no fraction.
  const struct {
    int Number;
    const char *Rus, *Eng, *Num, *Weight;
  } cases[] = {
      {1, "Водород", "(H) Hydrogenium", "1", "1,007"},
      {104, "Резерфордий", "(Rf) Rutherfordium", "104", "261"},
      {97, "Берклий", "(Bk) Berkelium", "97", "247,0703"},
  };
  for (const auto& c : cases) {
    vcltest::MoveTo(Cell(c.Number), 10, 10);
    EXPECT_EQ(Form->Label_NameRus->Caption(), c.Rus);
    EXPECT_EQ(Form->Label_NameEng->Caption(), c.Eng);
    EXPECT_EQ(Form->Label_Number->Caption(), c.Num);
    EXPECT_EQ(Form->Label_AtomWeight->Caption(), c.Weight);
    // No cell lies here: the lowest foot row ends at 526 + 30 = 556, so moving to y = 590 leaves
    // the cell without entering another.
    vcltest::MoveTo(Form, 5, 590);
    for (TLabel* label :
         {Form->Label_NameRus, Form->Label_NameEng, Form->Label_Number, Form->Label_AtomWeight})
      EXPECT_EQ(label->Caption(), "") << "after leaving " << c.Number;
  }
}

TEST_F(MainWindow, PointingAtACellTakesTheFocusFromTheSearchBox) {
  Form->EditElement->SetFocus();
  // Typing one letter first proves that the box accepts input, so its unchanged text at the end
  // can be put down to the lost focus.
  vcltest::TypeText("б");
  ASSERT_EQ(Form->EditElement->Text(), "б");
  vcltest::MoveTo(Cell(8), 10, 10);
  EXPECT_TRUE(Cell(8)->Focused());
  vcltest::TypeText("ор");
  EXPECT_EQ(Form->EditElement->Text(), "б");
}

struct SchemeCase {
  const char* Family;
  int Number;
  TColor Ink, Tint;
};

// GoogleTest finds this overload through the argument's namespace and names a failing case with it
// instead of dumping its bytes.
void PrintTo(const SchemeCase& C, std::ostream* Out) {
  *Out << C.Family << " (" << C.Number << ")";
}

class FamilyScheme : public MainWindow, public ::testing::WithParamInterface<SchemeCase> {};

// Checks the resting look first, then the same cell once pointed at, so the family colours are
// shown to come from the pointing. The rectangle leaves out the one-pixel frame, which has a
// colour of its own and is checked separately.
TEST_P(FamilyScheme, LightsACellInItsFamilysColours) {
  const SchemeCase c = GetParam();
  TVyrChemElement* cell = Cell(c.Number);
  const TRect inside{1, 1, cell->Width() - 1, cell->Height() - 1};
  EXPECT_EQ(celltest::FrameFault(cell, RGB(0, 88, 37)), "");
  EXPECT_EQ(Describe(vcltest::PixelOf(cell, 1, 1)), Describe(clWhite));
  EXPECT_TRUE(celltest::InkIn(cell, inside, clWhite, RGB(75, 59, 32)).Exact);

  vcltest::MoveTo(cell, cell->Width() / 2, 2);
  // Pixels are read straight after this, so the lit state has to be painted first.
  vcltest::PaintAll();
  EXPECT_EQ(celltest::FrameFault(cell, c.Ink), "");
  EXPECT_EQ(Describe(vcltest::PixelOf(cell, 1, 1)), Describe(c.Tint));
  const auto ink = celltest::InkIn(cell, inside, c.Tint, c.Ink);
  EXPECT_TRUE(ink.Exact) << "no text in " << Describe(c.Ink);
  EXPECT_EQ(ink.Foreign, 0);
}

// The pairs mark where the families change: 57 has its place in the main grid and takes the d
// colours, while 58, the first cell of the foot rows, takes the f colours, as does 103, the last.
INSTANTIATE_TEST_SUITE_P(
    Families, FamilyScheme,
    ::testing::Values(SchemeCase{"s", 11, RGB(125, 1, 75), RGB(253, 198, 237)},
                      SchemeCase{"s", 1, RGB(125, 1, 75), RGB(253, 198, 237)},
                      SchemeCase{"p", 6, RGB(117, 69, 3), RGB(255, 251, 204)},
                      SchemeCase{"d", 57, RGB(63, 57, 113), RGB(219, 206, 255)},
                      SchemeCase{"f", 58, RGB(18, 103, 38), RGB(219, 255, 219)},
                      SchemeCase{"f", 103, RGB(18, 103, 38), RGB(219, 255, 219)}));

// ---- moving and closing -------------------------------------------------------------------

TEST_F(MainWindow, AnswersTheHitTestWithTheCaptionOnlyInTheTopStrip) {
  // The strip runs from 0 to 588 across and from 0 to 20 down, both ends included. One pixel
  // further either way, or a negative x, already counts as client area.
  const struct {
    int X, Y;
    std::intptr_t Result;
  } cases[] = {{0, 0, HTCAPTION},   {588, 20, HTCAPTION}, {300, 10, HTCAPTION}, {589, 20, HTCLIENT},
               {588, 21, HTCLIENT}, {589, 21, HTCLIENT},  {300, 300, HTCLIENT}, {-1, 5, HTCLIENT}};
  for (const auto& c : cases) {
    // WM_NCHITTEST carries screen coordinates, so the client point is converted before it is
    // packed.
    const TPoint screen = Form->ClientToScreen({c.X, c.Y});
    EXPECT_EQ(Form->Perform(WM_NCHITTEST, 0, PointToLParam(screen)), c.Result)
        << c.X << ", " << c.Y;
  }
}

TEST_F(MainWindow, MovesWhenDraggedByTheTopStrip) {
  const struct {
    int X, Y;
    bool Moves;
  } cases[] = {{588, 20, true}, {10, 0, true}, {589, 20, false}, {588, 21, false}};
  for (const auto& c : cases) {
    // Read anew for each case, because a case that moves the window leaves it where it was
    // dropped.
    const TPoint before{Form->Left(), Form->Top()};
    vcltest::MoveTo(Form, c.X, c.Y);
    // The drag is measured on the screen: the window follows the pointer, so client coordinates
    // would shift during the move.
    const TPoint start = vcltest::Cursor();
    vcltest::Press();
    vcltest::MoveToScreen({start.X + 30, start.Y + 40});
    vcltest::Release();
    const TPoint after{Form->Left(), Form->Top()};
    if (c.Moves)
      EXPECT_EQ(after, (TPoint{before.X + 30, before.Y + 40})) << c.X << ", " << c.Y;
    else
      EXPECT_EQ(after, before) << c.X << ", " << c.Y;
  }
}

TEST_F(MainWindow, EscapeCloses) {
  // Pointing gives the cell the focus, so Escape is pressed here with a cell focused and in the
  // next test with the search box focused.
  vcltest::MoveTo(Cell(20), 10, 10);
  vcltest::KeyDown(VK_ESCAPE);
  EXPECT_FALSE(Form->Visible());
}

TEST_F(MainWindow, EscapeClosesAlsoFromTheSearchBox) {
  Form->EditElement->SetFocus();
  vcltest::TypeText("к");
  vcltest::KeyDown(VK_ESCAPE);
  EXPECT_FALSE(Form->Visible());
}

TEST_F(MainWindow, OtherKeysDoNotClose) {
  // With the pointer away and no cursor set, Enter has no cell whose article it could open.
  for (std::uint16_t key : {VK_RETURN, VK_LEFT, VK_BACK}) vcltest::KeyDown(key);
  EXPECT_TRUE(Form->Visible());
}

TEST_F(MainWindow, TheCloseButtonClosesAndTellsItsNameOnRest) {
  vcltest::MoveTo(Form->MMIB_Close, 8, 7);
  // Moves the test clock on by the hint delay, so the tooltip appears without a real wait. The
  // pointer stays on the button for the click that follows.
  vcltest::AdvanceClock(Application->HintPause());
  EXPECT_EQ(Application->ActiveHint(), "Закрыть");
  vcltest::Press();
  vcltest::Release();
  EXPECT_FALSE(Form->Visible());
}

TEST_F(MainWindow, ClosesTheDatabaseWhenDestroyed) {
  Form->Free();
  Form = nullptr;
  // Checked before TearDown clears the references, so it is the form's own destruction that must
  // have reset them.
  EXPECT_FALSE(ArticleConnection);
  EXPECT_FALSE(ArticleRecordset);
  Form = CreateComponent<TFormPTMend>(Application);  // for TearDown
}

// ---- the hidden import command ------------------------------------------------------------

TEST_F(MainWindow, TheHiddenButtonImportsTheArticles) {
  // Each file holds its own number, so reading back row 26 also shows that articles and rows were
  // paired correctly.
  for (int n = 1; n <= 109; ++n)
    WriteFile(AppDir + "Articles/" + std::to_string(n) + ".html",
              "<p>" + std::to_string(n) + "</p>");
  // The button is invisible and cannot be clicked with the pointer, so its handler is run
  // directly.
  Form->btLoadHTML->PerformClick();
  ArticleRecordset->Open("SELECT * FROM Elements WHERE ElementID=26", ArticleConnection.get());
  const std::string stored = ArticleRecordset->Fields("ElementHTMLSource").Value().AsString();
  ArticleRecordset->Close();
  // The file was written without a line end. The import adds CR LF and scrambles the text together
  // with it, so the expected value is built the same way.
  EXPECT_EQ(stored, ScrambleText("<p>26</p>\r\n"));
}

// ---- without a database -------------------------------------------------------------------

TEST(MainWindowWithoutDatabase, ReportsTheProvidersErrorAndStillAppears) {
  // Stands outside the fixture, whose SetUp demands an empty error list, and so sets the title and
  // folder itself. The folder has no database in it.
  TempFolder empty;
  AppTitle = "ПЕЛОРИН";
  AppDir = empty.Path();
  // Should the probe open after all, this text stays and matches no reported error, so the test
  // fails.
  std::string providerSays = "(opened)";
  // Opens the same file with the same password to learn the provider's own message, which keeps
  // its wording out of the test.
  try {
    ADODB::Connection probe;
    probe.SetProvider(ADODB::JetProvider);
    probe.Properties("Data Source").SetValue(ArticleDatabaseFile(AppDir));
    probe.Properties("Jet OLEDB:Database Password").SetValue(DatabasePassword());
    probe.Open();
  } catch (const std::exception& e) {
    providerSays = e.what();
  }
  // The failed opening does not throw out of the creation: the form is returned and the error goes
  // to the list.
  auto* form = CreateComponent<TFormPTMend>(Application);
  EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{providerSays});
  vcltest::WindowPaints(form);  // starts the count
  form->Show();
  vcltest::ProcessEvents();
  EXPECT_GT(vcltest::WindowPaints(form), 0) << "the window never reached the screen";
  EXPECT_EQ(vcltest::BackBufferRect(form), Rect(0, 0, form->Width(), form->Height()));
  // Nothing after the failed step ran: no pictures, captions or wiring beyond the stored one.
  EXPECT_TRUE(form->Image_Fon->Picture().Empty());
  EXPECT_EQ(form->Caption(), "FormPTMend");
  EXPECT_TRUE(form->FindElementCell(1)->OnMouseEnter);
  EXPECT_FALSE(form->FindElementCell(2)->OnMouseEnter);
  // Closing a connection that never opened fails in turn, and is reported the same way.
  form->Free();
  // Taking the errors earlier emptied the list, so this one comes from the destruction alone.
  EXPECT_EQ(vcltest::TakeErrors().size(), 1u);
  // No TearDown does this here, and the globals would otherwise carry over into later tests.
  ClearArticleDatabaseReferences();
}

}  // namespace
}  // namespace mainwindowtest
