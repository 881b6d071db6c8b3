/*
 * Selects preset files by the *.xml mask and creates a KandraPreset for a path without reading it.
 */
#include "editing/KandraPresetCollection.h"

#include "editing/KandraPreset.h"

KandraPresetCollection::~KandraPresetCollection() = default;

QString KandraPresetCollection::GetFileMask() const { return QStringLiteral("*.xml"); }

std::unique_ptr<Presets::Preset> KandraPresetCollection::CreatePreset(const QString&) {
  return std::make_unique<KandraPreset>();
}
