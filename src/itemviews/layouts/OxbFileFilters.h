#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "platform/shellnamespace/ShellFolder.h"

// Which entries of a folder the file collection shows: folders, files whose extension is in the list, hidden and
// read-only entries. Every change raises OnChange (setting the extensions always does), on which the collection
// loads its folder again.
class OxbFileFilters {
 public:
  explicit OxbFileFilters(ShellFolderPtr desktop);
  virtual ~OxbFileFilters() = default;

  bool Check(PCItemIDList absolute) const;
  bool CheckExtensions(PCItemIDList absolute) const;
  bool CheckFileAttributes(PCItemIDList absolute) const;

  QString GetExtensions() const;
  void SetExtensions(const QString& text);
  const QStringList& ExtensionList() const { return m_extensions; }
  bool ShowFolders() const { return m_showFolders; }
  void SetShowFolders(bool value);
  bool ShowFiles() const { return m_showFiles; }
  void SetShowFiles(bool value);
  bool ShowHidden() const { return m_showHidden; }
  void SetShowHidden(bool value);
  bool ShowReadOnly() const { return m_showReadOnly; }
  void SetShowReadOnly(bool value);

  virtual void OnFilterChanged();
  std::function<void(OxbFileFilters* Sender)> OnChange;

 private:
  void Change(bool& field, bool value);

  ShellFolderPtr m_desktop;
  QStringList m_extensions;
  bool m_showFolders = true;
  bool m_showFiles = true;
  bool m_showHidden = true;
  bool m_showReadOnly = true;
};
