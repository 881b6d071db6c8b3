// The time ruler's painting: background, guide lines, areas, ticks and captions, markers, the move cursor and the
// thumb, in that order, from the skin or in the plain look.

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include "controls/skindata/TimelineSkinData.h"
#include "controls/timeline/TVEKDrawItem3.h"
#include "controls/timeline/TVEKRulerTicks.h"
#include "controls/timeline/TVEKScaleSlider3.h"
#include "controls/timeline/TimelineMath.h"
#include "platform/skin/SkinDrawing.h"
#include "shell/VEKDrawUtils.h"
#include "shell/VEKTime.h"

namespace {

// One of the ruler's stretched skin sets: a picture rectangle with its client rectangle and four corner points.
struct AreaSet {
  TRect Source, Client;
  TPoint LT, RT, LB, RB;
};

// Picks the skin set by number: 0 for the small area, 1 for the big one, anything else for the
// critical one. The braces fill AreaSet by position, so their order must stay that of its fields.
AreaSet SetOf(const TVEKScaleSliderSkinData3& skin, int which) {
  switch (which) {
    case 0:
      return {skin.SelectAreaRect, skin.ClSARect, skin.LTSAPoint, skin.RTSAPoint, skin.LBSAPoint, skin.RBSAPoint};
    case 1:
      return {skin.BigSelectAreaRect, skin.ClBSRect, skin.LTBSPoint, skin.RTBSPoint, skin.LBBSPoint, skin.RBBSPoint};
    default:
      return {
          skin.CriticalSelectAreaRect, skin.ClCSRect, skin.LTCSPoint, skin.RTCSPoint, skin.LBCSPoint, skin.RBCSPoint};
  }
}

// Leaves its black pen and its fill brush set on the painter, so whatever is painted afterwards
// has to choose its own.
void Pentagon(QPainter& p, const QColor& fill, std::initializer_list<QPoint> points) {
  p.setPen(Qt::black);
  p.setBrush(fill);
  p.drawPolygon(QPolygon(QList<QPoint>(points)));
}

}  // namespace

// Both image hooks lead to the same painting, because each drawing step asks RulerSkin itself
// whether to use the skin or the plain look.
void TVEKScaleSlider3::CreateControlSkinImage(QImage& image) { DrawControl(image); }

void TVEKScaleSlider3::CreateControlDefaultImage(QImage& image) { DrawControl(image); }

void TVEKScaleSlider3::DrawControl(QImage& image) {
  QPainter p(&image);
  // Between BeginUpdate and EndUpdate the frozen picture stands in for the whole ruler. Move
  // cursor mode is exempt, since that cursor has to keep following its position, and with no
  // frozen picture the ruler is painted as usual.
  if (UpdateCount > 0 && !MoveCursorMode && !FrozenImage.isNull()) {
    p.drawImage(0, 0, FrozenImage);
    return;
  }
  const TRect r(0, 0, width(), height());
  DrawScale(p, r);
  DrawGuideLines(p, r.Height());
  DrawSmallArea(p);
  DrawBigArea(p);
  DrawCriticalArea(p);
  DrawCriticalSection(p);
  DrawCaptions(p);
  DrawMarker(p, r);
  ShowMoveCursor(p, r);
  if (m_showThumb) DrawThumb(p, r);
}

void TVEKScaleSlider3::DrawSkinPart(QPainter& p, const TRect& dest, const TRect& source) const {
  const TVEKScaleSliderSkinData3* skin = RulerSkin();
  // An empty source means the skin lacks that picture. Nothing is drawn then, so callers may pass
  // skin rectangles unchecked.
  if (!skin || source.IsEmpty()) return;
  TransparentBlt(p, dest, Picture(skin->PictureIndex), source, skin->TransparentColor);
}

void TVEKScaleSlider3::DrawSkinPicture(QPainter& p, const TRect& source, int centreX, int centreY) const {
  DrawSkinPart(
      p,
      TRect::FromBounds(centreX - source.Width() / 2, centreY - source.Height() / 2, source.Width(), source.Height()),
      source);
}

