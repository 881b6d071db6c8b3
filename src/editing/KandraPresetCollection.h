#pragma once

#include "editing/PresetCollection.h"

// The adjustment presets: the built-in ones beside the program and the user's own.
class KandraPresetCollection : public Presets::PresetCollection {
 public:
  ~KandraPresetCollection() override;
  QString GetFileMask() const override;
  std::unique_ptr<Presets::Preset> CreatePreset(const QString& path) override;
};
