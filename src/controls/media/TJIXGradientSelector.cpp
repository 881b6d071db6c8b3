/*
 * Lets the user choose one of eight gradient directions and the two end colours with the mouse,
 * and paints the result. The mouse handlers hit-test the arrow and square geometry that paintEvent
 * draws, widened by CardinalRegion. Mouse moves maintain m_hover, which decides whether the colour
 * squares are painted and can be clicked. A press on an arrow stores only the type; paintEvent
 * then has SetGradientType work out the gradient line from that type and the current size.
 */
#include "controls/media/TJIXGradientSelector.h"

#include "platform/CursorTable.h"

#include <QColorDialog>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int A = TJIXGradientSelector::kArrow;
constexpr int S = TJIXGradientSelector::kSquare;
const QColor kArrowColor(255, 255, 255);
const QColor kCurrentArrowColor(254, 154, 23);

QColor Inverse(const QColor& c) { return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()); }

// Which corners a square lists first, and in which order: 0 TL, 1 TR, 2 BR, 3 BL.
enum Square { sqTop, sqBottom, sqRight, sqLeft, sqTopRight, sqBottomLeft, sqBottomRight, sqTopLeft };
// Indexed by Square. CardinalRegion closes its path with a straight line from the last corner to
// the first, so the order decides which side stays flat: {3, 0, 1, 2} keeps the bottom edge
// straight while the other three bulge.
constexpr std::array<std::array<int, 4>, 8> kCornerOrder{{{0, 1, 2, 3},
                                                         {3, 0, 1, 2},
                                                         {1, 2, 3, 0},
                                                         {3, 0, 1, 2},
                                                         {1, 2, 3, 0},
                                                         {3, 0, 1, 2},
                                                         {2, 3, 0, 1},
                                                         {0, 1, 2, 3}}};
// Start and end square of each gradient type.
constexpr std::array<std::array<Square, 2>, 8> kSquares{{{sqTop, sqBottom},
                                                        {sqTopRight, sqBottomLeft},
                                                        {sqRight, sqLeft},
                                                        {sqBottomRight, sqTopLeft},
                                                        {sqBottom, sqTop},
                                                        {sqBottomLeft, sqTopRight},
                                                        {sqLeft, sqRight},
                                                        {sqTopLeft, sqBottomRight}}};

}  // namespace

QPainterPath CardinalRegion(const QList<QPointF>& points) {
  QPainterPath path;
  if (points.isEmpty()) return path;
  constexpr double tension = 0.5;
  path.moveTo(points.front());
  const qsizetype n = points.size();
  for (qsizetype i = 0; i + 1 < n; ++i) {
    // The neighbours are clamped at both ends of the list, so the first and last points stand in
    // for the missing ones. For the square (0,0), (20,0), (20,20), (0,20) the first segment gets
    // the control points (3.33,0) and (16.67,-3.33), which pushes the top edge slightly outwards.
    const QPointF before = points[std::max<qsizetype>(i - 1, 0)];
    const QPointF after = points[std::min(i + 2, n - 1)];
    const QPointF c1 = points[i] + (points[i + 1] - before) * (tension / 3);
    const QPointF c2 = points[i + 1] - (after - points[i]) * (tension / 3);
    path.cubicTo(c1, c2, points[i + 1]);
  }
  path.closeSubpath();
  path.setFillRule(Qt::OddEvenFill);
  return path;
}

TJIXGradientSelector::TJIXGradientSelector(QWidget* parent) : QWidget(parent) {
  // Without tracking, move events arrive only while a button is held, and hovering would neither
  // show the squares nor change the cursor.
  setMouseTracking(true);
  ChooseColor = [this](QColor initial) -> std::optional<QColor> {
    const QColor chosen = QColorDialog::getColor(initial, this);
    // A cancelled dialog returns an invalid colour, which becomes the empty result PickColor
    // ignores.
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
  };
  SetGradientType(fromTop);
}

