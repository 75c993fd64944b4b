// The article window opened from the table and closed again a thousand times, with
// LeakSanitizer looking afterwards for memory nothing points to any more.

#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

#include <string>
#include <vector>

#include "ArticleFixture.h"
#include "platform/vcl/testing/VclTest.h"
#include "webview/STDWebBrowser.h"

namespace articletest {
namespace {

class ArticleWindowLeaks : public ArticleFromTable {
 protected:
  // Opens Number's article, waits until it is shown and closes it with the close button.
  bool OpenAndClose(int Number) {
    bool shown = false;
    ClickCell(Number, [&](TFormSTApxGls* article) {
      Settle();
      shown = article->WBrowser_STApxGls->BrowserVisible();
      article->MMIB_CloseMMMouseClick(article);
    });
    vcltest::ProcessEvents();
    return shown;
  }
};

TEST_F(ArticleWindowLeaks, AThousandArticlesOpenedAndClosedLeaveNothing) {
  // The first article fills the caches that live as long as the program (fonts, the view's
  // stylesheet); what comes after must leave nothing behind.
  ASSERT_TRUE(OpenAndClose(Hydrogen));
  ASSERT_EQ(__lsan_do_recoverable_leak_check(), 0) << "memory was lost before the rounds";
  for (int round = 0; round < 1000; ++round) {
    const int number = round % 2 ? ManyMarkers : Hydrogen;
    ASSERT_TRUE(OpenAndClose(number)) << "round " << round;
  }
  EXPECT_EQ(FindArticleWindow(), nullptr);
  EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{});
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}

}  // namespace
}  // namespace articletest
