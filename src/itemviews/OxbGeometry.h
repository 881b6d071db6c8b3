#pragma once

#include "platform/Geometry.h"

// How a picture size is placed in a cell, always centred: kept, fitted inside, or covering the cell.
enum OxbStratchType : int { stNone = 0, stFit = 1, stFill = 2 };

// All four edges count as inside.
bool OxbPointInRect(const TRect& r, const TPoint& p);
// Right and bottom edges excluded.
bool OxbPointInRectStrict(const TRect& r, const TPoint& p);
// Overlap test that is deliberately asymmetric at a shared edge: a rectangle ending where b begins overlaps it,
// one beginning where b ends does not. The area-selection preview depends on this.
bool OxbIsRectsIntersect(const TRect& a, const TRect& b);
// All four coordinates of a within b, edges included.
bool OxbIsRectInside(const TRect& a, const TRect& b);
// Not normalised: disjoint rectangles give an inverted result.
TRect OxbIntersectRects(const TRect& a, const TRect& b);
// The placement of size in box. A box without width or height gives an empty rectangle at the box's corner for
// the fitting kinds (they would divide by zero).
TRect OxbStratchRect(const TRect& box, const TSize& size, OxbStratchType kind);
