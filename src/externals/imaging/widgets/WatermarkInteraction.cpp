/*
 * Lets the mouse move and resize the watermark boxes. A press finds the box and grip under the
 * mouse and remembers the starting rectangle; each move works out a new rectangle from that start
 * and stores it in the engine as fractions of the frame. Boxes are handled in picture pixels and
 * converted to view pixels for hit testing and painting.
 */
#include "externals/imaging/widgets/WatermarkInteraction.h"

#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/core/WatermarkPainter.h"
#include "externals/imaging/widgets/ViewGeometry.h"

#include <QMouseEvent>
#include <QPainter>

namespace vek::editor {

namespace {
constexpr double kReach = 7;
constexpr double kMinimumViewPixels = 12;

QRectF ToFractions(const QRectF& r, QSizeF frame) {
  return QRectF(r.x() / frame.width(), r.y() / frame.height(), r.width() / frame.width(), r.height() / frame.height());
}
}  // namespace

bool WatermarkInteraction::IsActive() { return !Host().Engine().Watermarks().IsEmpty(); }

QRectF WatermarkInteraction::BoxRect(Box box) {
  const WatermarkSet& set = Host().Engine().Watermarks();
  const QSizeF frame = Host().Geometry().PictureSize();
  // An empty frame yields no box, so no drag can start and ToFractions is not reached with a zero
  // width or height from a fresh press.
  if (frame.isEmpty()) return {};
  if (box == Box::Text && !set.textXml.isEmpty()) return WatermarkPainter::TextBox(set, frame);
  if (box == Box::Image && !set.imageXml.isEmpty()) return WatermarkPainter::ImageBox(set, frame);
  return {};
}

std::pair<WatermarkInteraction::Box, BoxGrips::Part> WatermarkInteraction::HitTest(QPointF at) {
  // The text is drawn over the picture watermark, so it is found first.
  for (Box box : {Box::Text, Box::Image}) {
    const QRectF r = BoxRect(box);
    if (r.isEmpty()) continue;
    // The box is mapped to the view first, so the grips' reach is in view pixels and does not
    // shrink with the zoom.
    const BoxGrips::Part part = BoxGrips::HitTest(Host().Geometry().ToView(r), at, false, kReach);
    if (part != BoxGrips::Part::None) return {box, part};
  }
  return {Box::None, BoxGrips::Part::None};
}

bool WatermarkInteraction::Press(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return false;
  const auto [box, part] = HitTest(event->position());
  if (box == Box::None) return false;
  m_dragging = box;
  m_part = part;
  m_pressAt = event->position();
  m_start = BoxRect(box);
  return true;
}

bool WatermarkInteraction::Move(QMouseEvent* event) {
  const ViewGeometry& g = Host().Geometry();
  if (m_dragging == Box::None) {
    const BoxGrips::Part hover = HitTest(event->position()).second;
    if (hover == BoxGrips::Part::None) Host().SetInteractionCursor(std::nullopt);
    else Host().SetInteractionCursor(QCursor(BoxGrips::CursorFor(hover)));
    // Hovering changes the cursor but leaves the event to the host.
    return false;
  }
  ImageEditorEngine& engine = Host().Engine();
  const WatermarkSet& set = engine.Watermarks();
  BoxGrips::Options options;
  const bool keepProportions = m_dragging == Box::Text || set.keepSizes >= 0.5;
  // A starting box of 200 by 50 gives 4; 0 is passed when the proportions are not kept or the
  // height is zero.
  options.aspect = keepProportions && m_start.height() > 0 ? m_start.width() / m_start.height() : 0;
  // The minimum is set in view pixels: at scale 0.5, 12 of them are 24 picture pixels.
  options.minimum = QSizeF(kMinimumViewPixels, kMinimumViewPixels) / g.Scale();
  options.bounds = QRectF(QPointF(), g.PictureSize());
  // The whole distance since the press is applied to the starting box, so rounding does not build
  // up from move to move.
  const QRectF moved = BoxGrips::Drag(m_start, m_part, (event->position() - m_pressAt) / g.Scale(), options);
  const QRectF fractions = ToFractions(moved, g.PictureSize());
  // The other watermark's box is passed back as it stands, since the engine takes both together.
  if (m_dragging == Box::Text) engine.SetWatermarkBoxes(fractions, set.imageBox);
  else engine.SetWatermarkBoxes(set.textBox, fractions);
  Host().RequestRepaint();
  return true;
}

bool WatermarkInteraction::Release(QMouseEvent* event) {
  if (m_dragging == Box::None || event->button() != Qt::LeftButton) return false;
  m_dragging = Box::None;
  Host().RequestRepaint();
  return true;
}

// Takes a double-click on a box without acting on it, which keeps it from the host.
bool WatermarkInteraction::DoubleClick(QMouseEvent* event) { return HitTest(event->position()).first != Box::None; }

void WatermarkInteraction::Leave() {
  // During a drag the cursor stays, as the mouse may leave the view with the button held.
  if (m_dragging == Box::None) Host().SetInteractionCursor(std::nullopt);
}

void WatermarkInteraction::Paint(QPainter& painter) {
  const ViewGeometry& g = Host().Geometry();
  // The reverse of the hit-test order, so the box found first is also the one drawn on top.
  for (Box box : {Box::Image, Box::Text}) {
    const QRectF r = BoxRect(box);
    if (!r.isEmpty()) BoxGrips::Paint(painter, g.ToView(r), false);
  }
}

}  // namespace vek::editor
