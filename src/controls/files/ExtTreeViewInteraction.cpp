// What the tree view does with the mouse, the keyboard, in-place editing, dragging, hints, the wheel and menus.

#include "controls/files/TJIXExtTreeView.h"

#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinEdit.h"
#include "platform/skin/TspSkinHintWindow.h"
#include "platform/skin/TspSkinScrollBar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>

namespace {
// All four edges count as inside: a rectangle from 0 to 10 contains both 0 and 10.
bool Within(const TRect& r, int x, int y) { return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom; }
constexpr qint64 kSlowSecondClickMs = 700;
}  // namespace

// ---- hit test

int TJIXExtTreeView::GetHitTestInfo(int x, int y, TJIXExtTreeViewNode* node) {
  // Returns 0 for the expand button, 1 for the check box, 2 for the image, 3 for the text and 4
  // for anything else, including a null node or an x outside the first column. The first match
  // wins, so the order of the tests decides where areas overlap.
  if (!node || x < 0 || x > GetSectionWidth(0)) return 4;
  y -= GetItemPosition(node);
  if (node->GetHasChildren() && Within(GetExpandRect(node), x, y)) return 0;
  if (m_showCheckBoxes && Within(GetCheckRect(node), x, y)) return 1;
  const int image = ImageOf(node);
  if (image >= 0) {
    // The image is centred in the item height: an item of 20 with an image of 16 gives a top of 2,
    // so y from 2 to 18 hits.
    const int left = GetItemOffSet(node, 1), top = (m_itemHeight - m_images->Height()) / 2;
    if (x >= left && x <= left + m_images->Width() && y >= top && y <= top + m_images->Height()) return 2;
  }
  const int part0 = GetItemOffSet(node, 0);
  if (x >= part0 && x <= part0 + TextWidth(RowFont(node), node->Text())) return 3;
  return 4;
}

// ---- checks

void TJIXExtTreeView::ChangeCheckState(TJIXExtTreeViewNode* node) {
  if (!node) return;
  // Any state other than csChecked turns into csChecked. The handler sees the new state before it
  // is stored and can refuse it by clearing allow.
  const TJIXCheckState state = node->Checked() == csChecked ? csUnchecked : csChecked;
  bool allow = true;
  FireEvent(OnChangeState, this, node, state, allow);
  if (allow) node->SetChecked(state);
}

// ---- selection helpers

void TJIXExtTreeView::DeselectAllBut(TJIXExtTreeViewNode* keep) {
  // The selection is copied first, because the loop changes it. A null keep clears the whole
  // selection.
  std::vector<TJIXExtTreeViewNode*> selected;
  GetSelections(&selected);
  for (TJIXExtTreeViewNode* n : selected)
    if (n != keep) n->SetSelected(false);
}

void TJIXExtTreeView::SelectRange(TJIXExtTreeViewNode* from, TJIXExtTreeViewNode* to) {
  // Works on row indexes, so the ends may come in either order: rows 7 and 3 select 3 to 7. If
  // either node has no row, nothing is selected.
  int a = RowIndexOf(from), b = RowIndexOf(to);
  if (a < 0 || b < 0) return;
  if (a > b) std::swap(a, b);
  std::vector<TJIXExtTreeViewNode*> range;
  // The nodes are gathered before the first is selected, so the second loop does not depend on
  // m_rows staying as it is.
  for (int i = a; i <= b; ++i) range.push_back(m_rows[static_cast<std::size_t>(i)].node);
  for (TJIXExtTreeViewNode* n : range) n->SetSelected(true);
}

void TJIXExtTreeView::ScrollBy(int delta) {
  if (VertBarVisible()) m_vScroll->SetPosition(m_vScroll->Position() + delta);
}

void TJIXExtTreeView::ScrollRowIntoView(TJIXExtTreeViewNode* node) {
  // Scrolls by the smallest distance that shows the row: in a client height of 100, a row at 90
  // that is 20 high scrolls by 10, and a row at -15 scrolls by -15.
  const int top = GetItemPosition(node), h = GetRowHeight(node);
  if (top < 0)
    ScrollBy(top);
  else if (top + h > GetClientHeight())
    ScrollBy(top + h - GetClientHeight());
}

// ---- mouse

void TJIXExtTreeView::mousePressEvent(QMouseEvent* event) {
  if (HandleSkinEvent(event)) return;
  MouseDown(event->button(), event->modifiers(), event->position().toPoint().x(), event->position().toPoint().y());
}

