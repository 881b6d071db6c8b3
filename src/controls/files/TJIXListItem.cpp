/*
 * Changes an item's selected flag and reports it through Notify.
 */
#include "controls/files/TJIXListItem.h"

void TJIXListItem::SetSelected(bool value) {
  if (m_selected == value) return;
  m_selected = value;
  if (!Notify) return;
  int state = value ? 1 : 0;
  int unused = 0;
  Notify(this, 0, &state, &unused);
}
