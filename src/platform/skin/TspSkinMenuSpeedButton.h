#pragma once

#include <QPointer>

#include "platform/skin/TspSkinSpeedButton.h"

class QMenu;

// The pack's menu speed button ("toolmenubutton"): a speed button with an arrow
// part at its right edge, drawn from the entry's track button rectangles.
// Pressing the arrow opens SkinMenu under the button and is no click of the
// button; a click anywhere else is the speed button's own click.
class TspSkinMenuSpeedButton : public TspSkinSpeedButton {
  Q_OBJECT
 public:
  explicit TspSkinMenuSpeedButton(QWidget* parent = nullptr);

  QMenu* SkinMenu() const { return m_menu; }
  void SetSkinMenu(QMenu* value);
  // The arrow part in the button's own coordinates.
  QRect TrackButtonRect() const;
  // Opens SkinMenu below the button's left edge.
  void TrackMenu();

  QSize sizeHint() const override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  QRect ContentRect() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;

 private:
  int TrackWidth() const;
  void DrawArrow(QPainter& painter, const QColor& color) const;

  QPointer<QMenu> m_menu;
};
