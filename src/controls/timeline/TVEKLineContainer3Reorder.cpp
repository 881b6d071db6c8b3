// Moving lines and groups to new places: on request of the host and at the end of a row or group drag.

#include <algorithm>

#include "controls/timeline/TVEKLineContainer3.h"
#include "platform/skin/TspSkinScrollBar.h"

namespace {

// Turns a finished drag or a direct request into a new order of the flat row list, where a group
// header is followed by its lines. MoveElement asks GetMoveParametr for the destination and hands
// it to MoveLine or MoveGroup, which settle the final list position. The two GlobalIndex methods
// then reorder the list, renumber, set the pinned rows again and restack from the first affected
// row, all between BeginUpdate and EndUpdate. Mode set to mmMoving tells MoveLine and MoveGroup
// that an index is already a list position.
TVEKLine3* AsLine(TVEKBaseLine3* row) { return row && row->Kind == 0 ? static_cast<TVEKLine3*>(row) : nullptr; }
TVEKLineGroup3* AsGroup(TVEKBaseLine3* row) {
  return row && row->Kind == 1 ? static_cast<TVEKLineGroup3*>(row) : nullptr;
}

}  // namespace

// Lays rows out downwards from the given index, each under the last visible one, so the rows above
// must already have correct rectangles. Only rows whose rectangle changes are flagged for redraw,
// and the stale mark makes the next paint rebuild the row picture.
void TVEKLineContainer3::RestackFrom(int first) {
  first = std::max(first, 0);
  const TVEKBaseLine3* previous = GetPreviosVisibleItem(first);
  for (int i = first; i < GetItemCount(); ++i) {
    TVEKBaseLine3* row = Items()[i];
    TRect rect;
    if (TVEKLine3* line = AsLine(row); line && line->Group && !line->Group->Expanded) {
      // Lines of a collapsed group lie under its header.
      rect = line->Group->DrawRect;
    } else {
      // A hidden row keeps its old rectangle and does not become the previous row, so it takes up
      // no height.
      if (!ItemIsVisible(row)) continue;
      // Pinned rows stack from 0 and ignore scrolling. The first row after them starts at the
      // pinned bottom less the scroll position: 50 and 30 give 20, partly beneath the pinned rows.
      int top;
      if (IsPinned(i))
        top = previous ? previous->DrawRect.Bottom : 0;
      else if (!previous || IsPinned(previous->GlobalIndex))
        top = PinnedBottom() - VScrollPos;
      else
        top = previous->DrawRect.Bottom;
      rect = TRect(0, top, width(), top + row->Height);
      previous = row;
    }
    if (rect != row->DrawRect) {
      row->SetDrawRect(rect, false);
      row->NeedRedraw = true;
    }
  }
  SetFixedHeight();
  m_itemsStale = true;
}

// ---- the destination of a finished drag --------------------------------------------------------------------------

int TVEKLineContainer3::GetMoveParametr(int& groupGlobalIndex, int& newIndex, TVEKTLItemMoveType& kind) {
  // Only a result of 1 means a move; 0 and -1 both leave things as they are. The output values may
  // be partly filled in then and must not be used.
  if (!PressedItem || Items().empty()) return -1;
  const int count = GetItemCount();
  bool clamped = false;
  if (TargetIndex >= count) {
    TargetIndex = count - 1;
    // Remembered because past the end means after the last row, so the step back by one below must
    // not happen. With six rows, moving row 2 to target 6 gives 5, while target 5 gives 4.
    clamped = true;
  }
  TVEKBaseLine3* target = Items()[std::max(TargetIndex, 0)];
  if (TVEKLineGroup3* dragged = AsGroup(PressedItem)) {
    kind = imtGroup;
    int reference = TargetIndex;
    // A group cannot land inside another, so a line under the pointer stands for its group's
    // header. The dragged group's own lines, and those of the group next in order, mean no move.
    if (TVEKLine3* line = AsLine(target)) {
      if (line->Group == dragged) return -1;
      if (line->Group && line->Group->Index == dragged->Index + 1) return 0;
      if (line->Group) reference = line->Group->GlobalIndex;
    }
    if (reference == dragged->GlobalIndex) return -1;
    newIndex = reference;
    if (dragged->GlobalIndex < reference && !clamped) --newIndex;
    return 1;
  }
  if (HighlightedGroup) {
    groupGlobalIndex = HighlightedGroup->GlobalIndex;
    // Positions here still count the header. With it at 4, dropping on the header gives 5, the
    // first place inside; a collapsed group with 3 lines gives 8, the place after its last line.
    if (TargetIndex == groupGlobalIndex)
      newIndex = groupGlobalIndex + 1;
    else if (HighlightedGroup->Expanded)
      newIndex = TargetIndex;
    else
      newIndex = groupGlobalIndex + HighlightedGroup->LineCount + 1;
    kind = imtLineInGroup;
  } else {
    groupGlobalIndex = -1;
    newIndex = TargetIndex;
    // The insertion bar stands at the target row's top: a line from above lands right before that row.
    if (!clamped && TargetIndex > PressedItem->GlobalIndex) --newIndex;
    kind = imtLine;
  }
  return 1;
}