// The line spans the whole widget although only the preview is filled. At 120 x 100, fromTop runs
// from (60,0) to (60,100) and the preview starts at y = 10, so its top edge is already a tenth of
// the way into the blend. No repaint is requested here, which lets paintEvent call this without
// triggering itself.
void TJIXGradientSelector::SetGradientType(TJIXGradientType value) {
  m_gradientType = value;
  const int w = width(), h = height();
  switch (value) {
    case fromTopRight: m_start = {w, 0}, m_end = {0, h}; break;
    case fromRight: m_start = {w, h / 2}, m_end = {0, h / 2}; break;
    case fromDownRight: m_start = {w, h}, m_end = {0, 0}; break;
    case fromDown: m_start = {w / 2, h}, m_end = {w / 2, 0}; break;
    case fromDownLeft: m_start = {0, h}, m_end = {w, 0}; break;
    case fromLeft: m_start = {0, h / 2}, m_end = {w, h / 2}; break;
    case fromTopLeft: m_start = {0, 0}, m_end = {w, h}; break;
    default: m_start = {w / 2, 0}, m_end = {w / 2, h}; break;
  }
}

void TJIXGradientSelector::SetStartColor(TColor value) {
  m_startColor = value;
  repaint();
}

void TJIXGradientSelector::SetEndColor(TColor value) {
  m_endColor = value;
  repaint();
}

void TJIXGradientSelector::SetBorderColor(TColor value) {
  m_borderColor = value;
  repaint();
}

QRect TJIXGradientSelector::PreviewRect() const { return QRect(A, A, width() - 2 * A, height() - 2 * A); }

// Side arrows have their tip on the preview's edge and their base on the widget's edge: at width
// 120, fromTop gives (60,10), (55,0), (65,0). Corner arrows are right triangles filling the corner
// outside the preview, such as (10,10), (0,10), (10,0) for fromTopLeft.
std::array<QPoint, 3> TJIXGradientSelector::Arrow(TJIXGradientType type) const {
  const int w = width(), h = height();
  switch (type) {
    case fromTopRight: return {{{w - A + 1, A}, {w - A + 1, 0}, {w + 1, A}}};
    case fromRight: return {{{w - A + 1, h / 2}, {w, h / 2 - A / 2}, {w, h / 2 + A / 2}}};
    case fromDownRight: return {{{w - A + 1, h - A + 1}, {w, h - A + 1}, {w - A, h}}};
    case fromDown: return {{{w / 2, h - A}, {w / 2 - A / 2, h}, {w / 2 + A / 2, h}}};
    case fromDownLeft: return {{{A, h - A + 1}, {A, h}, {0, h - A}}};
    case fromLeft: return {{{A, h / 2}, {0, h / 2 + A / 2}, {0, h / 2 - A / 2}}};
    case fromTopLeft: return {{{A, A}, {0, A}, {A, 0}}};
    default: return {{{w / 2, A}, {w / 2 - A / 2, 0}, {w / 2 + A / 2, 0}}};
  }
}

// Squares keep a gap of 2 pixels to the preview's edge. At 120 x 100, fromTop puts the start
// square at (50,12) and the end square at (50,68). The type indexes kSquares directly, so it must
// be one of the eight enumerators.
QPoint TJIXGradientSelector::SquareCorner(TJIXGradientType type, bool start) const {
  const int w = width(), h = height();
  const int left = A + 2, right = w - A - S - 2, centreX = w / 2 - S / 2;
  const int top = A + 2, bottom = h - A - S - 2, centreY = h / 2 - S / 2;
  switch (kSquares[type][start ? 0 : 1]) {
    case sqTop: return {centreX, top};
    case sqBottom: return {centreX, bottom};
    case sqRight: return {right, centreY};
    case sqLeft: return {left, centreY};
    case sqTopRight: return {right, top};
    case sqBottomLeft: return {left, bottom};
    case sqBottomRight: return {right, bottom};
    default: return {left, top};
  }
}

// The clickable outline of a square: its corners, in the order kCornerOrder gives, joined by the
// spline. The side between the second and third corner bulges most, by about 2.5 pixels for a
// 20-pixel square.
QPainterPath TJIXGradientSelector::SquarePath(TJIXGradientType type, bool start) const {
  const QPoint tl = SquareCorner(type, start);
  const std::array<QPointF, 4> corners{QPointF(tl), QPointF(tl.x() + S, tl.y()), QPointF(tl.x() + S, tl.y() + S),
                                       QPointF(tl.x(), tl.y() + S)};
  QList<QPointF> points;
  for (int corner : kCornerOrder[kSquares[type][start ? 0 : 1]]) points.push_back(corners[corner]);
  return CardinalRegion(points);
}

