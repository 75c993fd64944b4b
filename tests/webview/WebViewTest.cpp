// The view's loads and their reports, and its coupling with the scroller, on the layer's clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewForm.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/testing/VclTest.h"

using webviewtest::TallPage;

namespace {

class Loads : public webviewtest::WebView {
 protected:
  void Listen() {
    View->OnAfterNavigateFile = [this](TObject* Sender) {
      EXPECT_EQ(Sender, View);
      Events.push_back("file@" + std::to_string(vclclock::Now()));
      if (OnFile) OnFile();
    };
    View->OnAfterNavigateSource = [this](TObject* Sender) {
      EXPECT_EQ(Sender, View);
      Events.push_back("source@" + std::to_string(vclclock::Now()));
    };
  }
  std::vector<std::string> Events;
  std::function<void()> OnFile;
};

TEST_F(Loads, AFileLoadIsReportedOnceOnTheFirstReadyTickAfterItCompletes) {
  Listen();
  const long long start = vclclock::Now();
  View->SetHTMLFileName(webtest::WritePage("Blank.html", "<html><body></body></html>"));
  EXPECT_TRUE(Events.empty());  // a load completes on a later turn, never inside the call
  EXPECT_EQ(View->Document(), nullptr);
  Run(90);
  EXPECT_TRUE(Events.empty());
  Run(910);
  ASSERT_EQ(Events.size(), 1u);
  // Navigate-complete came on the first turn; the ready poll's first tick 100 ms after it.
  EXPECT_EQ(Events[0], "file@" + std::to_string(start + 100));
}

TEST_F(Loads, SourceWrittenByTheFileHandlerIsReportedInTheSameTickThenOneSilentTickFollows) {
  Listen();
  OnFile = [this] { View->SetHTMLSource(TallPage(1000)); };
  // As the article window does once the written page is reported.
  View->OnAfterNavigateSource = [this, inner = View->OnAfterNavigateSource](TObject* Sender) {
    inner(Sender);
    View->UpdateScroller(-1, true);
  };
  View->SetHTMLFileName(webtest::WritePage("Blank.html", "<html><body></body></html>"));
  Run(150);  // the load's turn and the first ready tick, not yet the next one
  ASSERT_EQ(Events.size(), 2u);
  EXPECT_EQ(Events[0].substr(0, 5), "file@");
  EXPECT_EQ(Events[1], "source@" + Events[0].substr(5));
  EXPECT_EQ(Scroller->Max(), 560);
  Scroller->SetPosSilent(77);
  Run(100);
  EXPECT_EQ(Events.size(), 2u);
  EXPECT_EQ(Scroller->Pos(), 0);  // the silent tick bound the scroller again at 0
  Run(1000);
  EXPECT_EQ(Events.size(), 2u);
}

TEST_F(Loads, AMissingFileIsKeptAndNothingHappens) {
  Listen();
  const std::string missing = webtest::PageFolder() + "нет такого файла.html";
  View->SetHTMLFileName(missing);
  EXPECT_EQ(View->HTMLFileName(), missing);
  Run(1000);
  EXPECT_TRUE(Events.empty());
  EXPECT_EQ(View->Document(), nullptr);
}

TEST_F(Loads, ALaterLoadOverwritesThePendingOne) {
  Listen();
  View->SetHTMLFileName(webtest::WritePage("Blank.html", "<html><body></body></html>"));
  Run(10);  // navigated; the ready tick has not come
  View->SetHTMLSource("<html><body>text</body></html>");
  Run(200);
  ASSERT_EQ(Events.size(), 1u);
  EXPECT_EQ(Events[0].substr(0, 7), "source@");
}

TEST_F(Loads, WrittenTextReplacesThePageAndItsBodyBorderIsRemoved) {
  View->SetHTMLFileName(webtest::WritePage("Blank.html", "<html><body></body></html>"));
  Run(200);
  View->SetHTMLSource(
      "<html><body style=\"margin:0;border:8px solid rgb(255,0,0)\"><p>Кислород</p></body></html>");
  Run(200);
  vcltest::PaintAll();
  EXPECT_NE(vcltest::PixelOf(View, 3, 3), RGB(255, 0, 0));
  TComPtr<IHTMLElement2> body = Body();
  ASSERT_TRUE(body);
  std::string text;
  Supports<IHTMLElement>(body.Get())->get_innerText(text);
  EXPECT_NE(text.find("Кислород"), std::string::npos);
}

TEST_F(Loads, PageCharsetComesFromItsMetaTagOrIsWindows1251) {
  View->SetHTMLFileName(webtest::WritePage(
      "cp1251.html", "<html><body>\xca\xe8\xf1\xeb\xee\xf0\xee\xe4</body></html>"));
  Run(200);
  std::string text;
  Supports<IHTMLElement>(Body().Get())->get_innerText(text);
  EXPECT_NE(text.find("Кислород"), std::string::npos);
  View->SetHTMLFileName(webtest::WritePage(
      "utf8.html", "<html><head><meta charset=\"utf-8\"></head><body>Кислород</body></html>"));
  Run(200);
  Supports<IHTMLElement>(Body().Get())->get_innerText(text);
  EXPECT_NE(text.find("Кислород"), std::string::npos);
}

class Coupling : public webviewtest::WebView {
 protected:
  void LoadTall(int Height) {
    View->SetHTMLFileName(webtest::WritePage("tall.html", TallPage(Height)));
    Run(200);
  }
  // Counts the scroller's scroll events while keeping the view's own handler.
  void CountScrolls() {
    auto inner = Scroller->OnMMScroll;
    Scroller->OnMMScroll = [this, inner](TObject* Sender) {
      ++Scrolls;
      if (inner) inner(Sender);
    };
  }
  int Scrolls = 0;
};

TEST_F(Coupling, RangeAndJumpsFollowThePageHeight) {
  LoadTall(1000);
  EXPECT_TRUE(Scroller->Enabled());
  EXPECT_EQ(Scroller->Min(), 0);
  EXPECT_EQ(Scroller->Max(), 560);
  EXPECT_EQ(Scroller->SmallJump(), 20);
  EXPECT_EQ(Scroller->LargeJump(), 420);
  EXPECT_EQ(Scroller->Pos(), 0);
}

TEST_F(Coupling, MovingTheScrollerScrollsThePageAndThePollLeavesIt) {
  LoadTall(1000);
  CountScrolls();
  Scroller->SetPos(300);
  EXPECT_EQ(ScrollTop(), 300);
  Run(1000);
  EXPECT_EQ(Scroller->Pos(), 300);
  EXPECT_EQ(ScrollTop(), 300);
  EXPECT_EQ(Scrolls, 1);
}

TEST_F(Coupling, PageScrolledByTheKeyboardMovesTheScrollerSilentlyWithin500Ms) {
  LoadTall(1000);
  CountScrolls();
  View->SetEnabled(true);
  View->SetFocus();
  for (int i = 0; i < 3; ++i) vcltest::KeyDown(VK_DOWN);
  ASSERT_EQ(ScrollTop(), 120);
  Run(500);
  EXPECT_EQ(Scroller->Pos(), 120);
  EXPECT_EQ(Scrolls, 0);
}

TEST_F(Coupling, APageThatFitsDisablesTheScrollerAndStopsThePoll) {
  for (int height : {100, 440}) {
    SCOPED_TRACE(height);
    LoadTall(1000);
    View->SetEnabled(true);
    View->SetFocus();
    vcltest::KeyDown(VK_END);
    ASSERT_EQ(ScrollTop(), 560);
    Run(500);
    ASSERT_EQ(Scroller->Pos(), 560);
    View->SetHTMLSource(TallPage(height));
    Run(200);
    EXPECT_FALSE(Scroller->Enabled());
    // A running poll would find the page at 0, not at 560 where it last saw it.
    Scroller->SetPosSilent(77);
    Run(1000);
    EXPECT_EQ(Scroller->Pos(), 77);
  }
}

TEST_F(Coupling, ANewPageScrolledToTheOffsetTheLastOneHadStillMovesTheScroller) {
  LoadTall(1000);
  View->SetEnabled(true);
  View->SetFocus();
  vcltest::KeyDown(VK_NEXT);
  Run(500);
  ASSERT_EQ(Scroller->Pos(), 400);
  View->SetHTMLFileName(webtest::WritePage("second.html", TallPage(1200)));
  Run(200);
  ASSERT_EQ(Scroller->Pos(), 0);
  vcltest::KeyDown(VK_NEXT);
  ASSERT_EQ(ScrollTop(), 400);
  Run(500);
  EXPECT_EQ(Scroller->Pos(), 400);
}

TEST_F(Coupling, ScrollerOnAPageReplacedUnderTheViewRecoversOnce) {
  LoadTall(1000);
  // A new page completes its load; the ready poll has not yet looked at it.
  View->Navigate(webtest::WritePage("second.html", TallPage(2000)));
  Run(10);
  Scroller->SetPos(250);
  EXPECT_EQ(ScrollTop(), 250);
  EXPECT_TRUE(vcltest::TakeErrors().empty());
}

TEST_F(Coupling, APageWiderThanTheViewIsReadAgainAndTheScrollerBoundWithoutMoving) {
  auto wide = [](int Height) {
    return webtest::Page("<div style=\"width:2000px;height:" + std::to_string(Height) +
                         "px\"></div>");
  };
  const std::string path = webtest::WritePage("wide.html", wide(1000));
  View->SetHTMLFileName(path);
  Run(10);  // loaded; the ready tick comes 100 ms later
  // The file changes before the tick: only a read of it again shows the new height.
  webtest::WritePage("wide.html", wide(1500));
  Run(100);
  EXPECT_EQ(Scroller->Max(), 1060);
  EXPECT_EQ(Scroller->Pos(), 0);
  int h = 0;
  Body()->get_scrollHeight(h);
  EXPECT_EQ(h, 1500);
}

TEST_F(Coupling, OffsetsAreClampedAsABrowserDoes) {
  LoadTall(1000);
  TComPtr<IHTMLElement2> body = Body();
  body->put_scrollTop(5000);
  EXPECT_EQ(ScrollTop(), 560);
  body->put_scrollTop(-30);
  EXPECT_EQ(ScrollTop(), 0);
  int h = 0, w = 0;
  body->get_scrollHeight(h);
  body->get_scrollWidth(w);
  EXPECT_EQ(h, 1000);
  EXPECT_LE(w, View->Width());
}

TEST_F(Coupling, WithoutAScrollerLoadsStillReport) {
  View->SetWebScroller(nullptr);
  int files = 0;
  View->OnAfterNavigateFile = [&](TObject*) { ++files; };
  View->SetHTMLFileName(webtest::WritePage("tall.html", TallPage(1000)));
  Run(300);
  EXPECT_EQ(files, 1);
  View->UpdateScroller(-1, true);
  View->UpdateScroller(10, false);
}

TEST_F(Coupling, ABrowserStartedWithoutALayoutFollowsNoLoad) {
  // Made at run time, not by a window's construction: it never takes the browser's events.
  auto* plain = CreateComponent<TSTDWebBrowser>(nullptr);
  int files = 0;
  plain->OnAfterNavigateFile = [&](TObject*) { ++files; };
  plain->SetHTMLFileName(webtest::WritePage("tall.html", TallPage(1000)));
  Run(300);
  EXPECT_EQ(files, 0);
  // The browser itself has loaded the page all the same.
  EXPECT_TRUE(TComPtr<IDispatch>::Attach(plain->Document()));
  plain->Free();
}

}  // namespace
