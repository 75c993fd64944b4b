#pragma once
// The article window in process over a program folder of its own, whose name holds a space,
// Cyrillic letters, "#", "%41", "&amp;" and a link command: the built window art, a blank page, one
// picture in elem/ and a small article database written here.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "app/UnitPTMend.h"
#include "app/UnitSTApxGls.h"

namespace articletest {

using testsupport::TempFolder;

// The rows of the fixture database.
inline constexpr int Hydrogen = 1;        // a name and an article with one picture
inline constexpr int NullRow = 2;         // Null article, Null name
inline constexpr int ManyMarkers = 3;     // several image-folder markers, Cyrillic text
inline constexpr int NoMarker = 4;        // no marker at all
inline constexpr int NullName = 6;        // an article, but a Null name
inline constexpr int TallPage = 5;        // 1000 pixels tall, a band at 300..339
inline constexpr int NoRecord = 7;        // no row with this number
inline constexpr int OutsideTable = 200;  // a row, but no element of that number
inline constexpr const char* HydrogenName = "Водород (образец)";

// The plain articles stored, scrambled, in the database; UTF-8 here, code page 1251 there.
std::string PlainArticle(int Id);

// The picture of elem/ that the articles show: a block of one colour.
inline constexpr TColor PictureColour = RGB(200, 30, 40);

class ProgramFolder {
 public:
  enum Kind { Whole, WithoutBlankPage, WithBrokenBackground };
  explicit ProgramFolder(Kind K = Whole);
  const std::string& Path() const { return FFolder.Path(); }
  std::string Database() const;

 private:
  TempFolder FFolder;
};

// Every test has the shared settings pointing at the fixture folder and the database open.
class ArticleWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A new article window for Number, shown (not modally) and active; the page not yet ready.
  TFormSTApxGls* Open(int Number);
  // Lets the view's loads complete: the message loop and the 100 ms readiness poll.
  static void Settle();
  // The page's own scroll offset, read from the view's document.
  static int PageScrollTop(TFormSTApxGls* Form);
  static int PageScrollHeight(TFormSTApxGls* Form);

  static std::unique_ptr<ProgramFolder> Folder;
  TFormSTApxGls* Form = nullptr;
};

// The same with the main window as the application's main form, for the click on a cell.
class ArticleFromTable : public ArticleWindow {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Clicks the cell; While runs inside the article window's modal showing, with the window.
  void ClickCell(int Number, const std::function<void(TFormSTApxGls*)>& While);

  TFormPTMend* Main = nullptr;
};

// The article window of the application, when one exists.
TFormSTApxGls* FindArticleWindow();

}  // namespace articletest
