/*
 * Stores an item's values and tells its collection when a setter really changes one, while Assign
 * leaves that report to its caller.
 */
#include "controls/media/TJIXButtonItem.h"

#include "controls/media/TJIXButtonsCollection.h"

void TJIXButtonItem::SetAction(QAction* value) {
  if (value == m_action) return;
  m_action = value;
  Changed();
}

void TJIXButtonItem::SetImageIndex(int value) {
  if (value == m_imageIndex) return;
  m_imageIndex = value;
  Changed();
}

void TJIXButtonItem::SetSkinDataName(const QString& value) {
  if (value == m_skinDataName) return;
  m_skinDataName = value;
  Changed();
}

void TJIXButtonItem::Assign(const TJIXButtonItem& source) {
  m_action = source.m_action;
  m_imageIndex = source.m_imageIndex;
  m_skinDataName = source.m_skinDataName;
}

void TJIXButtonItem::Changed() {
  // An item made with a null collection changes without a report.
  if (m_collection) m_collection->Update(this);
}
