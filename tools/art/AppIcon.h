#pragma once
// The program's icon: the window in miniature (the green title strip and frame round the
// cream ground) holding the four family blocks s, p, d and f in the colours the cells light
// up in. Drawn for each size on that size's pixel grid, and once more as SVG for the
// desktop's scalable icon.

#include <vector>

#include <QByteArray>
#include <QImage>
#include <QString>

namespace art {

// The sizes of the hicolor icon theme the program ships.
const std::vector<int>& AppIconSizes();

// The icon, size x size pixels, with a transparent ground round its rounded corners.
QImage AppIcon(int size);

// The same icon as a self-contained SVG document of 256 x 256 units (the letters as outlines,
// so no font is needed to show it).
QByteArray AppIconSvg();

// Writes folder/NxN/apps/name.png for every size and folder/scalable/apps/name.svg: the
// layout of an icon theme, so that folder can be installed as hicolor as it stands.
// On failure returns false and says why in *error.
bool WriteAppIcons(const QString& folder, const QString& name, QString* error);

}  // namespace art
