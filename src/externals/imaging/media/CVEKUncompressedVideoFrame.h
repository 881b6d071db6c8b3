#pragma once

// An uncompressed picture frame of the media components (see externals/activexctrls/VEKMediaCore3.h for the
// conventions). The buffer comes from the pixel buffer pool, so large frames (the editor's picture without effects)
// do not page in fresh memory each time.

#include "externals/activexctrls/VEKMediaCore3.h"

#include <opencv2/core.hpp>

class CVEKUncompressedVideoFrame : public IVEKUncompressedVideoFrame {
 public:
  static std::shared_ptr<CVEKUncompressedVideoFrame> Create() { return std::make_shared<CVEKUncompressedVideoFrame>(); }

  double GetTimeStamp() const override { return m_timeStamp; }
  void SetTimeStamp(double timeStamp) override { m_timeStamp = timeStamp; }
  double GetDuration() const override { return m_duration; }
  void SetDuration(double duration) override { m_duration = duration; }

  int GetWidth() const override { return m_width; }
  void SetWidth(int width) override { m_width = width; }
  int GetHeight() const override { return m_height; }
  void SetHeight(int height) override { m_height = height; }
  int GetAspectX() const override { return m_aspectX; }
  void SetAspectX(int aspectX) override { m_aspectX = aspectX; }
  int GetAspectY() const override { return m_aspectY; }
  void SetAspectY(int aspectY) override { m_aspectY = aspectY; }
  int GetInterlace() const override { return m_interlace; }
  void SetInterlace(int interlace) override { m_interlace = interlace; }
  quint32 GetColorSpace() const override { return m_colorSpace; }
  void SetColorSpace(quint32 colorSpace) override { m_colorSpace = colorSpace; }
  void UpdateLayout() override;

  int GetStride(int plane) const override { return plane == 0 ? m_stride : 0; }
  void SetStride(int plane, int stride) override;
  qint64 GetBufferSize(int plane) const override { return plane == 0 ? m_size : 0; }
  uchar* GetBuffer(int plane) override { return plane == 0 && m_size > 0 ? m_buffer.data : nullptr; }
  const uchar* GetBuffer(int plane) const override { return plane == 0 && m_size > 0 ? m_buffer.data : nullptr; }
  bool AllocateBuffer(qint64 size) override;

  // As AllocateBuffer, without clearing: for callers that write every byte.
  bool AllocateUninitialisedBuffer(qint64 size);

  // Bytes per row of a colour space at a width (4-byte aligned for RGB24); 0 for an unknown colour space.
  static int StrideFor(quint32 colorSpace, int width);

 private:
  double m_timeStamp = 0.0;
  double m_duration = 0.0;
  int m_width = 0;
  int m_height = 0;
  int m_aspectX = 1;
  int m_aspectY = 1;
  int m_interlace = 0;
  quint32 m_colorSpace = 0;
  int m_stride = 0;
  qint64 m_size = 0;
  cv::Mat m_buffer;
};