void TVEKScaleSlider3::DrawScale(QPainter& p, const TRect& r) {
  const TVEKScaleSliderSkinData3* skin = RulerSkin();
  if (!skin) {
    p.fillRect(r.ToQRect(), ToQColor(clBtnFace));
    DrawEdgeRect(p, clBtnShadow, m_style != sRect3D, r);
    return;
  }
  // The stretched skin is kept at the control picture's device pixels, so that it stays sharp on a scaled screen.
  const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  // Only the size and the pixel ratio are compared here, so after a change of skin the kept
  // picture must be dropped before the next paint or the old look stays.
  if (ViewSize(m_background) != QSize(r.Width(), r.Height()) || m_background.devicePixelRatio() != ratio) {
    m_background = CreateScreenPicture(QSize(r.Width(), r.Height()), ratio);
    QPainter cache(&m_background);
    DrawEntryPart(cache, TRect(0, 0, r.Width(), r.Height()), skin->SkinRect);
  }
  p.drawImage(0, r.Top, m_background);
}

void TVEKScaleSlider3::DrawGuideLines(QPainter& p, int h) {
  // The parent answers by code: 11 switches the guide lines on, 0 gives their count and 1 the
  // place of line i. That place is already a pixel, so it does not go through PosToPixel, and a
  // negative one hides the line.
  if (!OnGetParentParametr || OnGetParentParametr(11, 10) == 0) return;
  const TColor color = OnGetParentColor ? OnGetParentColor(3, 0) : clGreen;
  p.setBrush(ToQColor(color));
  for (int i = 0; i < TimelineMath::Trunc(OnGetParentParametr(0, 0)); ++i) {
    const int x = TimelineMath::Trunc(OnGetParentParametr(1, i));
    if (x >= 0) DrawDotVertLineRect(&p, x, 0, h, m_cursorStyle);
  }
}

// The shaded areas start at this inset instead of pixel 0, so that they do not cover the skin's
// left border.
int TVEKScaleSlider3::SkinAreaLeft() const {
  const TVEKScaleSliderSkinData3* skin = RulerSkin();
  return skin ? skin->LTPoint.X : 0;
}

// A shaded band from fromX to toX: the skin set stretched over the skin's inner band, or a plain fill when the ruler
// has no skin or the set has no picture.
void TVEKScaleSlider3::DrawArea(QPainter& p, int fromX, int toX, TColor plainColor, int which) {
  // Also catches an area that ends inside the left border: with an inset of 5 and an end at pixel
  // 3 nothing is drawn.
  if (toX <= fromX) return;
  const TVEKScaleSliderSkinData3* skin = RulerSkin();
  const AreaSet set = skin ? SetOf(*skin, which) : AreaSet{};
  if (!skin || set.Source.Width() <= 0) {
    p.fillRect(TRect(fromX, 1, toX, height() - 1).ToQRect(), ToQColor(plainColor));
    return;
  }
  const int top = skin->LTPoint.Y;
  // Keeps the skin's bottom border at its own height however tall the ruler is. With a skin 30
  // high, LBPoint.Y 27 and a ruler of 40, the band ends at 40 + 27 - 30 = 37, again 3 pixels from
  // the bottom.
  const int bottom = height() + skin->LBPoint.Y - skin->SkinRect.Height();
  const TRect dest(fromX, top, toX, bottom);
  if (dest.IsEmpty()) return;
  const TspSkinSlices from{set.LT, set.RT, set.LB, set.RB, set.Client};
  // The slices are resized by the difference between band and picture: a 20 pixel picture over a
  // 120 pixel band gives 100. The difference is negative when the band is the smaller.
  const TspSkinSlices to = from.Resized(dest.Width() - set.Source.Width(), dest.Height() - set.Source.Height());
  CreateSkinImage(p, dest, Picture(skin->PictureIndex), set.Source, from, to, TspSkinStretch{});
}

void TVEKScaleSlider3::DrawSmallArea(QPainter& p) {
  // Despite its name the size is used as an end position on the axis, so an area ending at or
  // before the left end of the view has nothing to show.
  if (m_smallAreaSize <= m_map.StartView) return;
  DrawArea(p, SkinAreaLeft(), PosToPixel(false, m_smallAreaSize), clYellow, 0);
}

