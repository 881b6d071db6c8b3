/*
 * Turns a frame into another colour space without scaling. SetTargetFormat stores the wanted
 * format; Convert checks the source against it, lays out a new frame and fills it row by row. Rows
 * whose base colour space already matches are copied, while the others go through ToBgraRow into a
 * scratch row and out again through FromBgraRow.
 */
#include "externals/imaging/media/CVEKVideoFrameTransform.h"

#include "externals/imaging/media/CVEKUncompressedVideoFrame.h"

#include <cstring>
#include <vector>

namespace {

// A positive stride for one pixel is the test for support. Both switches below treat whatever has
// no case of its own as RGBA64, so a colour space newly accepted by StrideFor needs a case in
// each.
bool IsKnown(quint32 colorSpace) { return CVEKUncompressedVideoFrame::StrideFor(colorSpace, 1) > 0; }

// Everything passes through one BGRA row: exact for 8-bit data, and 16-bit to 16-bit is copied unchanged.
void ToBgraRow(const uchar* src, quint32 colorSpace, int width, uchar* bgra) {
  switch (VEKBaseColorSpace(colorSpace)) {
    case VEKColorSpace::Gray8:
      for (int x = 0; x < width; ++x, bgra += 4) bgra[0] = bgra[1] = bgra[2] = src[x], bgra[3] = 255;
      break;
    case VEKColorSpace::RGB24:
      for (int x = 0; x < width; ++x, src += 3, bgra += 4) bgra[0] = src[0], bgra[1] = src[1], bgra[2] = src[2], bgra[3] = 255;
      break;
    case VEKColorSpace::BGRA:
      std::memcpy(bgra, src, std::size_t(width) * 4);
      break;
    default: {  // RGBA64
      const auto* words = reinterpret_cast<const quint16*>(src);
      for (int x = 0; x < width; ++x, words += 4, bgra += 4) {
        // Adding 32767, half the divisor, rounds to nearest: 32768 gives 8388607 / 65535 = 128.
        // The largest sum, 16744192, fits 32 bits. Words run R, G, B, A, hence the swapped
        // indices.
        bgra[0] = uchar((words[2] * 255u + 32767u) / 65535u);
        bgra[1] = uchar((words[1] * 255u + 32767u) / 65535u);
        bgra[2] = uchar((words[0] * 255u + 32767u) / 65535u);
        bgra[3] = uchar((words[3] * 255u + 32767u) / 65535u);
      }
    }
  }
}

void FromBgraRow(const uchar* bgra, quint32 colorSpace, int width, uchar* dst) {
  switch (VEKBaseColorSpace(colorSpace)) {
    case VEKColorSpace::Gray8:
      // The weights add up to 10000 and the 5000 rounds, so a grey pixel keeps its value and pure
      // green gives (7152 * 255 + 5000) / 10000 = 182. Alpha is dropped.
      for (int x = 0; x < width; ++x, bgra += 4)
        dst[x] = uchar((2126 * bgra[2] + 7152 * bgra[1] + 722 * bgra[0] + 5000) / 10000);
      break;
    case VEKColorSpace::RGB24:
      for (int x = 0; x < width; ++x, bgra += 4, dst += 3) dst[0] = bgra[0], dst[1] = bgra[1], dst[2] = bgra[2];
      break;
    case VEKColorSpace::BGRA:
      std::memcpy(dst, bgra, std::size_t(width) * 4);
      break;
    default: {  // RGBA64
      auto* words = reinterpret_cast<quint16*>(dst);
      for (int x = 0; x < width; ++x, bgra += 4, words += 4) {
        // 257 stretches 0..255 over the full 0..65535 (255 * 257 = 65535), and ToBgraRow turns
        // each such value back into the same byte.
        words[0] = quint16(bgra[2] * 257);
        words[1] = quint16(bgra[1] * 257);
        words[2] = quint16(bgra[0] * 257);
        words[3] = quint16(bgra[3] * 257);
      }
    }
  }
}

}  // namespace

// The format is stored even when this returns false; Convert then refuses every frame until a
// known colour space is set.
bool CVEKVideoFrameTransform::SetTargetFormat(const IVEKVideoFormat& format) {
  m_target.SetWidth(format.GetWidth());
  m_target.SetHeight(format.GetHeight());
  m_target.SetAspectX(format.GetAspectX());
  m_target.SetAspectY(format.GetAspectY());
  m_target.SetColorSpace(format.GetColorSpace());
  return IsKnown(format.GetColorSpace());
}

bool CVEKVideoFrameTransform::Convert(const IVEKMediaDataPtr& media, IVEKMediaDataPtr& result) {
  const MediaFramePtr source = QueryFrame(media);  // taken before clearing: `media` may be `result` itself
  result.reset();
  if (!source || !IsKnown(m_target.GetColorSpace()) || !IsKnown(source->GetColorSpace())) return false;
  const int width = source->GetWidth(), height = source->GetHeight();
  const int sourceStride = source->GetStride(0);
  if (width < 1 || height < 1 || width != m_target.GetWidth() || height != m_target.GetHeight()) return false;
  if (sourceStride < CVEKUncompressedVideoFrame::StrideFor(source->GetColorSpace(), width)) return false;
  // The loop below addresses rows by the source's own stride, so the buffer must hold that stride
  // for the full height; qint64 keeps the product from overflowing int.
  if (!source->GetBuffer(0) || source->GetBufferSize(0) < qint64(sourceStride) * height) return false;

  auto frame = CVEKUncompressedVideoFrame::Create();
  frame->SetWidth(width);
  frame->SetHeight(height);
  // Each aspect value falls back to the source's on its own when the target's is 0 or less.
  frame->SetAspectX(m_target.GetAspectX() > 0 ? m_target.GetAspectX() : source->GetAspectX());
  frame->SetAspectY(m_target.GetAspectY() > 0 ? m_target.GetAspectY() : source->GetAspectY());
  frame->SetColorSpace(m_target.GetColorSpace());
  frame->SetTimeStamp(source->GetTimeStamp());
  frame->SetDuration(source->GetDuration());
  frame->UpdateLayout();
  if (!frame->AllocateUninitialisedBuffer(-1)) return false;

  const int targetStride = frame->GetStride(0);
  const bool same = VEKBaseColorSpace(source->GetColorSpace()) == VEKBaseColorSpace(m_target.GetColorSpace());
  const int rowBytes = CVEKUncompressedVideoFrame::StrideFor(m_target.GetColorSpace(), width);
  std::vector<uchar> bgra(same ? 0 : std::size_t(width) * 4);
  for (int y = 0; y < height; ++y) {
    const uchar* from = source->GetBuffer(0) + qint64(y) * sourceStride;
    uchar* to = frame->GetBuffer(0) + qint64(y) * targetStride;
    if (same) {
      std::memcpy(to, from, std::size_t(rowBytes));
    } else {
      ToBgraRow(from, source->GetColorSpace(), width, bgra.data());
      FromBgraRow(bgra.data(), m_target.GetColorSpace(), width, to);
    }
    // The buffer was allocated uninitialised, so bytes beyond the row's own would otherwise hold
    // leftover memory.
    if (targetStride > rowBytes) std::memset(to + rowBytes, 0, std::size_t(targetStride - rowBytes));
  }
  result = frame;
  return true;
}
