#pragma once

#include <QString>

// The proportion of a watermark text that the editor keeps when it scales the text over the picture: the text's
// width over its height, measured in the chosen font at 25 pixels with its trailing blanks.
class WatermarkTextMeasure {
 public:
  static constexpr int kEmSize = 25;
  struct Size {
    double width = 0;
    double height = 0;
  };
  static Size Measure(const QString& fontFamily, const QString& text);
  // width / height, 0.0 for a height of 0.
  static double Ratio(const Size& size) { return size.height > 0 ? size.width / size.height : 0.0; }
  static double Proportion(const QString& fontFamily, const QString& text) { return Ratio(Measure(fontFamily, text)); }
};
