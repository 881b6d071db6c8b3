/*
 * Keeps one row of the timeline: an ordered list of clips the row owns and a list of embedded
 * widgets, which it lays out, edits with the mouse and paints. A mouse press goes through
 * FullHitTest, which names a clip and a hit code; MouseDown keeps these as EditedSelection and
 * MouseOperation, MouseMove drags by them, and MouseUp settles the edge and resets both. A dragged
 * edge passes CorrectSuperPos for axis bounds, snapping and overlap before the clip takes it. Clip
 * changes come back through the callbacks of SetSelectionEvent, which reorder and redraw the row.
 * Between BeginUpdate and EndUpdate, layout requests are only flagged, and EndUpdate replays them.
 */
#include "controls/timeline/TVEKLine3.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "controls/skindata/TimelineSkinData.h"
#include "controls/timeline/TVEKLineGroup3.h"
#include "controls/timeline/TimelineMath.h"
#include "platform/skin/TspSkinControl.h"
#include "shell/VEKGraphics.h"

using TimelineMath::Match;
using TimelineMath::Trunc;

TVEKLine3::TVEKLine3() {
  // Kind tells rows from groups in Param->Items: LineToGroup picks the items of kind 1 and
  // GetIndexInGroup counts those of kind 0.
  Kind = 0;
  SkinName = QStringLiteral("VEKLine");
}

// The order matters: OnRedraw goes first so that the teardown cannot call it, and
// OnDeleteSelection is emptied before ClearSelections so that the clips die without being
// announced.
TVEKLine3::~TVEKLine3() {
  OnRedraw = nullptr;
  SelectSelection = nullptr;
  Group = nullptr;
  ClearControls(true);
  OnDeleteSelection = nullptr;
  ClearSelections();
}

// Null without a hub; the layout methods then treat the row as being in view.
QWidget* TVEKLine3::OwnerWidget() const { return Param ? static_cast<QWidget*>(Param->Owner) : nullptr; }

int TVEKLine3::WidthHead() { return Param ? Param->HeadWidth : 0; }

// ---- clips ------------------------------------------------------------------------------------------------------

TRect TVEKLine3::CreateNewSelectionRect() const {
  // A new clip starts with no width, one pixel right of the last clip in the list: if that one
  // ends at 120, the new rectangle runs from 121 to 121.
  const int left = Selections.empty() ? 0 : Selections.back()->DrawRect.Right + 1;
  return TRect(left, TopOffset, left, DrawRect.Height() - BottomOffset);
}

TVEKSelection3* TVEKLine3::AddSelection() { return InsertSimpleSelection(GetSelectionCount()); }

// Creates a clip with the row's settings and returns it, still owned by the row. Param is set by
// SetSelectionProperty and not by InsertSelection, so a clip made elsewhere and inserted directly
// needs its own. The rectangle follows the last clip whatever i is.
TVEKSelection3* TVEKLine3::InsertSimpleSelection(int i) {
  auto* clip = new TVEKSelection3;
  SetSelectionProperty(clip);
  clip->DrawRect = CreateNewSelectionRect();
  clip->ViewRect = clip->DrawRect;
  clip->Height = clip->DrawRect.Height();
  InsertSelection(i, clip);
  return clip;
}

// Takes ownership of the clip. The index is clamped to 0..count, and it is not final: with
// ReindexSelection on, IndexSelectionList sorts the clip to its place by StartPos.
void TVEKLine3::InsertSelection(int i, TVEKSelection3* clip) {
  if (!clip) return;
  i = std::clamp(i, 0, GetSelectionCount());
  Selections.insert(Selections.begin() + i, std::unique_ptr<TVEKSelection3>(clip));
  // Keeps the edited index on the same clip: an insertion at 1 turns 2 into 3, while -1 (nothing
  // edited) stays, as i is at least 0.
  if (EditedSelection >= i) ++EditedSelection;
  clip->Parent = this;
  clip->HeaderWidth = WidthHead() - HeadOffset;
  clip->Index = i;
  clip->Visible = Visible;
  SetSelectionEvent(clip);
  IndexSelectionList();
  // The first clip put into an empty row becomes its current clip.
  if (!SelectSelection) SelectSelection = clip;
  RedrawMe();
}

void TVEKLine3::DeleteSelection(int i, bool free) {
  if (i < 0 || i >= GetSelectionCount()) return;
  // The clip leaves the list before OnDeleteSelection runs, so a handler meets a list without it
  // while the clip itself still exists.
  std::unique_ptr<TVEKSelection3> clip = std::move(Selections[i]);
  Selections.erase(Selections.begin() + i);
  if (clip.get() == SelectSelection) {
    SelectSelection = Selections.empty() ? nullptr : Selections.front().get();
    EditedSelection = Selections.empty() ? -1 : 0;
  }
  // Ends a drag in progress: operation 1 does nothing in MouseMove and MouseUp. Operation 6 is
  // just as idle there and may stay.
  if (MouseOperation > 1 && MouseOperation != 6) MouseOperation = 1;
  if (OnDeleteSelection) OnDeleteSelection(clip.get());
  if (free) {
    clip.reset();
  } else {
    clip->OnRedraw = nullptr;
    clip->Param = nullptr;
    clip->Parent = nullptr;
    clip.release();  // the caller took the clip with GetSelection before and owns it now
  }
  // The later clips move down by one, so deleting clip 1 turns an edited index of 3 into 2. After
  // the branch above has set 0 or -1 this test cannot hold.
  if (EditedSelection > i) --EditedSelection;
  IndexSelectionList();
  RedrawMe();
}

// Works from the back, and announces each clip while it is still in the list, unlike
// DeleteSelection.
void TVEKLine3::ClearSelections() {
  while (!Selections.empty()) {
    if (OnDeleteSelection) OnDeleteSelection(Selections.back().get());
    Selections.pop_back();
  }
  SelectSelection = nullptr;
  EditedSelection = -1;
  RedrawMe();
}

// Out of range gives null, so callers can pass EditedSelection even when it is -1.
TVEKSelection3* TVEKLine3::GetSelection(int i) const {
  return i >= 0 && i < GetSelectionCount() ? Selections[i].get() : nullptr;
}

int TVEKLine3::GetSelectSelectionIndex() const {
  for (int i = 0; i < GetSelectionCount(); ++i)
    if (Selections[i].get() == SelectSelection) return i;
  return -1;
}

