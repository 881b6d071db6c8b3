#pragma once

#include "editing/WatermarkEffect.h"
#include "editing/WatermarkSettings.h"

#include <QString>

// What the watermark panel keeps of its two watermarks: an effect for each, built from the panel's settings and
// turned into the XML the editor draws from, saved beside an edited photo and read back into settings.
class WatermarkModel {
 public:
  static constexpr char TextElementName[] = "ImagePaint-DrawAnimatedText";
  static constexpr char ImageElementName[] = "ImagePaint-DrawImageFromFile";

  // Where the shadow falls for a direction and a distance: whole pixels down (y) and across (x), and the side.
  struct ShadowOffset {
    int sign;
    float y;
    float x;
  };
  static ShadowOffset ComputeShadow(int angleDegrees, int distance);

  WatermarkModel();

  // Both effects with their properties in their fixed order and default values.
  void FillDefaults();

  // Builds the effect and its XML from the settings and keeps the XML text; writes it to the path when one is
  // given. False, with an empty XML text, when the watermark is off or the document cannot be built; false, with
  // the XML kept, when the file could not be written.
  bool SaveTextWatermark(const QString& path, const TextWatermarkSettings& settings);
  bool SaveImageWatermark(const QString& path, const ImageWatermarkSettings& settings);
  // The XML text of the last build; empty when it found the watermark off, or before any build.
  const QString& GetTextWatermarkXML() const { return FTextXML; }
  const QString& GetImageWatermarkXML() const { return FImageXML; }

  // Reads a file written by the matching save into the effect and from there into the settings, and switches
  // the watermark on. False, with effect and settings untouched, for a missing or malformed file, an attribute
  // the effect does not know, or a value that is not of its kind.
  bool LoadTextWatermark(const QString& path, TextWatermarkSettings& settings);
  bool LoadImageWatermark(const QString& path, ImageWatermarkSettings& settings);

  WatermarkEffect& GetTextEffect() { return FTextEffect; }
  WatermarkEffect& GetImageEffect() { return FImageEffect; }

 private:
  void SetTextValues(const TextWatermarkSettings& settings);
  static bool BuildXML(const WatermarkEffect& effect, const char* element, const QString& path, QString& xml);
  static bool ReadIntoEffect(const QString& path, WatermarkEffect& effect);

  WatermarkEffect FTextEffect;
  WatermarkEffect FImageEffect;
  QString FTextXML;
  QString FImageXML;
};
