/*
 * Keeps an ordered list of columns and runs their header: it reports changes to the view, finds
 * the column or divider under the mouse, handles clicks and width drags, and paints the cells. The
 * mouse handlers work through shared state. MouseMove records the hot column and the divider in
 * reach, MouseDown starts a drag or a press from that, and MouseUp finishes it and gives the
 * capture back. Hidden columns keep their index but take no room in the header.
 */
#include "itemviews/layouts/OxbColumns.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "itemviews/OxbContainer.h"
#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbGeometry.h"
#include "itemviews/OxbItemView.h"
#include "itemviews/OxbLayoutSkinPainter.h"
#include "itemviews/layouts/OxbColumn.h"
#include "itemviews/layouts/OxbStackView.h"
#include "platform/CursorTable.h"

OxbColumns::OxbColumns(OxbStackView* view)
    : m_view(view), m_layoutPainter(std::make_unique<OxbLayoutSkinPainter>()) {
  // Gives SetDragCursor a cursor to restore even before it has saved one itself.
  if (OxbContainer* container = view ? view->Container() : nullptr) m_savedCursor = container->cursor();
}

OxbColumns::~OxbColumns() {
  // The columns outlive the set unless it destroys them: they must not keep pointing at it.
  for (OxbColumn* column : m_columns) column->SetOwner(nullptr);
}

// --- list

int OxbColumns::IndexOf(const OxbColumn* column) const {
  const auto it = std::find(m_columns.begin(), m_columns.end(), column);
  return it == m_columns.end() ? -1 : int(it - m_columns.begin());
}

OxbColumn* OxbColumns::GetItem(int index) const {
  return index >= 0 && index < GetCount() ? m_columns[size_t(index)] : nullptr;
}

// The owner is set before the column enters the list, so its width already meets the minimum when
// the view hears of the addition. In the change description -1 as the old index means the column
// is new.
int OxbColumns::Add(OxbColumn* column) {
  if (!column) return -1;
  column->SetOwner(this);
  m_columns.push_back(column);
  OxbColumnsChangeEventDesc d(-1, GetCount() - 1);
  ColumnsChanged(&d);
  return GetCount() - 1;
}

// An index equal to the count is allowed and appends.
void OxbColumns::Insert(int index, OxbColumn* column) {
  if (!column || index < 0 || index > GetCount()) return;
  column->SetOwner(this);
  m_columns.insert(m_columns.begin() + index, column);
  OxbColumnsChangeEventDesc d(-1, index);
  ColumnsChanged(&d);
}

void OxbColumns::Delete(int index) {
  if (index < 0 || index >= GetCount()) return;
  OxbColumn* column = m_columns[size_t(index)];
  // Taken out of the list before it is deleted or released, so the list never holds a dead
  // pointer. The view is told last, with -1 as the new index, and by then the column may no longer
  // exist.
  m_columns.erase(m_columns.begin() + index);
  if (AllowColumnsDestroying) delete column;
  else column->SetOwner(nullptr);
  OxbColumnsChangeEventDesc d(index, -1);
  ColumnsChanged(&d);
}

void OxbColumns::Clear() {
  while (!m_columns.empty()) Delete(0);
}

// `newIndex` is the place in the finished list. With A B C D, Move(0, 2) first leaves B C D and
// then inserts at 2, giving B C A D.
void OxbColumns::Move(int current, int newIndex) {
  if (current < 0 || current >= GetCount() || newIndex < 0 || newIndex >= GetCount()) return;
  OxbColumn* column = m_columns[size_t(current)];
  m_columns.erase(m_columns.begin() + current);
  m_columns.insert(m_columns.begin() + newIndex, column);
  OxbColumnsChangeEventDesc d(current, newIndex);
  ColumnsChanged(&d);
}

int OxbColumns::FindFirstVisibleColumnIndex() const { return FindNextVisibleColumnIndex(-1); }

// The search starts after `index`, so -1 or less begins at the first column. Loops over the
// visible columns feed each result back in until -1 comes out.
int OxbColumns::FindNextVisibleColumnIndex(int index) const {
  for (int i = std::max(-1, index) + 1; i < GetCount(); ++i)
    if (m_columns[size_t(i)]->Visible()) return i;
  return -1;
}

// The search starts before `index`; the count or anything larger begins at the last column.
int OxbColumns::FindPrevVisibleColumnIndex(int index) const {
  for (int i = std::min(index, GetCount()) - 1; i >= 0; --i)
    if (m_columns[size_t(i)]->Visible()) return i;
  return -1;
}