void TJIXExtTreeView::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  // Remembered for mouseReleaseEvent, which counts a release as a click only after a press.
  m_pressed = true;
  if (!hasFocus() && focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
  m_editPending = false;
  if (Editing()) EndEditing();
  const qint64 now = Clock();
  x = ContentX(x);
  const int hh = Hh();
  if (y < hh) {
    // The hot section and the border flag were worked out by the last MouseMove; the press does
    // not compute them again.
    if (m_hotSection >= 0 && !m_overBorder) {
      m_downSection = m_hotSection;
      RePaint();
    }
    m_clickedSection = GetColumn(x);
    if (m_overBorder) {
      int right = 0;
      for (int i = 0; i < GetSectionsCount(); ++i) {
        right += GetSectionWidth(i);
        // Takes the first section whose right edge plus the tolerance reaches x. With widths 100
        // and 80 and a tolerance of 4, x = 103 picks section 0, so a press just right of an edge
        // resizes the section on its left.
        if (right + BorderTolerance >= x) {
          m_trackSection = i;
          break;
        }
      }
      if (m_trackSection >= 0) {
        // Start position and start width are kept so that MouseMove can derive each width from the
        // total travel instead of adding up small steps.
        m_trackStartX = x;
        m_trackStartWidth = GetSectionWidth(m_trackSection);
        FireEvent(OnSectionTrack, this, m_trackSection, m_trackStartWidth, tsTrackBegin);
      }
    }
    FireEvent(OnHeaderMouseDown, this, button, shift, x, y);
    return;
  }
  TJIXExtTreeViewNode* node = GetItemAt(x, y - hh);
  if (node) {
    if (button == Qt::LeftButton) {
      const int part0 = GetItemOffSet(node, 0);
      // A plain press on the node already selected arms in-place editing, provided the previous
      // press in the rows is more than 700 ms old, so that two quick clicks do not open the
      // editor. The editor itself opens in MouseUp.
      if (!(shift & (Qt::ShiftModifier | Qt::ControlModifier)) && node->Selected() && GetSelected() == node &&
          !m_readOnly && x >= part0 && x <= GetSectionWidth(0) && now - m_lastMouseDownTime > kSlowSecondClickMs)
        m_editPending = true;
      // Stored without the header height, in the same space MouseMove uses to measure the distance
      // that starts a drag.
      m_mouseDownPos = {x, y - hh};
      m_mouseIsDown = true;
      const TRect check = GetCheckRect(node);
      const int rowY = y - hh - GetItemPosition(node);
      if (m_showCheckBoxes && Within(check, x, rowY)) {
        // The check box goes first, then expanding, then selecting, and just one of them happens
        // per press. With AutoExpand on, a press elsewhere on the row toggles the node and never
        // reaches the selection branches.
        ChangeCheckState(node);
      } else if ((node->GetHasChildren() && Within(GetExpandRect(node), x, rowY)) || AutoExpand) {
        if (node->Expanded()) {
          // Descendants about to be hidden lose their selection. This has to run before
          // SetExpanded, while they can still be reached through GetNextVisible; the walk stops at
          // the first node outside this branch.
          for (TJIXExtTreeViewNode* d = node->GetNextVisible(); d && node->Contains(d); d = d->GetNextVisible())
            if (d->Selected()) d->SetSelected(false);
        }
        node->SetExpanded(!node->Expanded());
        Relayout();
      } else if (m_multiSelect) {
        // Without Shift the pressed node becomes the anchor, whether Ctrl toggles it or a plain
        // press selects it alone. With Shift the anchor stays put, so repeated Shift presses pivot
        // around the same node.
        if (!(shift & Qt::ShiftModifier)) {
          if (shift & Qt::ControlModifier) {
            node->SetSelected(!node->Selected());
          } else {
            DeselectAllBut(node);
            node->SetSelected(true);
          }
          m_anchor = node;
        } else if (GetSelectionCount() == 0) {
          m_anchor = node;
          node->SetSelected(true);
        } else {
          // Read before the selection is cleared, since the fallback to GetSelected depends on it.
          TJIXExtTreeViewNode* anchor = m_anchor ? m_anchor : GetSelected();
          DeselectAllBut(nullptr);
          SelectRange(anchor, node);
        }
      } else {
        const bool none = GetSelectionCount() == 0;
        node->SetSelected(true);
        if (none) Relayout();
        ScrollRowIntoView(node);
      }
    } else if (button == Qt::RightButton && !node->Selected()) {
      // A right press on a node that is already selected skips this, so a multiple selection
      // survives for the context menu.
      DeselectAllBut(node);
      node->SetSelected(true);
    }
    RePaint();
  }
  FireEvent(OnTreeMouseDown, this, button, shift, x, y - hh);
  // Written last, so the test for a slow second click above compares with the previous press. The
  // time was taken on entry, so time spent in handlers does not count. Header presses return
  // earlier and leave it alone.
  m_lastMouseDownTime = now;
}

