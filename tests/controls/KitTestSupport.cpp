/*
 * Makes the picture files and the form that the control tests run on. WriteStrip builds a path in
 * one temporary folder and hands WriteBmp a colour function that encodes each pixel's position;
 * WriteBmp assembles the whole file in memory with PutLE and passes it to WriteBytes. KitForm
 * shows and activates its form before a test, then frees it and turns errors caught by the test
 * layer into failures.
 */
#include "KitTestSupport.h"

#include <filesystem>

#include "TestFiles.h"
#include "platform/vcl/testing/VclTest.h"

namespace kittest {
namespace {

// Removed with everything in it when the test program ends.
std::filesystem::path Folder() {
  static const testsupport::TempFolder folder("pelorin-kit-tests");
  return folder.Path();
}

// Appends the low Bytes bytes of Value, lowest first: 2835 is 0x0B13, so four bytes come out as 13
// 0B 00 00.
void PutLE(std::string& Out, unsigned long Value, int Bytes) {
  for (int i = 0; i < Bytes; ++i) Out += static_cast<char>((Value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string TempPath(const std::string& Name) {
  return (Folder() / Name).string();
}

void WriteBmp(const std::string& Path, int Width, int Height,
              const std::function<TColor(int X, int Y)>& At) {
  // Rounds the row up to a multiple of 4: 70 pixels take 210 bytes and get a stride of 212, while
  // 68 pixels take 204 and need no padding.
  const int stride = (Width * 3 + 3) / 4 * 4;
  const unsigned long imageSize =
      static_cast<unsigned long>(stride) * static_cast<unsigned long>(Height);
  std::string file = "BM";
  // The two headers take 14 + 40 = 54 bytes, and the pixels start right after them.
  PutLE(file, 54 + imageSize, 4);
  PutLE(file, 0, 4);
  PutLE(file, 54, 4);
  PutLE(file, 40, 4);
  PutLE(file, static_cast<unsigned long>(Width), 4);
  PutLE(file, static_cast<unsigned long>(Height), 4);
  PutLE(file, 1, 2);
  PutLE(file, 24, 2);
  PutLE(file, 0, 4);
  PutLE(file, imageSize, 4);
  PutLE(file, 2835, 4);
  PutLE(file, 2835, 4);
  PutLE(file, 0, 4);
  PutLE(file, 0, 4);
  // Rows bottom first, each pixel blue, green, red, each row padded to four bytes.
  for (int y = Height - 1; y >= 0; --y) {
    for (int x = 0; x < Width; ++x) {
      const TColor c = At(x, y);
      file += static_cast<char>(GetBValue(c));
      file += static_cast<char>(GetGValue(c));
      file += static_cast<char>(GetRValue(c));
    }
    file.append(static_cast<std::size_t>(stride - Width * 3), '\0');
  }
  WriteBytes(Path, file);
}

std::string WriteStrip(const std::string& Name, int Width, int Height, int Tag) {
  const std::string path = TempPath(Name);
  // A colour channel is one byte, so positions read back exactly only up to column and row 255.
  WriteBmp(path, Width, Height, [Tag](int X, int Y) { return RGB(X, Y, Tag); });
  return path;
}

void WriteBytes(const std::string& Path, const std::string& Bytes) {
  testsupport::WriteFile(Path, Bytes);
}

void KitForm::SetUp() {
  // Moved away before the form appears, so that no control starts out under the pointer.
  vcltest::MoveToScreen({-1000, -1000});
  Form = CreateComponent<TForm>(Application);
  Form->SetBorderStyle(bsNone);
  Form->SetBounds(40, 30, 520, 520);
  Form->SetColor(FormColour);
  Form->Show();
  vcltest::Activate(Form);
}

void KitForm::TearDown() {
  Form->Free();
  vcltest::MoveToScreen({-1000, -1000});
  for (const std::string& error : vcltest::TakeErrors())
    ADD_FAILURE() << "error escaped a handler: " << error;
}

}  // namespace kittest
