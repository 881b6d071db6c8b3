/*
 * Puts its own geometry, mouse handling and painting on a QScrollBar, which still keeps the range,
 * page and value. TrackSpan is the base of the geometry: ThumbRect places the thumb in that span,
 * PartRect cuts the bar into buttons, thumb and track, and hit testing, dragging and both drawing
 * methods build on these, so hits and pictures agree. A left press starts either a thumb drag or a
 * StepAction repeated by a timer. Value changes come back through valueChanged, which repaints and
 * raises OnChange, whether the user or the program made them.
 */
#include "platform/skin/TspSkinScrollBar.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/SkinDrawing.h"
#include "platform/skin/TspDataSkinPackTypes.h"

namespace {

constexpr int kFirstRepeatMs = 300;
constexpr int kRepeatMs = 50;
constexpr int kMinThumb = 8;

QString DefaultName(TScrollBarKind kind) {
  return kind == sbVertical ? QStringLiteral("vscrollbar") : QStringLiteral("hscrollbar");
}

}  // namespace

TspSkinScrollBar::TspSkinScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent), TspSkinnable(this, DefaultName(sbHorizontal)) {
  Init();
}

TspSkinScrollBar::TspSkinScrollBar(TScrollBarKind kind, QWidget* parent)
    : QScrollBar(kind == sbVertical ? Qt::Vertical : Qt::Horizontal, parent), TspSkinnable(this, DefaultName(kind)) {
  Init();
}

void TspSkinScrollBar::Init() {
  // The class library's bar starts at 0..100 with no page and steps of 1.
  setRange(0, 100);
  setPageStep(0);
  setSingleStep(1);
  setMouseTracking(true);
  m_repeat.setSingleShot(false);
  connect(&m_repeat, &QTimer::timeout, this, [this] { RepeatStep(); });
  connect(this, &QAbstractSlider::valueChanged, this, [this] {
    RePaint();
    FireEvent(OnChange, this);
  });
}

void TspSkinScrollBar::SetKind(TScrollBarKind value) {
  if (value == Kind()) return;
  // Asked before setOrientation changes the kind. Only the old kind's default name or the Both
  // name is swapped; another name chosen by the program stays.
  const bool defaultName = SkinDataName() == DefaultName(Kind()) || SkinDataName() == m_bothSkinDataName;
  setOrientation(value == sbVertical ? Qt::Vertical : Qt::Horizontal);
  if (defaultName) SetSkinDataName(m_both && value == sbHorizontal ? m_bothSkinDataName : DefaultName(value));
  updateGeometry();
  RePaint();
}

// The base class's maximum is the last position the thumb can reach, while Max also counts the
// page: maximum 90 with a page of 11 gives 100. With a page of 0 or 1 the two are equal.
int TspSkinScrollBar::Max() const { return maximum() + qMax(0, pageStep() - 1); }

// A Min above Max takes Max along: 150 set on 0..100 gives 150..150. SetMax does the same to Min
// in the other direction.
void TspSkinScrollBar::SetMin(int value) { SetRange(value, qMax(value, Max()), PageSize(), Position()); }

void TspSkinScrollBar::SetMax(int value) { SetRange(qMin(Min(), value), value, PageSize(), Position()); }

void TspSkinScrollBar::SetPageSize(int value) { SetRange(Min(), Max(), value, Position()); }

void TspSkinScrollBar::SetRange(int min, int max, int pageSize, int position) {
  max = qMax(min, max);
  // The page is held to the whole range: on 0..100 a page of 500 becomes 101, which makes last 0
  // and leaves nothing to scroll. A page of 11 makes last 90.
  pageSize = qBound(0, pageSize, max - min + 1);
  const int last = qMax(min, max - qMax(0, pageSize - 1));
  // The page first, so the range below is read against it; setRange clamps the position once.
  setPageStep(pageSize);
  setRange(min, last);
  setValue(position);
  RePaint();
}

