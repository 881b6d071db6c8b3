/*
 * Hit-tests, compares and intersects rectangles and centres a picture size in a box, with no state
 * of its own.
 */
#include "itemviews/OxbGeometry.h"

bool OxbPointInRect(const TRect& r, const TPoint& p) {
  return r.Left <= p.X && p.X <= r.Right && r.Top <= p.Y && p.Y <= r.Bottom;
}

bool OxbPointInRectStrict(const TRect& r, const TPoint& p) {
  return r.Left <= p.X && p.X < r.Right && r.Top <= p.Y && p.Y < r.Bottom;
}

bool OxbIsRectsIntersect(const TRect& a, const TRect& b) {
  // With a from 0 to 10 and b from 10 to 20 this is true, since b.Left <= a.Right; with the two
  // swapped it is false, since a.Left < b.Right fails at 10.
  const bool x = (b.Left <= a.Left && a.Left < b.Right) || (a.Left < b.Left && b.Left <= a.Right);
  const bool y = (b.Top <= a.Top && a.Top < b.Bottom) || (a.Top < b.Top && b.Top <= a.Bottom);
  return x && y;
}

bool OxbIsRectInside(const TRect& a, const TRect& b) {
  return a.Left >= b.Left && a.Left <= b.Right && a.Right >= b.Left && a.Right <= b.Right && a.Top >= b.Top &&
         a.Top <= b.Bottom && a.Bottom >= b.Top && a.Bottom <= b.Bottom;
}

TRect OxbIntersectRects(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

TRect OxbStratchRect(const TRect& box, const TSize& size, OxbStratchType kind) {
  const int w = box.Width();
  const int h = box.Height();
  int width = 0;
  int height = 0;
  if (kind == stNone) {
    width = size.cx;
    height = size.cy;
  } else if (kind == stFit || kind == stFill) {
    if (w == 0 || h == 0) return {box.Left, box.Top, box.Left, box.Top};
    const double rx = double(size.cx) / w;
    const double ry = double(size.cy) / h;
    // A 200x100 picture in a 100x100 box gives rx 2 and ry 1: stFit takes the full width and a
    // height of 50, stFill the full height and a width of 200.
    const bool widthBound = kind == stFit ? rx > ry : rx < ry;
    if (widthBound) {
      width = w;
      height = rx != 0 ? int(size.cy / rx) : 0;
    } else {
      width = ry != 0 ? int(size.cx / ry) : 0;
      height = h;
    }
  }
  // A picture larger than the box gets a negative offset: the width of 200 above starts 50 left of
  // the box.
  const int left = box.Left + (w - width) / 2;
  const int top = box.Top + (h - height) / 2;
  return {left, top, left + width, top + height};
}
