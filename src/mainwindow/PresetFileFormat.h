#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace Presets {
class PresetCollection;
}

// An adjustment preset file: the root element "Preset" with "preset_name", and a child "Parameters" with the
// nineteen slider positions as integer attributes, always in the order of Attributes.
class PresetFileFormat {
 public:
  static constexpr int ParameterCount = 19;
  // No more presets than this are listed for saving another one.
  static constexpr int MaxListed = 15;
  using Values = std::array<int, ParameterCount>;

  struct Attribute {
    const char* name;    // in the file
    const char* slider;  // the slider of the main window that it carries
  };
  static const std::array<Attribute, ParameterCount>& Attributes();

  // Writes the file (an existing one is replaced); false when it could not be written.
  static bool Write(const QString& path, const QString& presetName, const Values& values);
  // The values of a preset file in attribute order: a missing attribute reads as 0 and a text that stops being a
  // number gives the number read up to there. None when the file does not load or has no "Parameters".
  static std::optional<Values> Read(const QString& path);
  // The leading decimal integer of a text ("12ab" 12, "-3" -3, "" 0, "x" 0).
  static int LeadingInteger(const QString& text);

  // The language code of preset name translations for a language name of the translator.
  static QString GetLanguageCode(const QString& languageName);

  // Whether the preset file lies in the folder itself (not below it, not through "..").
  static bool IsInFolder(const QString& path, const QString& folder);

  struct ListEntry {
    QString caption;
    bool isSystem = false;
    int presetIndex = -1;  // in the collection's full list
  };
  // The list the main window shows: every preset with a non-empty display name in collection order, the one
  // named exactly "Original" moved to the front.
  static QList<ListEntry> ListOrder(const Presets::PresetCollection& collection);
  // Whether Save Adjustments as Preset is enabled with that many listed presets: below MaxListed yes, at it no,
  // above it as it was.
  static bool SaveEnabled(int listed, bool current);
};
