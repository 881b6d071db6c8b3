/*
 * Draws either moving runners or a progress fill, in a skinned or a plain look. m_pos serves both
 * modes, as the runner's place or as the progress value, so running and progress exclude each
 * other and a switch into either resets it. The timer moves m_pos and wraps it, and the two image
 * methods turn it into pixels. In the skinned look the runner or fill is a picture prepared by
 * CreateThumbBitmap, which has to be rebuilt when its length, the control's size or the skin
 * changes.
 */
#include "controls/media/TJIXBoundlessSlider.h"

#include "controls/skindata/SliderSkinData.h"
#include "shell/VEKDrawUtils.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>

TJIXBoundlessSlider::TJIXBoundlessSlider(QWidget* parent)
    : TspSkinCustomControl(parent, QStringLiteral("JIXBoundlessSlider")) {
  m_timer.setInterval(kTickMs);
  connect(&m_timer, &QTimer::timeout, this, &TJIXBoundlessSlider::Timer1Timer);
}

TJIXBoundlessSlider::~TJIXBoundlessSlider() { m_timer.stop(); }

void TJIXBoundlessSlider::SetCaption(const QString& value) {
  m_caption = value;
  RePaint();
}

void TJIXBoundlessSlider::SetBorderStyle(TJIXBorderStyle value) {
  m_borderStyle = value;
  UpdateRegion();
  RePaint();
}

void TJIXBoundlessSlider::SetSliderStyle(TJIXBlsSliderStyle value) {
  m_sliderStyle = value;
  ResizeThumb();
  RePaint();
}

void TJIXBoundlessSlider::SetAutoThumbLength(bool value) {
  m_autoThumbLength = value;
  ResizeThumb();
  RePaint();
}

void TJIXBoundlessSlider::SetThumbLength(int value) {
  // The upper bound goes below 0 on a control narrower than 2, so the outer max keeps the length
  // at 0 or more. ResizeThumb may then replace the value with the automatic one.
  m_thumbLength = std::max(0, std::min(value, width() - 2));
  ResizeThumb();
  // In progress mode the picture's length comes from the position, not from m_thumbLength.
  if (!m_progress) CreateThumbBitmap();
  RePaint();
}

void TJIXBoundlessSlider::SetThumbCount(int value) {
  m_thumbCount = std::max(0, value);
  RePaint();
}

void TJIXBoundlessSlider::SetInterval(int value) {
  // Other values are ignored, not clamped: a width of 100 accepts 1 to 49.
  if (value > 0 && value < width() / 2) m_interval = value;
}

void TJIXBoundlessSlider::SetProgress(bool value) {
  if (value == m_progress) return;
  m_progress = value;
  if (value) {
    SetRun(false);
    // m_pos may still hold a runner's place, which need not lie between Min and Max.
    m_pos = m_min;
  }
  CreateThumbBitmap();
  RePaint();
}

void TJIXBoundlessSlider::SetMin(int value) {
  // Min must stay below Max because FillWidth divides by their difference. To go from 0..100 to
  // 200..300, set Max first, since a Min of 200 is refused while Max is 100.
  if (value >= m_max) return;
  m_min = value;
  if (m_progress && m_pos < m_min) m_pos = m_min;
  CreateThumbBitmap();
  RePaint();
}

void TJIXBoundlessSlider::SetMax(int value) {
  if (value <= m_min) return;
  m_max = value;
  if (m_progress && m_pos > m_max) m_pos = m_max;
  CreateThumbBitmap();
  RePaint();
}

void TJIXBoundlessSlider::SetPosition(int value) {
  // A value out of range is dropped and the old position stays.
  if (!m_progress || value < m_min || value > m_max) return;
  m_pos = value;
  CreateThumbBitmap();
  RePaint();
}

void TJIXBoundlessSlider::SetRun(bool value) {
  m_run = value;
  if (value) {
    if (m_progress) {
      m_progress = false;
      CreateThumbBitmap();
    }
    // Each start begins at 0, even when the timer is already running.
    m_pos = 0;
    m_timer.start();
  } else {
    m_timer.stop();
  }
  RePaint();
}

