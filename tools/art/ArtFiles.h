#pragma once
// The set of window pictures the program reads from data/ beside itself, and writing them.

#include <vector>

#include <QImage>
#include <QString>

namespace art {

struct ArtFile {
  const char* name;  // under data/
  QImage (*draw)(double ratio);
};

const std::vector<ArtFile>& ArtCatalogue();

// Every picture is written at these device pixel ratios: name.bmp at 1, and beside it
// name@1.5x.bmp and name@2x.bmp for high-density screens.
struct Resolution {
  double ratio;
  const char* suffix;  // put before ".bmp"
};
inline constexpr Resolution kResolutions[] = {{1, ""}, {1.5, "@1.5x"}, {2, "@2x"}};

// "ptm_fon.bmp" at 2 is "ptm_fon@2x.bmp".
QString FileNameAt(const char* name, const Resolution& resolution);

// Writes every picture of the catalogue at every resolution as a 24-bit BMP into
// folder/data/, creating it. On failure returns false and says why in *error.
bool WriteArt(const QString& folder, QString* error);

// Saves an image as an uncompressed 24-bit BMP, the form the program's loader expects.
bool SaveBmp24(const QImage& image, const QString& path);

}  // namespace art
