/*
 * Lays out, scrolls, selects and paints a strip of items, either wrapped into rows or in one
 * horizontal row. Changes of size, gaps, item count, orientation or skin lead to UpdateItems,
 * which fits items to the client area, sets the scroll bar and repaints. Item positions are not
 * stored: painting and hit tests walk from FirstItemRect through NextItemRect, whose wrapping must
 * agree with the column count used for scrolling. A selection change made on an item comes back
 * through its Notify link to ItemNotify, which keeps single selection and tells the host.
 */
#include "controls/files/TJIXListViewer.h"

#include "controls/skindata/ViewSkinData.h"
#include "platform/CursorTable.h"
#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/TspDataSkinCustomControl.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinScrollBar.h"
#include "shell/VEKDrawUtils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace {
// Right and bottom edges are excluded, so with no gap between items a point on a shared edge
// belongs to just one of them.
bool Contains(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }
int ScrollBarExtent(const QWidget* w) { return w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w); }
}  // namespace

TJIXListViewer::TJIXListViewer(QWidget* parent) : TspSkinCustomControl(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Qt does not clear the background for such a widget, so each paint has to cover its whole
  // surface.
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_scrollBar = new TspSkinScrollBar(sbVertical, this);
  m_scrollBar->SetRange(0, 0, 0, 0);
  m_scrollBar->SetSmallChange(10);
  m_scrollBar->SetLargeChange(100);
  m_scrollBar->hide();
  // The scroll position is read while painting, so a move needs a repaint but no new layout.
  connect(m_scrollBar, &QScrollBar::valueChanged, this, [this] {
    if (OnScroll) OnScroll(this);
    RePaint();
  });
  m_timer.setObjectName(QStringLiteral("ListViewerTimer"));
  // One timer serves whichever step was stored last in m_timerStep.
  connect(&m_timer, &QTimer::timeout, this, [this] {
    if (m_timerStep) m_timerStep();
  });
  SetOrientation(TJIXOrientation::Vertical);
}

TJIXListViewer::~TJIXListViewer() {
  m_timer.stop();
  // Cleared before the items are freed, so neither is left pointing at a dead item.
  m_hot = m_pressed = nullptr;
  m_items.clear();  // items are ours; their Data is the host's and is left alone
}

// An index out of range gives null, which DeleteItem and LastVisibleItem rely on.
TJIXListItem* TJIXListViewer::Items(int index) const {
  return index >= 0 && index < Count() ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
}

TJIXListItem* TJIXListViewer::CreateItem() { return new TJIXListItem; }

TJIXListItem* TJIXListViewer::AddItem() {
  TJIXListItem* item = CreateItem();
  item->Index = Count();
  item->Owner = this;
  item->m_selected = false;
  // The link captures the strip, so an item must not be used after its strip is gone.
  item->Notify = [this](TJIXListItem* i, int code, int* a, int* b) { ItemNotify(i, code, a, b); };
  m_items.emplace_back(item);
  Relayout();
  return item;
}

void TJIXListViewer::DeleteItem(int index) {
  TJIXListItem* item = Items(index);
  if (!item) return;
  // The hot and pressed pointers do not own their item and must be dropped before the erase frees
  // it.
  if (m_hot == item) m_hot = nullptr;
  if (m_pressed == item) m_pressed = nullptr;
  m_items.erase(m_items.begin() + index);
  // Only the items after the deleted one move; renumbering them all made emptying a long strip from its end
  // (SetItemCount, the destructor) take time with the square of its length.
  for (int i = index; i < Count(); ++i) m_items[static_cast<std::size_t>(i)]->Index = i;
  Relayout();
}

void TJIXListViewer::SetItemCount(int count) {
  while (Count() < count) AddItem();
  while (Count() > std::max(count, 0)) DeleteItem(Count() - 1);
}

// The comparison gives a negative number when its first item goes first, and it must be
// consistent, as std::sort requires. Items that compare equal may change places.
void TJIXListViewer::Sort(const std::function<int(TJIXListItem*, TJIXListItem*)>& compare) {
  if (!compare) return;
  std::sort(m_items.begin(), m_items.end(), [&](const auto& a, const auto& b) { return compare(a.get(), b.get()) < 0; });
  Reindex();
}

