// The periodic table from the keyboard alone: the cursor the arrow keys move over the cells,
// its mark, the labels it fills, opening an article with Enter or Space, the search box's
// keys, and copying an element's line.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "app/UnitSTApxGls.h"
#include "elements/FamilyColours.h"
#include "elements/VyrPTMConst.h"
#include "platform/vcl/testing/VclTest.h"
#include "tests/elements/CellPixels.h"

namespace mainwindowtest {
namespace {

using celltest::Describe;

// The X key codes of the keys' places: the same on a Russian layout, where F, C and the like
// type Cyrillic letters.
constexpr unsigned KeyCodeF = 41;
constexpr unsigned KeyCodeC = 54;
constexpr unsigned KeyCodeF3 = 69;
constexpr std::uint16_t VK_F3 = VK_F1 + 2;

struct Labels {
  std::string Rus, Eng, Number, Weight;
  friend bool operator==(const Labels&, const Labels&) = default;
};

void PrintTo(const Labels& L, std::ostream* Out) {
  *Out << "[" << L.Rus << " | " << L.Eng << " | " << L.Number << " | " << L.Weight << "]";
}

std::string Clipboard() {
  return QGuiApplication::clipboard()->text().toStdString();
}

class Keyboard : public MainWindow {
 protected:
  void SetUp() override {
    MainWindow::SetUp();
    QGuiApplication::clipboard()->setText(QStringLiteral("прежнее"));
  }

  Labels Shown() const {
    return {Form->Label_NameRus->Caption(), Form->Label_NameEng->Caption(),
            Form->Label_Number->Caption(), Form->Label_AtomWeight->Caption()};
  }

  // Pixels of the text's colour on the ring two pixels inside the cell's edge, where the
  // mark goes; texts touch it here and there, the mark covers a third of it.
  int MarkPixels(int Number) {
    vcltest::PaintAll();
    TVyrChemElement* cell = Cell(Number);
    const TColor text =
        cell->ElementBoxState() == ebsSimple ? cell->ColorSimple() : cell->ColorActive();
    const int w = cell->Width(), h = cell->Height();
    int count = 0;
    for (int x = 2; x < w - 2; ++x)
      count += (vcltest::PixelOf(cell, x, 2) == text) + (vcltest::PixelOf(cell, x, h - 3) == text);
    for (int y = 3; y < h - 3; ++y)
      count += (vcltest::PixelOf(cell, 2, y) == text) + (vcltest::PixelOf(cell, w - 3, y) == text);
    return count;
  }
  static int RingLength(TVyrChemElement* Cell) { return 2 * (Cell->Width() + Cell->Height() - 10); }