void TJIXGradientSelector::paintEvent(QPaintEvent*) {
  // The size or the type may have changed since the line was last computed, as neither a resize
  // nor a click on an arrow updates it.
  SetGradientType(m_gradientType);
  QPainter painter(this);
  // System colour values are resolved to the colours they stand for, so the frame shows the real button shadow.
  QLinearGradient gradient(m_start, m_end);
  gradient.setColorAt(0, ToQColor(m_startColor));
  gradient.setColorAt(1, ToQColor(m_endColor));
  gradient.setSpread(QGradient::RepeatSpread);
  const QRect preview = PreviewRect();
  painter.fillRect(preview, gradient);
  painter.setPen(ToQColor(m_borderColor));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(preview);
  painter.setPen(Qt::NoPen);
  for (int type = fromTop; type <= fromTopLeft; ++type) {
    const auto arrow = Arrow(static_cast<TJIXGradientType>(type));
    painter.setBrush(type == m_gradientType ? kCurrentArrowColor : kArrowColor);
    painter.drawPolygon(arrow.data(), 3, Qt::OddEvenFill);
  }
  if (!m_hover) return;
  for (const bool start : {true, false}) {
    const QColor colour = ToQColor(start ? m_startColor : m_endColor);
    const QRect square(SquareCorner(m_gradientType, start), QSize(S, S));
    painter.fillRect(square, colour);
    // The inverse colour sets the outline off from the fill, for example black around a white
    // square.
    painter.setPen(Inverse(colour));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(square);
  }
}

void TJIXGradientSelector::mouseMoveEvent(QMouseEvent* event) {
  const QPointF point = event->position();
  // Reset first, so that the hand cursor disappears once the pointer has left an arrow.
  unsetCursor();
  m_hover = CardinalRegion({QPointF(A, A), QPointF(width() - 2 * A, A), QPointF(width() - 2 * A, height() - 2 * A),
                            QPointF(A, height() - 2 * A)})
                .contains(point);
  for (int type = fromTop; type <= fromTopLeft; ++type) {
    const auto arrow = Arrow(static_cast<TJIXGradientType>(type));
    if (CardinalRegion({arrow[0], arrow[1], arrow[2]}).contains(point)) {
      setCursor(CursorTable::Instance().Cursor(crHandPoint));
      break;
    }
  }
  repaint();
}

void TJIXGradientSelector::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPointF point = event->position();
  // Arrows are tested before the squares and regardless of m_hover, so they take the click
  // wherever the regions meet.
  for (int type = fromTop; type <= fromTopLeft; ++type) {
    const auto arrow = Arrow(static_cast<TJIXGradientType>(type));
    if (CardinalRegion({arrow[0], arrow[1], arrow[2]}).contains(point)) {
      m_gradientType = static_cast<TJIXGradientType>(type);
      repaint();
      return;
    }
  }
  if (!m_hover) return;
  // The start square is tested first and wins where the two overlap, as they do for fromTop below
  // a height of 64.
  if (SquarePath(m_gradientType, true).contains(point))
    PickColor(true);
  else if (SquarePath(m_gradientType, false).contains(point))
    PickColor(false);
}

void TJIXGradientSelector::PickColor(bool start) {
  // The dialog opens with the colour last chosen for either square, not with the clicked square's
  // own colour. Cancelling leaves both colours and the remembered one as they were.
  if (const std::optional<QColor> chosen = ChooseColor(m_lastDialogColor)) {
    m_lastDialogColor = *chosen;
    const TColor colour = FromQColor(*chosen);
    if (start)
      m_startColor = colour;
    else
      m_endColor = colour;
  }
  repaint();
}

void TJIXGradientSelector::leaveEvent(QEvent*) {
  // No move events arrive after the pointer has left, so the squares would stay visible if the
  // flag were not cleared here.
  m_hover = false;
  update();
}

void TJIXGradientSelector::resizeEvent(QResizeEvent*) { repaint(); }
