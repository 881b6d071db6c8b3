#pragma once

#include "editing/PresetCollection.h"

class PaperFormatPreset;

// The paper formats of the print mode, one file each in the folder beside the program.
class PaperFormatCollection : public Presets::PresetCollection {
 public:
  ~PaperFormatCollection() override;
  QString GetFileMask() const override;
  // A format whose paper attributes could be read; none otherwise, so the file is skipped.
  std::unique_ptr<Presets::Preset> CreatePreset(const QString& path) override;

  PaperFormatPreset* GetPaperFormat(int index) const;
  // The first format whose name is exactly that, -1 when none.
  int IndexOfName(const QString& name) const;
};
