#pragma once

// The format description of the imaging components: what a frame transform should produce.
// Implementation: externals/imaging/media/CVEKVideoFormat.

#include <QtGlobal>

#include <memory>

class IVEKVideoFormat {
 public:
  virtual ~IVEKVideoFormat() = default;
  // Back to an empty description: 0 × 0, aspect 1:1, colour space 0.
  virtual void Reset() = 0;
  virtual int GetWidth() const = 0;
  virtual void SetWidth(int width) = 0;
  virtual int GetHeight() const = 0;
  virtual void SetHeight(int height) = 0;
  virtual int GetAspectX() const = 0;
  virtual void SetAspectX(int aspectX) = 0;
  virtual int GetAspectY() const = 0;
  virtual void SetAspectY(int aspectY) = 0;
  virtual quint32 GetColorSpace() const = 0;
  virtual void SetColorSpace(quint32 colorSpace) = 0;
};

using IVEKVideoFormatPtr = std::shared_ptr<IVEKVideoFormat>;