void TJIXExtTreeView::mouseMoveEvent(QMouseEvent* event) {
  if (HandleSkinEvent(event)) return;
  if (m_dragging) {
    DragMoveTo(event->globalPosition().toPoint());
    return;
  }
  MouseMove(event->modifiers(), event->position().toPoint().x(), event->position().toPoint().y());
}

void TJIXExtTreeView::MouseMove(Qt::KeyboardModifiers shift, int x, int y) {
  // While this is set MouseUp returns at once, so a release handled from inside one of the events
  // fired below does nothing. Both ways out of this method must clear it.
  m_inMouseMove = true;
  const int oldHot = m_hotSection;
  const bool wasOverBorder = m_overBorder;
  m_overBorder = false;
  // During a resize the hot section is held, even when the pointer runs ahead of the edge.
  if (m_trackSection < 0) m_hotSection = -1;
  x = ContentX(x);
  const int hh = Hh();
  TJIXExtTreeViewNode* node = nullptr;
  if (m_trackSection >= 0) {
    // A drag begun at x = 100 on a width of 80 gives 110 at x = 130; at x = 20 it would give 0 and
    // stops at the minimum width instead.
    const int w = std::max(x + m_trackStartWidth - m_trackStartX, m_minSectionWidth);
    if (w != GetSectionWidth(m_trackSection)) {
      SetSectionWidth(m_trackSection, w);
      // With the bar shown, scrolled away from 0 and nothing left beyond the right edge, the
      // scroll range is not touched until MouseUp. For example, a view of 400 over sections of 600
      // at position 200 waits, as 400 is not less than 400.
      if (!HorzBarVisible() || width() < GetSectionsWidth() - HorzPosition() || HorzPosition() == 0) ChangeScrollSize();
      FireEvent(OnSectionTrack, this, m_trackSection, w, tsTrackMove);
      RePaint();
    }
    m_overBorder = true;
  } else if (y < hh) {
    m_hotSection = GetColumn(x);
    if (m_hotSection >= 0) {
      int left = 0;
      for (int i = 0; i < m_hotSection; ++i) left += GetSectionWidth(i);
      const int right = left + GetSectionWidth(m_hotSection);
      // Either edge of the hot section counts as a border, except the left edge of the first
      // section, which has no section before it to resize.
      const bool nearLeft = std::abs(x - left) <= BorderTolerance && !(m_hotSection == 0 && x <= BorderTolerance);
      m_overBorder = nearLeft || std::abs(x - right) <= BorderTolerance;
    }
    m_hotNode = nullptr;
    RePaint();
    FireEvent(OnHeaderMouseMove, this, shift, x, y);
  } else if ((node = GetItemAt(x, y - hh)) != nullptr) {
    // Must come before m_hotNode is updated: the hint logic compares the node with the old hot
    // node to notice a change of row.
    UpdateHintCandidate(node, x, y);
    if (node != m_hotNode) {
      m_hotNode = node;
      RePaint();
    }
  } else {
    HideHint();
    m_hotNode = nullptr;
    RePaint();
  }
  // The cursor is touched only when the border state changes, not on every move.
  if (m_overBorder != wasOverBorder) {
    if (m_overBorder)
      setCursor(Qt::SplitHCursor);
    else
      unsetCursor();
  }
  if (oldHot != m_hotSection) RePaint();
  // A drag starts once the pointer is more than 3 pixels from the press on either axis: 3 is still
  // a click, 4 is a drag.
  if (m_mouseIsDown && DragMode == TTreeDragMode::dmAutomatic && y >= hh &&
      (std::abs(x - m_mouseDownPos.X) > 3 || std::abs(y - hh - m_mouseDownPos.Y) > 3)) {
    m_dragging = true;
    m_mouseIsDown = false;
    // Highlights the node that was pressed, not the one the pointer has reached by now. From here
    // on mouseMoveEvent sends moves to DragMoveTo.
    m_highlight = GetItemAt(m_mouseDownPos.X, m_mouseDownPos.Y);
    FireEvent(OnStartDrag, this);
    RePaint();
    m_inMouseMove = false;
    return;
  }
  if (y >= hh) FireEvent(OnTreeMouseMove, this, shift, x, y - hh);
  m_inMouseMove = false;
}

void TJIXExtTreeView::mouseReleaseEvent(QMouseEvent* event) {
  if (HandleSkinEvent(event)) return;
  // The release that ends a drag is a drop, so neither Click nor MouseUp runs for it.
  if (m_dragging) {
    FinishDrag(event->globalPosition().toPoint(), true);
    return;
  }
  const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  m_pressed = false;
  // Click has to run before MouseUp, because it reads m_trackSection, which MouseUp resets.
  if (click) Click();
  MouseUp(event->button(), event->modifiers(), event->position().toPoint().x(), event->position().toPoint().y());
}

