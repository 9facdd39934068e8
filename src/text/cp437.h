#pragma once
// Code page 437 inside, Unicode at the edges: every byte has a glyph,
// control bytes included (0x04 a diamond, 0x07 a bullet, 0x18 an arrow).

#include <cstdint>
#include <string>

char32_t cp437ToUnicode(std::uint8_t byte);
// The byte whose glyph is cp, or -1 when code page 437 has none.
int unicodeToCp437(char32_t cp);
// UTF-8 of one code point.
std::string utf8(char32_t cp);
// UTF-8 of a code page 437 byte string, glyph by glyph.
std::string cp437ToUtf8(const std::string& bytes);
// The other way: UTF-8 text as code page 437 bytes; a character with no byte,
// or a malformed sequence, becomes '?'.
std::string utf8ToCp437(const std::string& text);
