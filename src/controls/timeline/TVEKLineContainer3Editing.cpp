// Mouse editing of the track canvas: hit codes, hover and hints, presses, row and clip drags with their verdicts,
// snapping, autoscroll, the outside drop check and the objects under a point.

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "controls/timeline/TVEKLineContainer3.h"
#include "controls/timeline/TimelineMath.h"
#include "platform/CursorTable.h"
#include "platform/skin/TspSkinScrollBar.h"

using TimelineMath::Match;
using TimelineMath::Trunc;

namespace {

// A row's Kind of 0 marks a line and 1 a group header. Null input and the wrong kind both give
// null, so callers can wrap GetItem directly and test only the result.
TVEKLine3* AsLine(TVEKBaseLine3* row) { return row && row->Kind == 0 ? static_cast<TVEKLine3*>(row) : nullptr; }
TVEKLineGroup3* AsGroup(TVEKBaseLine3* row) {
  return row && row->Kind == 1 ? static_cast<TVEKLineGroup3*>(row) : nullptr;
}

constexpr int kCloseHandCursor = 26;

// The range is open at both ends: with target 100 and distance 5, a position of 96 becomes 100,
// while 95 stays as it is. A miss leaves pos untouched, which lets the callers try one target
// after another on the same variable.
bool Catches(double target, double& pos, int distance) {
  if (target - distance < pos && pos < target + distance) {
    pos = target;
    return true;
  }
  return false;
}

}  // namespace

// ---- hit tests --------------------------------------------------------------------------------------------------

int TVEKLineContainer3::HitTest(int x, int y, int index) {
  // The outer rim of the canvas answers htOutside for every index, before the row is even looked
  // up. Callers that test only against htNone therefore treat the rim as a hit.
  if (x < 2 || x > width() - 2 || y < 2 || y > height() - 2) return htOutside;
  TVEKBaseLine3* row = GetItem(index);
  if (!row || !ItemIsVisible(row) || !row->DrawRect.Contains(TPoint(x, y))) return htNone;
  // The resize strip is tested before the group's own zones, the head edge and the track, so it
  // wins over all of them. For a row whose bottom is 60 it begins at y = 57. Clearing ResizeLine
  // gives those pixels back to the zones below.
  if (ResizeLine && y > row->DrawRect.Bottom - 4) return htBottomEdge;
  if (TVEKLineGroup3* group = AsGroup(row)) return group->HitTest(TPoint(x, y), nullptr);
  const int widthHead = row->WidthHead();
  // With a row head 100 wide the edge is grabbed from x = 93 to 103, so it reaches a little into
  // the track and takes those pixels from any clip there. It exists only while the head style
  // includes lhtMouse.
  if ((Param->HeadStyle & lhtMouse) && widthHead - 8 < x && x < widthHead + 4) return htHeadEdge;
  return x < Param->HeadWidth ? htHead : htTrack;
}

// Finds the topmost thing under a point: a clip if one spans x, otherwise the row, and null when
// no visible row holds y. Both row borders count as inside, so on a border shared by two rows the
// one earlier in the list is returned.
TVEKDrawItem3* TVEKLineContainer3::GetObjectByCoordinate(int x, int y) {
  for (TVEKBaseLine3* row : Items()) {
    if (!ItemIsVisible(row) || y < row->DrawRect.Top || y > row->DrawRect.Bottom) continue;
    TVEKLine3* line = AsLine(row);
    if (!line || x < Param->HeadWidth) return row;
    // Clip rectangles are measured from the left end of the track, not of the canvas. With a head
    // of 100, a pointer at 150 becomes 50 and hits a clip spanning 40 to 90.
    const int tx = x - Param->HeadWidth;
    auto spans = [tx](const TVEKSelection3* clip) {
      return clip->DrawRect.Left <= tx && tx <= clip->DrawRect.Right;
    };
    // The current clip of a selected line is tried before the list, so where clips overlap it is
    // found even if another clip comes earlier in Selections.
    TVEKSelection3* current = line->Selected ? line->SelectSelection : nullptr;
    if (current && spans(current)) return current;
    for (const auto& clip : line->Selections)
      if (clip.get() != current && spans(clip.get())) return clip.get();
    return line;
  }
  return nullptr;
}

// Unlike GetObjectByCoordinate this does not stop at the first hit. On a border shared by two rows
// both are listed, each followed by its clips, the line's current clip first. The number in a
// record tells the kind: 0 line, 1 group, 2 clip, 5 and 6 envelope hits.
std::vector<TVEKObjectRecord> TVEKLineContainer3::GetOjectsListByCoordinate(int x, int y) {
  std::vector<TVEKObjectRecord> list;
  for (TVEKBaseLine3* row : Items()) {
    if (!ItemIsVisible(row) || y < row->DrawRect.Top || y > row->DrawRect.Bottom) continue;
    list.push_back({row, row->Kind == 1 ? 1 : 0});
    TVEKLine3* line = AsLine(row);
    if (!line || x < Param->HeadWidth) continue;
    const int tx = x - Param->HeadWidth;
    TVEKSelection3* current = line->Selected ? line->SelectSelection : nullptr;
    auto spans = [tx](const TVEKSelection3* clip) {
      return clip->DrawRect.Left <= tx && tx <= clip->DrawRect.Right;
    };
    if (current && spans(current)) GetOjectsListByCoordinateInSelection(x, y, list, current);
    for (const auto& clip : line->Selections)
      if (clip.get() != current && spans(clip.get())) GetOjectsListByCoordinateInSelection(x, y, list, clip.get());
  }
  return list;
}

