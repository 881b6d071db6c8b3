// The trim bar's painting: bars, selections, markers, thumb and zoom, each offered to OnCustomDraw first.

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include "controls/media/TJIXMultyTrim.h"
#include "controls/skindata/SliderSkinData.h"
#include "platform/Color.h"
#include "platform/skin/SkinDrawing.h"

namespace {

// The thumb's faces while pressed and while focused, as the colour values the bar has always used.
constexpr TColor kPressedThumbFace = 0xB59385;
constexpr TColor kFocusedThumbFace = 0xD2BDB6;

// A one-pixel frame with one colour on the top and left and another on the bottom and right; the rectangle shrinks
// by the frame.
void Frame3D(QPainter& p, TRect& r, const QColor& topLeft, const QColor& bottomRight) {
  // An empty rectangle is left as it is. The bottom and right sides are filled last, so they take
  // the top right and bottom left corner pixels that two sides share.
  if (r.IsEmpty()) return;
  p.fillRect(QRect(r.Left, r.Top, r.Width(), 1), topLeft);
  p.fillRect(QRect(r.Left, r.Top, 1, r.Height()), topLeft);
  p.fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), bottomRight);
  p.fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), bottomRight);
  r.Inflate(-1, -1);
}

QPolygon Polygon(std::initializer_list<QPoint> points) { return QPolygon(QList<QPoint>(points)); }

}  // namespace

// The skinned and the plain paint both end in DrawControl; the choice between skin pictures and
// plain shapes is made later, element by element.
void TJIXMultyTrim::CreateControlSkinImage(QImage& image) { DrawControl(image); }
void TJIXMultyTrim::CreateControlDefaultImage(QImage& image) { DrawControl(image); }

QColor TJIXMultyTrim::FaceColor() const { return DefaultColors().Face; }

// The flag starts out true, so an element is drawn by the control unless a handler clears it.
// Callers must ask before they paint, because a handler paints straight onto the painter it is
// given.
bool TJIXMultyTrim::CustomDraw(MTTypeDraw type, int index, bool upper, QPainter& painter, const TRect& rc) {
  bool defaultDraw = true;
  FireEvent(OnCustomDraw, this, type, index, upper, painter, rc, defaultDraw);
  return defaultDraw;
}

void TJIXMultyTrim::DrawControl(QImage& image) {
  // The bars do not cover a zoomed control: what lies between them shows the parent's background.
  image.fill(m_showZoom ? Qt::transparent : FaceColor());
  QPainter p(&image);
  // The default selections and boundary thumbs are outlined with this pen and never set their own.
  // DrawZoom runs before the lower bar, so it has to restore the pen it changes.
  p.setPen(Qt::black);
  DrawBar(p, true, m_topRect);
  if (m_showZoom) {
    DrawZoom(p);
    DrawBar(p, false, m_bottomRect);
  }
  // Markers and thumbs wait until both bars and the zoom link are painted, so none of these cover
  // them; the thumb comes last and lies over a marker at the same position.
  DrawMarkers(p, true, m_topRect);
  if (m_showThumb) DrawThumb(p, true);
  if (m_showZoom) {
    DrawMarkers(p, false, m_bottomRect);
    if (m_showThumb) DrawThumb(p, false);
  }
}

