#pragma once

#include "itemviews/TGraphic.h"

// A reference-counted holder of a picture shared by several owners (thumbnails, button icons). The creator holds
// the first reference; each owner adds one when it takes the holder and releases it when it drops it.
class OxbGraphicContainer {
 public:
  OxbGraphicContainer() = default;
  OxbGraphicContainer(const OxbGraphicContainer&) = delete;
  OxbGraphicContainer& operator=(const OxbGraphicContainer&) = delete;

  int AddRef() { return ++m_refCount; }
  // Destroys the holder (and its picture) when the last reference goes; returns the references left.
  int Release();
  int RefCount() const { return m_refCount; }
  virtual TGraphic* GetGraphic() = 0;

 protected:
  virtual ~OxbGraphicContainer() = default;

 private:
  int m_refCount = 1;
};

class OxbBitmapContainer : public OxbGraphicContainer {
 public:
  TGraphic* GetGraphic() override { return &m_graphic; }
  TBitmapGraphic& Bitmap() { return m_graphic; }

 private:
  TBitmapGraphic m_graphic;
};

class OxbPngContainer : public OxbGraphicContainer {
 public:
  TGraphic* GetGraphic() override { return &m_graphic; }
  TPngGraphic& Png() { return m_graphic; }

 private:
  TPngGraphic m_graphic;
};

class OxbGdiplusGraphicContainer : public OxbGraphicContainer {
 public:
  TGraphic* GetGraphic() override { return &m_graphic; }
  TGdiplusGraphic& Gdiplus() { return m_graphic; }

 private:
  TGdiplusGraphic m_graphic;
};
