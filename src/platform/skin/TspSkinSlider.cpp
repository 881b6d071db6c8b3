/*
 * Draws a slider and turns mouse input into values, doing its arithmetic along one axis that is
 * treated as horizontal. TravelSpan gives the pixels the thumb's centre can cover, CentreOf maps a
 * value to a pixel there and ValueAt maps back, so the picture and the mouse agree because both
 * use the same span. For a vertical slider ToClient and ValueAt flip the coordinates and the
 * drawing code turns the painter. Position, range and pressed state live in QAbstractSlider; the
 * hover flag and the grab offset are kept here.
 */
#include "platform/skin/TspSkinSlider.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>

#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/SkinDrawing.h"
#include "platform/skin/TspDataSkinPackTypes.h"

namespace {

constexpr int kDefaultThumbWidth = 10;
constexpr int kDefaultHeight = 20;

}  // namespace

TspSkinSlider::TspSkinSlider(QWidget* parent) : QAbstractSlider(parent), TspSkinnable(this, QStringLiteral("slider")) {
  // QAbstractSlider itself starts out vertical with a range of 0 to 99, so both are set here.
  setOrientation(Qt::Horizontal);
  setRange(0, 100);
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves arrive only while a button is held, and the thumb could not react to a
  // hovering pointer.
  setMouseTracking(true);
  connect(this, &QAbstractSlider::valueChanged, this, [this] {
    RePaint();
    FireEvent(OnChange, this);
  });
  // A new range can move the thumb while the value stays the same, which valueChanged would not
  // report.
  connect(this, &QAbstractSlider::rangeChanged, this, [this] { RePaint(); });
}

void TspSkinSlider::SetVertical(bool value) {
  setOrientation(value ? Qt::Vertical : Qt::Horizontal);
  updateGeometry();
  RePaint();
}

void TspSkinSlider::SetUseSkinSize(bool value) {
  m_useSkinSize = value;
  SetBounds(x(), y(), width(), height());
  updateGeometry();
}

const TspDataSkinSlider* TspSkinSlider::SliderEntry() const { return UsableEntry<TspDataSkinSlider>(); }

bool TspSkinSlider::UseSkinImage() const { return SliderEntry() != nullptr; }

void TspSkinSlider::ChangeSkinData() {
  TspSkinnable::ChangeSkinData();
  ApplySkinFont(Entry<TspDataSkinSlider>());
}

// Only the size across the slider is forced to the skin's; the length stays as asked. A vertical
// slider takes skinrect's height as its width, since the picture is drawn turned.
void TspSkinSlider::CalcSize(int& width, int& height) {
  const TspDataSkinSlider* entry = SliderEntry();
  if (!entry || !m_useSkinSize) return;
  (Vertical() ? width : height) = entry->SkinRect.Height();
}

QSize TspSkinSlider::sizeHint() const {
  const QSize hint = Vertical() ? QSize(kDefaultHeight, 120) : QSize(120, kDefaultHeight);
  return const_cast<TspSkinSlider*>(this)->CalcSizeHint(hint);
}

QSize TspSkinSlider::minimumSizeHint() const {
  QSize hint = sizeHint();
  (Vertical() ? hint.rheight() : hint.rwidth()) = 30;
  return hint;
}

// Width runs along the slider and height across it, for a vertical one too. Without a thumb
// picture the height is Cross() - 4 held between 8 and 16: a cross size of 20 or 40 gives 16, one
// of 10 gives 8.
QSize TspSkinSlider::ThumbSize() const {
  if (const TspDataSkinSlider* entry = SliderEntry(); entry && !entry->ThumbRect.IsEmpty())
    return entry->ThumbRect.Size().ToQSize();
  // A slider laid out wider than it needs keeps a thumb of the usual size.
  return QSize(kDefaultThumbWidth, qBound(8, Cross() - 4, kDefaultHeight - 4));
}

void TspSkinSlider::TravelSpan(int& start, int& end) const {
  const int half = ThumbSize().width() / 2;
  if (const TspDataSkinSlider* entry = SliderEntry(); entry && !entry->TrackArea.IsEmpty()) {
    start = entry->TrackArea.Left;
    // The margin after the track keeps its size while the slider stretches: with a skinrect 100
    // wide and a track ending at 90, a slider 200 long ends its track at 190.
    end = Length() - (entry->SkinRect.Width() - entry->TrackArea.Right);
  } else {
    start = half + 1;
    end = Length() - half - 1;
  }
  // On a slider too short for its margins the span shrinks to one point: CentreOf then returns
  // start and ValueAt the minimum.
  if (end < start) end = start;
}