// Adds the clip without testing the point against it, so the caller must have done that. The
// envelopes of the clip are then hit-tested and follow it in the list.
void TVEKLineContainer3::GetOjectsListByCoordinateInSelection(int x, int y, std::vector<TVEKObjectRecord>& list,
                                                              TVEKSelection3* clip) {
  if (!clip) return;
  list.push_back({clip, 2});
  const TVEKLine3* line = clip->Line();
  // Envelopes work in the clip's own coordinates. With a head of 100, a row top of 60 and a clip
  // at left 40, top 3, the canvas point (150, 70) becomes (10, 7).
  const TPoint local(x - Param->HeadWidth - clip->DrawRect.Left,
                     y - (line ? line->DrawRect.Top : 0) - clip->DrawRect.Top);
  for (const auto& envelope : clip->Envelopes) {
    const int code = envelope->HitTest(local);
    if (code == 2003) list.push_back({envelope.get(), 6});
    if (code == 2004) list.push_back({envelope.get(), 5});
  }
}

// ---- the shared timer ------------------------------------------------------------------------------------------

void TVEKLineContainer3::StartTimer(int interval, void (TVEKLineContainer3::*handler)()) {
  // Hints and autoscroll share one timer, so starting either cancels the other. The handler is
  // swapped while the timer is stopped, and TimerTick then calls whichever was set last.
  Timer.stop();
  m_timerHandler = handler;
  Timer.setInterval(interval);
  Timer.start();
}

void TVEKLineContainer3::TimerTick() {
  if (m_timerHandler) (this->*m_timerHandler)();
}

void TVEKLineContainer3::OnHTimer() {
  // Stopping here makes the hint fire once per pause, although the timer itself repeats. ShownHint
  // is written even for an empty text, when no tool tip appears.
  Timer.stop();
  ShownHint = HintText;
  if (!HintText.isEmpty()) QToolTip::showText(QCursor::pos(), HintText, this);
}

// ---- hover ------------------------------------------------------------------------------------------------------

void TVEKLineContainer3::HoverPass(TShiftState shift, int x, int y) {
  // The answer left in CursorAccept outlives this pass: PressPass reads it and ignores a grab of
  // an edge, a row head or a clip that the handler refused. It therefore has to start from true on
  // every hover.
  CursorAccept = true;
  TVEKDrawItem3* hint = nullptr;
  int cursor = crDefault;
  for (int g = 0; g < GetItemCount(); ++g) {
    TVEKBaseLine3* row = Items()[g];
    if (!ItemIsVisible(row)) continue;
    const int code = HitTest(x, y, g);
    if (code == htNone) continue;
    hint = row;
    if (code == htHeadEdge) {
      FireEvent(OnTryChangeCursor, Sender(), TVEKTLCursorItem(row), tcHeadWidth, CursorAccept);
      if (CursorAccept) cursor = 25;
    } else if (code == htBottomEdge) {
      FireEvent(OnTryChangeCursor, Sender(), TVEKTLCursorItem(row), row->Kind == 1 ? tcGroupHeight : tcLineHeight,
                CursorAccept);
      if (CursorAccept) cursor = 22;
    } else if (code == htTrack) {
      TVEKLine3* line = AsLine(row);
      // Inside the track the line picks the cursor by itself. The -1 below keeps the common
      // SetCursorNumber call from overwriting that choice, and a clip found under the pointer
      // replaces the row as the hint's owner.
      line->MouseMove(shift, x, y, OnTryChangeCursor, CursorAccept);
      int index = -1;
      line->FullHitTest(TPoint(x, y), index);
      if (TVEKSelection3* clip = line->GetSelection(index)) hint = clip;
      cursor = -1;  // the line set it
    }
    break;
  }
  if (cursor >= 0) SetCursorNumber(cursor);
  // The pause starts only when the hovered item changes, so moving about inside one item neither
  // restarts it nor shows the hint again. Clearing HintText for an item without a hint makes a
  // pause that is still running end with nothing shown.
  if (hint != HintItem) {
    HintItem = hint;
    QToolTip::hideText();
    if (hint && hint->Enabled && hint->ShowHint && !hint->Hint.isEmpty()) {
      HintText = hint->Hint;
      StartTimer(HintPause, &TVEKLineContainer3::OnHTimer);
    } else {
      HintText.clear();
    }
  }
  // This comes after the per-zone cursors so that a disabled item shows the default one, whatever
  // the zone asked for.
  if (HintItem && !HintItem->Enabled) SetCursorNumber(crDefault);
  // The canvas's own position is added, so handlers receive coordinates in the parent widget. The
  // other mouse events do the same.
  FireEvent(OnMouseMove, Sender(), shift, x + this->x(), y + this->y(), HintItem);
}

// ---- press ------------------------------------------------------------------------------------------------------

void TVEKLineContainer3::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (UpdateCount > 0) return;
  // While the flag is set MouseMove returns at once, so a move that arrives while a press handler
  // is still running cannot turn the half-finished press into a drag.
  InMouseDown = true;
  // Remembering the press position makes MouseMove drop a move to the same pixel. Without it such
  // an event would count as the first drag step and fire a start-drag event though nothing moved.
  LastMouseX = x;
  LastMouseY = y;
  if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
  PressPass(button, shift, x, y);
  InMouseDown = false;
}

