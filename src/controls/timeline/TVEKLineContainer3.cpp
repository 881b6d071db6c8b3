/*
 * Keeps a timeline's rows, both lines and group headers, in one flat list where a group's lines
 * directly follow their header, and keeps their rectangles, indices and selection consistent.
 * Structural edits change the list, let RenameGroup rebuild the index maps from each header's
 * LineCount, restore the pinned area through SetFixedLines, then move the rows below with
 * ChangePosY. Rows share one Param object and report back through callbacks wired here.
 * BeginUpdate and EndUpdate bracket changes to many rows. Rectangles are in widget coordinates, so
 * scrolling shifts the rows themselves, except the first FixedCount ones.
 */
#include "controls/timeline/TVEKLineContainer3.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "controls/timeline/TrackCursors.h"
#include "platform/CursorTable.h"
#include "platform/skin/TspSkinScrollBar.h"

namespace {

// Kind is the type tag behind the casts: 0 is a line, 1 a group header, and 2, met on drawn items
// elsewhere, a clip. A null row gives null, so the result of a lookup can be passed straight in.
TVEKLine3* AsLine(TVEKBaseLine3* row) { return row && row->Kind == 0 ? static_cast<TVEKLine3*>(row) : nullptr; }
TVEKLineGroup3* AsGroup(TVEKBaseLine3* row) {
  return row && row->Kind == 1 ? static_cast<TVEKLineGroup3*>(row) : nullptr;
}

}  // namespace

TVEKLineContainer3::TVEKLineContainer3(QWidget* parent)
    : TspSkinControl(parent), Param(std::make_unique<TVEKTimeLineParam3>()) {
  // The rows keep a raw pointer to this Param and reach the container through its callbacks, so
  // Param has to outlive every row.
  Param->Owner = this;
  Param->Sender = this;
  Param->OnItemVisibleChange = [this](TVEKDrawItem3* item) { SetVisibleItem(item); };
  Param->OnSelectItem = [this](QObject* sender, TVEKDrawItem3* item) { SelectItemInContainer(sender, item); };
  Param->OnCheckAlign = [this](double& s, double& e, int key, short kind, bool startFirst, TVEKSelection3* clip) {
    return CheckAlign(s, e, key, kind, startFirst, clip);
  };
  Param->DrawMoveRectIfSelectChange = true;
  Param->UseLBoundWhenMoveSelection = true;
  Param->UseRBoundWhenMoveSelection = true;
  Param->AlignToCursor = false;
  Param->LineHeight = 60;
  Param->GroupHeight = 20;
  Param->HeadWidth = 81;
  Param->LeftParagraph = 5;
  Param->HeadStyle = lhtNone;
  // The move cursor starts at the right edge of the line heads; SetLineHeadWidth later shifts it
  // by the same amount as the heads.
  MoveCursorPos = Param->HeadWidth;
  CanvasFont = font();
  AltKeyDown = [] { return VirtualKeys::IsKeyDown(VK_MENU); };
  connect(&Timer, &QTimer::timeout, this, &TVEKLineContainer3::TimerTick);
  RegisterTrackCursors();
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt delivers mouse moves only while a button is held.
  setMouseTracking(true);
  // Qt no longer clears the background before painting, so the paint code has to cover the whole
  // widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TVEKLineContainer3::~TVEKLineContainer3() {
  // The outward callbacks are dropped before Clear deletes the rows, so nothing that happens
  // during teardown can call through them.
  OnLayoutChange = nullptr;
  Param->GetParentParametr = nullptr;
  Param->GetParentColor = nullptr;
  Timer.stop();
  // The rows go here, in the destructor body, while Param and the other members they point to
  // still exist.
  Clear();
}

// ---- helpers ----------------------------------------------------------------------------------------------------

TColor TVEKLineContainer3::Color(int code, int value) const {
  return Param->GetParentColor ? Param->GetParentColor(code, value) : clBtnFace;
}

bool TVEKLineContainer3::IsLine(int g) const { return g >= 0 && g < GetItemCount() && Items()[g]->Kind == 0; }
bool TVEKLineContainer3::IsGroup(int g) const { return g >= 0 && g < GetItemCount() && Items()[g]->Kind == 1; }

// Looks only at the group's Expanded flag, not at Visible. Headers and ungrouped lines count as
// expanded; ItemIsVisible is the test that combines both conditions.
bool TVEKLineContainer3::RowExpanded(const TVEKBaseLine3* row) const {
  if (row->Kind != 0) return true;
  const auto* group = static_cast<const TVEKLine3*>(row)->Group;
  return !group || group->Expanded;
}

// Gives the global index of the last row in the block starting at g: a header at 4 with 3 lines
// gives 7, capped at the last row. For a line or an invalid index it returns g itself.
int TVEKLineContainer3::BlockEnd(int g) const {
  if (const TVEKLineGroup3* group = AsGroup(GetItem(g))) return std::min(g + group->LineCount, GetItemCount() - 1);
  return g;
}

void TVEKLineContainer3::LayoutChanged() { FireEvent(OnLayoutChange, Sender()); }

// Marks the items stale as well as scheduling a repaint; a bare update() does only the latter.
void TVEKLineContainer3::Invalidate() {
  m_itemsStale = true;
  update();
}

void TVEKLineContainer3::SetCursorNumber(int number) {
  setProperty("Cursor", number);
  SetWidgetCursor(this, number);
}

// ---- settings ---------------------------------------------------------------------------------------------------

void TVEKLineContainer3::SetTransparent(float value) {
  // The sign is dropped and the value capped at 1, so -0.3 is stored as 0.3 and 2.5 as 1. The
  // lines receive this stored value, not the argument.
  Transparent = std::min(std::fabs(value), 1.0f);
  for (TVEKBaseLine3* row : Items())
    if (TVEKLine3* line = AsLine(row)) line->SetTransparent(Transparent);
}

void TVEKLineContainer3::SetSuperPosition(TVEKTLSuperposition value) {
  if (value == Superposition) return;
  Superposition = value;
  for (TVEKBaseLine3* row : Items())
    if (TVEKLine3* line = AsLine(row)) {
      line->Superposition = value;
      line->RedrawMe();
    }
}

