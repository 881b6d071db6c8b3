#pragma once

#include "editing/PresetMetadata.h"

#include <QImage>
#include <QString>
#include <memory>

namespace Presets {

class PresetCollection;

// One preset file of a collection: its metadata, its path and its thumbnail picture. A kind of preset says where
// its metadata comes from; the collection loads it.
class Preset {
 public:
  // Thumbnails are shown small; a larger picture is scaled down while it is decoded.
  static constexpr int MaxThumbnailSide = 1024;

  Preset();
  virtual ~Preset();
  Preset(const Preset&) = delete;
  Preset& operator=(const Preset&) = delete;

  // Metadata the kind makes itself, or none to have it read from GetMetadataFileName.
  virtual std::unique_ptr<PresetMetadata> CreateMetadata(const QString& path) = 0;
  // The file the metadata is read from.
  virtual QString GetMetadataFileName(const QString& path) = 0;

  // Reads the metadata and the thumbnail; false, with the preset unchanged, when the metadata cannot be read.
  bool Load(const QString& path);

  const PresetMetadata& GetMetadata() const { return *FMetadata; }
  PresetMetadata& GetMetadata() { return *FMetadata; }
  const QString& GetPath() const { return FPath; }
  // Opaque (transparent parts on black); null when the preset has no picture.
  const QImage& GetThumbnail() const { return FThumbnail; }
  PresetCollection* GetOwner() const { return FOwner; }

 private:
  friend class PresetCollection;
  void LoadThumbnail();

  PresetCollection* FOwner = nullptr;
  std::unique_ptr<PresetMetadata> FMetadata;
  QString FPath;
  QImage FThumbnail;
};

}  // namespace Presets
