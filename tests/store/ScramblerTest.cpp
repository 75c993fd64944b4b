#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>

#include "store/PaswFunc.h"

namespace {

using namespace std::string_literals;

// The expectations below are written out for this block length.
static_assert(ScrambleBlockLength == 7);

struct ScrambleCase {
  const char* Name;
  std::string Text;
  std::string Scrambled;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ScrambleCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class ScrambleTable : public testing::TestWithParam<ScrambleCase> {};

TEST_P(ScrambleTable, ReversesEachBlockAndTheRest) {
  const ScrambleCase& c = GetParam();
  EXPECT_EQ(ScrambleText(c.Text), c.Scrambled);
  EXPECT_EQ(ScrambleText(c.Scrambled), c.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Scrambler, ScrambleTable,
    testing::Values(ScrambleCase{"Empty", "", ""}, ScrambleCase{"OneByte", "a", "a"},
                    ScrambleCase{"ShorterThanBlock", "abc", "cba"},
                    ScrambleCase{"OneBlock", "abcdefg", "gfedcba"},
                    ScrambleCase{"BlockPlusOne", "abcdefgh", "gfedcbah"},
                    // Two blocks and an odd rest of three: its middle byte y stays in place.
                    ScrambleCase{"TwoBlocksOddRest", "abcdefghijklmnxyz", "gfedcbanmlkjihzyx"},
                    ScrambleCase{"TwoBlocksEvenRest", "abcdefghijklmnwxyz", "gfedcbanmlkjihzyxw"},
                    ScrambleCase{"CrLfAndQuotes", "<p a='1'>\r\n", "1'=a p<\n\r>'"},
                    // "Железо, 'Fe'" as stored, in CP1251: letters above 127 move like any byte.
                    ScrambleCase{"Cp1251Letters", "\xC6\xE5\xEB\xE5\xE7\xEE, 'Fe'",
                                 ",\xEE\xE7\xE5\xEB\xE5\xC6'eF' "},
                    // The same word in UTF-8: the scrambler knows bytes, not letters, so a
                    // block edge may split a letter's two bytes and reverse them.
                    ScrambleCase{"Utf8LettersSplit", "Железо",
                                 "\xD0\xBB\xD0\xB5\xD0\x96\xD0\xBE\xD0\xB7\xD0\xB5"},
                    ScrambleCase{"NulAndCtrlZ", "a\0b\x1a"s, "\x1a" "b\0a"s}),
    [](const testing::TestParamInfo<ScrambleCase>& info) { return info.param.Name; });

TEST(Scrambler, StreamKeepsItsSizeAndEndsAtItsEnd) {
  TMemoryStream stream;
  const std::string text = "0123456789abcdefghij";
  stream.Write(text.data(), static_cast<std::int32_t>(text.size()));
  stream.SetPosition(3);
  ScrambleStream(stream);
  EXPECT_EQ(stream.Size(), static_cast<std::int32_t>(text.size()));
  EXPECT_EQ(stream.Position(), stream.Size());
  const std::string content(static_cast<const char*>(stream.Memory()), text.size());
  EXPECT_EQ(content, ScrambleText(text));
}

TEST(Scrambler, EmptyStreamStaysEmpty) {
  TMemoryStream stream;
  ScrambleStream(stream);
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Position(), 0);
}

TEST(Scrambler, IsItsOwnInverseOverRandomTexts) {
  std::mt19937 random(20240611);
  // Quotes, line breaks, Ctrl-Z, NUL and bytes above 127 (CP1251 letters among them).
  const std::string alphabet = "'\"\r\n\x1a<>#[]/ aZ09\xC0\xE0\xFF\xA8\xB8\x80\0"s;
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 300);
  for (int round = 0; round < 2000; ++round) {
    std::string text(static_cast<std::size_t>(round < 40 ? round : length(random)), ' ');
    for (char& c : text) c = alphabet[pick(random)];
    const std::string scrambled = ScrambleText(text);
    ASSERT_EQ(scrambled.size(), text.size());
    ASSERT_EQ(ScrambleText(scrambled), text) << "length " << text.size();
    std::string a = text, b = scrambled;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    ASSERT_EQ(a, b) << "the same bytes, only moved";
  }
}

TEST(Scrambler, LongTextRoundTrips) {
  std::string text(1 << 20, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7919 % 251);
  const std::string scrambled = ScrambleText(text);
  EXPECT_NE(scrambled, text);
  EXPECT_EQ(ScrambleText(scrambled), text);
}

}  // namespace
