#pragma once

// The media objects of the imaging components: every picture handed between the components and the system is one
// of these. Objects are shared (std::shared_ptr stands in for the components' reference counting: whoever holds a
// pointer holds a reference); "asking an object for an interface" is QueryFrame / QueryAudio (null when the object
// is not of that kind).
//
// Uncompressed frames:
// - one plane; rows BOTTOM-UP (the first row in the buffer is the bottom row of the picture);
// - colour space VEKColorSpace::BGRA (0x40) is 32 bits per pixel in the byte order blue, green, red, alpha with a
//   stride of width × 4; the flag bit kVEKOwnFrameFlag (0x80000000) marks frames the system made itself and is
//   ignored when comparing colour spaces;
// - a frame owns its buffer; the buffer lives as long as the frame.
// Implementations: externals/imaging/media (CVEKUncompressedVideoFrame, CVEKVideoFrameTransform, CVEKAudioData).

#include "externals/activexctrls/VEKMediaFormatSettings3.h"

#include <QMetaType>
#include <QtGlobal>

#include <memory>

// Colour spaces of uncompressed frames (without the flag bit).
namespace VEKColorSpace {
constexpr quint32 Gray8 = 0x08;    // one byte per pixel
constexpr quint32 RGB24 = 0x18;    // bytes blue, green, red (the order of 24-bit bitmaps); stride rounded up to 4
constexpr quint32 BGRA = 0x40;     // bytes blue, green, red, alpha
constexpr quint32 RGBA64 = 0x100;  // 16-bit words red, green, blue, alpha
}  // namespace VEKColorSpace

constexpr quint32 kVEKOwnFrameFlag = 0x80000000u;
constexpr quint32 VEKBaseColorSpace(quint32 colorSpace) { return colorSpace & ~kVEKOwnFrameFlag; }

class IVEKMediaData {
 public:
  virtual ~IVEKMediaData() = default;
  virtual double GetTimeStamp() const = 0;
  virtual void SetTimeStamp(double timeStamp) = 0;
  virtual double GetDuration() const = 0;
  virtual void SetDuration(double duration) = 0;
};

class IVEKUncompressedVideoFrame : public IVEKMediaData {
 public:
  virtual int GetWidth() const = 0;
  virtual void SetWidth(int width) = 0;
  virtual int GetHeight() const = 0;
  virtual void SetHeight(int height) = 0;
  virtual int GetAspectX() const = 0;
  virtual void SetAspectX(int aspectX) = 0;
  virtual int GetAspectY() const = 0;
  virtual void SetAspectY(int aspectY) = 0;
  // The frame property after the aspect ratio: 0 for a progressive picture (the only kind the system makes).
  virtual int GetInterlace() const = 0;
  virtual void SetInterlace(int interlace) = 0;
  virtual quint32 GetColorSpace() const = 0;
  virtual void SetColorSpace(quint32 colorSpace) = 0;
  // Sets the stride of plane 0 from the width and the colour space (the operation after the colour space).
  virtual void UpdateLayout() = 0;

  virtual int GetStride(int plane) const = 0;  // bytes per row; 0 for a plane the frame does not have
  virtual void SetStride(int plane, int stride) = 0;
  virtual qint64 GetBufferSize(int plane) const = 0;
  virtual uchar* GetBuffer(int plane) = 0;
  virtual const uchar* GetBuffer(int plane) const = 0;
  // A new, zero-filled buffer for plane 0 of `size` bytes, or of stride × height for -1. False when the size is
  // impossible or the memory is not there; the previous buffer is then kept.
  virtual bool AllocateBuffer(qint64 size) = 0;
};

class IVEKVideoFrameTransform {
 public:
  virtual ~IVEKVideoFrameTransform() = default;
  // The format of the frames Convert makes (copied; later changes to `format` do not reach the transform).
  virtual bool SetTargetFormat(const IVEKVideoFormat& format) = 0;
  // A new frame in the target format with the source's pixels. False (result cleared) when the source is not an
  // uncompressed frame, its buffer does not match its format, or the sizes differ (no scaling).
  virtual bool Convert(const std::shared_ptr<IVEKMediaData>& source, std::shared_ptr<IVEKMediaData>& result) = 0;
};

class IVEKAudioData : public IVEKMediaData {
 public:
  virtual qint64 GetBufferSize() const = 0;
  virtual uchar* GetBuffer() = 0;
  virtual const uchar* GetBuffer() const = 0;
  // A new zero-filled buffer; false when the memory is not there.
  virtual bool AllocateBuffer(qint64 size) = 0;
};

using IVEKMediaDataPtr = std::shared_ptr<IVEKMediaData>;
using MediaFramePtr = std::shared_ptr<IVEKUncompressedVideoFrame>;
using IVEKAudioDataPtr = std::shared_ptr<IVEKAudioData>;

inline MediaFramePtr QueryFrame(const IVEKMediaDataPtr& media) {
  return std::dynamic_pointer_cast<IVEKUncompressedVideoFrame>(media);
}
inline IVEKAudioDataPtr QueryAudio(const IVEKMediaDataPtr& media) {
  return std::dynamic_pointer_cast<IVEKAudioData>(media);
}

Q_DECLARE_METATYPE(IVEKMediaDataPtr)
Q_DECLARE_METATYPE(MediaFramePtr)
