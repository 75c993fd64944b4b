// Where the view goes: local files on a later turn, links as the page wrote them, other
// schemes handed to the desktop, and the preview command's pictures of whole pages.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include <filesystem>
#include <string>
#include <vector>

#include "WebTestSupport.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/testing/VclTest.h"
#include "platform/web/MSHTML.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebRender.h"

namespace {

// Drives a browser view by loading pages, clicking in them and calling their document objects,
// then checks addresses, text, result codes and drawn pixels. Navigation finishes on a later turn,
// so a case has to let the loop run, with Turn or Load, before it looks at the outcome. The
// fixture replaces the shared external opener with one that records addresses in Opened, so no
// desktop program is started. The two preview cases use no view: one calls the renderer directly,
// the other runs the command as a separate process, and both examine the PNG written.
class Navigation : public webtest::WebForm {
 protected:
  void SetUp() override {
    WebForm::SetUp();
    WebEngine::ExternalOpener() = [this](const std::string& URL) { Opened.push_back(URL); };
  }
  void TearDown() override {
    // The opener outlives the test and its lambda holds this fixture's pointer, so it has to be
    // cleared before the fixture goes away.
    WebEngine::ExternalOpener() = nullptr;
    WebForm::TearDown();
  }
  // Gives the address the document itself reports, or an empty string when the view's document
  // does not offer IHTMLDocument2.
  std::string URLOf(TWebBrowser* View) {
    TComPtr<IDispatch> doc = TComPtr<IDispatch>::Attach(View->Document());
    std::string url;
    if (auto html = Supports<IHTMLDocument2>(doc.Get())) html->get_URL(url);
    return url;
  }
  std::vector<std::string> Opened;
};

TEST_F(Navigation, LinksAreReportedAsWrittenResolvedAgainstThePage) {
  // Each link is a block 30 pixels high, so the clicks below at heights 10, 40 and 70 land on the
  // first, second and third.
  const std::string page = webtest::WritePage(
      "ссылки.html",
      webtest::Page(
          "<a href=\"a%20b.html#x\" style=\"display:block;height:30px\">1</a>"
          "<a href=\"http://example.com/Кислород?q=1\" "
          "style=\"display:block;height:30px\">2</a>"
          "<a href=\"../другая папка/c.html\" style=\"display:block;height:30px\">3</a>"));
  webtest::WritePage("a b.html", webtest::Page("<p>вторая</p>"));
  TWebBrowser* view = NewBrowser();
  std::vector<std::string> before, complete;
  bool cancel = false;
  view->OnBeforeNavigate2 = [&](TObject*, IDispatch*, const OleVariant& URL, const OleVariant&,
                                const OleVariant&, const OleVariant&, const OleVariant&,
                                bool& Cancel) {
    // The address is recorded before the answer is given, so cancelled navigations are counted
    // too. The flag is captured by reference, which lets the test switch from refusing to allowing
    // without a new handler.
    before.push_back(URL.AsString());
    Cancel = cancel;
  };
  view->OnNavigateComplete2 = [&](TObject*, IDispatch*, const OleVariant& URL) {
    complete.push_back(URL.AsString());
  };
  view->Navigate(page);
  EXPECT_TRUE(complete.empty());  // never inside the call
  Turn();
  ASSERT_EQ(complete, std::vector<std::string>{page});
  const std::string base = URLOf(view);
  ASSERT_EQ(base.rfind("file://", 0), 0u);
  // Keeps the trailing slash, so a file name can be appended directly.
  const std::string folder = base.substr(0, base.rfind('/') + 1);

  cancel = true;
  vcltest::ClickAt(view, 10, 10);
  Turn();
  vcltest::ClickAt(view, 10, 40);
  Turn();
  vcltest::ClickAt(view, 10, 70);
  Turn();
  // One entry for the page's own load and one for each of the three clicks.
  ASSERT_EQ(before.size(), 4u);
  EXPECT_EQ(before[1], folder + "a%20b.html#x");
  EXPECT_EQ(before[2], "http://example.com/Кислород?q=1");
  const std::string parent = folder.substr(0, folder.rfind('/', folder.size() - 2) + 1);
  EXPECT_EQ(before[3], parent + "другая папка/c.html");
  EXPECT_EQ(complete.size(), 1u);  // every one cancelled
  EXPECT_TRUE(Opened.empty());

  cancel = false;
  vcltest::ClickAt(view, 10, 40);
  Turn();
  // Only the allowed click reaches the opener; the same link clicked while cancelling left the
  // list empty.
  EXPECT_EQ(Opened, std::vector<std::string>{"http://example.com/Кислород?q=1"});
  EXPECT_EQ(URLOf(view), base);  // nothing fetched, the page stays
  vcltest::ClickAt(view, 10, 10);
  Turn();
  EXPECT_EQ(URLOf(view), folder + "a%20b.html#x");
  TComPtr<IDispatch> doc = TComPtr<IDispatch>::Attach(view->Document());
  TComPtr<IHTMLElement> body;
  Supports<IHTMLDocument2>(doc.Get())->get_body(body.Put());
  std::string text;
  body->get_innerText(text);
  // The address keeps "%20" while the file on disk has a space in its name, so this text appears
  // only if the escape was decoded and the fragment dropped to find the file.
  EXPECT_NE(text.find("вторая"), std::string::npos);
}

// A path with "." and ".." in it, or a trailing "#...", is shown under the address of the
// file it names, from the root.
TEST_F(Navigation, APathIsShownUnderTheAddressOfTheFileItNames) {
  for (const char* folder : {"Папка #2", "Папка 3"})
    std::filesystem::create_directories(webtest::PageFolder() + folder);
  const std::string body = webtest::Page("<p id=\"x\">1</p>");
  const std::string hashed = webtest::WritePage("Папка #2/страница 1.html", body);
  const std::string plain = webtest::WritePage("Папка 3/страница 1.html", body);
  struct Case {
    std::string Path, URL;
  };
  // A "#" inside a folder's name belongs to the path and is escaped as part of it, while "#x"
  // after the file name stays a fragment. The doubled slash in the last path has to vanish from
  // the address.
  const Case cases[] = {
      {hashed, FileURLOfPath(hashed)},
      {webtest::PageFolder() + "./Папка #2/../Папка #2/страница 1.html", FileURLOfPath(hashed)},
      {webtest::PageFolder() + "Папка 3//страница 1.html#x", FileURLOfPath(plain) + "#x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    TWebBrowser* view = NewBrowser();
    Load(view, c.Path);
    EXPECT_EQ(URLOf(view), c.URL);
    TComPtr<IDispatch> doc = TComPtr<IDispatch>::Attach(view->Document());
    TComPtr<IHTMLElement> body;
    if (auto html = Supports<IHTMLDocument2>(doc.Get())) html->get_body(body.Put());
    std::string text;
    if (body) body->get_innerText(text);
    EXPECT_EQ(text, "1");  // the page itself, not the page for a missing file
    view->Free();
  }
}

TEST_F(Navigation, ObjectsOfAPageLeftBehindReadEmptyAndRefuseChanges) {
  TWebBrowser* view = NewBrowser();
  // The tall block gives the page something to scroll, so the position of 100 set below is
  // accepted.
  Load(view, webtest::WritePage("first.html", webtest::Page("<div style=\"height:900px\"></div>")));
  TComPtr<IDispatch> doc = TComPtr<IDispatch>::Attach(view->Document());
  TComPtr<IHTMLDocument2> first = Supports<IHTMLDocument2>(doc.Get());
  TComPtr<IHTMLElement> body;
  first->get_body(body.Put());
  TComPtr<IHTMLElement2> body2 = Supports<IHTMLElement2>(body.Get());
  ASSERT_EQ(body2->put_scrollTop(100), S_OK);
  Load(view,
       webtest::WritePage("second.html", webtest::Page("<div style=\"height:900px\"></div>")));
  // Starting from -1 shows that the call really stores a zero and does not just return success.
  int top = -1;
  EXPECT_EQ(body2->get_scrollTop(top), S_OK);
  EXPECT_EQ(top, 0);
  // Reading from a page that was left succeeds with empty values, but changing it is refused, so a
  // stale pointer cannot alter the page now shown.
  EXPECT_EQ(body2->put_scrollTop(50), E_ACCESSDENIED);
  EXPECT_EQ(first->write({OleVariant("x")}), E_ACCESSDENIED);
  TComPtr<IHTMLStyle> style;
  body->get_style(style.Put());
  EXPECT_EQ(style->put_borderStyle("none"), E_ACCESSDENIED);
  view->Free();
  // The view is gone; what the caller still holds answers all the same.
  EXPECT_EQ(body2->get_scrollTop(top), S_OK);
  // Success here does not promise an object: the call returns S_OK and leaves the pointer empty,
  // so callers have to test the pointer as well.
  TComPtr<IHTMLElement> none;
  EXPECT_EQ(first->get_body(none.Put()), S_OK);
  EXPECT_FALSE(none);
}

TEST_F(Navigation, WrittenPagesAndTheirBorderStyle) {
  TWebBrowser* view = NewBrowser();
  Load(view, webtest::WritePage("blank.html", "<html><body></body></html>"));
  TComPtr<IDispatch> doc = TComPtr<IDispatch>::Attach(view->Document());
  TComPtr<IHTMLDocument2> html = Supports<IHTMLDocument2>(doc.Get());
  // The markup is split between two arguments, with the body opened in the first and closed in the
  // second, so the pieces have to be joined in order.
  ASSERT_EQ(
      html->write({OleVariant("<html><body style=\"margin:0;border:5px solid rgb(255,0,0)\">"),
                   OleVariant("<p>Кислород</p></body></html>")}),
      S_OK);
  ASSERT_EQ(html->close(), S_OK);
  // The border is 5 pixels wide and the body has no margin, so the point (2, 2) lies inside it:
  // red now, white once the border style is "none".
  EXPECT_EQ(At(view, 2, 2), RGB(255, 0, 0));
  TComPtr<IHTMLElement> body;
  html->get_body(body.Put());
  TComPtr<IHTMLStyle> style;
  ASSERT_EQ(body->get_style(style.Put()), S_OK);
  // An unknown style name is refused as an invalid argument.
  EXPECT_EQ(style->put_borderStyle("sideways"), E_INVALIDARG);
  ASSERT_EQ(style->put_borderStyle("none"), S_OK);
  std::string value;
  style->get_borderStyle(value);
  EXPECT_EQ(value, "none");
  EXPECT_EQ(At(view, 2, 2), RGB(255, 255, 255));
  // F5 in a written page keeps what was written.
  view->Refresh();
  std::string text;
  // The body is fetched again so that the text comes from the document as it stands after the
  // refresh, not from an element obtained before it.
  TComPtr<IHTMLElement> again;
  html->get_body(again.Put());
  again->get_innerText(text);
  EXPECT_NE(text.find("Кислород"), std::string::npos);
}

TEST_F(Navigation, PreviewDrawsTheWholePageAtTheViewsLayoutWidth) {
  const std::string png = webtest::PageFolder() + "вид страницы.png";
  std::string error;
  ASSERT_TRUE(RenderHTMLToPNG(webtest::Page("<div style=\"height:1500px;background:rgb(0,0,255)\">"
                                            "</div>"),
                              "file:///tmp/x.html", 633, 440, png, &error))
      << error;
  QImage tall(QString::fromStdString(png));
  EXPECT_EQ(tall.width(), 633 - 16);  // the scroll bar's strip is not the page's
  EXPECT_EQ(tall.height(), 1500);
  // Row 1499 is the last of 1500, far below the 440 of the view, so its colour shows the page was
  // drawn to its foot.
  EXPECT_EQ(tall.pixel(10, 1499), qRgb(0, 0, 255));
  ASSERT_TRUE(RenderHTMLToPNG(webtest::Page("<p>коротко</p>"), "file:///tmp/x.html", 633, 440, png,
                              &error));
  QImage shortPage(QString::fromStdString(png));
  // A page that fits loses no strip to a scroll bar, and the picture is filled out to the view's
  // full 633 by 440.
  EXPECT_EQ(shortPage.width(), 633);
  EXPECT_EQ(shortPage.height(), 440);
  // The folders of this output path do not exist, so the call has to return false and explain
  // itself in the error string.
  EXPECT_FALSE(
      RenderHTMLToPNG("<p>x</p>", "", 100, 100, webtest::PageFolder() + "нет/папки/x.png", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(Navigation, PreviewCommandDrawsAPageWithItsImageFolder) {
  const std::string picture = webtest::WritePicture("elem/cell1.png", 150, 90, RGB(0, 128, 0));
  const std::string page =
      webtest::WritePage("Articles/1.html",
                         "<html><body style=\"margin:0\"><img src=\"#[PathElementIMG]cell1.png\" "
                         "style=\"display:block\"></body></html>");
  const std::string out = webtest::PageFolder() + "out/1.png";
  QProcess tool;
  // The tool takes the folder holding Articles and an output folder; Articles/1.html comes out as
  // out/1.png.
  tool.start(PELORIN_PREVIEW_TOOL, {"--articles", QString::fromStdString(webtest::PageFolder()),
                                    QString::fromStdString(webtest::PageFolder() + "out")});
  ASSERT_TRUE(tool.waitForFinished(60000));
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  QImage image(QString::fromStdString(out));
  ASSERT_FALSE(image.isNull());
  // With no margin the 150 by 90 picture starts at the page's corner, so (75, 45) is its centre.
  // It is green only if the marker in the image's address was resolved to the elem folder.
  EXPECT_EQ(image.pixel(75, 45), qRgb(0, 128, 0));
  (void)picture;
  (void)page;
}

}  // namespace
