#pragma once

#include <optional>

// The crop tool's numbers: the proportion kept while the user types a width or a height, the angle the editor
// reports shown on a slider of -180..180, and the angle of a quarter turn.
class CropGeometry {
 public:
  // width / height; 0 when the height is not above 0 (the editor refused the command or reported no picture),
  // which turns the proportion off instead of dividing by zero.
  static double Aspect(int width, int height);
  // The other side for a typed one, or none while there is no proportion to keep or the typed side is not above 0.
  static std::optional<int> HeightForWidth(int width, double aspect);
  static std::optional<int> WidthForHeight(int height, double aspect);
  // 0..360 as the editor reports it, shown as -180..180: 270 is -90.
  static int SliderAngle(int reportedAngle);
  // Direction 0 turns clockwise (+90), 1 counter-clockwise (-90).
  static int QuarterTurn(int angle, int direction);
};
