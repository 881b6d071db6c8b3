#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Lists of file extensions as the file collection keeps them: parsed from "*.jpg;*.png" texts (an optional
// "description|patterns|..." form keeps the first patterns only), stored without "*.", "*.*" stored as "*" in
// front, duplicates kept.
namespace OxbExtensionList {

QStringList Parse(const QString& text);
QString ToText(const QStringList& list);
// An empty list or one starting with "*" takes everything; otherwise a name without extension matches nothing and
// a name matches when an entry is "*" or equals its extension ignoring case.
bool Matches(const QStringList& list, const QString& name);
// The same for a name as the file system gives it (a name, not a path); only its extension is decoded.
bool MatchesNative(const QStringList& list, QByteArrayView nativeName);

}  // namespace OxbExtensionList
