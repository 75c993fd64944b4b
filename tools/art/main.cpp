// pelorin-art: draws the window pictures into OUTDIR/data/ at build time.
//   pelorin-art OUTDIR            the BMP files the program reads
//   pelorin-art --preview OUTDIR  PNG previews of both windows and of the button strips
//   pelorin-art --icons NAME OUTDIR  the program's icon NAME.png in every size and NAME.svg,
//                                    laid out as an icon theme folder under OUTDIR

#include <cstdio>

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include "tools/art/AppIcon.h"
#include "tools/art/ArtFiles.h"
#include "tools/art/Preview.h"

int main(int argc, char** argv) {
  // Fonts need a GUI application, but the build has no display to offer it.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  const QStringList args = app.arguments().mid(1);
  const bool preview = args.size() == 2 && args[0] == "--preview";
  const bool icons = args.size() == 3 && args[0] == "--icons" && !args[1].isEmpty();
  if (!(args.size() == 1 && !args[0].startsWith("--")) && !preview && !icons) {
    std::fprintf(stderr, "usage: pelorin-art [--preview] OUTDIR | --icons NAME OUTDIR\n");
    return 2;
  }
  QString error;
  const bool ok = icons     ? art::WriteAppIcons(args[2], args[1], &error)
                  : preview ? art::WritePreviews(args[1], &error)
                            : art::WriteArt(args[0], &error);
  if (!ok) {
    std::fprintf(stderr, "pelorin-art: %s\n", qPrintable(error));
    return 1;
  }
  return 0;
}
