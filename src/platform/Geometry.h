#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

// Integer geometry with the class library's conventions: a rectangle's Right and Bottom are exclusive, so
// Width() == Right - Left. Geometry code uses these types; QRect (whose right() is inclusive) only at the Qt edge.

struct TPoint {
  int X = 0;
  int Y = 0;

  constexpr TPoint() = default;
  constexpr TPoint(int x, int y) : X(x), Y(y) {}

  static TPoint FromQPoint(const QPoint& p) { return {p.x(), p.y()}; }
  QPoint ToQPoint() const { return {X, Y}; }

  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
  friend constexpr TPoint operator+(TPoint a, TPoint b) { return {a.X + b.X, a.Y + b.Y}; }
  friend constexpr TPoint operator-(TPoint a, TPoint b) { return {a.X - b.X, a.Y - b.Y}; }
};

struct TSize {
  int cx = 0;
  int cy = 0;

  constexpr TSize() = default;
  constexpr TSize(int width, int height) : cx(width), cy(height) {}

  static TSize FromQSize(const QSize& s) { return {s.width(), s.height()}; }
  QSize ToQSize() const { return {cx, cy}; }

  friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;   // exclusive
  int Bottom = 0;  // exclusive

  constexpr TRect() = default;
  constexpr TRect(int left, int top, int right, int bottom) : Left(left), Top(top), Right(right), Bottom(bottom) {}
  constexpr TRect(TPoint topLeft, TPoint bottomRight)
      : Left(topLeft.X), Top(topLeft.Y), Right(bottomRight.X), Bottom(bottomRight.Y) {}

  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr TSize Size() const { return {Width(), Height()}; }
  constexpr TPoint TopLeft() const { return {Left, Top}; }
  constexpr TPoint BottomRight() const { return {Right, Bottom}; }
  constexpr TPoint CenterPoint() const { return {Left + Width() / 2, Top + Height() / 2}; }

  // Empty when it covers no pixel, also when inverted.
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  constexpr bool Contains(const TRect& r) const {
    return r.Left >= Left && r.Right <= Right && r.Top >= Top && r.Bottom <= Bottom;
  }
  constexpr bool IntersectsWith(const TRect& r) const {
    return Left < r.Right && r.Left < Right && Top < r.Bottom && r.Top < Bottom;
  }

  void Offset(int dx, int dy) { Left += dx; Right += dx; Top += dy; Bottom += dy; }
  void Inflate(int dx, int dy) { Left -= dx; Right += dx; Top -= dy; Bottom += dy; }
  void SetWidth(int width) { Right = Left + width; }
  void SetHeight(int height) { Bottom = Top + height; }

  static constexpr TRect FromBounds(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
  }
  static TRect FromQRect(const QRect& r) { return FromBounds(r.x(), r.y(), r.width(), r.height()); }
  QRect ToQRect() const { return {Left, Top, Width(), Height()}; }
  QRectF ToQRectF() const { return {double(Left), double(Top), double(Width()), double(Height())}; }

  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

constexpr TPoint Point(int x, int y) { return {x, y}; }
constexpr TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
constexpr TRect Bounds(int left, int top, int width, int height) { return TRect::FromBounds(left, top, width, height); }

// The Windows rectangle functions, with their results: the out rectangle is emptied to all zeros when there is
// no intersection, and the result says whether it is non-empty.
bool IntersectRect(TRect& out, const TRect& a, const TRect& b);
bool UnionRect(TRect& out, const TRect& a, const TRect& b);
inline bool PtInRect(const TRect& r, TPoint p) { return r.Contains(p); }
inline bool IsRectEmpty(const TRect& r) { return r.IsEmpty(); }
inline void OffsetRect(TRect& r, int dx, int dy) { r.Offset(dx, dy); }
inline void InflateRect(TRect& r, int dx, int dy) { r.Inflate(dx, dy); }

// MulDiv: a * b / c rounded to nearest with 64-bit intermediate; -1 when c is 0, as Windows answers.
int MulDiv(int a, int b, int c);