void TVEKScaleSlider3::DrawBigArea(QPainter& p) {
  if (m_bigAreaSize <= m_map.StartView) return;
  // The big area continues where the small one ends; -1 stands for no small area.
  int from = m_smallAreaSize != -1 ? PosToPixel(false, m_smallAreaSize) : 0;
  if (from == 0) from = SkinAreaLeft();
  // When the area runs past the critical position, its green part stops there and DrawCriticalArea
  // paints the rest in its own look. With the small area to 10, the critical position at 30 and
  // the big area to 50, green covers 10 to 30 and red 30 to 50.
  const bool critical = m_bigAreaSize > m_criticalPos && m_criticalPos > 0;
  DrawArea(p, from, PosToPixel(false, critical ? m_criticalPos : m_bigAreaSize), clGreen, 1);
}

void TVEKScaleSlider3::DrawCriticalArea(QPainter& p) {
  if (!(m_bigAreaSize > m_map.StartView && m_bigAreaSize > m_criticalPos && m_criticalPos > 0 &&
        m_criticalPos < m_map.EndView))
    return;
  int from = PosToPixel(false, m_criticalPos);
  if (from == 0) from = SkinAreaLeft();
  DrawArea(p, from, PosToPixel(false, m_bigAreaSize), clRed, 2);
}

void TVEKScaleSlider3::DrawCriticalSection(QPainter& p) {
  if (m_criticalPos == -1) return;
  const int x = PosToPixel(false, m_criticalPos);
  const TVEKScaleSliderSkinData3* skin = RulerSkin();
  if (skin && !skin->CriticalLabelRect.IsEmpty()) {
    const int w = skin->CriticalLabelRect.Width();
    // The right edge is the left edge plus w, so an odd width is not cut by the halving: w = 5
    // spans x - 2 to x + 3. The label is stretched to the ruler's full height.
    DrawSkinPart(p, TRect(x - w / 2, 0, x - w / 2 + w, height()), skin->CriticalLabelRect);
    return;
  }
  p.fillRect(TRect(x - 2, 0, x + 1, height()).ToQRect(), ToQColor(clRed));
}

QString TVEKScaleSlider3::CaptionText(long value) const {
  QString text = m_scaleType != 0 ? VEKUTILS::TimeToStr(value, 1) : QString::number(value);
  if (!m_stringAddition.isEmpty()) text += m_stringAddition;
  return text;
}

QString TVEKScaleSlider3::SampleCaption() const {
  // CaptionText already appends StringAddition; the numeric sample below has to add it itself.
  if (m_scaleType != 0) return CaptionText(0);
  // Numbers grow wider along the axis: a one-digit sample would space four-digit captions over each other, so the
  // sample is the longer of the numbers at the two ends of the view.
  const QString first = QString::number(TimelineMath::Trunc(m_map.StartView));
  const QString last = QString::number(TimelineMath::Trunc(m_map.EndView));
  return (first.size() > last.size() ? first : last) + m_stringAddition;
}

void TVEKScaleSlider3::DrawCaptions(QPainter& p) {
  const QFontMetrics metrics(font());
  const QString sample = SampleCaption();
  const int textHeight = metrics.height();
  // The sample must be measured in the font the captions are drawn with, or the spacing would not
  // fit them.
  const TVEKRulerTicks layout = TVEKRulerTicks::Layout(Mapping(), metrics.horizontalAdvance(sample));
  const int h = height();
  const QColor tickColor = ToQColor(cl3DDkShadow);
  // The clip, font and pen set here must not reach the markers and cursors painted afterwards.
  p.save();
  p.setClipRect(rect());
  p.setFont(font());
  p.setPen(DefaultColors().Text);
  for (const TVEKRulerTick& tick : layout.Ticks) {
    const TRect mark = m_mainScaleTicks ? TRect(tick.X, 1, tick.X + 1, tick.Length)
                                        : TRect(tick.X, h - tick.Length, tick.X + 1, h - 1);
    p.fillRect(mark.ToQRect(), tickColor);
    if (!tick.Long) continue;
    // The caption starts where the tick ends, on its inner side. For ticks at the bottom with h =
    // 30, length 8 and text height 12, the text takes 10 to 22 and the tick starts at 22.
    const int top = m_mainScaleTicks ? tick.Length : h - tick.Length - textHeight;
    p.drawText(QRect(tick.CaptionX, top, layout.CaptionSpacing, textHeight), Qt::AlignLeft | Qt::AlignTop,
               CaptionText(tick.Value));
  }
  p.restore();
}