void TJIXExtTreeView::Click() {
  if (m_clickedSection >= 0) {
    // A press that took hold of a border was a resize, so it raises no section click.
    if (m_trackSection < 0) FireEvent(OnSectionClick, this, m_clickedSection);
    m_clickedSection = -1;
    return;
  }
  FireEvent(OnClick, this);
}

void TJIXExtTreeView::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  if (m_inMouseMove) return;
  x = ContentX(x);
  m_lastMouseUpPos = {x, y};
  m_mouseIsDown = false;
  const int hh = Hh();
  if (y < hh) FireEvent(OnHeaderMouseUp, this, button, shift, x, y);
  // Opening the editor waits for the release; a press that turned into a drag does not come
  // through here.
  if (m_editPending && GetSelected()) StartEditing(GetSelected());
  m_editPending = false;
  // Noted now because both fields are reset before the repaint.
  const bool repaint = m_trackSection >= 0 || m_downSection >= 0;
  if (m_trackSection >= 0) {
    ChangeScrollSize();
    // Fired while m_trackSection still names the resized section; it is cleared right after.
    FireEvent(OnSectionTrack, this, m_trackSection, GetSectionWidth(m_trackSection), tsTrackEnd);
    m_trackSection = -1;
  }
  m_downSection = -1;
  if (repaint) RePaint();
  if (y >= hh) FireEvent(OnTreeMouseUp, this, button, shift, x, y - hh);
}

int TJIXExtTreeView::AutoSizeWidth(int section) {
  int widest = 0;
  // The loop below reads m_rows directly, so the rows must be up to date first.
  EnsureRows();
  // Only rows from the first visible one down to the bottom of the view are measured; a longer
  // text scrolled out of sight does not widen the column. A missing first row (-1) becomes 0.
  const int from = std::max(RowIndexOf(GetFirstVisibleNode()), 0);
  const int scroll = m_totalHeight > GetClientHeight() ? VertPosition() : 0;
  for (int i = from; i < static_cast<int>(m_rows.size()) && m_rows[static_cast<std::size_t>(i)].top - scroll < GetClientHeight(); ++i) {
    const TJIXExtTreeViewNode* node = m_rows[static_cast<std::size_t>(i)].node;
    const QFont font = RowFont(node);
    int w = 0;
    if (section == 0) {
      w = GetItemOffSet(node, 0) + Spacing + TextWidth(font, node->Text());
    } else if (const TJIXExtTreeSubItem* cell = node->SubItems().GetSubItem(section - 1)) {
      // For a text of 50, a spacing of 4 and an image 16 wide this gives 58, then 78. Section 0
      // uses the node's own offset instead, so deeper nodes need more width.
      w = TextWidth(font, cell->Text()) + 2 * Spacing;
      if (m_images && cell->ImageIndex() >= 0) w += m_images->Width() + Spacing;
    }
    widest = std::max(widest, w);
  }
  return std::max(widest, m_minSectionWidth);
}

void TJIXExtTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (HandleSkinEvent(event)) return;
  // Qt sends a double click in place of the second press, so MouseDown does not run for it; the
  // flag is set here so that the release that follows still counts as a click.
  m_pressed = true;
  DblClick();
}

void TJIXExtTreeView::DblClick() {
  if (m_hotSection >= 0) FireEvent(OnSectionDblClick, this, m_hotSection);
  if (m_overBorder && m_hotSection >= 0) {
    int section = 0, right = 0;
    for (int i = 0; i < GetSectionsCount(); ++i) {
      right += GetSectionWidth(i);
      // Looks for the border by the x where the last resize began, not by the current pointer.
      // With widths 100 and 80 and a start at 182, the right edge at 180 is 2 away, so section 1
      // is fitted.
      if (std::abs(right - m_trackStartX) <= BorderTolerance + 2) {
        section = i;
        break;
      }
    }
    SetSectionWidth(section, AutoSizeWidth(section));
    ChangeScrollSize();
    RePaint();
    // The widths have changed under the pointer, so the hot section, border flag and cursor are
    // worked out afresh, as for a move to the top left corner.
    MouseMove(Qt::NoModifier, 0, 0);
  }
  const int hh = Hh();
  if (m_lastMouseUpPos.Y >= hh) {
    // Uses the position saved by the last MouseUp, whose x is already converted. Only a double
    // click on the text itself toggles the node.
    TJIXExtTreeViewNode* node = GetItemAt(m_lastMouseUpPos.X, m_lastMouseUpPos.Y - hh);
    if (node) {
      const int part0 = GetItemOffSet(node, 0);
      if (m_lastMouseUpPos.X >= part0 && m_lastMouseUpPos.X <= part0 + TextWidth(RowFont(node), node->Text()))
        node->SetExpanded(!node->Expanded());
    }
  }
  // OnDblClick itself is raised by the skinned control's common events.
}

// ---- keyboard