void TVEKLineContainer3::SetHeadStyle(TVEKTLLineHeadType value) {
  if (value == Param->HeadStyle) return;
  Param->HeadStyle = value;
  for (TVEKBaseLine3* row : Items())
    if (TVEKLine3* line = AsLine(row)) line->RedrawMe();
}

void TVEKLineContainer3::SetCaption(const QString& value) {
  Caption = value;
  Invalidate();
}

void TVEKLineContainer3::SetTLTextAlign(TJIXAlignStyle value) {
  if (value == TLTextAlign) return;
  TLTextAlign = value;
  Invalidate();
}

void TVEKLineContainer3::SetShowHint(bool value) {
  if (value == ShowHint) return;
  ShowHint = value;
  for (TVEKBaseLine3* row : Items()) row->SetShowHint(value);
}

void TVEKLineContainer3::SetFont(const QFont& value) {
  CanvasFont = value;
  setFont(value);
  for (TVEKBaseLine3* row : Items()) row->SetFont(&CanvasFont);
  Invalidate();
}

// Changes only the default height that InsertLine gives to new lines. Rows already in the list
// keep their own Height.
void TVEKLineContainer3::SetLineHeight(int value) {
  if (value < 0 || value == Param->LineHeight) return;
  Param->LineHeight = value;
}

void TVEKLineContainer3::SetGroupHeight(int value) {
  if (value < 0 || value == Param->GroupHeight) return;
  Param->GroupHeight = value;
}

void TVEKLineContainer3::SetLeftParagraph(int value) {
  if (value < 0 || value == Param->LeftParagraph) return;
  for (TVEKBaseLine3* row : Items()) row->SetParagraph(value);
  Param->LeftParagraph = value;
}

// Lines report head width changes back to this method. Param->HeadWidth is set before the loop, so
// a line that reports the same value again is stopped by the first test instead of recursing.
void TVEKLineContainer3::SetLineHeadWidth(int value) {
  if (value == Param->HeadWidth) return;
  // Keeps the cursor's distance from the head edge: when the width goes from 81 to 100, a cursor
  // at 200 moves to 219.
  MoveCursorPos += value - Param->HeadWidth;
  Param->HeadWidth = value;
  for (TVEKBaseLine3* row : Items())
    if (TVEKLine3* line = AsLine(row)) line->ChangeHeadWidth(value);
  FireEvent(OnHeadWidthChange, static_cast<QObject*>(this), value);
  Invalidate();
}

void TVEKLineContainer3::SetEnabled(bool value) {
  setEnabled(value);
  for (TVEKBaseLine3* row : Items()) row->SetEnabled(value);
  if (Items().empty()) Invalidate();
}

void TVEKLineContainer3::SetReindexSelection(bool value) {
  ReindexSelection = value;
  SetPropertys();
}

void TVEKLineContainer3::SetVScrollBar(TspSkinScrollBar* bar) {
  VScrollBar = bar;
  if (!bar) return;
  // Adopts the bar's position without moving any row, so the next ScrollChange shifts the rows
  // only by the difference from here.
  VScrollPos = bar->Position();
  bar->OnChange = [this](QObject*) { ScrollChange(); };
}

// The argument counts top-level entries, whereas FixedCount counts rows. Every header found within
// the range extends it by its lines: 2 entries, the first a group of 3 lines, make 5 rows. The
// limit grows during the loop, so headers reached by the extension count too.
void TVEKLineContainer3::SetFixedLines(int value) {
  if (value < 0) return;
  int n = value;
  for (int i = 0; i < n && i < GetItemCount(); ++i)
    if (const TVEKLineGroup3* group = AsGroup(Items()[i])) n += group->LineCount;
  FixedCount = n;
  SetFixedHeight();
}

// Reverses SetFixedLines: 5 pinned rows that include a header with 3 lines give 2 entries. Callers
// read this before changing the list, because afterwards the row count would be applied to
// different rows.
int TVEKLineContainer3::GetFixedLines() const {
  if (FixedCount <= 0) return 0;
  int entries = FixedCount;
  for (int i = 0; i < FixedCount && i < GetItemCount(); ++i)
    if (const TVEKLineGroup3* group = AsGroup(Items()[i])) entries -= group->LineCount;
  return entries;
}

// ---- item wiring ------------------------------------------------------------------------------------------------

void TVEKLineContainer3::SetItemProperty(TVEKBaseLine3* row) {
  row->Param = Param.get();
  row->TLTextAlign = TLTextAlign;
  row->SetFont(&CanvasFont);
  row->SetEnabled(isEnabled());
  row->SetShowHint(ShowHint);
  row->GetSkinData();
}

void TVEKLineContainer3::SetLineProperty(TVEKLine3* line) {
  SetItemProperty(line);
  line->SetTransparent(Transparent);
  line->Superposition = Superposition;
  line->ReindexSelection = ReindexSelection;
  line->ChangeHeadWidth(Param->HeadWidth);
  line->SetParagraph(Param->LeftParagraph);
  line->SetHeightParagraph();
}

void TVEKLineContainer3::SetGroupProperty(TVEKLineGroup3* group) { SetItemProperty(group); }

// The callbacks capture the container itself, so a row must not fire them once the container is
// gone.
void TVEKLineContainer3::SetItemEvent(TVEKBaseLine3* row) {
  row->OnRedraw = [this](TVEKDrawItem3* item) { DrawLine(item); };
  row->OnHeightChange = [this](QObject* sender, TVEKBaseLine3* line, int height) {
    ChangeLineHeigh(sender, line, height);
  };
}

void TVEKLineContainer3::SetLineEvent(TVEKLine3* line) {
  line->OnHeadWidthChange = [this](int width) { SetLineHeadWidth(width); };
  line->OnSelectionChange = [this](QObject* sender, TVEKTLSelChanging type, TVEKLine3* l, TVEKSelection3* clip,
                                   double s, double e, double fi, double fo) {
    SelectionChange(sender, type, l, clip, s, e, fi, fo);
  };
  line->OnSelectionChangeing = [this](QObject* sender, TVEKTLSelChanging type, TVEKLine3* l, TVEKSelection3* clip,
                                      double& s, double& e, double& fi, double& fo) {
    SelectionChangeing(sender, type, l, clip, s, e, fi, fo);
  };
  line->OnDeleteSelection = [this](TVEKSelection3* clip) { DeleteSelectionInLine(clip); };
  // The envelope handlers are copied at the time of wiring. Assigning a new handler to the
  // container later reaches existing lines only after SetEvents runs again.
  line->OnAddEnvelopePoint = OnAddEnvelopePoint;
  line->OnDeleteEnvelopePoint = OnDeleteEnvelopePoint;
  line->OnChangeEnvelopePoint = OnChangeEnvelopePoint;
  SetItemEvent(line);
  line->SetEvents();
}

