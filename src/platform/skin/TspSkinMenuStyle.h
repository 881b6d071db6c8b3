#pragma once

#include <QPointer>
#include <QProxyStyle>
#include <memory>

#include "platform/skin/TspSkinData.h"
#include "platform/skin/TspSkinPopupMenuData.h"

// The style the pack's popup menus draw with: their frame, item highlight, separators, check and radio marks and
// submenu arrows from the skin's [POPUPMENU] section. Without that section (or without skin data) everything is
// left to the application's style. Reload() reads the section again after a skin change.
class TspSkinMenuStyle : public QProxyStyle {
  Q_OBJECT
 public:
  explicit TspSkinMenuStyle(TspSkinData* skinData = nullptr);

  void SetSkinData(TspSkinData* skinData);
  void Reload();
  bool Skinned() const { return m_data != nullptr; }
  const TspSkinPopupMenuData* Data() const { return m_data.get(); }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget = nullptr) const override;

 private:
  QImage Picture() const;
  void DrawMenuItem(const QStyleOption* option, QPainter* painter) const;

  QPointer<TspSkinData> m_skinData;
  std::unique_ptr<TspSkinPopupMenuData> m_data;
};
