/*
 * Hands a fixed list of numbered cursors to the shared cursor table, each with a resource name and
 * a Qt shape as its fallback.
 */
#include "controls/timeline/TrackCursors.h"

#include "platform/CursorTable.h"

void RegisterTrackCursors() {
  struct Entry {
    int number;
    const char* resource;
    Qt::CursorShape fallback;
  };
  static constexpr Entry kCursors[] = {
      {15, "IDC_HAND", Qt::PointingHandCursor},    {22, "IDC_MOVEV", Qt::SizeVerCursor},
      {23, "IDC_MOVER", Qt::SizeHorCursor},        {24, "IDC_MOVEL", Qt::SizeHorCursor},
      {25, "IDC_MOVEH", Qt::SizeHorCursor},        {26, "IDC_CLOSEHAND", Qt::ClosedHandCursor},
      {27, "IDC_MOVELB", Qt::SplitHCursor},        {28, "IDC_MOVERB", Qt::SplitHCursor},
      {29, "IDC_MOVE", Qt::SizeAllCursor},         {30, "IDC_MOVE2", Qt::SizeAllCursor},
  };
  CursorTable& table = CursorTable::Instance();
  // The number identifies the cursor to both controls, so changing one here changes it for the
  // trim bar and the track canvas alike.
  for (const Entry& entry : kCursors) table.LoadOnce(entry.number, QLatin1String(entry.resource), entry.fallback);
}