// Both indexes are clamped, and to is the place in the finished list: moving 0 to 2 in A, B, C
// gives B, C, A.
void TVEKLine3::MoveSelection(int from, int to) {
  const int count = GetSelectionCount();
  if (count == 0) return;
  from = std::clamp(from, 0, count - 1);
  to = std::clamp(to, 0, count - 1);
  if (from == to) return;
  std::unique_ptr<TVEKSelection3> clip = std::move(Selections[from]);
  Selections.erase(Selections.begin() + from);
  Selections.insert(Selections.begin() + to, std::move(clip));
  // The indexes are written here and not through IndexSelectionList, whose sort would undo the
  // move when ReindexSelection is on. The next call of that method sorts by StartPos again.
  for (int i = 0; i < count; ++i) Selections[i]->Index = i;
  RedrawMe();
}

// Keeps each clip's Index equal to its place in the list. Call it after any change of the list's
// order or of a start; clips with equal starts keep their order, because the sort is stable.
void TVEKLine3::IndexSelectionList() {
  if (ReindexSelection)
    std::stable_sort(Selections.begin(), Selections.end(),
                     [](const auto& a, const auto& b) { return a->StartPos < b->StartPos; });
  for (int i = 0; i < GetSelectionCount(); ++i) Selections[i]->Index = i;
}

void TVEKLine3::SelectionChange(QObject* sender, TVEKTLSelChanging changeType, TVEKLine3* line,
                                TVEKSelection3* selection, double s, double e, double fadeIn, double fadeOut) {
  // A new start can change the clip order, so the list is put in order before the row's own
  // listener is told.
  if (changeType == scStartPos) IndexSelectionList();
  if (OnSelectionChange) OnSelectionChange(sender, changeType, line, selection, s, e, fadeIn, fadeOut);
}

// Copies the row's settings as they are now. Later changes reach the clips through SetTransparent,
// SetEnabled, SetShowHint and SetVisibleSelection.
void TVEKLine3::SetSelectionProperty(TVEKSelection3* clip) {
  clip->Param = Param;
  clip->TLTextAlign = TLTextAlign;
  clip->Enabled = Enabled;
  clip->Visible = Visible;
  clip->Transparent = Transparent;
  clip->ShowHint = ShowHint;
  SetSelectionEvent(clip);
  clip->GetSkinData();
}

// Redraws and range changes are routed through the row, which looks up its own handler at the time
// of the call. The other four handlers are copied, so one assigned to the row later reaches the
// existing clips only after SetEvents.
void TVEKLine3::SetSelectionEvent(TVEKSelection3* clip) {
  clip->OnRedraw = [this](TVEKDrawItem3*) { RedrawMe(); };
  clip->OnSelectionChange = [this](QObject* sender, TVEKTLSelChanging type, TVEKLine3* line, TVEKSelection3* sel,
                                   double s, double e, double fi, double fo) {
    SelectionChange(sender, type, line, sel, s, e, fi, fo);
  };
  clip->OnSelectionChangeing = OnSelectionChangeing;
  clip->OnAddEnvelopePoint = OnAddEnvelopePoint;
  clip->OnDeleteEnvelopePoint = OnDeleteEnvelopePoint;
  clip->OnChangeEnvelopePoint = OnChangeEnvelopePoint;
}

void TVEKLine3::SetEvents() {
  for (auto& clip : Selections) SetSelectionEvent(clip.get());
}

void TVEKLine3::SetVisibleSelection() {
  for (auto& clip : Selections) clip->Visible = Visible;
}

void TVEKLine3::SetTransparent(float value) {
  // The sign is dropped and the result capped at 1: -0.4 becomes 0.4 and 2.5 becomes 1.
  Transparent = std::min(std::fabs(value), 1.0f);
  for (auto& clip : Selections) clip->Transparent = Transparent;
  // Other rows paint their clips at full opacity in DrawInternalArea, so the value changes nothing
  // on screen there.
  if (Superposition == spInsertIn) RedrawMe();
}

// ---- overlap rules ----------------------------------------------------------------------------------------------

bool TVEKLine3::CorrectSuperPos(double& first, double& second, TVEKSelection3* clip, int kind, int key,
                                bool startFirst) {
  // Corrects a dragged place in the caller's variables. Kind 1 drags the start edge and kind 2 the
  // end edge; first is the dragged edge, so for kind 2 first holds the end and second the start.
  // Kind 3 moves the whole clip, with first as start and second as end. Only kind 3 can be refused
  // with false; an edge is corrected and accepted.
  const bool hub = Param && Param->HubBound();
  const double minPos = hub ? Hub(3, 4.0) : 0;
  const double maxPos = hub ? Hub(3, 5.0) : 0;
  const bool leftBound = Param && Param->UseLBoundWhenMoveSelection;
  const bool rightBound = Param && Param->UseRBoundWhenMoveSelection;
  // Taken before the bounds can cut either side, so that a moved clip can get its full length back
  // below.
  const double length = second - first;
  if (first < minPos && leftBound) first = minPos;
  if (second > maxPos && rightBound) second = maxPos;
  // A dragged end edge comes first, so the bound above tested the start; without this the end edge ran past the
  // axis end while the start edge stopped at its beginning.
  if (kind == 2 && hub && first > maxPos && rightBound) first = maxPos;
  if (kind == 3) {
    // A moved clip keeps its length: a bound pushes it instead of cutting it.
    if (first == minPos && leftBound && second - first != length) second = first + length;
    // With an axis of 0..100 and a clip of length 40 moved to 80..120, the bound above has cut the
    // end to 100, and the branch for an end equal to maxPos restores the start to 60. A clip of
    // length 150 cannot fit, so it is pinned to the axis start and runs to 150.
    if (second > maxPos && rightBound) {
      second = maxPos;
      first = second - length;
      if (maxPos - length < minPos) {
        first = minPos;
        second = first + length;
      }
    } else if (second == maxPos && rightBound && second - first != length) {
      first = maxPos - length < minPos ? minPos : second - length;
      second = first + length;
    }
  }
  // Snapping needs a positive setting from the hub, a key that is not negative, and a handler. It
  // comes after the bounds, so a moved clip has its bounds tested once more below.
  if (Hub(11, 7.0) > 0 && key >= 0 && Param && Param->OnCheckAlign)
    Param->OnCheckAlign(first, second, key, short(kind), startFirst, clip);
  const auto beyondBounds = [&] {
    // A clip past the right bound is refused only if it also starts after minPos: one longer than
    // the axis, pinned to the start above, stays allowed.
    return (rightBound && second > maxPos && first > minPos) || (leftBound && first < minPos);
  };
  // The snap may have carried a moved clip past a bound; rows whose clips may overlap refuse that place too.
  if (Superposition == spInsertIn) return kind != 3 || !beyondBounds();
  // ExistFreeSpace has to run first, since it may shift the clip; beyondBounds reads first and
  // second by reference and so tests the shifted place.
  if (kind == 3) return ExistFreeSpace(first, second, clip) && !beyondBounds();
  // An edge stops at the first neighbour it would enter or cross. Let a clip end at 100 and
  // another lie at 20..40: a start dragged to 30 or to 10 becomes 40. For an end edge, a clip
  // starting at 100 with a neighbour at 120..140 stops at 120, even when dragged to 200.
  for (auto& other : Selections) {
    const TVEKSelection3* c = other.get();
    if (c == clip) continue;
    if (kind == 1) {
      if ((c->StartPos <= first && first < c->EndPos) || (first <= c->StartPos && c->EndPos < second)) first = c->EndPos;
    } else if (kind == 2) {
      if ((c->StartPos < first && first <= c->EndPos) || (second < c->StartPos && c->EndPos <= first))
        first = c->StartPos;
    }
  }
  return true;
}

