// The link commands: which addresses are reported, with what kind and argument, in what order,
// and which navigations are cancelled; and the string replacement they build on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ViewForm.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/testing/VclTest.h"
#include "tests/support/LinkVocabulary.h"

namespace {

using Report = std::pair<std::string, std::string>;

struct Check {
  std::vector<Report> Reports;
  bool Cancel = false;
};

// Raises the before-navigate event directly, with no page loaded, and collects what it reports.
// CancelGiven is the value the browser brings in, and c.Cancel holds what the event made of it.
// The handler set here writes into this call's own Check, so a test that then raises the event
// itself sets OnHREFDown first.
Check Navigate(TSTDWebBrowser* View, const std::string& URL, bool CancelGiven = false) {
  Check c;
  View->OnHREFDown = [&c](TObject*, std::string Type, std::string Name) {
    c.Reports.emplace_back(std::move(Type), std::move(Name));
  };
  c.Cancel = CancelGiven;
  View->BrowserBeforeNavigate(View, nullptr, OleVariant(URL), OleVariant(), OleVariant(),
                              OleVariant(), OleVariant(), c.Cancel);
  return c;
}

struct Case {
  const char* URL;
  std::vector<Report> Reports;
  bool Cancel;
};

class LinkCommands : public webviewtest::WebView {};

// Reports follow a fixed order, not the address: #[Lesson_3]#[Changed] gives Changed first. An
// argument ends at the closing bracket; without one it is empty, and so is that of the later
// command in #[Media_x]#[Glossary_y]. Lesson trims its argument while Media keeps the spaces; %20
// becomes a space but %2F stays. #[STOP] cancels and suppresses the reports of commands before and
// after it. Case matters: law_ is a command, Law_ is none.
TEST_F(LinkCommands, SampleAddresses) {
  const std::string page = "file:///home/user/Pelorin/Blank.html";
  const std::vector<Case> cases = {
      {"file:///home/user/Pelorin/Blank.html", {}, false},
      {"file:///home/user/Pelorin/Blank.html#[Glossary_Кислород]",
       {{"Glossary", "Кислород"}},
       true},
      {"x.html#[Lesson_ 12 ]", {{"Lesson", "12"}}, true},
      {"x.html#[LessonPart_\t7\x01]", {{"LessonPart", "7"}}, true},
      {"x.html#[Statistics_  all ]", {{"Statistics", "all"}}, true},
      {"x.html#[Media_ a.wav ]", {{"Media", " a.wav "}}, true},
      {"x.html#[Media_a%20b.avi]", {{"Media", "a b.avi"}}, true},
      {"x.html#[Media_a%2Fb.avi]", {{"Media", "a%2Fb.avi"}}, true},
      {"x.html#[Lesson_3]#[Changed]", {{"Changed", ""}, {"Lesson", "3"}}, true},
      {"x.html#[Media_x]#[Glossary_y]", {{"Media", "x"}, {"Glossary", ""}}, true},
      {"x.html#[Glossary_word", {{"Glossary", ""}}, true},
      {"x.html#[Glossary_]", {{"Glossary", ""}}, true},
      {"x.html#[law_12]", {{"Law", "12"}}, true},
      {"x.html#[Law_12]", {}, false},
      {"x.html#[Changed]#[Changed]", {{"Changed", ""}}, true},
      {"x.html#[Media_first]#[Media_second]", {{"Media", "first"}}, true},
      {"x.html#[STOP]", {}, true},
      {"x.html#[Glossary_a]#[STOP]", {}, true},
      {"#[STOP]#[Changed]", {}, true},
      {"x.html#[stop]", {}, false},
      {"x.html#[Lesson 3]", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.URL);
    const Check got = Navigate(View, c.URL);
    EXPECT_EQ(got.Reports, c.Reports);
    EXPECT_EQ(got.Cancel, c.Cancel);
  }
  (void)page;
}

// Tries each vocabulary row by itself, with an argument padded by spaces where it takes one: a
// trimmed command reports "Арг 1", the others keep both outer spaces. The added argument text also
// supplies the closing bracket.
TEST_F(LinkCommands, EveryCommandIsFoundByItsOwnRowAlone) {
  using Row = testsupport::LinkVocabularyRow;
  const auto& rows = testsupport::kLinkVocabulary;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Text);
    const std::string url =
        std::string("file:///p/Blank.html") + r.Text + (r.Argument ? " Арг 1 ]" : "");
    const Check got = Navigate(View, url);
    const std::string name = !r.Argument ? "" : r.Trimmed ? "Арг 1" : " Арг 1 ";
    EXPECT_EQ(got.Reports, (std::vector<Report>{{r.Type, name}}));
    EXPECT_TRUE(got.Cancel);
  }
  // All of them in one address: one report each, in the order of the vocabulary.
  std::string all = "file:///p/Blank.html";
  // Joined backwards, so that reports in vocabulary order cannot come from the order in the
  // address.
  for (auto it = std::rbegin(rows); it != std::rend(rows); ++it)
    all += std::string(it->Text) + (it->Argument ? "]" : "");
  std::vector<Report> expected;
  for (const Row& r : rows) expected.emplace_back(r.Type, "");
  EXPECT_EQ(Navigate(View, all).Reports, expected);
}