void TJIXExtTreeView::keyPressEvent(QKeyEvent* event) {
  if (HandleSkinEvent(event)) return;
  if (WMChar(event->key(), event->modifiers()))
    event->accept();
  else
    TspSkinCustomControl::keyPressEvent(event);
}

void TJIXExtTreeView::ScrollKeyTarget(TJIXExtTreeViewNode* p, bool down) {
  if (!p) return;
  const int h = GetRowHeight(p), top = GetItemPosition(p);
  // For a selected node b is the bottom of its row. For one just deselected by ShiftStepKey it
  // lies further along, to keep the rows ahead in view: with rows of 20 and a client height of
  // 100, a row at 50 going down gives 110 and scrolls by 10.
  const int b = p->Selected() ? top + h : (down ? top + 3 * m_itemHeight : top - m_itemHeight);
  if (b > GetClientHeight())
    ScrollBy(b - GetClientHeight());
  else if (b - h < 0)
    ScrollBy(b - h);
}

void TJIXExtTreeView::StepKey(bool down, Qt::KeyboardModifiers) {
  if (!m_items->GetFirstNode()) return;
  // Steps from the anchor while it is still selected, otherwise from GetSelected. With nothing
  // selected, either arrow key selects the first node.
  TJIXExtTreeViewNode* from = m_anchor && m_anchor->Selected() ? m_anchor : GetSelected();
  if (!from) {
    TJIXExtTreeViewNode* first = m_items->GetFirstNode();
    first->SetSelected(true);
    if (m_multiSelect) m_anchor = first;
    ScrollKeyTarget(first, down);
    return;
  }
  TJIXExtTreeViewNode* to = down ? from->GetNextVisible() : from->GetPrevVisible();
  // At the first or last visible node the key changes nothing, and a multiple selection stays as
  // it is.
  if (!to) return;
  DeselectAllBut(to);
  to->SetSelected(true);
  if (m_multiSelect) m_anchor = to;
  ScrollKeyTarget(to, down);
}

void TJIXExtTreeView::ShiftStepKey(bool down) {
  TJIXExtTreeViewNode* p = m_anchor && m_anchor->Selected() ? m_anchor : GetSelected();
  if (!p) return;
  TJIXExtTreeViewNode* above = p->GetPrevVisible();
  TJIXExtTreeViewNode* below = p->GetNextVisible();
  // Tells on which side of the starting node the selected block lies. A lone selected node takes
  // the side of the key, so the first Shift+arrow grows the selection that way.
  const bool blockBelow = (down && !(above && above->Selected())) || (!down && below && below->Selected());
  // Walks to the first unselected node past the block, or null when the block reaches the end of
  // the rows. With 3 as the anchor and 3 to 5 selected, edge is 6: Down selects 6, Up deselects 5.
  TJIXExtTreeViewNode* edge = p;
  while (edge && edge->Selected()) edge = blockBelow ? edge->GetNextVisible() : edge->GetPrevVisible();
  if (down == blockBelow) {
    if (edge) edge->SetSelected(true);
    ScrollKeyTarget(edge, down);
    return;
  }
  // The key points against the block: it shrinks at its far end.
  TJIXExtTreeViewNode* drop = nullptr;
  // The last selected node is the one just before edge; if the block ran to the end of the rows,
  // it is the last or first row.
  if (edge)
    drop = blockBelow ? edge->GetPrevVisible() : edge->GetNextVisible();
  else if (m_rows.size() > 0)
    drop = blockBelow ? m_rows.back().node : m_rows.front().node;
  // The starting node is never dropped, so shrinking stops at a single selected node.
  if (drop && drop != p) drop->SetSelected(false);
  ScrollKeyTarget(drop, down);
}

