#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include "platform/Geometry.h"

// Drawing helpers of the in-house controls: skin pictures at another size, dotted lines and placed text.

// Placement of a one-line text in a rectangle.
enum TJIXAlignStyle : int {
  alsNone,
  alsLeftTop,
  alsCenterTop,
  alsRightTop,
  alsLeftCenter,
  alsCenterCenter,
  alsRightCenter,
  alsLeftBottom,
  alsCenterBottom,
  alsRightBottom,
};

// Draws the part skinRect of the skin picture at the size of destRect, its top-left at destRect's: the corner
// areas (given by the four points, relative to skinRect) keep their size, the edges and the client rectangle
// stretch. Draws nothing unless all three rectangles have an area and CheckCorrectSkinRectParam accepts the
// points and the client rectangle.
void DrawSkinRect(const QImage& skinPicture, QPainter& canvas, const TRect& destRect, const TRect& skinRect,
                  const TRect& clientRect, TPoint LT, TPoint RT, TPoint LB, TPoint RB);
void DrawSkinRect(const QImage& skinPicture, QImage* target, const TRect& destRect, const TRect& skinRect,
                  const TRect& clientRect, TPoint LT, TPoint RT, TPoint LB, TPoint RB);
// The client rectangle runs from LT to RB; the other corners follow from them.
void DrawSkinRect(const QImage& skinPicture, QPainter& canvas, const TRect& destRect, const TRect& skinRect,
                  TPoint LT, TPoint RB);
void DrawSkinRect(const QImage& skinPicture, QImage* target, const TRect& destRect, const TRect& skinRect,
                  TPoint LT, TPoint RB);

// True when every coordinate of the client rectangle and the four points is 0 or more, every x at most the skin
// rectangle's width and every y at most its height.
bool CheckCorrectSkinRectParam(const TRect& skinRect, const TRect& clientRect, TPoint LT, TPoint RT, TPoint LB,
                               TPoint RB);

// Dotted lines in the canvas's brush colour (its background colour when the brush is not solid): dashes of step
// pixels every 2 x step pixels from top (left) while the dash starts before bottom (right), the last dash whole;
// one solid line over [top, bottom) for a step below 1. The vertical line is one pixel wide at x, the horizontal
// one two pixels high (rows y and y + 1).
void DrawDotVertLineRect(QPainter* canvas, int x, int top, int bottom, long step);
void DrawDotHorizontLineRect(QPainter* canvas, int y, int left, int right, long step);

// One line of text in one of nine places in rect, on a clear background. The font's pixel height h places the
// rows: the centre row starts at top + height / 2 - h / 2 - 2, the bottom row at bottom - h - 2. Nothing without
// a canvas or a font.
void DrawAlignText(QPainter* canvas, const QString& text, const TRect& rect, const QFont* font,
                   TJIXAlignStyle align, const QColor& color);

bool CompareRect(const TRect& a, const TRect& b);
