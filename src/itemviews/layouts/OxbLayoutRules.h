#pragma once

#include "itemviews/OxbView.h"

class OxbSelectedItems;

// Rules the grid and the filmstrip share.

// The visible area shrunk by the margins, one side after the other, never past the opposite side.
TRect OxbShrinkByOffsets(const TRect& area, const OxbItemsOffsets& offsets);

// Shift with the mouse or the keys: the items from index toward the anchor (the most recently selected item)
// become the selection, the anchor selected last so it stays the anchor. One selected item that is index changes
// nothing; an empty selection just selects index.
void OxbShiftSelect(OxbSelectedItems* selection, int index);

// A key moved the focus to target: unless Ctrl is held, Shift on a multi-selection extends the range, otherwise
// the target becomes the only selected item.
void OxbFocusMovedByKey(OxbSelectedItems* selection, int target, TShiftState shift);

// Page keys, Home and End: the target is focused and becomes the only selected item (never a range).
void OxbFocusJumpedByKey(OxbSelectedItems* selection, int target);

// Selects the items of an area frame: each is toggled with Ctrl held at the press, else selected.
void OxbSelectByFrame(OxbSelectedItems* selection, int index, TShiftState pressShift);

// The virtual keys' groups as the layouts treat them.
inline bool IsNavigateKey(int key) { return key >= VK_PRIOR && key <= VK_HOME; }
inline bool IsArrowKey(int key) { return key >= VK_LEFT && key <= VK_DOWN; }
