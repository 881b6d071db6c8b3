#pragma once

// GdiCanvas: the drawing side shared by the WMF and EMF players. It holds the graphic state that metafile records
// change (pen, brush, font, text colour and alignment, fill rule, current position, path under construction) and
// draws with QPainter through the logical-to-picture transform the player sets. Internal to the codecs.

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <cstdint>

namespace vek {

struct GdiState {
  QPen pen = QPen(Qt::black, 0);
  QBrush brush = QBrush(Qt::white);
  QFont font;
  QColor textColor = Qt::black;
  std::uint32_t textAlign = 0;
  Qt::FillRule fillRule = Qt::OddEvenFill;
  QPointF current;
};

class GdiCanvas {
 public:
  explicit GdiCanvas(QImage& target);

  GdiState state;
  // A degenerate or overflowing mapping (hostile extents, transforms) draws nothing until a usable one is set.
  void SetTransform(const QTransform& logicalToPicture);

  // Paths: while one is open, drawing calls add to it instead of painting.
  void BeginPath();
  void EndPath() { m_inPath = false; }
  void CloseFigure();
  void PaintPath(bool fill, bool stroke);

  void Draw(const QPainterPath& path, bool fill, bool stroke);
  void Line(QPointF to);
  void MoveTo(QPointF to);
  void Text(QPointF at, const QString& text);
  void Image(const QRectF& destination, const QImage& image, const QRectF& source);
  void Fill(const QRectF& area, const QBrush& brush);

  // Hostile metafiles can ask for millions of points; the player stops drawing past this budget.
  bool TakePoints(std::size_t count);

  static QColor ColourRef(std::uint32_t value);
  static QPen MakePen(std::uint32_t style, double width, std::uint32_t colour);
  static QBrush MakeBrush(std::uint32_t style, std::uint32_t colour, std::uint32_t hatch);
  static QFont MakeFont(int height, int weight, bool italic, bool underline, bool strikeOut, const QString& face);

 private:
  void DrawCutToCanvas(const QPainterPath& path, bool fill, bool stroke);

  QPainter m_painter;
  QPainterPath m_path;
  bool m_inPath = false;
  std::size_t m_points = 0;
  bool m_drawable = true;
};

}  // namespace vek
