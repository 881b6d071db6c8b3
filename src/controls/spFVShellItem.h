#pragma once

#include "platform/shellnamespace/ItemIdList.h"

#include <QString>

// One entry of the folder browser's file list. Made with the details still to be read (NeedsDetails set); the
// list fills them when it first shows the entry. Owns both of its item-ID lists.
struct TspFVShellItem {
  PItemIDList FullItemID = nullptr;  // the entry's absolute list (the list's folder followed by the entry)
  PItemIDList ItemID = nullptr;      // relative to the folder the list shows
  quint8 NeedsDetails = 1;           // type, size, date, attributes and icon not read yet
  QString Name;                      // the in-folder display name
  QString TypeName;
  QString Modified;                  // last write in local time, short date and long time; empty when unknown
  qint32 ImageIndex = 0;             // index in SystemImageList
  qint32 Size = 0;                   // file size in units of 1000 bytes, at least 1
  quint32 Attributes = 0;            // FileAttr bits

  TspFVShellItem() = default;
  ~TspFVShellItem();
  TspFVShellItem(const TspFVShellItem&) = delete;
  TspFVShellItem& operator=(const TspFVShellItem&) = delete;

  // The size field's value for a file of this many bytes: thousands, rounded down, at least 1, and capped so that
  // files of several terabytes do not wrap.
  static qint32 SizeInThousands(qint64 bytes);
};
using PspFVShellItem = TspFVShellItem*;
