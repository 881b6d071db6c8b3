#pragma once

#include <QString>

namespace XML {
class XMLDocumentWrapper;
}

namespace Presets {

// Preset and paper-format files are a few hundred bytes; anything far larger is not one of them and is not read.
inline constexpr qint64 MaxPresetFileSize = 1024 * 1024;

// Loads a preset-library file into the document: only a regular file of sensible size (a folder, a pipe or a
// device is never opened), false when it is not one or does not parse.
bool LoadPresetDocument(XML::XMLDocumentWrapper& document, const QString& path);

// The folder part of a path, up to and including its last delimiter; empty when there is none.
QString FolderOfPath(const QString& path);

}  // namespace Presets