void TspSkinScrollBar::SetBoth(bool value) {
  if (m_both == value) return;
  m_both = value;
  if (Kind() == sbHorizontal) {
    if (value && SkinDataName() == DefaultName(sbHorizontal)) SetSkinDataName(m_bothSkinDataName);
    if (!value && SkinDataName() == m_bothSkinDataName) SetSkinDataName(DefaultName(sbHorizontal));
  }
  RePaint();
}

void TspSkinScrollBar::SetBothSkinDataName(const QString& value) {
  // Compared before the member changes, since the name in use is the old one.
  const bool inUse = SkinDataName() == m_bothSkinDataName;
  m_bothSkinDataName = value;
  if (inUse) SetSkinDataName(value);
}

void TspSkinScrollBar::SetDefaultWidth(int value) {
  m_defaultWidth = qMax(0, value);
  updateGeometry();
}

void TspSkinScrollBar::SetDefaultHeight(int value) {
  m_defaultHeight = qMax(0, value);
  updateGeometry();
}

const TspDataSkinScrollBarControl* TspSkinScrollBar::BarEntry() const {
  return UsableEntry<TspDataSkinScrollBarControl>();
}

bool TspSkinScrollBar::UseSkinImage() const { return BarEntry() != nullptr; }

void TspSkinScrollBar::ChangeSkinData() {
  TspSkinnable::ChangeSkinData();
  updateGeometry();
}

