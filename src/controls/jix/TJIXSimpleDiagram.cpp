/*
 * Draws series of points over a grid with axes and labels, and divides the plot into side-by-side
 * sections whose borders can be dragged. Changes to the range, labels or size go through
 * ChangeDiagramRect, which finds the range and margins, sets the plot rectangle, refits the
 * sections and marks the cached plot image stale. Painting rebuilds that image when needed and
 * puts the active section under it and the borders over it, so section changes need just a
 * repaint. UpdateHover finds the section and border under the pointer, and a press starts its drag
 * from that border.
 */
#include "controls/jix/TJIXSimpleDiagram.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "controls/skindata/TJIXSimpleDiagramSkinData.h"

TJIXSimpleDiagram::TJIXSimpleDiagram(QWidget* parent)
    : TspSkinCustomControl(parent, QStringLiteral("JIXSimpleDiagram")) {
  setMouseTracking(true);
  m_savedCursor = cursor();
  m_labelFont = font();
  // Axis visibility and labels decide the margins, so an axis change needs a new layout, not just
  // a repaint.
  XAxis.OnChange = [this] { ChangeDiagramRect(); };
  YAxis.OnChange = [this] { ChangeDiagramRect(); };
  resize(200, 200);
  m_sectionWidths = {200};
  // A widget that is not shown yet gets no resize event at once, so the first layout is made here.
  // It also trims the single starting section to the plot.
  ResizeComponent();
}

TJIXSimpleDiagram::~TJIXSimpleDiagram() = default;

// ---- series

TJIXDiagramSeries* TJIXSimpleDiagram::InsertSeries(int index) {
  // An index out of range goes to the nearest end. The diagram owns the series; the returned
  // pointer stays good when series are moved or inserted, until that series is deleted or the
  // diagram goes.
  index = std::clamp(index, 0, GetSeriesCount());
  auto series = std::make_unique<TJIXDiagramSeries>(m_pointsCount, [this] { ChangeDiagramRect(); });
  TJIXDiagramSeries* added = series.get();
  m_series.insert(m_series.begin() + index, std::move(series));
  return added;
}

TJIXDiagramSeries* TJIXSimpleDiagram::AddSeries() { return InsertSeries(GetSeriesCount()); }

bool TJIXSimpleDiagram::MoveSeries(int from, int to) {
  const int count = GetSeriesCount();
  if (from < 0 || from >= count || to < 0 || to >= count) return false;
  auto moved = std::move(m_series[from]);
  m_series.erase(m_series.begin() + from);
  m_series.insert(m_series.begin() + to, std::move(moved));
  // The order decides which series is painted over which, but not the range, so the layout can
  // stay.
  MarkDirty();
  return true;
}

bool TJIXSimpleDiagram::DeleteSeries(int index) {
  if (index < 0 || index >= GetSeriesCount()) return false;
  m_series.erase(m_series.begin() + index);
  // With automatic scaling the deleted series may have set the range, and with it the label widths
  // and margins.
  if (m_autoScale)
    ChangeDiagramRect();
  else
    MarkDirty();
  return true;
}

void TJIXSimpleDiagram::ClearSeries() {
  m_series.clear();
  ChangeDiagramRect();
}

TJIXDiagramSeries* TJIXSimpleDiagram::GetSeries(int index) const {
  return index >= 0 && index < GetSeriesCount() ? m_series[index].get() : nullptr;
}

// ---- sections

int TJIXSimpleDiagram::GetSectionWidth(int i) const {
  return i >= 0 && i < m_sectionWidths.size() ? m_sectionWidths[i] : 0;
}

int TJIXSimpleDiagram::GetSectionsWidth() const {
  int sum = 0;
  for (int w : m_sectionWidths) sum += w;
  return sum;
}

int TJIXSimpleDiagram::SectionLeft(int i) const {
  // An index equal to the number of sections gives the right edge of the last one, which
  // UpdateHover relies on. With the plot at 30 and widths 60 and 80, the results for 0, 1 and 2
  // are 30, 90 and 170.
  int x = m_plot.Left;
  for (int s = 0; s < i && s < m_sectionWidths.size(); ++s) x += m_sectionWidths[s];
  return x;
}

