#pragma once

#include <QMap>
#include <QString>
#include <functional>
#include <optional>

// The version block of a file: string values by key ("ProductName", "FileVersion", ...) and "Translation", the
// language and code page as eight hexadecimal digits ("040904b0"). Linux executables carry no such block, so the
// program's own comes from data compiled into it; other files have none unless a test provider says otherwise.
class VersionInfo {
 public:
  using Block = QMap<QString, QString>;
  using Provider = std::function<std::optional<Block>(const QString& path)>;

  static std::optional<Block> Query(const QString& path);
  // The block compiled into this program.
  static Block ProgramBlock();
  // Replaces where blocks come from; an empty provider restores the default.
  static void SetProvider(Provider provider);
  // The name of a language identifier as the system names it ("English (United States)"); empty when unknown.
  static QString LanguageName(unsigned languageId);
};
