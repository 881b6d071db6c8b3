// Mouse, keyboard and wheel handling of the item strip.
#include "controls/files/TJIXListViewer.h"

#include "platform/CursorTable.h"
#include "platform/DragManager.h"
#include "platform/skin/TspSkinScrollBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace {
// Either axis alone is enough: from (10, 10), the point (13, 13) is not far but (14, 10) is.
bool FarFrom(const TPoint& a, int x, int y) { return std::abs(a.X - x) > 3 || std::abs(a.Y - y) > 3; }
// The strict comparisons mean that rectangles sharing only an edge do not overlap, and one without
// width or height overlaps nothing.
bool Overlap(const TRect& a, const TRect& b) {
  return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) && std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}
}  // namespace

// Returns early while the pointer stays on the same item, so the 500 ms hint delay is not
// restarted by small moves.
void TJIXListViewer::Hover(int x, int y) {
  TJIXListItem* hot = ItemAt(x, y);
  if (hot == m_hot) return;
  QToolTip::hideText();
  if (m_hot) m_hot->Hot = false;
  if (hot) {
    // Saved only when coming from no item; going from item to item would otherwise store an item's
    // hint as the control's own.
    if (!m_hot) m_savedHint = toolTip();
    hot->Hot = true;
    if (hot->ShowHint && !hot->Hint.isEmpty()) {
      setToolTip(hot->Hint);
      m_timerStep = [this] { ShowHintTimer(); };
      m_timer.start(500);
    } else {
      setToolTip(QString());
    }
  } else {
    setToolTip(m_savedHint);
  }
  m_hot = hot;
  RePaint();
}

void TJIXListViewer::ShowHintTimer() {
  // Stopping the timer makes this a single shot.
  m_timer.stop();
  QToolTip::showText(QCursor::pos(), toolTip(), this);
}

void TJIXListViewer::mousePressEvent(QMouseEvent* event) {
  const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
  const Qt::KeyboardModifiers shift = event->modifiers();
  const bool shiftOrCtrl = shift & (Qt::ShiftModifier | Qt::ControlModifier);
  setFocus();
  m_timer.stop();
  // Read before m_pressed is overwritten, because a Shift press selects from the previously
  // pressed item to the new one.
  const int previous = m_pressed ? m_pressed->Index : -1;
  m_pressPoint = {x, y};
  m_pressed = ItemAt(x, y);
  m_pressScroll = -1;
  // A plain press on an already selected item keeps the whole selection, so several items can be
  // dragged together. A press on empty space clears nothing yet; that waits for the first band
  // move or the release.
  if ((!m_multySelect || !shiftOrCtrl) && m_pressed && !m_pressed->Selected()) ClearSelection(true, nullptr);
  if (m_pressed) {
    if (m_multySelect && (shift & Qt::ShiftModifier))
      SelectRange(previous, m_pressed->Index);
    else if (shift & Qt::ControlModifier)
      m_pressed->SetSelected(!m_pressed->Selected());
    else
      m_pressed->SetSelected(true);
    if (OnChangeSelection) OnChangeSelection(this);
  } else if (m_multySelect) {
    m_bandAnchor = m_bandCurrent = {x, y};
    // Automatic scrolling is needed only when the content exceeds the view, which a visible scroll
    // bar shows.
    if (!m_scrollBar->isHidden()) {
      m_pressScroll = m_scrollBar->Position();
      m_timerStep = [this] { AutoScroll(); };
      m_timer.start(100);
    }
  }
  m_pressState = event->button() == Qt::LeftButton ? 1 : 2;
  RePaint();
  if (DragMode == TDragMode::dmManual && OnMouseDown) OnMouseDown(this, event->button(), shift, x, y);
}

