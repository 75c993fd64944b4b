#pragma once
// The text of a page file: its bytes read in the charset the page names.

#include <string>

// Text of a page file in UTF-8: the charset its meta tag names, windows-1251 otherwise.
std::string DecodePage(const std::string& Bytes);

// Bytes in the named charset (lower case) as UTF-8, malformed sequences replaced; false when
// the charset is not known. The toolkit's text codecs do it (qt/QtCharsets.cpp).
bool DecodeCharset(const std::string& Bytes, const std::string& Charset, std::string& Text);
