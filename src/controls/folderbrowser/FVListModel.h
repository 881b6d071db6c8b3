#pragma once

#include "controls/spFVShellItem.h"

#include <QAbstractTableModel>

#include <functional>
#include <memory>
#include <vector>

// The file list's rows over the browser's entries: row i is entry i. Nothing is asked of the disk while a folder
// is read; an entry's details (icon, type, size, date, attributes) are read the first time its row is asked for.
// Columns: "Name", "Size", "Type", "Modified", "Attributes".
class FVListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kColumnCount = 5;

  explicit FVListModel(QObject* parent = nullptr);

  std::vector<std::unique_ptr<TspFVShellItem>>& Entries() { return m_entries; }
  const std::vector<std::unique_ptr<TspFVShellItem>>& Entries() const { return m_entries; }
  // The rows follow the entries again after the browser changed them.
  void Reset();
  void RemoveEntry(int row);
  void AppendEntry(std::unique_ptr<TspFVShellItem> entry);

  // Reads an entry's details when still due (the browser's CheckShellItems).
  std::function<void(int row)> OnCheckItem;
  // The user finished renaming a row; the browser decides what becomes of it.
  std::function<void(int row, const QString& text)> OnEndEdit;
  bool ReadOnly = false;
  bool LargeIcons = false;

  // The texts of the details columns for an entry.
  static QString SizeText(const TspFVShellItem& entry);
  static QString AttributeText(quint32 attributes);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<std::unique_ptr<TspFVShellItem>> m_entries;
};