// Distance from the left edge of the first visible column, without scrolling. With widths 50, 70
// and 30 and the second hidden, index 2 gives 50.
int OxbColumns::GetColumnPosition(int index) const {
  if (index < 0 || index >= GetCount()) return 0;
  int sum = 0;
  for (int i = 0; i < index; ++i)
    if (m_columns[size_t(i)]->Visible()) sum += m_columns[size_t(i)]->Width();
  return sum;
}

void OxbColumns::ColumnChanged(OxbEventDescription* description) {
  if (m_view) m_view->OnColumnChanged(description);
}

void OxbColumns::ColumnsChanged(OxbEventDescription* description) {
  if (m_view) m_view->OnColumnsChanged(description);
}

void OxbColumns::Repaint() {
  if (m_view) m_view->Invalidate();
}

// --- sort state and widths

void OxbColumns::SetMinColumnWidth(int value) {
  if (value <= 0 || value == m_minColumnWidth) return;
  // Stored before the loop because SetWidth reads the minimum back from this set. Raising it
  // widens narrow columns, each reporting its own change; lowering it leaves widths alone.
  m_minColumnWidth = value;
  for (OxbColumn* column : m_columns)
    if (column->Width() < value) column->SetWidth(value);
  Repaint();
}

void OxbColumns::SetSortedColumn(int value) {
  if (value == m_sortedColumn || value >= GetCount()) return;
  // Any negative value means no sorted column and is kept as -1; OnSortColumn is then not called.
  m_sortedColumn = std::max(-1, value);
  if (m_sortedColumn < 0) return;
  // A newly chosen column starts in forward order, set before the handler runs so that it can read
  // it.
  m_forwardSort = true;
  if (m_view && m_view->OnSortColumn) {
    bool accept = false;
    m_view->OnSortColumn(m_view, m_sortedColumn, accept);
  }
}

// Does nothing while no column is sorted. Without a handler the change goes through; with one,
// `accept` starts false and the handler must set it. The handler runs while the old direction is
// still stored.
void OxbColumns::SetForwardSort(bool value) {
  if (value == m_forwardSort || m_sortedColumn < 0) return;
  bool accept = true;
  if (m_view && m_view->OnSortColumn) {
    accept = false;
    m_view->OnSortColumn(m_view, m_sortedColumn, accept);
  }
  if (!accept) return;
  m_forwardSort = value;
  // No column moved, so there is no description: OnColumnsChanged has to cope with null here.
  ColumnsChanged(nullptr);
}

// --- geometry of the header

int OxbColumns::ColumnsLeft() const {
  return m_view ? m_view->VisibleItemsRect().Left - m_view->ScrollOffsetX() : 0;
}

bool OxbColumns::PointInHeaderArea(int X, int Y) const { return OxbPointInRect(m_headerArea, {X, Y}); }

// A column's right edge still counts as its own: with columns 50 and 70 wide starting at 10, X 60
// gives the first and X 61 the second. A point left of the columns gives the first visible one,
// whose header cell also covers that margin.
int OxbColumns::GetColumnAt(int X, int Y) {
  if (!PointInHeaderArea(X, Y)) return -1;
  const int d = X - ColumnsLeft();
  int sum = 0;
  for (int i = FindFirstVisibleColumnIndex(); i >= 0; i = FindNextVisibleColumnIndex(i)) {
    sum += m_columns[size_t(i)]->Width();
    if (sum >= d) return i;
  }
  return -1;
}

// Finds the column whose right edge lies within DeviderInterval of X. The loop runs on after a
// match, so where several edges are in reach the rightmost column wins, which lets a very narrow
// column be widened again.
int OxbColumns::DividerAt(int X) const {
  int found = -1;
  int sum = 0;
  for (int i = FindFirstVisibleColumnIndex(); i >= 0; i = FindNextVisibleColumnIndex(i)) {
    sum += m_columns[size_t(i)]->Width();
    if (std::abs(ColumnsLeft() + sum - X) <= DeviderInterval) found = i;
  }
  return found;
}

QString OxbColumns::GetHintText(int X, int Y) {
  // Outside the columns GetColumnAt gives -1, for which GetItem returns null, and the hint is
  // empty.
  OxbColumn* column = GetItem(GetColumnAt(X, Y));
  return column ? column->Hint : QString();
}

void OxbColumns::DoShowHint(int X, int Y) {
  const QString text = OxbTrimmedText(GetHintText(X, Y));
  if (m_view && !text.isEmpty()) m_view->ShowHint(X, Y, text);
}

// --- mouse

void OxbColumns::SetCapture() {
  if (m_view) m_view->SetCapture(this);
}

void OxbColumns::ReleaseCapture() {
  // Releases only a capture this set holds, never one taken by another part of the view.
  if (m_view && m_view->CaptureOwner() == this) m_view->ReleaseCapture();
}