  // The element whose article Keys open (the window is closed again at once); -1 for none.
  int ArticleOpenedBy(const std::function<void()>& Keys) {
    auto shown = std::make_shared<int>(-1);
    auto done = std::make_shared<bool>(false);
    auto step = std::make_shared<std::function<void()>>();
    *step = [shown, done, weak = std::weak_ptr<std::function<void()>>(step)] {
      if (*done) return;
      TFormSTApxGls* article = nullptr;
      for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto* f = dynamic_cast<TFormSTApxGls*>(Screen->Forms(i)); f && !f->Destroying())
          article = f;
      if (!article || !article->Modal()) {
        if (auto again = weak.lock()) vcltest::Post(*again);
        return;
      }
      *shown = article->ElementNumber;
      article->Close();
    };
    vcltest::Post(*step);
    Keys();
    *done = true;
    vcltest::ProcessEvents();
    return *shown;
  }
};

// ---- moving ---------------------------------------------------------------------------------

class FirstArrow : public Keyboard, public ::testing::WithParamInterface<std::uint16_t> {};

TEST_P(FirstArrow, StartsAtHydrogenWithItsMarkAndLabels) {
  EXPECT_EQ(Form->KeyCell(), 0);
  vcltest::KeyDown(GetParam());
  EXPECT_EQ(Form->KeyCell(), 1);
  EXPECT_TRUE(Form->KeyCellMarked());
  EXPECT_TRUE(Cell(1)->Focused());
  EXPECT_EQ(Shown(), (Labels{"Водород", "(H) Hydrogenium", "1", "1,007"}));
}

INSTANTIATE_TEST_SUITE_P(Keys, FirstArrow, ::testing::Values(VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN));

// Down the column of hydrogen into the gap-ridden right of the table, across to the seventh
// row, down into both foot rows and back up out of them.
TEST_F(Keyboard, ArrowsWalkTheTableAndTheLabelsShowWhatPointingShows) {
  const struct {
    std::uint16_t Key;
    int Cell;
  } path[] = {{VK_DOWN, 1},   {VK_DOWN, 9},    {VK_DOWN, 17},  {VK_RIGHT, 18}, {VK_DOWN, 26},
              {VK_RIGHT, 27}, {VK_UP, 18},     {VK_RIGHT, 18}, {VK_DOWN, 26},  {VK_RIGHT, 27},
              {VK_DOWN, 45},  {VK_DOWN, 77},   {VK_RIGHT, 78}, {VK_DOWN, 71},  {VK_DOWN, 103},
              {VK_LEFT, 102}, {VK_UP, 70},     {VK_UP, 109},   {VK_LEFT, 108}, {VK_UP, 86},
              {VK_DOWN, 108}, {VK_RIGHT, 109}, {VK_RIGHT, 109}};
  std::vector<Labels> byKeys;
  for (const auto& step : path) {
    vcltest::KeyDown(step.Key);
    ASSERT_EQ(Form->KeyCell(), step.Cell) << "after a key towards " << step.Cell;
    EXPECT_TRUE(Cell(step.Cell)->Focused());
    byKeys.push_back(Shown());
  }
  for (std::size_t i = 0; i < std::size(path); ++i) {
    const TElementInfo& e = ElementTable(path[i].Cell);
    EXPECT_EQ(byKeys[i].Rus, e.NameRus);
    EXPECT_EQ(byKeys[i].Number, std::to_string(e.Number));
    vcltest::MoveTo(Cell(path[i].Cell), 10, 10);
    EXPECT_EQ(byKeys[i], Shown());
    vcltest::MoveTo(Form, 5, 590);
  }
}

TEST_F(Keyboard, TheMarkIsDrawnOnTheCursorsCellOnly) {
  const int restH = MarkPixels(1), restHe = MarkPixels(2);
  vcltest::KeyDown(VK_RIGHT);
  EXPECT_GE(MarkPixels(1) - restH, RingLength(Cell(1)) / 4);
  EXPECT_EQ(MarkPixels(2), restHe);
  EXPECT_TRUE(Cell(1)->FocusMark());
  vcltest::KeyDown(VK_RIGHT);
  EXPECT_EQ(MarkPixels(1), restH);
  EXPECT_GE(MarkPixels(2) - restHe, RingLength(Cell(2)) / 4);
  EXPECT_FALSE(Cell(1)->FocusMark());
}

TEST_F(Keyboard, PointingTakesOverAndTheNextArrowStartsFromThePointedCell) {
  const int rest = MarkPixels(9);
  vcltest::KeyDown(VK_DOWN);
  vcltest::KeyDown(VK_DOWN);
  ASSERT_EQ(Form->KeyCell(), 9);
  ASSERT_GT(MarkPixels(9), rest);
  vcltest::MoveTo(Cell(50), 10, 10);
  EXPECT_FALSE(Form->KeyCellMarked());
  EXPECT_FALSE(Cell(9)->FocusMark());
  EXPECT_EQ(MarkPixels(9), rest);
  EXPECT_EQ(Shown().Rus, "Олово");
  // The pointed cell is lit as ever, with no mark on it.
  EXPECT_EQ(Cell(50)->ElementBoxState(), ebsActive);
  EXPECT_FALSE(Cell(50)->FocusMark());

  vcltest::KeyDown(VK_RIGHT);
  EXPECT_EQ(Form->KeyCell(), 51);
  EXPECT_TRUE(Cell(51)->FocusMark());
  EXPECT_EQ(Shown().Rus, "Сурьма");
  // Leaving the cell pointed at does not take the cursor's labels away, and pointing at
  // another on the way back shows that one's.
  vcltest::MoveTo(Form, 5, 590);
  EXPECT_EQ(Shown().Rus, "Сурьма");
  vcltest::MoveTo(Cell(50), 10, 10);
  EXPECT_EQ(Shown().Rus, "Олово");
  vcltest::KeyDown(VK_RIGHT);
  vcltest::KeyDown(VK_LEFT);
  ASSERT_EQ(Form->KeyCell(), 50);
  ASSERT_TRUE(Cell(50)->FocusMark());
  vcltest::MoveTo(Form, 5, 590);
  EXPECT_EQ(Shown().Rus, "Олово") << "the cursor is still on the cell left";
  // Once the pointer has taken over, leaving its cell clears them, as it always did.
  vcltest::MoveTo(Cell(51), 10, 10);
  vcltest::MoveTo(Form, 5, 590);
  EXPECT_EQ(Shown(), Labels{});
}

// ---- opening --------------------------------------------------------------------------------

TEST_F(Keyboard, EnterAndSpaceOpenTheCursorCellsArticle) {
  EXPECT_EQ(ArticleOpenedBy([] { vcltest::KeyDown(VK_RETURN); }), -1) << "no cursor yet";
  vcltest::KeyDown(VK_DOWN);
  vcltest::KeyDown(VK_DOWN);
  EXPECT_EQ(ArticleOpenedBy([] { vcltest::KeyDown(VK_RETURN, 0, "\r"); }), 9);
  EXPECT_TRUE(Form->Visible());
  EXPECT_EQ(Form->KeyCell(), 9);
  vcltest::KeyDown(VK_RIGHT);
  EXPECT_EQ(ArticleOpenedBy([] { vcltest::KeyDown(VK_SPACE, 0, " "); }), 10);
  EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{});
}

