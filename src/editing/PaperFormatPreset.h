#pragma once

#include "editing/Preset.h"

#include <cstdint>

namespace XML {
class XMLNodeWrapper;
}

// A paper format of the print mode: a standard paper by its driver code, or a custom size in millimetres.
class PaperFormatPreset : public Presets::Preset {
 public:
  std::unique_ptr<Presets::PresetMetadata> CreateMetadata(const QString& path) override;
  QString GetMetadataFileName(const QString& path) override;
  // Reads the paper attributes of the file's root element; false when the file does not load.
  virtual bool LoadFromFile(const QString& path, const EditorBase::PathConverter* converter);
  // "paperWidth", "paperHeight" and "size" when present; absent ones leave their field. False for an empty node.
  virtual bool LoadFromNode(const XML::XMLNodeWrapper& node, const EditorBase::PathConverter* converter);

  // A negative code means a custom size given by width and height.
  bool IsCustomSize() const { return PaperId < 0; }

  float PaperWidth = 0.0f;   // millimetres, portrait
  float PaperHeight = 0.0f;  // millimetres, portrait
  std::int32_t PaperId = -1;
};
