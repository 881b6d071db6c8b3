#pragma once

#include <QRectF>
#include <Qt>

#include <optional>

class QPainter;

namespace vek::editor {

// Rulers along the edges of the view, in millimetres or inches.
namespace RulerPainter {

constexpr double kThickness = 20;

enum class Unit { Millimetre = 1, Inch = 2 };

struct Scale {
  double origin = 0;         // view coordinate (x for a horizontal ruler, y for a vertical one) of the value 0
  double pixelsPerUnit = 1;  // view pixels per millimetre or per inch
  Unit unit = Unit::Millimetre;
};

// Distance between labelled ticks and the number of steps between two of them, chosen so labels stay readable.
struct Ticks {
  double major = 10;
  int divisions = 10;
};
Ticks ChooseTicks(double pixelsPerUnit, Unit unit);

// Draws a ruler filling `strip`; `edge` is the view edge it lies on (the ticks point away from it). `marker` marks
// the mouse position (a view coordinate along the ruler).
void Paint(QPainter& painter, const QRectF& strip, Qt::Edge edge, const Scale& scale, std::optional<double> marker);

}  // namespace RulerPainter

}  // namespace vek::editor
