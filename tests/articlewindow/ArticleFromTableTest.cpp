// A click on a cell of the periodic table: the article window shown modally, centred over the
// table, with the pointer as the user had it before and after, and released once closed.

#include <gtest/gtest.h>

#include "ArticleFixture.h"
#include "app/AppSettings.h"
#include "platform/vcl/testing/VclTest.h"
#include "store/ArticleDatabase.h"

namespace articletest {
namespace {

int ArticleWindows() {
  int count = 0;
  for (int i = 0; i < Screen->FormCount(); ++i)
    count += dynamic_cast<TFormSTApxGls*>(Screen->Forms(i)) != nullptr;
  return count;
}

TEST_F(ArticleFromTable, AClickShowsTheElementsArticleModallyCentredOverTheTable) {
  Main->SetBounds(150, 60, Main->Width(), Main->Height());
  bool seen = false;
  ClickCell(Hydrogen, [&](TFormSTApxGls* article) {
    seen = true;
    EXPECT_EQ(article->ElementNumber, Hydrogen);
    EXPECT_TRUE(article->Modal());
    EXPECT_FALSE(Main->Enabled());
    EXPECT_EQ(article->Owner(), Application);
    EXPECT_EQ(article->Left(), 150 + (611 - 640) / 2);
    EXPECT_EQ(article->Top(), 60 + (600 - 480) / 2);
    Settle();
    EXPECT_EQ(article->Label_Caption->Caption(),
              std::string("Химический элемент. ") + HydrogenName);
    EXPECT_TRUE(article->WBrowser_STApxGls->BrowserVisible());
    // While the article is shown the pointer is the normal one.
    EXPECT_EQ(Screen->Cursor(), crDefault);
    vcltest::KeyDown(VK_ESCAPE);
    EXPECT_EQ(article->ModalResult(), mrCancel);
  });
  ASSERT_TRUE(seen);
  EXPECT_TRUE(Main->Enabled());
  // Released once the click is handled: gone after the next turn of the loop.
  vcltest::ProcessEvents();
  EXPECT_EQ(ArticleWindows(), 0);
  EXPECT_EQ(Application->FindComponent("FormSTApxGls"), nullptr);
}

TEST_F(ArticleFromTable, EveryCellOpensItsOwnElement) {
  for (int n = 1; n <= 109; ++n) {
    int shown = -1;
    ClickCell(n, [&](TFormSTApxGls* article) {
      shown = article->ElementNumber;
      article->MMIB_CloseMMMouseClick(article);
    });
    EXPECT_EQ(shown, n);
    vcltest::ProcessEvents();
  }
  EXPECT_EQ(ArticleWindows(), 0);
}

TEST_F(ArticleFromTable, ThePointerComesBackAsItWas) {
  for (TCursor before : {crDefault, crArrow, crHandPoint}) {
    SCOPED_TRACE(before);
    Screen->SetCursor(before);
    ClickCell(Hydrogen, [&](TFormSTApxGls* article) {
      EXPECT_EQ(Screen->Cursor(), crDefault);
      article->Close();
    });
    EXPECT_EQ(Screen->Cursor(), before);
  }
  Screen->SetCursor(crDefault);
}

// The window of the first click is released but not yet freed when the second one shows:
// it is freed during the second showing, which must not touch it afterwards.
TEST_F(ArticleFromTable, ASecondClickBeforeTheFirstWindowIsFreed) {
  for (int n : {Hydrogen, ManyMarkers, NoMarker})
    ClickCell(n, [](TFormSTApxGls* article) {
      vcltest::ProcessEvents();
      article->Close();
    });
  EXPECT_TRUE(Main->Enabled());
  vcltest::ProcessEvents();
  EXPECT_EQ(ArticleWindows(), 0);
}

TEST_F(ArticleFromTable, TheTableIsUsableAgainAfterward) {
  ClickCell(Hydrogen, [](TFormSTApxGls* article) {
    // The table takes no input while the article is shown.
    TFormPTMend* main = static_cast<TFormPTMend*>(Application->MainForm());
    vcltest::MoveTo(main->FindElementCell(26), 10, 10);
    EXPECT_EQ(main->Label_NameRus->Caption(), "");
    article->Close();
  });
  vcltest::ProcessEvents();
  vcltest::Activate(Main);
  vcltest::MoveTo(Main->FindElementCell(26), 12, 12);
  EXPECT_EQ(Main->Label_NameRus->Caption(), "Железо");
  EXPECT_EQ(Main->FindElementCell(26)->ElementBoxState(), 1);
}

TEST_F(ArticleFromTable, TheWheelOverTheTableDoesNotScrollTheArticle) {
  ClickCell(TallPage, [](TFormSTApxGls* article) {
    Settle();
    ASSERT_TRUE(article->MMSCRL_STApxGls->Enabled());
    TForm* main = Application->MainForm();
    // Over the table, well outside the article window.
    vcltest::MoveToScreen({main->Left() + 5, main->Top() + main->Height() - 5});
    vcltest::Wheel(-120);
    EXPECT_EQ(article->MMSCRL_STApxGls->Pos(), 0);
    vcltest::MoveTo(article, 100, 100);
    vcltest::Wheel(-120);
    EXPECT_EQ(article->MMSCRL_STApxGls->Pos(), 20);
    article->Close();
  });
}

// A failure while the window is shown (here: the recordset object is gone) is reported; the
// window is still shown, closes, and is released, and the pointer comes back.
TEST_F(ArticleFromTable, AFailingReadIsReportedAndTheWindowStillGoes) {
  ArticleRecordset.reset();
  Screen->SetCursor(crArrow);
  std::vector<std::string> errors;
  ClickCell(Hydrogen, [&](TFormSTApxGls* article) {
    errors = vcltest::TakeErrors();
    EXPECT_TRUE(article->Visible());
    EXPECT_EQ(article->Label_Caption->Caption(), "");
    vcltest::KeyDown(VK_ESCAPE);
  });
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(Screen->Cursor(), crArrow);
  vcltest::ProcessEvents();
  EXPECT_EQ(ArticleWindows(), 0);
  Screen->SetCursor(crDefault);
}

// A background that is no bitmap fails the window's creation at its second step, under the
// hourglass; the error is reported, and the window is still shown, without the rest of its
// creation, until it is closed.
TEST_F(ArticleFromTable, AnErrorInTheCreationIsReportedUnderTheHourglass) {
  ProgramFolder broken(ProgramFolder::WithBrokenBackground);
  AppDir = broken.Path();
  const TExceptionEvent collect = Application->OnException;
  std::vector<TCursor> cursors;
  Application->OnException = [&](TObject* Sender, const std::exception& E) {
    cursors.push_back(Screen->Cursor());
    collect(Sender, E);
  };
  Screen->SetCursor(crArrow);
  std::vector<std::string> errors;
  ClickCell(Hydrogen, [&](TFormSTApxGls* article) {
    errors = vcltest::TakeErrors();
    EXPECT_EQ(article->Caption(), "ПЕЛОРИН");
    EXPECT_EQ(article->MMIB_Close->PictureFileName(), "");  // the steps after it did not run
    Settle();
    EXPECT_EQ(article->Label_Caption->Caption(),
              std::string("Химический элемент. ") + HydrogenName);
    vcltest::KeyDown(VK_ESCAPE);
  });
  Application->OnException = collect;
  EXPECT_EQ(cursors, std::vector<TCursor>{crHourGlass});
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(Screen->Cursor(), crArrow);
  Screen->SetCursor(crDefault);
  vcltest::ProcessEvents();
  EXPECT_EQ(ArticleWindows(), 0);
  AppDir = Folder->Path();
}

TEST_F(ArticleFromTable, OpeningAndClosingManyLeavesNoWindowBehind) {
  const int components = Application->ComponentCount();
  const int forms = Screen->FormCount();
  for (int i = 0; i < 50; ++i) {
    ClickCell(TallPage, [](TFormSTApxGls* article) {
      Settle();
      article->Close();
    });
    vcltest::ProcessEvents();
  }
  EXPECT_EQ(Application->ComponentCount(), components);
  EXPECT_EQ(Screen->FormCount(), forms);
}

}  // namespace
}  // namespace articletest
