/*
 * Loads a preset's metadata, either made by the derived kind or read from the file it names, and
 * then the picture that metadata points to.
 */
#include "editing/Preset.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace Presets {

Preset::Preset() : FMetadata(std::make_unique<PresetMetadata>()) {}

Preset::~Preset() = default;

bool Preset::Load(const QString& path) {
  std::unique_ptr<PresetMetadata> metadata = CreateMetadata(path);
  if (!metadata) {
    const QString metadataFile = GetMetadataFileName(path);
    if (metadataFile.isEmpty()) return false;
    metadata = std::make_unique<PresetMetadata>();
    if (!metadata->LoadFromFile(metadataFile, nullptr)) return false;
  }
  // Replaced only once reading has succeeded, and before LoadThumbnail, which takes the picture's
  // path from it.
  FMetadata = std::move(metadata);
  LoadThumbnail();
  FPath = path;
  return true;
}

void Preset::LoadThumbnail() {
  // Cleared first, so a preset loaded again without a readable picture does not keep the old one.
  FThumbnail = QImage();
  const QString& path = FMetadata->GetThumbnailPath();
  // A preset file names its picture: only a regular file is read (a named pipe would block the preset list).
  if (path.isEmpty() || !QFileInfo(path).isFile()) return;
  QImageReader reader(path);
  const QSize size = reader.size();
  // A 4096x2048 picture is decoded at 1024x512; a reader that cannot tell the size beforehand
  // decodes unscaled.
  if (size.isValid() && (size.width() > MaxThumbnailSide || size.height() > MaxThumbnailSide)) {
    reader.setScaledSize(size.scaled(MaxThumbnailSide, MaxThumbnailSide, Qt::KeepAspectRatio));
  }
  const QImage picture = reader.read();
  if (picture.isNull()) return;
  QImage opaque(picture.size(), QImage::Format_RGB32);
  opaque.fill(Qt::black);
  QPainter painter(&opaque);
  painter.drawImage(0, 0, picture);
  painter.end();
  FThumbnail = opaque;
}

}  // namespace Presets
