// A view guards the text of the page it shows once (PageGuard.h): shown again, the same text
// gives the page it gave, and any other text, or the same one cut short, is guarded afresh.
#include <gtest/gtest.h>

#include <string>

#include "WebTestSupport.h"
#include "platform/web/PageGuard.h"
#include "platform/web/WebEngine.h"

namespace {

class GuardedAgain : public webtest::WebForm {};

std::string TextOf(const std::shared_ptr<litehtml::document>& Doc) {
  litehtml::tstring text;
  if (Doc && Doc->root()) Doc->root()->get_text(text);
  return text;
}

TEST_F(GuardedAgain, EachTextGivesThePageAFreshViewMakesOfIt) {
  struct Step {
    const char* What;
    std::string Html;
    bool Truncated;
  };
  // A page the parser repairs, one with a NUL, one as it stands, and nothing.
  const std::string repaired = "<p>один <b>два</p><p>три</b> четыре";
  const std::string nul = std::string("<p>пять") + '\0' + "шесть</p>";
  const std::string plain = webtest::Page("<p>семь</p>");
  const Step steps[] = {
      {"repaired", repaired, false},
      {"repaired again", repaired, false},
      {"the same cut short", repaired, true},
      {"whole again", repaired, false},
      {"with a NUL", nul, false},
      {"with a NUL again", nul, false},
      {"as it stands", plain, false},
      {"nothing", "", false},
      {"nothing again", "", false},
      {"as it stands again", plain, false},
  };
  const std::string url = "file://" + webtest::PageFolder() + "guarded.html";
  TWebBrowser* kept = NewBrowser();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.What);
    TWebBrowser* fresh = NewBrowser();
    const std::string expected = TextOf(fresh->Engine().Parse(s.Html, url, s.Truncated));
    EXPECT_EQ(TextOf(kept->Engine().Parse(s.Html, url, s.Truncated)), expected);
    EXPECT_EQ(expected.find(PageCutNotice) != std::string::npos, s.Truncated) << expected;
    fresh->Free();
  }
}

}  // namespace
