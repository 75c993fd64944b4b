// Printing: the page laid out anew for the paper, with onbeforeprint and onafterprint
// around it.
#include <algorithm>

#include "platform/web/WebDesktop.h"
#include "platform/web/WebDocument.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebPainter.h"

void WebEngine::Print() {
  if (!Page()) return;
  TComPtr<THTMLDocument> keep(FCurrent);
  THTMLWindow* window = keep->Window();
  window->Fire(DISPID_HTMLWINDOWEVENTS2_ONBEFOREPRINT);
  std::shared_ptr<litehtml::document> doc;
  WebPrintJob job;
  job.Layout = [&](int Width) {
    doc = Parse(keep->Source, keep->URL(), keep->SourceCut);
    doc->render(Width);
    return doc->height();
  };
  job.DrawSheet = [&](WebPainter& P, int Top, int Width, int Height) {
    const TRect sheet = Bounds(0, 0, Width, Height);
    P.DrawPage(*doc, 0, -Top, sheet, sheet);
  };
  // The page's own document is laid out for the view again.
  if (Desktop().Print(job)) FLayoutWidth = -1;
  doc.reset();
  window->Fire(DISPID_HTMLWINDOWEVENTS2_ONAFTERPRINT);
}
