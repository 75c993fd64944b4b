/*
 * Gives the browser tests their page files and a live form. Pages and pictures go into one
 * temporary folder made on first use, and the writers return the full path. The fixture shows and
 * activates a form before each test; NewBrowser puts a view on it, Load navigates and gives the
 * clock a turn, and At paints before it reads a pixel.
 */
#include "WebTestSupport.h"

#include <QColor>
#include <QDir>
#include <QImage>

#include <memory>

#include "platform/vcl/testing/VclTest.h"

namespace webtest {

// An empty folder string marks the first call. The result ends in a slash, so callers append a
// file name directly.
const std::string& PageFolder() {
  static std::unique_ptr<testsupport::TempFolder> root;
  static std::string folder;
  if (folder.empty()) {
    root = std::make_unique<testsupport::TempFolder>("pelorin-web");
    folder = root->Path() + "Страницы с пробелами/";
    QDir().mkpath(QString::fromStdString(folder));
  }
  return folder;
}

std::string WritePage(const std::string& Name, const std::string& Bytes) {
  const std::string path = PageFolder() + Name;
  testsupport::WriteFile(path, Bytes);
  return path;
}

std::string WritePicture(const std::string& Name, int Width, int Height, TColor Colour) {
  const std::string path = PageFolder() + Name;
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
  if (path.size() > 4 && path.substr(path.size() - 4) == ".gif") {
    // Qt reads GIF but does not write it: one pixel of palette entry 0, drawn Width x Height
    // by the page's attributes.
    static const char head[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00";
    static const char tail[] =
        "\xff\xff\xff,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    // The lengths are passed explicitly because the arrays hold zero bytes: building from head
    // alone would stop after 7 bytes. The -1 drops the literal's own terminator.
    std::string gif(head, sizeof head - 1);
    gif += static_cast<char>(GetRValue(Colour));
    gif += static_cast<char>(GetGValue(Colour));
    gif += static_cast<char>(GetBValue(Colour));
    gif.append(tail, sizeof tail - 1);
    testsupport::WriteFile(path, gif);
    return path;
  }
  QImage image(Width, Height, QImage::Format_RGB32);
  image.fill(QColor(GetRValue(Colour), GetGValue(Colour), GetBValue(Colour)));
  if (!image.save(QString::fromStdString(path))) ADD_FAILURE() << "cannot write " << path;
  return path;
}

std::string Page(const std::string& Body, const std::string& Head) {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\">" + Head +
         "</head><body style=\"margin:0\">" + Body + "</body></html>";
}

void WebForm::SetUp() {
  vcltest::MoveToScreen({-1000, -1000});
  Form = CreateComponent<TForm>(Application);
  Form->SetBorderStyle(bsNone);
  Form->SetBounds(40, 30, 700, 520);
  Form->SetColor(RGB(1, 2, 3));
  Form->Show();
  vcltest::Activate(Form);
}

void WebForm::TearDown() {
  Form->Free();
  Form = nullptr;
  // The clock runs on after the form is gone, so an error from work still pending is caught in
  // this test. A test that provokes errors on purpose has to take them itself beforehand.
  vcltest::AdvanceClock(1000);
  vcltest::ProcessEvents();
  EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{});
}

TWebBrowser* WebForm::NewBrowser(int Width, int Height) {
  auto* view = CreateComponent<TWebBrowser>(Form);
  view->SetParent(Form);
  view->SetBounds(7, 32, Width, Height);
  return view;
}

void WebForm::Turn() {
  vcltest::AdvanceClock(0);
}

void WebForm::Load(TWebBrowser* View, const std::string& Path) {
  View->Navigate(Path);
  Turn();
}

TColor WebForm::At(TControl* Control, int X, int Y) {
  vcltest::PaintAll();
  return vcltest::PixelOf(Control, X, Y);
}

}  // namespace webtest