void TJIXListViewer::Reindex() {
  for (int i = 0; i < Count(); ++i) m_items[static_cast<std::size_t>(i)]->Index = i;
}

int TJIXListViewer::SelectedCount() const {
  return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](const auto& i) { return i->Selected(); }));
}

TJIXListItem* TJIXListViewer::SelectedItems(int k) const {
  for (const auto& item : m_items)
    if (item->Selected() && k-- == 0) return item.get();
  return nullptr;
}

TJIXListItem* TJIXListViewer::FirstSelected() const { return SelectedItems(0); }

void TJIXListViewer::ClearSelection(bool raiseEvents, TJIXListItem* keep) {
  for (int i = Count() - 1; i >= 0; --i) {
    TJIXListItem* item = Items(i);
    if (item == keep) continue;
    const bool was = item->m_selected;
    // The flag is cleared directly. SetSelected would raise OnSelectItem through Notify whatever
    // raiseEvents says, and repaint for each item.
    item->m_selected = false;
    if (raiseEvents && was && OnSelectItem) OnSelectItem(this, item, false);
  }
  // Raised even when nothing changed: hosts refresh their selection-dependent state here.
  if (OnChangeSelection) OnChangeSelection(this);
}

void TJIXListViewer::SelectAll() {
  // Each change passes through ItemNotify. In a single-selection strip every new selection clears
  // the one before, so walking backwards leaves the first item selected.
  for (int i = Count() - 1; i >= 0; --i) Items(i)->SetSelected(true);
  if (OnChangeSelection) OnChangeSelection(this);
}

void TJIXListViewer::SelectRange(int a, int b) {
  // The ends may come in either order and are cut to the items that exist: 7 and 2 in a strip of
  // five select items 2 to 4. Items selected earlier outside the range stay so in a
  // multiple-selection strip.
  for (int i = std::max(std::min(a, b), 0); i <= std::min(std::max(a, b), Count() - 1); ++i) Items(i)->SetSelected(true);
  if (OnChangeSelection) OnChangeSelection(this);
}

void TJIXListViewer::ItemNotify(TJIXListItem* item, int code, int* first, int*) {
  if (code == 0) {
    // The other items are cleared before the new one is reported, so the host hears of the
    // deselections first.
    if (!m_multySelect && first && *first == 1) ClearSelection(true, item);
    if (OnSelectItem) OnSelectItem(this, item, item->Selected());
  }
  RePaint();
}

// ---- properties

void TJIXListViewer::SetMultySelect(bool value) {
  if (m_multySelect == value) return;
  m_multySelect = value;
  // Nothing is kept: leaving multiple selection drops the whole selection, not all but one item.
  if (!value) ClearSelection(true, nullptr);
  RePaint();
}

void TJIXListViewer::SetCanExistNoSelectItem(bool value) {
  if (m_canExistNoSelectItem == value) return;
  m_canExistNoSelectItem = value;
  RePaint();
}

void TJIXListViewer::SetBigScrollButton(bool value) {
  if (m_bigScrollButton == value) return;
  m_bigScrollButton = value;
  // The big buttons exist only in a horizontal strip. resizeEvent ignores its argument, so it can
  // be called directly to place the buttons and bar and lay out again.
  if (m_orientation == TJIXOrientation::Horizontal) resizeEvent(nullptr);
}

void TJIXListViewer::SetButtonWidth(int value) {
  if (value == m_buttonWidth || value <= 0) return;
  m_buttonWidth = value;
  if (m_orientation == TJIXOrientation::Horizontal) resizeEvent(nullptr);
}

void TJIXListViewer::SetMinInterval(int value) {
  if (m_minInterval == value) return;
  m_minInterval = value;
  // The new minimum is also passed as the current gap; with astInterval the layout may then widen
  // it.
  UpdateItems(m_itemWidth, m_itemHeight, true, m_yBetween, value);
}

void TJIXListViewer::SetItemWidth(int value) {
  if (m_itemWidth != value) UpdateItems(value, m_itemHeight, true, m_yBetween, m_xBetween);
}