void TVEKLineContainer3::SetGroupEvent(TVEKLineGroup3* group) {
  group->OnEnableGroup = [this](TVEKBaseLine3* g) { SetEnableGroup(g); };
  group->OnCollapseExpand = [this](int globalIndex, bool expand) { CollapseExpand(globalIndex, expand); };
  SetItemEvent(group);
}

// Pushes every shared setting to every row, so changing a single one, as SetReindexSelection does,
// also reapplies the others.
void TVEKLineContainer3::SetPropertys() {
  for (TVEKBaseLine3* row : Items()) {
    if (TVEKLine3* line = AsLine(row))
      SetLineProperty(line);
    else
      SetGroupProperty(static_cast<TVEKLineGroup3*>(row));
  }
}

void TVEKLineContainer3::SetEvents() {
  for (TVEKBaseLine3* row : Items()) {
    if (TVEKLine3* line = AsLine(row))
      SetLineEvent(line);
    else
      SetGroupEvent(static_cast<TVEKLineGroup3*>(row));
  }
}

// ---- rows -------------------------------------------------------------------------------------------------------

TVEKLine3* TVEKLineContainer3::InsertLine(TVEKLineGroup3* group, int index) {
  auto* line = new TVEKLine3;
  SetLineProperty(line);
  line->Height = Param->LineHeight;
  line->DrawRect = TRect(0, 0, 0, Param->LineHeight);
  InsertLine(group, index, line);
  return line;
}

// Takes ownership of the line once it is in the list; Delete and Clear destroy it. The index
// counts within the group, or among the top-level entries when group is null. A group that is not
// at its GlobalIndex in this container is refused and the line is left untouched.
void TVEKLineContainer3::InsertLine(TVEKLineGroup3* group, int index, TVEKLine3* line) {
  if (!line) return;
  if (group && (group->GlobalIndex < 0 || GetItem(group->GlobalIndex) != group)) return;
  const int pinned = GetFixedLines();
  // The position comes from the maps as they were before the insertion, so it must be worked out
  // before the list changes.
  const int g = IndexInGroupToGlobalIndex(group, index);
  const bool bracketOpen = UpdateCount > 0;
  BeginUpdate();
  line->Param = Param.get();
  SetLineEvent(line);
  line->Group = group;
  line->LineToGroup(group ? group->Index : -1);
  line->GlobalIndex = g;
  if (group) {
    line->Visible = group->HideLineIfHideGroup ? group->Visible : true;
    line->ExpandCollapse(group->Expanded);
  }
  Items().insert(Items().begin() + g, line);
  // RenameGroup uses LineCount to decide how many rows belong to a header. Without raising it
  // first, the last line of the group would be treated as ungrouped.
  if (group) group->SetLineCount(group->LineCount + 1);
  RenameGroup();
  SetFixedLines(pinned);
  const int height = line->Height;
  if (RowExpanded(line))
    line->SetDrawRect(RectForNewLine(g, line), false);
  else
    line->SetDrawRect(group->DrawRect, false);
  if (ItemIsVisible(line) && RowExpanded(line) && g < GetItemCount() - 1)
    ChangePosY(g + 1, GetItemCount() - 1, height, true);
  SetFixedHeight();
  LayoutChanged();
  EndUpdate();
  // The new line was not in the list when the outer bracket opened, so it gets its own BeginUpdate
  // to match the EndUpdate the outer bracket will send to all rows.
  if (bracketOpen) line->BeginUpdate();
  Invalidate();
}

TVEKLine3* TVEKLineContainer3::AddLine(TVEKLineGroup3* group) {
  // Without a group the item count is at least the number of top-level entries, so the index
  // resolves to the end of the list. RenameGroup leaves the line ungrouped there even when the row
  // before it belongs to a group.
  return InsertLine(group, group ? group->LineCount : GetItemCount());
}

TVEKLineGroup3* TVEKLineContainer3::InsertGroup(int index) {
  auto* group = new TVEKLineGroup3;
  group->Param = Param.get();
  group->Height = Param->GroupHeight;
  group->DrawRect = TRect(0, 0, 0, Param->GroupHeight);
  InsertGroup(index, group);
  SetGroupProperty(group);
  SetGroupEvent(group);
  return group;
}

// The index counts top-level entries, so a header cannot land between another group's lines unless
// the maps are out of date.
void TVEKLineContainer3::InsertGroup(int index, TVEKLineGroup3* group) {
  if (!group) return;
  const int g = DrawIndexToGlobalIndex(index);
  const int pinned = GetFixedLines();
  group->Param = Param.get();
  group->GlobalIndex = g;
  Items().insert(Items().begin() + g, group);
  group->SetDrawRect(RectForNewLine(g, group), false);
  SetGroupEvent(group);
  RenameGroup();
  SetFixedLines(pinned);
  if (group->Visible && g < GetItemCount() - 1) ChangePosY(g + 1, GetItemCount() - 1, group->Height, true);
  LayoutChanged();
  Invalidate();
}

TVEKLineGroup3* TVEKLineContainer3::AddGroup() { return InsertGroup(GetItemCount()); }

// Clears the container's pointers to clips of this line. It must run before the line is deleted,
// because the tests read each clip's Line().
void TVEKLineContainer3::ForgetClipsOf(TVEKLine3* line) {
  if (SelectSelection && SelectSelection->Line() == line) SelectSelection = nullptr;
  if (DraggedSelection && DraggedSelection->Line() == line) DraggedSelection = nullptr;
  if (HintItem && HintItem->Kind == 2 && static_cast<TVEKSelection3*>(HintItem)->Line() == line) HintItem = nullptr;
}

