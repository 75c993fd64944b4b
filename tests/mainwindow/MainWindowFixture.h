#pragma once
// The main window in process, over a program folder of its own: the built window art and a
// fresh article database with the 109 rows and no articles.

#include <string>

#include <gtest/gtest.h>

#include "app/UnitPTMend.h"

namespace mainwindowtest {

// A fresh folder under the system's temporary folder, removed with everything in it; its
// path ends with "/", as AppDir does.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

void WriteFile(const std::string& FileName, const std::string& Bytes);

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

  static TempFolder* Folder;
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