// In the plain gradient look the runner stays hidden until a tick of the restarted timer sets
// m_thumbShown again.
void TJIXBoundlessSlider::Clear() {
  m_timer.stop();
  m_thumbShown = false;
  m_pos = 0;
  RePaint();
}

void TJIXBoundlessSlider::ResizeThumb() {
  // A height of 24 gives thumbs 10 long. The gradient style keeps the length that was set.
  if (m_autoThumbLength && m_sliderStyle == bsThumbs) m_thumbLength = std::max(0, (height() - 4) / 2);
}

int TJIXBoundlessSlider::LeftMargin() const { return m_entry ? m_entry->ProgressArea.Left : 0; }

int TJIXBoundlessSlider::RightMargin() const {
  return m_entry ? m_entry->SkinRect.Width() - m_entry->ProgressArea.Right : 0;
}

void TJIXBoundlessSlider::Timer1Timer() {
  m_thumbShown = true;
  m_pos += m_interval;
  const int w = width();
  if (m_entry) {
    const int l = LeftMargin(), r = RightMargin();
    if (m_divideThumb) {
      // m_pos is the runner's centre here. With width 200 and margins of 10, 191 becomes 11; a
      // divided thumb already shows its cut-off part on the left, so nothing jumps.
      if (m_pos > w - r) m_pos -= w - r - l;
    } else if (m_pos > w - r + m_thumbLength / 2) {
      // An undivided thumb leaves fully before it returns. With a thumb of 30 in the same track,
      // 206 becomes -4, where its right end just passes the left margin.
      m_pos -= w - r - l + m_thumbLength;
    }
  } else if (m_sliderStyle == bsGradient) {
    // m_pos is the right end here. At width 200 and length 30, the second copy ends at 30 when
    // m_pos is 230, so the runner takes over that place.
    if (m_pos > w + m_thumbLength) m_pos = m_thumbLength;
  } else if (m_pos > w) {
    // Puts the whole row back to the left: three thumbs of 10 with gaps of 2 restart at -34.
    m_pos = 2 - (Gap() + m_thumbLength) * m_thumbCount;
  }
  RePaint();
}

void TJIXBoundlessSlider::resizeEvent(QResizeEvent* event) {
  TspSkinCustomControl::resizeEvent(event);
  // The new length must be known before CreateThumbBitmap uses it.
  ResizeThumb();
  UpdateRegion();
  CreateThumbBitmap();
  RePaint();
}

void TJIXBoundlessSlider::UpdateRegion() {
  if (m_borderStyle != sFlatRoundRect) {
    clearMask();
    return;
  }
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), 2.5, 2.5);
  setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TJIXBoundlessSlider::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  // Set before the thumb is built, which reads its rectangles. A null entry selects the plain
  // look.
  m_entry = UsableEntry<TJIXBoundlessSliderSkinData>();
  CreateThumbBitmap();
}

// CreateControlSkinImage uses m_entry without a check, so it relies on this being true.
bool TJIXBoundlessSlider::UseSkinImage() const { return m_entry != nullptr; }

// Gives the filled part of total, rounded down: 200 at position 25 of 0..100 is 50. The product is
// 64-bit so that a wide range does not overflow it.
int TJIXBoundlessSlider::FillWidth(int total) const {
  // The range never collapses (Min stays below Max), so this never divides by zero.
  return static_cast<int>(static_cast<long long>(total) * (m_pos - m_min) / (m_max - m_min));
}

void TJIXBoundlessSlider::CreateThumbBitmap() {
  // Emptied first, so each early return leaves a null image, which CreateControlSkinImage skips.
  // Progress at Min ends this way, with a length of 0.
  m_thumbImage = QImage();
  if (!m_entry) return;
  const int top = m_entry->ProgressArea.Top;
  const int bottom = m_entry->SkinRect.Height() - m_entry->ProgressArea.Bottom;
  const int length = m_progress ? FillWidth(width() - LeftMargin() - RightMargin()) : m_thumbLength;
  const int h = height() - top - bottom;
  const TRect& source = m_entry->ThumbRect;
  if (length <= 0 || h <= 0 || source.Width() <= 0 || source.Height() <= 0) return;
  m_thumbImage = QImage(length, h, QImage::Format_ARGB32_Premultiplied);
  m_thumbImage.fill(Qt::transparent);
  DrawSkinRect(Picture(m_entry->PictureIndex), &m_thumbImage, TRect(0, 0, length, h), source, m_entry->ThumbLT,
               m_entry->ThumbRB);
}