void TJIXMultyTrim::DrawBar(QPainter& p, bool upper, const TRect& area) {
  // A handler that takes over the bar also suppresses the hover line, but not the selections,
  // which are still painted and offered one by one.
  const bool defaultDraw = CustomDraw(tdBar, 0, upper, p, area);
  if (defaultDraw) {
    const TJIXMultyTrimSkinData* entry = TrimSkin();
    const TspSkinColors colors = DefaultColors();
    if (Skinned()) {
      const TJIXMultyTrimSkinData* skin = entry;
      // The stretched strip is kept between paints and rebuilt only when the control's width or
      // the skin's height differs from it. A skin of the same size passes this test, so whoever
      // changes the skin must clear the image.
      if (m_skinBarImage.size() != QSize(width(), skin->SkinRect.Height()))
        m_skinBarImage = CreateSkinImage(Picture(skin->PictureIndex), skin->SkinRect, skin->Slices(),
                                         skin->Slices().Resized(width() - skin->SkinRect.Width(), 0), width(),
                                         skin->SkinRect.Height(), skin->Stretch());
      // A zoomed control splits one strip into two bars, and the track rows appear in both. With a
      // strip 40 high and a track from 10 to 25, the upper bar shows rows 0 to 24 at the top, and
      // the lower bar shows the 30 rows from 10 to 39, ending at the control's bottom edge.
      if (!m_showZoom) {
        p.drawImage(0, area.Top, m_skinBarImage);
      } else if (upper) {
        p.drawImage(QPoint(0, 0), m_skinBarImage, QRect(0, 0, width(), skin->TrackArea.Bottom));
      } else {
        const int rows = skin->SkinRect.Height() - skin->TrackArea.Top;
        p.drawImage(QPoint(0, height() - rows), m_skinBarImage, QRect(0, skin->TrackArea.Top, width(), rows));
      }
    } else {
      const int m = area.Top + area.Height() / 2;
      TRect inner = area;
      if (entry && !entry->SkinRect.IsEmpty()) {
        // An entry without a track lends the bar its framed face.
        DrawSkinPicture(p, area, Picture(entry->PictureIndex), entry->SkinRect, entry->Slices(), entry->Stretch());
      } else {
        p.fillRect(area.ToQRect(), colors.Face);
        Frame3D(p, inner, colors.Shadow, colors.Shadow);
      }
      // The groove is two pixels high, so the frame alone fills it. For an area at 0 with height
      // 30, m is 15: row 14 gets the shadow colour and row 15 the light one.
      TRect groove(4, m - 1, width() - 4, m + 1);
      Frame3D(p, groove, colors.Shadow, colors.Light);
    }
  }
  DrawSelections(p, upper, area);
  if (defaultDraw) DrawHoverLine(p, upper, area);
}

void TJIXMultyTrim::DrawSelections(QPainter& p, bool upper, const TRect& area) {
  if (m_selections->GetCount() == 0) return;
  if (Skinned()) {
    DrawSkinnedSelections(p, upper);
    return;
  }
  const int h = area.Height();
  const int s = static_cast<int>(m_sizeSelectBar);
  // The band is centred in the area: height 30 and bar size 10 give rows 10 up to, but not
  // including, 20.
  const int top = area.Top + (h - s) / 2, bottom = area.Top + (h + s) / 2;
  auto zone = [&](MTTypeDraw type, int i, int from, int to, TColor color) {
    const TRect rc(from, top, to, bottom);
    if (!CustomDraw(type, i, upper, p, rc)) return;
    p.setBrush(ToQColor(color));
    // The outline reaches one pixel beyond the size passed to drawRect, hence the minus one. A
    // zone from 10 to 20 is passed with width 9 and covers columns 10 to 19, so neighbouring zones
    // do not overlap.
    p.drawRect(QRect(rc.Left, rc.Top, rc.Width() - 1, rc.Height() - 1));
  };
  for (int i = 0; i < m_selections->GetCount(); ++i) {
    const TJIXMTSelection* sel = m_selections->GetSelection(i);
    // FadeIn and FadeOut are positions on the axis, not lengths. A selection from 100 to 1000 with
    // FadeIn 200 and FadeOut 800 gives red zones 100 to 200 and 800 to 1000 around a green body
    // from 200 to 800. Without fades the whole selection is red.
    if (sel->FadeEnabled) {
      zone(tdFadeIn, i, Px(sel->StartPos, upper), Px(sel->FadeIn, upper), clRed);
      zone(tdFadeOut, i, Px(sel->FadeOut, upper), Px(sel->EndPos, upper), clRed);
      zone(tdSelection, i, Px(sel->FadeIn, upper), Px(sel->FadeOut, upper), clGreen);
    } else {
      zone(tdSelection, i, Px(sel->StartPos, upper), Px(sel->EndPos, upper), clRed);
    }
    if (!m_showBoundaryThumb) continue;
    p.setBrush(FaceColor());
    // The boundary thumbs lie outside the selection, the left one ending at xs and the right one
    // starting at xe, so they do not hide its ends. Their outer side stops at half height and
    // slants back to the foot of the edge.
    const int t = ThumbWidth() / 2;
    const int xs = Px(sel->StartPos, upper), xe = Px(sel->EndPos, upper);
    if (CustomDraw(tdLeftBoundary, i, upper, p, TRect(xs - t, area.Top, xs, area.Top + h)))
      p.drawPolygon(Polygon({{xs, area.Top}, {xs - t, area.Top}, {xs - t, area.Top + h / 2}, {xs, area.Top + h}}));
    if (CustomDraw(tdRightBoundary, i, upper, p, TRect(xe, area.Top, xe + t, area.Top + h)))
      p.drawPolygon(Polygon({{xe, area.Top}, {xe + t, area.Top}, {xe + t, area.Top + h / 2}, {xe, area.Top + h}}));
  }
}