// Turns a press into a Mode, which decides what DragMovePass and ReleasePass do until the button
// goes up. Only the first row that is hit is handled. A zone whose grab was refused leaves Mode
// alone and reports a null item.
void TVEKLineContainer3::PressPass(TMouseButton button, TShiftState shift, int x, int y) {
  TVEKDrawItem3* item = nullptr;
  for (int g = 0; g < GetItemCount(); ++g) {
    TVEKBaseLine3* row = Items()[g];
    if (!ItemIsVisible(row)) continue;
    const int code = HitTest(x, y, g);
    if (code > htNone && code != htGroupButton) PressedItem = row;
    if (code == htNone) continue;
    switch (code) {
      case htHead:
      case htGroupGrip:
      case htGroupHeader:
        if (!CursorAccept) break;
        // A right press gets its own mode, which DragMovePass does not handle, so dragging with
        // the right button on a head never moves the row.
        Mode = button == TMouseButton::mbRight ? mmRightPress : mmRowPressed;
        TargetIndex = g;
        item = row;
        break;
      case htTrack: {
        TargetIndex = g;
        TVEKLine3* line = AsLine(row);
        // The line handles the press first and leaves its decision in MouseOperation. The value 2
        // on a clip hands the clip to the canvas as a whole-clip drag; for anything else the line
        // keeps the edit and receives the later moves itself.
        const int index = line->MouseDown(button, shift, x, y);
        TVEKSelection3* clip = line->GetSelection(index);
        if (clip && line->MouseOperation == 2 && CursorAccept) {
          DraggedSelection = clip;
          // The moving range begins at the clip's present position and stays there until
          // SendOnMoveSelection writes the first dragged one.
          Param->MoveStart = clip->StartPos;
          Param->MoveEnd = clip->EndPos;
          Mode = mmSelectionPressed;
          item = clip;
        } else {
          Mode = mmTrackPressed;
          item = line;
          TVEKSelection3* edited = line->GetSelection(line->EditedSelection);
          DraggedSelection = edited ? clip : nullptr;
          const int tx = x - Param->HeadWidth;
          // The edited clip is reported as the pressed item only if the pointer is really within
          // it, with the right border excluded. A press beside it reports the line.
          if (edited && edited->DrawRect.Left <= tx && tx < edited->DrawRect.Right) item = edited;
        }
        break;
      }
      case htBottomEdge:
        if (!CursorAccept) break;
        Mode = mmRowResize;
        item = row;
        break;
      case htHeadEdge:
        if (!CursorAccept) break;
        Mode = mmHeadResize;
        item = row;
        break;
      case htGroupButton:
        Mode = mmExpandButton;
        item = row;
        // The group opens or closes on the press, not on the release. Rows may have moved
        // afterwards, so the loop must not go on testing the old point against them; the break
        // after the switch ends it.
        if (row->Enabled) CollapseExpand(g, !row->Expanded);
        break;
      default:
        break;
    }
    break;
  }
  // A disabled item cancels the mode chosen above, so the moves that follow are plain hovering.
  // The item is still passed to OnMouseDown.
  if (item && !item->Enabled) Mode = mmNone;
  if (VScrollBar && !VScrollBar->isHidden() && (Mode == mmRowPressed || Mode == mmSelectionPressed))
    StartTimer(50, &TVEKLineContainer3::OnTimer);
  // Opening a group or resizing a row leaves the selection as it was. The other presses select
  // first, so an OnMouseDown handler already runs with the new selection.
  if (item && item->Enabled && Mode != mmExpandButton && Mode != mmRowResize) item->SetSelected(true);
  FireEvent(OnMouseDown, Sender(), button, shift, x + this->x(), y + this->y(), item);
  update();
}

// ---- moves ------------------------------------------------------------------------------------------------------

void TVEKLineContainer3::MouseMove(TShiftState shift, int x, int y) {
  if (UpdateCount > 0 || InMouseDown) return;
  if (x == LastMouseX && y == LastMouseY) return;
  LastMouseX = x;
  LastMouseY = y;
  if (Mode == mmNone)
    HoverPass(shift, x, y);
  else
    DragMovePass(shift, x, y);
}

void TVEKLineContainer3::FireMoveDragEvent() {
  // The target may equal the item count, which means the place after the last row. It is passed on
  // as such and not pulled back onto a row.
  const int t = std::min(TargetIndex, GetItemCount());
  if (TVEKLineGroup3* group = AsGroup(PressedItem)) {
    FireEvent(OnMoveGroupDrag, Sender(), group, GlobalIndexToGroupIndex(t), t, DragAccept);
  } else if (TVEKLine3* line = AsLine(PressedItem)) {
    int inGroup = -1;
    // The header itself is not counted. With the header at global index 4, target 6 gives position
    // 1 in the group, while target 4, the header, gives 0. Without a highlighted group the value
    // stays -1.
    if (HighlightedGroup) inGroup = t - HighlightedGroup->GlobalIndex - (t > HighlightedGroup->GlobalIndex ? 1 : 0);
    FireEvent(OnMoveLineDrag, Sender(), line, HighlightedGroup, GlobalIndexToLineIndex(t), inGroup, t, DragAccept);
  }
}

// A drag starts in two steps: the first move after a press only asks the start event, and
// positions change from the second move on. A refusal sets mmRefused, which ignores further moves
// until the release resets Mode.
void TVEKLineContainer3::DragMovePass(TShiftState shift, int x, int y) {
  switch (Mode) {
    case mmRowResize:
      ChangeSize(x, y);
      LayoutChanged();
      break;
    case mmRowPressed: {
      bool accept = true;
      const bool enabled = PressedItem && PressedItem->Enabled;
      if (enabled) {
        if (TVEKLine3* line = AsLine(PressedItem))
          FireEvent(OnStartLineDrag, Sender(), line, accept);
        else if (TVEKLineGroup3* group = AsGroup(PressedItem))
          FireEvent(OnStartGroupDrag, Sender(), group, accept);
      }
      // A disabled row is refused without its start event being fired.
      Mode = accept && enabled ? mmRowDrag : mmRefused;
      break;
    }
    case mmRowDrag: {
      bool changed = MoveLine(x, y);
      SetCursorNumber(kCloseHandCursor);
      // SelectGroupHeader stands before the || because it must run on every move; the other way
      // round a changed target would skip it and leave the wrong header highlighted. The index is
      // limited because the target may lie one past the last row.
      changed = SelectGroupHeader(std::min(TargetIndex, GetItemCount() - 1), x, y) || changed;
      if (changed) {
        // The verdict is reset before each event, so a refusal counts for that one target and does
        // not stick when the pointer moves on.
        DragAccept = true;
        FireMoveDragEvent();
      }
      break;
    }
    case mmSelectionPressed: {
      bool accept = true;
      TVEKLine3* line = AsLine(GetItem(TargetIndex));
      FireEvent(OnStartSelDrag, Sender(), line, DraggedSelection, accept);
      if (accept && DraggedSelection) {
        SetCursorNumber(kCloseHandCursor);
        // The distances from the pointer to both ends are stored once, and each move subtracts
        // them from the new pointer position. Grabbing a clip of 100 to 150 at 120 stores 20 and
        // -30; a pointer at 200 then gives 180 to 230.
        const double p = Hub(6, x - Param->HeadWidth);
        GrabStartOffset = p - DraggedSelection->StartPos;
        GrabEndOffset = p - DraggedSelection->EndPos;
        LastDragX = x;
        Mode = mmSelectionDrag;
      } else {
        Mode = mmRefused;
      }
      break;
    }
    case mmSelectionDrag: {
      // MoveLine has to stand first, since it updates TargetIndex even when x alone would already
      // count as a change.
      const bool changed = MoveLine(x, y) || x != LastDragX;
      LastDragX = x;
      // A clip needs a real row to land on, so the place after the last row is pulled back to the
      // last one. Over a group header no event goes out and the last range computed is kept.
      TargetIndex = std::min(TargetIndex, GetItemCount() - 1);
      if (IsLine(TargetIndex) && changed && DraggedSelection) {
        DragAccept = true;
        SendOnMoveSelection();
      }
      break;
    }
    case mmHeadResize:
      // Past either side of the canvas the edge could never be grabbed again.
      SetLineHeadWidth(std::clamp(x, 0, std::max(0, width())));
      break;
    case mmTrackPressed:
      if (PressedItem) PressedItem->MouseMove(shift, x, y, OnTryChangeCursor, CursorAccept);
      break;
    default:
      return;
  }
  update();
}

