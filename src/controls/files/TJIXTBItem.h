#pragma once

#include "platform/Geometry.h"
#include "platform/shellnamespace/ItemIdList.h"

#include <QImage>
#include <QString>

// What the thumbnail browser keeps for one listed item; the strip item's Data points at it and the browser owns it.
struct TJIXTBItem {
  QImage SourceImage;  // a picture the host decoded when the file could not be read; null otherwise
  UniquePidl ItemIDList;      // absolute
  UniquePidl RelativeIDList;  // relative to the folder being listed
  bool IsFolder = false;
  bool SystemIcon = false;  // ImageIndex names a shell icon (true) or one of the host's ItemIcons (false)
  QString Name;             // ".." for the level-up entry
  QString TypeName;
  QString Created;   // locale date-time texts; empty when unknown
  QString Modified;
  int ImageIndex = 0;
  // 64-bit so that pictures and videos of 2 GB and more sort and show their real size.
  qint64 Size = 0;
  int SourceWidth = 0;
  int SourceHeight = 0;
  QImage Thumbnail;
  TRect FitRect{-1, 0, 0, 0};  // left -1: not computed yet

  bool IsLevelUp() const { return Name == QLatin1String(".."); }
};
