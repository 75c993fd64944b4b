// The page's text as a screen reader reads it: in reading order, each block on a line of its
// own, a table's cells apart by tabs and its rows by lines, nothing hidden, white space run
// together; and a document to Qt's accessibility that follows the page shown.

#include <gtest/gtest.h>

#include <QAccessible>

#include <string>
#include <vector>

#include "WebTestSupport.h"
#include "platform/vcl/qt/QtBackend.h"
#include "platform/web/PageReading.h"
#include "platform/web/WebEngine.h"

namespace {

// Body is the markup that webtest::Page turns into a page. Text is the whole expected reading,
// compared exactly, so even a stray line break or tab at either end fails the case.
struct ReadingCase {
  const char* Body;
  const char* Text;
};

// googletest finds this function by argument-dependent lookup, so it must stay in the namespace of
// ReadingCase. A case is then printed as its markup, not as the bytes of two pointers.
void PrintTo(const ReadingCase& C, std::ostream* Out) {
  *Out << C.Body;
}

class ReadView : public webtest::WebForm {};

class Reading : public webtest::WebForm, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(Reading, ThePageReadsAsItStands) {
  TWebBrowser* view = NewBrowser();
  Load(view, webtest::WritePage("чтение.html", webtest::Page(GetParam().Body)));
  // This has to stop the test on failure, because the next line dereferences the page.
  ASSERT_NE(view->Engine().Page(), nullptr);
  EXPECT_EQ(ReadingText(*view->Engine().Page()->root()), GetParam().Text);
  // The text the view offers must equal the one read straight from the page's root.
  EXPECT_EQ(view->AccessibleText(), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Reading,
    ::testing::Values(
        ReadingCase{"<h1>Водород</h1><p>Первый   элемент\n таблицы.</p>",
                    "Водород\nПервый элемент таблицы."},
        ReadingCase{"<p>Масса <b>1,007</b> а.е.м.<br>Плотность</p>",
                    "Масса 1,007 а.е.м.\nПлотность"},
        ReadingCase{"<table><tr><th>Свойство</th><th>Значение</th></tr>"
                    "<tr><td>Номер</td><td>1</td></tr></table><p>После</p>",
                    "Свойство\tЗначение\nНомер\t1\nПосле"},
        ReadingCase{"<div style=\"display: none\">скрыто</div><p>Видно</p>"
                    "<p style=\"visibility: hidden\">тоже скрыто</p>",
                    "Видно"},
        ReadingCase{"<ul><li>один</li><li>два</li></ul>", "один\nдва"},
        ReadingCase{"<p>4s<sup>2</sup> и <img alt=\"рисунок\" width=\"5\" height=\"5\"> конец</p>",
                    "4s2 и рисунок конец"},
        ReadingCase{"", ""}));

TEST_F(ReadView, AHiddenViewHasNoTextToRead) {
  TWebBrowser* view = NewBrowser();
  Load(view, webtest::WritePage("скрыто.html", webtest::Page("<p>Текст</p>")));
  EXPECT_EQ(view->AccessibleText(), "Текст");
  view->SetBrowserVisible(false);
  EXPECT_EQ(view->AccessibleText(), "");
  EXPECT_EQ(view->AccessibleRole(), TAccessibleRole::Document);
  // The mask leaves out other state bits. Of these two only asReadOnly may be set, so
  // SetEnabled(false) must not make the document report itself as disabled.
  view->SetEnabled(false);
  EXPECT_EQ(view->AccessibleState() & (asDisabled | asReadOnly), asReadOnly);
}

// The document's text interface follows the page: a new page is told as the text replaced.
TEST_F(ReadView, TheDocumentsTextFollowsThePageShown) {
  std::vector<std::pair<QString, QString>> updates;
  qtbackend::ListenInPlaceOfAssistiveTechnology([&](QAccessibleEvent* E) {
    // The cast below is valid only for this event type; other events are not recorded.
    if (E->type() == QAccessible::TextUpdated) {
      auto* u = static_cast<QAccessibleTextUpdateEvent*>(E);
      updates.emplace_back(u->textRemoved(), u->textInserted());
    }
  });
  TWebBrowser* view = NewBrowser();
  Load(view, webtest::WritePage("первая.html", webtest::Page("<h2>Первая</h2><p>страница</p>")));
  QAccessibleInterface* form = QAccessible::queryAccessibleInterface(qtbackend::WidgetOf(Form));
  QAccessibleInterface* doc = nullptr;
  // The view is found among the form's accessible children by its role, not by its position.
  for (int i = 0; i < form->childCount(); ++i)
    if (form->child(i)->role() == QAccessible::Document) doc = form->child(i);
  ASSERT_NE(doc, nullptr);
  QAccessibleTextInterface* text = doc->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(0, -1).toStdString(), "Первая\nстраница");
  // Characters are counted, not UTF-8 bytes: 6 for the first word, 1 for the line break and 8 for
  // the second word. The second line is therefore 7 to 15, end excluded, and offset 9 lies in it.
  EXPECT_EQ(text->characterCount(), 15);
  EXPECT_EQ(text->text(7, 15).toStdString(), "страница");
  int start = -1, end = -1;
  EXPECT_EQ(text->textAtOffset(9, QAccessible::LineBoundary, &start, &end).toStdString(),
            "страница");
  // Drops what the first load reported, so that back() below can only come from the second.
  updates.clear();
  Load(view, webtest::WritePage("вторая.html", webtest::Page("<p>Вторая</p>")));
  // The interface was fetched before this load, so it must read the current page and not a copy of
  // the first.
  EXPECT_EQ(text->text(0, -1).toStdString(), "Вторая");
  ASSERT_FALSE(updates.empty());
  EXPECT_EQ(updates.back().first.toStdString(), "Первая\nстраница");
  EXPECT_EQ(updates.back().second.toStdString(), "Вторая");
  // The listener holds updates by reference, so it is taken off before that vector goes out of
  // scope.
  qtbackend::ListenInPlaceOfAssistiveTechnology(nullptr);
}

}  // namespace
