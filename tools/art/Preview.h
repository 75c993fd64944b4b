#pragma once
// Previews for judging the art in place: both windows composed as the program will show
// them, with stand-in cells and sample texts, and a sheet of every button strip enlarged.

#include <QString>

namespace art {

// Writes main.png, main-lit.png, article.png and strips.png into folder, and both windows
// at twice the pixel density as main@2x.png and article@2x.png.
bool WritePreviews(const QString& folder, QString* error);

}  // namespace art
