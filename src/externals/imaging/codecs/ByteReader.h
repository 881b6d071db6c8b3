#pragma once

// Bounds-checked reading of little- and big-endian fields from a file held in memory. Every read past the end
// yields 0 and marks the reader as failed, so parsers check Ok() once after a group of reads instead of before each.

#include <QByteArray>

#include <cstdint>
#include <cstring>

namespace vek {

class ByteReader {
 public:
  explicit ByteReader(const QByteArray& data)
      : m_data(reinterpret_cast<const std::uint8_t*>(data.constData())), m_size(std::size_t(data.size())) {}
  ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

  bool Ok() const { return m_ok; }
  std::size_t Size() const { return m_size; }
  std::size_t Position() const { return m_position; }
  std::size_t Remaining() const { return m_position <= m_size ? m_size - m_position : 0; }
  const std::uint8_t* Data() const { return m_data; }
  const std::uint8_t* Current() const { return m_data + std::min(m_position, m_size); }

  void Seek(std::size_t position) {
    if (position > m_size) {
      m_ok = false;
      m_position = m_size;
    } else {
      m_position = position;
    }
  }
  void Skip(std::size_t count) { Seek(count <= Remaining() ? m_position + count : m_size + 1); }

  std::uint8_t U8() { return Has(1) ? m_data[m_position++] : 0; }
  std::uint16_t U16Le() { return std::uint16_t(Le(2)); }
  std::uint32_t U32Le() { return std::uint32_t(Le(4)); }
  std::int16_t S16Le() { return std::int16_t(Le(2)); }
  std::int32_t S32Le() { return std::int32_t(Le(4)); }
  std::uint16_t U16Be() { return std::uint16_t(Be(2)); }
  std::uint32_t U32Be() { return std::uint32_t(Be(4)); }

  // Copies `count` bytes; false (nothing copied) when they are not there.
  bool Read(void* out, std::size_t count) {
    if (!Has(count)) return false;
    std::memcpy(out, m_data + m_position, count);
    m_position += count;
    return true;
  }

 private:
  bool Has(std::size_t count) {
    if (m_ok && count <= Remaining()) return true;
    m_ok = false;
    return false;
  }
  std::uint64_t Le(int bytes) {
    if (!Has(std::size_t(bytes))) return 0;
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | m_data[m_position + std::size_t(i)];
    m_position += std::size_t(bytes);
    return value;
  }
  std::uint64_t Be(int bytes) {
    if (!Has(std::size_t(bytes))) return 0;
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | m_data[m_position + std::size_t(i)];
    m_position += std::size_t(bytes);
    return value;
  }

  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_position = 0;
  bool m_ok = true;
};

// Little-endian field writers for the encoders.
inline void PutU8(QByteArray& out, unsigned value) { out.append(char(value & 0xFF)); }
inline void PutU16Le(QByteArray& out, unsigned value) {
  PutU8(out, value);
  PutU8(out, value >> 8);
}
inline void PutU32Le(QByteArray& out, std::uint32_t value) {
  PutU16Le(out, value & 0xFFFF);
  PutU16Le(out, value >> 16);
}
inline void PutU16Be(QByteArray& out, unsigned value) {
  PutU8(out, value >> 8);
  PutU8(out, value);
}
inline void PutU32Be(QByteArray& out, std::uint32_t value) {
  PutU16Be(out, value >> 16);
  PutU16Be(out, value & 0xFFFF);
}

}  // namespace vek
