/*
 * Three-way comparisons that order strip items by name, size, time or extension, with a lookup
 * from sort type to comparison. Each public function hands a key to Compare, which first lets Head
 * settle missing items, the level-up entry and folders against files, then applies the key and
 * falls back to the name on a tie. The result is negative, zero or positive, as a sort callback
 * expects.
 */
#include "controls/files/ThumbnailBrowserSort.h"

#include "controls/files/TJIXListItem.h"
#include "controls/files/TJIXTBItem.h"

#include <QDateTime>
#include <QLocale>

namespace {

// The cast is unchecked, so an item's Data must be null or point to a TJIXTBItem.
const TJIXTBItem* EntryOf(TJIXListItem* item) { return item ? static_cast<const TJIXTBItem*>(item->Data) : nullptr; }

// The shared head of every order: 0 for missing or identical items, ".." first, folders before files. Sets
// `decided` when the order is settled here.
int Head(TJIXListItem* a, TJIXListItem* b, const TJIXTBItem*& ea, const TJIXTBItem*& eb, bool& decided) {
  decided = true;
  ea = EntryOf(a);
  eb = EntryOf(b);
  // The identity test keeps the level-up entry from being placed before itself.
  if (!ea || !eb || a == b) return 0;
  if (ea->IsLevelUp()) return -1;
  if (eb->IsLevelUp()) return 1;
  if (ea->IsFolder != eb->IsFolder) return ea->IsFolder ? -1 : 1;
  decided = false;
  return 0;
}

int ByName(const TJIXTBItem& a, const TJIXTBItem& b) { return QString::localeAwareCompare(a.Name, b.Name); }

// Empty or unreadable times sort before every real one.
int ByTime(const QString& a, const QString& b) {
  // The texts must be in the default locale's short format, or they count as unreadable.
  const QLocale locale;
  const QDateTime ta = locale.toDateTime(a, QLocale::ShortFormat), tb = locale.toDateTime(b, QLocale::ShortFormat);
  if (ta.isValid() != tb.isValid()) return ta.isValid() ? 1 : -1;
  if (!ta.isValid() || ta == tb) return 0;
  return ta < tb ? -1 : 1;
}

QString ExtensionOf(const QString& name) {
  // The dot stays in the key: "a.tar.gz" gives ".gz", and a name without a dot gives an empty
  // string.
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot);
}

template <typename Key>
int Compare(TJIXListItem* a, TJIXListItem* b, Key key) {
  const TJIXTBItem *ea = nullptr, *eb = nullptr;
  bool decided = false;
  const int head = Head(a, b, ea, eb, decided);
  if (decided) return head;
  const int result = key(*ea, *eb);
  return result != 0 ? result : ByName(*ea, *eb);
}

}  // namespace

int CompareByName(TJIXListItem* a, TJIXListItem* b) {
  return Compare(a, b, [](const TJIXTBItem&, const TJIXTBItem&) { return 0; });
}

int CompareBySize(TJIXListItem* a, TJIXListItem* b) {
  return Compare(a, b, [](const TJIXTBItem& x, const TJIXTBItem& y) {
    // Head has already made sure that both are folders here, so they fall through to name order.
    if (x.IsFolder) return 0;
    return x.Size < y.Size ? -1 : (x.Size > y.Size ? 1 : 0);
  });
}

int CompareByCreated(TJIXListItem* a, TJIXListItem* b) {
  return Compare(a, b, [](const TJIXTBItem& x, const TJIXTBItem& y) { return ByTime(x.Created, y.Created); });
}

int CompareByType(TJIXListItem* a, TJIXListItem* b) {
  return Compare(a, b, [](const TJIXTBItem& x, const TJIXTBItem& y) {
    return x.IsFolder ? 0 : QString::localeAwareCompare(ExtensionOf(x.Name), ExtensionOf(y.Name));
  });
}

int CompareByModified(TJIXListItem* a, TJIXListItem* b) {
  return Compare(a, b, [](const TJIXTBItem& x, const TJIXTBItem& y) { return ByTime(x.Modified, y.Modified); });
}

TJIXCompareFunction CompareFunctionFor(TJIXSortFileType type) {
  static const TJIXCompareFunction functions[] = {CompareByName, CompareBySize, CompareByCreated, CompareByType,
                                                  CompareByModified};
  // The enum value indexes the table, whose order must follow TJIXSortFileType; values outside 0
  // to 4 give name order.
  return type >= stName && type <= stChangeData ? functions[type] : CompareByName;
}
