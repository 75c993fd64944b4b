#pragma once
// The pictures of an element's article, drawn in the colours of the periodic table.

#include <vector>

#include <QImage>
#include <QList>
#include <QString>

#include "elements/VyrPTMConst.h"

struct ElementPicture {
  QImage Image;
  QList<QRgb> Inks;  // the colours it is drawn in; every other pixel is a mix of two of them
};

// Each picture is drawn at a device pixel ratio: `ratio` pixels of the image to each of its
// logical ones, for high-density screens (name@2x.png beside name.png). The drawing is the
// same at every ratio; the image carries its ratio, and its logical size is the 1x one.

// The element's cell in its ordinary look, `scale` times the table's 50 x 30 pixels.
ElementPicture DrawElementCell(const TElementInfo& element, int scale, int ratio = 1);

// The atom: the nucleus with the symbol, and a ring per shell with its electrons as dots and
// their count, in the colours the table lights the element's family with.
ElementPicture DrawShellDiagram(const TElementInfo& element, const std::vector<int>& shells,
                                int ratio = 1);

// The short-form table the program's main window shows, small: every cell in its family's
// light colour, the element's own cell in the family's dark colour with a frame.
ElementPicture DrawTablePlace(const TElementInfo& element, int ratio = 1);

// Writes an 8-bit PNG. Replaces the file only once the new one is complete. On failure returns
// false and says why in *error.
bool SavePicture(const ElementPicture& picture, const QString& fileName, QString* error);
