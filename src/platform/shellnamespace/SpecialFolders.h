#pragma once

#include "platform/shellnamespace/ItemIdList.h"

#include <QString>

// Identifiers of the special folders, with the numbers callers use.
namespace SpecialFolderId {
constexpr int Desktop = 0x00;
constexpr int Programs = 0x02;
constexpr int Controls = 0x03;
constexpr int Printers = 0x04;
constexpr int Personal = 0x05;  // documents
constexpr int Startup = 0x07;
constexpr int Recent = 0x08;
constexpr int SendTo = 0x09;
constexpr int BitBucket = 0x0A;
constexpr int StartMenu = 0x0B;
constexpr int MyMusic = 0x0D;
constexpr int MyVideo = 0x0E;
constexpr int DesktopDirectory = 0x10;
constexpr int Drives = 0x11;
constexpr int Network = 0x12;
constexpr int NetHood = 0x13;
constexpr int Fonts = 0x14;
constexpr int Templates = 0x15;
constexpr int AppData = 0x1A;
constexpr int LocalAppData = 0x1C;
constexpr int InternetCache = 0x20;
constexpr int MyPictures = 0x27;
constexpr int Profile = 0x28;
}  // namespace SpecialFolderId

// Special folders mapped onto a Linux desktop. The desktop and the drives are both the desktop's empty list (the
// drives are the desktop's own children); network, control panel, trash, printers, recent, send-to and network
// shortcuts are virtual items that are never enumerated and cannot be bound; the others are the user's folders
// from QStandardPaths and the XDG conventions. Thread-safe.
class SpecialFolders {
 public:
  // The folder's absolute list; null for an unknown number or a folder that does not exist.
  static UniquePidl Location(int id);
  // The folder's native path as text; empty for virtual items, unknown numbers and missing folders.
  static QString Path(int id);
};