// A horizontal strip takes its item height from the client area, so a set height is ignored there.
// The false makes height the leading side when the aspect is kept.
void TJIXListViewer::SetItemHeight(int value) {
  if (m_orientation == TJIXOrientation::Vertical && m_itemHeight != value)
    UpdateItems(m_itemWidth, value, false, m_yBetween, m_xBetween);
}

void TJIXListViewer::SetXBetweenItem(int value) {
  if (m_xBetween == value) return;
  if (m_autoSize == astInterval) value = std::max(value, m_minInterval);
  UpdateItems(m_itemWidth, m_itemHeight, true, m_yBetween, value);
}

void TJIXListViewer::SetYBetweenItem(int value) {
  if (m_yBetween != value) UpdateItems(m_itemWidth, m_itemHeight, true, value, m_xBetween);
}

void TJIXListViewer::SetAutoSize(eAutoSizeType value) {
  if (m_autoSize == value) return;
  m_autoSize = value;
  int x = m_xBetween;
  if (value == astInterval) x = std::max(x, m_minInterval);
  UpdateItems(m_itemWidth, m_itemHeight, true, m_yBetween, x);
}

void TJIXListViewer::SetOrientation(TJIXOrientation value) {
  if (m_orientation == value) return;
  m_orientation = value;
  resizeEvent(nullptr);
  if (value == TJIXOrientation::Horizontal) Relayout();
}

// ---- layout

void TJIXListViewer::Relayout() { UpdateItems(m_itemWidth, m_itemHeight, true, m_yBetween, m_xBetween); }

// Asks whether the bar was hidden explicitly. isVisible would be false for a bar in a strip not
// yet on screen and spoil the layout made before showing.
bool TJIXListViewer::BarVisible() const { return !m_scrollBar->isHidden(); }

int TJIXListViewer::ScrollPosition() const { return BarVisible() ? m_scrollBar->Position() : 0; }

void TJIXListViewer::SetScrollPosition(int value) { m_scrollBar->SetPosition(value); }

TRect TJIXListViewer::GetClientRect() const {
  const auto* entry = Entry<TspDataSkinCustomControl>();
  TRect r(0, 0, width(), height());
  if (entry) {
    // The skin's right and bottom margins keep their size as the control grows: with a skin 100
    // wide and RBPoint.X 94, a control 300 wide ends its client area at 294.
    r = TRect(entry->LTPoint.X, entry->LTPoint.Y, width() - (entry->SkinRect.Width() - entry->RBPoint.X),
              height() - (entry->SkinRect.Height() - entry->RBPoint.Y));
  }
  // The bar's place is computed, not read from it: a hidden control gets its resize events only when shown.
  const int extent = ScrollBarExtent(this);
  if (m_orientation == TJIXOrientation::Vertical) {
    if (BarVisible() && width() - extent > 0) r.Right = width() - extent;
  } else {
    if (BarVisible() && height() - extent > 0) r.Bottom = height() - extent;
    if (m_bigScrollButton) {
      // Items start after the left button, so mouse positions need the shift made in ClientPoint.
      r.Left += m_buttonWidth;
      r.Right -= m_buttonWidth;
    }
  }
  return r;
}

void TJIXListViewer::ShowBar(int total, int page) {
  // Keeps the old position where it still fits: 500 with a total of 600 and a page of 200 becomes
  // 400. A total below the page ends at 0.
  const int position = std::min(m_scrollBar->Position(), total - page);
  m_scrollBar->show();
  m_scrollBar->SetRange(0, total, page, std::max(position, 0));
}

void TJIXListViewer::HideBar() {
  // Reset so that the strip starts from its beginning when the bar next appears.
  m_scrollBar->SetPosition(0);
  m_scrollBar->hide();
}

