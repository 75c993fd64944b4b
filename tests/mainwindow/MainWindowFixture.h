#pragma once
// The main window in process, over a program folder of its own: the built window art and a
// fresh article database with the 109 rows and no articles.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "app/UnitPTMend.h"

namespace mainwindowtest {

using testsupport::TempFolder;
using testsupport::WriteFile;

// Every test gets a new window, shown and active, with the pointer away from it.
class MainWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  TVyrChemElement* Cell(int Number) const { return Form->FindElementCell(Number); }
  // The numbers of the cells in box state State, in increasing order.
  std::string CellsIn(int State) const;
  // The numbers of the cells whose CanRepaint is False.
  std::string LockedCells() const;

  static std::unique_ptr<TempFolder> Folder;
  TFormPTMend* Form = nullptr;
};

// "4 5 35" for the elements whose Russian name or family satisfies Pick.
template <class Pick>
std::string Numbers(Pick&& P) {
  std::string out;
  for (int n = 1; n <= 109; ++n)
    if (P(n)) out += (out.empty() ? "" : " ") + std::to_string(n);
  return out;
}

}  // namespace mainwindowtest