// Must be called with true only when the split cursor is not yet showing; a second call would save
// that cursor as the one to restore.
void OxbColumns::SetDragCursor(bool on) {
  OxbContainer* container = m_view ? m_view->Container() : nullptr;
  if (!container) return;
  if (on) {
    m_savedCursor = container->cursor();
    SetWidgetCursor(container, crHSplit);
  } else {
    container->setCursor(m_savedCursor);
  }
  // The view's own cursor bookkeeping no longer matches what shows: let the next check set it afresh.
  container->setProperty("OxbCursor", QVariant());
}

void OxbColumns::SetHotColumn(int value) {
  if (value == m_hotColumn) return;
  m_hotColumn = value;
  Repaint();
}

void OxbColumns::MouseMove(TShiftState, int X, int Y) {
  if (OxbColumn* tracked = GetItem(m_trackingColumn)) {
    // Reckoned from where the drag began, not from the last move, so stopping at the minimum
    // causes no drift. A drag begun at X 200 on a width of 80 gives 110 at X 230; at X 100 it
    // would be -20 and the minimum is used.
    const int width = std::max(m_minColumnWidth, X + m_dragStartWidth - m_dragStartX);
    if (width == tracked->Width()) return;
    tracked->SetWidth(width);
    if (OnColumnTrack) OnColumnTrack(m_view, m_trackingColumn, width, tsTrackMove);
    Repaint();
    return;
  }
  SetHotColumn(GetColumnAt(X, Y));
  // While anything holds the capture the divider stays as it was, so a pressed column cannot turn
  // into a drag.
  if (!AllowColumnResize || !m_view || m_view->CaptureOwner()) return;
  const int divider = DividerAt(X);
  if (divider == m_dividerColumn) return;
  const bool wasShown = m_dividerColumn >= 0;
  m_dividerColumn = divider;
  // The cursor changes only on reaching or leaving the dividers. Going straight from one divider
  // to another keeps it, and the saved cursor with it.
  if (wasShown != (divider >= 0)) SetDragCursor(divider >= 0);
}

// Relies on the divider found by the last MouseMove. A press on a divider starts a drag and leaves
// m_pressedColumn unset, so its release is not taken for a click.
void OxbColumns::MouseDown(TMouseButton button, TShiftState, int X, int Y) {
  SetCapture();
  OxbColumn* divider = GetItem(m_dividerColumn);
  if (divider && (button == TMouseButton::mbLeft || button == TMouseButton::mbRight)) {
    m_dragStartX = X;
    m_dragStartWidth = divider->Width();
    m_trackingColumn = m_dividerColumn;
    if (OnColumnTrack) OnColumnTrack(m_view, m_trackingColumn, divider->Width(), tsTrackBegin);
    return;
  }
  m_pressedColumn = GetColumnAt(X, Y);
  Repaint();
}

void OxbColumns::MouseUp(TMouseButton, TShiftState, int X, int Y) {
  if (m_pressedColumn >= 0) {
    // A click needs the release over the column that was pressed; MouseMove keeps the hot column
    // current during the press.
    if (m_pressedColumn == m_hotColumn && OnClick) OnClick(m_view, m_pressedColumn);
    m_pressedColumn = -1;
    Repaint();
  }
  if (m_hotColumn >= 0 && !PointInHeaderArea(X, Y)) SetHotColumn(-1);
  if (OxbColumn* tracked = GetItem(m_trackingColumn)) {
    // The viewport is brought up to date once, when the drag ends, and before the handler hears of
    // it.
    if (m_view) m_view->UpdateViewportParams();
    if (OnColumnTrack) OnColumnTrack(m_view, m_trackingColumn, tracked->Width(), tsTrackEnd);
    m_trackingColumn = -1;
    // Released above or below the header, the divider is forgotten and the cursor restored.
    // Released level with it, the divider stays, so the next press can drag again without a move.
    if ((Y < m_headerArea.Top || Y > m_headerArea.Bottom) && m_dividerColumn >= 0) {
      m_dividerColumn = -1;
      SetDragCursor(false);
    }
  }
  m_trackingColumn = -1;
  ReleaseCapture();
}

void OxbColumns::MouseLeave() {
  // A drag goes on outside the header, so its divider and cursor must stay until MouseUp.
  if (GetIsColumnTracking()) return;
  SetHotColumn(-1);
  if (m_dividerColumn < 0) return;
  m_dividerColumn = -1;
  SetDragCursor(false);
}

// --- drawing

void OxbColumns::DrawHeader(OxbDrawDescriptor* descriptor) {
  // Needs both skin data and a skin name for the skinned header; otherwise the plain one is drawn.
  if (!m_view || !descriptor) return;
  if (m_view->SkinData() && !m_view->SkinDataName().isEmpty()) DrawHeaderSkinned(descriptor);
  else DrawHeaderPlain(descriptor);
}

