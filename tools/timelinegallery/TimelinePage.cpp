/*
 * Shows a group header, two track rows and two markers on a bare widget that does the work of a
 * timeline container itself. The group and rows share one parameter object, which lists them for
 * drawing and answers their queries through a callback. Painting walks that list into an
 * off-screen image, adds the markers and copies the result to the widget. Mouse events go to the
 * row under the pointer, but from a press until the release they stay with the pressed row.
 */
#include "TimelinePage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <memory>

#include "controls/timeline/TVEKLine3.h"
#include "controls/timeline/TVEKLineGroup3.h"
#include "controls/timeline/TVEKMarkers3.h"
#include "platform/skin/TspSkinControl.h"

namespace GalleryPages {

namespace {

// Rows of the timeline kit on a plain canvas: one pixel per position unit, the whole axis in view.
class TimelineRowsView : public TspSkinControl {
 public:
  explicit TimelineRowsView(QWidget* parent) : TspSkinControl(parent) {
    setMinimumSize(720, 200);
    // Without tracking, Qt delivers move events only while a button is held, and rows would get no
    // hover moves.
    setMouseTracking(true);
    m_param.Owner = this;
    m_param.GetParentParametr = [](int code, double value) {
      if (code == 3) return value == 1.0 ? 700.0 : value == 5.0 ? 640.0 : value >= 9.0 ? -1.0 : 0.0;
      return value;
    };
    m_group.Param = &m_param;
    m_group.SetCaption(QStringLiteral("Group"));
    m_group.TLTextAlign = alsLeftCenter;
    m_param.Items = {&m_group, &m_rows[0], &m_rows[1]};
    // Global indexes repeat the order of Items: the group is 0 and the rows are 1 and 2. Keep both
    // in step when adding a row.
    m_group.GlobalIndex = 0;
    m_group.SetLineCount(2);
    m_group.SetDrawRect(TRect(0, 10, 720, 30), false);
    const QString captions[] = {QStringLiteral("Voice"), QStringLiteral("Music")};
    for (int i = 0; i < 2; ++i) {
      TVEKLine3& row = m_rows[i];
      row.Param = &m_param;
      row.GlobalIndex = i + 1;
      row.SetCaption(captions[i]);
      // Rows are not widgets, so a row's redraw request has to be turned into a repaint of this
      // view.
      row.OnRedraw = [this](TVEKDrawItem3*) { update(); };
      // The rows cover 30 to 90 and 94 to 154 vertically, directly below the group header; a press
      // in the 4-pixel gap reaches neither.
      row.SetDrawRect(TRect(0, 30 + i * 64, 720, 90 + i * 64), false);
    }
    AddClip(m_rows[0], 20, 220, etPolyline, QStringLiteral("Intro"));
    AddClip(m_rows[0], 260, 420, etBezier, QStringLiteral("Talk"));
    AddClip(m_rows[1], 0, 300, etLine, QStringLiteral("Theme"));
    AddClip(m_rows[1], 330, 600, etConstant, QStringLiteral("Outro"));
    m_rows[0].GetSelection(0)->SetSelected(true);
    m_rows[1].Superposition = spInsertIn;
    for (double at : {120.0, 400.0}) m_markers.AddMarker(at)->SetCaption(QStringLiteral("M%1").arg(int(at)));
    m_markers.GetMarker(1)->Fixed = true;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QImage canvas(size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(palette().window().color());
    QPainter painter(&canvas);
    // Items receive both the image and the painter open on it, so the two must refer to the same
    // canvas.
    for (TVEKBaseLine3* item : m_param.Items) item->Draw(&canvas, &painter);
    for (const auto& marker : m_markers.Markers) {
      // Marker values count from the right edge of the row heads, so the head width is added.
      // Drawing after the rows keeps the lines on top.
      const int x = m_param.HeadWidth + int(marker->Value);
      painter.setPen(marker->Fixed ? Qt::darkRed : Qt::darkBlue);
      painter.drawLine(x, 0, x, height());
      painter.drawText(x + 3, 10, marker->Caption);
    }
    // Drawing on the image has to be finished before it is copied to the widget.
    painter.end();
    QPainter(this).drawImage(0, 0, canvas);
  }
  void mousePressEvent(QMouseEvent* event) override { Route(event, [&](TVEKLine3& row, int x, int y) {
    row.MouseDown(event->button() == Qt::RightButton ? TMouseButton::mbRight : TMouseButton::mbLeft,
                  VirtualKeys::ShiftStateFrom(event->modifiers()), x, y);
    // Remembering the row lets a drag go on after the pointer leaves its rectangle.
    m_pressed = &row;
  }); }
  void mouseMoveEvent(QMouseEvent* event) override {
    bool accept = true;
    const QPoint p = event->position().toPoint();
    if (m_pressed) {
      m_pressed->MouseMove(VirtualKeys::ShiftStateFrom(event->modifiers()), p.x(), p.y(), nullptr, accept);
    } else {
      Route(event, [&](TVEKLine3& row, int x, int y) { row.MouseMove(0, x, y, nullptr, accept); });
    }
    update();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (m_pressed) {
      const QPoint p = event->position().toPoint();
      m_pressed->MouseUp(TMouseButton::mbLeft, 0, p.x(), p.y());
    }
    m_pressed = nullptr;
    update();
  }

 private:
  void AddClip(TVEKLine3& row, double start, double end, TVEKTLEnvelopeType type, const QString& caption) {
    TVEKSelection3* clip = row.AddSelection();
    clip->SetPos(start, end);
    // Fades scale with the clip: one from 20 to 220 fades in over 40 and out over 25.
    clip->SetFadeIn((end - start) / 5);
    clip->SetFadeOut((end - start) / 8);
    clip->SetCaption(caption);
    clip->TLTextAlign = alsLeftTop;
    TVEKEnvelope3* envelope = clip->AddEnvelope(type, 0.3, 0.8);
    // The extra point is given as half the clip's length, not as an axis position: 80 for the clip
    // from 260 to 420.
    if (type == etPolyline || type == etBezier) envelope->AddPoint((end - start) / 2, 0.9);
  }
  template <class Action>
  void Route(QMouseEvent* event, Action action) {
    const QPoint p = event->position().toPoint();
    for (TVEKLine3& row : m_rows)
      if (row.DrawRect.Contains(TPoint(p.x(), p.y()))) action(row, p.x(), p.y());
  }

  // Declared before the group and rows that point to it, so it is destroyed after them.
  TVEKTimeLineParam3 m_param;
  TVEKLineGroup3 m_group;
  TVEKLine3 m_rows[2];
  TVEKMarkers3 m_markers;
  TVEKLine3* m_pressed = nullptr;
};

void Build(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new TimelineRowsView(page));
}

}  // namespace

// Build makes a new view on each call, which the screenshot run relies on: it builds every page
// twice, with and without the skin.
Page TimelinePage() { return {QStringLiteral("timeline"), QStringLiteral("Timeline rows, clips and envelopes"), Build}; }

}  // namespace GalleryPages