void TJIXMultyTrim::DrawSkinnedSelections(QPainter& p, bool upper) {
  const TJIXMultyTrimSkinData* skin = TrimSkin();
  // The skin gives its heights for the upper bar. For the lower bar they move down by the distance
  // between the two bars: with m_barRect.Top at 10 and m_bottomRect.Top at 60, the shift is 50.
  const int shift = upper ? 0 : m_bottomRect.Top - m_barRect.Top;
  const int centre = skin->TrackArea.Top + skin->TrackArea.Height() / 2 + shift;
  // The bottom is computed from the top, not from the centre, so an odd picture height is kept
  // exactly: centre 17 and height 9 give 13 to 22.
  auto band = [&](int from, int to, int h) { return TRect(from, centre - h / 2, to, centre - h / 2 + h); };
  // The fade zones show the fade picture and the body the selection picture, each at its own height.
  auto fadeImage = [&](const TRect& rc, bool leftEnd, bool rightEnd) {
    DrawSkinStretch(p, rc, skin->FadeRect, skin->ClFadeRect, skin->LTFadePoint, skin->RTFadePoint, skin->LBFadePoint,
                    skin->RBFadePoint, leftEnd, rightEnd);
  };
  auto bodyImage = [&](const TRect& rc, bool leftEnd, bool rightEnd) {
    DrawSkinStretch(p, rc, skin->SelectionRect, skin->ClSelRect, skin->LTSelPoint, skin->RTSelPoint,
                    skin->LBSelPoint, skin->RBSelPoint, leftEnd, rightEnd);
  };
  for (int i = 0; i < m_selections->GetCount(); ++i) {
    const TJIXMTSelection* sel = m_selections->GetSelection(i);
    const int s = Px(sel->StartPos, upper), e = Px(sel->EndPos, upper);
    const int fi = Px(sel->FadeIn, upper), fo = Px(sel->FadeOut, upper);
    // The upper bar maps the whole range, so its pieces keep both end caps. On the lower bar a
    // piece may run out of the view, and a cap there would suggest that the selection ends at the
    // cut.
    auto shown = [&](bool edgeInView) { return upper || edgeInView; };
    if (sel->FadeEnabled) {
      TRect rc = band(s, fi, skin->FadeRect.Height());
      if (CustomDraw(tdFadeIn, i, upper, p, rc))
        fadeImage(rc, shown(sel->StartPos >= m_startView), shown(sel->FadeIn <= m_endView));
      rc = band(fo, e, skin->FadeRect.Height());
      if (CustomDraw(tdFadeOut, i, upper, p, rc))
        fadeImage(rc, shown(sel->FadeOut >= m_startView), shown(sel->EndPos <= m_endView));
      rc = band(fi, fo, skin->SelectionRect.Height());
      // The fade zones on both sides already carry the outer ends, so the body between them is
      // drawn without caps and joins them directly.
      if (CustomDraw(tdSelection, i, upper, p, rc)) bodyImage(rc, false, false);
    } else {
      const TRect rc = band(s, e, skin->SelectionRect.Height());
      if (CustomDraw(tdSelection, i, upper, p, rc))
        bodyImage(rc, shown(sel->StartPos >= m_startView), shown(sel->EndPos <= m_endView));
    }
    if (!m_showBoundaryThumb) continue;
    // The small pictures follow their bar.
    const int yBoundary = skin->YForBoundaryRect + shift;
    const int yFade = skin->YForFadeRect + shift;
    // A hidden thumb is not offered to the owner either: the flag is tested before the event is
    // raised.
    if (!sel->HideStartThumb) {
      const TRect rc(s - skin->LeftBoundaryRect.Width(), yBoundary, s, yBoundary + skin->LeftBoundaryRect.Height());
      if (CustomDraw(tdLeftBoundary, i, upper, p, rc)) DrawTransparent(p, rc, skin->LeftBoundaryRect);
    }
    if (!sel->HideEndThumb) {
      const TRect rc(e, yBoundary, e + skin->RightBoundaryRect.Width(), yBoundary + skin->RightBoundaryRect.Height());
      if (CustomDraw(tdRightBoundary, i, upper, p, rc)) DrawTransparent(p, rc, skin->RightBoundaryRect);
    }
    // MTTypeDraw has no value for the fade thumbs, so they cannot be offered. They are drawn only
    // while no OnCustomDraw handler is set, whatever that handler would answer for other elements.
    // Unlike the boundary thumbs, they are centred on their positions.
    if (sel->FadeEnabled && !OnCustomDraw) {
      if (!sel->HideFadeInThumb)
        DrawTransparent(p, TRect::FromBounds(fi - skin->LeftFadeRect.Width() / 2, yFade, skin->LeftFadeRect.Width(),
                                             skin->LeftFadeRect.Height()),
                        skin->LeftFadeRect);
      if (!sel->HideFadeOutThumb)
        DrawTransparent(p, TRect::FromBounds(fo - skin->RightFadeRect.Width() / 2, yFade,
                                             skin->RightFadeRect.Width(), skin->RightFadeRect.Height()),
                        skin->RightFadeRect);
    }
  }
}