void TJIXSimpleDiagram::SetSectionsCount(int n) {
  const int plotWidth = m_plot.Width();
  // Refuses a count that would leave equal sections narrower than kMinSectionWidth.
  if (n == m_sectionsCount || n <= 0 || n >= plotWidth / kMinSectionWidth) return;
  m_sectionsCount = n;
  m_sectionWidths = QVector<int>(n, plotWidth / n);
  // The last section takes the rounding remainder: 200 pixels in 3 sections give 66, 66 and 68.
  m_sectionWidths.last() = plotWidth - (n - 1) * (plotWidth / n);
  if (m_activeSection >= n) m_activeSection = -1;
  RePaint();
}

void TJIXSimpleDiagram::SetSectionWidth(int i, int w) {
  // A lone section has no neighbour to trade with and keeps its width.
  if (i < 0 || i >= m_sectionsCount || w == m_sectionWidths[i] || m_sectionsCount == 1) return;
  // The right-hand neighbour gives or takes the difference, or the left-hand one for the last
  // section, so the total stays the same. Widths 60 and 80 with the first set to 100 become 100
  // and 40, if the minimum allows 40.
  const int neighbour = i == m_sectionsCount - 1 ? i - 1 : i + 1;
  const int pair = m_sectionWidths[i] + m_sectionWidths[neighbour];
  w = std::min(std::max(w, kMinSectionWidth), pair - kMinSectionWidth);
  m_sectionWidths[i] = w;
  m_sectionWidths[neighbour] = pair - w;
  RePaint();
}

// The last sections give way first when the plot narrows; the last one takes up any room gained.
void TJIXSimpleDiagram::FitSections() {
  const int plotWidth = std::max(0, m_plot.Width());
  // Positive when the sections are wider than the plot, negative when there is room left over.
  int excess = GetSectionsWidth() - plotWidth;
  for (int i = m_sectionWidths.size() - 1; i >= 0 && excess > 0; --i) {
    const int give = std::min(excess, std::max(0, m_sectionWidths[i] - kMinSectionWidth));
    m_sectionWidths[i] -= give;
    excess -= give;
  }
  // Subtracting a negative excess widens the last section.
  if (excess < 0 && !m_sectionWidths.isEmpty()) m_sectionWidths.last() -= excess;
}

// ---- properties

void TJIXSimpleDiagram::SetShowGrid(bool value) {
  if (value == m_showGrid) return;
  m_showGrid = value;
  ChangeDiagramRect();
}

void TJIXSimpleDiagram::SetAutoScale(bool value) {
  if (value == m_autoScale) return;
  m_autoScale = value;
  // Switching automatic scaling off keeps the range it last found as the fixed one.
  if (value) ChangeDiagramRect();
}

void TJIXSimpleDiagram::SetMin(long value) {
  // The minimum has to stay below the maximum, so the order matters when both move up: from 0..10
  // to 20..30, SetMax(30) must come before SetMin(20), which would otherwise be refused. Moving
  // down takes the opposite order.
  if (value == m_min || m_autoScale || value >= m_max) return;
  m_min = value;
  ChangeDiagramRect();
}

void TJIXSimpleDiagram::SetMax(long value) {
  if (value == m_max || m_autoScale || m_min >= value) return;
  m_max = value;
  ChangeDiagramRect();
}

void TJIXSimpleDiagram::SetPointsCount(int n) {
  // Zero is refused because the drawing code divides by the number of points.
  if (n == m_pointsCount || n <= 0) return;
  for (auto& series : m_series) series->Resize(n);
  m_pointsCount = n;
  ChangeDiagramRect();
}

void TJIXSimpleDiagram::SetAxisPenStyle(Qt::PenStyle value) {
  if (value == m_axisPenStyle) return;
  m_axisPenStyle = value;
  MarkDirty();
}

void TJIXSimpleDiagram::SetDiagramOffset(int n) {
  if (n == m_diagramOffset || n < 0 || n >= m_plot.Width() / 2 || n >= m_plot.Height() / 2) return;
  m_diagramOffset = n;
  ChangeDiagramRect();
}

void TJIXSimpleDiagram::SetDiagramWidth(int w) {
  const int frame = width() - m_plot.Width();
  if (w > frame) resize(w + frame, height());
}

void TJIXSimpleDiagram::SetDiagramHeight(int h) {
  // The frame is what the height holds besides the plot: skin border, offset and labels.
  const int frame = height() - m_plot.Height();
  if (h > frame) resize(width(), h + frame);
}

void TJIXSimpleDiagram::MarkDirty() {
  m_plotDirty = true;
  RePaint();
}

// ---- layout

