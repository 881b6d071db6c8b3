#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Windows font character sets, as fonts and rich text name them.
inline constexpr std::uint8_t ANSI_CHARSET = 0;
inline constexpr std::uint8_t DEFAULT_CHARSET = 1;
inline constexpr std::uint8_t SYMBOL_CHARSET = 2;
inline constexpr std::uint8_t SHIFTJIS_CHARSET = 128;
inline constexpr std::uint8_t RUSSIAN_CHARSET = 204;

// Turns text bytes of a font character set into Unicode. Bytes that are not valid in the character set become
// U+FFFD; an unknown character set is read as Windows Western (code page 1252).
class CharsetCodec {
 public:
  static QString Decode(const QByteArray& bytes, std::uint8_t charset);
  // The iconv name of the character set's code page.
  static const char* CodePageName(std::uint8_t charset);
};
