#pragma once
// A window laid out as the article window holds its view: the view at (7, 32), 633 x 440,
// and the scroller stacked above its right strip, both made by the window's construction.

#include <string>
#include <vector>

#include "WebTestSupport.h"
#include "controls/VyrMMScroller.h"
#include "webview/STDWebBrowser.h"

namespace webviewtest {

class TViewForm : public TForm {
 public:
  explicit TViewForm(TComponent* AOwner);
  TSTDWebBrowser* View = nullptr;
  TVyrMMScroller* Scroller = nullptr;
  std::vector<std::string> Keys;  // "down 116", "up 27", ... as the window's key handling saw them
};

class WebView : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The body of the view's current document; fails the test when there is none.
  TComPtr<IHTMLElement2> Body();
  int ScrollTop();
  // Runs the clock on in steps of 10 ms, so that each tick fires at its own time.
  static void Run(int Ms);

  TViewForm* Form = nullptr;
  TSTDWebBrowser* View = nullptr;
  TVyrMMScroller* Scroller = nullptr;
};

// A page of that many pixels' height, with nothing else in it.
std::string TallPage(int Height);

}  // namespace webviewtest
