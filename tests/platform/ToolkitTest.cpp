// The desktop's services of the Qt toolkit: the descriptor watch, the clipboard, the popup
// menu and printing.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

#include <fcntl.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Toolkit.h"
#include "platform/vcl/testing/VclTest.h"
#include "tests/support/TestFiles.h"

namespace {

// The loop's turns until Done, a bounded number of them.
void TurnUntil(const std::function<bool()>& Done) {
  // Stops as soon as Done holds and gives up after 200 turns, so an event that does not come makes
  // the caller's next check fail instead of hanging the run.
  for (int i = 0; i < 200 && !Done(); ++i) Toolkit().ProcessEvents();
}

TEST(QtToolkit, AWatchedDescriptorIsReadFromTheLoopUntilTheWatchGoes) {
  int pipe[2];
  // The read end has to be non-blocking: the callback reads until the pipe is drained, and on a
  // blocking pipe the read after the last byte would hang the loop.
  ASSERT_EQ(pipe2(pipe, O_NONBLOCK | O_CLOEXEC), 0);
  std::string read;
  auto watch = Toolkit().WatchDescriptor(pipe[0], [&] {
    char chunk[16];
    // For "ok\n" the first read returns 3 and is appended; the next finds the pipe empty, returns
    // -1 and ends the loop.
    for (ssize_t n; (n = ::read(pipe[0], chunk, sizeof chunk)) > 0;)
      read.append(chunk, static_cast<std::size_t>(n));
  });
  ASSERT_EQ(write(pipe[1], "ok\n", 3), 3);
  TurnUntil([&] { return !read.empty(); });
  EXPECT_EQ(read, "ok\n");
  // The pipe stays open after the watch is dropped, so the second write still succeeds and its two
  // bytes would reach the string if the callback were still attached.
  watch.reset();
  ASSERT_EQ(write(pipe[1], "no", 2), 2);
  for (int i = 0; i < 20; ++i) Toolkit().ProcessEvents();
  EXPECT_EQ(read, "ok\n");
  close(pipe[0]);
  close(pipe[1]);
}

TEST(QtToolkit, TheClipboardTakesTheText) {
  Toolkit().SetClipboardText("Водород — H");
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Водород — H");
}

// One copy in two formats: a plain-text reader and an HTML reader each get their own, and a
// later plain copy replaces both.
TEST(QtToolkit, TheClipboardTakesTextAndHtmlAsOneCopy) {
  Toolkit().SetClipboardTextAndHtml("Железо, Ferrum", "<p><b>Железо</b>, Ferrum</p>");
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text().toStdString(), "Железо, Ferrum");
  ASSERT_TRUE(data->hasHtml());
  EXPECT_EQ(data->html().toStdString(), "<p><b>Железо</b>, Ferrum</p>");
  Toolkit().SetClipboardText("Водород");
  EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasHtml());
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Водород");
}

// Gives the first visible menu among the top-level windows, or null when none is open; callers
// check for null before using it.
QMenu* OpenMenu() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) return menu;
  return nullptr;
}

// The third entry becomes a separator but keeps its place in the numbering, so choosing the last
// item reports 3, not 2.
const std::vector<std::string> kItems{"Копировать", "Выделить всё", "", "Печать"};

TEST(QtToolkit, APopupMenuShowsTheItemsAndTellsTheChosenOne) {
  std::vector<int> chosen;
  Toolkit().PopupMenu({100, 100}, kItems, [&](int Index) { chosen.push_back(Index); });
  // The overload with a callback returns while the menu is still up, which is what lets the test
  // find it and trigger an action by hand.
  QMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), 4);
  EXPECT_EQ(actions[1]->text().toStdString(), "Выделить всё");
  EXPECT_TRUE(actions[2]->isSeparator());
  actions[3]->trigger();
  menu->close();
  vcltest::ProcessEvents();
  EXPECT_EQ(chosen, std::vector<int>{3});
  EXPECT_EQ(OpenMenu(), nullptr);
}

TEST(QtToolkit, AModalPopupMenuReturnsTheChosenIndexOrNone) {
  for (const int pick : {0, -1}) {
    SCOPED_TRACE(pick);
    // Posted before the call below because that call returns only when the menu has closed; the
    // closure has to run from the menu's own loop. With -1 it closes the menu without triggering
    // anything.
    vcltest::Post([pick] {
      QMenu* menu = OpenMenu();
      if (!menu) return;
      if (pick >= 0) menu->actions()[pick]->trigger();
      menu->close();
    });
    EXPECT_EQ(Toolkit().PopupMenu({100, 100}, kItems), pick);
  }
}

TEST(QtToolkit, PrintingMakesOnePagePerPageDrawn) {
  testsupport::TempFolder folder("Пелорин печать");
  const std::string pdf = folder.Path() + "Страницы 1.pdf";
  {
    // The job lives in its own block so that it is destroyed before the file is read.
    auto job = Toolkit().StartPrint(pdf);
    ASSERT_NE(job, nullptr);
    EXPECT_GT(job->PageWidth(), 500);
    EXPECT_GT(job->PageHeight(), 500);
    for (int page = 0; page < 3; ++page) {
      // A job starts with its first page open, so three pages take two calls of NewPage.
      if (page > 0) job->NewPage();
      job->Canvas().Brush().Color = RGB(255, 0, 0);
      job->Canvas().FillRect(Rect(10, 10, 200, 50 + page * 10));
    }
  }
  const std::string bytes = testsupport::ReadFile(pdf);
  // The character after "/Page" must not be an "s", which keeps the "/Type /Pages" node of the
  // page tree out of the count.
  const std::regex page("/Type\\s*/Page[^s]");
  EXPECT_EQ(
      std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()),
      3);
}

}  // namespace
