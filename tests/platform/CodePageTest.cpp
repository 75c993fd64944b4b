// Decoding UTF-8 that is not well formed, and the code page 1251 conversions over it.

#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/CodePage1251.h"
#include "platform/vcl/SysUtils.h"

namespace {

struct DecodeCase {
  const char* Name;
  std::string Bytes;
  std::u32string Decoded;  // one U+FFFD for each byte that starts no well-formed sequence
  std::string Cp1251;      // '?' for each of those, and for what the code page lacks
};

void PrintTo(const DecodeCase& C, std::ostream* Out) {
  *Out << C.Name;
}

class Utf8Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, TakesOnlyTheShortestFormOfAScalarValue) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(Utf8ToUtf32(c.Bytes), c.Decoded);
  // What cannot be decoded cannot come back as a character of the code page either.
  EXPECT_EQ(Utf8ToCp1251(c.Bytes), c.Cp1251);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decoding,
    ::testing::Values(
        DecodeCase{"WellFormed", "a\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80",
                   U"a\u0416\u20AC\U0001F600", "a\xC6\x88?"},
        DecodeCase{"OverlongSlashInTwoBytes", "\xC0\xAF", U"\uFFFD\uFFFD", "??"},
        DecodeCase{"OverlongSlashInThreeBytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD", "???"},
        DecodeCase{"OverlongInFourBytes", "\xF0\x8F\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD", "????"},
        DecodeCase{"HighSurrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", "???"},
        DecodeCase{"LowSurrogateFoundByTheFuzzer", "\xED\xAA\x8A\x86", U"\uFFFD\uFFFD\uFFFD\uFFFD",
                   "????"},
        DecodeCase{"PastTheLastCodePoint", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", "????"},
        DecodeCase{"LastCodePoint", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", "?"},
        DecodeCase{"CutShort", "\xD0", U"\uFFFD", "?"},
        DecodeCase{"ContinuationAlone", "\x80x", U"\uFFFDx", "?x"},
        DecodeCase{"LeadWithoutContinuation", "\xE2\x82x", U"\uFFFD\uFFFDx", "??x"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Utf8Encoding, WritesU_FFFDForWhatHasNoEncoding) {
  EXPECT_EQ(Utf32ToUtf8(U"a"), "a");
  EXPECT_EQ(Utf32ToUtf8(std::u32string{0xD800, 0xDFFF, 0x110000, 0x7FFFFFFF}),
            "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(Utf32ToUtf8(U"\U0010FFFF"), "\xF4\x8F\xBF\xBF");
}

// Every character of the code page: its small letters become their capitals, anything else
// (capitals, digits, signs, the micro sign, the number sign) stays as it is.
TEST(AnsiUpperCase, RaisesEverySmallLetterOfTheCodePageAndNothingElse) {
  const std::u32string small =
      U"abcdefghijklmnopqrstuvwxyzабвгдеёжзийклмнопрстуфхцчшщъыьэюяђѓєѕіїјљњћќўџґ";
  const std::u32string capital =
      U"ABCDEFGHIJKLMNOPQRSTUVWXYZАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЂЃЄЅІЇЈЉЊЋЌЎЏҐ";
  ASSERT_EQ(small.size(), capital.size());
  ASSERT_EQ(Utf8ToCp1251(Utf32ToUtf8(small)).find('?'), std::string::npos);
  for (int byte = 1; byte < 256; ++byte) {
    const std::string one = Cp1251ToUtf8(std::string(1, static_cast<char>(byte)));
    const std::u32string decoded = Utf8ToUtf32(one);
    ASSERT_EQ(decoded.size(), 1u) << "byte " << byte;
    const std::size_t at = small.find(decoded[0]);
    const std::string expected =
        at == std::u32string::npos ? one : Utf32ToUtf8(std::u32string(1, capital[at]));
    EXPECT_EQ(AnsiUpperCase(one), expected) << "byte " << byte;
  }
  EXPECT_EQ(AnsiUpperCase("Железо, 'Fe' №26, µ"), "ЖЕЛЕЗО, 'FE' №26, µ");
  EXPECT_EQ(AnsiUpperCase(""), "");
}

// Each case against its expected answer and against the copies it saves making.
TEST(AnsiStartsText, ComparesTheBeginningAsUpperCasedCopiesWould) {
  const struct {
    const char* SubText;
    const char* Text;
    bool Starts;
  } cases[] = {
      {"", "Бор", true},
      {"", "", true},
      {"б", "Бор", true},
      {"БОР", "бор", true},
      {"бОр", "Борий", true},
      {"бор", "Бо", false},
      {"ор", "Бор", false},
      {"б", "", false},
      {"ё", "Ёж", true},
      {"е", "Ёж", false},
      {"kal", "Kalium", true},
      {"ї", "Їжак", true},
      {"№", "№26", true},
      {"\xD0", "\xD0\xB1", false},
      {"\xEF\xBF\xBD", "\xD0 x", true},
      {"\xD0\xB1", "\xD0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiStartsText(c.SubText, c.Text), c.Starts) << c.SubText << " / " << c.Text;
    EXPECT_EQ(AnsiStartsText(c.SubText, c.Text),
              AnsiUpperCase(c.Text).starts_with(AnsiUpperCase(c.SubText)))
        << c.SubText << " / " << c.Text;
  }
}

}  // namespace
