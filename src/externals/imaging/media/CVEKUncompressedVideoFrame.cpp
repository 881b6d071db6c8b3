/*
 * Computes the row size of a single-plane frame and takes its memory from the buffer pool. Set
 * colour space, width and height, then call UpdateLayout, before allocating with a negative size,
 * which means stride times height.
 */
#include "externals/imaging/media/CVEKUncompressedVideoFrame.h"

#include "externals/imaging/pixels/BufferPool.h"

#include <cstring>
#include <limits>

int CVEKUncompressedVideoFrame::StrideFor(quint32 colorSpace, int width) {
  if (width <= 0) return 0;
  const qint64 w = width;
  qint64 stride = 0;
  switch (VEKBaseColorSpace(colorSpace)) {
    case VEKColorSpace::Gray8: stride = w; break;
    // Rounds up to a multiple of 4: width 5 needs 15 bytes and gets 16.
    case VEKColorSpace::RGB24: stride = (w * 3 + 3) & ~qint64(3); break;
    case VEKColorSpace::BGRA: stride = w * 4; break;
    case VEKColorSpace::RGBA64: stride = w * 8; break;
    default: return 0;
  }
  return stride <= std::numeric_limits<int>::max() ? int(stride) : 0;
}

void CVEKUncompressedVideoFrame::UpdateLayout() { m_stride = StrideFor(m_colorSpace, m_width); }

void CVEKUncompressedVideoFrame::SetStride(int plane, int stride) {
  if (plane == 0) m_stride = stride;
}

bool CVEKUncompressedVideoFrame::AllocateUninitialisedBuffer(qint64 size) {
  if (size < 0) size = qint64(m_stride) * m_height;
  // The buffer is a one-row matrix whose column count is an int, which limits the size.
  if (size <= 0 || size > std::numeric_limits<int>::max()) return false;
  cv::Mat buffer = vek::BufferPool::Instance().Allocate(1, int(size), CV_8UC1);
  // A failed allocation keeps the previous buffer and size.
  if (buffer.empty()) return false;
  m_buffer = buffer;
  m_size = size;
  return true;
}

bool CVEKUncompressedVideoFrame::AllocateBuffer(qint64 size) {
  if (!AllocateUninitialisedBuffer(size)) return false;
  std::memset(m_buffer.data, 0, std::size_t(m_size));
  return true;
}