// ---- the search box -------------------------------------------------------------------------

TEST_F(Keyboard, CtrlFAndF3PutTheCaretInTheSearchBoxWhateverTheLayout) {
  const struct {
    const char* How;
    std::function<void()> Press;
  } keys[] = {
      {"Ctrl+F", [] { vcltest::KeyDown('F', ssCtrl, "", KeyCodeF); }},
      {"Ctrl+F on the Russian layout", [] { vcltest::KeyDown('F', ssCtrl, "а", KeyCodeF); }},
      {"Ctrl+F typed as a Cyrillic letter", [] { vcltest::KeyDown('F', ssCtrl, "а", 0); }},
      {"F3", [] { vcltest::KeyDown(VK_F3, 0, "", KeyCodeF3); }},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.How);
    vcltest::KeyDown(VK_DOWN);
    ASSERT_TRUE(Form->KeyCellMarked());
    ASSERT_FALSE(Form->EditElement->Focused());
    k.Press();
    EXPECT_TRUE(Form->EditElement->Focused());
    EXPECT_FALSE(Form->KeyCellMarked());
    vcltest::TypeText("ж");
    EXPECT_EQ(Form->EditElement->Text(), "ж");
    Form->EditElement->SetText("");
  }
}

TEST_F(Keyboard, EnterInTheSearchBoxOpensTheLowestNumberedLitCell) {
  vcltest::KeyDown('F', ssCtrl, "", KeyCodeF);
  EXPECT_EQ(ArticleOpenedBy([] { vcltest::KeyDown(VK_RETURN, 0, "\r"); }), -1) << "none lit";
  vcltest::TypeText("к");
  ASSERT_EQ(LockedCells().substr(0, 2), "8 ");  // Кислород
  EXPECT_EQ(ArticleOpenedBy([] { vcltest::KeyDown(VK_RETURN, 0, "\r"); }), 8);
  vcltest::TypeText("а");
  ASSERT_EQ(LockedCells(), "19 20 48 98");
  EXPECT_EQ(ArticleOpenedBy([] { vcltest::KeyDown(VK_RETURN, 0, "\r"); }), 19);
  EXPECT_EQ(Form->EditElement->Text(), "ка");
}

