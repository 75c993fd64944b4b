/*
 * Builds the window and the fixture that the view tests run in. The constructor places the view
 * and the scroller on the form and links them, and the form's key handlers log what it sees into
 * Keys. The fixture shows and activates that form, Run moves the clock, and Body and ScrollTop
 * read the loaded page.
 */
#include "ViewForm.h"

#include "platform/vcl/testing/VclTest.h"

namespace webviewtest {

TViewForm::TViewForm(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsNone);
  SetBounds(40, 30, 640, 480);
  // As the article window: the window sees every key it is given first.
  SetKeyPreview(true);
  View = CreateComponent<TSTDWebBrowser>(this);
  View->SetName("WBrowser");
  View->SetParent(this);
  View->SetBounds(7, 32, 633, 440);
  Scroller = CreateComponent<TVyrMMScroller>(this);
  Scroller->SetName("Scroller");
  Scroller->SetParent(this);
  Scroller->SetScrollType(true);
  Scroller->SetBounds(622, 22, 17, 457);
  Scroller->SetMax(100);
  Scroller->SetSmallJump(20);
  Scroller->SetLargeJump(430);
  View->SetWebScroller(Scroller);
  OnKeyDown = [this](TObject*, std::uint16_t& Key, TShiftState) {
    Keys.push_back("down " + std::to_string(Key));
  };
  OnKeyUp = [this](TObject*, std::uint16_t& Key, TShiftState) {
    Keys.push_back("up " + std::to_string(Key));
  };
}

void WebView::SetUp() {
  vcltest::MoveToScreen({-1000, -1000});
  Form = CreateComponent<TViewForm>(Application);
  View = Form->View;
  Scroller = Form->Scroller;
  Form->Show();
  vcltest::Activate(Form);
}

void WebView::TearDown() {
  // Also frees the view and the scroller it owns, so View and Scroller are not to be used from
  // here on.
  Form->Free();
  Run(1000);
  vcltest::ProcessEvents();
  EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{});
}

TComPtr<IHTMLElement2> WebView::Body() {
  TComPtr<IDispatch> doc = TComPtr<IDispatch>::Attach(View->Document());
  TComPtr<IHTMLDocument2> html = Supports<IHTMLDocument2>(doc.Get());
  EXPECT_TRUE(html);
  if (!html) return {};
  TComPtr<IHTMLElement> body;
  EXPECT_EQ(html->get_body(body.Put()), S_OK);
  return Supports<IHTMLElement2>(body.Get());
}

int WebView::ScrollTop() {
  // Stays -1 when there is no body, which cannot be mistaken for an offset, as those start at 0.
  int top = -1;
  if (TComPtr<IHTMLElement2> body = Body()) body->get_scrollTop(top);
  return top;
}

void WebView::Run(int Ms) {
  // Run(25) advances by 10, 10 and 5; zero or less does nothing.
  for (int t = 0; t < Ms; t += 10) vcltest::AdvanceClock(std::min(10, Ms - t));
}

std::string TallPage(int Height) {
  return webtest::Page("<div style=\"height:" + std::to_string(Height) + "px\"></div>");
}

}  // namespace webviewtest