int TJIXListViewer::UpdateVerticalScroll(int w, int h, int x, int y) {
  const TRect client = GetClientRect();
  // Each column takes its width and a gap, with one more gap at the left edge. A client width of
  // 340 with items of 100 and gaps of 10 gives 330 / 110 = 3 columns; at 330 it gives 2.
  // NextItemRect wraps at the same widths.
  int cols = x + w >= 1 ? (client.Width() - x) / (x + w) : 0;
  cols = std::max(cols, 1);
  // Rounded up so that a part-filled row counts: 7 items in 3 columns make 3 rows. With items 80
  // high and gaps of 10 the total is 280.
  const int rows = (Count() + cols - 1) / cols;
  const int total = rows * (h + y) + y;
  if (total >= client.Height() && total > 0)
    ShowBar(total, client.Height());
  else
    HideBar();
  // This count was measured before the bar was shown or hidden here, so it can differ from what
  // the new client width allows.
  return cols;
}

void TJIXListViewer::UpdateItems(int w, int h, bool keepWidth, int y, int x) {
  // The members keep the old size until the end. The aspect steps below use it as their ratio, so
  // running them twice does not make the ratio drift.
  const int oldWidth = m_itemWidth, oldHeight = m_itemHeight;
  if (m_orientation == TJIXOrientation::Horizontal) {
    auto fitHeight = [&] {
      h = GetClientRect().Height() - 2 * y;
      // Multiplying first keeps the whole-number division from losing the ratio: an item of 100 by
      // 75 fitted to a height of 150 becomes 200 wide.
      if (SaveAspect && m_itemHeight > 0) w = h * m_itemWidth / m_itemHeight;
    };
    fitHeight();
    const int clientWidth = GetClientRect().Width();
    const int total = Count() * (x + w) + x;
    if (total > clientWidth && total > 0)
      ShowBar(total, clientWidth);
    else
      HideBar();
    fitHeight();  // the bar may have taken some of the height
  } else {
    auto keepAspect = [&] {
      if (!SaveAspect) return;
      if (keepWidth && m_itemWidth > 0)
        h = w * m_itemHeight / m_itemWidth;
      else if (!keepWidth && m_itemHeight > 0)
        w = h * m_itemWidth / m_itemHeight;
    };
    keepAspect();
    // The first pass settles the bar, so that the client width read next already allows for it.
    const int cols = UpdateVerticalScroll(w, h, x, y);
    const int clientWidth = GetClientRect().Width();
    // With less than one full row the gap and width stay as asked, so a few items are not spread
    // across the strip.
    if (Count() >= cols) {
      if (m_autoSize == astInterval && w > 0) {
        // Takes the largest column count whose gap reaches the minimum. For a width of 350, items
        // of 100 and a minimum of 20, three columns leave 50 / 4 = 12, so two are taken with a gap
        // of 50.
        for (int n = clientWidth / w; n >= 0; --n) {
          x = (clientWidth - n * w) / (n + 1);
          if (x >= m_minInterval) break;
        }
      } else if (m_autoSize == astWidth && cols > 0) {
        // Shares the leftover space among the columns: 350 wide with 3 columns and gaps of 10
        // gives (350 - 40) / 3 = 103. Width then leads for the aspect step.
        w = (clientWidth - (cols + 1) * x) / cols;
        keepWidth = true;
      }
    }
    keepAspect();
    // The fitted size and gap can change the number of rows and their total height, so the bar is
    // set again.
    UpdateVerticalScroll(w, h, x, y);
  }
  m_itemWidth = w;
  m_itemHeight = h;
  m_xBetween = x;
  m_yBetween = y;
  if (m_scrollBar->Max() - m_scrollBar->PageSize() < m_scrollBar->Position())
    m_scrollBar->SetPosition(m_scrollBar->Max() - m_scrollBar->PageSize());
  if (m_leftButton) m_leftButton->setEnabled(BarVisible());
  if (m_rightButton) m_rightButton->setEnabled(BarVisible());
  // Must follow the assignments above, because TJIXImageListView reads the new size from the
  // members when it rebuilds its backgrounds.
  if (w != oldWidth || h != oldHeight) ItemSizeChanged();
  RePaint();
}