void TJIXListViewer::mouseMoveEvent(QMouseEvent* event) {
  const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
  const Qt::KeyboardModifiers shift = event->modifiers();
  if (m_pressState == 0) {
    Hover(x, y);
  } else if (m_pressState == 1 && m_pressed && DragMode == TDragMode::dmAutomatic && FarFrom(m_pressPoint, x, y)) {
    // From here the drag manager follows the pointer; this move does nothing else.
    if (OnStartDrag) OnStartDrag(this);
    // The drag manager also takes the button's release, so DoEndDrag closes this press instead of
    // mouseReleaseEvent.
    DragManager::Instance().BeginDrag(this);
    return;
  } else if (m_moveState != 0) {
    TrackMove(x, y);
    RePaint();
  } else {
    TJIXListItem* item = ItemAt(x, y);
    // The distance test keeps a slightly shaky click from turning into a reordering.
    if (CanMoveItem && m_pressState == 1 && item && item->Selected() && FarFrom(m_pressPoint, x, y) && m_pressed) {
      const TRect client = GetClientRect();
      const TRect r = ItemRect(item);
      m_moveState = 1;
      m_grab = {x - client.Left - r.Left, y - client.Top - r.Top};
      m_dragPos = {r.Left, r.Top};
      // m_dragPos is measured from the control's edge, so the left scroll button's width is added.
      if (m_orientation == TJIXOrientation::Horizontal && m_bigScrollButton) m_dragPos.X += m_buttonWidth;
      m_targetIndex = item->Index;
      CreateItemBitmap();
      if (!m_scrollBar->isHidden()) {
        m_pressScroll = m_scrollBar->Position();
        m_timerStep = [this] { AutoScroll(); };
        m_timer.start(100);
      }
    } else if (!m_pressed && y >= 0 && y <= height()) {
      // m_bandStarted limits this clearing to the first move of the band; repeated on later moves
      // it would undo what the band has selected. Shift or Ctrl skips it.
      if (!m_bandStarted && !(shift & (Qt::ShiftModifier | Qt::ControlModifier)) &&
          (m_canExistNoSelectItem || m_multySelect))
        ClearSelection(true, nullptr);
      m_bandStarted = true;
      m_bandCurrent = {x, y};
      if (m_multySelect && m_bandCurrent != m_bandAnchor) UpdateRubberBand();
    }
    RePaint();
  }
  if ((DragMode == TDragMode::dmManual || m_pressState == 0) && OnMouseMove) OnMouseMove(this, shift, x, y);
}

// Finds the gap under the pointer by walking the items. The gap before item i is chosen when the
// pointer lies in its row, between the middle of its left neighbour and its own middle. With items
// spanning 10..100 and 110..200 the middles are 55 and 155, so a pointer at 120 stops at i = 1
// with mark = 100.
void TJIXListViewer::TrackMove(int x, int y) {
  const TRect client = GetClientRect();
  auto setCursorNumber = [this](int number) { SetWidgetCursor(this, number); };
  if (x < client.Left || x >= client.Right || y < client.Top || y >= client.Bottom) {
    // Outside the items' area a release moves nothing; coming back inside sets the state to 1 or 2
    // again.
    m_moveState = 2;
    setCursorNumber(crNoDrop);
    return;
  }
  const int cx = x - client.Left, cy = y - client.Top;
  m_dragPos = {cx - m_grab.X, cy - m_grab.Y};
  if (m_orientation == TJIXOrientation::Horizontal && m_bigScrollButton) m_dragPos.X += m_buttonWidth;
  const int X = m_xBetween, Y = m_yBetween, W = m_itemWidth;
  int prevMid = 0, mark = 0, rowBottom = 0;
  TRect r = FirstItemRect();
  const int firstTop = r.Top;
  int i = 0;
  for (; i < Count(); ++i) {
    rowBottom = r.Bottom + Y / 2;
    // The first row reaches up to 0, and later rows take half of the gap above them, so the space
    // between rows belongs to one of its neighbours.
    const int rowTop = r.Top == firstTop ? 0 : r.Top - Y / 2;
    if (rowTop <= cy && cy <= rowBottom) {
      if (cx >= prevMid && (r.Left + r.Right) / 2 >= cx) break;
      // In the last column of a grid the pointer may be past the item's middle with no further
      // item in the row to stop at. If another item would not fit, the gap after this one is
      // taken.
      if (m_orientation == TJIXOrientation::Vertical && r.Right + 2 * X + W > client.Width() &&
          cx >= client.Width() - W - 2 * X) {
        ++i;
        mark = r.Right;
        break;
      }
    }
    prevMid = (r.Left + r.Right) / 2;
    mark = r.Right;
    r = NextItemRect(r);
    // A next item starting left of the previous middle has wrapped to a new row, so the left bound
    // starts from 0 again.
    if (prevMid > r.Left) prevMid = 0;
  }
  if (prevMid == 0) mark = 0;
  TJIXListItem* first = FirstSelected();
  // The index is meant for the list after the dragged item is taken out: with item 0 selected, the
  // gap before item 4 becomes target 3.
  if (first && i > first->Index) --i;
  m_targetIndex = i < Count() ? i : Count() - 1;
  m_moveState = 1;
  const int selected = SelectedCount();
  // An unbroken selection dropped inside its own span would stay in place. With items 2, 3 and 4
  // selected, targets 2 to 4 are refused. The check on first also keeps SelectedItems from being
  // asked for index -1.
  if (first && SelectedItems(selected - 1)->Index - first->Index + 1 == selected && first->Index - 1 < m_targetIndex &&
      m_targetIndex <= SelectedItems(selected - 1)->Index) {
    m_moveState = 2;
    setCursorNumber(crNoDrop);
  } else {
    setCursorNumber(crDefault);
  }
  // The insertion mark stands in the middle of the gap: mark = 100 with a gap of 10 gives 105 from
  // the client edge.
  m_mark = {client.Left + mark + X / 2, rowBottom - Y / 2 - m_itemHeight};
}