bool TJIXExtTreeView::WMChar(int key, Qt::KeyboardModifiers modifiers) {
  const bool ctrl = modifiers & Qt::ControlModifier, shift = modifiers & Qt::ShiftModifier;
  bool consumed = true;
  switch (key) {
    case Qt::Key_Space: {
      if (!m_showCheckBoxes || !GetSelected()) break;
      // The keyboard goes through the same veto as a click on the box.
      std::vector<TJIXExtTreeViewNode*> selected;
      GetSelections(&selected);
      // The first selected node decides for all: if it is checked, the others are unchecked as
      // well. Nodes already in that state are skipped and raise no event. front() relies on the
      // GetSelected test above.
      const TJIXCheckState state = selected.front()->Checked() == csChecked ? csUnchecked : csChecked;
      for (TJIXExtTreeViewNode* n : selected) {
        if (n->Checked() == state) continue;
        bool allow = true;
        FireEvent(OnChangeState, this, n, state, allow);
        if (allow) n->SetChecked(state);
      }
      break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
      std::vector<TJIXExtTreeViewNode*> selected;
      GetSelections(&selected);
      for (TJIXExtTreeViewNode* n : selected) n->SetExpanded(key == Qt::Key_Right);
      break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Ctrl with an arrow scrolls by one item height and leaves the selection alone; Shift
      // extends it only with multiple selection on.
      if (ctrl)
        ScrollBy(key == Qt::Key_Up ? -m_itemHeight : m_itemHeight);
      else if (shift && m_multiSelect && GetSelected())
        ShiftStepKey(key == Qt::Key_Down);
      else
        StepKey(key == Qt::Key_Down, modifiers);
      break;
    case Qt::Key_A:
      // Only Ctrl+A belongs to the tree; a plain letter goes on to whoever handles typing.
      if (!ctrl) {
        consumed = false;
        break;
      }
      if (m_multiSelect) {
        for (int i = 0; i < m_items->GetItemsCount(); ++i) m_items->GetItem(i)->SetSelected(true);
        RePaint();
      }
      break;
    case Qt::Key_F2:
      if (!m_readOnly && GetSelected()) StartEditing(GetSelected());
      break;
    default:
      consumed = false;
  }
  // Raised for every key, consumed or not; the handler has no say in the return value.
  FireEvent(OnWMChar, this, key, modifiers);
  return consumed;
}

// ---- in-place editing

bool TJIXExtTreeView::Editing() const { return m_edit && !m_edit->isHidden(); }

void TJIXExtTreeView::StartEditing(TJIXExtTreeViewNode* node) {
  if (!node) return;
  bool allow = true;
  QString text = node->Text();
  // The handler may refuse the edit or change the text the editor opens with. The node's own text
  // is not touched until EndEditing.
  FireEvent(OnEditing, this, node, allow, text);
  if (!allow) return;
  int left = GetItemOffSet(node, 0) - Spacing - 1;
  // Node offsets ignore horizontal scrolling, while the editor is placed in widget coordinates, so
  // the scroll position is taken off.
  if (HorzBarVisible()) left -= std::max(HorzPosition(), 0);
  const int top = Hh() + GetItemPosition(node) - 1;
  // The editor ends at the first column's edge or the visible area's, whichever is nearer: a
  // column of 200 in a view of 150 with left at 30 gives 120.
  const int w = std::min(GetSectionWidth(0), GetItemsDisplayRect().Width()) - left;
  m_editNode = node;
  m_edit->setGeometry(left, top, w, m_itemHeight + 2);
  m_edit->setText(text);
  m_edit->show();
  m_edit->setFocus(Qt::OtherFocusReason);
  m_edit->selectAll();
}

void TJIXExtTreeView::EndEditing() {
  TJIXExtTreeViewNode* node = GetSelected();
  if (!node) return;  // nothing to store into: the edit stays open
  QString text = m_edit->text();
  // Runs before the text is stored, so the handler can still adjust it.
  FireEvent(OnEdited, this, node, text);
  node->SetText(text);
  m_editNode = nullptr;
  m_edit->hide();
  setFocus(Qt::OtherFocusReason);
}

void TJIXExtTreeView::CancelEditing() {
  if (!m_edit || m_edit->isHidden()) return;
  m_editNode = nullptr;
  // Asked before hiding, which takes the focus away. Focus returns to the tree only if the editor
  // had it; when the user has moved to another widget, it is not pulled back.
  const bool hadFocus = m_edit->hasFocus();
  m_edit->hide();
  if (hadFocus) setFocus(Qt::OtherFocusReason);
}

bool TJIXExtTreeView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_edit) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        EndEditing();
        // Returning true keeps Enter, and Escape below, from reaching the editor itself.
        return true;
      }
      if (key == Qt::Key_Escape) {
        CancelEditing();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut && !m_edit->isHidden()) {
      // Losing the focus discards the typed text. The isHidden test above ignores a focus loss
      // that comes from hiding the editor.
      CancelEditing();
    }
    return false;
  }
  // The editor was placed for the scroll position at the time StartEditing ran, so a press on a
  // scroll bar closes it. The bar still receives the press.
  if ((watched == m_vScroll || watched == m_hScroll) && event->type() == QEvent::MouseButtonPress) CancelEditing();
  return TspSkinCustomControl::eventFilter(watched, event);
}

// ---- hints and the timer

void TJIXExtTreeView::HideHint() {
  if (m_hint) m_hint->ReleaseHandle();
}

