#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

namespace vek::editor {

// The watermarks laid over the edited picture: their descriptions as the host sends them and where their boxes
// lie on the picture (fractions of the frame, so they follow crops and resizes). Not part of the history.
struct WatermarkSet {
  QString textXml;               // one "ImagePaint-DrawAnimatedText" element, or empty
  QString imageXml;              // one "ImagePaint-DrawImageFromFile" element, or empty
  double keepSizes = 1.0;        // 1: the picture watermark keeps its proportions
  double textProportions = 0.0;  // width / height of the text box; 0: measured from the text
  QRectF textBox;                // empty: the default box
  QRectF imageBox;

  bool IsEmpty() const { return textXml.isEmpty() && imageXml.isEmpty(); }
  friend bool operator==(const WatermarkSet&, const WatermarkSet&) = default;
};

}  // namespace vek::editor