void TJIXListViewer::FinishMove() {
  if (m_moveState == 1) {
    // Collected beforehand, since the loop below rearranges m_items while it works.
    std::vector<TJIXListItem*> moving;
    for (const auto& item : m_items)
      if (item->Selected()) moving.push_back(item.get());
    int target = m_targetIndex;
    for (TJIXListItem* item : moving) {
      const int old = item->Index;
      auto owned = std::move(m_items[static_cast<std::size_t>(old)]);
      m_items.erase(m_items.begin() + old);
      m_items.insert(m_items.begin() + std::clamp(target, 0, Count()), std::move(owned));
      // Moving towards the front, the next item must land behind this one: for A B C D E with D
      // and E selected and target 1, D goes to 1 and E to 2, giving A D E B C. Moving towards the
      // back the target stays, because taking out the next item shifts this one down.
      if (old > target) ++target;
      // The next pass reads Index as the item's position, so it must be current before going on.
      Reindex();
      if (OnMoveItem) OnMoveItem(this, old, item->Index);
    }
  }
  // Also done when nothing was moved, so a refused drop leaves neither cursor nor picture behind.
  SetWidgetCursor(this, crDefault);
  m_moveState = 0;
  m_dragBitmap = QImage();
}

void TJIXListViewer::mouseReleaseEvent(QMouseEvent* event) {
  const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
  const Qt::KeyboardModifiers shift = event->modifiers();
  if (m_moveState != 0) {
    FinishMove();
  } else {
    m_pressed = ItemAt(x, y);
    // After a band in multiple selection, or with Shift or Ctrl held, the selection survives a
    // release on empty space.
    const bool keep = (m_bandStarted && m_multySelect) ||
                      (m_multySelect && (shift & (Qt::ShiftModifier | Qt::ControlModifier)));
    if (!m_pressed && (m_canExistNoSelectItem || m_multySelect) && !keep) ClearSelection(true, nullptr);
  }
  // Runs before OnMouseUp, so a handler already finds the press closed.
  EndPress();
  if (DragMode == TDragMode::dmManual && OnMouseUp) OnMouseUp(this, event->button(), shift, x, y);
  RePaint();
}

void TJIXListViewer::EndPress() {
  m_timer.stop();
  m_pressState = 0;
  m_bandStarted = false;
  m_bandCurrent = m_bandAnchor;
}

void TJIXListViewer::DragOver(QObject* source, int x, int y, TDragState state, bool& accept) {
  accept = static_cast<bool>(OnDragOver);
  if (OnDragOver) OnDragOver(this, source, x, y, state, accept);
}

void TJIXListViewer::DragDrop(QObject* source, int x, int y) {
  if (OnDragDrop) OnDragDrop(this, source, x, y);
}

void TJIXListViewer::DoEndDrag(QObject* target, int x, int y) {
  // The drag took the button's release, so the press ends here whoever took the drop; a press left open would
  // start another drag at the next move without a button held.
  EndPress();
  RePaint();
  if (OnEndDrag) OnEndDrag(this, target, x, y);
}

void TJIXListViewer::mouseDoubleClickEvent(QMouseEvent*) {
  if (OnDblClick) OnDblClick(this);
}

// Makes the selection match the band: touched items are selected and the others deselected.
// Returns at once during a reordering, because AutoScroll calls it then too.
void TJIXListViewer::UpdateRubberBand() {
  if (m_moveState != 0) return;
  const TPoint a = ClientPoint(m_bandAnchor.X, m_bandAnchor.Y), c = ClientPoint(m_bandCurrent.X, m_bandCurrent.Y);
  const TRect band(std::min(a.X, c.X), std::min(a.Y, c.Y), std::max(a.X, c.X), std::max(a.Y, c.Y));
  bool changed = false;
  TRect r = FirstItemRect();
  for (const auto& item : m_items) {
    if (item.get() != m_pressed) {
      const bool inside = Overlap(r, band);
      if (item->Selected() != inside) {
        item->SetSelected(inside);
        changed = true;
      }
    }
    // Advances for skipped items as well, to keep the rectangle on the same item as the loop.
    r = NextItemRect(r);
  }
  // Raised once per update, however many items changed.
  if (changed && OnChangeSelection) OnChangeSelection(this);
}

