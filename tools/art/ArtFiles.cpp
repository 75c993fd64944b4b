/*
 * Pairs each picture's file name with the function that draws it, and saves the whole table to
 * disk. For each entry of ArtCatalogue, WriteArt goes through kResolutions, builds the name with
 * FileNameAt, draws at that ratio and hands the image to SaveBmp24. Twelve entries at three ratios
 * make 36 files.
 */
#include "tools/art/ArtFiles.h"

#include <QDir>

#include "tools/art/ArticleWindowArt.h"
#include "tools/art/ButtonArt.h"
#include "tools/art/MainWindowArt.h"

namespace art {

const std::vector<ArtFile>& ArtCatalogue() {
  // ArtFile::draw is a plain function pointer, so the lambdas may not capture anything.
  static const std::vector<ArtFile> files = {
      {"ptm_fon.bmp", MainBackground},
      {"close.bmp", CloseStrip},
      {"red.bmp", [](double r) { return FamilyStrip(kFamilyS, r); }},
      {"brown.bmp", [](double r) { return FamilyStrip(kFamilyP, r); }},
      {"blue.bmp", [](double r) { return FamilyStrip(kFamilyD, r); }},
      {"green.bmp", [](double r) { return FamilyStrip(kFamilyF, r); }},
      {"st_fon.bmp", ArticleBackground},
      {"vline.bmp", [](double r) { return RuleStrip(true, r); }},
      {"vline_.bmp", [](double r) { return RuleStrip(false, r); }},
      {"vup.bmp", [](double r) { return ArrowStrip(true, r); }},
      {"vdown.bmp", [](double r) { return ArrowStrip(false, r); }},
      {"vbeg.bmp", ThumbStrip},
  };
  return files;
}

QString FileNameAt(const char* name, const Resolution& resolution) {
  QString file = QString::fromLatin1(name);
  const int dot = file.lastIndexOf('.');
  file.insert(dot < 0 ? file.size() : dot, QString::fromLatin1(resolution.suffix));
  return file;
}

bool SaveBmp24(const QImage& image, const QString& path) {
  // Qt writes an image without alpha and without a palette as a plain 24-bit BMP
  // (bottom-up rows, padded to 4 bytes, no compression); the tests read the headers back.
  return image.convertToFormat(QImage::Format_RGB32).save(path, "BMP");
}

bool WriteArt(const QString& folder, QString* error) {
  const QDir data(QDir(folder).filePath("data"));
  if (!QDir().mkpath(data.path())) {
    *error = QStringLiteral("cannot create %1").arg(data.path());
    return false;
  }
  for (const ArtFile& file : ArtCatalogue())
    for (const Resolution& resolution : kResolutions) {
      const QString path = data.filePath(FileNameAt(file.name, resolution));
      // Each resolution is drawn afresh, not scaled from another. The first failure ends the run
      // and leaves the files already saved in place.
      if (!SaveBmp24(file.draw(resolution.ratio), path)) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
      }
    }
  return true;
}

}  // namespace art