namespace {
QString HeaderRectPrefix(const QString& skinPrefix, OxbStateFlags states) {
  return OxbView::GlobalSkinPrefix + '.' + skinPrefix + QStringLiteral(".ColumnHeader.") +
         OxbStateToNamePrefix(states);
}
}  // namespace

void OxbColumns::DrawHeaderSkinned(OxbDrawDescriptor* descriptor) {
  const bool disabled = m_view->Container() && !m_view->Container()->isEnabled();
  OxbLayoutSkinPainter& painter = *m_layoutPainter;
  painter.BeginLayout(QString(), descriptor);
  painter.BeginRowAbs(0);
  const int X0 = m_view->VisibleItemsRect().Left;
  int left = descriptor->DrawRect().Left;
  for (int i = FindFirstVisibleColumnIndex(); i >= 0; i = FindNextVisibleColumnIndex(i)) {
    OxbStateFlags states = 0;
    // Disabled overrides the mouse states, and a pressed column looks pressed only while the mouse
    // is over it.
    if (disabled) states = osDisabled;
    else if (i == m_hotColumn) states = i == m_pressedColumn ? OxbStateFlags(osActivated | osPressed) : OxbStateFlags(osActivated);
    // The first cell also covers the margin left of the items.
    const int width = m_columns[size_t(i)]->Width() + (i == FindFirstVisibleColumnIndex() ? X0 - left : 0);
    painter.ChangePrefix(HeaderRectPrefix(m_view->SkinPrefix(), states));
    painter.SplitAbs(width);
    // The caption is drawn into the descriptor's rectangle, so that is narrowed to the cell just
    // for the call. The cell's client area is used unless it is empty.
    descriptor->PushState();
    descriptor->GetDrawRect() =
        painter.LastCellClientRect().IsEmpty() ? painter.LastCellRect() : painter.LastCellClientRect();
    DrawHeaderCaption(descriptor, i);
    descriptor->PopState();
  }
  // The last column's hot or pressed look must not carry over to the end of the row.
  painter.ChangePrefix(HeaderRectPrefix(m_view->SkinPrefix(), disabled ? OxbStateFlags(osDisabled) : 0u));
  painter.EndRow();
  painter.EndLayout();
}

void OxbColumns::DrawHeaderPlain(OxbDrawDescriptor* descriptor) {
  QPainter& painter = *descriptor->Painter();
  if (m_view->Container()) painter.setFont(m_view->Container()->font());
  const TRect& d = descriptor->DrawRect();
  const int X0 = m_view->VisibleItemsRect().Left;
  auto fill = [&](const TRect& cell, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(cell.ToQRect(), color);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more than the size given. The reduced height
    // keeps the bottom line inside the cell, while the right line falls on the next cell's first
    // pixel, where that cell draws its own left line.
    painter.drawRect(QRect(cell.Left, cell.Top, cell.Width(), cell.Height() - 1));
    painter.restore();
  };
  int left = d.Left;
  for (int i = FindFirstVisibleColumnIndex(); i >= 0; i = FindNextVisibleColumnIndex(i)) {
    OxbColumn* column = m_columns[size_t(i)];
    // With the header starting at 0 and the items at 4, a first column 50 wide gets a cell of 54,
    // so its right edge meets the items' column edge.
    const int width = column->Width() + (i == FindFirstVisibleColumnIndex() ? X0 - d.Left : 0);
    const TRect cell(left, d.Top, left + width, d.Bottom);
    // Moved on before the visibility test, so that skipped cells still count towards the position
    // of later ones.
    left = cell.Right;
    if (cell.Right < m_headerArea.Left || cell.Left > m_headerArea.Right) continue;
    fill(cell, i == m_pressedColumn ? QColor(Qt::white) : QColor(192, 192, 192));
    if (column->Caption().isEmpty()) continue;
    descriptor->PushState();
    descriptor->GetDrawRect() = cell;
    DrawHeaderCaption(descriptor, i);
    descriptor->PopState();
  }
  // Fills what the columns leave free on the right, so the header reaches across its whole area.
  if (left < m_headerArea.Right) fill(TRect(left, d.Top, m_headerArea.Right, d.Bottom), QColor(192, 192, 192));
}

void OxbColumns::DrawHeaderCaption(OxbDrawDescriptor* descriptor, int index) {
  OxbColumn* column = GetItem(index);
  if (!column || !descriptor) return;
  QPainter& painter = *descriptor->Painter();
  painter.save();
  // OxbDrawColumnText uses the painter's pen, so the colour is set here and undone by the restore.
  painter.setPen(Qt::black);
  OxbDrawColumnText(painter, descriptor->DrawRect(), column->Caption(), column->Alignment(), column->Margin());
  painter.restore();
}
