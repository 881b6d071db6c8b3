#pragma once

#include <QByteArray>
#include <cstdint>

// What one start hands to the running instance's window: a number the receiver may ignore and a block of bytes
// (for the program's own hand-off, a zero-terminated text; `cbData` counts the zero).
struct CopyData {
  std::uint32_t dwData = 0;
  QByteArray lpData;
  std::uint32_t cbData() const { return static_cast<std::uint32_t>(lpData.size()); }
};
