/*
 * Holds the settings of a browse entry and tells the owner through OnChange when its switch or
 * label takes a different value.
 */
#include "controls/files/TBrowseDialog.h"

void TBrowseDialog::SetEnabled(bool value) {
  if (m_enabled == value) return;
  m_enabled = value;
  if (OnChange) OnChange(ElementTypes(etBrowseItem));
}

void TBrowseDialog::SetBrowseItem(const QString& value) {
  if (m_browseItem == value) return;
  m_browseItem = value;
  if (OnChange) OnChange(ElementTypes(etBrowseItem));
}

// The label and InitDirectory keep the target's own values.
void TBrowseDialog::Assign(const TBrowseDialog& source) {
  m_enabled = source.m_enabled;
  Title = source.Title;
  Options = source.Options;
}