// The rectangle is relative to the client area's corner and already moved by the scroll position,
// so it can have negative coordinates.
TRect TJIXListViewer::FirstItemRect() const {
  const int position = ScrollPosition();
  if (m_orientation == TJIXOrientation::Vertical)
    return {m_xBetween, m_yBetween - position, m_xBetween + m_itemWidth, m_yBetween - position + m_itemHeight};
  return {m_xBetween - position, m_yBetween, m_xBetween - position + m_itemWidth,
          GetClientRect().Height() - m_yBetween};
}

TRect TJIXListViewer::NextItemRect(const TRect& p) const {
  // The next item needs a gap, its own width and a closing gap; otherwise it starts a new row. A
  // different test here would put items elsewhere than the scroll total assumes.
  if (m_orientation == TJIXOrientation::Vertical && p.Right + 2 * m_xBetween + m_itemWidth > GetClientRect().Width())
    return {m_xBetween, p.Bottom + m_yBetween, m_xBetween + m_itemWidth, p.Bottom + m_yBetween + m_itemHeight};
  return {p.Right + m_xBetween, p.Top, p.Right + m_xBetween + m_itemWidth, p.Bottom};
}

TPoint TJIXListViewer::ClientPoint(int x, int y) const {
  // Without an entry or big buttons the client area starts at 0, 0, so no shift is needed.
  if (!Entry<TspDataSkinCustomControl>() && !(m_orientation == TJIXOrientation::Horizontal && m_bigScrollButton))
    return {x, y};
  const TRect client = GetClientRect();
  return {x - client.Left, y - client.Top};
}

// Walks the items in order, as painting does; a point in a gap gives null.
TJIXListItem* TJIXListViewer::ItemAt(int x, int y) const {
  const TPoint p = ClientPoint(x, y);
  TRect r = FirstItemRect();
  for (const auto& item : m_items) {
    if (Contains(r, p.X, p.Y)) return item.get();
    r = NextItemRect(r);
  }
  return nullptr;
}

TRect TJIXListViewer::ItemRect(const TJIXListItem* item) const {
  TRect r = FirstItemRect();
  for (const auto& each : m_items) {
    if (each.get() == item) return r;
    r = NextItemRect(r);
  }
  return {0, 0, 0, 0};
}

TJIXListItem* TJIXListViewer::FirstVisibleItem() const {
  if (m_items.empty()) return nullptr;
  if (!BarVisible()) return Items(0);
  TRect r = FirstItemRect();
  for (const auto& item : m_items) {
    if (m_orientation == TJIXOrientation::Vertical ? r.Bottom > 0 : r.Right > 0) return item.get();
    r = NextItemRect(r);
  }
  return nullptr;
}

TJIXListItem* TJIXListViewer::LastVisibleItem() const {
  if (m_items.empty()) return nullptr;
  if (!BarVisible()) return Items(Count() - 1);
  TRect r = FirstItemRect();
  for (int i = 0; i < Count(); ++i) {
    // The first item beyond the edge ends the search, and the one before it is the answer.
    if (m_orientation == TJIXOrientation::Vertical ? r.Top >= height() : r.Left > width()) return Items(i - 1);
    r = NextItemRect(r);
  }
  return Items(Count() - 1);
}

void TJIXListViewer::MakeVisible(TJIXListItem* item) {
  if (!item) item = FirstSelected();
  // With the bar hidden there is nothing to scroll.
  if (!item || m_items.empty() || !BarVisible()) return;
  const int position = m_scrollBar->Position();
  const int x = m_xBetween, y = m_yBetween;
  if (m_orientation == TJIXOrientation::Vertical) {
    const int cols = x + m_itemWidth > 0 ? std::max((GetClientRect().Width() - x) / (x + m_itemWidth), 1) : 1;
    // Whole-number division gives the row: index 7 in 3 columns is row 2, so with items 80 high
    // and gaps of 10 the top is 10 + 2 * 90 = 190.
    const int top = y + item->Index / cols * (y + m_itemHeight);
    if (top < position + y)
      SetScrollPosition(top);
    else if (top + m_itemHeight > position + height() - y)
      SetScrollPosition(top + m_itemHeight - height() + y);
  } else {
    const int left = x + item->Index * (x + m_itemWidth);
    const int clientWidth = GetClientRect().Width();
    // Scrolls by the least that shows the item: to its left edge when it lies before the view, to
    // its right edge when it lies beyond.
    if (left < position)
      SetScrollPosition(left);
    else if (left + m_itemWidth > clientWidth + position)
      SetScrollPosition(left + m_itemWidth - clientWidth);
  }
}

