// pelorin-html-preview: draws HTML pages with the article view's engine into PNG files, the
// whole page tall, at the view's size, so that they can be set beside a browser's rendering.
//
//   pelorin-html-preview [--width W] [--height H] [--ratio R] [--images DIR] PAGE.html OUT.png
//   pelorin-html-preview [--width W] [--height H] [--ratio R] --articles APPDIR OUTDIR
//
// --ratio draws with R device pixels to a logical one, as a high-density screen shows the view.
// With --articles it draws every APPDIR/Articles/N.html as the article window shows it: the
// image marker replaced by APPDIR/elem/, written into the blank page, into OUTDIR/N.png.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/com/ComObj.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "platform/web/PageText.h"
#include "platform/web/WebRender.h"
#include "store/ImageFolderMarker.h"

namespace {

void Usage() {
  std::fputs(
      "usage: pelorin-html-preview [--width W] [--height H] [--ratio R] [--images DIR]\n"
      "                            PAGE.html OUT.png\n"
      "       pelorin-html-preview [--width W] [--height H] [--ratio R] --articles APPDIR OUTDIR\n"
      "Draws pages with the article view's engine to PNG, the whole page tall.\n"
      "The default size is the article view's, 633 x 440, at ratio 1; --ratio 2 draws\n"
      "the same layout with two device pixels to each logical one.\n",
      stderr);
}

bool ReadFile(const QString& Path, std::string& Bytes) {
  QFile f(Path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  Bytes = f.readAll().toStdString();
  return true;
}

// The page as the article window writes it: the image marker pointing at the image folder.
bool RenderOne(const QString& Page, const std::string& ImageDir, int W, int H, double Ratio,
               const QString& Out) {
  std::string bytes;
  if (!ReadFile(Page, bytes)) {
    std::fprintf(stderr, "pelorin-html-preview: cannot read %s\n", Page.toLocal8Bit().data());
    return false;
  }
  std::string html = DecodePage(bytes);
  if (!ImageDir.empty()) html = ReplaceAll(html, ImageFolderMarker, ImageDir);
  const std::string url = FileURLOfPath(QFileInfo(Page).absoluteFilePath().toStdString());
  std::string error;
  if (!RenderHTMLToPNG(html, url, W, H, Out.toStdString(), &error, Ratio)) {
    std::fprintf(stderr, "pelorin-html-preview: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 633, height = 440;
  double ratio = 1;
  std::string images;
  bool articles = false;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](int& Out) {
      if (i + 1 >= argc) return false;
      Out = std::atoi(argv[++i]);
      return Out > 0;
    };
    if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else if (a == "--width") {
      if (!value(width)) return Usage(), 2;
    } else if (a == "--height") {
      if (!value(height)) return Usage(), 2;
    } else if (a == "--ratio") {
      if (i + 1 >= argc) return Usage(), 2;
      ratio = std::atof(argv[++i]);
      if (!(ratio >= 0.25 && ratio <= 8)) return Usage(), 2;
    } else if (a == "--images" && i + 1 < argc) {
      // The article window names its image folder by an absolute path.
      images = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath().toStdString();
      if (!images.empty() && images.back() != '/') images += '/';
    } else if (a == "--articles") {
      articles = true;
    } else {
      rest.push_back(a);
    }
  }
  if (rest.size() != 2) return Usage(), 2;

  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Application->Initialize();
  OleInitialize();

  bool ok = true;
  if (!articles) {
    ok = RenderOne(QString::fromStdString(rest[0]), images, width, height, ratio,
                   QString::fromStdString(rest[1]));
  } else {
    const QDir app(QString::fromStdString(rest[0]));
    const QDir out(QString::fromStdString(rest[1]));
    if (!QDir().mkpath(out.path())) {
      std::fprintf(stderr, "pelorin-html-preview: cannot make %s\n", rest[1].c_str());
      return 1;
    }
    const std::string elem = app.absoluteFilePath("elem").toStdString() + "/";
    int done = 0;
    for (int n = 1; n <= 109; ++n) {
      const QString page = app.filePath(QStringLiteral("Articles/%1.html").arg(n));
      if (!QFileInfo::exists(page)) continue;
      ok &= RenderOne(page, elem, width, height, ratio,
                      out.filePath(QStringLiteral("%1.png").arg(n)));
      ++done;
    }
    std::printf("pelorin-html-preview: %d articles drawn into %s\n", done, rest[1].c_str());
  }
  OleUninitialize();
  return ok ? 0 : 1;
}