// Looks for room for start..end and pushes the range at most once, past the first clip it meets.
// If it still meets a clip after that, the answer is false, and start and end keep the pushed
// values. For 30..50 against a clip at 20..40 the result is 40..60; for 10..30 against 20..60 it
// is 0..20.
bool TVEKLine3::ExistFreeSpace(double& start, double& end, TVEKSelection3* clip) {
  const double length = end - start;
  bool pushed = false;
  for (std::size_t i = 0; i < Selections.size(); ++i) {
    const TVEKSelection3* c = Selections[i].get();
    if (c == clip) continue;
    // The comparisons are strict, so clips that only touch do not count as overlapping.
    const bool holdsStart = c->StartPos < start && start < c->EndPos;
    const bool covered = start <= c->StartPos && c->EndPos <= end;
    const bool holdsEnd = c->StartPos < end && end < c->EndPos;
    if (!holdsStart && !covered && !holdsEnd) continue;
    if (pushed) return false;
    pushed = true;
    if (holdsStart || covered) {
      start = c->EndPos;
      end = start + length;
    } else {
      end = c->StartPos;
      start = end - length;
    }
    // The loop's increment wraps this to 0. The pushed flag allows just one such restart, so the
    // loop ends.
    i = std::size_t(-1);  // scan again from the first clip
  }
  return true;
}

// Answers which clip lies under x as a signed number counted from 1, the form
// SeparateContinualSelection takes as k. The sign tells the direction: over the clip at index 1
// the answer is 2 if that one starts at or after the moved clip, else -2. With no clip under x it
// is the moved clip's own place plus 1.
int TVEKLine3::GetInsertSelectionIndex(int x, TVEKSelection3* clip) {
  const double p = Hub(6, x - WidthHead());
  for (int i = 0; i < GetSelectionCount(); ++i) {
    const TVEKSelection3* c = Selections[i].get();
    if (c->StartPos <= p && p <= c->EndPos) return c->StartPos >= clip->StartPos ? i + 1 : -(i + 1);
  }
  return clip->Index + 1;
}

// Moves a clip to the place of the clip named by k and closes the gap it leaves. With A 0..10, B
// 10..30 and C 30..35, moving A onto C (k 3) shifts B to 0..20 and C to 20..25 and puts A at
// 25..35. Moving C onto A (k -1) shifts A to 5..15 and B to 15..35 and puts C at 0..5.
void TVEKLine3::SeparateContinualSelection(int k, TVEKSelection3* clip, double s, double e) {
  const int count = GetSelectionCount();
  if (!clip || std::abs(k) > count) return;
  // Undoes the count from 1: 3 and -3 both give index 2, and 0 gives -1, which the next line
  // rejects.
  const int j = k <= 0 ? -k - 1 : k - 1;
  if (j < 0 || j >= count) return;
  const TVEKSelection3* target = Selections[j].get();
  // Copied because the target is itself among the clips shifted below, while the tests and the
  // final place need its former range.
  const double targetStart = target->StartPos, targetEnd = target->EndPos;
  const double length = clip->EndPos - clip->StartPos;
  double newStart, newEnd;
  if (k <= 0) {
    for (auto& other : Selections) {
      TVEKSelection3* d = other.get();
      if (d != clip && d->StartPos <= clip->StartPos && targetEnd <= d->EndPos)
        d->SetViewRect(d->StartPos + length, d->EndPos + length, true);
    }
    newStart = targetStart;
    newEnd = targetStart + length;
  } else {
    for (auto& other : Selections) {
      TVEKSelection3* d = other.get();
      if (d != clip && clip->StartPos <= d->StartPos && d->EndPos <= targetEnd)
        d->SetViewRect(d->StartPos - length, d->EndPos - length, true);
    }
    newStart = targetEnd - length;
    newEnd = targetEnd;
  }
  // The exchanged place is taken only if the dropped range s..e touches the target's former range;
  // otherwise the clip goes to s..e as given.
  if (!(e < targetStart || targetEnd < s))
    clip->SetViewRect(newStart, newEnd, true);
  else
    clip->SetViewRect(s, e, true);
}

// Places a clip at left..right, in pixels that include the head, and pushes the clips in its way
// to one side. It returns false once the pushed clips would pass lowestLeft or highestRight. Clips
// moved before that point stay moved, so a call with testOnly, which changes no place, can tell
// beforehand whether the push fits.
bool TVEKLine3::MoveSelection(int left, int right, bool testOnly, bool pushRight, TVEKSelection3* clip,
                              int lowestLeft, int highestRight) {
  if (!clip) return false;
  const int head = WidthHead();
  for (auto& c : Selections) c->WorkMark = 0;
  const int bottom = DrawRect.Height() - BottomOffset;
  const int targetLeft = left, width = right - left;
  for (;;) {
    TVEKSelection3* hit = nullptr;
    for (auto& other : Selections) {
      TVEKSelection3* c = other.get();
      if (c == clip || c->WorkMark) continue;
      const int cl = c->DrawRect.Left + head, cr = c->DrawRect.Right + head;
      // A hit is a clip that starts inside the range or starts before it and reaches into it;
      // clips that only touch the range are no hit.
      if ((cl >= left && cl <= right - 1) || (left > cl && left < cr)) {
        hit = c;
        break;
      }
    }
    if (!hit) break;
    // The mark lets each clip be pushed once, which also makes the endless loop stop.
    hit->WorkMark = 1;
    const int pushed = hit->DrawRect.Width();
    if (pushRight) {
      // The range grows by the width of the clip it hit, and that clip takes the new end: for
      // 100..150 and a clip 30 wide, the range becomes 100..180 and the clip goes to 150..180. The
      // grown range is then tested against the remaining clips.
      right += pushed;
      if (right > highestRight) return false;
      if (!testOnly) hit->SetDrawRect(TRect(right - pushed - head, TopOffset, right - head, bottom), true);
    } else {
      left -= pushed;
      if (left < lowestLeft) return false;
      if (!testOnly) hit->SetDrawRect(TRect(left - head, TopOffset, left + pushed - head, bottom), true);
    }
  }
  if (testOnly) return true;
  // The clip goes back to the place asked for, not to the grown range, and is shifted into the
  // limits with its width kept.
  int placedLeft = targetLeft;
  if (placedLeft < lowestLeft)
    placedLeft = lowestLeft;
  else if (placedLeft + width > highestRight)
    placedLeft = highestRight - width;
  clip->SetDrawRect(TRect(placedLeft - head, TopOffset, placedLeft + width - head, bottom), true);
  return true;
}