void TVEKLineContainer3::ForgetRow(TVEKBaseLine3* row) {
  if (ActivedItem == row) ActivedItem = nullptr;
  if (PressedItem == row) PressedItem = nullptr;
  // The drop mark belongs to the drop line, so both are reset together.
  if (DropLine == row) {
    DropLine = nullptr;
    DropRectShown = false;
  }
  if (HighlightedGroup == row) HighlightedGroup = nullptr;
  if (HintItem == row) HintItem = nullptr;
}

// Removes and destroys a row and subtracts from dy the height it took up on screen; the caller
// then moves the rows below by dy. A visible, expanded group with a 20 high header and two visible
// lines of 60 changes dy by -140. Indices and maps are stale until the caller runs RenameGroup.
void TVEKLineContainer3::Delete(int globalIndex, int& dy, bool withLines) {
  TVEKBaseLine3* row = GetItem(globalIndex);
  if (!row) return;
  if (TVEKLineGroup3* group = AsGroup(row)) {
    if (withLines) {
      // Each erase slides the next line into globalIndex + 1, so the same position is read every
      // time. The header stays alive throughout because the visibility tests read it through the
      // line's Group.
      for (int i = 0; i < group->LineCount && globalIndex + 1 < GetItemCount(); ++i) {
        TVEKLine3* line = AsLine(Items()[globalIndex + 1]);
        if (!line) break;
        if (ItemIsVisible(line) && RowExpanded(line)) dy -= line->Height;
        ForgetClipsOf(line);
        ForgetRow(line);
        Items().erase(Items().begin() + globalIndex + 1);
        // The row has already left the list, so a redraw requested during its destruction must not
        // reach DrawLine.
        line->OnRedraw = nullptr;
        delete line;
      }
      group->LineCount = 0;
    }
    --GroupCount;
  } else if (TVEKLine3* line = AsLine(row)) {
    if (line->Group) line->Group->SetLineCount(line->Group->LineCount - 1);
    ForgetClipsOf(line);
  }
  if (ItemIsVisible(row) && RowExpanded(row)) dy -= row->Height;
  ForgetRow(row);
  Items().erase(Items().begin() + globalIndex);
  row->OnRedraw = nullptr;
  delete row;
}

void TVEKLineContainer3::DeleteLine(int lineIndex) {
  const int g = LineIndexToGlobalIndex(lineIndex);
  if (g < 0) return;
  // The pinned entries are counted before the row goes: counted afterwards, the rows that slide into the pinned
  // range would become pinned too.
  int pinned = GetFixedLines();
  // Only an ungrouped line is an entry of its own. With a pinned group of 3 lines plus one pinned
  // line, deleting a grouped line keeps 2 entries, and SetFixedLines turns them into 4 rows
  // instead of 5.
  if (IsPinned(g) && !AsLine(Items()[g])->Group) --pinned;
  int dy = 0;
  Delete(g, dy, false);
  // The bracket opens after the row is gone, so BeginUpdate and EndUpdate reach the same set of
  // rows.
  BeginUpdate();
  RenameGroup();
  SetFixedLines(std::max(pinned, 0));
  ChangePosY(g, GetItemCount() - 1, dy, true);
  EndUpdate();
  LayoutChanged();
  Invalidate();
}

void TVEKLineContainer3::DeleteGroup(int groupIndex, bool withLines) {
  const int g = GroupIndexToGlobalIndex(groupIndex);
  if (g < 0) return;
  const int pinned = GetFixedLines();
  TVEKLineGroup3* group = AsGroup(Items()[g]);
  // Lines that stay were hidden under a collapsed header; as ungrouped lines they are shown again.
  const bool restack = !withLines && group->LineCount > 0 && (!group->Expanded || !group->Visible);
  if (restack)
    for (int i = 0; i < group->LineCount; ++i)
      if (TVEKLine3* line = AsLine(GetItem(g + 1 + i))) line->ExpandCollapse(true);
  int dy = 0;
  Delete(g, dy, withLines);
  BeginUpdate();
  // Lines that stay still point at the deleted header until RenameGroup clears their Group, so it
  // has to come before any layout work that tests visibility.
  RenameGroup();
  SetFixedLines(pinned);
  if (restack) {
    // Shifting by one distance is not enough here: the lines had no place of their own under the
    // collapsed or hidden header and need to be stacked anew.
    RestackFrom(g);
  } else {
    ChangePosY(g, GetItemCount() - 1, dy, true);
  }
  EndUpdate();
  LayoutChanged();
  Invalidate();
}

// Moves the line to the end of the group. Returns 0 on success and -1 when either index names no
// row.
int TVEKLineContainer3::AddLineToGroup(int lineIndex, int groupIndex) {
  if (groupIndex >= GroupCount) return -1;
  TVEKLine3* line = GetLine(lineIndex);
  TVEKLineGroup3* group = GetGroup(groupIndex);
  if (!line || !group) return -1;
  MoveLine(line, group, group->LineCount);
  LayoutChanged();
  Invalidate();
  return 0;
}

// Destroys all rows from the back, so a group's lines go before their header. The number of pinned
// entries survives: 2 entries covering 5 rows leave FixedCount at 2, ready for the rows added
// next.
void TVEKLineContainer3::Clear() {
  const int pinned = GetFixedLines();
  while (!Items().empty()) {
    TVEKBaseLine3* row = Items().back();
    Items().pop_back();
    row->OnRedraw = nullptr;
    delete row;
  }
  GuideMarkers.Clear();
  GroupCount = 0;
  DraggedSelection = nullptr;
  SelectSelection = nullptr;
  ActivedItem = nullptr;
  PressedItem = nullptr;
  HighlightedGroup = nullptr;
  HintItem = nullptr;
  DropLine = nullptr;
  DropRectShown = false;
  RenameGroup();
  SetFixedLines(pinned);
  Invalidate();
}

TVEKBaseLine3* TVEKLineContainer3::GetItem(int g) const {
  return g >= 0 && g < GetItemCount() ? Items()[g] : nullptr;
}

TVEKLine3* TVEKLineContainer3::GetLine(int lineIndex) const {
  return AsLine(GetItem(LineIndexToGlobalIndex(lineIndex)));
}