void TJIXSimpleDiagram::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  // Without a skin entry the colours and the label font stay as they were.
  if (const auto* entry = Entry<TJIXSimpleDiagramSkinData>()) {
    BGColor = entry->BGColor;
    GridColor = entry->GridColor;
    AxisColor = entry->AxisColor;
    ActiveSectionColor = entry->ActiveSectionColor;
    LineSectionColor = entry->LineSectionColor;
    LabelColor = entry->FontColor;
    m_labelFont = MakeSkinFont(entry->FontName, entry->FontHeight, entry->FontStyle);
  }
  ResizeComponent();
}

void TJIXSimpleDiagram::ResizeComponent() {
  const auto* entry = Entry<TJIXSimpleDiagramSkinData>();
  if (entry && !entry->SkinRect.IsEmpty()) {
    const TRect& skin = entry->SkinRect;
    // The skin's borders keep their size while the middle stretches: for a skin 100 wide with
    // RBPoint.X at 90, a control 300 wide gets its right edge at 290.
    m_component = TRect(entry->LTPoint.X, entry->LTPoint.Y, width() - (skin.Width() - entry->RBPoint.X),
                        height() - (skin.Height() - entry->RBPoint.Y));
  } else {
    m_component = TRect(0, 0, width(), height());
  }
  ChangeDiagramRect();
}

void TJIXSimpleDiagram::ChangeDiagramRect() {
  const QFontMetrics fm(m_labelFont);
  const int th = fm.height();
  if (m_autoScale) {
    // This range stands when there are no series. Otherwise the first series replaces both bounds
    // and the others can just widen them.
    m_min = 0;
    m_max = 1;
    for (size_t i = 0; i < m_series.size(); ++i) {
      const TJIXDiagramSeries& s = *m_series[i];
      if (i == 0 || s.MinValue() < m_min) m_min = long(s.MinValue());
      if (i == 0 || s.MaxValue() > m_max) m_max = long(s.MaxValue());
    }
  }
  int left = m_diagramOffset, top = m_diagramOffset, right = m_diagramOffset, bottom = m_diagramOffset;
  if (YAxis.Visible() && YAxis.ShowLabels()) {
    // The end labels are centred on the plot's top and bottom edges, so half a line sticks out
    // past each.
    top = std::max(top, th / 2 + 2);
    bottom = std::max(bottom, th / 2 + 2);
    int labelWidth = std::max(fm.horizontalAdvance(QString::number(m_max)), fm.horizontalAdvance(QString::number(m_min)));
    // With fewer units in the range than labels, the labels between the ends show hundredths and
    // need room for them.
    if (m_max - m_min < YAxis.LabelsCount()) labelWidth += fm.horizontalAdvance(QStringLiteral(",00"));
    left = std::max(left, labelWidth + kLabelGap + 2);
  }
  if (XAxis.Visible() && XAxis.ShowLabels()) {
    left = std::max(left, fm.horizontalAdvance(QStringLiteral("0")) / 2 + 2);
    // The last label is centred under its column and may reach past the plot's right edge.
    right = std::max(right, fm.horizontalAdvance(QString::number(m_pointsCount)) / 2 + 2);
    bottom = std::max(bottom, th + kLabelGap + 2);
  }
  m_plot = TRect(m_component.Left + left, m_component.Top + top, m_component.Right - right,
                 m_component.Bottom - bottom);
  // Needs the new plot rectangle, because the section widths are fitted to its width.
  FitSections();
  MarkDirty();
}

void TJIXSimpleDiagram::resizeEvent(QResizeEvent* event) {
  TspSkinCustomControl::resizeEvent(event);
  ResizeComponent();
}

// ---- painting

void TJIXSimpleDiagram::CreateControlSkinImage(QImage& image) {
  TspSkinCustomControl::CreateControlSkinImage(image);
  QPainter painter(&image);
  DrawItems(painter);
}

void TJIXSimpleDiagram::CreateControlDefaultImage(QImage& image) {
  QPainter painter(&image);
  painter.fillRect(rect(), ToQColor(BGColor));
  DrawItems(painter);
}

// The Y step between labels: whole numbers when the range holds more values than labels, else hundredths.
int TJIXSimpleDiagram::YLabelStep(int n) const { return int((m_max - m_min) / (n - 1)); }