int TspSkinScrollBar::Thickness() const {
  if (const TspDataSkinScrollBarControl* entry = BarEntry())
    return Kind() == sbVertical ? entry->SkinRect.Width() : entry->SkinRect.Height();
  const int own = Kind() == sbVertical ? m_defaultWidth : m_defaultHeight;
  return own > 0 ? own : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

QSize TspSkinScrollBar::sizeHint() const {
  const int t = Thickness();
  return Kind() == sbVertical ? QSize(t, 4 * t) : QSize(4 * t, t);
}

QSize TspSkinScrollBar::minimumSizeHint() const {
  const int t = Thickness();
  return Kind() == sbVertical ? QSize(t, 2 * t) : QSize(2 * t, t);
}

// The square at the right end that Both sets aside: on a bar of 200 by 16 it starts at x 184.
// Buttons and track end before it.
QRect TspSkinScrollBar::CornerRect() const {
  if (!m_both || Kind() != sbHorizontal) return {};
  const int t = qMin(height(), width());
  return QRect(width() - t, 0, t, height());
}

// The buttons keep the lengths they have in the skin and the track takes the rest: with SkinRect
// 100 high and TrackArea from 17 to 83, a bar 200 high gets a track from 17 to 183.
void TspSkinScrollBar::TrackSpan(int& start, int& end) const {
  const bool vertical = Kind() == sbVertical;
  const int length = vertical ? height() : width() - CornerRect().width();
  if (const TspDataSkinScrollBarControl* entry = BarEntry()) {
    const TRect& area = entry->TrackArea;
    start = vertical ? area.Top : area.Left;
    end = length - (vertical ? entry->SkinRect.Height() - area.Bottom : entry->SkinRect.Width() - area.Right);
  } else {
    start = Thickness();
    end = length - Thickness();
  }
  // The bar is too short for both buttons, so they meet in the middle and no track is left: 20
  // pixels with buttons of 17 put both ends at 10.
  if (end < start) start = end = length / 2;
}

// The length is the page's share of the whole. On a track from 17 to 183, with 0..90 and a page of
// 10, it is 166 * 10 / 100 = 16 pixels, and value 45 places it at 17 + 150 * 45 / 90 = 92. The
// 64-bit products keep wide ranges from overflowing. An empty result means there is no thumb, and
// callers have to allow for it.
QRect TspSkinScrollBar::ThumbRect() const {
  if (maximum() <= minimum() || !isEnabled()) return {};
  int start = 0, end = 0;
  TrackSpan(start, end);
  const int track = end - start;
  const qint64 range = qint64(maximum()) - minimum();
  int length = Thickness();
  int minLength = kMinThumb;
  if (const TspDataSkinScrollBarControl* entry = BarEntry())
    minLength = qMax(minLength, entry->ThumbOffset1 + entry->ThumbOffset2 + 2);
  if (pageStep() > 0) length = int(qint64(track) * pageStep() / (range + pageStep()));
  length = qMin(track, qMax(minLength, length));
  // A thumb as long as the track would have no room to move, so none is shown.
  if (length <= 0 || length >= track) return {};
  const int pos = start + int(qint64(track - length) * (value() - minimum()) / range);
  // Across the bar the thumb runs in the track area of the skin, or fills the bar.
  int crossStart = 0, crossEnd = Kind() == sbVertical ? width() : height();
  if (const TspDataSkinScrollBarControl* entry = BarEntry()) {
    const TRect& area = entry->TrackArea;
    if (Kind() == sbVertical) {
      crossStart = area.Left;
      crossEnd = width() - (entry->SkinRect.Width() - area.Right);
    } else {
      crossStart = area.Top;
      crossEnd = height() - (entry->SkinRect.Height() - area.Bottom);
    }
  }
  return Kind() == sbVertical ? QRect(crossStart, pos, crossEnd - crossStart, length)
                              : QRect(pos, crossStart, length, crossEnd - crossStart);
}

QRect TspSkinScrollBar::PartRect(Part part) const {
  int start = 0, end = 0;
  TrackSpan(start, end);
  const bool vertical = Kind() == sbVertical;
  const int length = vertical ? height() : width() - CornerRect().width();
  auto span = [&](int from, int to) {
    return vertical ? QRect(0, from, width(), to - from) : QRect(from, 0, to - from, height());
  };
  const QRect thumb = ThumbRect();
  switch (part) {
    case Part::DownButton: return span(0, start);
    case Part::UpButton: return span(end, length);
    case Part::Thumb: return thumb;
    case Part::TrackBefore:
      // Without a thumb the whole track counts as lying before it, and TrackAfter is empty.
      return span(start, thumb.isNull() ? end : vertical ? thumb.top() : thumb.left());
    case Part::TrackAfter:
      return thumb.isNull() ? QRect() : span(vertical ? thumb.bottom() + 1 : thumb.right() + 1, end);
    case Part::None: break;
  }
  return {};
}

TspSkinScrollBar::Part TspSkinScrollBar::PartAt(const QPoint& point) const {
  for (Part part : {Part::Thumb, Part::DownButton, Part::UpButton, Part::TrackBefore, Part::TrackAfter})
    if (PartRect(part).contains(point)) return part;
  return Part::None;
}

// The inverse of ThumbRect: takes the place of the thumb's leading edge and rounds to the nearest
// value. With a track starting at 17, 150 free pixels and a range of 0..90, pixel 92 is 75 along
// and gives 45. Places beyond the track are held to its ends.
int TspSkinScrollBar::ValueAt(int pixel) const {
  int start = 0, end = 0;
  TrackSpan(start, end);
  const QRect thumb = ThumbRect();
  const int free = (end - start) - (Kind() == sbVertical ? thumb.height() : thumb.width());
  if (free <= 0) return minimum();
  const qint64 range = qint64(maximum()) - minimum();
  const qint64 offset = qBound(0, pixel - start, free);
  return minimum() + int((offset * range + free / 2) / free);
}

// A click handler on a button replaces the step, and moving the bar is then up to the handler.
// Track presses go by m_largeChange when it is positive and by the page step otherwise.
void TspSkinScrollBar::StepAction(Part part) {
  switch (part) {
    case Part::DownButton:
      if (OnDownButtonClick)
        OnDownButtonClick(this);
      else
        triggerAction(SliderSingleStepSub);
      break;
    case Part::UpButton:
      if (OnUpButtonClick)
        OnUpButtonClick(this);
      else
        triggerAction(SliderSingleStepAdd);
      break;
    case Part::TrackBefore:
    case Part::TrackAfter: {
      const int sign = part == Part::TrackBefore ? -1 : 1;
      if (m_largeChange <= 0) {
        triggerAction(sign < 0 ? SliderPageStepSub : SliderPageStepAdd);
      } else {
        setSliderPosition(qBound(minimum(), value() + sign * m_largeChange, maximum()));
      }
      break;
    }
    default: break;
  }
}

void TspSkinScrollBar::RepeatStep() {
  // The press starts the timer with the longer first delay; from the first tick on the shorter one
  // holds. The check below leaves the buttons out, so a held button goes on stepping when the
  // pointer slides off it.
  m_repeat.setInterval(kRepeatMs);
  // A track press pages only until the thumb has come to the pointer.
  if ((m_pressed == Part::TrackBefore || m_pressed == Part::TrackAfter) && PartAt(m_pressPoint) != m_pressed) {
    m_repeat.stop();
    return;
  }
  StepAction(m_pressed);
}

void TspSkinScrollBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QScrollBar::mousePressEvent(event);
    return;
  }
  event->accept();
  m_pressPoint = event->position().toPoint();
  m_pressed = PartAt(m_pressPoint);
  if (m_pressed == Part::Thumb) {
    const QRect thumb = ThumbRect();
    // Remembers where in the thumb the press fell, so that its edge does not jump to the pointer
    // when dragged: a thumb at 92 pressed at 98 keeps 6.
    m_grabOffset = Kind() == sbVertical ? m_pressPoint.y() - thumb.top() : m_pressPoint.x() - thumb.left();
    setSliderDown(true);
  } else if (m_pressed != Part::None) {
    StepAction(m_pressed);
    m_repeat.start(kFirstRepeatMs);
  }
  RePaint();
}

