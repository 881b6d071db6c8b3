/*
 * Stores the slider positions of an adjustment preset as XML and prepares the preset list for the
 * main window. kAttributes drives both directions: Write and Read walk it in the same order, so
 * values[i] belongs to entry i. Read gives no values only when the document does not load or its
 * root or Parameters is absent; an unusable attribute still becomes a number through
 * LeadingInteger. The remaining functions keep no state and work on names, paths, counts and the
 * collection they are given.
 */
#include "mainwindow/PresetFileFormat.h"

#include "editing/PresetCollection.h"
#include "editing/PresetFile.h"
#include "shell/XMLWrapper.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace {

// The position in this table is the index into Values, so moving an entry gives callers' arrays
// another meaning. The file itself is read by attribute name, whatever the order there.
const std::array<PresetFileFormat::Attribute, PresetFileFormat::ParameterCount> kAttributes = {{
    {"blacks", "slBlacks"},
    {"fill_light", "slLight"},
    {"exposure", "slExposure"},
    {"recovery", "slRecovery"},
    {"brightness", "slBrightness"},
    {"contrast", "slContrast"},
    {"red", "slRed"},
    {"green", "slGreen"},
    {"blue", "slBlue"},
    {"temperature", "slTemperature"},
    {"tint", "slTint"},
    {"blur", "slSharpening"},
    {"clarity", "slClarity"},
    {"vibrance", "slVibrance"},
    {"saturation", "slSaturation"},
    {"vignette_amount", "slAmount"},
    {"vignette_feather", "slFeather"},
    {"vignette_midpoint", "slMidpoint"},
    {"vignette_roundness", "slRoundness"},
}};

struct LanguageCode {
  const char* language;
  const char* code;
};
const LanguageCode kLanguageCodes[] = {{"English", "en"}, {"Russian", "ru"},  {"German", "de"},     {"French", "fr"},
                                       {"Spanish", "es"}, {"Italian", "it"},  {"Japanese", "ja"},   {"Dutch", "nl"},
                                       {"Korean", "ko"},  {"Portuguese", "pt"}, {"Polish", "pl"}};

}  // namespace

const std::array<PresetFileFormat::Attribute, PresetFileFormat::ParameterCount>& PresetFileFormat::Attributes() {
  return kAttributes;
}

bool PresetFileFormat::Write(const QString& path, const QString& presetName, const Values& values) {
  XML::XMLDocumentWrapper document;
  XML::XMLNodeWrapper root = document.AppendNode(QStringLiteral("Preset"));
  if (!root) return false;
  root.SetAttributeValue(QStringLiteral("preset_name"), presetName);
  XML::XMLNodeWrapper parameters = root.AppendNode(QStringLiteral("Parameters"));
  if (!parameters) return false;
  for (int i = 0; i < ParameterCount; ++i)
    parameters.SetAttributeValue(QString::fromLatin1(kAttributes[i].name), values[i]);
  return document.Save(path);
}

int PresetFileFormat::LeadingInteger(const QString& text) {
  const QString trimmed = text.trimmed();
  int end = 0;
  if (end < trimmed.size() && (trimmed[end] == '-' || trimmed[end] == '+')) ++end;
  while (end < trimmed.size() && trimmed[end] >= '0' && trimmed[end] <= '9' && end < 11) ++end;
  bool ok = false;
  // The cut at eleven characters keeps the number within 64 bits, so a long one is clamped below
  // instead of failing: 99999999999 gives 2147483647. A lone sign or a text without leading digits
  // fails and reads as 0.
  const qlonglong value = trimmed.left(end).toLongLong(&ok);
  if (!ok) return 0;
  return int(std::clamp<qlonglong>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<PresetFileFormat::Values> PresetFileFormat::Read(const QString& path) {
  XML::XMLDocumentWrapper document;
  if (!Presets::LoadSmallXmlDocument(document, path)) return std::nullopt;
  const XML::XMLNodeWrapper root = document.GetRootNode();
  if (!root) return std::nullopt;
  const XML::XMLNodeWrapper parameters = root.GetNode(QStringLiteral("Parameters"));
  if (!parameters) return std::nullopt;
  Values values{};
  for (int i = 0; i < ParameterCount; ++i) {
    QString text;
    parameters.GetAttributeValue(QString::fromLatin1(kAttributes[i].name), text, QString());
    values[i] = LeadingInteger(text);
  }
  return values;
}

QString PresetFileFormat::GetLanguageCode(const QString& languageName) {
  for (const LanguageCode& entry : kLanguageCodes)
    if (languageName == QLatin1String(entry.language)) return QString::fromLatin1(entry.code);
  // Names match exactly, so "german" also ends up here with en.
  return QStringLiteral("en");
}

bool PresetFileFormat::IsInFolder(const QString& path, const QString& folder) {
  if (path.isEmpty() || folder.isEmpty()) return false;
  // cleanPath resolves ".." in the text first: /a/b/../c.xml has the parent /a, so it is not in
  // /a/b. Links are not followed, and the comparison is case-sensitive.
  const QString parent = QFileInfo(QDir::cleanPath(path)).absolutePath();
  const QString expected = QFileInfo(QDir::cleanPath(folder)).absoluteFilePath();
  return parent == expected;
}

QList<PresetFileFormat::ListEntry> PresetFileFormat::ListOrder(const Presets::PresetCollection& collection) {
  QList<ListEntry> entries;
  int original = -1;
  for (int i = 0; i < collection.GetCount(); ++i) {
    const Presets::Preset* preset = collection.GetPreset(i);
    if (!preset) continue;
    const Presets::PresetMetadata& metadata = preset->GetMetadata();
    if (metadata.GetDisplayName().isEmpty()) continue;
    // Counts in entries, not in the collection, because skipped presets shift the two apart: with
    // one unnamed preset before it, collection index 3 is entry 2.
    if (original < 0 && metadata.GetName() == QLatin1String("Original")) original = int(entries.size());
    entries.append({metadata.GetDisplayName(), metadata.GetFilter() == -1, i});
  }
  // 0 is already in front and -1 means there is none. The others keep their order, and presetIndex
  // still points into the collection.
  if (original > 0) entries.move(original, 0);
  return entries;
}

bool PresetFileFormat::SaveEnabled(int listed, bool current) {
  if (listed < MaxListed) return true;
  if (listed == MaxListed) return false;
  return current;
}
