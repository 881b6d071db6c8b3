/*
 * Plain value holder for size, aspect ratio and colour space; the setters store what they are
 * given unchecked, so CVEKVideoFrameTransform does the checking when it converts.
 */
#pragma once

// The target format of a frame transform (see externals/activexctrls/VEKMediaFormatSettings3.h).

#include "externals/activexctrls/VEKMediaFormatSettings3.h"

class CVEKVideoFormat : public IVEKVideoFormat {
 public:
  static std::shared_ptr<CVEKVideoFormat> Create() { return std::make_shared<CVEKVideoFormat>(); }

  void Reset() override { *this = CVEKVideoFormat(); }
  int GetWidth() const override { return m_width; }
  void SetWidth(int width) override { m_width = width; }
  int GetHeight() const override { return m_height; }
  void SetHeight(int height) override { m_height = height; }
  int GetAspectX() const override { return m_aspectX; }
  void SetAspectX(int aspectX) override { m_aspectX = aspectX; }
  int GetAspectY() const override { return m_aspectY; }
  void SetAspectY(int aspectY) override { m_aspectY = aspectY; }
  quint32 GetColorSpace() const override { return m_colorSpace; }
  void SetColorSpace(quint32 colorSpace) override { m_colorSpace = colorSpace; }

 private:
  // A fresh or Reset format has size 0 x 0, which Convert refuses for every frame: the size must
  // be set first.
  int m_width = 0;
  int m_height = 0;
  // Being above 0, the default 1:1 replaces the source's aspect in Convert; set 0 to keep the
  // source's.
  int m_aspectX = 1;
  int m_aspectY = 1;
  quint32 m_colorSpace = 0;
};
