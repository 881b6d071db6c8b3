#pragma once

#include <cstddef>
#include <cstdint>

// Text assembled in a fixed buffer without allocating, for code that runs in a signal handler. Appends that do not
// fit are cut; the text stays zero-terminated.
class FixedText {
 public:
  FixedText(char* buffer, std::size_t capacity);

  FixedText& Append(const char* text);
  FixedText& Append(const char* text, std::size_t length);
  FixedText& AppendDecimal(std::int64_t value);
  FixedText& AppendHex(std::uint64_t value);
  // The text with '&', '<', '>', '"' and '\'' written as XML entities and control characters dropped.
  FixedText& AppendXmlEscaped(const char* text);

  const char* Data() const { return m_buffer; }
  std::size_t Length() const { return m_length; }
  bool Truncated() const { return m_truncated; }

 private:
  char* m_buffer;
  std::size_t m_capacity;
  std::size_t m_length = 0;
  bool m_truncated = false;
};