TspSkinButton* TJIXListViewer::MakeBigButton(int direction) {
  auto* button = new TspSkinButton(this);
  button->setText(direction == 1 ? QStringLiteral("\u2039") : QStringLiteral("\u203A"));
  button->setFocusPolicy(Qt::NoFocus);
  button->SetSkinData(SkinData());
  button->SetSkinDataName(BigButtonSkinName(direction));
  // The click comes after the release has cleared the direction: the step names its own.
  connect(button, &QPushButton::clicked, this, [this, direction] {
    m_bigButtonDirection = direction;
    AutoScroll();
    m_bigButtonDirection = 0;
  });
  connect(button, &QPushButton::pressed, this, [this, direction] {
    m_bigButtonDirection = direction;
    m_timerStep = [this] { AutoScroll(); };
    // Holding the button repeats the step every 25 ms. A press too short for a tick still scrolls,
    // through the single step of the click.
    m_timer.start(25);
  });
  connect(button, &QPushButton::released, this, [this] {
    m_timer.stop();
    m_bigButtonDirection = 0;
  });
  button->show();
  return button;
}

QString TJIXListViewer::BigButtonSkinName(int direction) const {
  if (const auto* data = Entry<TJIXThumbnailBrowserData>())
    return direction == 1 ? data->LeftButtonSkinDataName : data->RightButtonSkinDataName;
  return QStringLiteral("button");
}

// The bar and any existing big buttons get the new skin too; buttons made later take it in
// MakeBigButton.
void TJIXListViewer::SetSkinData(TspSkinData* value) {
  TspSkinCustomControl::SetSkinData(value);
  m_scrollBar->SetSkinData(value);
  if (m_leftButton) m_leftButton->SetSkinData(value);
  if (m_rightButton) m_rightButton->SetSkinData(value);
}

void TJIXListViewer::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  if (m_leftButton) m_leftButton->SetSkinDataName(BigButtonSkinName(1));
  if (m_rightButton) m_rightButton->SetSkinDataName(BigButtonSkinName(2));
  // The client margins come from the skin entry, so a new skin needs a new layout.
  resizeEvent(nullptr);
}

void TJIXListViewer::UpdateBigButtons() {
  const bool wanted = m_orientation == TJIXOrientation::Horizontal && m_bigScrollButton;
  if (!wanted) {
    delete m_leftButton;
    delete m_rightButton;
    // Other methods test these pointers before use, so they must not keep the deleted buttons.
    m_leftButton = m_rightButton = nullptr;
    return;
  }
  if (!m_leftButton) m_leftButton = MakeBigButton(1);
  if (!m_rightButton) m_rightButton = MakeBigButton(2);
  m_leftButton->setGeometry(0, 0, m_buttonWidth, height());
  m_rightButton->setGeometry(width() - m_buttonWidth, 0, m_buttonWidth, height());
  m_leftButton->setEnabled(BarVisible());
  m_rightButton->setEnabled(BarVisible());
}

void TJIXListViewer::resizeEvent(QResizeEvent*) {
  UpdateBigButtons();
  const int extent = ScrollBarExtent(this);
  if (m_orientation == TJIXOrientation::Vertical) {
    m_scrollBar->SetKind(sbVertical);
    m_scrollBar->SetSkinDataName(QStringLiteral("vscrollbar"));
    // Placed even while hidden, so the bar is in position when ShowBar shows it.
    m_scrollBar->setGeometry(width() - extent, 0, extent, height());
  } else {
    m_scrollBar->SetKind(sbHorizontal);
    m_scrollBar->SetSkinDataName(QStringLiteral("hscrollbar"));
    if (m_bigScrollButton)
      m_scrollBar->setGeometry(m_buttonWidth, height() - extent, std::max(width() - 2 * m_buttonWidth, 0), extent);
    else
      m_scrollBar->setGeometry(0, height() - extent, width(), extent);
  }
  Relayout();
}

