#pragma once

#include <QString>

namespace XML {
class XMLDocumentWrapper;
}

namespace Presets {

// Preset, paper-format and watermark files are a few hundred bytes; anything far larger is not one of them.
inline constexpr qint64 MaxSmallXmlFileSize = 1024 * 1024;

// Loads a small XML file of the preset library or a watermark: only a regular file of sensible size (a folder, a
// pipe or a device is never opened); false when it is not one or does not parse.
bool LoadSmallXmlDocument(XML::XMLDocumentWrapper& document, const QString& path);

// The folder part of a path, up to and including its last delimiter; empty when there is none.
QString FolderOfPath(const QString& path);

}  // namespace Presets
