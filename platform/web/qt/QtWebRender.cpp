#include <QImage>
#include <QPainter>

#include <algorithm>

#include "platform/web/WebEngine.h"
#include "platform/web/WebRender.h"
#include "platform/web/qt/QtWebContainer.h"
#include "platform/winapi/Windows.h"

namespace {

// The page laid out for the view, drawn whole: the view's width less the bar's strip when
// shown, the page's full height.
QImage RenderWhole(WebEngine& Engine) {
  Engine.Layout();
  const int w = std::max(1, Engine.ViewWidth() - Engine.ScrollBarWidth());
  const int h = std::max({1, Engine.ContentHeight(), Engine.ViewHeight()});
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  if (litehtml::document* doc = Engine.Page()) {
    QPainter p(&image);
    litehtml::position clip(0, 0, w, h);
    doc->draw(PainterHandle(&p), 0, 0, &clip);
  }
  return image;
}

}  // namespace

bool RenderHTMLToPNG(const std::string& Html, const std::string& BaseURL, int ViewWidth,
                     int ViewHeight, const std::string& PngPath, std::string* Error) {
  TWebBrowser view(nullptr);
  view.SetBounds(0, 0, ViewWidth, ViewHeight);
  view.Engine().ShowHTML(Html, BaseURL);
  const QImage image = RenderWhole(view.Engine());
  if (!image.save(QString::fromStdString(PngPath), "PNG")) {
    if (Error) *Error = "cannot write " + PngPath;
    return false;
  }
  return true;
}
