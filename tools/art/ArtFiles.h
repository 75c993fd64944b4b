#pragma once
// The set of window pictures the program reads from data/ beside itself, and writing them.

#include <vector>

#include <QImage>
#include <QString>

namespace art {

struct ArtFile {
  const char* name;  // under data/
  QImage (*draw)();
};

const std::vector<ArtFile>& ArtCatalogue();

// Writes every picture of the catalogue as a 24-bit BMP into folder/data/, creating it.
// On failure returns false and says why in *error.
bool WriteArt(const QString& folder, QString* error);

// Saves an image as an uncompressed 24-bit BMP, the form the program's loader expects.
bool SaveBmp24(const QImage& image, const QString& path);

}  // namespace art