// A visible group header takes drops even when collapsed, while a line does so only if its group
// is expanded. MoveLine uses this to step over the rows in between.
bool TVEKLineContainer3::TakesDrops(int g) const {
  const TVEKBaseLine3* row = GetItem(g);
  return row && ItemIsVisible(row) && (row->Kind == 1 || RowExpanded(row));
}

// Walks TargetIndex row by row towards the pointer and returns whether it moved. The number of
// steps is limited to the row count plus one; with the pointer in a gap between two rows the
// target would otherwise swing between them forever.
bool TVEKLineContainer3::MoveLine(int x, int y) {
  (void)x;
  const int count = GetItemCount();
  if (count == 0) return false;
  bool stepped = false;
  // Steps until the target row holds the pointer or no row that takes drops is left in that direction.
  for (int guard = 0; guard <= count; ++guard) {
    // A target past the end is measured by the last row, so moving above that row brings the
    // target back into the list.
    const int i = std::min(TargetIndex, count - 1);
    const TRect rect = Items()[i]->DrawRect;
    if (y < rect.Top && TargetIndex > 0) {
      int t = i;
      do --t;
      while (t >= 0 && !TakesDrops(t));
      // When no row above takes drops, the target goes to the very first place if the first row is
      // visible and otherwise stays. Downwards the same rule leads to the row count, the place
      // after the last row.
      if (t < 0) t = ItemIsVisible(Items()[0]) ? 0 : i;
      if (t == TargetIndex) break;
      TargetIndex = t;
      stepped = true;
    } else if (y >= rect.Bottom && TargetIndex < count) {
      int t = i;
      do ++t;
      while (t < count && !TakesDrops(t));
      if (t >= count) t = ItemIsVisible(Items()[count - 1]) ? count : i;
      if (t == TargetIndex) break;
      TargetIndex = t;
      stepped = true;
    } else {
      break;
    }
  }
  return stepped;
}

// Keeps at most one header highlighted and returns whether the highlight changed. A line points to
// its own group, null when it has none; a header counts only on its grip or button. A dragged
// group highlights nothing.
bool TVEKLineContainer3::SelectGroupHeader(int index, int x, int y) {
  if (AsGroup(PressedItem) && (Mode == mmRowDrag || Mode == mmRowPressed)) return false;
  TVEKLineGroup3* candidate = nullptr;
  if (TVEKBaseLine3* row = GetItem(index)) {
    if (TVEKLineGroup3* group = AsGroup(row)) {
      const int code = group->HitTest(TPoint(x, y), nullptr);
      if (code == htGroupGrip || code == htGroupButton) candidate = group;
    } else {
      candidate = AsLine(row)->Group;
    }
  }
  if (candidate == HighlightedGroup) return false;
  if (HighlightedGroup) HighlightedGroup->SelectHeader(false);
  HighlightedGroup = candidate;
  if (candidate) candidate->SelectHeader(true);
  return true;
}

// ---- clip drags -------------------------------------------------------------------------------------------------

void TVEKLineContainer3::SendOnMoveSelection() {
  // Computes the dragged range, asks the move event and stores the drop verdict for MoveSelection.
  // The range is worked out afresh from the pointer each time, so a snap or a limit met in one
  // step does not add up over the next ones.
  TVEKSelection3* clip = DraggedSelection;
  TVEKBaseLine3* target = GetItem(TargetIndex);
  if (!clip || !target) return;
  DragAccept = true;
  const double p = Hub(6, LastDragX - Param->HeadWidth);
  double start = p - GrabStartOffset;
  double end = p - GrabEndOffset;
  const double length = clip->EndPos - clip->StartPos;
  if (HubBound()) {
    const double minPos = Hub(3, 4), maxPos = Hub(3, 5);
    // A limit shifts the whole clip and keeps its length: with a lower bound of 0 and a length of
    // 50, a start of -20 becomes 0 to 50. The lower bound is checked first, and each bound has its
    // own switch.
    if (start < minPos && Param->UseLBoundWhenMoveSelection) {
      start = minPos;
      end = minPos + length;
    } else if (Param->UseRBoundWhenMoveSelection && end > maxPos) {
      end = maxPos;
      start = maxPos - length;
    }
  }
  if (!target->Enabled) {
    DragAccept = false;
  } else {
    FireEvent(OnMoveSelDrag, Sender(), clip, target, start, end, DragAccept);
    // The direction is judged against the clip's stored start, not against the previous drag step.
    // On a refusal DropVerdict keeps its former value, which does no harm because ReleasePass
    // checks DragAccept before it moves anything.
    if (DragAccept) DropVerdict = CorrectSuperPos(start, end, start < clip->StartPos, target, clip, -1);
  }
  Param->MoveStart = start;
  Param->MoveEnd = end;
}

