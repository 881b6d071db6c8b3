/*
 * Reads one XML file for two purposes: LoadFromFile takes the paper attributes from its root
 * element, while the inherited Load, getting no object from CreateMetadata, reads the metadata
 * from the same path.
 */
#include "editing/PaperFormatPreset.h"

#include "editing/PathConverter.h"
#include "editing/PresetFile.h"
#include "editing/Utils.h"
#include "shell/XMLWrapper.h"

std::unique_ptr<Presets::PresetMetadata> PaperFormatPreset::CreateMetadata(const QString&) { return nullptr; }

QString PaperFormatPreset::GetMetadataFileName(const QString& path) { return path; }

bool PaperFormatPreset::LoadFromFile(const QString& path, const EditorBase::PathConverter* converter) {
  XML::XMLDocumentWrapper document;
  if (!Presets::LoadSmallXmlDocument(document, path)) return false;
  if (converter) return LoadFromNode(document.GetRootNode(), converter);
  // Without a converter from the caller, paths are taken relative to the preset file's own folder.
  const EditorBase::PathConverter own(Presets::FolderOfPath(path));
  return LoadFromNode(document.GetRootNode(), &own);
}

bool PaperFormatPreset::LoadFromNode(const XML::XMLNodeWrapper& node, const EditorBase::PathConverter*) {
  if (node.IsEmpty()) return false;
  QString text;
  if (node.GetAttributeValue(QStringLiteral("paperWidth"), text, QString()) == 1) Utils::ParseFloat(text, PaperWidth);
  if (node.GetAttributeValue(QStringLiteral("paperHeight"), text, QString()) == 1) Utils::ParseFloat(text, PaperHeight);
  // A new preset without this attribute keeps -1 and so counts as a custom size.
  if (node.GetAttributeValue(QStringLiteral("size"), text, QString()) == 1) Utils::ParseInt(text, PaperId);
  return true;
}