void TJIXSimpleDiagram::DrawItems(QPainter& painter) {
  const TRect& plot = m_plot;
  // Painted before the plot image, whose transparent parts let the highlight show through.
  if (m_activeSection >= 0) {
    const int x0 = SectionLeft(m_activeSection);
    painter.fillRect(QRect(x0, plot.Top, m_sectionWidths[m_activeSection], plot.Height()),
                     ToQColor(ActiveSectionColor));
  }
  painter.setPen(QPen(ToQColor(AxisColor), 2));
  if (YAxis.Visible()) painter.drawLine(plot.Left - 1, plot.Top, plot.Left - 1, plot.Bottom + 2);
  if (XAxis.Visible()) painter.drawLine(plot.Left - 1, plot.Bottom + 2, plot.Right, plot.Bottom + 2);
  painter.setFont(m_labelFont);
  // Comes before the plot image because it may lower the X label count, which also places the
  // grid's vertical lines.
  DrawLabels(painter, QFontMetrics(m_labelFont).height());
  // A move to a screen with another pixel ratio makes the image stale as well.
  if (m_plotDirty || m_plotImage.devicePixelRatio() != devicePixelRatioF()) BuildPlotImage();
  painter.drawImage(plot.Left, plot.Top, m_plotImage);
  painter.setPen(QPen(ToQColor(LineSectionColor), 1));
  // One line for each border between two sections; the outer edges get none.
  for (int i = 0; i + 1 < m_sectionsCount; ++i) {
    const int x = SectionLeft(i + 1);
    painter.drawLine(x, plot.Top, x, plot.Bottom);
  }
}

void TJIXSimpleDiagram::DrawLabels(QPainter& painter, int th) {
  const TRect& plot = m_plot;
  const QFontMetrics fm(m_labelFont);
  painter.setPen(ToQColor(LabelColor));
  // y is the top of the text, while drawText wants the baseline, hence the added ascent.
  auto rightAligned = [&](const QString& text, int y) {
    painter.drawText(plot.Left - fm.horizontalAdvance(text) - kLabelGap, y + fm.ascent(), text);
  };
  const long range = m_max - m_min;
  if (YAxis.Visible() && YAxis.ShowLabels() && range > 0) {
    rightAligned(QString::number(m_min), plot.Bottom - th / 2);
    rightAligned(QString::number(m_max), plot.Top - th / 2);
    const int n = YAxis.LabelsCount();
    for (int i = 1; n > 2 && i <= n - 2; ++i) {
      // A range of 100 with 5 labels has a step of 25 and gives 25, 50 and 75 between the ends. A
      // range of 3 has int(300 / 4) * 0.01 = 0.75 and gives 0.75, 1.5 and 2.25 above the minimum.
      const double value = n < range ? double(m_min + i * YLabelStep(n)) : m_min + i * (int(range * 100 / (n - 1)) * 0.01);
      const QString text = n < range ? QString::number(long(value)) : QString::number(value);
      // Placed by the value itself, so a step that was rounded down still puts the label at its
      // true height.
      const int y = plot.Bottom - int((value - m_min) / range * plot.Height()) - th / 2;
      rightAligned(text, y);
    }
  }
  if (XAxis.Visible() && XAxis.ShowLabels()) {
    if (m_pointsCount < XAxis.LabelsCount()) XAxis.SetLabelsCount(short(m_pointsCount));
    const int n = XAxis.LabelsCount();
    const int cw = plot.Width() / m_pointsCount;
    const int step = m_pointsCount / (n - 1);
    for (int j = 0; j < n; ++j) {
      // The last label is pinned to the last point, as the rounded step may miss it: 12 points
      // with 4 labels have a step of 4 and show 1, 5, 9 and 12.
      const int k = j == n - 1 ? m_pointsCount : j * step + 1;
      const QString text = QString::number(k);
      // The middle of point k's column: with 12 points on 240 pixels, point 5 lies 10 + 80 = 90
      // from the plot's left.
      const int x = cw / 2 + plot.Left + (k - 1) * plot.Width() / m_pointsCount;
      painter.drawText(x - fm.horizontalAdvance(text) / 2, plot.Bottom + kLabelGap + fm.ascent(), text);
    }
  }
}

