/*
 * Gives special shell items, such as drives, known folders and the level-up entry, an icon chosen
 * by the host. Build looks up each description of the parsed list in SpecialNames and keeps a
 * record for every one found; Match later walks those records in text order and takes the first
 * that fits. Matches tests a record by its kind, with DescriptionIdOf classifying the item for one
 * of them. Until Build has run there are no records and Match leaves an entry as it was.
 */
#include "controls/files/TJIXSpecialAssotiation.h"

#include "controls/files/TJIXFileFilters.h"
#include "controls/files/TJIXTBItem.h"
#include "platform/shellnamespace/DriveInfo.h"
#include "platform/shellnamespace/ShellFolder.h"
#include "platform/shellnamespace/SpecialFolders.h"

// Rows are compared with the whole description, case included. Kind decides how Value is read:
// {"Fonts", 2, 0x14} resolves special folder 0x14, while {"fixed disk", 1, 8} matches the 8 that
// DescriptionIdOf returns. The size is repeated in the header and must change with it.
const SpecialNameRow SpecialNames[74] = {
    {"Level Up", -1, 0},
    {"Desktop", 2, 0x00},
    {"Internet Explorer", 2, 0x01},
    {"Start Menu Programs", 2, 0x02},
    {"Control Panel", 2, 0x03},
    {"Printers", 2, 0x04},
    {"My Documents", 2, 0x05},
    {"Favorites", 2, 0x06},
    {"Startup", 2, 0x07},
    {"Recend", 2, 0x08},
    {"SendTo", 2, 0x09},
    {"Recycle Bin", 2, 0x0A},
    {"My Documents icon", 2, 0x0C},
    {"My Music", 2, 0x0D},
    {"My Videos", 2, 0x0E},
    {"User Desktop", 2, 0x10},
    {"My Computer", 2, 0x11},
    {"My Network Places", 2, 0x12},
    {"nethood", 2, 0x13},
    {"Fonts", 2, 0x14},
    {"Start Menu", 2, 0x0B},
    {"All Users Programs", 2, 0x17},
    {"All Users Startup", 2, 0x18},
    {"All Users Desktop", 2, 0x19},
    {"user Application Data", 2, 0x1A},
    {"user PrintHood", 2, 0x1B},
    {"user Applicaiton Data", 2, 0x1C},
    {"non localized startup", 2, 0x1D},
    {"non localized common startup", 2, 0x1E},
    {"Internet Cache", 2, 0x20},
    {"Cookies", 2, 0x21},
    {"History", 2, 0x22},
    {"All Users Application Data", 2, 0x23},
    {"Windows", 2, 0x24},
    {"System", 2, 0x25},
    {"Program Files", 2, 0x26},
    {"My Pictures", 2, 0x27},
    {"User Profile", 2, 0x28},
    {"x86 system directory on RISC", 2, 0x29},
    {"x86 Program Files on RISC", 2, 0x2A},
    {"Program Files Common", 2, 0x2B},
    {"x86 Program FilesCommon on RISC", 2, 0x2C},
    {"All Users Templates", 2, 0x2D},
    {"All Users Documents", 2, 0x2E},
    {"All Users Administrative Tools", 2, 0x2F},
    {"Network Connections", 2, 0x31},
    {"All Users My Music", 2, 0x35},
    {"All Users My Pictures", 2, 0x36},
    {"All Users My Video", 2, 0x37},
    {"Resource Direcotry", 2, 0x38},
    {"Localized Resource Direcotry", 2, 0x39},
    {"Links to All Users OEM specific apps", 2, 0x3A},
    {"CD Burn Area", 2, 0x3B},
    {"registered item on the desktop", 1, 1},
    {"unknown file", 1, 2},
    {"", 1, 3},
    {"unidentified item", 1, 4},
    {"3.5 floppy", 1, 5},
    {"5.25 floppy", 1, 6},
    {"removable disk", 1, 7},
    {"fixed disk", 1, 8},
    {"network mapped drive", 1, 9},
    {"CD-ROM Drive", 1, 10},
    {"RAM Disk", 1, 11},
    {"unidentified device", 1, 12},
    {"network domain", 1, 13},
    {"network server", 1, 14},
    {"network share", 1, 15},
    {"", 1, 16},
    {"unidentified network resource", 1, 17},
    {"", 1, 18},
    {"", 1, 19},
    {"shared documents folder", 1, 20},
    {"Folder", -2, 0},
};

