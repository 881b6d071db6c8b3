#pragma once

// The drawing vocabulary of the built-in skin: a calm dark theme for photo work. Surfaces are neutral greys so
// that they do not tint the eye's judgement of a picture, contrast is kept low, and one muted blue marks focus,
// selection and progress.

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace SkinArt {

inline const QString kFontName = QStringLiteral("Sans Serif");
constexpr int kFontHeight = 12;

// The palette.
inline QColor Window() { return QColor(0x1b, 0x1c, 0x1e); }     // deepest background, picture surround
inline QColor Field() { return QColor(0x17, 0x18, 0x1a); }      // edit fields, lists
inline QColor Face() { return QColor(0x2b, 0x2c, 0x2f); }       // panels
inline QColor Raised() { return QColor(0x3a, 0x3c, 0x40); }     // buttons
inline QColor Hover() { return QColor(0x46, 0x49, 0x4e); }
inline QColor Pressed() { return QColor(0x24, 0x25, 0x28); }
inline QColor Shadow() { return QColor(0x11, 0x12, 0x13); }
inline QColor Border() { return QColor(0x0e, 0x0f, 0x10); }
inline QColor Light() { return QColor(0x55, 0x58, 0x5e); }      // top highlights
inline QColor Text() { return QColor(0xd6, 0xd7, 0xd9); }
inline QColor BrightText() { return QColor(0xf2, 0xf3, 0xf4); }
inline QColor DimText() { return QColor(0x76, 0x79, 0x7e); }
inline QColor Accent() { return QColor(0x5b, 0x9b, 0xd5); }
inline QColor AccentDark() { return QColor(0x3a, 0x6e, 0xa5); }
inline QColor Selection() { return QColor(0x2f, 0x4f, 0x73); }
inline QColor Link() { return QColor(0x7a, 0xb4, 0xec); }

// A rounded surface: a vertical gradient from top to bottom inside a one-pixel border, with an optional one-pixel
// highlight under the top edge. radius 0 gives square corners.
void Surface(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, const QColor& border,
             double radius, const QColor& highlight = QColor());
// A flat fill without border.
void Fill(QPainter& p, const QRectF& r, const QColor& color, double radius = 0);
// A sunken field: dark fill, a border that is darker at the top, for edits, lists and tracks.
void Sunken(QPainter& p, const QRectF& r, const QColor& fill, double radius, const QColor& border = Border());
// A filled triangle pointing in direction (Qt::UpArrow ...) centred in r, size pixels across.
void Arrow(QPainter& p, const QRectF& r, Qt::ArrowType direction, double size, const QColor& color);
void CheckMark(QPainter& p, const QRectF& r, const QColor& color);
void Dot(QPainter& p, const QPointF& centre, double radius, const QColor& color);
// A horizontal gradient across r through the given stops (position 0..1, colour).
void HorizontalGradient(QPainter& p, const QRectF& r, const QList<QPair<double, QColor>>& stops, double radius);
void VerticalGradient(QPainter& p, const QRectF& r, const QList<QPair<double, QColor>>& stops, double radius);
// Grip dots: count dots in a row (horizontal) or a column.
void Grip(QPainter& p, const QRectF& r, bool horizontal, int count, const QColor& color);

}  // namespace SkinArt