TVEKLineGroup3* TVEKLineContainer3::GetGroup(int groupIndex) const {
  return AsGroup(GetItem(GroupIndexToGlobalIndex(groupIndex)));
}

TVEKLine3* TVEKLineContainer3::GetActivedLine() const { return AsLine(ActivedItem); }

TVEKLineGroup3* TVEKLineContainer3::GetActivedGroup() const {
  if (TVEKLineGroup3* group = AsGroup(ActivedItem)) return group;
  const TVEKLine3* line = AsLine(ActivedItem);
  return line ? line->Group : nullptr;
}

// Tells whether a row takes up space in the layout. A line needs a visible, expanded group, with
// one exception: if the header is hidden and HideLineIfHideGroup is off, its lines show even when
// the group is collapsed.
bool TVEKLineContainer3::ItemIsVisible(const TVEKBaseLine3* row) const {
  if (!row || !row->Visible) return false;
  if (row->Kind != 0) return true;
  const TVEKLineGroup3* group = static_cast<const TVEKLine3*>(row)->Group;
  return !group || (group->Visible && group->Expanded) || (!group->Visible && !group->HideLineIfHideGroup);
}

// Searches strictly after g; a negative g starts at the first row. GetPreviosVisibleItem mirrors
// this, and an index past the end starts it at the last row.
TVEKBaseLine3* TVEKLineContainer3::GetNextVisibleItem(int g) const {
  for (int i = g < 0 ? 0 : g + 1; i < GetItemCount(); ++i)
    if (ItemIsVisible(Items()[i])) return Items()[i];
  return nullptr;
}

TVEKBaseLine3* TVEKLineContainer3::GetPreviosVisibleItem(int g) const {
  for (int i = std::min(g >= GetItemCount() ? GetItemCount() - 1 : g - 1, GetItemCount() - 1); i >= 0; --i)
    if (ItemIsVisible(Items()[i])) return Items()[i];
  return nullptr;
}

TVEKBaseLine3* TVEKLineContainer3::GetNextVisibleItem(TVEKBaseLine3* row) const {
  return row ? GetNextVisibleItem(std::max(row->GlobalIndex, 0)) : nullptr;
}

TVEKBaseLine3* TVEKLineContainer3::GetPreviosVisibleItem(TVEKBaseLine3* row) const {
  return row ? GetPreviosVisibleItem(std::min(row->GlobalIndex, GetItemCount() - 1)) : nullptr;
}

// ---- index maps -------------------------------------------------------------------------------------------------

void TVEKLineContainer3::RenameGroup() {
  m_lineGlobal.clear();
  m_groupGlobal.clear();
  m_topLevel.clear();
  const int count = GetItemCount();
  int groups = 0;
  int pos = 0;
  while (pos < count) {
    TVEKBaseLine3* item = Items()[pos];
    item->GlobalIndex = pos;
    m_topLevel.push_back(pos);
    if (TVEKLineGroup3* group = AsGroup(item)) {
      group->Index = groups;
      m_groupGlobal.push_back(pos);
      int j = 1;
      for (; j <= group->LineCount && pos + j < count; ++j) {
        TVEKLine3* line = AsLine(Items()[pos + j]);
        if (!line) break;
        line->GlobalIndex = pos + j;
        if (line->Group != group) {
          line->Group = group;
          line->NeedRedraw = true;
        }
        // Line indices skip the headers. With a header at 0, two lines, and a second header at 3,
        // the line at 4 gets 3 + 1 - 1 - 1 = 2, because one group precedes its own header.
        line->Index = pos + j - groups - 1;
        m_lineGlobal.push_back(pos + j);
      }
      // If fewer lines follow than the header claims, the count is cut to those found; the scan
      // stops at the next header or the end of the list.
      group->LineCount = j - 1;
      ++groups;
      pos += j;
      continue;
    }
    TVEKLine3* line = AsLine(item);
    line->Index = pos - groups;
    m_lineGlobal.push_back(pos);
    // A line outside every block that still has a Group has just lost it, so it is detached and
    // expanded; no header remains that could open it.
    if (line->Group) {
      line->LineToGroup(-1);
      line->Group = nullptr;
      if (!line->Expanded) line->ExpandCollapse(true);
      line->NeedRedraw = true;
    }
    ++pos;
  }
  GroupCount = groups;
}

int TVEKLineContainer3::GlobalIndexToLineIndex(int g) const {
  const TVEKBaseLine3* row = GetItem(g);
  return row && row->Kind == 0 ? row->Index : -1;
}

int TVEKLineContainer3::LineIndexToGlobalIndex(int l) const {
  return l >= 0 && l < int(m_lineGlobal.size()) ? m_lineGlobal[l] : -1;
}

int TVEKLineContainer3::GlobalIndexToGroupIndex(int g) const {
  const TVEKBaseLine3* row = GetItem(g);
  return row && row->Kind == 1 ? row->Index : -1;
}

int TVEKLineContainer3::GroupIndexToGlobalIndex(int k) const {
  return k >= 0 && k < int(m_groupGlobal.size()) ? m_groupGlobal[k] : -1;
}

// Gives the insertion position for entry k. For a header at 4 with 3 lines, k = 1 gives 6, while k
// = 9 is capped at 8, just behind the last line. A negative k counts as 0.
int TVEKLineContainer3::IndexInGroupToGlobalIndex(const TVEKLineGroup3* group, int k) const {
  k = std::max(k, 0);
  if (group) return std::min(group->GlobalIndex + k + 1, group->GlobalIndex + group->LineCount + 1);
  return k < int(m_topLevel.size()) ? m_topLevel[k] : GetItemCount();
}

int TVEKLineContainer3::DrawIndexToGlobalIndex(int k) const {
  if (k <= 0) return 0;
  if (k >= GetItemCount()) return GetItemCount();
  return k < int(m_topLevel.size()) ? m_topLevel[k] : GetItemCount();
}

// ---- layout -----------------------------------------------------------------------------------------------------

int TVEKLineContainer3::PinnedBottom() const {
  for (int i = std::min(FixedCount, GetItemCount()) - 1; i >= 0; --i)
    if (ItemIsVisible(Items()[i])) return Items()[i]->DrawRect.Bottom;
  return 0;
}