void TVEKLineContainer3::MoveElement() {
  BeginUpdate();
  int groupGlobalIndex = -1, newIndex = 0;
  TVEKTLItemMoveType kind = imtLine;
  if (GetMoveParametr(groupGlobalIndex, newIndex, kind) != 1) {
    EndUpdate();
    return;
  }
  TVEKBaseLine3* row = PressedItem;
  const int oldGlobalIndex = row->GlobalIndex;
  const int savedMode = Mode;
  // Makes MoveLine and MoveGroup take newIndex as a list position instead of converting it from a
  // drawn one. The old mode is back before the event fires, so a handler that moves rows gets the
  // usual conversion.
  Mode = mmMoving;
  if (TVEKLineGroup3* group = AsGroup(row)) {
    const int oldIndex = group->Index;
    MoveGroup(group, newIndex);
    Mode = savedMode;
    FireEvent(OnEndGroupDrag, Sender(), group, oldIndex, oldGlobalIndex);
  } else if (TVEKLine3* line = AsLine(row)) {
    TVEKLineGroup3* destination = AsGroup(GetItem(groupGlobalIndex));
    // From list position to place within the group: header at 4 and newIndex 6 give 1.
    if (destination) newIndex = newIndex - groupGlobalIndex - 1;
    // Read before the move, because MoveLine overwrites the line's group and the event reports the
    // old one.
    TVEKLineGroup3* oldGroup = line->Group;
    const int oldInGroup = line->GetIndexInGroup();
    MoveLine(line, destination, newIndex);
    Mode = savedMode;
    FireEvent(OnEndLineDrag, Sender(), line, oldGroup, oldInGroup);
  }
  Mode = savedMode;
  EndUpdate();
}

// ---- lines ------------------------------------------------------------------------------------------------------

void TVEKLineContainer3::MoveLine(TVEKLine3* line, TVEKLineGroup3* group, int index) {
  // Refuses a line that is not in this list at the position it claims.
  if (!line || line->GlobalIndex < 0 || GetItem(line->GlobalIndex) != line) return;
  index = std::max(index, 0);
  const int pinned = GetFixedLines();
  const bool wasExpanded = RowExpanded(line);
  const int g = line->GlobalIndex;
  TVEKLineGroup3* oldGroup = line->Group;
  int n;
  bool destinationExpanded = true;
  if (group) {
    // With the header at 4 and 3 lines, index 1 gives 6, and any index past the end gives 8. A
    // line already in the group can go no further than 7, and one coming from above loses one
    // because its removal shifts the group up.
    n = group->GlobalIndex + std::min(index, group->LineCount) + 1;
    if (group == oldGroup)
      n = std::min(n, group->GlobalIndex + group->LineCount);
    else if (g < n)
      --n;
    destinationExpanded = group->Expanded;
  } else {
    n = Mode == mmMoving ? index : DrawIndexToGlobalIndex(index);
    if (g < n) {
      // Going down onto a header, the line skips the whole group: header 5 with 3 lines gives 8.
      // If the target is the row just below its old group, one less puts it directly under that
      // group.
      if (const TVEKLineGroup3* over = AsGroup(GetItem(n)))
        n += over->LineCount;
      else if (oldGroup && n == oldGroup->GlobalIndex + oldGroup->LineCount + 1)
        --n;
    }
  }
  // Checked before any count or membership changes, so a rejected position leaves the groups
  // intact.
  if (n < 0 || n >= GetItemCount()) return;
  const bool groupChanged = group != oldGroup;
  if (groupChanged) {
    if (oldGroup) oldGroup->SetLineCount(oldGroup->LineCount - 1);
    if (group) group->SetLineCount(group->LineCount + 1);
    line->LineToGroup(group ? group->Index : -1);
    line->Group = group;
  }
  // An unchanged position still takes the full route when the expanded state differs, since
  // ExpandCollapse is called there.
  if (n != g || destinationExpanded != wasExpanded) {
    MoveLineInGlobalIndex(line, group ? group->GlobalIndex : -1, n, pinned);
  } else if (groupChanged) {
    // The line stays in place and only its group changes, as when the row just below a group
    // becomes its last line. The pinned state is read before SetFixedLines can alter it.
    const bool wasPinned = IsPinned(g);
    BeginUpdate();
    RenameGroup();
    SetFixedLines(pinned);
    if (!wasPinned && IsPinned(g) && VScrollBar && VScrollPos > 0) {
      // The line joined a pinned group from right under the pinned area: it goes under the pinned rows and the
      // scrolled rows come down by its height.
      VScrollBar->SetPosition(std::max(0, VScrollPos - line->Height));
    }
    RestackFrom(std::max(g - 1, 0));
    EndUpdate();
  }
  Invalidate();
}