int TspSkinSlider::CentreOf(int v) const {
  int start = 0, end = 0;
  TravelSpan(start, end);
  // Taken in 64 bits because the distance between two ints can exceed an int.
  const qint64 range = qint64(maximum()) - minimum();
  if (range <= 0) return start;
  // An unskinned slider 120 long has start 6 and end 114, so 50 in 0..100 lands at 6 + 50 * 108 /
  // 100 = 60.
  const int along = start + int((qint64(v) - minimum()) * (end - start) / range);
  // A vertical slider has its minimum at the bottom: its axis runs upwards.
  return along;
}

QRect TspSkinSlider::ToClient(const QRect& along) const {
  if (!Vertical()) return along;
  // The slider's own axis runs from the bottom up; its cross axis from left to right.
  return QRect(along.top(), height() - along.right() - 1, along.height(), along.width());
}

QRect TspSkinSlider::ThumbRect() const {
  const QSize size = ThumbSize();
  const int centre = CentreOf(sliderPosition());
  return ToClient(QRect(centre - size.width() / 2, (Cross() - size.height()) / 2, size.width(), size.height()));
}

int TspSkinSlider::ValueAt(const QPoint& point) const {
  int start = 0, end = 0;
  TravelSpan(start, end);
  const int along = Vertical() ? height() - 1 - point.y() : point.x();
  if (end <= start) return minimum();
  const qint64 range = qint64(maximum()) - minimum();
  const qint64 offset = qBound(0, along - start, end - start);
  // Adding half the span rounds to the nearest value. With the span 6 to 114 and 0..100, pixel 61
  // gives (55 * 100 + 54) / 108 = 51, where plain division would give 50.
  return minimum() + int((offset * range + (end - start) / 2) / (end - start));
}

bool TspSkinSlider::event(QEvent* event) {
  // Cleared before HandleSkinEvent, which may end the handling of the event.
  if (event->type() == QEvent::Leave) m_thumbHot = false;
  if (HandleSkinEvent(event)) return true;
  return QAbstractSlider::event(event);
}

void TspSkinSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractSlider::mousePressEvent(event);
    return;
  }
  event->accept();
  const QPoint pos = event->position().toPoint();
  const QRect thumb = ThumbRect();
  const QPoint centre = thumb.center();
  if (thumb.contains(pos)) {
    // Grabbed off-centre, the thumb keeps its place under the pointer.
    m_grabOffset = Vertical() ? centre.y() - pos.y() : centre.x() - pos.x();
  } else {
    m_grabOffset = 0;
    // The jump comes before setSliderDown, so Qt does not emit sliderMoved for it; the moves that
    // follow do.
    setSliderPosition(ValueAt(pos));
  }
  setSliderDown(true);
  RePaint();
}

void TspSkinSlider::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // While dragging, hover is left alone and the position follows the pointer even outside the
  // thumb; ValueAt clamps it to the track.
  if (isSliderDown()) {
    setSliderPosition(ValueAt(Vertical() ? QPoint(pos.x(), pos.y() + m_grabOffset) : QPoint(pos.x() + m_grabOffset, pos.y())));
    return;
  }
  const bool hot = ThumbRect().contains(pos);
  if (hot != m_thumbHot) {
    m_thumbHot = hot;
    RePaint();
  }
}

void TspSkinSlider::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractSlider::mouseReleaseEvent(event);
    return;
  }
  setSliderDown(false);
  RePaint();
}

void TspSkinSlider::paintEvent(QPaintEvent*) {
  // The key has to cover the state the drawing code reads; a new state that alters the picture
  // belongs here too.
  const quint32 key = quint32(qHashMulti(0, sliderPosition(), minimum(), maximum(), isSliderDown(), m_thumbHot,
                                         hasFocus(), isEnabled(), Vertical()));
  QPainter painter(this);
  painter.drawImage(0, 0, ControlImage(key));
}

