// What the view draws into its form's back buffer: borders, pictures, text, floats, its scroll
// bar, and what it leaves to the controls stacked above it.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QUrl>

#include <string>

#include "WebTestSupport.h"
#include "platform/vcl/testing/VclTest.h"
#include "platform/web/MSHTML.h"

using webtest::Page;
using webtest::WritePage;
using webtest::WritePicture;

namespace {

// Tests compare pixels with these for equality, so each must match the rgb() values written in the
// pages' styles; the green here is 0,128,0.
constexpr TColor kRed = RGB(255, 0, 0);
constexpr TColor kBlue = RGB(0, 0, 255);
constexpr TColor kGreen = RGB(0, 128, 0);
constexpr TColor kWhite = RGB(255, 255, 255);

class Rendering : public webtest::WebForm {
 protected:
  // Only loads the page. Tests that read pixels through Shows get their painting there.
  TWebBrowser* Show(const std::string& Name, const std::string& Html, int W = 633, int H = 440) {
    TWebBrowser* view = NewBrowser(W, H);
    Load(view, WritePage(Name, Html));
    return view;
  }
  // Whether any pixel of the view's rectangle is of the colour.
  bool Shows(TControl* View, TRect R, const std::function<bool(TColor)>& Match) {
    // Paints first, so that the scan sees the page as it is now. R is in the view's own pixels
    // with Right and Bottom excluded, and the scan ends at the first match.
    vcltest::PaintAll();
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        if (Match(vcltest::PixelOf(View, x, y))) return true;
    return false;
  }
};

// With no spacing the table's border takes x 0 to 2 and the cell's x 3 and 4, so x = 4 is the last
// blue column. The cell is 2 + 96 + 2 = 100 wide and ends at x = 102, which puts 150 in the header
// cell.
TEST_F(Rendering, TableAndCellBordersAreDrawnWhereTheyLie) {
  TWebBrowser* view = Show(
      "table.html",
      Page("<table style=\"border:3px solid rgb(255,0,0);border-spacing:0;width:200px\">"
           "<tr><td style=\"border:2px solid rgb(0,0,255);height:60px;width:96px;padding:0\"></td>"
           "<th style=\"background:rgb(0,128,0);padding:0\"></th></tr></table>"));
  EXPECT_EQ(At(view, 1, 30), kRed);   // the table's left border
  EXPECT_EQ(At(view, 4, 30), kBlue);  // the cell's, just inside it
  EXPECT_EQ(At(view, 100, 1), kRed);  // the top border
  EXPECT_EQ(At(view, 10, 30), kWhite);
  EXPECT_EQ(At(view, 150, 30), kGreen);  // the header cell's background
  EXPECT_EQ(At(view, 210, 30), kWhite);  // beyond the table
}

// The table's frame takes x 0 and 1 and the spacing x 2 to 5, so the cell's frame starts at x = 6.
// Only "not white" is asked of the frames, as their shades are not part of the test.
TEST_F(Rendering, BorderAttributeGivesTableAndCellsAVisibleFrame) {
  TWebBrowser* view =
      Show("border-attr.html", Page("<table border=\"2\" cellspacing=\"4\" style=\"width:200px\">"
                                    "<tr><td style=\"height:40px\">a</td></tr></table>"));
  EXPECT_NE(At(view, 0, 20), kWhite);  // outset frame of the table
  EXPECT_NE(At(view, 6, 20), kWhite);  // inset frame of the cell
  EXPECT_EQ(At(view, 3, 20), kWhite);  // the spacing between them
}

TEST_F(Rendering, BordersStyledNoneOrHiddenAreNotDrawn) {
  TWebBrowser* view = Show(
      "no-border.html", Page("<div style=\"border:6px none rgb(255,0,0);height:20px\"></div>"
                             "<div style=\"border:6px hidden rgb(255,0,0);height:20px\"></div>"));
  // Had both borders been given their 6px, the two boxes would be 32 high each, 64 together, so 70
  // rows cover them either way.
  EXPECT_FALSE(Shows(view, Rect(0, 0, 300, 70), [](TColor c) { return c == kRed; }));
}

TEST_F(Rendering, TextTakesItsColour) {
  TWebBrowser* view = Show(
      "text.html", Page("<p style=\"margin:0;font-size:40px;color:rgb(200,0,0)\">Ж Кислород</p>"));
  // Smoothed glyph edges blend with the white, but at 40px the strokes are thick enough to hold
  // pixels of the pure colour, so equality can be asked for.
  EXPECT_TRUE(Shows(view, Rect(0, 0, 300, 50), [](TColor c) { return c == RGB(200, 0, 0); }));
  EXPECT_FALSE(Shows(view, Rect(0, 60, 300, 120), [](TColor c) { return c != kWhite; }));
}

// The float covers x 0 to 99 and y 0 to 59. Its green has a red part of 0 and would pass for dark
// text, so the search for the first line must start at x = 100. The last check shows that no text
// was pushed below the float.
TEST_F(Rendering, FloatStandsBesideTheTextThatFlowsAroundIt) {
  TWebBrowser* view =
      Show("float.html",
           Page("<div style=\"float:left;width:100px;height:60px;background:rgb(0,128,0)\"></div>"
                "<p style=\"margin:0;font-size:16px;color:rgb(0,0,0)\">Слова рядом с плавающим "
                "блоком</p>"));
  EXPECT_EQ(At(view, 50, 30), kGreen);
  // The first line of text starts right of the float, not below it.
  EXPECT_TRUE(Shows(view, Rect(100, 0, 400, 20), [](TColor c) { return GetRValue(c) < 100; }));
  EXPECT_FALSE(Shows(view, Rect(0, 60, 400, 80), [](TColor c) { return c != kWhite; }));
}

struct PictureCase {
  // Used as the suffix of the test's name, where googletest accepts only letters, digits and
  // underscores, and no duplicates.
  const char* Name;
  // Turns the absolute path of the written picture into the text of the src attribute. A plain
  // function pointer is enough, since the lambdas capture nothing.
  std::string (*Src)(const std::string& Path);
};

class Pictures : public Rendering, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(Pictures, ShowAtTheirPlaceWhateverThePathHolds) {
  // In a URL '#' starts a fragment and '%' an escape, so a path wrongly taken for a URL would lose
  // its tail or be decoded into another name.
  const std::string path = WritePicture("картинки #1/зелёный 100% квадрат.png", 40, 20, kGreen);
  const std::string html = Page("<img src=\"" + GetParam().Src(path) +
                                "\" style=\"display:block;margin:10px 0 0 30px\">"
                                "<div style=\"height:10px;background:rgb(0,0,255)\"></div>");
  TWebBrowser* view = Show("picture.html", html);
  // The margins put the 40 x 20 picture at x 30 to 69 and y 10 to 29, so (69, 29) is its last
  // pixel and x = 71 is outside. The blue block then takes y 30 to 39.
  EXPECT_EQ(At(view, 35, 15), kGreen);
  EXPECT_EQ(At(view, 69, 29), kGreen);
  EXPECT_EQ(At(view, 25, 15), kWhite);
  EXPECT_EQ(At(view, 71, 15), kWhite);
  EXPECT_EQ(At(view, 5, 35), kBlue);  // what follows starts below the picture's 20 rows
}

INSTANTIATE_TEST_SUITE_P(
    Sources, Pictures,
    ::testing::Values(PictureCase{"AbsolutePath", [](const std::string& P) { return P; }},
                      PictureCase{"RelativePath",
                                  [](const std::string&) {
                                    // Resolved against the page's own address, so it relies on the
                                    // page and the picture being written under the same folder.
                                    return std::string("картинки #1/зелёный 100% квадрат.png");
                                  }},
                      PictureCase{"FileUrl",
                                  [](const std::string& P) {
                                    // Full encoding writes the space as %20, '#' as %23 and '%' as
                                    // %25, so the view has to decode the path exactly once.
                                    return QUrl::fromLocalFile(QString::fromStdString(P))
                                        .toString(QUrl::FullyEncoded)
                                        .toStdString();
                                  }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Rendering, PicturesInTheCommonFormatsShow) {
  for (const char* ext : {"png", "jpg", "gif", "bmp"}) {
    SCOPED_TRACE(ext);
    const std::string path = WritePicture(std::string("format.") + ext, 30, 30, kBlue);
    TWebBrowser* view =
        Show(std::string("format-") + ext + ".html",
             Page("<img src=\"" + path + "\" width=\"30\" height=\"30\" style=\"display:block\">"));
    // JPEG is lossy, so the colour is checked by ranges and in the middle of the picture, not by
    // equality.
    const TColor c = At(view, 15, 15);
    EXPECT_LT(GetRValue(c), 40);
    EXPECT_GT(GetBValue(c), 200);
    // Each format gets the form to itself, with no earlier view left on it.
    view->Free();
  }
}

TEST_F(Rendering, AMissingPictureKeepsItsBoxAndThePageLaysOut) {
  TWebBrowser* view =
      Show("missing.html",
           Page("<img src=\"нет такой.png\" width=\"50\" height=\"40\" style=\"display:block\">"
                "<img src=\"" +
                webtest::PageFolder() +
                "\" width=\"50\" height=\"40\" style=\"display:block\">"
                "<img src=\"" +
                WritePage("not-a-picture.png", "plain text, not a picture") +
                "\" width=\"50\" height=\"40\" style=\"display:block\">"
                "<div style=\"height:10px;background:rgb(0,0,255)\"></div>"));
  // A missing file, a folder and a text file each keep a box 40 high, 120 rows in all. Row 115 is
  // in the third box and row 125 in the blue block; had any box collapsed, the block would be
  // higher up.
  EXPECT_EQ(At(view, 5, 115), kWhite);
  EXPECT_EQ(At(view, 5, 125), kBlue);
}

TEST_F(Rendering, ScrollBarAppearsAtTheRightEdgeOnlyForATallPage) {
  TWebBrowser* tall = Show("tall.html", Page("<div style=\"height:1000px\"></div>"));
  // The bar is 16 wide, x 617 to 632: 633 - 8 = 625 is in its middle and 633 - 17 = 616 is the
  // last column of the page beside it.
  EXPECT_NE(At(tall, 633 - 8, 220), kWhite);
  EXPECT_EQ(At(tall, 633 - 17, 220), kWhite);
  tall->Free();
  TWebBrowser* shortPage = Show("short.html", Page("<div style=\"height:100px\"></div>"));
  EXPECT_EQ(At(shortPage, 633 - 8, 220), kWhite);
}

TEST_F(Rendering, ScrolledPageMovesUnderTheView) {
  TWebBrowser* view = Show(
      "scrolled.html",
      Page("<div style=\"height:300px\"></div><div style=\"height:50px;background:rgb(0,0,255)\">"
           "</div><div style=\"height:700px\"></div>"));
  EXPECT_EQ(At(view, 20, 310), kBlue);
  TComPtr<IDispatch> doc = TComPtr<IDispatch>::Attach(view->Document());
  TComPtr<IHTMLElement> body;
  ASSERT_EQ(Supports<IHTMLDocument2>(doc.Get())->get_body(body.Put()), S_OK);
  // The page is 1050 high, so a view of 440 can scroll as far as 610 and 300 is not cut short. The
  // blue block moves from y 300 to y 0, and row 310 now shows page row 610, in the white block
  // after it.
  ASSERT_EQ(Supports<IHTMLElement2>(body.Get())->put_scrollTop(300), S_OK);
  EXPECT_EQ(At(view, 20, 10), kBlue);
  EXPECT_EQ(At(view, 20, 310), kWhite);
}

TEST_F(Rendering, ControlsStackedAboveTheViewStayOnTopWhenItRepaintsAlone) {
  TWebBrowser* view = Show("under.html", Page("<div style=\"height:1000px\"></div>"));
  auto* cover = CreateComponent<TCustomControl>(Form);
  cover->SetParent(Form);
  // In the form's pixels this covers x 622 to 638, over the strip where the view draws its scroll
  // bar.
  cover->SetBounds(622, 22, 17, 457);
  cover->SetColor(kRed);
  vcltest::PaintAll();
  ASSERT_EQ(vcltest::Pixel(Form, 630, 100), kRed);
  TComPtr<IDispatch> doc = TComPtr<IDispatch>::Attach(view->Document());
  TComPtr<IHTMLElement> body;
  Supports<IHTMLDocument2>(doc.Get())->get_body(body.Put());
  Supports<IHTMLElement2>(body.Get())->put_scrollTop(200);
  // Only the view is repainted, with no PaintAll after it, so anything it drew over the cover
  // would still be there to see.
  view->Repaint();
  EXPECT_EQ(vcltest::Pixel(Form, 630, 100), kRed);
  EXPECT_EQ(vcltest::Pixel(Form, 620, 100), kWhite);
}

TEST_F(Rendering, HiddenBrowserShowsNoPage) {
  TWebBrowser* view =
      Show("hidden.html", Page("<div style=\"height:100px;background:rgb(0,0,255)\">"
                               "</div>"));
  // A colour found neither in the page nor in its white background, so the pixel below can only be
  // the control's own fill.
  view->SetColor(RGB(9, 9, 9));
  TComPtr<IDispatch> browser = view->DefaultDispatch();
  TDispParams put;
  put.Args.push_back(OleVariant(false));
  // Hides the view through its automation interface, as a property put with one argument;
  // BrowserVisible must then agree.
  ASSERT_EQ(browser->Invoke(DISPID_VISIBLE, TGUID{}, 0, DISPATCH_PROPERTYPUT, put, nullptr, nullptr,
                            nullptr),
            S_OK);
  EXPECT_FALSE(view->BrowserVisible());
  EXPECT_EQ(At(view, 20, 20), RGB(9, 9, 9));
  // The page was kept while hidden: it shows again without another load.
  view->SetBrowserVisible(true);
  EXPECT_EQ(At(view, 20, 20), kBlue);
}

}  // namespace
