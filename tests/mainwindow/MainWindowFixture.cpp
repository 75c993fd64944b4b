/*
 * Gives each main-window test a freshly created form over a program folder that the whole suite
 * shares. The folder holds a link to the art and a new article database, so what one test writes
 * there is still present for the next. Both ends of a test require an empty error list.
 */
#include "MainWindowFixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/AppSettings.h"
#include "platform/vcl/testing/VclTest.h"
#include "store/ArticleDatabase.h"
#include "tools/pelorin-db/DatabaseMaintenance.h"

namespace mainwindowtest {

namespace fs = std::filesystem;

std::unique_ptr<TempFolder> MainWindow::Folder;

void MainWindow::SetUpTestSuite() {
  Folder = std::make_unique<TempFolder>();
  fs::create_directory_symlink(PELORIN_ART_DIR, Folder->Path() + "data");
  PelorinDb::CreateArticleDatabase(ArticleDatabaseFile(Folder->Path()), DatabasePassword());
}

void MainWindow::TearDownTestSuite() {
  Folder.reset();
}

void MainWindow::SetUp() {
  AppTitle = "ПЕЛОРИН";
  AppDir = Folder->Path();
  // Parked before the form appears, so no cell starts out pointed at.
  vcltest::MoveToScreen({-1000, -1000});
  Form = CreateComponent<TFormPTMend>(Application);
  Form->Show();
  vcltest::Activate(Form);
  vcltest::PaintAll();
  ASSERT_EQ(vcltest::TakeErrors(), std::vector<std::string>{});
}

void MainWindow::TearDown() {
  vcltest::MoveToScreen({-1000, -1000});
  Form->Free();
  // Comes after Free, because the form's destruction closes the connection itself.
  ClearArticleDatabaseReferences();
  EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{});
}

std::string MainWindow::CellsIn(int State) const {
  return Numbers([&](int n) { return Cell(n)->ElementBoxState() == State; });
}

std::string MainWindow::LockedCells() const {
  return Numbers([&](int n) { return !Cell(n)->CanRepaint(); });
}

}  // namespace mainwindowtest
