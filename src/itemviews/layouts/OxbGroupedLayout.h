#pragma once

#include <functional>

#include "itemviews/OxbGroupedView.h"

class OxbDrawDescriptor;
class OxbSelectedItemsGrouped;

// The grouped layout the grid and the list share, in content positions along the scroll axis: groups follow one
// another from 0 in list order, an invisible one taking no room and every other one its height plus AfterSpacing;
// inside a group come the header band, BeforeSpacing, then rows of PerRow items at a pitch of ItemHeight +
// LineSpacing. A group is shown (navigable) when it is visible, expanded and not empty. The views supply the
// across-axis geometry and turn content positions into screen positions.
struct OxbGroupedLayout {
  OxbGroupedView* View = nullptr;
  OxbGroups* Groups = nullptr;
  int PerRow = 1;
  int ItemHeight = 1;
  int LineSpacing = 0;
  int HeaderHeight = 0;
  int BeforeSpacing = 0;
  int AfterSpacing = 0;

  int RowPitch() const { return ItemHeight + LineSpacing; }
  int GroupCount() const;
  OxbGroup* Group(int index) const;
  int ItemCount(int group) const;
  // 0 for an invisible group, the header alone for a collapsed or empty one.
  int GroupHeight(const OxbGroup* group) const;
  int GroupOffset(int index) const;
  // The content position of the pair's row.
  int ItemPosition(OxbGroupedItemInfo pair) const;
  // The sum of every group's room; 0 when nothing takes room.
  int ContentHeight() const;
  bool Contains(OxbGroupedItemInfo pair) const;

  // The pair in column c at content position y; (-1, -1) on a header, in a gap, in a collapsed group.
  OxbGroupedItemInfo ItemAt(int y, int c) const;
  // The group whose header (or, without headerOnly, whole band) reaches y, with the band's top and height.
  int GroupAt(int y, bool headerOnly, int& top, int& height) const;
  // The signed step from position P to the next row boundary of the grouped rows.
  int ScrollStep(bool forward, int P, int maxPosition) const;

  // Visits what a repaint shows between content positions from and until: headers (when asked) and items (when
  // asked), in order. The header test keeps areaTop, the visible area's top, as the layouts have always used it.
  void Walk(int from, int until, int areaTop, bool headers, bool items,
            const std::function<void(int group, int top)>& onHeader,
            const std::function<void(OxbGroupedItemInfo pair, int top)>& onItem) const;
  // The pairs of the rows between top and bottom and the columns c1 to c2.
  void ForEachFramed(int top, int bottom, int c1, int c2, const std::function<void(OxbGroupedItemInfo)>& fn) const;

  // Where an arrow key moves the focus from pair f (Left and Right step, Up and Down go by rows, across shown
  // groups); f itself when there is nowhere to go.
  OxbGroupedItemInfo ArrowTarget(OxbGroupedItemInfo f, int key) const;
  // Where Home, End, Page Up and Page Down move the focus from pair f in a view H high.
  OxbGroupedItemInfo NavigateTarget(OxbGroupedItemInfo f, int key, int H) const;
  // The next pair of the flattened order (forward) or the previous one, through every group; (-1, -1) past the ends.
  OxbGroupedItemInfo Step(OxbGroupedItemInfo pair, bool forward) const;
};

// A view's MakeVisibleGrouped: nothing for a pair outside the groups or while the content fits; while groups are
// off, the flat MakeVisible of the pair's item; otherwise its group is expanded and its row scrolled into view
// (with the group's header when the row is the group's first).
void OxbMakeVisibleGrouped(OxbGroupedView* view, const OxbGroupedLayout& layout, OxbGroupedItemInfo pair, bool smooth,
                           bool showInGroups);

// The arrow keys in a grouped layout; rowsOnly leaves Left and Right unhandled, as a list does.
void OxbArrowKeyGrouped(OxbGroupedView* view, const OxbGroupedLayout& layout, int key, bool& handled, bool rowsOnly);

// Home, End and the page keys in a grouped layout.
void OxbNavigateKeyGrouped(OxbGroupedView* view, const OxbGroupedLayout& layout, int key, bool& handled);

// Selects (or with Ctrl held at the press, toggles) the pairs of an area frame in content positions.
void OxbSelectFramedGrouped(OxbGroupedView* view, const OxbGroupedLayout& layout, int top, int bottom, int c1, int c2);

// Draws one pair into its cell, and a group's header band through the view's header painter (when it has one).
void OxbDrawGroupedItem(OxbGroupedView* view, OxbDrawDescriptor* descriptor, OxbGroupedItemInfo pair,
                        const TRect& cell);
void OxbDrawGroupHeader(OxbGroupedView* view, OxbDrawDescriptor* descriptor, OxbGroup* group, const TRect& band);

// The range from pair to the anchor (the most recently selected pair) becomes the selection, the anchor last.
void OxbShiftSelectGrouped(OxbSelectedItemsGrouped* selection, const OxbGroupedLayout& layout,
                           OxbGroupedItemInfo pair);

// A key moved the focus to target: unless Ctrl is held, Shift on a multi-selection extends the range, otherwise
// the target becomes the only selected pair.
void OxbFocusMovedByKeyGrouped(OxbSelectedItemsGrouped* selection, const OxbGroupedLayout& layout,
                               OxbGroupedItemInfo target, TShiftState shift);

// Home, End and the page keys: the target is focused and becomes the only selected pair.
void OxbFocusJumpedByKeyGrouped(OxbSelectedItemsGrouped* selection, OxbGroupedItemInfo target);


// A press with Shift on a multi-selection in a grouped layout; false for any other press.
bool OxbShiftPressGrouped(OxbGroupedView* view, const OxbGroupedLayout& layout, TShiftState shift, int X, int Y);
