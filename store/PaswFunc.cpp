/*
 * Reverses a stream's bytes in place, block by block; ScrambleText runs a string through a
 * temporary stream to reuse the same code.
 */
#include "store/PaswFunc.h"

#include <algorithm>
#include <array>

namespace {

void ReverseNext(TMemoryStream& Stream, std::int32_t Count) {
  std::array<char, ScrambleBlockLength> buffer;
  Stream.Read(buffer.data(), Count);
  std::reverse(buffer.begin(), buffer.begin() + Count);
  // Read moved the position past the block; stepping back lets Write overwrite it and end at the
  // next one.
  Stream.Seek(-Count, soCurrent);
  Stream.Write(buffer.data(), Count);
}

}  // namespace

void ScrambleStream(TMemoryStream& Stream) {
  Stream.SetPosition(0);
  const std::int32_t size = Stream.Size();
  for (std::int32_t block = 0; block < size / ScrambleBlockLength; ++block)
    ReverseNext(Stream, ScrambleBlockLength);
  // With nine bytes, "abcdefghi" becomes "gfedcbaih".
  ReverseNext(Stream, size % ScrambleBlockLength);
}

std::string ScrambleText(const std::string& Text) {
  TMemoryStream stream;
  stream.Write(Text.data(), static_cast<std::int32_t>(Text.size()));
  ScrambleStream(stream);
  std::string result = Text;
  stream.SetPosition(0);
  stream.Read(result.data(), stream.Size());
  return result;
}