// Finds the place for a row that is already in the list at index. Normally that is directly under
// the previous visible row.
TRect TVEKLineContainer3::RectForNewLine(int index, TVEKBaseLine3* row) const {
  const int height = row->Height;
  if (Items().empty()) return TRect(0, 0, width(), height);
  const TVEKBaseLine3* before = GetPreviosVisibleItem(index);
  auto below = [&] {
    const int top = before ? before->DrawRect.Bottom : 0;
    return TRect(0, top, width(), top + height);
  };
  const TVEKLine3* line = AsLine(const_cast<TVEKBaseLine3*>(row));
  const bool grouped = line && line->Group;
  if (grouped || (before && !IsPinned(before->GlobalIndex)) || index >= GetItemCount() - 1) return below();
  if (const TVEKBaseLine3* after = GetNextVisibleItem(index)) {
    // With no row before it, or only a pinned one, the previous bottom ignores scrolling. The new
    // row takes the top of the next visible row instead: with a pinned bottom of 60 and the next
    // row scrolled to -40, it goes to -40.
    const int top = after->DrawRect.Top;
    return TRect(0, top, width(), top + height);
  }
  return below();
}

// Moves the visible rows first to last by dy. Pinned rows ignore dy and are stacked under the
// previous visible row; hidden rows keep their old rectangle until they are shown again.
void TVEKLineContainer3::ChangePosY(int first, int last, int dy, bool markRepaint) {
  // Callers pass the row after the changed one, which may be past the end. With 5 rows, 5 and 4
  // are swapped to 4 and 5, and the bounds test then returns without moving anything.
  if (last < first && last >= 0) std::swap(first, last);
  if (first < 0 || last >= GetItemCount()) return;
  int previousBottom = -1;
  if (const TVEKBaseLine3* before = GetPreviosVisibleItem(first)) previousBottom = before->DrawRect.Bottom;
  bool firstUnpinnedSeen = false;
  for (int i = first; i <= last; ++i) {
    TVEKBaseLine3* row = Items()[i];
    if (!ItemIsVisible(row)) continue;
    TRect rect = row->DrawRect;
    if (IsPinned(i)) {
      const int top = previousBottom < 0 ? 0 : previousBottom;
      rect = TRect(rect.Left, top, rect.Right, top + rect.Height());
    } else {
      rect.Offset(0, dy);
      const bool firstUnpinned = !firstUnpinnedSeen && FixedCount > 0 && VScrollPos > 0 &&
                                 GetNextVisibleItem(FixedCount - 1) == row;
      firstUnpinnedSeen = true;
      if (firstUnpinned && rect.Top == PinnedBottom()) {
        // The rows under the pinned area start right under it, less the scrolled distance.
        int top = rect.Top - VScrollPos;
        for (int j = i; j < GetItemCount(); ++j) {
          TVEKBaseLine3* next = Items()[j];
          if (!ItemIsVisible(next)) continue;
          const int h = next->DrawRect.Height();
          next->SetDrawRect(TRect(next->DrawRect.Left, top, next->DrawRect.Right, top + h), false);
          if (markRepaint) next->NeedRedraw = true;
          top += h;
        }
        // The inner loop has placed every row to the end of the list, even beyond last, so
        // continuing would shift them a second time.
        break;
      }
    }
    if (rect != row->DrawRect) row->SetDrawRect(rect, false);
    if (markRepaint) row->NeedRedraw = true;
    previousBottom = rect.Bottom;
  }
  SetFixedHeight();
  m_itemsStale = true;
}

void TVEKLineContainer3::Scroll(int dy, int from) {
  // Hidden and collapsed rows move as well, and pinned rows never do, whatever from says.
  for (int i = std::max(from, FixedCount); i < GetItemCount(); ++i) {
    TVEKBaseLine3* row = Items()[i];
    TRect rect = row->DrawRect;
    rect.Offset(0, dy);
    row->SetDrawRect(rect, false);
  }
  SetFixedHeight();
}

void TVEKLineContainer3::SetFixedHeight() {
  const int count = GetItemCount();
  // Unpinned lines learn how much of the top is covered by pinned rows. Pinned lines get 0, and so
  // does every line when nothing or everything is pinned.
  const int value = FixedCount <= 0 || FixedCount >= count ? 0 : PinnedBottom();
  for (int i = 0; i < count; ++i)
    if (TVEKLine3* line = AsLine(Items()[i])) line->SetFixedHeight(IsPinned(i) ? 0 : value);
}

void TVEKLineContainer3::ChangeLineHeigh(QObject* sender, TVEKBaseLine3* row, int newHeight) {
  if (!row || row->GlobalIndex < 0) return;
  const bool shown = ItemIsVisible(row) && RowExpanded(row);
  if (row->Kind == 1 || shown) {
    // Measured against the drawn rectangle before it is replaced, since this is the distance the
    // rows below have to move.
    const int difference = newHeight - row->DrawRect.Height();
    TRect rect = row->DrawRect;
    rect.Bottom = rect.Top + newHeight;
    row->SetDrawRect(rect, false);
    row->Height = newHeight;
    row->NeedRedraw = true;
    if (shown && difference != 0) ChangePosY(row->GlobalIndex + 1, GetItemCount() - 1, difference, true);
  } else {
    // A line that is not shown only remembers its height; its rectangle may be the header's. The
    // height is used when the line is next placed.
    row->Height = newHeight;
  }
  LayoutChanged();
  FireEvent(OnLineResize, sender, row, newHeight);
  Invalidate();
}