// Grid and series, drawn only when something they show changed. Transparent where nothing is drawn, so the
// active section and the skin show through.
void TJIXSimpleDiagram::BuildPlotImage() {
  const int w = std::max(0, m_plot.Width()), h = std::max(0, m_plot.Height());
  // At the screen's own pixels, measured in the control's: a plot of the control's size would be enlarged into
  // blocks on a scaled screen.
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(w, h) * ratio).toSize();
  if (m_plotImage.size() != pixels) m_plotImage = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  m_plotImage.setDevicePixelRatio(ratio);
  m_plotImage.fill(Qt::transparent);
  // Cleared before the early return, so an empty plot is not rebuilt at each paint.
  m_plotDirty = false;
  if (w == 0 || h == 0) return;
  QPainter painter(&m_plotImage);
  const long range = m_max - m_min;
  if (m_showGrid) {
    painter.setPen(QPen(ToQColor(GridColor), 1, m_axisPenStyle));
    // The grid line at the minimum is left out where the X axis already marks the bottom.
    const int first = XAxis.Visible() ? 1 : 0;
    const int ny = YAxis.LabelsCount();
    if (ny > 2 && range > 0) {
      // The same step as in DrawLabels, so that the lines meet their labels.
      const double step = ny < range ? YLabelStep(ny) : int(range * 100 / (ny - 1)) * 0.01;
      for (int k = first; k < ny; ++k) {
        int y = int(h - h * k * step / range);
        // The line at the minimum would fall just below the image and is moved to its last row.
        if (y >= h) y = h - 1;
        painter.drawLine(0, y, w, y);
      }
    }
    // At least two, because the step divides by nx - 1.
    const int nx = std::max<int>(2, XAxis.LabelsCount());
    const int cw = w / m_pointsCount;
    const int stepX = m_pointsCount / (nx - 1);
    for (int j = YAxis.Visible() ? 1 : 0; j < nx; ++j) {
      const int k = j == nx - 1 ? m_pointsCount : j * stepX + 1;
      const int x = w * (k - 1) / m_pointsCount + cw / 2;
      painter.drawLine(x, 0, x, h);
    }
  }
  if (range <= 0) return;  // a flat range cannot be scaled: the series are left out
  for (const auto& series : m_series) DrawSeries(painter, *series, w, h);
}

