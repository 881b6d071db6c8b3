#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

#include "platform/skin/TspSkinColors.h"

// The plain look the skinned widgets draw when their skin has no usable entry for them: flat faces with one-pixel
// edges in the default-look colours, simple glyphs. No picture is involved.
namespace SkinDefaultLook {

enum class FaceState { Normal, Hot, Down, Disabled };

// A button face: raised edges (sunken when down), the face lighter while hot, a focus line inside when focused.
void ButtonFace(QPainter& p, const QRect& r, const TspSkinColors& c, FaceState state, bool focused);
// A flat panel with a one-pixel edge: raised (light top-left), lowered (dark top-left) or a plain frame.
enum class Edge { None, Raised, Lowered, Frame };
void Panel(QPainter& p, const QRect& r, const QColor& fill, const TspSkinColors& c, Edge edge);
// An entry field: window colour inside a one-pixel frame, the highlight colour while focused.
void Field(QPainter& p, const QRect& r, const TspSkinColors& c, bool focused, bool enabled);
void Arrow(QPainter& p, const QRect& r, Qt::ArrowType direction, const QColor& color);
// A check box (square) or radio button (circle) glyph of r's size.
void CheckGlyph(QPainter& p, const QRect& r, const TspSkinColors& c, bool radio, bool checked, bool enabled, bool hot);

}  // namespace SkinDefaultLook