// ---- hit tests and mouse ----------------------------------------------------------------------------------------

bool TVEKLine3::ClipCovers(const TVEKSelection3* except, int x) const {
  // The right side is exclusive, so a pixel where two clips meet belongs to the right one alone.
  // HitTest uses this to give up the grab zone outside an edge where a neighbour lies.
  const int head = Param ? Param->HeadWidth : 0;
  for (const auto& c : Selections)
    if (c.get() != except && c->DrawRect.Left + head <= x && x < c->DrawRect.Right + head) return true;
  return false;
}

// Turns a point in the owner's pixels into a code: 2 for the head, 1000 for no hit, 1001 for the
// clip's body, 1002 for its start edge, 1003 for its end edge, and 1004 for the clip's own codes
// 2001 to 2004.
int TVEKLine3::HitTest(TPoint point, TVEKDrawItem3* item) {
  const int head = Param ? Param->HeadWidth : 0;
  if (point.X < head) return 2;
  auto* clip = dynamic_cast<TVEKSelection3*>(item);
  if (!clip) return 1000;
  const int own = clip->HitTest(TPoint(point.X - head, point.Y - DrawRect.Top));
  // These two codes win over the edges, while 2001 and 2002 are looked at only after the edge
  // zones.
  if (own == 2003 || own == 2004) return 1004;
  const int left = head + clip->DrawRect.Left, right = head + clip->DrawRect.Right;
  const int x = point.X;
  // For a clip at 100..200, pixels 95 to 102 grab the start and 198 to 205 the end, except where
  // another clip covers the outer part. The start is tested first, so on a clip three pixels wide
  // each inner pixel is the start.
  if (left <= x && x < left + 3) return 1002;
  if (left - 6 < x && x < left) return ClipCovers(clip, x) ? 1000 : 1002;
  if (right - 3 < x && x < right) return 1003;
  if (right <= x && x < right + 6) return ClipCovers(clip, x) ? 1000 : 1003;
  if (own == 2001 || own == 2002) return 1004;
  if (own >= 2000) return 1001;
  return 1000;
}

// Tests the selected row's current clip first. Its body alone does not decide yet, because another
// clip's edge at the same point should still be reachable; the body is the answer once no other
// clip gives a better code. Without a hit, index is -1.
int TVEKLine3::FullHitTest(TPoint point, int& index) {
  int code = 1000;
  bool selectBody = false;
  if (Selected && SelectSelection && SelectSelection->Visible) {
    code = HitTest(point, SelectSelection);
    if (code > 1001) {
      index = GetSelectSelectionIndex();
      return code;
    }
    selectBody = code == 1001;
  }
  for (int i = 0; i < GetSelectionCount(); ++i) {
    TVEKSelection3* clip = Selections[i].get();
    if (!clip->Enabled || !clip->Visible) continue;
    if (Selected && clip == SelectSelection) continue;
    code = HitTest(point, clip);
    if (code > 1001 || (code == 1001 && !selectBody)) {
      index = i;
      return code == 1004 ? 1001 : code;
    }
  }
  if (selectBody) {
    index = GetSelectSelectionIndex();
    return 1001;
  }
  index = -1;
  return code == 1004 ? 1001 : code;
}

int TVEKLine3::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (!IsVisible()) return -1;
  int index = -1;
  const int hit = FullHitTest(TPoint(x, y), index);
  int result = -1;
  if (hit == 1001) {
    EditedSelection = index;
    // A positive answer means the clip runs the drag itself, and operation 5 then passes moves and
    // the release on to it. Otherwise a right press gives 6 and any other button 2.
    const int operation = Selections[index]->MouseDown(button, shift, x - WidthHead(), y - DrawRect.Top);
    MouseOperation = operation > 0 ? 5 : button == TMouseButton::mbRight ? 6 : 2;
    // EditPermission holds what the last Hover was told through accept, so a refused hover also
    // blocks the press.
    if (!EditPermission) MouseOperation = 0;
    result = index;
  } else if ((hit == 1002 || hit == 1003) && EditPermission) {
    EditedSelection = index;
    TVEKSelection3* clip = Selections[index].get();
    // The range is stored at once because MouseUp may write it back to the clip: a click on an
    // edge without a move then leaves the clip's range as it was.
    if (Param) {
      Param->MoveStart = clip->StartPos;
      Param->MoveEnd = clip->EndPos;
    }
    MouseOperation = button == TMouseButton::mbRight ? 6 : hit == 1002 ? 3 : 4;
    clip->BeginExternChange(MouseOperation == 4);
    result = index;
  }
  // A disabled row still reports the clip under the mouse but starts no drag.
  if (!Enabled) MouseOperation = 0;
  return result;
}

// Drags one edge with the other held still. The range lives in Param, where MouseUp reads it
// again, so the caller has to make sure that Param is set.
void TVEKLine3::MoveEdge(TVEKSelection3* clip, int x) {
  double& moveStart = Param->MoveStart;
  double& moveEnd = Param->MoveEnd;
  const bool leftEdge = MouseOperation == 3;
  if (leftEdge) {
    moveStart = Hub(6, x - WidthHead());
    moveEnd = clip->EndPos;
    CorrectSuperPos(moveStart, moveEnd, clip, 1, clip->AlignKey, true);
  } else {
    moveStart = clip->StartPos;
    moveEnd = Hub(6, x - WidthHead());
    // The dragged edge has to be the first argument, so end and start are passed in swapped order.
    CorrectSuperPos(moveEnd, moveStart, clip, 2, clip->AlignKey, true);
  }
  // A clip cannot become shorter than its two fades together, or than 1 unit without fades. With
  // fades of 10 and 20 and an end at 100, a start dragged to 95 goes back to 70.
  const int minimum = Trunc(clip->FadeIn + clip->FadeOut);
  double least = clip->FadeEnabled && minimum > 0 ? minimum : 1;
  if (moveEnd - moveStart < least) {
    if (leftEdge)
      moveStart = moveEnd - least;
    else
      moveEnd = moveStart + least;
  }
  // In this mode the clip keeps its range during the drag; only the range in Param changes, and
  // MouseUp applies it. The fades are local copies, so the clip's own fades stay as they are.
  if (Param->DrawMoveRectIfSelectChange) {
    double fadeIn = clip->FadeIn, fadeOut = clip->FadeOut;
    if (OnSelectionChangeing)
      OnSelectionChangeing(Param->Sender, leftEdge ? scStartPos : scEndPos, this, clip, moveStart, moveEnd, fadeIn,
                           fadeOut);
    if (QWidget* owner = OwnerWidget()) owner->update();
  } else {
    clip->SetViewRect(moveStart, moveEnd, true);
    if (clip->NeedRedraw) RedrawMe();
  }
}