// The meaning of last depends on the style: for bsThumbs it is the number of rows, shaded from top
// to bottom, otherwise the bottom edge, with columns shaded from the start colour in the middle to
// the end colour at both sides.
void TJIXBoundlessSlider::DrawGradient(QPainter& painter, QColor start, QColor end, int x, int y, int width,
                                       int last) const {
  if (width == 0 || last == 0) return;
  const double r0 = start.red(), g0 = start.green(), b0 = start.blue();
  const auto colourAt = [&](int i, int steps) {
    const double t = static_cast<double>(i) / steps;
    return QColor(static_cast<int>(r0 + (end.red() - r0) * t), static_cast<int>(g0 + (end.green() - g0) * t),
                  static_cast<int>(b0 + (end.blue() - b0) * t));
  };
  if (m_sliderStyle == bsThumbs) {
    for (int row = 0; row < last; ++row) painter.fillRect(x, y + row, width, 1, colourAt(row, last));
    return;
  }
  const int half = width / 2;
  if (half == 0) return;
  for (int i = 0; i < half; ++i) {
    const QColor colour = colourAt(i, half);
    painter.fillRect(x + half - i, y, 1, last - y, colour);
    painter.fillRect(x + half + i, y, 1, last - y, colour);
  }
}

void TJIXBoundlessSlider::DrawBorder(QPainter& painter, int left, int top, int right, int bottom) const {
  painter.setBrush(Qt::NoBrush);
  if (m_borderStyle == sRect3D) {
    painter.fillRect(left, top, right - 1 - left, 1, ToQColor(clBtnShadow));
    painter.fillRect(left, top, 1, bottom - 1 - top, ToQColor(clBtnShadow));
    painter.fillRect(left, bottom - 1, right - 1 - left, 1, ToQColor(clBtnHighlight));
    painter.fillRect(right - 1, top, 1, bottom - top, ToQColor(clBtnHighlight));
    return;
  }
  painter.setPen(ToQColor(ColorBorder));
  // One less each way, because the outline drawn by a pen one pixel wide reaches a pixel past the
  // rectangle's size.
  const QRect frame(left, top, right - left - 1, bottom - top - 1);
  if (m_borderStyle == sFlatRect)
    painter.drawRect(frame);
  else
    painter.drawRoundedRect(frame, 2.5, 2.5);
}

void TJIXBoundlessSlider::DrawPlainCaption(QPainter& painter, int runnerLeft, int copyLeft) const {
  if (m_caption.isEmpty()) return;
  painter.setFont(font());
  const QFontMetrics metrics(font());
  const int x = (width() - metrics.horizontalAdvance(m_caption)) / 2;
  const int y = (height() - metrics.height()) / 2;
  QColor colour = Qt::black;
  if (m_thumbShown && !m_progress) {
    for (const int s : {runnerLeft, copyLeft}) {
      if (s < x && x < s + m_thumbLength + 1) {
        // The caption fades from black to white and back as a runner crosses its left end. With
        // length 30, caption at 100 and runner at 84, r is 15 / 30 = 0.5 and grey is 255. A length
        // of 0 fails the test above, so it does not divide by zero.
        const double r = static_cast<double>(s + m_thumbLength + 1 - x) / m_thumbLength;
        const int grey = static_cast<int>(r < 0.5 ? r * 2 * 255 : (1 - r) * 2 * 255);
        colour = QColor(grey, grey, grey);
        break;
      }
    }
  }
  painter.setPen(colour);
  painter.drawText(x, y + metrics.ascent(), m_caption);
}

