#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;

// One cell of a node in a further column: text and the images for the unselected and the selected node. A change
// reaches the node through Notify, which the list gives each cell it holds.
class TJIXExtTreeSubItem {
 public:
  const QString& Text() const { return m_text; }
  void SetText(const QString& value);
  int ImageIndex() const { return m_imageIndex; }
  void SetImageIndex(int value);
  int SelectedIndex() const { return m_selectedIndex; }
  void SetSelectedIndex(int value);

  std::function<void(QObject*)> Notify;

 private:
  void Changed();

  QString m_text;
  int m_imageIndex = -1;
  int m_selectedIndex = -1;
};

// The cells of one node, in column order. Every change calls Notify (the node's ItemChange).
class TJIXExtTreeSubItems {
 public:
  int Count() const { return static_cast<int>(m_items.size()); }
  TJIXExtTreeSubItem* Add(const QString& text);
  // Inserts before index; ignored unless 0 <= index < Count, so it never appends.
  TJIXExtTreeSubItem* Insert(int index, const QString& text);
  void Delete(int index);
  void ClearSubItems();
  TJIXExtTreeSubItem* GetSubItem(int index) const;

  std::function<void(QObject*)> Notify;

 private:
  TJIXExtTreeSubItem* Make(const QString& text);
  void Changed();

  std::vector<std::unique_ptr<TJIXExtTreeSubItem>> m_items;
};
