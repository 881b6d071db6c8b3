#pragma once

#include <QString>

#include "controls/files/TSpecialFolders.h"
#include "shell/VEKShellItems.h"

// The browse entry of the folder combo box and the folder browser it opens. Switching the entry on or off or
// renaming it raises OnChange with the browse kind.
class TBrowseDialog {
 public:
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool value);
  const QString& BrowseItem() const { return m_browseItem; }
  void SetBrowseItem(const QString& value);

  QString Title = QStringLiteral("Select Directory");
  VEKSelDirParam Options;
  // The browser's starting folder, when it exists.
  QString InitDirectory;

  // Copies Enabled, Title and Options without raising OnChange.
  void Assign(const TBrowseDialog& source);

  TElementTypesEvent OnChange;

 private:
  bool m_enabled = true;
  QString m_browseItem = QStringLiteral("<Browse...>");
};
