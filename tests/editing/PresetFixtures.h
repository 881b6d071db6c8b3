/*
 * Shared helpers for the tests on presets and paper formats. They write files into a folder that
 * is deleted with its owner, turn notifications into short strings that can be compared in order,
 * and collect the display names of either list of a collection.
 */
#pragma once

#include "editing/PresetCollection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

// Writes fixture files into a temporary folder.
struct FixtureFolder {
  QTemporaryDir root;

  QString Path(const QString& name) const { return root.filePath(name); }
  // Ends in a slash, so a file name can be appended directly.
  QString Folder(const QString& name = QString()) const {
    return (name.isEmpty() ? root.path() : root.filePath(name)) + u'/';
  }
  // Creates missing parent folders and replaces an existing file, so one name can serve several
  // cases.
  QString Write(const QString& name, const QByteArray& content) const {
    const QString path = Path(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
  }
};

// Records every notification of the collections it is registered on, as "<who>:presets" and "<who>:filtered".
struct RecordingReceiver : Presets::IEventsReceiver {
  RecordingReceiver(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
  void OnFilteredPresetsChanged(Presets::PresetCollection* collection) override {
    log.push_back(name + ":filtered");
    seen = collection;
  }
  void OnPresetsChanged(Presets::PresetCollection* collection) override {
    log.push_back(name + ":presets");
    seen = collection;
    // Called after recording, so whatever the callback triggers is logged later than the call
    // itself.
    if (onPresets) onPresets(collection);
  }
  // A reference: the log must outlive this receiver.
  std::vector<std::string>& log;
  std::string name;
  Presets::PresetCollection* seen = nullptr;
  std::function<void(Presets::PresetCollection*)> onPresets;
};

inline QStringList DisplayNames(const Presets::PresetCollection& collection, bool filtered = false) {
  QStringList names;
  const int count = filtered ? collection.GetFilteredCount() : collection.GetCount();
  for (int i = 0; i < count; ++i) {
    const Presets::Preset* preset = filtered ? collection.GetFilteredPreset(i) : collection.GetPreset(i);
    names << preset->GetMetadata().GetDisplayName();
  }
  return names;
}