TEST_F(LinkCommands, WithoutAHandlerCommandsAreCancelledSilentlyAndOtherAddressesKeepCancel) {
  // Starts false, so the true below is the command's doing even with nobody to report to.
  bool cancel = false;
  View->OnHREFDown = nullptr;
  View->BrowserBeforeNavigate(View, nullptr, OleVariant("x#[Glossary_y]"), OleVariant(),
                              OleVariant(), OleVariant(), OleVariant(), cancel);
  EXPECT_TRUE(cancel);
  // An address without a command leaves the browser's own value alone, whichever it was.
  EXPECT_TRUE(Navigate(View, "file:///p/a.html", true).Cancel);
  EXPECT_FALSE(Navigate(View, "file:///p/a.html", false).Cancel);
}

// The address holds two commands and the handler throws at its first call. The error leaves
// BrowserBeforeNavigate, and a count of 1 shows that no second report was made.
TEST_F(LinkCommands, AnErrorInTheHandlerEndsTheCheckAtThatCommand) {
  int calls = 0;
  View->OnHREFDown = [&](TObject*, std::string, std::string) {
    ++calls;
    throw Exception("handler failed");
  };
  bool cancel = false;
  EXPECT_THROW(
      View->BrowserBeforeNavigate(View, nullptr, OleVariant("x#[Changed]#[ZC_1]"), OleVariant(),
                                  OleVariant(), OleVariant(), OleVariant(), cancel),
      Exception);
  EXPECT_EQ(calls, 1);
}

// A command link clicked in the page is reported and not followed; the same text in lower
// case is no command and the browser follows it.
TEST_F(LinkCommands, ClickedLinksInThePage) {
  // With no margin and 30 px blocks, the first link covers y 0 to 30 and the second 30 to 60, so
  // the clicks at y 10 and 40 hit one each.
  const std::string path = webtest::WritePage(
      "links.html",
      webtest::Page(
          "<a href=\"#[Glossary_Кислород]\" style=\"display:block;height:30px\">"
          "Кислород</a><a href=\"#[stop]\" style=\"display:block;height:30px\">стоп</a>"));
  std::vector<Report> reports;
  View->OnHREFDown = [&](TObject*, std::string Type, std::string Name) {
    reports.emplace_back(Type, Name);
  };
  View->SetEnabled(true);
  View->SetHTMLFileName(path);
  Run(200);
  // Fetches the document anew on each call, so it gives the address as it stands after a click.
  auto url = [this] {
    TComPtr<IDispatch> doc = TComPtr<IDispatch>::Attach(View->Document());
    std::string u;
    Supports<IHTMLDocument2>(doc.Get())->get_URL(u);
    return u;
  };
  const std::string loaded = url();
  vcltest::ClickAt(View, 20, 10);
  Run(100);
  EXPECT_EQ(reports, (std::vector<Report>{{"Glossary", "Кислород"}}));
  EXPECT_EQ(url(), loaded);
  vcltest::ClickAt(View, 20, 40);
  Run(100);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(url(), loaded + "#[stop]");
}

// "aaa" with "aa" to "b" gives "ba", as the search goes on after the match. Replacing "a" by "aa"
// in "aa" gives four letters and ends, because inserted text is not searched again. An empty
// pattern changes nothing, and case counts.
TEST(ReplaceAll, LeftToRightWithoutScanningWhatItInserted) {
  struct R {
    const char *S, *Pattern, *Replacement, *Result;
  };
  const R cases[] = {
      {"aaa", "aa", "b", "ba"},
      {"aa", "a", "aa", "aaaa"},
      {"abc", "", "x", "abc"},
      {"", "a", "b", ""},
      {"abab", "ab", "ab", "abab"},
      {"abc", "x", "y", "abc"},
      {"AbA", "a", "x", "AbA"},
      {"aAa", "a", "x", "xAx"},
      {"#[PathElementIMG]a.png #[PathElementIMG]b.png", "#[PathElementIMG]", "/opt/Пелорин/elem/",
       "/opt/Пелорин/elem/a.png /opt/Пелорин/elem/b.png"},
      {"a%20b%20", "%20", " ", "a b "},
      {"xyz", "xyz", "", ""},
  };
  for (const R& c : cases) {
    SCOPED_TRACE(std::string(c.S) + " / " + c.Pattern + " -> " + c.Replacement);
    EXPECT_EQ(ReplaceAll(c.S, c.Pattern, c.Replacement), c.Result);
  }
}

}  // namespace
