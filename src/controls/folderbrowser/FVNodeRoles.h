#pragma once

#include <Qt>

// What the browser keeps on each tree node besides its text.
namespace FVNodeRoles {
constexpr int Data = Qt::UserRole + 1;         // the absolute item-ID list, as bytes; owned by the node
constexpr int Ticket = Qt::UserRole + 2;       // the read under way for its children; 0 for none
constexpr int Icon = Qt::UserRole + 3;         // closed and open small icons (SystemImageList)
constexpr int OpenIcon = Qt::UserRole + 4;
constexpr int Placeholder = Qt::UserRole + 5;  // the "reading" row shown while the children are read
constexpr int SortRank = Qt::UserRole + 6;     // the node's place among its siblings at the last sort
}  // namespace FVNodeRoles
