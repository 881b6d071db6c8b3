#pragma once

#include <functional>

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

// The distance from content position P to the top of the next row (forward) or of the row above (backward), for
// rows of pitch R with l pixels of gap; a position within the gap before a row counts as being at that row.
int OxbRowScrollStep(bool forward, int P, int R, int l);

// Where the bar goes to bring a row at content position t, h high, into a view H high whose reference position is
// p: to the top when it lies above, to the bottom when below (with aligned, to the position whose row-aligned
// offset shows it). False when the row is wholly in view already.
bool OxbRowIntoViewTarget(int p, int t, int h, int H, int R, bool aligned, int& target);

// Moves the vertical bar to target: smoothly through the bar's position, or at once.
void OxbScrollVerticallyTo(OxbView* view, int target, bool smooth);

// A press with Shift on a multi-selection: the item under the point, when the item painter accepts it, becomes the
// focused item and rangeTo runs to it, in place of the view's usual press rules. False for any other press.
bool OxbShiftPress(OxbView* view, TShiftState shift, int X, int Y, const std::function<void(int)>& rangeTo);

// Page keys move the bar from position p (page size H): when the old focused row [q, q + length) was at least
// partly in view it is first brought wholly into view and then moved by delta; otherwise the bar goes to the
// target row's position.
int OxbPagedScrollPosition(int p, int H, int q, int length, bool hadFocus, int delta, int targetPosition);

// Ctrl+A selects everything; the A key is swallowed with or without Ctrl.
void OxbSelectAllHotKey(OxbView* view, int key, TShiftState shift, bool& handled);

// The virtual keys' groups as the layouts treat them.
inline bool IsNavigateKey(int key) { return key >= VK_PRIOR && key <= VK_HOME; }
inline bool IsArrowKey(int key) { return key >= VK_LEFT && key <= VK_DOWN; }

// Page keys, Home and End first, then the arrows; a key neither took is offered as a hot key.
template <class Navigate, class Arrow, class Hot>
void OxbRouteLayoutKey(int key, bool& handled, Navigate navigate, Arrow arrow, Hot hot) {
  if (IsNavigateKey(key)) navigate(key, handled);
  else if (IsArrowKey(key)) arrow(key, handled);
  if (!handled) hot(key, handled);
}