void TspSkinScrollBar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (m_pressed == Part::Thumb) {
    setSliderPosition(ValueAt((Kind() == sbVertical ? pos.y() : pos.x()) - m_grabOffset));
    return;
  }
  // Lets RepeatStep judge by where the pointer is now, not by where the press began.
  if (m_pressed == Part::TrackBefore || m_pressed == Part::TrackAfter) m_pressPoint = pos;
  const Part hot = PartAt(pos);
  if (hot != m_hot) {
    m_hot = hot;
    RePaint();
  }
}

void TspSkinScrollBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QScrollBar::mouseReleaseEvent(event);
    return;
  }
  m_repeat.stop();
  if (m_pressed == Part::Thumb) setSliderDown(false);
  m_pressed = Part::None;
  RePaint();
}

bool TspSkinScrollBar::event(QEvent* event) {
  if (event->type() == QEvent::Leave) m_hot = Part::None;
  if (HandleSkinEvent(event)) return true;
  return QScrollBar::event(event);
}

// Qt calls this for changes of range, steps and orientation as well as value, so changes made
// through the QScrollBar interface repaint too.
void TspSkinScrollBar::sliderChange(SliderChange change) {
  QScrollBar::sliderChange(change);
  RePaint();
}

void TspSkinScrollBar::paintEvent(QPaintEvent*) {
  // The states that alter the picture go into the key. A new one that the drawing methods come to
  // depend on belongs here too, or a picture drawn for another state could be shown.
  const quint32 key = quint32(qHashMulti(0, int(m_hot), int(m_pressed), value(), sliderPosition(), minimum(),
                                         maximum(), pageStep(), isEnabled()));
  QPainter painter(this);
  painter.drawImage(0, 0, ControlImage(key));
}

