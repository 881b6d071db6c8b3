#pragma once

#include "platform/Color.h"

#include <QColor>
#include <QPainterPath>
#include <QPoint>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

enum TJIXGradientType {
  fromTop = 0,
  fromTopRight = 1,
  fromRight = 2,
  fromDownRight = 3,
  fromDown = 4,
  fromDownLeft = 5,
  fromLeft = 6,
  fromTopLeft = 7
};

// Picks the direction of a two-colour linear gradient: a preview framed by eight arrows, one per direction, and,
// while the pointer is over the preview, two colour squares at the gradient's ends that open the colour dialog.
class TJIXGradientSelector : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kArrow = 10;
  static constexpr int kSquare = 20;

  explicit TJIXGradientSelector(QWidget* parent = nullptr);

  TJIXGradientType GradientType() const { return m_gradientType; }
  // Works the gradient line out anew; shows at the next paint.
  void SetGradientType(TJIXGradientType value);
  TColor StartColor() const { return m_startColor; }
  void SetStartColor(TColor value);
  TColor EndColor() const { return m_endColor; }
  void SetEndColor(TColor value);
  TColor BorderColor() const { return m_borderColor; }
  void SetBorderColor(TColor value);

  // Asks for a colour starting from the given one; empty when the user cancels. The colour dialog by default.
  std::function<std::optional<QColor>(QColor)> ChooseColor;

  QPoint StartPoint() const { return m_start; }
  QPoint EndPoint() const { return m_end; }
  bool Hover() const { return m_hover; }
  QRect PreviewRect() const;
  std::array<QPoint, 3> Arrow(TJIXGradientType type) const;
  // The top-left corner of the start or end square of a type.
  QPoint SquareCorner(TJIXGradientType type, bool start) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPainterPath SquarePath(TJIXGradientType type, bool start) const;
  void PickColor(bool start);

  TJIXGradientType m_gradientType = fromTop;
  TColor m_startColor = 0xFFFFFF;
  TColor m_endColor = 0xF0CAA6;
  TColor m_borderColor = clBtnShadow;
  QPoint m_start, m_end;
  bool m_hover = false;
  QColor m_lastDialogColor = Qt::white;
};

// A smooth path through the points (a cardinal spline of tension 0.5) closed by a straight line: the regions
// the gradient selector's arrows and squares answer to, a little larger than the shapes painted.
QPainterPath CardinalRegion(const QList<QPointF>& points);
