#pragma once
// The platform's picture control with a file name property that loads a bitmap.

#include "platform/vcl/ExtCtrls.h"

class TSTDImage : public TImage {
 public:
  explicit TSTDImage(TComponent* AOwner) : TImage(AOwner) {}
  const std::string& PictureFileName() const { return FPictureFileName; }
  void SetPictureFileName(const std::string& Value);

 private:
  std::string FPictureFileName;
};
