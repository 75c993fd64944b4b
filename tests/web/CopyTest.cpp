// Copying the page: the view selects nothing but the whole page, by its own menu or by Ctrl+A,
// and puts its text on the clipboard with the menu or Ctrl+C.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

#include <string>
#include <vector>

#include "WebTestSupport.h"
#include "platform/vcl/testing/VclTest.h"
#include "platform/web/WebEngine.h"

namespace {

// The X key codes of the A and C keys: the same place on a Russian layout, where they type
// "ф" and "с".
constexpr unsigned KeyCodeA = 38;
constexpr unsigned KeyCodeC = 54;

class Copying : public webtest::WebForm {
 protected:
  void SetUp() override {
    WebForm::SetUp();
    QApplication::clipboard()->setText(QStringLiteral("прежнее"));
    View = NewBrowser();
    Load(View, webtest::WritePage("копия.html", webtest::Page("<p>Железо, Ferrum</p>")));
    vcltest::ClickAt(View, 40, 40);  // the view takes the keyboard focus
  }
  // The view's own menu, shown by a right click on the page.
  QMenu* RightClick() {
    vcltest::MoveTo(View, 60, 60);
    vcltest::Press(mbRight);
    vcltest::Release(mbRight);
    vcltest::ProcessEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) return menu;
    return nullptr;
  }
  static std::vector<std::string> Texts(QMenu* Menu) {
    std::vector<std::string> texts;
    for (QAction* a : Menu->actions()) texts.push_back(a->text().toStdString());
    return texts;
  }
  static void Choose(QMenu* Menu, const std::string& Text) {
    for (QAction* a : Menu->actions())
      if (a->text().toStdString() == Text) a->trigger();
    Menu->close();
    vcltest::ProcessEvents();
  }
  void Select(bool ByMenu) {
    if (ByMenu) {
      QMenu* menu = RightClick();
      ASSERT_NE(menu, nullptr);
      Choose(menu, "Выделить всё");
    } else {
      vcltest::KeyDown('A', ssCtrl, "ф", KeyCodeA);
    }
  }
  void Copy(bool ByMenu) {
    if (ByMenu) {
      QMenu* menu = RightClick();
      ASSERT_NE(menu, nullptr);
      Choose(menu, "Копировать");
    } else {
      vcltest::KeyDown('C', ssCtrl, "с", KeyCodeC);
    }
  }
  static std::string Clipboard() { return QApplication::clipboard()->text().toStdString(); }

  TWebBrowser* View = nullptr;
};

TEST_F(Copying, TheViewsMenuOffersCopySelectAllAndPrintAfterASeparator) {
  QMenu* menu = RightClick();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Texts(menu), (std::vector<std::string>{"Копировать", "Выделить всё", "", "Печать"}));
  EXPECT_TRUE(menu->actions()[2]->isSeparator());
  menu->close();
  vcltest::ProcessEvents();
}

TEST_F(Copying, ThePageSelectedWholeIsCopiedByMenuOrKeys) {
  struct Case {
    const char* Name;
    bool SelectByMenu, CopyByMenu;
  };
  const Case cases[] = {
      {"menu, menu", true, true},
      {"keys, keys", false, false},
      {"keys, menu", false, true},
      {"menu, keys", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QApplication::clipboard()->setText(QStringLiteral("прежнее"));
    View->Engine().Refresh();  // a page laid out anew has nothing selected
    Copy(c.CopyByMenu);
    EXPECT_EQ(Clipboard(), "прежнее");  // nothing selected, nothing copied
    Select(c.SelectByMenu);
    EXPECT_TRUE(View->Engine().SelectedAll());
    Copy(c.CopyByMenu);
    EXPECT_EQ(Clipboard(), View->Engine().PageText());
    EXPECT_NE(Clipboard().find("Железо, Ferrum"), std::string::npos);
  }
}

// The copy carries the page twice: its text for a plain-text reader, and its HTML, images
// and all, for a program that takes formatted text.
TEST_F(Copying, TheCopyHoldsThePagesTextAndItsHtml) {
  Load(View, webtest::WritePage("разметка.html",
                                webtest::Page("<h1>Железо</h1><p><b>Ferrum</b>, 26</p>")));
  vcltest::ClickAt(View, 40, 40);
  vcltest::KeyDown('A', ssCtrl, "ф", KeyCodeA);
  vcltest::KeyDown('C', ssCtrl, "с", KeyCodeC);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text().toStdString(), View->Engine().PageText());
  EXPECT_NE(data->text().toStdString().find("Ferrum, 26"), std::string::npos);
  EXPECT_EQ(data->text().toStdString().find('<'), std::string::npos);
  ASSERT_TRUE(data->hasHtml());
  const std::string html = data->html().toStdString();
  EXPECT_NE(html.find("<h1>Железо</h1><p><b>Ferrum</b>, 26</p>"), std::string::npos) << html;
}

TEST_F(Copying, AMenuItemChosenAfterTheViewIsGoneDoesNothing) {
  QMenu* menu = RightClick();
  ASSERT_NE(menu, nullptr);
  vcltest::KeyDown('A', ssCtrl, "ф", KeyCodeA);
  View->Free();
  Choose(menu, "Копировать");
  EXPECT_EQ(Clipboard(), "прежнее");
}

}  // namespace