void TJIXMultyTrim::DrawSkinStretch(QPainter& p, const TRect& element, const TRect& source, const TRect& client,
                                    TPoint lt, TPoint rt, TPoint lb, TPoint rb, bool leftEnd, bool rightEnd) {
  // Positions come here unclamped, so a piece may lie wholly outside the control; it is skipped
  // before an image is built for it. Callers must have checked Skinned(), since TrimSkin() is
  // dereferenced below.
  if (element.Right <= 0 || element.Left > width() || element.IsEmpty() || source.IsEmpty()) return;
  const TspSkinSlices from{lt, rt, lb, rb, client};
  TspSkinSlices to = from.Resized(element.Width() - source.Width(), element.Height() - source.Height());
  // Dropping an end moves its slice points to the edge of the target. The cap's column gets width
  // zero there and the middle part stretches over its place; the source slices stay unchanged.
  if (!leftEnd) {
    to.LT.X = to.LB.X = 0;
    to.Client.Left = 0;
  }
  if (!rightEnd) {
    to.RT.X = to.RB.X = element.Width();
    to.Client.Right = element.Width();
  }
  const QImage piece = CreateSkinImage(Picture(TrimSkin()->PictureIndex), source, from, to, element.Width(),
                                       element.Height(), TspSkinStretch{});
  if (!piece.isNull()) p.drawImage(element.Left, element.Top, piece);
}

void TJIXMultyTrim::DrawTransparent(QPainter& p, const TRect& dest, const TRect& source) {
  // A picture that the skin does not define has an empty rectangle and draws nothing.
  if (source.IsEmpty()) return;
  TransparentBlt(p, dest, Picture(TrimSkin()->PictureIndex), source, TrimSkin()->TransparentColor);
}

void TJIXMultyTrim::DrawHoverLine(QPainter& p, bool upper, const TRect& area) {
  // The lower bar starts at the view, so its limit is m_startView. The initial -1 stays hidden as
  // long as the bar's first position is 0 or more.
  if (m_hoverValue < (upper ? m_minValue : m_startView)) return;
  const int x = Px(m_hoverValue, upper);
  if (Skinned()) {
    const TJIXMultyTrimSkinData* skin = TrimSkin();
    // The upper area starts above the track, so the track's offset is added; the lower area starts
    // at the track itself.
    const int top = area.Top + (upper ? m_barRect.Top : 0);
    DrawTransparent(p, TRect(x - 1, top, x + 1, top + m_barRect.Height()), skin->ResizeBorderRect);
    return;
  }
  const int m = area.Top + area.Height() / 2;
  const int s = static_cast<int>(m_sizeSelectBar);
  // The line stays inside the selection's outline: for m 15 and size 10 it fills rows 11 to 18,
  // while the band's outline lies on rows 10 and 19.
  p.fillRect(QRect(x - 1, m - s / 2 + 1, 2, s - 2), ToQColor(clRed));
}