void TspSkinSlider::DrawHorizontal(QPainter& p, const TspDataSkinSlider* entry) {
  const QImage picture = Picture(entry->PictureIndex);
  const int length = Length(), cross = Cross();
  const TRect& back = !isEnabled() && !entry->DisabledSkinRect.IsEmpty() ? entry->DisabledSkinRect : entry->SkinRect;
  DrawEntryPart(p, TRect(0, 0, length, cross), back);
  if (!entry->ProgressRect.IsEmpty() && isEnabled()) {
    // The fill may lie on either side of the origin: for -50..50 on a span of 6 to 114, the origin
    // 0 is at 60 and a value of -20 at 38, so it runs from 38 to 60.
    const int origin = CentreOf(minimum() <= 0 && maximum() >= 0 ? 0 : minimum());
    const int thumb = CentreOf(sliderPosition());
    const int h = entry->ProgressRect.Height();
    const int top = (cross - h) / 2;
    const TRect fill(qMin(origin, thumb), top, qMax(origin, thumb), top + h);
    if (!fill.IsEmpty())
      DrawSkinPicture(p, fill, picture, entry->ProgressRect,
                      TspSkinSlices::FromCorners(entry->ProgressLTPoint, entry->ProgressRBPoint));
  }
  // A state without its own picture falls through to the next test, so a dragged thumb lacking
  // downthumbrect can still show activethumbrect.
  const TRect* art = &entry->ThumbRect;
  if (!isEnabled() && !entry->DisabledThumbRect.IsEmpty())
    art = &entry->DisabledThumbRect;
  else if (isSliderDown() && !entry->DownThumbRect.IsEmpty())
    art = &entry->DownThumbRect;
  else if ((m_thumbHot || hasFocus()) && !entry->ActiveThumbRect.IsEmpty())
    art = &entry->ActiveThumbRect;
  // The target keeps the normal thumb's size whichever picture was chosen, in step with ThumbRect.
  const QSize size = ThumbSize();
  const int centre = CentreOf(sliderPosition());
  const TRect target = TRect::FromBounds(centre - size.width() / 2, (cross - size.height()) / 2, size.width(), size.height());
  if (entry->ThumbTransparent)
    TransparentBlt(p, target, picture, *art, entry->ThumbTransparentColor);
  else
    DrawEntryPart(p, target, *art);
}

void TspSkinSlider::CreateControlSkinImage(QImage& image) {
  QPainter p(&image);
  if (Vertical()) {
    // The horizontal pictures, turned a quarter: the slider's own axis runs from the bottom up.
    p.translate(0, height());
    p.rotate(-90);
  }
  DrawHorizontal(p, SliderEntry());
}

void TspSkinSlider::CreateControlDefaultImage(QImage& image) {
  QPainter p(&image);
  const TspSkinColors colors = DefaultColors();
  if (Vertical()) {
    // Same turn as for the skin pictures: at a height of 120, axis position 0 falls on the bottom
    // edge and 120 on the top, which matches ToClient.
    p.translate(0, height());
    p.rotate(-90);
  }
  const int length = Length(), cross = Cross();
  int start = 0, end = 0;
  TravelSpan(start, end);
  // The groove reaches 2 pixels past the centre's travel at both ends: a span of 6 to 114 gives x
  // = 4 and a width of 112.
  const QRect groove(start - 2, cross / 2 - 2, end - start + 4, 4);
  SkinDefaultLook::Panel(p, groove, colors.Window, colors, SkinDefaultLook::Edge::Lowered);
  const int origin = CentreOf(minimum() <= 0 && maximum() >= 0 ? 0 : minimum());
  const int centre = CentreOf(sliderPosition());
  if (isEnabled()) p.fillRect(QRect(qMin(origin, centre), cross / 2 - 1, qAbs(centre - origin), 2), colors.Highlight);
  const QSize size = ThumbSize();
  using SkinDefaultLook::FaceState;
  const FaceState state = !isEnabled() ? FaceState::Disabled
                          : isSliderDown() ? FaceState::Down
                          : m_thumbHot     ? FaceState::Hot
                                           : FaceState::Normal;
  SkinDefaultLook::ButtonFace(p, QRect(centre - size.width() / 2, (cross - size.height()) / 2, size.width(), size.height()),
                              colors, state, hasFocus());
  Q_UNUSED(length);
}