// Adjusts the layout after Visible has changed, so row->Visible already holds the new state. Clips
// and rows not in this list are ignored.
void TVEKLineContainer3::SetVisibleItem(TVEKDrawItem3* item) {
  if (!item || item->Kind == 2) return;
  auto* row = static_cast<TVEKBaseLine3*>(item);
  const int g = row->GlobalIndex;
  if (g < 0 || GetItem(g) != row) return;
  BeginUpdate();
  if (PressedItem == row) PressedItem = nullptr;
  const bool shown = row->Visible;
  const int last = GetItemCount() - 1;
  if (TVEKLine3* line = AsLine(row)) {
    const bool expanded = RowExpanded(line);
    if (shown) line->SetDrawRect(expanded ? RectForNewLine(g, line) : line->Group->DrawRect, false);
    if (expanded && (shown ? ItemIsVisible(line) : true) && g < last)
      ChangePosY(g + 1, last, shown ? line->Height : -line->Height, true);
  } else if (TVEKLineGroup3* group = AsGroup(row)) {
    const int header = group->Height;
    if (shown) group->SetDrawRect(RectForNewLine(g, group), false);
    const int end = BlockEnd(g);
    if (group->HideLineIfHideGroup) {
      // Only the header's height is moved here; the lines are switched one by one below, and their
      // heights are not part of this shift.
      if (end < last) ChangePosY(end + 1, last, shown ? header : -header, true);
      for (int i = 0; i < group->LineCount; ++i)
        if (TVEKBaseLine3* line = group->GetLine(i)) line->SetVisible(shown);
    } else {
      if (g < last) ChangePosY(g + 1, last, shown ? header : -header, true);
      int sum = 0;
      for (int i = 0; i < group->LineCount; ++i) {
        auto* line = AsLine(group->GetLine(i));
        if (!line) continue;
        if (!group->Expanded) {
          // Lines of a collapsed group lie under its header; without the header they need their own place.
          line->ExpandCollapse(!shown);
          if (line->Visible) {
            // Each line is placed under the previous visible one, so the lines must be handled in
            // list order.
            line->SetDrawRect(shown ? group->DrawRect : RectForNewLine(g + 1 + i, line), false);
            sum += line->Height;
          }
        }
        line->HeadOffset = shown ? line->Paragraph : 0;
        line->LineToGroup(group->Index);
        line->RedrawMe();
      }
      // Hiding a collapsed 20 high header over two visible lines of 60 first moves the following
      // rows by -20 and then by +120, a net 100 down.
      if (sum && end < last) ChangePosY(end + 1, last, shown ? -sum : sum, true);
    }
  }
  SetFixedHeight();
  LayoutChanged();
  EndUpdate();
  Invalidate();
}

// Opens or closes a group by placing its visible lines under the header, or all on the header's
// rectangle, and then moving everything after the block. A handler of OnGroupExpanding can refuse
// by clearing accept; nothing has changed at that point.
void TVEKLineContainer3::CollapseExpand(int globalIndex, bool expand) {
  TVEKLineGroup3* group = AsGroup(GetItem(globalIndex));
  if (!group) return;
  bool accept = true;
  FireEvent(OnGroupExpanding, Sender(), group, !group->Expanded, accept);
  if (!accept) return;
  BeginUpdate();
  // The pinned area as it was: rows scrolled under it come back into view when it shrinks.
  const int pinnedBottomBefore = PinnedBottom();
  const TRect header = group->DrawRect;
  int lastBottom = header.Bottom;
  bool placed = false;
  for (int i = 0; i < group->LineCount; ++i) {
    auto* line = AsLine(group->GetLine(i));
    if (!line) continue;
    line->ExpandCollapse(expand);
    if (!line->Visible || !group->Visible) continue;
    if (expand) {
      line->SetDrawRect(TRect(header.Left, lastBottom, header.Right, lastBottom + line->Height), false);
      lastBottom += line->Height;
    } else {
      line->SetDrawRect(header, false);
    }
    line->NeedRedraw = true;
    placed = true;
  }
  const int end = BlockEnd(globalIndex);
  TVEKBaseLine3* next = GetNextVisibleItem(end);
  if (next && placed) {
    const int oldTop = next->DrawRect.Top;
    const bool pinnedGroup = IsPinned(globalIndex);
    // Under a pinned group, the first unpinned row must stay scrolled. With lines ending at 140
    // and VScrollPos 30 it goes to 110; from an old top of -10, all following rows move by 120.
    const int target = lastBottom - (pinnedGroup && !IsPinned(next->GlobalIndex) ? VScrollPos : 0);
    ChangePosY(next->GlobalIndex, GetItemCount() - 1, target - oldTop, true);
    SetFixedHeight();
    LayoutChanged();
    if (!expand) {
      // For an unpinned group the limit is the top edge of the widget, so the view jumps back to
      // the start only if the next row was above it.
      const int b = pinnedGroup ? pinnedBottomBefore : 0;
      if (oldTop < b && oldTop >= header.Bottom && VScrollBar) VScrollBar->SetPosition(0);
    }
  } else {
    LayoutChanged();
  }
  group->Expanded = expand;
  group->RedrawMe();
  FireEvent(OnGroupExpand, Sender(), group, group->Expanded);
  LayoutChanged();
  EndUpdate();
}

// Scrolls just far enough to show the row. Pinned and hidden rows need no scrolling or cannot be
// shown, so they are ignored.
void TVEKLineContainer3::MakeVisible(TVEKBaseLine3* row) {
  if (!row || !ItemIsVisible(row) || IsPinned(row->GlobalIndex) || !VScrollBar) return;
  const int b = PinnedBottom();
  const TRect rect = row->DrawRect;
  const TVEKLineGroup3* group = AsGroup(row);
  int extentBottom = rect.Bottom;
  if (group && group->Expanded && group->LineCount > 0)
    if (const TVEKBaseLine3* lastLine = GetItem(BlockEnd(row->GlobalIndex))) extentBottom = lastLine->DrawRect.Bottom;
  // An expanded group that fills the whole view is aligned by its top; aligning its bottom would
  // push the header out of sight.
  const bool tallGroup = group && group->Expanded && extentBottom - rect.Top >= height();
  const int position = VScrollBar->Position();
  if (rect.Top < b || tallGroup)
    VScrollBar->SetPosition(position + rect.Top - b);
  else if (rect.Bottom > height())
    VScrollBar->SetPosition(extentBottom + position - height());
}

