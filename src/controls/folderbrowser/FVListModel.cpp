/*
 * Presents the browser's entries as a table with one row per entry. data() first calls
 * OnCheckItem, which may fill in the entry's details, and then formats them with SizeText and
 * AttributeText. An edit does not change the model: setData passes the new text to OnEndEdit. Code
 * that alters the entry vector directly has to call Reset afterwards, while RemoveEntry and
 * AppendEntry notify the views themselves.
 */
#include "controls/folderbrowser/FVListModel.h"

#include "platform/shellnamespace/ShellFolder.h"
#include "platform/shellnamespace/SystemImageList.h"

#include <QApplication>
#include <QPalette>

FVListModel::FVListModel(QObject* parent) : QAbstractTableModel(parent) {}

void FVListModel::Reset() {
  beginResetModel();
  endResetModel();
}

void FVListModel::RemoveEntry(int row) {
  if (row < 0 || row >= rowCount()) return;
  // The entry must leave the vector between the begin and end calls, or attached views would keep
  // indexes to a row that is gone.
  beginRemoveRows({}, row, row);
  m_entries.erase(m_entries.begin() + row);
  endRemoveRows();
}

void FVListModel::AppendEntry(std::unique_ptr<TspFVShellItem> entry) {
  // Before the push, rowCount() is the index that the new row will get.
  beginInsertRows({}, rowCount(), rowCount());
  m_entries.push_back(std::move(entry));
  endInsertRows();
}

QString FVListModel::SizeText(const TspFVShellItem& entry) {
  if (entry.Attributes & FileAttr::Directory) return {};
  // The number is printed as it stands, so it must already be in kilobytes: 12 gives "12KB".
  return QStringLiteral("%1KB").arg(entry.Size);
}

QString FVListModel::AttributeText(quint32 attributes) {
  QString letters;
  if (attributes & FileAttr::ReadOnly) letters += QLatin1Char('R');
  if (attributes & FileAttr::Hidden) letters += QLatin1Char('H');
  if (attributes & FileAttr::System) letters += QLatin1Char('S');
  if (attributes & FileAttr::Archive) letters += QLatin1Char('A');
  return letters;
}

int FVListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a table have no children.
  return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

int FVListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant FVListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  // Other roles, such as tooltips, leave before OnCheckItem, so they do not cause the details to
  // be read.
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::DecorationRole && role != Qt::ForegroundRole)
    return {};
  // The callback must not remove rows, as the index was checked before it.
  if (OnCheckItem) OnCheckItem(index.row());
  const TspFVShellItem& entry = *m_entries[static_cast<std::size_t>(index.row())];
  if (role == Qt::ForegroundRole) {
    const QPalette palette = QApplication::palette();
    if (index.column() > 0) return palette.color(QPalette::WindowText);
    if (entry.Attributes & FileAttr::Hidden) return palette.color(QPalette::Disabled, QPalette::WindowText);
    return {};
  }
  if (role == Qt::DecorationRole)
    return index.column() == 0 ? QVariant(SystemImageList::Instance().Pixmap(entry.ImageIndex, LargeIcons)) : QVariant();
  switch (index.column()) {
    case 0: return entry.Name;
    case 1: return SizeText(entry);
    case 2: return entry.TypeName;
    case 3: return entry.Modified;
    default: return AttributeText(entry.Attributes);
  }
}

bool FVListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.column() != 0) return false;
  if (OnEndEdit) OnEndEdit(index.row(), value.toString());
  // True whatever the callback decides; the cell goes on showing the entry's Name.
  return true;
}

Qt::ItemFlags FVListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags result = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == 0 && !ReadOnly) result |= Qt::ItemIsEditable;
  return result;
}

QVariant FVListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  static const char* const kCaptions[kColumnCount] = {"Name", "Size", "Type", "Modified", "Attributes"};
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount) return {};
  return QString::fromLatin1(kCaptions[section]);
}