int TVEKLine3::MouseMove(TShiftState shift, int x, int y, const TVEKTLTryChangeCursorEvent& onTryChangeCursor,
                         bool& accept) {
  if (!IsVisible() || !Enabled) return -1;
  // May be null, as when nothing is being edited; operations 3, 4 and 5 check for that.
  TVEKSelection3* clip = GetSelection(EditedSelection);
  switch (MouseOperation) {
    case 0:
      Hover(x, y, onTryChangeCursor, accept);
      return -1;
    case 2:
      SetOwnerCursor(crDefault);
      return EditedSelection;
    case 5:
      if (clip) clip->MouseMove(shift, x - WidthHead(), y - DrawRect.Top, onTryChangeCursor, accept);
      return EditedSelection;
    case 3:
    case 4:
      if (clip && Param) MoveEdge(clip, x);
      return EditedSelection;
    default:
      return -1;
  }
}

// Runs while no drag is active. It lets the listener accept or refuse the place under the mouse
// and keeps the answer in EditPermission for the next MouseDown.
void TVEKLine3::Hover(int x, int y, const TVEKTLTryChangeCursorEvent& onTryChangeCursor, bool& accept) {
  int index = -1;
  const int hit = FullHitTest(TPoint(x, y), index);
  TVEKSelection3* clip = GetSelection(index);
  if (hit == 1001 && clip) {
    clip->MouseMove(0, x - WidthHead(), y - DrawRect.Top, onTryChangeCursor, accept);
    EditPermission = accept;
  } else if ((hit == 1002 || hit == 1003) && clip) {
    if (onTryChangeCursor)
      onTryChangeCursor(Param ? Param->Sender : nullptr, static_cast<TVEKDrawItem3*>(clip),
                        hit == 1002 ? tcSelectionStart : tcSelectionEnd, accept);
    EditPermission = accept;
    if (accept) SetOwnerCursor(hit == 1002 ? 27 : 28);
  } else {
    SetOwnerCursor(crDefault);
  }
}

int TVEKLine3::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!IsVisible()) return -1;
  // The index is reset below, so it is kept here as the answer.
  const int former = EditedSelection;
  if (TVEKSelection3* clip = GetSelection(EditedSelection)) {
    if (MouseOperation == 5) {
      clip->MouseUp(button, shift, x - WidthHead(), y - DrawRect.Top);
    } else if (MouseOperation == 3 || MouseOperation == 4) {
      if (Param && Param->DrawMoveRectIfSelectChange) clip->SetViewRect(Param->MoveStart, Param->MoveEnd, true);
      // Edges come to rest on whole position units; the stored value is lowered first so that the setter does not
      // take the whole value for no change.
      if (MouseOperation == 3) {
        // A start of exactly 40 would already equal its whole value, so it is set to 30 before
        // SetStartPos gets 40. A start of 40.7 ends at 40 in the same way.
        const double whole = Trunc(clip->StartPos);
        clip->StartPos -= 10;
        clip->SetStartPos(whole);
      } else {
        const double whole = Trunc(clip->EndPos);
        clip->EndPos -= 10;
        clip->SetEndPos(whole);
      }
      if (clip->MouseOperation == -1) clip->EndExternChange();
    }
  }
  EditedSelection = -1;
  MouseOperation = 0;
  return former;
}

bool TVEKLine3::DblClick(TPoint point) {
  // The first clip that takes the double click ends the search; otherwise the row handles it. The
  // answer is true in both cases.
  for (auto& clip : Selections)
    if (clip->DblClick(TPoint(point.X - WidthHead(), point.Y - DrawRect.Top))) return true;
  TVEKDrawItem3::DblClick(point);
  return true;
}

// ---- embedded controls ------------------------------------------------------------------------------------------

int TVEKLine3::AddControl(QWidget* control) {
  // Takes the control's current position as relative to ViewRect and makes the owner widget its
  // parent. It is hidden first, so it does not show at its old place during the change. The answer
  // is its index, or -1 for null.
  if (!control) return -1;
  control->hide();
  Controls.emplace_back(control);
  if (QWidget* owner = OwnerWidget()) control->setParent(owner);
  const bool hidden = SetControlPos(control, control->x() + ViewRect.Left, control->y() + ViewRect.Top,
                                    control->width(), control->height(), true, ViewRect);
  if (!hidden) control->setVisible(Visible && Shown());
  // Lets code that holds only the widget find its row again.
  control->setProperty("jixRow", QVariant::fromValue<void*>(this));
  control->setEnabled(Enabled);
  RedrawMe();
  return int(Controls.size()) - 1;
}

QWidget* TVEKLine3::GetControl(int i) const { return i >= 0 && i < int(Controls.size()) ? Controls[i].data() : nullptr; }

// Removes the entry, and deletes the widget only when free is set. The entries are guarded
// pointers, so a widget already deleted elsewhere is null here and is not deleted twice.
void TVEKLine3::DeleteControl(int i, bool free) {
  if (i < 0 || i >= int(Controls.size())) return;
  QPointer<QWidget> control = Controls[i];
  Controls.erase(Controls.begin() + i);
  if (free && control) delete control.data();
}

void TVEKLine3::ClearControls(bool free) {
  while (!Controls.empty()) DeleteControl(int(Controls.size()) - 1, free);
}

void TVEKLine3::SetControlPos(int i, int x, int y, int width, int height) {
  QWidget* control = GetControl(i);
  if (!control) return;
  // A negative width or height keeps the control's present one.
  if (width < 0) width = control->width();
  if (height < 0) height = control->height();
  SetControlPos(control, x + ViewRect.Left, y + ViewRect.Top, width, height, true, ViewRect);
}

