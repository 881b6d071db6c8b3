#pragma once

#include <QString>

#include "platform/skin/TspSkinTypes.h"

// One column of a tree view's header. Section 0 is the tree column; section i > 0 shows sub-item i - 1.
struct TJIXTreeHeaderSection {
  int Width = 0;
  QString Text;
  TAlignment Alignment = taLeftJustify;
  int ImageIndex = -1;
};