void TJIXMultyTrim::DrawThumb(QPainter& p, bool upper) {
  const int pos = ThumbPos(upper);
  // The upper thumb is always drawn. The lower one disappears when its value is outside the view
  // or its pixel position is off the bar.
  if (!upper && (m_value < ViewLo() || m_value > ViewHi() || pos < m_barRect.Left || pos > m_barRect.Right)) return;
  const int w = ThumbWidth();
  const int x = pos - w / 2;
  TRect rc(x, m_thumbTop, x + w, m_thumbBottom);
  if (!upper) rc.Offset(0, m_bottomRect.Top - m_barRect.Top);
  const bool active = m_thumbPressed || (hasFocus() && m_canFocused);
  const TJIXMultyTrimSkinData* skin = Skinned() ? TrimSkin() : nullptr;
  const TRect source = !skin ? TRect()
                       : m_thumbType == ttCenter ? (active ? skin->ActiveButtonRect : skin->ButtonRect)
                                                 : (active ? skin->ActiveSmallButtonRect : skin->SmallButtonRect);
  if (skin && !source.IsEmpty() && !rc.IsEmpty()) {
    // With a skin, the owner paints on a transparent scratch image in coordinates starting at 0,
    // 0, not in those of the control. The image is copied to the bar only if the owner takes over;
    // otherwise it is dropped and the skin's picture is drawn. Without a button picture the owner
    // paints directly on the control, in its coordinates.
    QImage scratch(rc.Width(), rc.Height(), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    QPainter sp(&scratch);
    if (!CustomDraw(tdThumb, 0, upper, sp, TRect(0, 0, rc.Width(), rc.Height()))) {
      sp.end();
      p.drawImage(rc.Left, rc.Top, scratch);
      return;
    }
    sp.end();
    DrawTransparent(p, rc, source);
    return;
  }
  if (!CustomDraw(tdThumb, 0, upper, p, rc)) return;
  const TspSkinColors colors = DefaultColors();
  QColor frame = colors.Shadow, face = colors.Face;
  // Being pressed outranks being focused, so a focused thumb changes its face while it is held.
  if (m_thumbPressed) {
    frame = ToQColor(clNavy);
    face = ToQColor(kPressedThumbFace);
  } else if (hasFocus() && m_canFocused) {
    frame = ToQColor(clNavy);
    face = ToQColor(kFocusedThumbFace);
  }
  TRect inner = rc;
  Frame3D(p, inner, frame, frame);
  if (!inner.IsEmpty()) p.fillRect(inner.ToQRect(), face);
}

void TJIXMultyTrim::DrawMarkers(QPainter& p, bool upper, const TRect& area) {
  const TJIXMultyTrimSkinData* skin = Skinned() ? TrimSkin() : nullptr;
  for (int i = 0; i < m_markers->GetCount(); ++i) {
    const TJIXMTMarker* marker = m_markers->GetMarker(i);
    if (!upper && (marker->Value < m_minValue || marker->Value > m_maxValue)) continue;
    const int x = Px(marker->Value, upper);
    if (skin && !skin->MarkerRect.IsEmpty()) {
      // The fixed state is tested first, so a fixed marker keeps its own picture even when it is
      // the selected one.
      const TRect& image = marker->Fixed ? skin->FixedMarkerRect
                           : i == m_selectedMarker ? skin->ActiveMarkerRect
                                                   : skin->MarkerRect;
      // YForMarker counts from the top of the skin, but the lower area starts at the track. With
      // YForMarker 14, the track at 10 and the lower area at 60, the marker's centre is at 64.
      const int y = upper ? skin->YForMarker : skin->YForMarker - skin->TrackArea.Top;
      const TRect rc = TRect::FromBounds(x - image.Width() / 2, area.Top + y - image.Height() / 2, image.Width(),
                                         image.Height());
      if (CustomDraw(tdMarker, i, upper, p, rc)) DrawTransparent(p, rc, image);
      continue;
    }
    const int h = area.Height();
    const int s = static_cast<int>(m_sizeSelectBar);
    const int top = area.Top;
    // The diamond fills this square: x 50, height 30 and size 10 give the points (50, 10), (45,
    // 15), (50, 20) and (55, 15).
    const TRect rc(x - s / 2, top + (h - s) / 2, x + s / 2, top + (h + s) / 2);
    if (!CustomDraw(tdMarker, i, upper, p, rc)) continue;
    // The outline in the text colour keeps the diamond visible on the face-coloured bar.
    p.save();
    p.setBrush(marker->Fixed ? DefaultColors().Shadow : FaceColor());
    p.setPen(DefaultColors().WindowText);
    p.drawPolygon(Polygon({{x, top + (h - s) / 2}, {x - s / 2, top + h / 2}, {x, top + (h + s) / 2},
                           {x + s / 2, top + h / 2}}));
    p.restore();
  }
}

void TJIXMultyTrim::DrawZoom(QPainter& p) {
  const TJIXMultyTrimSkinData* entry = TrimSkin();
  // The view's ends are mapped on the full range because they are shown on the upper bar.
  const int xs = ValueToPixel(m_startView, true, true, false);
  const int xe = ValueToPixel(m_endView, true, true, false);
  const TRect linkRect(m_barRect.Left, m_zoomRect.Top, m_barRect.Right, m_bottomRect.Top);
  if (CustomDraw(tdZoomLink, 0, true, p, linkRect)) {
    // The entry itself is tested, not Skinned(), so an entry that does not skin the bar still
    // supplies the link's colours.
    const QColor fill = entry ? ToQColor(entry->TriangleColor) : FaceColor();
    const QColor border = entry ? ToQColor(entry->TriangleBorderColor) : FaceColor().darker(130);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The link widens from the zoom area down to the full lower bar. It starts at the zoom area's
    // top, so it must be painted before that area, which then covers the upper part. Only the two
    // slanted sides get a border.
    path.moveTo(m_zoomRect.Left, m_zoomRect.Top);
    path.lineTo(m_barRect.Left, m_bottomRect.Top);
    path.lineTo(m_barRect.Right, m_bottomRect.Top);
    path.lineTo(m_zoomRect.Right, m_zoomRect.Top);
    path.closeSubpath();
    p.fillPath(path, fill);
    p.setPen(QPen(border, 1));
    p.drawLine(QPointF(m_zoomRect.Left, m_zoomRect.Top), QPointF(m_barRect.Left, m_bottomRect.Top));
    p.drawLine(QPointF(m_zoomRect.Right, m_zoomRect.Top), QPointF(m_barRect.Right, m_bottomRect.Top));
    p.restore();
  }
  if (Skinned()) {
    const TJIXMultyTrimSkinData* skin = entry;
    const int yc = skin->YForChangeZoomArea;
    const TRect left(xs - skin->ZoomRectLeft.Width(), yc - skin->ZoomRectLeft.Height() / 2, xs,
                     yc - skin->ZoomRectLeft.Height() / 2 + skin->ZoomRectLeft.Height());
    if (CustomDraw(tdZoomLeft, 0, true, p, left)) DrawTransparent(p, left, skin->ZoomRectLeft);
    const TRect right(xe, yc - skin->ZoomRectRight.Height() / 2, xe + skin->ZoomRectRight.Width(),
                      yc - skin->ZoomRectRight.Height() / 2 + skin->ZoomRectRight.Height());
    if (CustomDraw(tdZoomRight, 0, true, p, right)) DrawTransparent(p, right, skin->ZoomRectRight);
    if (CustomDraw(tdZoomArea, 0, true, p, m_zoomRect)) {
      const TRect& move = skin->ZoomMoveRect;
      // Stretching needs room for both caps. A picture 20 wide with slice points at 6 and 14 has
      // caps of 6 and 6, so the area must be at least 12 wide.
      if (m_zoomRect.Width() >= move.Width() - skin->RBZMPoint.X + skin->LTZMPoint.X) {
        DrawSkinStretch(p, m_zoomRect, move, skin->ClZMRect, skin->LTZMPoint, skin->RTZMPoint, skin->LBZMPoint,
                        skin->RBZMPoint, true, true);
      } else {
        // A narrower area is put together from the picture's outer columns without horizontal
        // scaling: width 9 takes 4 columns from its left end and 5 from its right, the odd one
        // going to the right.
        const int half = m_zoomRect.Width() / 2;
        DrawTransparent(p, TRect::FromBounds(m_zoomRect.Left, m_zoomRect.Top, half, m_zoomRect.Height()),
                        TRect::FromBounds(move.Left, move.Top, half, move.Height()));
        const int rest = m_zoomRect.Width() - half;
        DrawTransparent(p, TRect::FromBounds(m_zoomRect.Left + half, m_zoomRect.Top, rest, m_zoomRect.Height()),
                        TRect(move.Right - rest, move.Top, move.Right, move.Bottom));
      }
    }
    return;
  }
  p.save();
  p.setBrush(FaceColor());
  p.setPen(FaceColor().darker(150));
  const int t = ThumbWidth() / 2;
  const int h = m_topRect.Height();
  if (CustomDraw(tdZoomLeft, 0, true, p, TRect(xs - t, 0, xs, h)))
    p.drawPolygon(Polygon({{xs, 0}, {xs - t, 0}, {xs - t, h / 2}, {xs, h}}));
  if (CustomDraw(tdZoomRight, 0, true, p, TRect(xe, 0, xe + t, h)))
    p.drawPolygon(Polygon({{xe, 0}, {xe + t, 0}, {xe + t, h / 2}, {xe, h}}));
  if (CustomDraw(tdZoomArea, 0, true, p, m_zoomRect)) p.fillRect(m_zoomRect.ToQRect(), FaceColor());
  p.restore();
}