// Places a control given in the owner's pixels, cut to the row and the head. It returns true if
// the control stays hidden because it is out of view; during an update visibility is left alone
// and the answer is false.
bool TVEKLine3::SetControlPos(QWidget* control, int x, int y, int width, int height, bool notify,
                              const TRect& viewRect) {
  if (!control) return false;
  const bool updating = Updating != 0;
  if (!updating) {
    control->hide();
    const int rowBottom = viewRect.Bottom;
    // A control may not reach below the row: with the row's bottom at 60, one at y 50 with height
    // 20 gets height 10, and one at y 60 or lower gets 0.
    if (y >= rowBottom)
      height = 0;
    else if (y + height > rowBottom)
      height = rowBottom - y;
  }
  const int head = WidthHead();
  bool widenHead = false;
  // With a head of 100, a control at x 80 and 30 wide sticks out by 10. Either it keeps its width
  // and the listener is asked for a head of 110, or it is cut to 20.
  if (x + width > head) {
    if ((ControlOptions & 2) && OnHeadWidthChange)
      widenHead = true;
    else
      width = x >= head ? 0 : head - x;
  }
  // The part of the control inside the fixed band is cut away.
  if (FixedHeight > y && FixedHeight < y + height)
    control->setMask(QRegion(0, FixedHeight - y, width, height - (FixedHeight - y)));
  else if (FixedHeight > control->y() && FixedHeight < control->y() + control->height())
    control->setMask(QRegion(0, 0, control->width(), control->height()));
  // Set after the masks, because the second mask test still needs the control's former place to
  // see whether it crossed the fixed band before.
  control->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
  bool hidden = false;
  if (!updating) {
    const QWidget* owner = OwnerWidget();
    const bool inView = !owner || (owner->height() >= DrawRect.Top && DrawRect.Bottom > FixedHeight);
    const bool showIt = Shown() && inView && y + height > FixedHeight && (!owner || y <= owner->height());
    if (showIt)
      control->show();
    else
      hidden = true;
    if (!ItemPicture.isNull()) control->repaint();
  }
  // Comes after the control has been placed. SetViewRect passes notify as false, so moving the row
  // does not ask for a wider head.
  if (widenHead && notify) OnHeadWidthChange(x + width);
  return hidden;
}

void TVEKLine3::SetVisibleControl(bool visible) {
  // Only noted during an update; EndUpdate applies it if the row's visibility has really changed
  // by then.
  if (Updating) {
    PendingControls = true;
    return;
  }
  for (auto& control : Controls)
    if (control) control->setVisible(visible && Shown());
}

// ---- layout -----------------------------------------------------------------------------------------------------

void TVEKLine3::PlaceClipsVertically() {
  // Clips span the row between its two offsets: a height of 40 with offsets 2 and 3 gives 2..37.
  // Height has to be up to date before this is called.
  for (auto& clip : Selections)
    clip->SetDrawRect(TRect(clip->DrawRect.Left, TopOffset, clip->DrawRect.Right, Height - BottomOffset), false);
}

void TVEKLine3::SetClipHeaderWidths() {
  for (auto& clip : Selections) clip->HeaderWidth = WidthHead() - HeadOffset;
}

void TVEKLine3::SetDrawRect(const TRect& input, bool) {
  TRect rect = input;
  if (rect.Top > rect.Bottom) std::swap(rect.Top, rect.Bottom);
  // A hidden row only remembers its place; clips and controls are not laid out.
  if (!Shown() || !Visible) {
    DrawRect = rect;
    return;
  }
  const bool widthChanged = rect.Width() != DrawRect.Width();
  const bool heightChanged = rect.Height() != DrawRect.Height();
  DrawRect = rect;
  if (widthChanged || heightChanged) {
    // Both cached pictures have the former size and have to be painted anew.
    ItemPicture = QImage();
    SkinPicture = QImage();
    Width = rect.Width();
    if (heightChanged) {
      Height = rect.Height();
      PlaceClipsVertically();
    }
  }
  NeedRedraw = true;
  SetViewRect(TRect(HeadOffset, rect.Top, rect.Right, rect.Bottom));
}

void TVEKLine3::SetViewRect(const TRect& rect) {
  if (!Shown() || !Visible) return;
  const QWidget* owner = OwnerWidget();
  const bool inView = !owner || (owner->height() >= rect.Top && rect.Bottom >= FixedHeight);
  if (Updating) {
    PendingViewRect = true;
    return;
  }
  if (inView) {
    // Controls move by the distance from the last stored ViewRect. While the row is out of view
    // they are hidden and ViewRect is left alone, so the way back is right: from top 50 out to
    // -200 and then to 80, they move by 30 in all.
    const int dx = rect.Left - ViewRect.Left, dy = rect.Top - ViewRect.Top;
    for (auto& control : Controls)
      if (control)
        SetControlPos(control, control->x() + dx, control->y() + dy, control->width(), control->height(), false,
                      rect);
    ViewRect = rect;
  } else {
    for (auto& control : Controls)
      if (control) control->hide();
  }
}

void TVEKLine3::SetFixedHeight(int value) {
  if (value == FixedHeight) return;
  if (Updating) PendingFixedHeight = true;
  FixedHeight = value;
  // Only a row with both edges inside the new band is laid out at once.
  if (DrawRect.Top > 0 && DrawRect.Top < value && DrawRect.Bottom > 0 && DrawRect.Bottom < value) SetViewRect(DrawRect);
}

void TVEKLine3::BeginUpdate() {
  TVEKBaseLine3::BeginUpdate();
  ShownAtBeginUpdate = Visible && Shown();
  PendingViewRect = false;
}

void TVEKLine3::EndUpdate() {
  // The base call comes first, because SetViewRect only flags its request as long as Updating is
  // set.
  TVEKBaseLine3::EndUpdate();
  const TRect rect(HeadOffset, DrawRect.Top, DrawRect.Right, DrawRect.Bottom);
  if (Shown() && ViewRect != DrawRect && PendingViewRect) {
    PendingViewRect = false;
    SetViewRect(rect);
  } else if (PendingFixedHeight) {
    PendingFixedHeight = false;
    SetViewRect(rect);
  }
  if (PendingControls) {
    PendingControls = false;
    SetViewRect(rect);
    if ((Visible && Shown()) != ShownAtBeginUpdate) SetVisibleControl(Visible);
  }
}

void TVEKLine3::SetVisible(bool value) {
  // A row cannot be shown while its hidden group also hides its rows.
  if (value && Group && !Group->Visible && Group->HideLineIfHideGroup) return;
  if (value == Visible) return;
  SetVisibleControl(value);
  TVEKBaseLine3::SetVisible(value);
}

