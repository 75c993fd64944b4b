#pragma once
// What the tests of the HTML view share: a shown form to hold views, page files in a folder
// whose name has spaces and Cyrillic letters, and pictures written as PNG.

#include <gtest/gtest.h>

#include <string>

#include "TestFiles.h"
#include "platform/vcl/Forms.h"
#include "platform/web/SHDocVw.h"

namespace webtest {

// The folder of this run's pages: "…/Страницы с пробелами/", made on first use.
const std::string& PageFolder();
// Writes Bytes into the page folder (or a subfolder given in Name) and returns the path.
std::string WritePage(const std::string& Name, const std::string& Bytes);
// A Width x Height PNG (or another format Qt writes, by the name's ending) of one colour.
std::string WritePicture(const std::string& Name, int Width, int Height, TColor Colour);

// A page whose body has no margin and holds Body.
std::string Page(const std::string& Body, const std::string& Head = "");

// Each test gets a fresh shown, active form, 700 x 520, and the pointer far away.
class WebForm : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A plain HTML view on the form at (7, 32), 633 x 440, as the article window places it.
  TWebBrowser* NewBrowser(int Width = 633, int Height = 440);
  // Runs the clock far enough for a navigation to complete (a later turn).
  static void Turn();
  // Loads the file into a plain view and lets the load complete.
  static void Load(TWebBrowser* View, const std::string& Path);
  static TColor At(TControl* Control, int X, int Y);

  TForm* Form = nullptr;
};

}  // namespace webtest
