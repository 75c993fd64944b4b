// The windows made and freed many times, in process, with LeakSanitizer looking after each
// round for memory nothing points to any more. The system libraries' own leaks are listed
// in fuzz/lsan.supp; anything else it finds is ours.

#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "app/AppSettings.h"
#include "app/UnitPTMend.h"
#include "elements/VyrChemElement.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testing/VclTest.h"
#include "store/ArticleDatabase.h"
#include "tools/pelorin-db/DatabaseMaintenance.h"

namespace {

// True when memory lost since the start of the process is found; the report goes to stderr.
bool LeaksFound() {
  return __lsan_do_recoverable_leak_check() != 0;
}

[[gnu::noinline]] void LoseMemory() {
  for (int i = 0; i < 64; ++i) {
    int* volatile lost = new int[16];
    lost[0] = i;
  }
}

// Without this the other tests would pass as well with the leak check switched off.
TEST(LeakCheck, SeesMemoryLost) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        LoseMemory();
        // _Exit: the leak check at a normal exit would end the process first.
        std::_Exit(LeaksFound() ? 3 : 0);
      },
      ::testing::ExitedWithCode(3), "");
}

TEST(LeakCheck, ElementCellsMadeAndFreedLeaveNothing) {
  ASSERT_FALSE(LeaksFound()) << "memory was lost before the test";
  vcltest::MoveToScreen({-1000, -1000});
  TForm* form = CreateComponent<TForm>(Application);
  form->SetBounds(0, 0, 200, 100);
  form->Show();
  vcltest::Activate(form);
  for (int round = 0; round < 1000; ++round) {
    auto* cell = CreateComponent<TVyrChemElement>(form);
    cell->SetParent(form);
    cell->SetBounds(20, 20, 50, 30);
    cell->SetElementNumber(round % 109 + 1);
    int events = 0;
    cell->OnMouseEnter = [&](TObject*) { ++events; };
    cell->OnMouseClick = [&](TObject*) { ++events; };
    vcltest::PaintAll();
    vcltest::MoveTo(cell, 25, 15);
    vcltest::Press(mbLeft);
    vcltest::Release(mbLeft);
    vcltest::MoveTo(form, 150, 80);
    cell->SetElementBoxState(ebsDisable);
    vcltest::PaintAll();
    ASSERT_EQ(events, 2) << "round " << round;
    cell->Free();
  }
  vcltest::MoveToScreen({-1000, -1000});
  form->Free();
  vcltest::ProcessEvents();
  EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{});
  EXPECT_FALSE(LeaksFound());
}

TEST(LeakCheck, MainWindowsMadeAndFreedLeaveNothing) {
  testsupport::TempFolder folder("pelorin leaks Пелорин");
  std::filesystem::create_directory_symlink(PELORIN_ART_DIR, folder.Path() + "data");
  PelorinDb::CreateArticleDatabase(ArticleDatabaseFile(folder.Path()), DatabasePassword());
  AppTitle = "ПЕЛОРИН";
  AppDir = folder.Path();
  ASSERT_FALSE(LeaksFound()) << "memory was lost before the test";

  // Each window opens the database, which takes a key derivation: fewer rounds than cells.
  for (int round = 0; round < 40; ++round) {
    vcltest::MoveToScreen({-1000, -1000});
    auto* form = CreateComponent<TFormPTMend>(Application);
    form->Show();
    vcltest::Activate(form);
    vcltest::PaintAll();
    TVyrChemElement* iron = form->FindElementCell(26);
    ASSERT_NE(iron, nullptr);
    vcltest::MoveTo(iron, 5, 5);
    form->EditElement->SetText("бо");
    vcltest::PaintAll();
    ASSERT_EQ(form->FindElementCell(5)->ElementBoxState(), ebsActive) << "round " << round;
    vcltest::MoveToScreen({-1000, -1000});
    form->Free();
    ClearArticleDatabaseReferences();
    vcltest::ProcessEvents();
    ASSERT_EQ(vcltest::TakeErrors(), std::vector<std::string>{}) << "round " << round;
  }
  EXPECT_FALSE(LeaksFound());
  AppDir.clear();
}

}  // namespace