bool TVEKLine3::IsVisible() {
  if (Group && !Group->Expanded) return false;
  return TVEKBaseLine3::IsVisible();
}

bool TVEKLine3::IsLineVisible() {
  const QWidget* owner = OwnerWidget();
  // The row must reach the fixed band's lower edge, and, given an owner, its top left corner must
  // lie inside it; a row with its top at -5 does not count.
  if (!Visible || DrawRect.Bottom < FixedHeight || DrawRect.Right < 0) return false;
  return !owner || (DrawRect.Left >= 0 && DrawRect.Top >= 0 && DrawRect.Left < owner->width() &&
                    DrawRect.Top < owner->height());
}

void TVEKLine3::SetHeight(int value) {
  if (value == Height) return;
  // With a handler set, the row leaves its height alone and only passes on the wish.
  if (OnHeightChange) {
    OnHeightChange(Param ? Param->Sender : nullptr, this, value);
  } else if (Shown()) {
    TRect rect = DrawRect;
    rect.Bottom = rect.Top + value;
    SetDrawRect(rect, false);
  } else {
    Height = value;
  }
  RedrawMe();
}

void TVEKLine3::ExpandCollapse(bool value) {
  if (value == Expanded) return;
  Expanded = value;
  SetVisibleControl(Visible);
  SetClipHeaderWidths();
}

// The index counts groups only: in the order row, group, row, group, index 1 means the last item.
// A negative index or one past the last group takes the row out of its group.
void TVEKLine3::LineToGroup(int groupIndex) {
  TVEKLineGroup3* group = nullptr;
  if (Param && groupIndex >= 0) {
    int seen = 0;
    for (TVEKBaseLine3* item : Param->Items) {
      if (item->Kind != 1) continue;
      if (seen++ == groupIndex) {
        group = static_cast<TVEKLineGroup3*>(item);
        break;
      }
    }
  }
  if (!Group && group) NeedRedraw = true;
  Group = group;
  ItemPicture = QImage();
  SkinPicture = QImage();
  // The row is indented by Paragraph only inside a group that is visible or that hides its rows
  // along with itself.
  HeadOffset = !group || (!group->Visible && !group->HideLineIfHideGroup) ? 0 : Paragraph;
  SetClipHeaderWidths();
  SetViewRect(TRect(HeadOffset, DrawRect.Top, DrawRect.Right, DrawRect.Bottom));
}

void TVEKLine3::SetParagraph(int value) {
  if (value == Paragraph) return;
  ItemPicture = QImage();
  SkinPicture = QImage();
  Paragraph = value;
  if (Group && Shown())
    for (auto& control : Controls)
      if (control) control->move(value + control->x() - HeadOffset, control->y());
  RedrawMe();
}

void TVEKLine3::ChangeHeadWidth(int value) {
  ItemPicture = QImage();
  SkinPicture = QImage();
  if (Param) Param->HeadWidth = value;
  for (auto& clip : Selections) clip->HeaderWidth = value - HeadOffset;
  for (auto& control : Controls) {
    // Controls are only made narrower here: with a new head of 80, one at x 70 and 30 wide shrinks
    // to 10, and one at x 90 shrinks to 0.
    if (!control || control->x() + control->width() <= value) continue;
    control->resize(control->x() >= value ? 0 : value - control->x(), control->height());
  }
  RedrawMe();
}

void TVEKLine3::SetHeightParagraph() {
  const auto* entry = SkinEntry<TVEKLineSkinData>();
  // Without a skin entry the clips keep 2 pixels free above and 3 below.
  TopOffset = entry ? entry->TopSelectionOffset : 2;
  BottomOffset = entry ? entry->BottomSelectionOffset : 3;
  PlaceClipsVertically();
}

void TVEKLine3::Zoom() {
  for (auto& clip : Selections) clip->Zoom();
  NeedRedraw = true;
  ItemPicture = QImage();
  SkinPicture = QImage();
}

void TVEKLine3::FullRepaint() {
  // Only in rows whose clips may cross does one clip show through another, so there each clip has
  // to be painted anew.
  if (Superposition != spInsertIn || Selections.empty()) return;
  NeedRedraw = true;
  for (auto& clip : Selections) clip->NeedRedraw = true;
}

// Gives the row's place within its group, or for a row without a group the number of rows before
// it in Param->Items, with groups left out and grouped rows counted. It is -1 without a hub or if
// the row is not found.
int TVEKLine3::GetIndexInGroup() const {
  if (!Param) return -1;
  if (Group) {
    for (int i = 0; i < Group->LineCount; ++i)
      if (Group->GetLine(i) == this) return i;
    return -1;
  }
  int index = 0;
  for (const TVEKBaseLine3* item : Param->Items) {
    if (item == this) return index;
    if (item->Kind == 0) ++index;
  }
  return -1;
}

void TVEKLine3::SetSelected(bool value) {
  if (value == Selected) return;
  TVEKBaseLine3::SetSelected(value);
}

void TVEKLine3::SetEnabled(bool value) {
  if (value != Enabled) {
    Enabled = value;
    // The skin pieces depend on Enabled, so the cached picture no longer fits.
    SkinPicture = QImage();
    for (auto& control : Controls)
      if (control) control->setEnabled(value);
    for (auto& clip : Selections) clip->SetEnabled(value);
  }
  RedrawMe();
}

void TVEKLine3::SetFont(const QFont* font) {
  TVEKBaseLine3::SetFont(font);
  for (auto& clip : Selections) clip->SetFont(font);
}

void TVEKLine3::SetShowHint(bool value) {
  ShowHint = value;
  for (auto& clip : Selections) clip->SetShowHint(value);
}

void TVEKLine3::GetSkinData() {
  const int before = SkinIndex;
  TVEKBaseLine3::GetSkinData();
  // Clips reload their skin only if something changed. The owner's skin is compared as well, since
  // a new skin may give the same index as the old one.
  if (SkinIndex == before && OwnerSkin() == SkinOfClips) return;
  SkinOfClips = OwnerSkin();
  for (auto& clip : Selections) clip->GetSkinData();
}

// ---- painting ---------------------------------------------------------------------------------------------------

TRect TVEKLine3::GetRectForPaint() {
  const auto* entry = SkinEntry<TVEKLineSkinData>();
  return TRect(DrawRect.Left + HeadOffset, DrawRect.Top - (entry ? entry->DrawOffset : 0), DrawRect.Right,
               DrawRect.Bottom);
}

