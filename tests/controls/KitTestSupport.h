#pragma once
// Picture files written at run time, and a shown, active form to put controls on.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/vcl/Forms.h"

namespace kittest {

// The folder the test pictures go to; made on first use, removed when the tests end.
std::string TempPath(const std::string& Name);

// A 24-bit BMP of Width x Height whose pixel (x, y) has colour At(x, y).
void WriteBmp(const std::string& Path, int Width, int Height,
              const std::function<TColor(int X, int Y)>& At);
// A strip in which every pixel tells where it came from: red = column, green = row, blue =
// Tag. A control showing it can be read back to the exact column on screen.
std::string WriteStrip(const std::string& Name, int Width, int Height, int Tag);
void WriteBytes(const std::string& Path, const std::string& Bytes);

constexpr TColor FormColour = RGB(1, 2, 3);

// Each test gets a fresh form, shown and active, and the pointer far away from it.
class KitForm : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TForm* Form = nullptr;
};

}  // namespace kittest
