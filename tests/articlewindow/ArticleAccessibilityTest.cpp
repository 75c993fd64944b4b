// The article window as a screen reader finds it: a dialog named by its title strip, the
// article a document with its text, and the scroller a scroll bar with its value.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

#include "ArticleFixture.h"
#include "platform/vcl/qt/QtBackend.h"
#include "platform/vcl/testing/VclTest.h"

namespace articletest {
namespace {

class ReadArticle : public ArticleWindow {
 protected:
  void SetUp() override {
    ArticleWindow::SetUp();
    qtbackend::ListenInPlaceOfAssistiveTechnology([this](QAccessibleEvent* E) {
      if (E->type() == QAccessible::ValueChanged)
        Values.push_back(static_cast<QAccessibleValueChangeEvent*>(E)->value().toInt());
      if (E->type() == QAccessible::NameChanged &&
          E->accessibleInterface()->object() == qtbackend::WidgetOf(Form))
        ++WindowRenamed;
    });
  }
  void TearDown() override {
    qtbackend::ListenInPlaceOfAssistiveTechnology(nullptr);
    ArticleWindow::TearDown();
  }
  QAccessibleInterface* Dialog() const {
    return QAccessible::queryAccessibleInterface(qtbackend::WidgetOf(Form));
  }
  QAccessibleInterface* ChildOfRole(QAccessible::Role Role) const {
    for (int i = 0; i < Dialog()->childCount(); ++i)
      if (Dialog()->child(i)->role() == Role) return Dialog()->child(i);
    return nullptr;
  }

  std::vector<int> Values;
  int WindowRenamed = 0;
};

TEST_F(ReadArticle, TheDialogIsNamedByItsTitleStripAndTheWindowKeepsItsTitle) {
  Open(TallPage);
  Settle();
  QAccessibleInterface* d = Dialog();
  EXPECT_EQ(d->role(), QAccessible::Dialog);
  EXPECT_EQ(d->text(QAccessible::Name).toStdString(), "Химический элемент. Бор");
  EXPECT_EQ(qtbackend::WidgetOf(Form)->windowTitle().toStdString(), "ПЕЛОРИН");
  EXPECT_EQ(WindowRenamed, 1);
  // The title, the close button, the article and its scroll bar; the background, the strip
  // to drag the window by and the two rules are not there.
  std::vector<std::pair<QAccessible::Role, std::string>> children;
  for (int i = 0; i < d->childCount(); ++i)
    children.emplace_back(d->child(i)->role(), d->child(i)->text(QAccessible::Name).toStdString());
  EXPECT_EQ(children, (std::vector<std::pair<QAccessible::Role, std::string>>{
                          {QAccessible::StaticText, "Химический элемент. Бор"},
                          {QAccessible::Button, "Закрыть"},
                          {QAccessible::Document, ""},
                          {QAccessible::ScrollBar, ""}}));
}

TEST_F(ReadArticle, TheArticleIsADocumentWithTheTextOfThePage) {
  Open(ManyMarkers);
  QAccessibleInterface* doc = ChildOfRole(QAccessible::Document);
  ASSERT_NE(doc, nullptr);
  // Hidden until the article is written into the page.
  EXPECT_EQ(doc->textInterface()->characterCount(), 0);
  Settle();
  EXPECT_EQ(doc->textInterface()->text(0, -1).toStdString(),
            "Рисунки: и , папка " + ImageFolderReference(Folder->Path()) +
                ImageFolderReference(Folder->Path()) + ".");
  EXPECT_TRUE(doc->state().readOnly);
  EXPECT_FALSE(doc->state().disabled);
  EXPECT_EQ(doc->rect(), QRect(Form->Left() + 7, Form->Top() + 32, 633, 440));
}

TEST_F(ReadArticle, TheScrollBarHasTheScrollersValueAndTellsItsChanges) {
  Open(TallPage);
  Settle();
  QAccessibleInterface* bar = ChildOfRole(QAccessible::ScrollBar);
  ASSERT_NE(bar, nullptr);
  QAccessibleValueInterface* value = bar->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->minimumValue().toInt(), 0);
  EXPECT_EQ(value->maximumValue().toInt(), 560);
  EXPECT_EQ(value->currentValue().toInt(), 0);
  EXPECT_EQ(value->minimumStepSize().toInt(), 20);
  EXPECT_EQ(bar->childCount(), 0);
  Values.clear();
  vcltest::KeyDown(VK_DOWN);
  vcltest::KeyDown(VK_NEXT);
  EXPECT_EQ(value->currentValue().toInt(), 440);
  EXPECT_EQ(Values, (std::vector<int>{20, 440}));
  EXPECT_EQ(bar->text(QAccessible::Value).toStdString(), "440");
}

// A screen reader's press on a cell opens the article as a click does: a modal dialog over
// the table, transient for its window, with the table's cells disabled meanwhile.
TEST_F(ArticleFromTable, APressOnACellOpensTheArticleAsADialogOfTheTable) {
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(qtbackend::WidgetOf(Main));
  QAccessibleInterface* hydrogen = nullptr;
  for (int i = 0; i < table->childCount(); ++i)
    if (table->child(i)->text(QAccessible::Name).toStdString() == "Водород" &&
        table->child(i)->role() == QAccessible::Button)
      hydrogen = table->child(i);
  ASSERT_NE(hydrogen, nullptr);
  bool ran = false;
  std::function<void()> step = [&] {
    TFormSTApxGls* article = FindArticleWindow();
    if (!article || !article->Modal()) return vcltest::Post(step);
    ran = true;
    Settle();
    QWidget* window = qtbackend::WidgetOf(article);
    EXPECT_EQ(window->windowHandle()->transientParent(), qtbackend::WidgetOf(Main)->windowHandle());
    EXPECT_EQ(window->parentWidget(), nullptr);
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(window);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name).toStdString(),
              std::string("Химический элемент. ") + HydrogenName);
    EXPECT_TRUE(dialog->state().modal);
    EXPECT_TRUE(hydrogen->state().disabled);
    article->Close();
  };
  vcltest::Post(step);
  hydrogen->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_FALSE(ran);
  for (int i = 0; i < 5 && !ran; ++i) vcltest::ProcessEvents();
  EXPECT_TRUE(ran);
  EXPECT_FALSE(hydrogen->state().disabled);
}

}  // namespace
}  // namespace articletest