void TspSkinScrollBar::CreateControlSkinImage(QImage& image) {
  const TspDataSkinScrollBarControl* entry = BarEntry();
  const QImage picture = Picture(entry->PictureIndex);
  QPainter p(&image);
  const QRect corner = CornerRect();
  DrawEntryPart(p, TRect::FromQRect(rect().adjusted(0, 0, -corner.width(), 0)), entry->SkinRect);
  if (!corner.isNull()) p.fillRect(corner, DefaultColors().Face);
  // Pressed wins over hot, and an empty rectangle falls through to the next choice, so a skin may
  // leave either out.
  auto art = [&](Part part, const TRect& normal, const TRect& active, const TRect& pressed) {
    if (m_pressed == part && !pressed.IsEmpty()) return pressed;
    if (m_hot == part && !active.IsEmpty()) return active;
    return normal;
  };
  // Set after the bar's body is drawn, so only the buttons fade; a disabled bar has no thumb.
  if (!isEnabled()) p.setOpacity(0.4);
  DrawEntryPart(p, TRect::FromQRect(PartRect(Part::DownButton)),
                art(Part::DownButton, entry->DownButtonRect, entry->ActiveDownButtonRect, entry->PressedDownButtonRect));
  DrawEntryPart(p, TRect::FromQRect(PartRect(Part::UpButton)),
                art(Part::UpButton, entry->UpButtonRect, entry->ActiveUpButtonRect, entry->PressedUpButtonRect));
  const QRect thumb = ThumbRect();
  if (thumb.isNull()) return;
  const TRect source = art(Part::Thumb, entry->ThumbRect, entry->ActiveThumbRect, entry->PressedThumbRect);
  if (source.IsEmpty()) return;
  const int w = source.Width(), h = source.Height();
  const int a = entry->ThumbOffset1, b = entry->ThumbOffset2;
  // The offsets fix the thumb's two ends and leave the middle to stretch: a vertical source of 12
  // by 30 with offsets 3 and 4 gives the corners (0, 3) and (12, 26).
  const TspSkinSlices slices = Kind() == sbVertical ? TspSkinSlices::FromCorners({0, a}, {w, h - b})
                                                    : TspSkinSlices::FromCorners({a, 0}, {w - b, h});
  if (!slices.FitsIn(w, h)) return;
  if (entry->ThumbTransparent) {
    TransparentBlt(p, TRect::FromQRect(thumb), picture, source, entry->ThumbTransparentColor);
    return;
  }
  DrawSkinPicture(p, TRect::FromQRect(thumb), picture, source, slices);
}

void TspSkinScrollBar::CreateControlDefaultImage(QImage& image) {
  QPainter p(&image);
  const TspSkinColors colors = DefaultColors();
  // Sets the track apart from the buttons in either scheme: darker than a dark face, lighter than
  // a light one.
  const QColor track = colors.Face.lightness() < 128 ? colors.Face.darker(120) : colors.Face.lighter(108);
  p.fillRect(rect(), track);
  using SkinDefaultLook::FaceState;
  auto state = [&](Part part) {
    if (!isEnabled()) return FaceState::Disabled;
    if (m_pressed == part) return FaceState::Down;
    return m_hot == part ? FaceState::Hot : FaceState::Normal;
  };
  const bool vertical = Kind() == sbVertical;
  const QColor arrow = isEnabled() ? colors.Text : colors.GrayText;
  const QRect down = PartRect(Part::DownButton), up = PartRect(Part::UpButton);
  SkinDefaultLook::ButtonFace(p, down, colors, state(Part::DownButton), false);
  // The down button lowers the value and sits at the top or left end, so its arrow points up or
  // left.
  SkinDefaultLook::Arrow(p, down, vertical ? Qt::UpArrow : Qt::LeftArrow, arrow);
  SkinDefaultLook::ButtonFace(p, up, colors, state(Part::UpButton), false);
  SkinDefaultLook::Arrow(p, up, vertical ? Qt::DownArrow : Qt::RightArrow, arrow);
  if (const QRect thumb = ThumbRect(); !thumb.isNull())
    SkinDefaultLook::ButtonFace(p, thumb, colors, state(Part::Thumb), false);
  if (const QRect corner = CornerRect(); !corner.isNull()) p.fillRect(corner, colors.Face);
}