void TVEKLineContainer3::ScrollChange() {
  if (!VScrollBar || VScrollBar->isHidden()) return;
  const int position = VScrollBar->Position();
  // Lifts the rows' own brackets while they are moved and restores them afterwards. UpdateCount
  // stays unchanged, so the container's open bracket still ends normally.
  if (UpdateCount > 0)
    for (TVEKBaseLine3* row : Items()) row->EndUpdate();
  // VScrollPos still holds the previous position here: going from 0 to 50 moves the rows by -50.
  // It is updated only after the shift.
  Scroll(VScrollPos - position, 0);
  if (UpdateCount > 0)
    for (TVEKBaseLine3* row : Items()) row->BeginUpdate();
  VScrollPos = position;
  if (position == 0) LayoutChanged();
  Invalidate();
}

void TVEKLineContainer3::WheelScroll(int delta) {
  if (!VScrollBar || VScrollBar->isHidden()) return;
  // Only whole wheel steps of 120 count: a delta of 250 gives 2 steps and lowers the position by
  // 20.
  VScrollBar->SetPosition(VScrollBar->Position() - (delta / 120) * 10);
}

void TVEKLineContainer3::Resize() {
  for (TVEKBaseLine3* row : Items()) {
    const TRect rect = row->DrawRect;
    if (rect.Right != width()) row->SetDrawRect(TRect(rect.Left, rect.Top, width(), rect.Bottom), false);
  }
  Invalidate();
}

void TVEKLineContainer3::Zoom(bool full) {
  const bool requested = MoveCursorRequested;
  // The move cursor holds an update bracket on the rows. It is closed so that they can zoom
  // outside it, and reopened afterwards if it had been requested.
  if (requested) EndMoveCursor();
  for (TVEKBaseLine3* row : Items()) row->Zoom();
  if (requested) BeginMoveCursor();
  if (full)
    Invalidate();
  else
    update();
}

void TVEKLineContainer3::ChangeSkinData() {
  TspSkinControl::ChangeSkinData();
  for (TVEKBaseLine3* row : Items()) {
    row->GetSkinData();
    if (TVEKLine3* line = AsLine(row)) {
      for (auto& clip : line->Selections) clip->GetSkinData();
      line->SetHeightParagraph();
    }
  }
  InvalidateTL(false);
}

void TVEKLineContainer3::SetEnableGroup(TVEKBaseLine3* row) {
  TVEKLineGroup3* group = AsGroup(row);
  if (!group) return;
  for (int i = 0; i < group->LineCount; ++i)
    if (TVEKBaseLine3* line = group->GetLine(i)) line->SetEnabled(group->Enabled);
}

// ---- selection --------------------------------------------------------------------------------------------------

void TVEKLineContainer3::SelectItemInContainer(QObject*, TVEKDrawItem3* item) {
  // While a drag mode is active and only the selected object may move, a new selection is undone
  // at once and the current one stays.
  if (MoveOnlySelectedObject && Mode != mmNone) {
    if (item) item->SetSelected(false);
    return;
  }
  if (!item || item->Kind == 2) {
    auto* clip = static_cast<TVEKSelection3*>(item);
    if (SelectSelection && SelectSelection != clip) SelectSelection->SetSelected(false);
    if (clip) {
      TVEKLine3* line = clip->Line();
      if (line) {
        line->SelectSelection = clip;
        if (!line->Selected) {
          // SetSelected may come back here with the line. With SelectSelection empty, that inner
          // call cannot deselect the clip being chosen, and line->SelectSelection already names
          // it.
          SelectSelection = nullptr;
          line->SetSelected(true);
        }
      }
    } else if (ActivedItem) {
      ActivedItem->SetSelected(false);
      ActivedItem = nullptr;
    }
    SelectSelection = clip;
    FireEvent(OnSelectItem, Sender(), item);
    return;
  }
  auto* row = static_cast<TVEKBaseLine3*>(item);
  if (row == ActivedItem) return;
  if (ActivedItem) ActivedItem->SetSelected(false);
  TVEKSelection3* cleared = SelectSelection;
  if (cleared) cleared->SetSelected(false);
  ActivedItem = row;
  SelectSelection = nullptr;
  FireEvent(OnSelectItem, Sender(), item);
  // The handler above sees no selected clip. Afterwards the previous clip is restored if it lies
  // on the newly active row, and the line's own remembered clip is selected again below.
  if (cleared && cleared->Line() == row) SelectSelection = cleared;
  if (TVEKLine3* line = AsLine(row))
    if (line->SelectSelection && !line->SelectSelection->Selected) line->SelectSelection->SetSelected(true);
}

// ---- update brackets and the move cursor ------------------------------------------------------------------------

void TVEKLineContainer3::BeginUpdate() {
  // Brackets nest, and only the outermost one reaches the rows, so each row sees a single
  // BeginUpdate however deep the nesting.
  if (UpdateCount++ == 0)
    for (TVEKBaseLine3* row : Items()) row->BeginUpdate();
}

void TVEKLineContainer3::EndUpdate() {
  // A surplus EndUpdate is ignored, so the count cannot go negative.
  if (UpdateCount == 0) return;
  if (--UpdateCount > 0) return;
  for (TVEKBaseLine3* row : Items()) row->EndUpdate();
  LayoutChanged();
  Invalidate();
}

// Holds one update bracket open for as long as the move cursor is shown. Repeated calls do not
// open a second one, because EndMoveCursor closes just one.
void TVEKLineContainer3::BeginMoveCursor() {
  MoveCursorRequested = true;
  if (MoveCursorActive) return;
  BeginUpdate();
  MoveCursorActive = true;
}

void TVEKLineContainer3::EndMoveCursor() {
  MoveCursorRequested = false;
  if (!MoveCursorActive) return;
  MoveCursorActive = false;
  EndUpdate();
  MoveCursorLineX = -1;
  if (UpdateCount == 0) {
    update();
    return;
  }
  // Other brackets are still open, but the rows have to be redrawn now. Setting the count to 1
  // makes EndUpdate release the rows, BeginUpdate then brackets them again, and the real depth is
  // put back: 2 becomes 1, 0, 1 and finally 2.
  const int saved = UpdateCount;
  UpdateCount = 1;
  EndUpdate();
  RedrawContainer(true);
  BeginUpdate();
  UpdateCount = saved;
}

// ---- Qt events --------------------------------------------------------------------------------------------------

void TVEKLineContainer3::resizeEvent(QResizeEvent* event) {
  TspSkinControl::resizeEvent(event);
  Resize();
}