// ---- painting

void TJIXListViewer::DrawItem(QPainter& painter, TJIXListItem* item, const TRect& rect) {
  // Set again for each item, because the host may have cleared it for the one before. Overrides
  // call this first and then test DefaultDraw.
  m_defaultDraw = true;
  if (OnDrawItem) OnDrawItem(this, painter, item, rect, m_defaultDraw);
}

void TJIXListViewer::CreateItemBitmap() {
  // At least one pixel each way, since a QImage of zero size is null and cannot be painted on.
  m_dragBitmap = QImage(std::max(m_itemWidth, 1), std::max(m_itemHeight, 1), QImage::Format_ARGB32_Premultiplied);
  m_dragBitmap.fill(Qt::transparent);
}

void TJIXListViewer::DrawDragItem(QPainter& painter) {
  if (m_moveState == 0 || m_dragBitmap.isNull()) return;
  painter.drawImage(m_dragPos.X, m_dragPos.Y, m_dragBitmap);
  // The insertion mark is drawn in state 1 only; other drag states show just the dragged picture.
  if (m_moveState != 1) return;
  if (const auto* data = UsableEntry<TJIXThumbnailBrowserData>()) {
    const int width = data->ToInsertItemRect.Width(), top = GetClientRect().Top + m_mark.Y;
    // Centred on the mark: a width of 6 at X 100 covers 97 to 103.
    const TRect mark(m_mark.X - width / 2, top, m_mark.X - width / 2 + width, top + m_itemHeight);
    DrawSkinRect(Picture(data->PictureIndex), painter, mark, data->ToInsertItemRect, data->TIILTPoint, data->TIIRBPoint);
    return;
  }
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setBrush(palette().color(QPalette::Highlight));
  painter.drawRect(QRect(m_mark.X, m_mark.Y, 5, m_itemHeight));
}

void TJIXListViewer::PaintItems(QPainter& painter) {
  const TRect client = GetClientRect();
  if (client.Width() < 1 || client.Height() < 1) return;
  painter.save();
  painter.translate(client.Left, client.Top);
  // Set after the shift, so it is in client coordinates and keeps part-scrolled items off the
  // skin's border and the buttons.
  painter.setClipRect(QRect(0, 0, client.Width(), client.Height()));
  const bool vertical = m_orientation == TJIXOrientation::Vertical;
  TRect r = FirstItemRect();
  for (const auto& item : m_items) {
    if (vertical ? r.Bottom > 0 : r.Right > 0) DrawItem(painter, item.get(), r);
    // Advances for skipped items too, because each position is derived from the one before.
    r = NextItemRect(r);
    if (vertical ? r.Top > height() : r.Left > width()) break;
  }
  // The selection band and the dragged picture come after this, so they lie over the items in the
  // control's own coordinates and are not clipped to the client area.
  painter.restore();
  if (m_bandAnchor != m_bandCurrent && m_multySelect && m_moveState == 0) {
    QPen pen(SkinData() ? DefaultColors().HighlightText : palette().color(QPalette::HighlightedText), 2.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(std::min(m_bandAnchor.X, m_bandCurrent.X), std::min(m_bandAnchor.Y, m_bandCurrent.Y),
                           std::abs(m_bandAnchor.X - m_bandCurrent.X), std::abs(m_bandAnchor.Y - m_bandCurrent.Y)));
  }
  DrawDragItem(painter);
}

void TJIXListViewer::CreateControlDefaultImage(QImage& image) {
  QPainter painter(&image);
  SkinDefaultLook::Panel(painter, image.rect(), DefaultColors().Window, DefaultColors(), SkinDefaultLook::Edge::Lowered);
  PaintItems(painter);
}

void TJIXListViewer::CreateControlSkinImage(QImage& image) {
  TspSkinCustomControl::CreateControlSkinImage(image);
  // Opened only after the base has painted, since an image takes one active painter at a time; the
  // items then lie over the skin.
  QPainter painter(&image);
  PaintItems(painter);
}

