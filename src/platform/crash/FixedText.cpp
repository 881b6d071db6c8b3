/*
 * Assembles zero-terminated text in a buffer the caller owns. The number and XML appends prepare
 * their pieces locally and hand them to the Append that takes a length, where the bounds check and
 * the copying happen.
 */
#include "platform/crash/FixedText.h"

#include <cstring>

FixedText::FixedText(char* buffer, std::size_t capacity) : m_buffer(buffer), m_capacity(capacity) {
  if (m_capacity > 0) m_buffer[0] = '\0';
}

FixedText& FixedText::Append(const char* text) { return text ? Append(text, std::strlen(text)) : *this; }

FixedText& FixedText::Append(const char* text, std::size_t length) {
  if (m_capacity == 0) return *this;
  // One byte stays reserved for the zero: capacity 8 holding 5 characters leaves room for 2, so
  // "abcd" adds "ab" and marks the text truncated.
  const std::size_t room = m_capacity - 1 - m_length;
  const std::size_t taken = length < room ? length : room;
  m_truncated = m_truncated || taken < length;
  std::memcpy(m_buffer + m_length, text, taken);
  m_length += taken;
  m_buffer[m_length] = '\0';
  return *this;
}

FixedText& FixedText::AppendDecimal(std::int64_t value) {
  char digits[24];
  int count = 0;
  const bool negative = value < 0;
  // Negating as unsigned keeps the lowest 64-bit value defined; negating it as a signed number
  // would overflow.
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) digits[count++] = '-';
  char ordered[24];
  for (int i = 0; i < count; ++i) ordered[i] = digits[count - 1 - i];
  return Append(ordered, static_cast<std::size_t>(count));
}

FixedText& FixedText::AppendHex(std::uint64_t value) {
  char digits[18] = {'0', 'x'};
  int count = 2;
  for (int shift = 60; shift >= 0; shift -= 4) {
    const unsigned nibble = (value >> shift) & 0xF;
    // Skips leading zeros but keeps the last nibble, so 0 gives "0x0".
    if (count == 2 && nibble == 0 && shift != 0) continue;
    digits[count++] = "0123456789abcdef"[nibble];
  }
  return Append(digits, static_cast<std::size_t>(count));
}

FixedText& FixedText::AppendXmlEscaped(const char* text) {
  for (const char* c = text; c && *c; ++c) {
    switch (*c) {
      case '&': Append("&amp;"); break;
      case '<': Append("&lt;"); break;
      case '>': Append("&gt;"); break;
      case '"': Append("&quot;"); break;
      case '\'': Append("&apos;"); break;
      default:
        // Without the cast, UTF-8 bytes from 0x80 up would be dropped where char is signed.
        if (static_cast<unsigned char>(*c) >= 0x20 || *c == '\t') Append(c, 1);
    }
  }
  return *this;
}
