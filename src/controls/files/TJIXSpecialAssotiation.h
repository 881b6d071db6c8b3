#pragma once

#include "platform/shellnamespace/ItemIdList.h"

#include <QString>
#include <QStringList>

#include <vector>

class ShellFolder;
class TJIXFileFilters;
struct ShellFindData;
struct TJIXTBItem;

// One association of a special item with an icon of the host's ItemIcons.
struct stFileAssotiation {
  enum : int { LevelUp = -1, AnyFolder = -2, DescriptionId = 1, SpecialFolder = 2 };
  int Kind = 0;
  int Number = 0;   // the description identifier (kind 1) or the special folder's number (kind 2)
  UniquePidl Pidl;  // kind 2: the resolved folder, or none when this desktop has no such folder
  QString Name;
  int Index = 0;    // position of its entry in the Association text
};

// The special names the Association text is written with, with the kind and value each makes. Some names are
// misspelt; hosts write them that way, so they are data, not typos to fix.
struct SpecialNameRow {
  const char* Name;
  int Kind;
  int Value;
};
extern const SpecialNameRow SpecialNames[74];

// The extensions the thumbnail loader accepts, compared with the lower-cased extension of the item's path.
const QStringList& ThumbnailExtensions();

class TJIXSpecialAssotiation {
 public:
  // Rebuilds the records from the parsed Association list, then drops that list's entries without masks.
  void Build(TJIXFileFilters& list);
  int Count() const { return static_cast<int>(m_items.size()); }
  const stFileAssotiation& Items(int index) const { return m_items[static_cast<std::size_t>(index)]; }
  void Clear() { m_items.clear(); }
  // Gives a system-icon entry the host's icon of the first record that matches it.
  void Match(TJIXTBItem& entry, const ShellFolder* folder, const ShellFindData* findData = nullptr) const;

  // The shell's description identifier of an item, in the numbers the table uses (0 when unknown).
  static int DescriptionIdOf(const ShellFolder& folder, PCItemIDList relative);

 private:
  bool Matches(const stFileAssotiation& record, const TJIXTBItem& entry, const ShellFolder* folder) const;
  std::vector<stFileAssotiation> m_items;
};