// The position n counts after the line has been taken out, so the last valid value appends it. The
// destination group is looked up first, while groupGlobalIndex still matches the list.
void TVEKLineContainer3::MoveLineInGlobalIndex(TVEKLine3* line, int groupGlobalIndex, int n, int pinnedEntries) {
  if (!line) return;
  const int g = line->GlobalIndex;
  if (g < 0 || n < 0 || n >= GetItemCount()) return;
  const TVEKLineGroup3* destination = AsGroup(GetItem(groupGlobalIndex));
  const bool destinationExpanded = !destination || destination->Expanded;
  BeginUpdate();
  Items().erase(Items().begin() + g);
  Items().insert(Items().begin() + n, line);
  line->ExpandCollapse(destinationExpanded);
  RenameGroup();
  SetFixedLines(pinnedEntries);
  // A hidden line takes on the visibility of such a group; a visible line is not hidden here.
  if (!line->Visible && line->Group && line->Group->HideLineIfHideGroup) line->Visible = line->Group->Visible;
  line->NeedRedraw = true;
  RestackFrom(std::min(g, n));
  EndUpdate();
  Invalidate();
}

// ---- groups -----------------------------------------------------------------------------------------------------

void TVEKLineContainer3::MoveGroup(TVEKLineGroup3* group, int index) {
  if (!group || group->GlobalIndex < 0 || GetItem(group->GlobalIndex) != group) return;
  int n = Mode == mmMoving ? index : DrawIndexToGlobalIndex(index);
  const int g = group->GlobalIndex;
  // Going down onto a header aims at that group's last line, so the two blocks do not interleave:
  // header 6 with 2 lines gives 8.
  if (n > g)
    if (const TVEKLineGroup3* over = AsGroup(GetItem(n))) n += over->LineCount;
  if (n < 0 || n >= GetItemCount() || n == g) return;
  MoveGroupInGlobalIndex(group, n);
}

// Moves a header and its lines as one block: before the reference row when going up, after it when
// going down. The reference is the nearest visible row from n downwards, or failing that upwards.
void TVEKLineContainer3::MoveGroupInGlobalIndex(TVEKLineGroup3* group, int n) {
  if (!group) return;
  const int g = group->GlobalIndex;
  const int lines = group->LineCount;
  const bool down = n > g;
  if (down)
    if (const TVEKLine3* line = AsLine(GetItem(n)); line && line->Group && !line->Group->Expanded)
      n = line->Group->GlobalIndex;
  TVEKBaseLine3* reference = GetNextVisibleItem(n - 1);
  if (!reference) reference = GetPreviosVisibleItem(n + 1);
  if (!reference) return;
  // Going down, the block must follow the whole reference group, so its last row is used rather
  // than its header.
  if (down && reference->Kind == 1) reference = GetItem(BlockEnd(reference->GlobalIndex));
  const int newIndex = reference->GlobalIndex;
  // A destination within the block itself is no move.
  if (newIndex >= g && newIndex <= g + lines) return;
  const int pinned = GetFixedLines();
  BeginUpdate();
  std::vector<TVEKBaseLine3*> block(Items().begin() + g, Items().begin() + g + lines + 1);
  Items().erase(Items().begin() + g, Items().begin() + g + lines + 1);
  // Removing a block above the reference shifts it up. For a block at 2 to 4 and a reference at 8,
  // the reference drops to 5 and the block starts at 8 - 2 = 6, right after it.
  const int start = down ? newIndex - lines : newIndex;
  Items().insert(Items().begin() + start, block.begin(), block.end());
  RenameGroup();
  SetFixedLines(pinned);
  RestackFrom(std::min(g, start));
  group->NeedRedraw = true;
  EndUpdate();
  Invalidate();
}
