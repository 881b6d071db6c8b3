#pragma once

#include "platform/Color.h"

#include <QString>

// The text watermark as the watermark panel's controls set it.
struct TextWatermarkSettings {
  bool enabled = false;  // "Add Text:"
  QString text = QStringLiteral("WATERMARK");
  int opacity = 100;  // percent
  QString fontName = QStringLiteral("Arial");
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool gradient = false;  // "Gradient" chosen rather than "Color"
  TColor color = clBlack;
  TColor gradient1Color = clBlack;
  TColor gradient2Color = clBlack;
  int gradientAngleStep = 0;  // 0 to 35, ten degrees each
  bool shadowEnabled = false;
  int shadowAngleStep = 0;  // 0 to 35, ten degrees each
  int shadowAngle = 0;      // degrees, as the angle field shows it: normally the step times ten
  int shadowDistance = 0;   // 0 to 50
  int shadowSoftness = 0;   // 0 to 100
  int shadowOpacity = 100;  // percent
  bool strokeEnabled = false;
  TColor strokeColor = clBlack;
  int thickness = 0;  // 0 to 100

  bool operator==(const TextWatermarkSettings&) const = default;
};

// The picture watermark as the watermark panel's controls set it.
struct ImageWatermarkSettings {
  bool enabled = false;  // "Add Image:"
  QString path;
  int opacity = 100;  // percent

  bool operator==(const ImageWatermarkSettings&) const = default;
};
