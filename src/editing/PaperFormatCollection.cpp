/*
 * Supplies the file mask and the factory to the base collection, whose Add calls CreatePreset for
 * the paper attributes and then Load for the metadata.
 */
#include "editing/PaperFormatCollection.h"

#include "editing/PaperFormatPreset.h"

PaperFormatCollection::~PaperFormatCollection() = default;

QString PaperFormatCollection::GetFileMask() const { return QStringLiteral("*.xml"); }

std::unique_ptr<Presets::Preset> PaperFormatCollection::CreatePreset(const QString& path) {
  auto preset = std::make_unique<PaperFormatPreset>();
  if (!preset->LoadFromFile(path, nullptr)) return nullptr;
  return preset;
}

PaperFormatPreset* PaperFormatCollection::GetPaperFormat(int index) const {
  // The cast holds because CreatePreset makes no other kind; an index out of range stays null.
  return static_cast<PaperFormatPreset*>(GetPreset(index));
}

int PaperFormatCollection::IndexOfName(const QString& name) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (GetPreset(i)->GetMetadata().GetName() == name) return i;
  }
  return -1;
}
