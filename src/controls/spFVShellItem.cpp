/*
 * Releases the two item-ID lists an entry owns and reduces byte counts to capped thousands: 999
 * bytes give 1, 2999 give 2.
 */
#include "controls/spFVShellItem.h"

#include "shell/VEKShellItems.h"

#include <limits>

TspFVShellItem::~TspFVShellItem() {
  VEKUTILS::DisposePIDL(FullItemID);
  VEKUTILS::DisposePIDL(ItemID);
}

qint32 TspFVShellItem::SizeInThousands(qint64 bytes) {
  const qint64 thousands = bytes / 1000;
  if (thousands < 1) return 1;
  return static_cast<qint32>(qMin<qint64>(thousands, std::numeric_limits<qint32>::max()));
}
