/*
 * Reads the descriptive attributes of a preset's root element into plain fields and keeps a small
 * table of translated names. LoadFromFile parses the document and passes its root to LoadFromNode,
 * which can also be called directly with a node. Translate works on the table the last load
 * filled, so it belongs after loading; a new load puts the untranslated name back.
 */
#include "editing/PresetMetadata.h"

#include "editing/PathConverter.h"
#include "editing/PresetFile.h"
#include "editing/Utils.h"
#include "shell/XMLWrapper.h"

namespace Presets {
namespace {

// Blanks and control characters, as the code of a pair is trimmed.
QString TrimCode(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text.at(first).unicode() <= u' ') ++first;
  while (last > first && text.at(last - 1).unicode() <= u' ') --last;
  return text.mid(first, last - first);
}

QString Attribute(const XML::XMLNodeWrapper& node, const char* name, bool* present = nullptr) {
  QString value;
  const int found = node.GetAttributeValue(QLatin1String(name), value, QString());
  if (present) *present = found == 1;
  return value;
}

}  // namespace

void PresetMetadata::Translator::Parse(const QString& text) {
  FLanguages.clear();
  FNames.clear();
  qsizetype pos = 0;
  // "en:Warm;de" gives the pair en/Warm in the first round; the second finds no colon and adds de
  // with an empty name. Empty text, or text ending in a semicolon, therefore still adds a pair
  // with an empty code.
  for (;;) {
    const qsizetype colon = text.indexOf(u':', pos);
    if (colon < 0) {
      Add(TrimCode(text.mid(pos).left(MaxPartLength)), QString());
      return;
    }
    // The cut comes before the trimming, so leading blanks count towards the 127 characters.
    const QString code = TrimCode(text.mid(pos, colon - pos).left(MaxPartLength));
    pos = colon + 1;
    const qsizetype semicolon = text.indexOf(u';', pos);
    const QString name = (semicolon < 0 ? text.mid(pos) : text.mid(pos, semicolon - pos)).left(MaxPartLength);
    Add(code, name);
    if (semicolon < 0) return;
    pos = semicolon + 1;
  }
}

bool PresetMetadata::Translator::Add(const QString& language, const QString& name) {
  FLanguages.append(language);
  FNames.append(name);
  return true;
}

int PresetMetadata::Translator::Find(const QString& language) const {
  return int(FLanguages.indexOf(language));
}

QString PresetMetadata::Translator::Get(const QString& language) const {
  const int index = Find(language);
  return index < 0 ? QString() : FNames.at(index);
}

bool PresetMetadata::LoadFromFile(const QString& path, const EditorBase::PathConverter* converter) {
  XML::XMLDocumentWrapper document;
  if (!LoadSmallXmlDocument(document, path)) return false;
  if (converter) return LoadFromNode(document.GetRootNode(), converter);
  // This converter only has to live through the call, as LoadFromNode does not keep the pointer.
  const EditorBase::PathConverter own(FolderOfPath(path));
  return LoadFromNode(document.GetRootNode(), &own);
}

bool PresetMetadata::LoadFromNode(const XML::XMLNodeWrapper& node, const EditorBase::PathConverter* converter) {
  if (node.IsEmpty()) return false;
  FName = Attribute(node, "preset_name");
  FDisplayName = FName;
  FTranslator.Parse(Attribute(node, "preset_name_translation"));
  bool hasFilter = false;
  const QString filter = Attribute(node, "preset_filter", &hasFilter);
  // Resetting a missing filter to 0 keeps the value of an earlier load from lingering in a reused
  // object.
  if (hasFilter) Utils::ParseInt(filter, FFilter);
  else FFilter = 0;
  FCatalog = Attribute(node, "preset_catalog");
  FThumbnailPath = Attribute(node, "preset_thumbpath");
  if (!FThumbnailPath.isEmpty() && converter) {
    FThumbnailPath = converter->ToAbsolute(FThumbnailPath);
    // A preset names pictures of its own folder only, with or without the marker.
    if (!converter->IsInsideBase(FThumbnailPath)) FThumbnailPath.clear();
  }
  return true;
}

bool PresetMetadata::Translate(const QString& language) {
  const QString translated = FTranslator.Get(language);
  // Get gives an empty text both for an unknown code and for an empty name; either way the display
  // name stays as it is.
  if (translated.isEmpty()) return false;
  FDisplayName = translated;
  return true;
}

}  // namespace Presets
