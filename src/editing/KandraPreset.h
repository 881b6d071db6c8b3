#pragma once

#include "editing/Preset.h"

// An adjustment preset of the main window. Its file holds the slider values too, which the main window reads and
// writes itself; the library reads only the metadata on the file's root element.
class KandraPreset : public Presets::Preset {
 public:
  std::unique_ptr<Presets::PresetMetadata> CreateMetadata(const QString& path) override;
  QString GetMetadataFileName(const QString& path) override;
};
