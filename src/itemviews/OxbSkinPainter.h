#pragma once

#include <QImage>
#include <QPointer>
#include <QString>

#include "platform/Geometry.h"

class OxbDrawDescriptor;
class OxbSkinData;
#include "platform/skin/TspSkinData.h"

// Draws one named rectangle of an item-view skin entry into a draw descriptor as a nine-slice picture, split by
// the rectangle's ".Client" companion. With caching the stretched picture is kept and rebuilt only when the size
// changes; in RGBA mode the entry's premultiplied picture is blended with its alpha.
class OxbSkinPainter {
 public:
  OxbSkinPainter() = default;
  virtual ~OxbSkinPainter() = default;

  // False when there is nothing to draw from: callers then draw their own fallback. clientOut receives the
  // destination client rectangle.
  virtual bool DrawSkinRect(OxbDrawDescriptor* descriptor, TRect* clientOut = nullptr);
  virtual void ChangeSkinData();
  // The draw rectangle whose client part would be client.
  TRect ClientToDrawRect(const TRect& client) const;

  void SetSkinData(TspSkinData* value);
  void SetSkinDataName(const QString& value);
  TRect GetSkinRect() const;
  TRect GetClRect() const;
  TSize GetSkinRectBounds() const { return GetSkinRect().Size(); }
  void SetRectName(const QString& value);
  const QString& RectName() const { return m_rectName; }
  void SetDrawClientEnabled(bool value);
  void SetCachingEnabled(bool value);
  void SetRgbaModeEnabled(bool value);
  void SetBlendAlphaFormat(int value);
  void SetBlendConstantAlpha(int value);
  OxbSkinData* Entry() const { return m_entry; }
  bool HasCache() const { return !m_cache.isNull(); }

 private:
  const QImage* RgbaPicture() const;
  QImage EntryPicture() const;
  void BuildCache(const TSize& size, const QImage* rgba);
  void DrawPicture(OxbDrawDescriptor* descriptor, const QImage* rgba);

  QImage m_cache;
  QPointer<TspSkinData> m_skinData;
  QString m_skinDataName;
  OxbSkinData* m_entry = nullptr;
  QString m_rectName;
  bool m_drawClient = true;
  bool m_caching = true;
  bool m_rgbaMode = false;
  int m_alphaFormat = 1;
  int m_constantAlpha = 255;
};
