/*
 * Decides whether an entry passes the collection's filters, and tells the owner when a filter
 * changes. Check finds out whether the entry is a folder, applies the switch for that kind, then
 * the hidden and read-only tests. The setters end in OnFilterChanged, which raises OnChange.
 */
#include "itemviews/layouts/OxbFileFilters.h"

#include "itemviews/layouts/OxbExtensionList.h"
#include "itemviews/layouts/OxbFileItem.h"

OxbFileFilters::OxbFileFilters(ShellFolderPtr desktop) : m_desktop(std::move(desktop)) {}

bool OxbFileFilters::Check(PCItemIDList absolute) const {
  const bool folder = OxbFileItem::AttributesOf(m_desktop.get(), absolute, ShellAttr::Folder) & ShellAttr::Folder;
  // The extension list applies to files alone: folders pass whatever it holds while m_showFolders
  // is set. The attribute test that follows applies to both kinds.
  const bool shown = folder ? m_showFolders : m_showFiles && CheckExtensions(absolute);
  return shown && CheckFileAttributes(absolute);
}

bool OxbFileFilters::CheckExtensions(PCItemIDList absolute) const {
  // Only a leading "*" is looked for here, not one further down the list.
  if (m_extensions.isEmpty() || m_extensions.first() == QLatin1String("*")) return true;
  if (const std::optional<ShellItemData::View> entry = OxbFileItem::EntryOf(absolute))
    return OxbExtensionList::MatchesNative(m_extensions, entry->name);
  // Reached when the list itself gives no entry, as for places; NameOf then takes the last part of
  // the path.
  return OxbExtensionList::Matches(m_extensions, OxbFileItem::NameOf(m_desktop.get(), absolute));
}

bool OxbFileFilters::CheckFileAttributes(PCItemIDList absolute) const {
  if (!m_showHidden && (OxbFileItem::AttributesOf(m_desktop.get(), absolute, ShellAttr::Ghosted) & ShellAttr::Ghosted))
    return false;
  if (!m_showReadOnly &&
      (OxbFileItem::AttributesOf(m_desktop.get(), absolute, ShellAttr::ReadOnly) & ShellAttr::ReadOnly))
    return false;
  return true;
}

QString OxbFileFilters::GetExtensions() const { return OxbExtensionList::ToText(m_extensions); }

void OxbFileFilters::SetExtensions(const QString& text) {
  m_extensions = OxbExtensionList::Parse(text);
  OnFilterChanged();
}

void OxbFileFilters::Change(bool& field, bool value) {
  // Setting the value already held raises nothing, which spares the owner a reload.
  if (field == value) return;
  field = value;
  OnFilterChanged();
}

void OxbFileFilters::SetShowFolders(bool value) { Change(m_showFolders, value); }
void OxbFileFilters::SetShowFiles(bool value) { Change(m_showFiles, value); }
void OxbFileFilters::SetShowHidden(bool value) { Change(m_showHidden, value); }
void OxbFileFilters::SetShowReadOnly(bool value) { Change(m_showReadOnly, value); }

void OxbFileFilters::OnFilterChanged() {
  if (OnChange) OnChange(this);
}