void TJIXExtTreeView::UpdateHintCandidate(TJIXExtTreeViewNode* node, int x, int y) {
  const QFont font = RowFont(node);
  const int column = GetColumn(x), s0 = GetSectionWidth(0), hh = Hh();
  const int rowTop = GetItemPosition(node);
  QString candidate;
  TPoint anchor;
  if (column == 0) {
    const int part0 = GetItemOffSet(node, 0);
    // Only a text that is cut off gets a hint: starting at 40 and 70 wide in a column of 100, it
    // ends at 110, beyond 98.
    if (x >= part0 && x <= s0 && part0 + TextWidth(font, node->Text()) > s0 - 2) {
      candidate = node->Text();
      anchor = {part0 - 5, rowTop + 1 + hh};
    }
  } else if (column > 0 && node->SubItems().Count() >= column) {
    int left = 0;
    for (int i = 0; i < column; ++i) left += GetSectionWidth(i);
    // Column 0 is the node itself, so column n shows sub-item n - 1; the count test above makes
    // sure it exists.
    const TJIXExtTreeSubItem* cell = node->SubItems().GetSubItem(column - 1);
    int tx = left + Spacing + 1;
    if (m_images && cell->ImageIndex() >= 0) tx += m_images->Width() + Spacing;
    const int right = left + GetSectionWidth(column);
    if (x >= tx && x <= right && tx + TextWidth(font, cell->Text()) > right - 2) {
      candidate = cell->Text();
      anchor = {tx - 5, rowTop + 1 + hh};
    }
  }
  // Entering another column or row arms the hint, and starting the timer disarms it, so moving
  // about inside one cell does not restart the pause. Over text that fits it stays armed.
  if (!m_hintArmed) m_hintArmed = column != m_hintColumn || node != m_hotNode;
  if (m_hintArmed) HideHint();
  if (!candidate.isEmpty() && m_hintArmed) {
    m_hintText = candidate;
    m_hintPos = {anchor.X - HorzPosition(), anchor.Y};
    SetTimerEvent(1);
    m_hintArmed = false;
  }
  m_hintColumn = column;
}

void TJIXExtTreeView::SetTimerEvent(int kind) {
  // One timer serves three jobs: 0 scrolls during a drag, 1 waits to show a hint, 2 waits to hide
  // it. Starting one replaces whichever was pending.
  m_timer.stop();
  m_timer.setInterval(kind == 0 ? 100 : (kind == 1 ? HintPause : HintHidePause));
  m_timerKind = kind;
  m_timer.start();
}

void TJIXExtTreeView::OnTimer() {
  if (m_timerKind == 0) {
    // The further the pointer is outside the tree, the bigger the step: 20 pixels above gives -5,
    // 25 below gives 5. Inside the tree nothing scrolls.
    const QPoint p = mapFromGlobal(QCursor::pos());
    if (p.y() < 0)
      ScrollBy(p.y() / 10 - 3);
    else if (p.y() > height())
      ScrollBy((p.y() - height()) / 10 + 3);
    return;
  }
  if (m_timerKind == 2) {
    HideHint();
    m_timer.stop();
    return;
  }
  const QPoint global = mapToGlobal(QPoint(m_hintPos.X, m_hintPos.Y));
  const QScreen* screen = this->screen();
  const int maxWidth = (screen ? screen->geometry().width() : 1024) - m_hintPos.X - 50;
  TRect r = m_hint->CalcHintRect(std::max(maxWidth, 50), m_hintText);
  // Centres the hint on the row, one pixel up: a row of 20 and a hint of 16 give 1. A hint taller
  // than the row gets a negative offset.
  const int dy = (m_itemHeight - r.Height()) / 2 - 1;
  r.Offset(global.x(), global.y() + dy);
  m_hint->ActivateHint(r, m_hintText);
  SetTimerEvent(2);
}

void TJIXExtTreeView::leaveEvent(QEvent* event) {
  TspSkinCustomControl::leaveEvent(event);
  m_hotSection = -1;
  m_hotNode = nullptr;
  m_mouseIsDown = false;
  m_hintColumn = -1;
  HideHint();
  // During a drag the timer must go on, since it scrolls precisely while the pointer is outside
  // the tree.
  if (!m_dragging) m_timer.stop();
  RePaint();
}

// ---- wheel and menu

void TJIXExtTreeView::wheelEvent(QWheelEvent* event) {
  if (HandleSkinEvent(event)) return;
  const int delta = event->angleDelta().y();
  if (VertBarVisible() && !Editing() && delta != 0) {
    const int lines = std::max(QApplication::wheelScrollLines(), 1);
    // Only the direction of the wheel counts, not the size of delta: 3 lines of 20 scroll by 60
    // per event. An open editor blocks scrolling.
    ScrollBy((delta > 0 ? -1 : 1) * lines * m_itemHeight);
  }
  event->accept();
}

void TJIXExtTreeView::contextMenuEvent(QContextMenuEvent* event) {
  if (event->pos().y() < Hh()) return;  // no menu over the header
  bool handled = false;
  FireEvent(OnContextPopup, this, event->pos(), handled);
  // The attached menu is shown only if the handler has not set handled.
  if (!handled && PopupMenu) PopupMenu->popup(event->globalPos());
}