// Returns the verdict for a drop: 0 means it cannot land or would change nothing, 1 that it lands
// at the adjusted start and end, 2 that it is inserted at InsertIndex among the clips of its own
// line.
int TVEKLineContainer3::CorrectSuperPos(double& start, double& end, bool movingLeft, TVEKBaseLine3* row,
                                        TVEKSelection3* clip, int key) {
  TVEKLine3* line = AsLine(row);
  if (!line) return 0;
  if (clip && clip->Line() == line && Superposition == spInsertAndMove) {
    InsertIndex = line->GetInsertSelectionIndex(LastDragX, clip);
    // A place right behind the clip is where it already stands: clip 3 with insert index 4 gives
    // 0, and no move follows.
    return InsertIndex == clip->Index + 1 ? 0 : 2;
  }
  // A clip's own key replaces the argument, so key matters only when there is no clip, as for
  // drops from outside.
  if (clip) key = clip->AlignKey;
  return line->CorrectSuperPos(start, end, clip, 3, key, movingLeft) ? 1 : 0;
}

namespace {

// Takes a clip from its line without the line reporting it deleted: the canvas keeps it as the moving clip.
void DetachClip(TVEKLine3* line, TVEKSelection3* clip) {
  const auto report = std::move(line->OnDeleteSelection);
  // The handler is absent only during the delete. It must be put back afterwards, or the old line
  // would no longer report any clip deleted later.
  line->OnDeleteSelection = nullptr;
  line->DeleteSelection(clip->Index, false);
  line->OnDeleteSelection = report;
}

void AttachClip(TVEKLine3* line, TVEKSelection3* clip, int index) {
  line->SetSelectionProperty(clip);
  // The horizontal place is kept and the height is fitted to the new row. A row 60 high with
  // offsets 3 and 4 gives the clip 3 to 56.
  clip->SetDrawRect(TRect(clip->DrawRect.Left, line->TopOffset, clip->DrawRect.Right,
                          line->DrawRect.Height() - line->BottomOffset),
                    false);
  line->InsertSelection(index, clip);
}

}  // namespace

// Carries out a drop according to DropVerdict. Nothing happens without a clip, with verdict 0, on
// a group header, or when the clip would stay on its line with both ends unchanged.
void TVEKLineContainer3::MoveSelection() {
  TVEKSelection3* clip = DraggedSelection;
  const int t = std::min(TargetIndex, GetItemCount() - 1);
  TVEKLine3* target = AsLine(GetItem(t));
  if (!clip || DropVerdict == 0 || !target) return;
  TVEKLine3* old = clip->Line();
  if (target == old && Match(Param->MoveStart, clip->StartPos) && Match(Param->MoveEnd, clip->EndPos)) return;
  if (target != old && old) {
    const bool wasSelected = SelectSelection == clip;
    DetachClip(old, clip);
    AttachClip(target, clip, target->GetSelectionCount());
    // The selection is set again after the change of line, so a clip that was selected before the
    // drop is still selected after it.
    if (wasSelected) SelectSelection = clip;
  }
  if (DropVerdict == 2) {
    const double s = Hub(6, LastDragX - Param->HeadWidth) - GrabStartOffset;
    target->SeparateContinualSelection(InsertIndex, clip, s, s);
  } else if (DropVerdict == 1) {
    clip->SetPos(Param->MoveStart, Param->MoveEnd);
  }
  // Clearing the verdict makes a repeated call do nothing until another drag step has set a new
  // one.
  DropVerdict = 0;
  target->SelectSelection = clip;
  if (target != old) target->SetSelected(true);
  // Both lines renumber their clips before OnEndSelDrag fires, so its handlers can rely on the
  // clip indexes.
  if (old) old->IndexSelectionList();
  target->IndexSelectionList();
  FireEvent(OnEndSelDrag, Sender(), target, clip, old);
  target->RedrawMe();
}

// The direct move, without drag state or events of its own. A change of line detaches and attaches
// the clip, and it loses its selected look if the new line is not selected. On the same line it is
// reordered only when the line does not reindex by itself.
void TVEKLineContainer3::MoveSelection(TVEKSelection3* clip, TVEKLine3* line, int index) {
  if (!clip || !line) return;
  TVEKLine3* old = clip->Line();
  const bool wasSelected = SelectSelection == clip;
  if (old != line) {
    if (old) DetachClip(old, clip);
    AttachClip(line, clip, index);
    if (!line->Selected) clip->SetSelected(false);
  } else if (!line->ReindexSelection) {
    line->MoveSelection(clip->Index, index);
  }
  if (wasSelected) SelectSelection = clip;
}

// Drops the canvas's references to a clip that is going away. If that happens in the middle of a
// clip drag, the mode falls back to a track press, so the release goes to the pressed row and not
// to MoveSelection.
void TVEKLineContainer3::DeleteSelectionInLine(TVEKSelection3* clip) {
  const bool clipMode = Mode == mmSelectionPressed || Mode == mmSelectionDrag;
  if (clip == SelectSelection) {
    SelectSelection = nullptr;
    if (clipMode) Mode = mmTrackPressed;
  }
  if (clip == DraggedSelection) {
    DraggedSelection = nullptr;
    if (clipMode) Mode = mmTrackPressed;
  }
  if (clip == HintItem) HintItem = nullptr;
}

// ---- snapping ---------------------------------------------------------------------------------------------------

int TVEKLineContainer3::SnapDistance() const { return Trunc(Hub(7, Hub(11, 7))); }

