/*
 * Keeps the presets in an owning full list and a filtered list of plain pointers into it, both in
 * the same order. Add and Delete update both lists and the catalog names before the dispatcher is
 * called, while a filter change rebuilds only the filtered list. FLoading holds back the
 * notifications of single changes, so that LoadFromFolder can report a whole folder at once.
 */
#include "editing/PresetCollection.h"

#include "shell/VEKShell.h"

#include <QDir>

namespace Presets {
namespace {

QString WithoutTrailingDelimiter(QString path) {
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  return path;
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

PresetCollection::PresetCollection() : FDispatcher(std::make_unique<EventsDispatcher>()) {}

PresetCollection::~PresetCollection() { Clear(); }

Preset* PresetCollection::GetPreset(int index) const {
  return index >= 0 && index < GetCount() ? FPresets[std::size_t(index)].get() : nullptr;
}

Preset* PresetCollection::GetFilteredPreset(int index) const {
  return index >= 0 && index < GetFilteredCount() ? FFiltered[std::size_t(index)] : nullptr;
}

int PresetCollection::Add(const QString& path) {
  const short entry = VEKUTILS::FileExists(path);
  if (entry == 0) return -1;
  // A folder can be a preset too; its trailing slash is dropped so that one folder is not held
  // under two spellings.
  const QString presetPath = entry == 2 ? WithoutTrailingDelimiter(path) : path;
  if (IndexOf(presetPath, false) >= 0) return -1;
  std::unique_ptr<Preset> preset = CreatePreset(presetPath);
  // Two steps that must both succeed before any list is touched: the kind creates the object, then
  // Load reads metadata and thumbnail.
  if (!preset || !preset->Load(presetPath)) return -1;
  preset->GetMetadata().Translate(FLanguage);

  // The lists are complete before anyone hears of the new preset, so a receiver that changes them meanwhile
  // finds them consistent.
  Preset* added = preset.get();
  added->FOwner = this;
  FPresets.push_back(std::move(preset));
  const int index = GetCount() - 1;
  AddCatalog(added->GetMetadata().GetCatalog());
  const bool passes = IsMatch(added);
  if (passes) FFiltered.push_back(added);
  if (!FLoading) NotifyPresetsChanged();
  if (passes && !FLoading) NotifyFilteredPresetsChanged();
  return index;
}

void PresetCollection::Delete(int index, bool inFiltered) {
  Preset* preset = inFiltered ? GetFilteredPreset(index) : GetPreset(index);
  if (!preset) return;
  // An index into the filtered list says nothing about the position in the full one, so the preset
  // is looked up by its pointer.
  const auto inFull =
      std::find_if(FPresets.begin(), FPresets.end(), [preset](const auto& held) { return held.get() == preset; });
  if (inFull == FPresets.end()) return;
  // Kept alive until the receivers have heard of the removal.
  const std::unique_ptr<Preset> removed = std::move(*inFull);
  FPresets.erase(inFull);
  removed->FOwner = nullptr;
  const auto inFilter = std::find(FFiltered.begin(), FFiltered.end(), preset);
  const bool wasFiltered = inFilter != FFiltered.end();
  if (wasFiltered) FFiltered.erase(inFilter);
  // Needs the preset to be out of FPresets already, or RemoveCatalog would find it there and keep
  // its catalog.
  RemoveCatalog(removed->GetMetadata().GetCatalog());
  if (!FLoading) NotifyPresetsChanged();
  if (wasFiltered && !FLoading) NotifyFilteredPresetsChanged();
}

int PresetCollection::IndexOf(const QString& path, bool inFiltered) const {
  const QString wanted = WithoutTrailingDelimiter(path);
  const int count = inFiltered ? GetFilteredCount() : GetCount();
  for (int i = 0; i < count; ++i) {
    const Preset* preset = inFiltered ? GetFilteredPreset(i) : GetPreset(i);
    // Only the wanted path is trimmed here, as Add trims folder paths before storing them.
    if (SameName(preset->GetPath(), wanted)) return i;
  }
  return -1;
}

void PresetCollection::LoadFromFolder(const QString& folder) {
  // The slash is needed because file names are appended directly to this text below.
  const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
  if (VEKUTILS::FileExists(base) != 2) return;
  // Name order, letter case aside: the same on every file system, and what people expect of a list of names.
  const QStringList names = QDir(base).entryList({GetFileMask()}, QDir::Files | QDir::Hidden | QDir::System,
                                                 QDir::Name | QDir::IgnoreCase);
  for (const QString& name : names) {
    // Makes Add stay silent for each file.
    FLoading = true;
    Add(base + name);
  }
  // Still set during both calls, so an Add, Delete, Clear or filter change made by a receiver
  // meanwhile sends no notification of its own. It is set here as well because a folder without
  // matching files skips the loop.
  FLoading = true;
  NotifyPresetsChanged();
  NotifyFilteredPresetsChanged();
  FLoading = false;
}

void PresetCollection::SetLanguage(const QString& language) {
  if (language == FLanguage) return;
  FLanguage = language;
  bool translated = false;
  // Translate stands on the left of the || so that it runs for every preset; the other way round
  // it would stop after the first success.
  for (const auto& preset : FPresets) translated = preset->GetMetadata().Translate(language) || translated;
  if (!translated) return;
  NotifyPresetsChanged();
  NotifyFilteredPresetsChanged();
}

void PresetCollection::Clear() {
  // The plain pointers go first, before the presets they point to are destroyed.
  FFiltered.clear();
  std::vector<std::unique_ptr<Preset>> presets;
  // Swapped out, so the collection is already empty while the presets are being destroyed.
  presets.swap(FPresets);
  for (const auto& preset : presets) preset->FOwner = nullptr;
  presets.clear();
  FCatalogs.clear();
  if (FLoading) return;
  NotifyPresetsChanged();
  NotifyFilteredPresetsChanged();
}

void PresetCollection::SetFilter(std::int32_t filter) {
  if (filter == FFilter) return;
  FFilter = filter;
  RebuildFiltered();
}

void PresetCollection::SetCatalogFilter(const QString& catalog) {
  if (catalog == FCatalogFilter) return;
  FCatalogFilter = catalog;
  RebuildFiltered();
}

void PresetCollection::RebuildFiltered() {
  std::vector<Preset*> filtered;
  for (const auto& preset : FPresets) {
    if (IsMatch(preset.get())) filtered.push_back(preset.get());
  }
  // The same presets in the same order mean nothing changed for the receivers, so they are not
  // told.
  if (filtered == FFiltered) return;
  FFiltered.swap(filtered);
  if (!FLoading) NotifyFilteredPresetsChanged();
}

bool PresetCollection::IsMatch(const Preset* preset) const {
  if (!preset) return false;
  const std::int32_t filter = preset->GetMetadata().GetFilter();
  // A preset whose filter is 0 fails under both 1 and -1 and passes under any other setting.
  if (FFilter == 1 && filter < 1) return false;
  if (FFilter == -1 && filter != -1) return false;
  return FCatalogFilter.isEmpty() || preset->GetMetadata().GetCatalog() == FCatalogFilter;
}

void PresetCollection::AddCatalog(const QString& name) {
  if (name.isEmpty() || FCatalogs.contains(name, Qt::CaseInsensitive)) return;
  FCatalogs.append(name);
}

void PresetCollection::RemoveCatalog(const QString& name) {
  const qsizetype index = FCatalogs.indexOf(name);
  if (index < 0) return;
  for (const auto& preset : FPresets) {
    // Another preset still uses the catalog, so the name stays.
    if (preset->GetMetadata().GetCatalog() == name) return;
  }
  FCatalogs.removeAt(index);
}

void PresetCollection::NotifyPresetsChanged() { FDispatcher->OnPresetsChanged(this); }

void PresetCollection::NotifyFilteredPresetsChanged() { FDispatcher->OnFilteredPresetsChanged(this); }

}  // namespace Presets
