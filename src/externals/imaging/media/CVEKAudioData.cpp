#include "externals/imaging/media/CVEKAudioData.h"

#include <new>

bool CVEKAudioData::AllocateBuffer(qint64 size) {
  // Audio buffers are small (seconds of PCM); anything near the gigabyte is a caller's mistake.
  if (size < 0 || size > (qint64(1) << 30)) return false;
  try {
    std::vector<uchar> buffer(std::size_t(size), 0);
    m_buffer.swap(buffer);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