bool TVEKLineContainer3::FindAlign(TVEKSelection3* clip, double& pos, bool isEnd, int key) {
  // The distance is cut to a whole number, so 0.8 becomes 0 and turns snapping off. A negative key
  // or a held Alt key does the same.
  const int d = SnapDistance();
  // Nothing to search reports no catch, so that a whole-clip move keeps its own length.
  if (key < 0 || d < 1 || (AltKeyDown && AltKeyDown())) return false;
  // The order is clips, markers, cursor, and the first catch wins even if a later target lies
  // nearer.
  return FindAlignToSelection(clip, pos, isEnd, d, key) || FindAlignToMarker(pos, d) || FindAlignToCursor(pos, d);
}

bool TVEKLineContainer3::FindAlignToSelection(TVEKSelection3* clip, double& pos, bool isEnd, int distance, int key) {
  if (distance < 1 || key < 0) return false;
  for (TVEKBaseLine3* row : Items()) {
    const TVEKLine3* line = AsLine(row);
    if (!line) continue;
    for (const auto& other : line->Selections) {
      const TVEKSelection3* c = other.get();
      // A clip never snaps to itself. Others must carry the same group key, and a group key of 0
      // attracts every key. Hidden rows are not left out.
      if (c == clip || (c->AlignGroupKey != key && c->AlignGroupKey != 0)) continue;
      // The opposite edge is tried first, so a moving end prefers another clip's start and the two
      // come to lie side by side. Only then does it try to line up with that clip's end.
      const double first = isEnd ? c->StartPos : c->EndPos;
      const double second = isEnd ? c->EndPos : c->StartPos;
      if (Catches(first, pos, distance) || Catches(second, pos, distance)) return true;
    }
  }
  return false;
}

bool TVEKLineContainer3::FindAlignToMarker(double& pos, int distance) {
  if (distance < 1) return false;
  const int count = Trunc(Hub(2, 0)) - 10;
  for (int k = 0; k < count; ++k) {
    const double value = Hub(13, k);
    if (value >= 0 && Catches(value, pos, distance)) return true;
  }
  return false;
}

bool TVEKLineContainer3::FindAlignToCursor(double& pos, int distance) {
  if (!Param->AlignToCursor || distance <= 0) return false;
  const double cursor = Hub(3, 8);
  return cursor >= 0 && Catches(cursor, pos, distance);
}

bool TVEKLineContainer3::CheckAlign(double& start, double& end, int key, short kind, bool startFirst,
                                    TVEKSelection3* clip) {
  if (!(clip && clip->AlignKey >= 0) && key < 0) return false;
  // Lines pass the moving edge first: for an end drag "start" holds the end.
  if (kind == 1) return FindAlign(clip, start, false, key);
  if (kind == 2) return FindAlign(clip, start, true, key);
  if (kind != 3) return false;
  // The length is taken before either edge moves, so that the other edge can follow. A range of
  // 100 to 150 whose start catches 98 becomes 98 to 148. startFirst only decides which edge gets
  // the first try; after one catch the other is not tested.
  const double length = end - start;
  if (startFirst) {
    if (FindAlign(clip, start, false, key)) {
      end = start + length;
      return true;
    }
    if (FindAlign(clip, end, true, key)) {
      start = end - length;
      return true;
    }
    return false;
  }
  if (FindAlign(clip, end, true, key)) {
    start = end - length;
    return true;
  }
  if (FindAlign(clip, start, false, key)) {
    end = start + length;
    return true;
  }
  return false;
}

// ---- sizes, guide lines -----------------------------------------------------------------------------------------

void TVEKLineContainer3::ChangeSize(int, int y) {
  TVEKBaseLine3* row = PressedItem;
  if (!row) return;
  const int minimum = row->Kind == 1 ? Param->GroupHeight : Param->LineHeight;
  int h = std::max(y - row->DrawRect.Top, minimum);
  RowResized = true;
  FireEvent(OnLineResizeing, Sender(), row, h);
  // The handler may have changed the height, so the minimum is applied a second time before it is
  // used.
  h = std::max(h, minimum);
  // The old height must be read before the rectangle changes, because the rows below move by the
  // difference: from 40 to 55 shifts them down by 15.
  const int old = row->DrawRect.Height();
  TRect rect = row->DrawRect;
  rect.Bottom = rect.Top + h;
  row->SetDrawRect(rect, false);
  row->Height = h;
  row->NeedRedraw = true;
  SetFixedHeight();
  if (h != old && row->GlobalIndex + 1 < GetItemCount())
    ChangePosY(row->GlobalIndex + 1, GetItemCount() - 1, h - old, true);
  Invalidate();
}

void TVEKLineContainer3::SelectionChangeing(QObject* sender, TVEKTLSelChanging changeType, TVEKLine3* line,
                                            TVEKSelection3* clip, double& s, double& e, double& fadeIn,
                                            double& fadeOut) {
  // The event comes first because handlers may alter the values; the guide line is then placed at
  // the altered position.
  if (line) FireEvent(OnSelectionChangeing, sender, changeType, line, clip, s, e, fadeIn, fadeOut);
  if (!HubBound() || Hub(11, 10) == 0) return;
  GuideMarkers.Clear();
  switch (changeType) {
    case scStartPos: GuideMarkers.AddMarker(Hub(4, s)); break;
    case scEndPos: GuideMarkers.AddMarker(Hub(4, e)); break;
    case scFadeIn:
      // The fade guides start from the clip's drawn edges: with a left edge of 40 and a fade 12
      // wide the line stands at 52. The fade-out guide counts back from the right edge.
      if (clip) GuideMarkers.AddMarker(clip->DrawRect.Left + Trunc(Hub(5, fadeIn)));
      break;
    case scFadeOut:
      if (clip) GuideMarkers.AddMarker(clip->DrawRect.Right - Trunc(Hub(5, fadeOut)));
      break;
    default: break;
  }
  update();
}

void TVEKLineContainer3::SelectionChange(QObject* sender, TVEKTLSelChanging changeType, TVEKLine3* line,
                                         TVEKSelection3* clip, double s, double e, double fadeIn, double fadeOut) {
  if (Mode != mmNone) GuideMarkers.Clear();
  FireEvent(OnSelectionChange, sender, changeType, line, clip, s, e, fadeIn, fadeOut);
}