void TVEKScaleSlider3::DrawMarker(QPainter& p, const TRect& r) {
  const TVEKScaleSliderSkinData3* skin = RulerSkin();
  const QFontMetrics metrics(font());
  for (int i = 0; i < m_markers->Count(); ++i) {
    const TVEKMarker3* marker = m_markers->GetMarker(i);
    if (!marker->Visible) continue;
    // Taken unclamped, so that a marker outside the view falls outside 0 to width and is skipped
    // instead of sticking to the edge.
    const int x = PosToPixel(false, marker->Value);
    if (x < 0 || x > width()) continue;
    const bool active = i == m_markers->ActivedMarker;
    if (skin) {
      // Being active wins over being fixed. With a skin the marker is its picture alone, without
      // line or caption.
      DrawSkinPicture(p,
                      active          ? skin->ActivedMarkerRect
                      : marker->Fixed ? skin->FixedMarkerRect
                                      : skin->MarkerRect,
                      x, skin->YForMarker);
      continue;
    }
    const QColor color = ToQColor(active ? clRed : clGreen);
    p.setBrush(color);
    DrawDotVertLineRect(&p, x, r.Top, r.Bottom, m_cursorStyle);
    if (!marker->Caption.isEmpty()) {
      p.setPen(color);
      p.setFont(font());
      // The caption goes to the edge opposite the ticks, to stay clear of the scale's own
      // captions.
      const int top = r.Top + (m_mainScaleTicks ? r.Height() - 11 : 1);
      p.drawText(QRect(x + 7, top, metrics.horizontalAdvance(marker->Caption) + 1, metrics.height()),
                 Qt::AlignLeft | Qt::AlignTop, marker->Caption);
    }
    // The triangle is cut at the ruler's one pixel border: at x = 0 it reaches from 1 to 4.
    const int left = std::max(x - 4, r.Left + 1), right = std::min(x + 4, r.Right - 1);
    p.setPen(color);
    p.drawPolygon(QPolygon({QPoint(left, r.Top), QPoint(x, r.Top + 4), QPoint(right, r.Top)}));
  }
}

void TVEKScaleSlider3::ShowMoveCursor(QPainter& p, const TRect& r) {
  if (!MoveCursorMode) return;
  const int x = PosToPixel(false, m_moveCursorPos);
  const int h = r.Height();
  if (const TVEKScaleSliderSkinData3* skin = RulerSkin()) {
    if (m_thumbType == ttCenter)
      DrawSkinPicture(p, skin->MoveCursorRect, x, r.Top + h / 2);
    else
      DrawSkinPicture(p, skin->SmallMoveCursorRect, x, skin->YForMoveCursor);
    return;
  }
  // The sides run down to two thirds of the tip's height: with h = 24 the tip is at 20 and the
  // sides end at 40 / 3 = 13.
  const int t = r.Top, waist = (2 * h - 8) / 3;
  Pentagon(p, ToQColor(clBtnFace),
           {QPoint(x - 4, t + 2), QPoint(x - 4, t + waist), QPoint(x, t + h - 4), QPoint(x + 4, t + waist),
            QPoint(x + 4, t + 2)});
}

void TVEKScaleSlider3::DrawThumb(QPainter& p, const TRect& r) {
  const int x = PosToPixel(false, m_selectPos);
  const int h = r.Height();
  if (const TVEKScaleSliderSkinData3* skin = RulerSkin()) {
    if (m_thumbType == ttCenter)
      DrawSkinPicture(p, skin->CursorRect, x, r.Top + h / 2);
    else
      DrawSkinPicture(p, skin->SmallCursorRect, x, skin->YForSmallCursor);
    return;
  }
  // The point narrows over the lowest third, and the tip stays half a thumb width above the
  // bottom. With h = 24 and a width of 11, half is 5, the tip is at 19 and the sides end at 38 / 3
  // = 12.
  const int half = GetThumbWidth() / 2, tip = h - half, t = r.Top;
  Pentagon(p, ToQColor(clBtnFace),
           {QPoint(x - half, t + 2), QPoint(x - half, t + 2 * tip / 3), QPoint(x, t + tip),
            QPoint(x + half, t + 2 * tip / 3), QPoint(x + half, t + 2)});
}
