// The page printed with Qt's own printer, which writes a PDF of text and lines rather than of
// pixels.
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cstdlib>

#include "platform/vcl/qt/QtBackend.h"
#include "platform/web/WebDesktop.h"
#include "platform/web/qt/QtWebPainter.h"

bool PrintOnPrinter(const WebPrintJob& Job) {
  QPrinter printer(QPrinter::ScreenResolution);
  // Tests and headless runs print to a PDF file the environment names, without asking.
  if (const char* pdf = std::getenv("PELORIN_PRINT_PDF"); pdf && *pdf) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(pdf));
  } else if (!qtbackend::ChoosePrinter(printer)) {
    return false;
  }
  printer.setResolution(96);
  QPainter p;
  if (!printer.isValid() || !p.begin(&printer)) return false;
  const QRect page = printer.pageLayout().paintRectPixels(96);
  const int height = std::max(1, Job.Layout(std::max(1, page.width())));
  QtWebPainter painter(p);
  for (int top = 0; top < height; top += page.height()) {
    if (top > 0) printer.newPage();
    Job.DrawSheet(painter, top, page.width(), page.height());
  }
  p.end();
  return true;
}