void TJIXBoundlessSlider::CreateControlDefaultImage(QImage& image) {
  QColor back = ToQColor(ColorBack), thumb = ToQColor(ColorThumb), thumbEnd = ToQColor(ColorThumbEnd);
  if (SkinData()) {
    const TspSkinColors colours = DefaultColors();
    back = thumbEnd = colours.Window;
    thumb = colours.Shadow;
  }
  image.fill(back);
  QPainter painter(&image);
  const int w = width(), h = height();
  if (m_sliderStyle == bsThumbs) {
    const int gap = Gap();
    if (m_progress) {
      const int fill = FillWidth(w);
      // The last thumb is cut at the fill's end: thumbs of 10 with gaps of 2 and a fill of 25 give
      // widths 10, 10 and 1.
      for (int x = 0; x < fill && m_thumbLength + gap > 0; x += m_thumbLength + gap)
        DrawGradient(painter, thumb, thumbEnd, x, 2, std::min(m_thumbLength, fill - x), h - 2);
    } else {
      for (int i = 0; i < m_thumbCount; ++i)
        DrawGradient(painter, thumb, thumbEnd, i * (m_thumbLength + gap) + m_pos + 2, 2, m_thumbLength, h - 4);
    }
  } else {
    const int runnerLeft = m_pos - m_thumbLength;
    // While the runner is inside, the copy waits just outside the left edge; past the right edge
    // it shows the part that has wrapped.
    const int copyLeft = m_pos > w ? m_pos - w - m_thumbLength : -m_thumbLength;
    if (m_thumbShown) {
      if (m_progress) {
        DrawGradient(painter, thumb, thumbEnd, 1, 1, FillWidth(w), h - 1);
      } else {
        DrawGradient(painter, thumb, thumbEnd, runnerLeft + 1, 1, m_thumbLength - 2, h - 1);
        DrawGradient(painter, thumb, thumbEnd, copyLeft + 1, 1, m_thumbLength - 2, h - 1);
      }
    }
    DrawPlainCaption(painter, runnerLeft, copyLeft);
  }
  DrawBorder(painter, 0, 0, w, h);
}

void TJIXBoundlessSlider::CreateControlSkinImage(QImage& image) {
  TspSkinCustomControl::CreateControlSkinImage(image);
  QPainter painter(&image);
  const int l = LeftMargin(), r = RightMargin(), w = width();
  const int top = m_entry->ProgressArea.Top;
  const int bottom = m_entry->SkinRect.Height() - m_entry->ProgressArea.Bottom;
  if (!m_thumbImage.isNull()) {
    const int tw = m_thumbImage.width(), th = m_thumbImage.height();
    const auto piece = [&](int x, int from, int count) {
      if (count > 0) painter.drawImage(QRect(x, top, count, th), m_thumbImage, QRect(from, 0, count, th));
    };
    const int left = m_pos - tw / 2;
    if (m_progress) {
      painter.drawImage(l, top, m_thumbImage);
    } else if (m_pos + tw / 2 > w - r) {
      // k is the part that still fits before the right margin. With width 200, margins 10, thumb
      // 30 and m_pos 180 it is 25, and the other 5 columns go to the left margin.
      const int k = w + tw / 2 - r - m_pos;
      piece(left, 0, k);
      if (m_divideThumb) piece(l, k, tw - k);
    } else if (left < l) {
      // Here k is the part cut off on the left: m_pos 15 gives left 0 and k 10, so 10 columns show
      // at the right end and 20 at the left margin.
      const int k = l - left;
      if (m_divideThumb) piece(w - r - k, 0, k);
      piece(l, k, tw - k);
    } else {
      painter.drawImage(left, top, m_thumbImage);
    }
  }
  if (!m_caption.isEmpty()) {
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int x = l + (w - l - r - metrics.horizontalAdvance(m_caption)) / 2;
    const int y = top + (height() - top - bottom - metrics.height()) / 2;
    painter.setPen(DefaultColors().Text);  // the skin's text colour: the palette's is made for the plain look
    painter.drawText(x, y + metrics.ascent(), m_caption);
  }
}
