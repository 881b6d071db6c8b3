#pragma once

#include <QImage>
#include <functional>

#include "platform/Geometry.h"
#include "platform/skin/TspPngImage.h"

class QPainter;

// The class library's picture base as the item views use it: drawn stretched into a rectangle, sized, and with a
// change event for whoever shows it.
class TGraphic {
 public:
  virtual ~TGraphic() = default;
  virtual void Draw(QPainter& painter, const TRect& rect) const = 0;
  virtual bool GetEmpty() const = 0;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual void SetWidth(int width) = 0;
  virtual void SetHeight(int height) = 0;

  std::function<void(TGraphic* Sender)> OnChange;

 protected:
  void Changed() {
    if (OnChange) OnChange(this);
  }
};

// A plain bitmap.
class TBitmapGraphic : public TGraphic {
 public:
  void Draw(QPainter& painter, const TRect& rect) const override;
  bool GetEmpty() const override { return m_image.isNull() || m_image.width() == 0 || m_image.height() == 0; }
  int GetWidth() const override { return m_image.width(); }
  int GetHeight() const override { return m_image.height(); }
  void SetWidth(int width) override;
  void SetHeight(int height) override;
  const QImage& Image() const { return m_image; }
  void Assign(const QImage& image);

 private:
  QImage m_image;
};

// A PNG picture of the skin pack.
class TPngGraphic : public TGraphic {
 public:
  void Draw(QPainter& painter, const TRect& rect) const override { m_png.Draw(painter, rect); }
  bool GetEmpty() const override { return m_png.Empty() || m_png.Width() == 0 || m_png.Height() == 0; }
  int GetWidth() const override { return m_png.Width(); }
  int GetHeight() const override { return m_png.Height(); }
  void SetWidth(int width) override;
  void SetHeight(int height) override;
  TspPngImage& Png() { return m_png; }

 private:
  TspPngImage m_png;
};

// A graphic around a decoded bitmap that it owns (thumbnails). Drawing stretches it; resizing resamples it
// bilinearly into a new 32-bit ARGB bitmap without keeping the aspect ratio. None of these raise OnChange: an owner
// that replaces the bitmap repaints itself.
class TGdiplusGraphic : public TGraphic {
 public:
  TGdiplusGraphic() = default;
  ~TGdiplusGraphic() override;
  TGdiplusGraphic(const TGdiplusGraphic&) = delete;
  TGdiplusGraphic& operator=(const TGdiplusGraphic&) = delete;

  void Draw(QPainter& painter, const TRect& rect) const override;
  bool GetEmpty() const override;
  int GetWidth() const override { return m_bitmap ? m_bitmap->width() : 0; }
  int GetHeight() const override { return m_bitmap ? m_bitmap->height() : 0; }
  void SetWidth(int width) override;
  void SetHeight(int height) override;
  // Takes ownership; the bitmap already held is kept as it is.
  virtual void SetGdiplusBitmap(QImage* bitmap);
  const QImage* GdiplusBitmap() const { return m_bitmap; }

 private:
  void Resample(int width, int height);
  QImage* m_bitmap = nullptr;
};
