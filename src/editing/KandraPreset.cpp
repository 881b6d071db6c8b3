/*
 * Supplies no metadata object and reuses the preset path as metadata path.
 */
#include "editing/KandraPreset.h"

std::unique_ptr<Presets::PresetMetadata> KandraPreset::CreateMetadata(const QString&) { return nullptr; }

QString KandraPreset::GetMetadataFileName(const QString& path) { return path; }