// ---- autoscroll -------------------------------------------------------------------------------------------------

void TVEKLineContainer3::OnTimer() {
  if (Mode == mmRefused || !VScrollBar) return;
  const bool clipMode = Mode == mmSelectionPressed || Mode == mmSelectionDrag;
  const TVEKBaseLine3* dragged = clipMode && DraggedSelection ? DraggedSelection->Line() : PressedItem;
  const int x = LastMouseX, y = LastMouseY;
  const int b = PinnedBottom();
  bool changed = false;
  if (y < b) {
    // Dragging a pinned row up does not scroll, since its possible places are in the pinned area,
    // which is already in view.
    if (dragged && !IsPinned(dragged->GlobalIndex)) {
      VScrollBar->SetPosition(VScrollBar->Position() - VScrollBar->SmallChange());
      // The rows under a resting pointer change with the scroll, so the target has to be looked
      // for again. If it stays the same, no event is sent.
      changed = MoveLine(x, y);
    }
  } else if (y > height()) {
    VScrollBar->SetPosition(VScrollBar->Position() + VScrollBar->SmallChange());
    changed = MoveLine(x, y);
  }
  if (!changed) return;
  DragAccept = true;
  if (Mode == mmSelectionDrag && DraggedSelection) {
    TargetIndex = std::min(TargetIndex, GetItemCount() - 1);
    TVEKBaseLine3* target = GetItem(TargetIndex);
    if (target && target->Kind == 0) {
      if (!target->Enabled)
        DragAccept = false;
      else
        SendOnMoveSelection();
    }
    update();
  } else if (Mode == mmRowDrag) {
    SelectGroupHeader(std::min(TargetIndex, GetItemCount() - 1), x, y);
    FireMoveDragEvent();
    update();
  }
}

// ---- release, double click, menu, keys, outside drags ----------------------------------------------------------

void TVEKLineContainer3::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (UpdateCount > 0) return;
  // No real position equals -1, so the first move after the release is not taken for a repeat and
  // hovering resumes at once. The timer is stopped before the drop is carried out, so no
  // autoscroll tick can act on it.
  LastMouseX = LastMouseY = -1;
  Timer.stop();
  ReleasePass(button, shift, x, y);
}

// Finishes the operation named by Mode, fires the events, then clears all drag state. That final
// part runs for every mode, refused drags included, so a new operation needs its own reset here.
void TVEKLineContainer3::ReleasePass(TMouseButton button, TShiftState shift, int x, int y) {
  if (Mode == mmRowDrag && DragAccept) {
    // Only the highlight is removed at this point. HighlightedGroup itself stays set until
    // MoveElement has returned.
    if (HighlightedGroup) HighlightedGroup->SelectHeader(false);
    MoveElement();
    HighlightedGroup = nullptr;
    SetCursorNumber(crDefault);
  } else if (Mode == mmSelectionDrag && DraggedSelection) {
    TVEKLine3* pressed = AsLine(PressedItem);
    if (DragAccept) {
      // The line ends its own mouse operation before the clip may leave it.
      if (pressed) pressed->MouseUp(button, shift, x, y);
      MoveSelection();
    } else if (pressed) {
      // After a refusal the line gets no MouseUp, so its edit state is cleared by hand; otherwise
      // it would still believe that a clip is being edited.
      pressed->EditedSelection = -1;
      pressed->MouseOperation = 0;
    }
    SetCursorNumber(crDefault);
  } else if ((Mode == mmSelectionPressed || Mode == mmTrackPressed) && PressedItem) {
    PressedItem->MouseUp(button, shift, x, y);
  }
  // The object is looked up after the drop, so handlers get what lies under the pointer in the new
  // arrangement.
  FireEvent(OnMouseUp, Sender(), button, shift, x + this->x(), y + this->y(), GetObjectByCoordinate(x, y));
  if (RowResized) {
    // OnLineResizeing fires at each step, this event once per resize, with the final height.
    if (PressedItem) FireEvent(OnLineResize, Sender(), PressedItem, PressedItem->DrawRect.Height());
    RowResized = false;
  }
  DraggedSelection = nullptr;
  if (HighlightedGroup) HighlightedGroup->SelectHeader(false);
  HighlightedGroup = nullptr;
  Mode = mmNone;
  GuideMarkers.Clear();
  Param->MoveStart = -1;
  Param->MoveEnd = -1;
  Invalidate();
}

// A double click on a track is left to the line and fires nothing here. Elsewhere the row is
// selected and the event carries 1 for a line's head and 0 otherwise. It is also fired with a null
// item when no row was hit, but not for a group's button.
void TVEKLineContainer3::DblClick(int x, int y) {
  if (UpdateCount > 0) return;
  TVEKBaseLine3* item = nullptr;
  int code = htNone;
  for (int g = 0; g < GetItemCount(); ++g) {
    TVEKBaseLine3* row = Items()[g];
    if (!ItemIsVisible(row)) continue;
    code = HitTest(x, y, g);
    if (code <= htNone) continue;
    if (code == htTrack) {
      row->DblClick(TPoint(x, y));
      return;
    }
    item = row;
    break;
  }
  const int param = item && code == htHead ? 1 : 0;
  if (item && code != htGroupButton) item->SetSelected(true);
  Mode = mmNone;
  if (code != htGroupButton || !item) FireEvent(Param->OnDblClick, Sender(), item, param);
}

void TVEKLineContainer3::ContextMenu(TPoint screenPoint, bool fromKeyboard) {
  // A menu opened from the keyboard has no pointer position, and handlers can tell it by (-1, -1).
  TPoint point(-1, -1);
  if (!fromKeyboard) {
    const QPoint local = mapFromGlobal(screenPoint.ToQPoint());
    point = TPoint(local.x(), local.y() + y());
  }
  FireEvent(OnContextPopup, static_cast<QObject*>(this), point);
}