void TVEKLine3::DrawItem(QImage& bitmap, QPainter& graphics) {
  if (!DefaultDraw) return;
  // The picture begins at the row's indent, so the head is narrower in it by HeadOffset.
  const int head = WidthHead() - HeadOffset;
  const auto* entry = SkinEntry<TVEKLineSkinData>();
  TspSkinData* skin = OwnerSkin();
  const QSize size = ViewSize(bitmap);
  // There are three ways to paint the background: a plain face when the skin or its picture is
  // missing, the cached picture, or the skin pieces, which fill the cache. Caption and clips
  // follow in each case and are not part of the cache.
  if (!entry || !skin || skin->Picture(entry->PictureIndex).isNull()) {
    const TRect headRect(0, 0, head, size.height());
    graphics.fillRect(headRect.ToQRect(), ToQColor(clBtnFace));
    DrawEdgeRect(graphics, clBtnShadow, true, headRect);
    const TRect body(head, 0, size.width(), size.height());
    TColor face = clBtnFace;
    if (Selected)
      face = VEKUTILS::ColorChannelsChange(face, 90);
    else if (Enabled)
      face = VEKUTILS::ColorChannelsChange(face, 30);
    graphics.fillRect(body.ToQRect(), ToQColor(face));
    DrawEdgeRect(graphics, clBtnShadow, true, body);
  } else if (!SkinPicture.isNull()) {
    graphics.drawImage(0, 0, SkinPicture);
  } else {
    DrawSkinZones(bitmap, graphics);
  }
  DrawInternalArea(bitmap, graphics, TRect(WidthHead(), 0, size.width(), size.height()));
}

void TVEKLine3::DrawSkinZones(QImage& bitmap, QPainter& graphics) {
  // Relies on DrawItem having checked that both the entry and the owner's skin exist.
  const auto* entry = SkinEntry<TVEKLineSkinData>();
  const QImage picture = OwnerSkin()->Picture(entry->PictureIndex);
  const int head = WidthHead() - HeadOffset;
  const QSize size = ViewSize(bitmap);
  const int width = size.width(), height = size.height();
  auto pick = [&](const TRect& disabled, const TRect& selected, const TRect& normal) {
    if (!Enabled && !entry->DisabledRect.IsEmpty()) return disabled;
    if (Selected && !entry->ActivedRect.IsEmpty()) return selected;
    return entry->SkinRect.IsEmpty() ? TRect() : normal;
  };
  // A zone outside the cursor range takes its own picture when the skin has one; else the body covers it.
  TRect body(head, 0, width, height);
  const bool hub = Param && Param->HubBound();
  const double minCursor = hub ? Hub(3, 9.0) : -1;
  // A negative limit means there is none. With a head of 100 and a limit 40 pixels along the axis,
  // the left zone is 100..140 and the body starts at 140.
  if (minCursor >= 0) {
    const double pixel = Hub(4, minCursor);
    if (pixel > 0) {
      const TRect zone(head, 0, std::min(Trunc(head + pixel), width), height);
      const TRect piece = pick(entry->DisLeftLineRect, entry->SelLeftLineRect, entry->LeftLineRect);
      if (piece.Width() > 0) {
        DrawSkinRect(picture, graphics, zone, piece, entry->LLLTPoint, entry->LLRBPoint);
        body.Left = zone.Right;
      }
    }
  }
  const double maxCursor = hub ? Hub(3, 10.0) : -1;
  if (maxCursor >= 0) {
    const double pixel = std::max(0.0, Hub(4, maxCursor));
    if (width > pixel) {
      // With the limit at pixel 300, a head of 100 and a width of 500, the right zone is 400..500
      // and the body ends at 400.
      const TRect zone(Trunc(head + pixel), 0, width, height);
      const TRect piece = pick(entry->DisRightLineRect, entry->SelRightLineRect, entry->RightLineRect);
      if (piece.Width() > 0) {
        DrawSkinRect(picture, graphics, zone, piece, entry->RLLTPoint, entry->RLRBPoint);
        body.Right = zone.Left;
      }
    }
  }
  TRect source = entry->SkinRect;
  if (!Enabled && !entry->DisabledRect.IsEmpty())
    source = entry->DisabledRect;
  else if (Selected && !entry->ActivedRect.IsEmpty())
    source = entry->ActivedRect;
  // Without a body picture the head is not painted either, and the cache stays empty.
  if (entry->SkinRect.IsEmpty()) return;
  DrawSkinRect(picture, graphics, body, source, entry->ClRect, entry->LTPoint, entry->RTPoint, entry->LBPoint,
               entry->RBPoint);
  TRect headPiece;
  if (!Enabled && !entry->HeaderDisabledRect.IsEmpty())
    headPiece = entry->HeaderDisabledRect;
  else if (Selected)
    headPiece = !entry->HeaderSelectedRect.IsEmpty() ? entry->HeaderSelectedRect
                : !entry->HeaderRect.IsEmpty()       ? entry->HeaderRect
                                                     : entry->SkinRect;
  else
    headPiece = !entry->HeaderRect.IsEmpty() ? entry->HeaderRect : entry->SkinRect;
  const TRect headArea(0, 0, head, height);
  if (headPiece == entry->SkinRect)  // a skin without head pictures: the head takes the body's look
    DrawSkinRect(picture, graphics, headArea, headPiece, entry->ClRect, entry->LTPoint, entry->RTPoint,
                 entry->LBPoint, entry->RBPoint);
  else
    DrawSkinRect(picture, graphics, headArea, headPiece, entry->HeaderClientRect, entry->LTHPoint, entry->RTHPoint,
                 entry->LBHPoint, entry->RBHPoint);
  // Copied before DrawInternalArea adds caption and clips, so that later paints can reuse the
  // background while the clips change.
  SkinPicture = bitmap.copy();
}

void TVEKLine3::DrawInternalArea(QImage& bitmap, QPainter& graphics, const TRect& r) {
  const int head = WidthHead() - HeadOffset;
  if (head >= r.Right) return;
  DrawAlignText(&graphics, Caption, r, GetFont(), TLTextAlign, ToQColor(clBtnText));
  for (auto& clip : Selections) {
    // The first pass paints each clip at full opacity, so its own value is set aside and put back
    // afterwards.
    const float own = clip->Transparent;
    clip->Transparent = 1.0f;
    clip->Draw(&bitmap, &graphics);
    clip->Transparent = own;
  }
  if (Superposition != spInsertIn) return;
  // Crossing clips show through each other; the row's current clip stays on top.
  for (auto& clip : Selections)
    if (!(Selected && clip.get() == SelectSelection)) clip->Draw(&bitmap, &graphics);
  // Painted last so that it covers the clips it crosses; the loop above has left it out for this.
  if (Selected && SelectSelection) SelectSelection->Draw(&bitmap, &graphics);
}
