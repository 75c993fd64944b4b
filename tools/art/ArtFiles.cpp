#include "tools/art/ArtFiles.h"

#include <QDir>

#include "tools/art/ArticleWindowArt.h"
#include "tools/art/ButtonArt.h"
#include "tools/art/MainWindowArt.h"

namespace art {

const std::vector<ArtFile>& ArtCatalogue() {
  static const std::vector<ArtFile> files = {
      {"ptm_fon.bmp", MainBackground},
      {"close.bmp", CloseStrip},
      {"red.bmp", [] { return FamilyStrip(kFamilyS); }},
      {"brown.bmp", [] { return FamilyStrip(kFamilyP); }},
      {"blue.bmp", [] { return FamilyStrip(kFamilyD); }},
      {"green.bmp", [] { return FamilyStrip(kFamilyF); }},
      {"st_fon.bmp", ArticleBackground},
      {"vline.bmp", [] { return RuleStrip(true); }},
      {"vline_.bmp", [] { return RuleStrip(false); }},
      {"vup.bmp", [] { return ArrowStrip(true); }},
      {"vdown.bmp", [] { return ArrowStrip(false); }},
      {"vbeg.bmp", ThumbStrip},
  };
  return files;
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
  for (const ArtFile& file : ArtCatalogue()) {
    const QString path = data.filePath(QString::fromLatin1(file.name));
    if (!SaveBmp24(file.draw(), path)) {
      *error = QStringLiteral("cannot write %1").arg(path);
      return false;
    }
  }
  return true;
}

}  // namespace art
