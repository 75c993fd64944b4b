#pragma once
// Conversions between the program's UTF-8 text and Windows code page 1251, the stored form
// of the article sources and of the articles kept in the database.

#include <string>

std::string Cp1251ToUtf8(const std::string& bytes);
// Characters the code page cannot hold become '?'.
std::string Utf8ToCp1251(const std::string& text);

std::u32string Utf8ToUtf32(const std::string& text);
// Decodes the UTF-8 sequence at s[i] and moves i past it; a malformed byte decodes alone, as
// U+FFFD. i must be less than s.size().
char32_t NextCodePoint(const std::string& s, std::size_t& i);
std::string Utf32ToUtf8(const std::u32string& text);
