/*
 * Carries out the view's desktop requests with Qt: clipboard text, opening an address, a pop-up
 * menu and printing. Desktop() hands out one object, built on the first call, through the
 * WebDesktop interface. That object holds no state: each call makes what it needs.
 */
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QUrl>

#include <algorithm>
#include <cstdlib>

#include "platform/web/WebDesktop.h"
#include "platform/web/qt/QtWebPainter.h"

namespace {

class QtWebDesktop : public WebDesktop {
 public:
  void SetClipboardText(const std::string& Text) override {
    if (QClipboard* c = QApplication::clipboard()) c->setText(QString::fromStdString(Text));
  }

  void OpenWithDesktop(const std::string& URL) override {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(URL)));
  }

  void PopupMenu(const std::vector<std::string>& Items, TPoint Screen,
                 std::function<void(int Index)> Chosen) override {
    // popup() returns at once, so the menu has to outlive this call; WA_DeleteOnClose frees it
    // when it closes.
    auto* menu = new QMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (std::size_t i = 0; i < Items.size(); ++i) {
      // A separator still uses up its index: with "Copy", "" and "Print", the last entry reports
      // 2.
      if (Items[i].empty()) {
        menu->addSeparator();
        continue;
      }
      QObject::connect(menu->addAction(QString::fromStdString(Items[i])), &QAction::triggered,
                       [Chosen, i] { Chosen(static_cast<int>(i)); });
    }
    menu->popup(QPoint(Screen.X, Screen.Y));
  }

  bool Print(const WebPrintJob& Job) override {
    QPrinter printer(QPrinter::ScreenResolution);
    // Tests and headless runs print to a PDF file the environment names.
    if (const char* pdf = std::getenv("PELORIN_PRINT_PDF"); pdf && *pdf) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromLocal8Bit(pdf));
    }
    printer.setResolution(96);
    QPainter p;
    if (!printer.isValid() || !p.begin(&printer)) return false;
    const QRect page = printer.pageLayout().paintRectPixels(96);
    const int height = std::max(1, Job.Layout(std::max(1, page.width())));
    QtWebPainter painter(p);
    for (int top = 0; top < height; top += page.height()) {
      // begin() has already started the first sheet. A height of 2500 on sheets of 1000 gives tops
      // 0, 1000 and 2000, with two new pages.
      if (top > 0) printer.newPage();
      Job.DrawSheet(painter, top, page.width(), page.height());
    }
    p.end();
    return true;
  }
};

}  // namespace

WebDesktop& Desktop() {
  static QtWebDesktop desktop;
  return desktop;
}