void TVEKLineContainer3::KeyMessage(TVEKTLKeyMessage& message) { FireEvent(OnWMChar, Sender(), message); }

void TVEKLineContainer3::DragDrop(QObject* source, int x, int y) {
  FireEvent(OnDragDrop, Sender(), source, x + this->x(), y + this->y());
}

void TVEKLineContainer3::DragOver(QObject* source, int x, int y, TDragState state, bool& accept) {
  FireEvent(OnDragOver, Sender(), source, x + this->x(), y + this->y(), int(state), accept);
}

void TVEKLineContainer3::DoEndDrag(QObject* target, int x, int y) {
  FireEvent(OnEndDrag, Sender(), target, x + this->x(), y + this->y());
}

// ---- outside drops ----------------------------------------------------------------------------------------------

void TVEKLineContainer3::DragSelection(TVEKDragDrop3& d) {
  const double centre = Hub(6, d.X - Param->HeadWidth);
  // The dropped range is centred on the pointer: a length of 40 around 100 gives 80 to 120.
  d.TargetStart = centre - d.Length / 2;
  d.TargetEnd = d.TargetStart + d.Length;
  // The raw start is kept because CorrectSuperPos may shift the target range. The alternative line
  // must be checked from the pointer's own position and not from a place adjusted for another
  // line.
  const double unadjusted = d.TargetStart;
  for (int g = 0; g < GetItemCount(); ++g) {
    TVEKBaseLine3* row = Items()[g];
    if (!ItemIsVisible(row) || !row->Enabled) continue;
    const int code = HitTest(d.X, d.Y, g);
    if (code == htTrack) {
      if (CorrectSuperPos(d.TargetStart, d.TargetEnd, true, row, nullptr, d.Key) != 0) {
        d.Target = row;
      } else {
        // A refused drop is reported as a null target with both ends at -1. If the point hits no
        // enabled track, Target keeps what the caller put there.
        d.Target = nullptr;
        d.TargetStart = d.TargetEnd = -1;
      }
      break;
    }
    if (code > htNone) break;
  }
  if (!d.AltLine) return;
  // The alternative is given up when it is the line already found, and further down when the range
  // does not fit on it.
  if (d.AltLine == d.Target) {
    d.AltLine = nullptr;
    d.AltStart = d.AltEnd = -1;
    return;
  }
  d.AltStart = unadjusted;
  d.AltEnd = d.AltStart + d.Length;
  if (CorrectSuperPos(d.AltStart, d.AltEnd, true, d.AltLine, nullptr, d.Key) == 0) {
    d.AltLine = nullptr;
    d.AltStart = d.AltEnd = -1;
  }
}

bool TVEKLineContainer3::DragSelection(double& start, double& end, TVEKLine3* line, int key) {
  return CorrectSuperPos(start, end, true, line, nullptr, key) != 0;
}

// Only DropRectShown decides whether a rectangle is valid: when the line is null, hidden or in a
// collapsed group, the other Drop fields keep their old values.
void TVEKLineContainer3::DrawDropRect(TVEKLine3* line, int start, int end) {
  if (line && ItemIsVisible(line) && RowExpanded(line)) {
    DropLine = line;
    DropStart = start;
    DropEnd = end;
    DropRectShown = true;
  } else {
    DropRectShown = false;
  }
  update();
}

// ---- Qt events --------------------------------------------------------------------------------------------------

void TVEKLineContainer3::mousePressEvent(QMouseEvent* event) {
  TspSkinControl::mousePressEvent(event);
  MouseDown(VirtualKeys::MouseButtonFrom(event->button()),
            VirtualKeys::ShiftStateFrom(event->modifiers(), event->buttons()), event->position().toPoint().x(),
            event->position().toPoint().y());
}

void TVEKLineContainer3::mouseMoveEvent(QMouseEvent* event) {
  TspSkinControl::mouseMoveEvent(event);
  const QPoint p = event->position().toPoint();
  MouseMove(VirtualKeys::ShiftStateFrom(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TVEKLineContainer3::mouseReleaseEvent(QMouseEvent* event) {
  TspSkinControl::mouseReleaseEvent(event);
  const QPoint p = event->position().toPoint();
  MouseUp(VirtualKeys::MouseButtonFrom(event->button()),
          VirtualKeys::ShiftStateFrom(event->modifiers(), event->buttons()), p.x(), p.y());
}

// Qt delivers the second left press of a double click here and not to mousePressEvent, so
// PressPass does not run for it, though the release still reaches MouseUp.
void TVEKLineContainer3::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return TspSkinControl::mouseDoubleClickEvent(event);
  const QPoint p = event->position().toPoint();
  DblClick(p.x(), p.y());
}

void TVEKLineContainer3::wheelEvent(QWheelEvent* event) {
  TspSkinControl::wheelEvent(event);
  WheelScroll(event->angleDelta().y());
  event->accept();
}

void TVEKLineContainer3::contextMenuEvent(QContextMenuEvent* event) {
  ContextMenu(TPoint::FromQPoint(event->globalPos()), event->reason() == QContextMenuEvent::Keyboard);
  event->accept();
}

void TVEKLineContainer3::keyPressEvent(QKeyEvent* event) { TspSkinControl::keyPressEvent(event); }

bool TVEKLineContainer3::event(QEvent* event) {
  // Keys are offered to OnWMChar before the normal handling, which includes Qt's use of Tab for
  // changing the focus. A nonzero Result consumes the key, and keyPressEvent is then not reached.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    TVEKTLKeyMessage message{VirtualKeys::FromKeyEvent(*key),
                             VirtualKeys::ShiftStateFrom(key->modifiers()), 0};
    KeyMessage(message);
    if (message.Result != 0) {
      event->accept();
      return true;
    }
  }
  if (event->type() == QEvent::ToolTip) {
    // Hints come from the hover pass and its pause, not from Qt's own tool-tip timing.
    event->accept();
    return true;
  }
  return TspSkinControl::event(event);
}
