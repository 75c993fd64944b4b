#include "controls/STDImage.h"

void TSTDImage::SetPictureFileName(const std::string& Value) {
  FPictureFileName = Value;
  // A missing picture is no error: whatever the control showed stays.
  if (!FileExists(Value)) return;
  Picture().LoadFromFile(Value);
  PictureChanged();
}