void TJIXExtTreeView::changeEvent(QEvent* event) {
  TspSkinCustomControl::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) RePaint();
}

bool TJIXExtTreeView::event(QEvent* event) {
  // Escape is caught here, ahead of keyPressEvent, so that during a drag it cancels without a drop
  // and triggers no other key handling.
  if (event->type() == QEvent::KeyPress && m_dragging && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    FinishDrag(QCursor::pos(), false);
    return true;
  }
  return TspSkinCustomControl::event(event);
}

// ---- drag and drop

TJIXExtTreeView* TJIXExtTreeView::TreeAt(const QPoint& global) const {
  // Climbs from the innermost widget, as the pointer may be over a child of a tree; the nearest
  // enclosing tree wins.
  for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget())
    if (auto* tree = qobject_cast<TJIXExtTreeView*>(w)) return tree;
  // Offscreen and under a grab widgetAt may find nothing: this tree still answers for its own area.
  if (rect().contains(mapFromGlobal(global))) return const_cast<TJIXExtTreeView*>(this);
  return nullptr;
}

void TJIXExtTreeView::DragOver(QObject* source, int x, int y, TTreeDragState state, bool& accept) {
  // Scrolling at the edges is needed only when there is something to scroll. Each call starts the
  // 100 ms interval anew.
  if (VertBarVisible())
    SetTimerEvent(0);
  else
    m_timer.stop();
  // Refused unless the OnDragOver handler agrees, hence also over the header and in a tree without
  // a handler.
  accept = false;
  if (!OnDragOver || y <= Hh()) return;
  TJIXExtTreeViewNode* node = GetItemAt(x, y - Hh());
  if (node && node != m_highlight) {
    m_highlight = node;
    RePaint();
  }
  OnDragOver(this, source, x, y, state, node, accept);
}

void TJIXExtTreeView::DragDrop(QObject* source, int x, int y) {
  if (OnDragDrop && y > Hh()) OnDragDrop(this, source, x, y, GetItemAt(x, y - Hh()));
}

void TJIXExtTreeView::DoEndDrag(QObject* target, int x, int y) {
  m_highlight = nullptr;
  // The drag state is cleared before OnEndDrag, so the handler finds the tree no longer dragging.
  m_dragging = false;
  m_timer.stop();
  RePaint();
  if (OnEndDrag && y > Hh()) OnEndDrag(this, target, x, y, GetItemAt(x, y - Hh()));
}

void TJIXExtTreeView::DragMoveTo(const QPoint& global) {
  TJIXExtTreeView* target = TreeAt(global);
  if (m_dragOver && m_dragOver != target) {
    const QPoint p = m_dragOver->mapFromGlobal(global);
    bool ignored = false;
    // The old tree is told of the leave before the new one hears of the enter; its answer is of no
    // use here.
    m_dragOver->DragOver(this, p.x(), p.y(), TTreeDragState::dsDragLeave, ignored);
    // DragOver may have left a highlight and a running timer in another tree, and both are cleared
    // here. The source tree's own are cleared by DoEndDrag at the end of the drag.
    if (m_dragOver != this) {
      m_dragOver->m_highlight = nullptr;
      m_dragOver->m_timer.stop();
      m_dragOver->RePaint();
    }
  }
  // Must be worked out before m_dragOver is overwritten, or an enter could not be told from a
  // move.
  const bool entering = target && target != m_dragOver;
  m_dragOver = target;
  bool accept = false;
  if (target) {
    const QPoint p = target->mapFromGlobal(global);
    target->DragOver(this, p.x(), p.y(), entering ? TTreeDragState::dsDragEnter : TTreeDragState::dsDragMove, accept);
  }
  setCursor(accept ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void TJIXExtTreeView::FinishDrag(const QPoint& global, bool drop) {
  unsetCursor();
  // A cancelled drag has no target, so no tree is asked to accept and DoEndDrag reports null.
  TJIXExtTreeView* target = drop ? TreeAt(global) : nullptr;
  bool accept = false;
  if (target) {
    const QPoint p = target->mapFromGlobal(global);
    // Asks the target once more at the exact drop point, so the answer does not rest on the last
    // move.
    target->DragOver(this, p.x(), p.y(), TTreeDragState::dsDragMove, accept);
    if (accept) target->DragDrop(this, p.x(), p.y());
    if (target != this) {
      target->m_highlight = nullptr;
      target->m_timer.stop();
      target->RePaint();
    }
  }
  m_dragOver = nullptr;
  // The end is reported in the source tree's coordinates, even when the drop went to another tree.
  const QPoint p = mapFromGlobal(global);
  DoEndDrag(accept ? target : nullptr, p.x(), p.y());
}
