// Any bytes as a stored article: unscrambling keeps every byte and the length, scrambling
// the result gives the stored bytes back, and the article window's conversion of the text
// for display copes with whatever comes out.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/vcl/CodePage1251.h"
#include "platform/vcl/MemoryStream.h"
#include "platform/vcl/SysUtils.h"
#include "store/PaswFunc.h"

using fuzzsupport::Check;

namespace {

// Each whole block from the start reversed, then the rest as a block of its own.
std::string ReversedBlocks(const std::string& Text) {
  std::string out = Text;
  for (std::size_t from = 0; from < out.size(); from += ScrambleBlockLength) {
    const std::size_t to = std::min(out.size(), from + ScrambleBlockLength);
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(from),
                 out.begin() + static_cast<std::ptrdiff_t>(to));
  }
  return out;
}

std::array<std::size_t, 256> ByteCounts(const std::string& Text) {
  std::array<std::size_t, 256> counts{};
  for (unsigned char c : Text) ++counts[c];
  return counts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string stored(reinterpret_cast<const char*>(Data), Size);
  const std::string text = ScrambleText(stored);
  Check(text.size() == stored.size(), "unscrambling changed the length");
  Check(ByteCounts(text) == ByteCounts(stored), "unscrambling changed a byte value");
  Check(text == ReversedBlocks(stored), "the blocks are not reversed in place");
  Check(ScrambleText(text) == stored, "scrambling the unscrambled text does not restore it");

  TMemoryStream stream;
  stream.Write(stored.data(), static_cast<std::int32_t>(stored.size()));
  stream.SetPosition(static_cast<std::int32_t>(stored.size() / 2));
  ScrambleStream(stream);
  Check(stream.Size() == static_cast<std::int32_t>(stored.size()), "the stream changed size");
  Check(stream.Position() == stream.Size(), "the stream is not left at its end");
  Check(stored.empty() ||
            std::string(static_cast<const char*>(stream.Memory()), stored.size()) == text,
        "the stream and the text scramble differently");

  // What the article window hands to the view.
  const std::string page =
      ReplaceAll(Cp1251ToUtf8(text), "#[PathElementIMG]", "/opt/Пелорин/elem/");
  Check(page.size() >= text.size(), "the page lost text");
  return 0;
}
