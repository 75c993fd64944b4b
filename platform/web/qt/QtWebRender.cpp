#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/web/WebEngine.h"
#include "platform/web/WebRender.h"
#include "platform/web/qt/QtWebContainer.h"
#include "platform/winapi/Windows.h"

namespace {

// A logical length in device pixels, rounded as the toolkit rounds a window's size.
int DeviceLength(int Logical, double Ratio) {
  return static_cast<int>(std::floor(Logical * Ratio + 0.5));
}

// The page laid out for the view, drawn whole: the view's width less the bar's strip when
// shown, the page's full height.
QImage RenderWhole(WebEngine& Engine, double Ratio) {
  Engine.Layout();
  const int w = std::max(1, Engine.ViewWidth() - Engine.ScrollBarWidth());
  const int h = std::max({1, Engine.ContentHeight(), Engine.ViewHeight()});
  QImage image(DeviceLength(w, Ratio), DeviceLength(h, Ratio), QImage::Format_RGB32);
  if (Ratio != 1) image.setDevicePixelRatio(Ratio);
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
                     int ViewHeight, const std::string& PngPath, std::string* Error, double Ratio) {
  TWebBrowser view(nullptr);
  view.SetBounds(0, 0, ViewWidth, ViewHeight);
  view.Engine().ShowHTML(Html, BaseURL);
  if (!(Ratio >= 0.25 && Ratio <= 8)) {
    if (Error) *Error = "the pixel ratio must lie between 0.25 and 8";
    return false;
  }
  const QImage image = RenderWhole(view.Engine(), Ratio);
  if (!image.save(QString::fromStdString(PngPath), "PNG")) {
    if (Error) *Error = "cannot write " + PngPath;
    return false;
  }
  return true;
}
