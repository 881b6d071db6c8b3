#pragma once

#include "editing/Preset.h"
#include "editing/PresetsEventsDispatcher.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace Presets {

// The presets of one kind loaded from folders of files: the full list, the part of it that passes the filter, the
// catalogs in use and the display language. Receivers registered on the dispatcher hear of every change.
class PresetCollection {
 public:
  PresetCollection();
  // Empties the collection first, so receivers hear of it.
  virtual ~PresetCollection();
  PresetCollection(const PresetCollection&) = delete;
  PresetCollection& operator=(const PresetCollection&) = delete;

  virtual QString GetFileMask() const = 0;
  // A new preset of the kind for that file, or none.
  virtual std::unique_ptr<Preset> CreatePreset(const QString& path) = 0;

  int GetCount() const { return int(FPresets.size()); }
  int GetFilteredCount() const { return int(FFiltered.size()); }
  Preset* GetPreset(int index) const;
  Preset* GetFilteredPreset(int index) const;

  // Loads one file and appends it; its index in the full list, -1 when nothing was added (missing, already held
  // in any letter case, or not readable).
  int Add(const QString& path);
  void Delete(int index, bool inFiltered);
  int IndexOf(const QString& path, bool inFiltered) const;
  // Adds every file of the folder that matches the file mask, in name order, then tells the receivers once.
  void LoadFromFolder(const QString& folder);
  void SetLanguage(const QString& language);
  void Clear();

  // Narrow the filtered list: filter 1 keeps presets whose filter is 1 or more, -1 those marked -1, any other
  // value keeps all; a catalog filter keeps only that catalog (exact case). The filtered list is rebuilt and the
  // receivers hear of it when it changed.
  void SetFilter(std::int32_t filter);
  void SetCatalogFilter(const QString& catalog);
  bool IsMatch(const Preset* preset) const;
  void AddCatalog(const QString& name);
  void RemoveCatalog(const QString& name);

  EventsDispatcher& GetDispatcher() { return *FDispatcher; }
  const QStringList& GetCatalogs() const { return FCatalogs; }
  std::int32_t GetFilter() const { return FFilter; }
  const QString& GetCatalogFilter() const { return FCatalogFilter; }
  const QString& GetLanguage() const { return FLanguage; }
  bool IsLoading() const { return FLoading; }

 private:
  void RebuildFiltered();
  void NotifyPresetsChanged();
  void NotifyFilteredPresetsChanged();

  std::vector<std::unique_ptr<Preset>> FPresets;
  std::vector<Preset*> FFiltered;
  QStringList FCatalogs;
  std::int32_t FFilter = 0;
  QString FCatalogFilter;
  QString FLanguage;
  std::unique_ptr<EventsDispatcher> FDispatcher;
  bool FLoading = false;
};

}  // namespace Presets
