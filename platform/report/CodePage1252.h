// The Windows-1252 code page that the older file formats (RTF fallbacks, BIFF2 to BIFF5 worksheets,
// Lotus worksheets) write their text in.
#pragma once

#include <string>

namespace report {

// The code page's byte for a Unicode code point; -1 when the code page has none.
int Cp1252Byte(char32_t codePoint);
// A UTF-8 text in the code page; a character that it lacks becomes "?".
std::string ToCp1252(const std::string& utf8);
// The code points of a UTF-8 text (a malformed byte stands for itself as a Latin-1 character).
std::u32string CodePoints(const std::string& utf8);

}  // namespace report
