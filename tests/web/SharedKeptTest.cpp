// The views of a process share the fonts and the words measured and laid out in them: a view
// that goes takes nothing from another that still shows a page.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>

#include <string>

#include "WebTestSupport.h"
#include "platform/vcl/SysUtils.h"
#include "platform/web/PageText.h"
#include "platform/web/WebAddress.h"
#include "platform/web/WebEngine.h"
#include "platform/web/qt/QtWebPainter.h"
#include "store/ImageFolderMarker.h"

namespace {

const std::string AppDir = PELORIN_APPDIR "/";
const std::string Images = AppDir + "elem/";

// An article with pictures, as the article window writes it.
const std::string& ArticlePath() {
  static const std::string path = AppDir + "Articles/26.html";
  return path;
}

std::string Article() {
  QFile f(QString::fromStdString(ArticlePath()));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return ReplaceAll(DecodePage(f.readAll().toStdString()), ImageFolderMarker, Images);
}

QImage Drawn(TWebBrowser& View) {
  QImage image(633, 440, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    QtWebPainter painter(p);
    View.Engine().Draw(painter, Bounds(0, 0, 633, 440));
  }
  return image;
}

// Html in a view of its own, as the article window shows it, drawn; the view goes after.
QImage InANewView(const std::string& Html) {
  TWebBrowser view(nullptr);
  view.SetBounds(0, 0, 633, 440);
  view.Engine().ShowHTML(Html, FileURLOfPath(ArticlePath()));
  return Drawn(view);
}

// A view made when the process already keeps as many fonts as it may keep unused: the fonts
// of its page are let go once no page holds them, and not before.
TEST(SharedKept, AViewGoneLeavesTheFontsAnotherViewStillShows) {
  const std::string html = Article();
  ASSERT_FALSE(html.empty());
  for (int size = 10; size < 60; ++size)
    InANewView(webtest::Page("<p style=\"font-family: 'DejaVu Sans Mono'; font-size: " +
                             std::to_string(size) + "px\">Железо <b>Fe</b></p>"));
  TWebBrowser staying(nullptr);
  staying.SetBounds(0, 0, 633, 440);
  staying.Engine().ShowHTML(html, FileURLOfPath(ArticlePath()));
  const QImage before = Drawn(staying);
  EXPECT_TRUE(InANewView(html) == before);
  EXPECT_TRUE(Drawn(staying) == before);
}

}  // namespace