TEST_F(Keyboard, DownFromTheSearchBoxMovesTheCursorToTheLowestLitCellAndLeavesTheBox) {
  vcltest::KeyDown('F', ssCtrl, "", KeyCodeF);
  vcltest::TypeText("бор");
  ASSERT_EQ(LockedCells(), "5 107");
  const int rest = MarkPixels(5);
  vcltest::KeyDown(VK_DOWN);
  EXPECT_EQ(Form->KeyCell(), 5);
  EXPECT_TRUE(Form->KeyCellMarked());
  EXPECT_FALSE(Form->EditElement->Focused());
  EXPECT_EQ(Shown().Rus, "Бор");
  // The found cell keeps its lit look, and the mark shows on it in the family's ink.
  EXPECT_EQ(Cell(5)->ElementBoxState(), ebsActive);
  EXPECT_EQ(Cell(5)->ColorActive(), ColoursOfFamily(efP).Ink);
  EXPECT_GE(MarkPixels(5) - rest, RingLength(Cell(5)) / 4);
  vcltest::TypeText("ы");
  EXPECT_EQ(Form->EditElement->Text(), "бор");
  vcltest::KeyDown(VK_RIGHT);
  EXPECT_EQ(Form->KeyCell(), 6);
}

TEST_F(Keyboard, LeftAndRightInTheSearchBoxStayWithTheCaret) {
  vcltest::KeyDown('F', ssCtrl, "", KeyCodeF);
  vcltest::TypeText("бр");
  vcltest::KeyDown(VK_LEFT);
  vcltest::TypeText("о");
  EXPECT_EQ(Form->EditElement->Text(), "бор");
  EXPECT_EQ(Form->KeyCell(), 0);
  EXPECT_TRUE(Form->EditElement->Focused());
}

// ---- copying --------------------------------------------------------------------------------

TEST_F(Keyboard, CtrlCCopiesTheLineOfThePointedOrTheCursorsCell) {
  vcltest::KeyDown('C', ssCtrl, "", KeyCodeC);
  EXPECT_EQ(Clipboard(), "прежнее") << "nothing pointed at, no cursor";

  vcltest::MoveTo(Cell(1), 10, 10);
  vcltest::KeyDown('C', ssCtrl, "", KeyCodeC);
  EXPECT_EQ(Clipboard(), "Водород (H), Hydrogenium, 1, 1,007");

  vcltest::MoveTo(Form, 5, 590);
  vcltest::KeyDown(VK_RIGHT);
  vcltest::KeyDown('C', ssCtrl, "с", KeyCodeC);  // the Russian layout's С on the same key
  EXPECT_EQ(Clipboard(), "Гелий (He), Helium, 2, 4,002");

  // The pointer names the cell while it is over one, wherever the cursor is.
  vcltest::MoveTo(Cell(104), 10, 10);
  vcltest::MoveTo(Cell(97), 10, 10);
  vcltest::KeyDown('C', ssCtrl, "", KeyCodeC);
  EXPECT_EQ(Clipboard(), "Берклий (Bk), Berkelium, 97, 247,0703");
}

// In the search box the keys are the box's own: Ctrl+A and Ctrl+C copy its text, not a line.
TEST_F(Keyboard, CtrlCInTheSearchBoxCopiesTheBoxsText) {
  vcltest::MoveTo(Cell(1), 10, 10);
  vcltest::KeyDown('F', ssCtrl, "", KeyCodeF);
  vcltest::TypeText("бор");
  vcltest::KeyDown('A', ssCtrl, "", 38);
  vcltest::KeyDown('C', ssCtrl, "", KeyCodeC);
  EXPECT_EQ(Clipboard(), "бор");
  EXPECT_EQ(Form->EditElement->Text(), "бор");
}

}  // namespace
}  // namespace mainwindowtest