void TJIXSimpleDiagram::DrawSeries(QPainter& painter, const TJIXDiagramSeries& series, int width, int height) const {
  QColor color = ToQColor(series.Color());
  color.setAlpha(series.AlphaBlend() ? series.AlphaBlendValue() : 255);
  const QVector<int>& points = series.Points();
  const int count = std::min<int>(m_pointsCount, points.size());
  if (count == 0) return;
  const double range = double(m_max - m_min);
  const int cw = width / m_pointsCount;
  // The height of the value zero, to which steps and areas are filled. For -50..150 on 200 pixels
  // it is 200 - 50 = 150; for 50..150 it is 300, below the image, so the fill runs off the bottom
  // edge.
  const int y0 = int(height + height * m_min / (m_max - m_min));
  auto xOf = [&](int m) { return double(width) * m / m_pointsCount; };
  // The minimum lies at the bottom and the maximum at 0, since y grows downwards.
  auto yOf = [&](int m) { return height - (points[m] - m_min) / range * height; };
  QPolygonF outline;
  switch (series.DrawType()) {
    case dtSteps: {
      // Each step starts where the previous one ended, not at its own xOf, because cw is rounded
      // down: with 10 points on 205 pixels a step ends at 20 while the next column begins at 20.5,
      // which would leave a slanted edge.
      double previousEnd = xOf(0);
      for (int m = 0; m < count; ++m) {
        const double x = xOf(m), y = yOf(m);
        outline << QPointF(m == 0 ? x : previousEnd, y) << QPointF(x + cw, y);
        previousEnd = x + cw;
      }
      // Two corners on the zero line close the outline under the last and first points.
      outline << QPointF(outline.last().x(), y0) << QPointF(outline.first().x(), y0);
      break;
    }
    case dtArea:
      for (int m = 0; m < count; ++m) outline << QPointF(xOf(m) + cw / 2, yOf(m));
      outline << QPointF(outline.last().x(), y0) << QPointF(outline.first().x(), y0);
      break;
    case dtDots:
      painter.setPen(Qt::NoPen);
      painter.setBrush(color);
      for (int m = 0; m < count; ++m) painter.drawEllipse(QRectF(xOf(m) + cw / 2 - 1.5, yOf(m) - 1.5, 3, 3));
      // Dots and lines paint themselves and return; steps and areas go on to the shared polygon
      // fill below.
      return;
    case dtLines:
      painter.setPen(QPen(color, 2));
      // Joins neighbouring points, so a series of one point draws nothing in this style.
      for (int m = 0; m + 1 < count; ++m) {
        const int x1 = (m + 1) * width / m_pointsCount;
        const int y1 = int(height - (points[m + 1] - m_min) * height / (m_max - m_min));
        painter.drawLine(QPointF(xOf(m) + cw / 2, yOf(m)), QPointF(x1 + cw / 2, y1));
      }
      return;
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawPolygon(outline, Qt::OddEvenFill);
}

// ---- mouse

void TJIXSimpleDiagram::SetActiveSection(int index) {
  if (index == m_activeSection) return;
  m_activeSection = index;
  // The handler gets -1 when no section is active, and runs before the repaint.
  if (OnChangeActiveSection) OnChangeActiveSection(this, index);
  RePaint();
}

void TJIXSimpleDiagram::SetSizeCursor(bool on) {
  // The cursor is saved just on the change to the resize shape; saving it again while that shape
  // is on would lose the original.
  if (on && !m_sizeCursor) {
    m_savedCursor = cursor();
    setCursor(Qt::SizeHorCursor);
    m_sizeCursor = true;
  } else if (!on && m_sizeCursor) {
    setCursor(m_savedCursor);
    m_sizeCursor = false;
  }
}

void TJIXSimpleDiagram::UpdateHover(int x, int y) {
  const TRect& plot = m_plot;
  const bool inside = x >= plot.Left && x <= plot.Right && y >= plot.Top && y <= plot.Bottom;
  int active = -1;
  // A single section is not highlighted, as it would cover the whole plot.
  if (inside && m_sectionsCount > 1) {
    for (int i = 0; i < m_sectionsCount; ++i)
      if (SectionLeft(i + 1) >= x) {
        // The first section whose right edge is at or past x wins, so a border's own pixel belongs
        // to the section on its left: with a border at 90, x 90 is section 0 and 91 is section 1.
        active = i;
        break;
      }
  }
  SetActiveSection(active);
  if (CanSectionsResize) {
    m_hoveredBorder = -1;
    // When two borders are within reach, the right-hand one is taken.
    for (int i = 0; i + 1 < m_sectionsCount; ++i)
      if (std::abs(x - SectionLeft(i + 1)) <= kBorderGrabDistance) m_hoveredBorder = i;
    SetSizeCursor(m_hoveredBorder >= 0);
  } else {
    SetSizeCursor(m_activeSection >= 0);
  }
}

void TJIXSimpleDiagram::mousePressEvent(QMouseEvent* event) {
  // The border comes from the last mouse move; mouse tracking, switched on in the constructor,
  // keeps it current with no button down.
  if (m_hoveredBorder >= 0 && event->button() == Qt::LeftButton && CanSectionsResize) {
    m_draggedBorder = m_hoveredBorder;
    m_dragStartX = event->position().toPoint().x();
    m_dragStartWidth = m_sectionWidths[m_draggedBorder];
    if (OnSectionTrack) OnSectionTrack(this, m_draggedBorder, m_dragStartWidth, tsTrackBegin);
  }
}

void TJIXSimpleDiagram::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (m_draggedBorder >= 0 && CanSectionsResize) {
    const int b = m_draggedBorder;
    const int pair = m_sectionWidths[b] + m_sectionWidths[b + 1];
    // Measured from the press, so the border does not jump to the pointer: pressed at 90 with
    // width 60, a pointer at 105 gives 75. Limiting the width here as well means that pulling past
    // the limit reports no further changes.
    const int w = std::min(std::max(point.x() + m_dragStartWidth - m_dragStartX, kMinSectionWidth),
                           pair - kMinSectionWidth);
    if (w != m_sectionWidths[b]) {
      SetSectionWidth(b, w);
      if (OnSectionTrack) OnSectionTrack(this, b, m_sectionWidths[b], tsTrackMove);
    }
    // Hovering is suspended during a drag, so the active section and the cursor stay as they were.
    return;
  }
  UpdateHover(point.x(), point.y());
}

void TJIXSimpleDiagram::mouseReleaseEvent(QMouseEvent*) {
  if (m_draggedBorder < 0) return;
  const int b = m_draggedBorder;
  // The drag is over before the handler hears of it.
  m_draggedBorder = -1;
  if (OnSectionTrack) OnSectionTrack(this, b, m_sectionWidths[b], tsTrackEnd);
}

void TJIXSimpleDiagram::leaveEvent(QEvent* event) {
  TspSkinCustomControl::leaveEvent(event);
  // No move event follows once the pointer is outside, so the highlight is dropped here.
  SetActiveSection(-1);
}
