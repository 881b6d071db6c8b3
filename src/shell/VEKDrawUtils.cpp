/*
 * Paints stretched skin pictures, dashed lines and aligned text through QPainter. The skin
 * overloads all end in the one that takes a painter and four corner points: the image versions
 * open a painter on their target first, and the two-point versions derive the missing corners.
 * That one checks the rectangles, then describes the slices at source and at target size and
 * leaves the painting to CreateSkinImage. Both line functions pick a colour and share one dash
 * loop that differs only in the rectangle it fills.
 */
#include "shell/VEKDrawUtils.h"

#include <QFontInfo>
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/skin/SkinDrawing.h"

void DrawSkinRect(const QImage& skinPicture, QPainter& canvas, const TRect& destRect, const TRect& skinRect,
                  const TRect& clientRect, TPoint LT, TPoint RT, TPoint LB, TPoint RB) {
  if (destRect.IsEmpty() || skinRect.IsEmpty() || clientRect.IsEmpty()) return;
  if (!CheckCorrectSkinRectParam(skinRect, clientRect, LT, RT, LB, RB)) return;
  const TspSkinSlices from{LT, RT, LB, RB, clientRect};
  // Only the size difference goes in: a skin part 30 wide drawn 100 wide is resized by 70, and a
  // smaller destination gives a negative difference.
  const TspSkinSlices to =
      from.Resized(destRect.Width() - skinRect.Width(), destRect.Height() - skinRect.Height());
  CreateSkinImage(canvas, destRect, skinPicture, skinRect, from, to, TspSkinStretch{});
}

void DrawSkinRect(const QImage& skinPicture, QImage* target, const TRect& destRect, const TRect& skinRect,
                  const TRect& clientRect, TPoint LT, TPoint RT, TPoint LB, TPoint RB) {
  // A painter cannot draw on a null image, so this returns before one is opened.
  if (!target || target->isNull()) return;
  QPainter canvas(target);
  DrawSkinRect(skinPicture, canvas, destRect, skinRect, clientRect, LT, RT, LB, RB);
}

void DrawSkinRect(const QImage& skinPicture, QPainter& canvas, const TRect& destRect, const TRect& skinRect,
                  TPoint LT, TPoint RB) {
  DrawSkinRect(skinPicture, canvas, destRect, skinRect, TRect(LT, RB), LT, {RB.X, LT.Y}, {LT.X, RB.Y}, RB);
}

void DrawSkinRect(const QImage& skinPicture, QImage* target, const TRect& destRect, const TRect& skinRect,
                  TPoint LT, TPoint RB) {
  DrawSkinRect(skinPicture, target, destRect, skinRect, TRect(LT, RB), LT, {RB.X, LT.Y}, {LT.X, RB.Y}, RB);
}

bool CheckCorrectSkinRectParam(const TRect& skinRect, const TRect& clientRect, TPoint LT, TPoint RT, TPoint LB,
                               TPoint RB) {
  return TspSkinSlices{LT, RT, LB, RB, clientRect}.FitsIn(skinRect.Width(), skinRect.Height());
}

namespace {

QColor DashColor(const QPainter& canvas) {
  const QBrush& brush = canvas.brush();
  return brush.style() == Qt::SolidPattern ? brush.color() : canvas.background().color();
}

// Dashes along one axis; a dash never starts past the end, but the last one keeps its full length.
template <class FillDash>
void DrawDashes(int from, int to, long step, FillDash fill) {
  // A step below 1 would never advance the loop below, so it becomes one solid fill, and an empty
  // or reversed range draws nothing.
  if (step < 1) {
    if (to > from) fill(from, to - from);
    return;
  }
  // The last dash keeps its full length and may reach past the end, as callers expect; only an absurd step is cut.
  const qint64 length = std::min<qint64>(step, std::numeric_limits<int>::max() / 2);
  // From 0 to 10 with step 4, dashes start at 0 and 8, and the second covers 8 to 11. The 64-bit
  // start can pass the end without wrapping near the int limit; fill only receives starts below
  // it.
  for (qint64 start = from; start < to; start += 2 * qint64(step)) fill(int(start), int(length));
}

}  // namespace

void DrawDotVertLineRect(QPainter* canvas, int x, int top, int bottom, long step) {
  if (!canvas) return;
  const QColor color = DashColor(*canvas);
  DrawDashes(top, bottom, step, [&](int y, int length) { canvas->fillRect(QRect(x, y, 1, length), color); });
}

void DrawDotHorizontLineRect(QPainter* canvas, int y, int left, int right, long step) {
  if (!canvas) return;
  const QColor color = DashColor(*canvas);
  DrawDashes(left, right, step, [&](int x, int length) { canvas->fillRect(QRect(x, y, length, 2), color); });
}

void DrawAlignText(QPainter* canvas, const QString& text, const TRect& rect, const QFont* font,
                   TJIXAlignStyle align, const QColor& color) {
  if (!canvas || !font) return;
  const int h = std::abs(QFontInfo(*font).pixelSize());
  TRect place = rect;
  switch (align) {
    case alsLeftCenter: case alsCenterCenter: case alsRightCenter:
      // The text is drawn top-aligned, so moving Top alone places the row: top 10, bottom 50 and h
      // 12 give 10 + 20 - 6 - 2 = 22.
      place.Top = place.Top + (place.Bottom - place.Top) / 2 - h / 2 - 2;
      break;
    case alsLeftBottom: case alsCenterBottom: case alsRightBottom:
      place.Top = place.Bottom - h - 2;
      break;
    // The top styles and alsNone keep the rectangle's own top; alsNone also ends up left-aligned.
    default:
      break;
  }
  Qt::Alignment horizontal = Qt::AlignLeft;
  if (align == alsCenterTop || align == alsCenterCenter || align == alsCenterBottom) horizontal = Qt::AlignHCenter;
  if (align == alsRightTop || align == alsRightCenter || align == alsRightBottom) horizontal = Qt::AlignRight;

  // Save and restore give the caller back its own font, pen and brush.
  canvas->save();
  canvas->setFont(*font);
  canvas->setPen(color);
  canvas->setBrush(Qt::NoBrush);
  canvas->drawText(place.ToQRect(), int(horizontal | Qt::AlignTop) | Qt::TextSingleLine, text);
  canvas->restore();
}

bool CompareRect(const TRect& a, const TRect& b) { return a == b; }
