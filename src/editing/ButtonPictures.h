#pragma once

#include <QImage>

// The pictures of the program's own picture buttons: light strokes on a clear ground, so that they read on the dark
// panels of the built-in skin. Image lists draw them grey and faint for disabled buttons.
namespace ButtonPictures {

constexpr int kSide = 24;

QImage Arrow(bool right);
// A turn ending at the top with its head pointing on; anticlockwise is the mirror image.
QImage Rotation(bool clockwise);
QImage OneOnScreen();
QImage FullScreenIn();
QImage FullScreenOut();
// A magnifying glass with the zoom factor (1 to 5) written in its lens.
QImage Zoom(int factor);

// The editing tools, in the order of their buttons.
QImage RedEye();
QImage Retouch();
QImage Brush();
QImage Crop();

// The four layouts of the before/after split: 0 before | after, 1 after | before, 2 before above after, 3 after
// above before. The after half is the filled one.
QImage BeforeAfter(int layout);

// The folder tree's mark before a node with children, a triangle pointing down (expanded) or right (collapsed). It
// is mid grey: it sits on the light selected row as well as on the dark ones.
constexpr int kMarkSide = 12;
QImage ExpandMark(bool expanded);

}  // namespace ButtonPictures
