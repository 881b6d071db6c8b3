/*
 * Holds the further cells of a tree node and reports edits through callbacks. The list owns its
 * cells, so a pointer from Add, Insert or GetSubItem dies with Delete or ClearSubItems. A cell's
 * setters stay silent when the value is unchanged.
 */
#include "controls/files/TJIXExtTreeSubItems.h"

void TJIXExtTreeSubItem::Changed() {
  if (Notify) Notify(nullptr);
}

void TJIXExtTreeSubItem::SetText(const QString& value) {
  if (value == m_text) return;
  m_text = value;
  Changed();
}

void TJIXExtTreeSubItem::SetImageIndex(int value) {
  if (value == m_imageIndex) return;
  m_imageIndex = value;
  Changed();
}

void TJIXExtTreeSubItem::SetSelectedIndex(int value) {
  if (value == m_selectedIndex) return;
  m_selectedIndex = value;
  Changed();
}

void TJIXExtTreeSubItems::Changed() {
  if (Notify) Notify(nullptr);
}

TJIXExtTreeSubItem* TJIXExtTreeSubItems::Make(const QString& text) {
  auto* item = new TJIXExtTreeSubItem;
  // The text goes in before Notify is set, so making a cell reports nothing and Add or Insert
  // reports once. The cell gets a copy of the list's callback as it stands now.
  item->SetText(text);
  item->Notify = Notify;
  return item;
}

TJIXExtTreeSubItem* TJIXExtTreeSubItems::Add(const QString& text) {
  m_items.emplace_back(Make(text));
  Changed();
  return m_items.back().get();
}

TJIXExtTreeSubItem* TJIXExtTreeSubItems::Insert(int index, const QString& text) {
  if (index < 0 || index >= Count()) return nullptr;
  auto it = m_items.emplace(m_items.begin() + index, Make(text));
  Changed();
  return it->get();
}

void TJIXExtTreeSubItems::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  m_items.erase(m_items.begin() + index);
  Changed();
}

void TJIXExtTreeSubItems::ClearSubItems() {
  m_items.clear();
  Changed();
}

TJIXExtTreeSubItem* TJIXExtTreeSubItems::GetSubItem(int index) const {
  return index >= 0 && index < Count() ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
}