void TJIXListViewer::AutoScroll() {
  QPoint p = mapFromGlobal(QCursor::pos());
  // A held scroll button acts like a pointer one single step outside the view, so the code below
  // needs no separate case.
  if (m_bigButtonDirection == 1) p = QPoint(-m_scrollBar->singleStep(), 0);
  if (m_bigButtonDirection == 2) p = QPoint(width() + m_scrollBar->singleStep(), 0);
  const bool vertical = m_orientation == TJIXOrientation::Vertical;
  const int along = vertical ? p.y() : p.x();
  const int extent = vertical ? height() : width();
  // The step grows with the pointer's distance beyond the edge, but is at least 2 and at least a
  // thousandth of the maximum. With the pointer 30 pixels before the start, a maximum of 5000
  // gives -30 and one of 50000 gives -50.
  int step = 0;
  if (along < 0)
    step = -std::max({-along, 2, m_scrollBar->Max() / 1000});
  else if (along > extent)
    step = std::max({along - extent, 2, m_scrollBar->Max() / 1000});
  if (step == 0) return;
  SetScrollPosition(m_scrollBar->Position() + step);
  // Scrolling by button involves no band, so its points are left alone.
  if (m_bigButtonDirection != 0) return;
  // The band's anchor stays on the same content point while the view scrolls under it.
  const int edge = step < 0 ? 0 : extent;
  if (vertical) {
    m_bandAnchor.Y -= step;
    m_bandCurrent = {p.x(), edge};
  } else {
    m_bandAnchor.X -= step;
    m_bandCurrent = {edge, p.y()};
  }
  UpdateRubberBand();
}

void TJIXListViewer::keyPressEvent(QKeyEvent* event) {
  if (width() == 0 || height() == 0) return;
  // Steps start from the first selected item, or from the first visible one when nothing is
  // selected.
  TJIXListItem* base = FirstSelected();
  if (!base) base = FirstVisibleItem();
  const TRect client = GetClientRect();
  const int W = m_itemWidth, H = m_itemHeight, X = m_xBetween, Y = m_yBetween;
  const bool vertical = m_orientation == TJIXOrientation::Vertical;
  const int rows = 2 * Y + H > 0 ? client.Height() / (2 * Y + H) : 0;
  const int avail = m_scrollBar->isHidden() ? width() : m_scrollBar->x();
  const int page = 2 * X + W > 0 ? rows * avail / (2 * X + W) : 0;
  // Up and Down step by the columns the layout really has, so the selection stays in its column.
  const int cols = X + W > 0 ? std::max((client.Width() - X) / (X + W), 1) : 1;
  bool handled = true;
  int d = 0;
  switch (event->key()) {
    // Page and vertical arrow keys have no meaning in a single row; there they go on to the base
    // class.
    case Qt::Key_PageUp: handled = vertical; d = -page; break;
    case Qt::Key_PageDown: handled = vertical; d = page; break;
    // This overshoots by one; the clamp below brings it back to the last item.
    case Qt::Key_End: d = base ? Count() - base->Index : 0; break;
    case Qt::Key_Home: d = base ? -base->Index : 0; break;
    case Qt::Key_Left: d = -1; break;
    case Qt::Key_Right: d = 1; break;
    case Qt::Key_Up: handled = vertical; d = -cols; break;
    case Qt::Key_Down: handled = vertical; d = cols; break;
    default: handled = false;
  }
  if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier) && m_multySelect) SelectAll();
  if (handled && base) {
    // An existing base means at least one item, so the clamp's upper bound is not negative. At
    // either end d becomes 0 and the selection is left as it is.
    d = std::clamp(base->Index + d, 0, Count() - 1) - base->Index;
    if (d != 0) {
      ClearSelection(true, nullptr);
      TJIXListItem* target = Items(base->Index + d);
      target->SetSelected(true);
      MakeVisible(target);
      if (OnChangeSelection) OnChangeSelection(this);
    }
  }
  if (OnWMChar) OnWMChar(this, event->key());
  if (handled) {
    RePaint();
    return;
  }
  TspSkinCustomControl::keyPressEvent(event);
}

void TJIXListViewer::wheelEvent(QWheelEvent* event) {
  bool accept = true;
  // The handler is asked first and can stop the scrolling by clearing accept.
  if (OnMouseWheelHandler) OnMouseWheelHandler(this, accept);
  if (!accept) return;
  int lines = QApplication::wheelScrollLines();
  if (lines <= 0) lines = 3;
  const int delta = static_cast<qint16>(event->angleDelta().y() * lines);
  const bool vertical = m_orientation == TJIXOrientation::Vertical;
  const int unit = vertical ? m_itemHeight + m_yBetween : m_itemWidth + m_xBetween;
  // Only the sign of delta counts here; the distance is lines times one item with its gap. With 3
  // lines and a unit of 90 + 10, a roll away from the user moves the position by -300.
  const int step = delta == 0 ? 0 : (delta > 0 ? unit : -unit);
  // A roll away from the user (positive delta) shows earlier items.
  if (step != 0 && !m_scrollBar->isHidden()) SetScrollPosition(m_scrollBar->Position() - lines * step);
  event->accept();
}