const QStringList& ThumbnailExtensions() {
  static const QStringList extensions{".bmp", ".jpg", ".jpeg", ".gif", ".ico", ".wmf", ".emf", ".j2k",
                                      ".png", ".tif", ".tiff", ".pcx", ".tga", ".ras", ".cr2", ".crw",
                                      ".raf", ".dng", ".mef", ".nef", ".orf", ".arw"};
  return extensions;
}

void TJIXSpecialAssotiation::Build(TJIXFileFilters& list) {
  Clear();
  for (int i = 0; i < list.Count(); ++i) {
    const QString& description = list.Items(i)->Description;
    if (description.isEmpty()) continue;
    for (const SpecialNameRow& row : SpecialNames) {
      if (description != QLatin1String(row.Name)) continue;
      stFileAssotiation record;
      record.Kind = row.Kind;
      record.Number = row.Value;
      record.Name = description;
      // The position is taken before RemoveEmpty shortens the list, so it still counts entries as
      // the text has them.
      record.Index = i;
      // Resolved once here, so that Match only has to compare; a folder that does not resolve
      // leaves Pidl null and the record never matches.
      if (row.Kind == stFileAssotiation::SpecialFolder) record.Pidl = SpecialFolders::Location(row.Value);
      m_items.push_back(std::move(record));
      break;
    }
  }
  list.RemoveEmpty();
}

// Text order matters: the level-up entry is also a folder, so a "Folder" record standing before
// "Level Up" takes it. Clearing SystemIcon makes ImageIndex count as one of the host's icons and
// keeps a second call from matching again.
void TJIXSpecialAssotiation::Match(TJIXTBItem& entry, const ShellFolder* folder, const ShellFindData*) const {
  if (!entry.SystemIcon) return;
  for (const stFileAssotiation& record : m_items) {
    if (!Matches(record, entry, folder)) continue;
    entry.SystemIcon = false;
    entry.ImageIndex = record.Index;
    return;
  }
}

bool TJIXSpecialAssotiation::Matches(const stFileAssotiation& record, const TJIXTBItem& entry,
                                     const ShellFolder* folder) const {
  // With a null folder, as AddLevelUp passes, only the LevelUp and AnyFolder kinds can match.
  switch (record.Kind) {
    case stFileAssotiation::LevelUp:
      return entry.IsLevelUp();
    case stFileAssotiation::AnyFolder:
      return entry.IsFolder;
    case stFileAssotiation::DescriptionId:
      return folder && DescriptionIdOf(*folder, entry.RelativeIDList.get()) == record.Number;
    case stFileAssotiation::SpecialFolder:
      return folder && record.Pidl &&
             ShellFolder::Desktop()->CompareIDs(0, record.Pidl.get(), entry.ItemIDList.get()) == 0;
    default:
      return false;
  }
}

int TJIXSpecialAssotiation::DescriptionIdOf(const ShellFolder& folder, PCItemIDList relative) {
  quint32 attributes = ShellAttr::FileSystem | ShellAttr::Folder;
  // 0 appears in no description row, so an item whose attributes cannot be read matches none of
  // them.
  if (!folder.GetAttributesOf(relative, attributes)) return 0;
  if (!(attributes & ShellAttr::FileSystem)) return 1;  // a virtual place on the desktop
  const QString path = QString::fromLocal8Bit(folder.PathOf(relative));
  const DriveInfo drives;
  // Drive numbers are given only to roots listed on the desktop: there a fixed drive yields 8,
  // while the same path met in another folder falls through to the plain folder or file number.
  if (folder.IsDesktop() && drives.IsDriveRoot(path)) {
    switch (drives.TypeOf(path)) {
      case DriveType::Removable: return 7;
      case DriveType::Fixed: return 8;
      case DriveType::Remote: return 9;
      case DriveType::CDROM: return 10;
      case DriveType::RAMDisk: return 11;
      default: return 12;
    }
  }
  return (attributes & ShellAttr::Folder) ? 3 : 2;
}
