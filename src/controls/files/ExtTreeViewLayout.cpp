// Geometry of the tree view: the row cache, the parts of a row, scrolling and the hosted control.

#include "controls/files/TJIXExtTreeView.h"

#include "controls/skindata/ViewSkinData.h"
#include "platform/skin/TspDataSkinPackTypes.h"
#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinScrollBar.h"

#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

namespace {
// Visits the visible nodes in display order, stepping over collapsed subtrees whole.
TJIXExtTreeViewNode* NextRow(TJIXExtTreeViewNode* n) {
  if (n->GetFirstChild() && n->Expanded()) return n->GetFirstChild();
  for (; n; n = n->Parent())
    if (n->GetNextSibling()) return n->GetNextSibling();
  return nullptr;
}
}  // namespace

// Rebuilds the cache when m_rowsValid is off. The tops are running sums of GetRowHeight(), which
// depends on the selection and the hosted control's height, so a change to either must clear the
// flag or the stored tops go stale.
void TJIXExtTreeView::EnsureRows() const {
  if (m_rowsValid) return;
  m_rows.clear();
  int top = 0;
  int index = 0;
  for (TJIXExtTreeViewNode* n = m_items->GetFirstNode(); n; n = NextRow(n)) {
    m_rows.push_back({n, top});
    // Nodes inside collapsed subtrees are not visited and keep whatever m_row they had;
    // RowIndexOf() allows for that.
    n->m_row = index++;
    top += GetRowHeight(n);
  }
  m_totalHeight = top;
  m_rowsValid = true;
}

int TJIXExtTreeView::RowIndexOf(const TJIXExtTreeViewNode* node) const {
  if (!node) return -1;
  EnsureRows();
  const int i = node->m_row;
  // m_row may be left over from an earlier build, so it counts only if the row at that index
  // really holds this node. A hidden node yields -1.
  return i >= 0 && i < static_cast<int>(m_rows.size()) && m_rows[static_cast<std::size_t>(i)].node == node ? i : -1;
}

int TJIXExtTreeView::RowIndexAt(int contentY) const {
  EnsureRows();
  if (m_rows.empty() || contentY < 0 || contentY >= m_totalHeight) return -1;
  // The search finds the first row starting below contentY, and the row before it holds the point.
  // With tops 0, 20 and 40, a contentY of 20 finds index 2 and returns 1. The range check above
  // keeps the result from falling below 0.
  auto it = std::upper_bound(m_rows.begin(), m_rows.end(), contentY, [](int y, const Row& r) { return y < r.top; });
  return static_cast<int>(it - m_rows.begin()) - 1;
}

int TJIXExtTreeView::GetRowHeight(const TJIXExtTreeViewNode* node) const {
  // The hosted control takes the place of the selected row; the extra pixel leaves room for the
  // grid line DrawItems() draws under it.
  return m_control && node && node->Selected() ? m_control->height() + 1 : m_itemHeight;
}

int TJIXExtTreeView::GetHeight() const {
  EnsureRows();
  return m_totalHeight;
}

bool TJIXExtTreeView::VertBarVisible() const { return m_vScroll && !m_vScroll->isHidden(); }
bool TJIXExtTreeView::HorzBarVisible() const { return m_hScroll && !m_hScroll->isHidden(); }
int TJIXExtTreeView::HorzPosition() const { return HorzBarVisible() ? m_hScroll->Position() : 0; }
int TJIXExtTreeView::VertPosition() const { return VertBarVisible() ? m_vScroll->Position() : 0; }

int TJIXExtTreeView::GetClientHeight() const {
  return height() - Hh() - (HorzBarVisible() ? HBarExtent() : 0);
}

TRect TJIXExtTreeView::GetItemsDisplayRect() const {
  return {0, Hh(), width() - (VertBarVisible() ? VBarExtent() : 0),
          height() - (HorzBarVisible() ? HBarExtent() : 0)};
}

int TJIXExtTreeView::GetItemPosition(const TJIXExtTreeViewNode* node) const {
  if (!node) return 0;
  EnsureRows();
  const int scroll = m_totalHeight > GetClientHeight() ? VertPosition() : 0;
  int i = RowIndexOf(node);
  if (i >= 0) return m_rows[static_cast<std::size_t>(i)].top - scroll;
  // A hidden node comes after every row up to its nearest visible ancestor.
  const TJIXExtTreeViewNode* a = node->Parent();
  while (a && RowIndexOf(a) < 0) a = a->Parent();
  if (!a) return -scroll;
  i = RowIndexOf(a);
  // An ancestor at top 40 with height 20 and a scroll of 10 gives 50, the place where its first
  // child would open.
  return m_rows[static_cast<std::size_t>(i)].top + GetRowHeight(a) - scroll;
}

TJIXExtTreeViewNode* TJIXExtTreeView::GetFirstVisibleNode() const {
  EnsureRows();
  if (m_rows.empty()) return nullptr;
  if (m_totalHeight <= GetClientHeight() || VertPosition() <= 0) return m_rows.front().node;
  const int i = RowIndexAt(VertPosition());
  return i >= 0 ? m_rows[static_cast<std::size_t>(i)].node : m_rows.back().node;
}

TJIXExtTreeViewNode* TJIXExtTreeView::GetItemAt(int x, int y) const {
  if (x < 0 || x > width() - (VertBarVisible() ? VBarExtent() : 0)) return nullptr;
  if (y >= GetClientHeight()) return nullptr;
  const TJIXExtTreeViewNode* first = GetFirstVisibleNode();
  if (!first) return nullptr;
  const int scroll = m_totalHeight > GetClientHeight() ? VertPosition() : 0;
  const int i = RowIndexAt(y + scroll);
  // y counts from the top of the rows area and may be negative. With rows 20 high and a scroll of
  // 100, y = -3 lands on row 4 while the first visible row is 5, so it is refused.
  if (i < 0 || i < RowIndexOf(first)) return nullptr;
  return m_rows[static_cast<std::size_t>(i)].node;
}

int TJIXExtTreeView::GetColumn(int x) const {
  if (x > GetSectionsWidth()) return -1;
  int right = 0;
  // x must already include the horizontal scroll, as the sums start at the left edge of section 0.
  // A right edge belongs to its own column: with widths 100 and 50, x = 100 gives 0 and 101 gives
  // 1.
  for (int i = 0; i < GetSectionsCount(); ++i) {
    right += m_sections[static_cast<std::size_t>(i)].Width;
    if (right >= x) return i;
  }
  return GetSectionsCount() - 1;
}

int TJIXExtTreeView::GetTextOffSet(int width, int space, TAlignment alignment) {
  if (alignment == taRightJustify) return space - width;
  if (alignment == taCenter) return (space - width) / 2;
  return 0;
}

int TJIXExtTreeView::ImageOf(const TJIXExtTreeViewNode* node) const {
  if (!m_images || !node) return -1;
  return LooksSelected(node) ? node->SelectedIndex() : node->ImageIndex();
}

int TJIXExtTreeView::GetItemOffSet(const TJIXExtTreeViewNode* node, int part) const {
  // Parts run from the left: 3 is the expand button, 2 the check box, 1 the image and 0 the text.
  // Each return stops before the widths further right are added. At level 1 with m_indent 20,
  // m_expandSize 9 and room for buttons, part 3 is at 20 + Spacing and part 2 at 29 + 2 * Spacing.
  int x = (node ? node->GetLevel() : 0) * m_indent + Spacing;
  if (part == 3) return x;
  if (m_hasChildNodes || (m_showLineFirstLevel && m_showLines)) x += m_expandSize + Spacing;
  if (part == 2) return x;
  if (m_showCheckBoxes) x += m_checkWidth + Spacing;
  if (part == 1) return x;
  if (ImageOf(node) >= 0) x += m_images->Width() + Spacing;
  return x;
}

TSize TJIXExtTreeView::ExpandGlyphSize(const TJIXExtTreeViewNode* node) const {
  if (m_skin) {
    const TRect glyph = node->Expanded() ? m_skin->Expand : m_skin->NotExpand;
    if (!glyph.IsEmpty()) return {glyph.Width(), glyph.Height()};
  }
  return {m_expandSize, m_expandSize};
}

TRect TJIXExtTreeView::CheckGlyph(const TJIXExtTreeViewNode* node) const {
  if (!m_checkSkin) return {};
  const bool checked = node->Checked() != csUnchecked;
  const TspDataSkinCheckRadioControl& s = *m_checkSkin;
  TRect glyph;
  if (!isEnabled())
    glyph = checked ? s.DisabledCheckImageRect : s.DisabledUnCheckImageRect;
  else if (node == m_hotNode)
    glyph = checked ? s.ActiveCheckImageRect : s.ActiveUnCheckImageRect;
  // A disabled or hot state without a picture of its own falls back to the normal one. The result
  // may still be empty, and the plain box is then used instead.
  if (glyph.IsEmpty()) glyph = checked ? s.CheckImageRect : s.UnCheckImageRect;
  return glyph;
}

TSize TJIXExtTreeView::CheckGlyphSize(const TJIXExtTreeViewNode* node) const {
  const TRect glyph = CheckGlyph(node);
  if (!glyph.IsEmpty()) return {glyph.Width(), glyph.Height()};
  return {m_checkWidth, m_checkHeight};
}

namespace {
// A glyph of the given size placed at left, centred in the row and cut at the right edge of section 0.
TRect PlaceInColumn(int left, TSize size, int rowHeight, int section0) {
  if (left >= section0 || left < 0) return {};
  const int top = (rowHeight - size.cy) / 2;
  return {left, top, left + std::min(size.cx, section0 - left), top + size.cy};
}
}  // namespace

TRect TJIXExtTreeView::GetExpandRect(const TJIXExtTreeViewNode* node) const {
  if (!node || !node->GetHasChildren()) return {};
  // Relative to the row's top left corner, so a caller must add the row's position or translate
  // its painter first.
  return PlaceInColumn(GetItemOffSet(node, 3), ExpandGlyphSize(node), m_itemHeight, GetSectionWidth(0));
}

TRect TJIXExtTreeView::GetCheckRect(const TJIXExtTreeViewNode* node) const {
  if (!node || !m_showCheckBoxes) return {};
  return PlaceInColumn(GetItemOffSet(node, 2), CheckGlyphSize(node), m_itemHeight, GetSectionWidth(0));
}

// ---- scrolling

void TJIXExtTreeView::ChangeScrollSize() {
  if (!m_vScroll) return;
  const int h = GetHeight();
  const int available = width() - (VertBarVisible() ? VBarExtent() : 0);
  // The horizontal bar is settled first because GetClientHeight(), which decides the vertical one,
  // subtracts its height when it shows.
  const bool horz = m_showHScroll && available < GetSectionsWidth();
  if (horz != HorzBarVisible()) {
    m_hScroll->setVisible(horz);
    m_hScroll->SetPosition(0);
  }
  const bool vert = GetClientHeight() < h;
  if (vert != VertBarVisible()) {
    m_vScroll->setVisible(vert);
    m_vScroll->SetPosition(0);
    if (m_control) m_control->resize(width() - (vert ? VBarExtent() : 0), m_control->height());
  }
  const int extentV = VBarExtent(), extentH = HBarExtent();
  // Each bar gives up the other's extent only when both show, which leaves the corner that
  // DrawItems() fills.
  m_vScroll->setGeometry(width() - extentV, 0, extentV, height() - (horz && vert ? extentH : 0));
  m_hScroll->setGeometry(0, height() - extentH, width() - (horz && vert ? extentV : 0), extentH);
  if (horz) m_hScroll->SetRange(0, GetSectionsWidth(), width() - (vert ? extentV : 0), m_hScroll->Position());
  if (vert) {
    m_vScroll->SetRange(0, h, GetClientHeight(), m_vScroll->Position());
    m_vScroll->SetSmallChange(m_itemHeight);
    m_vScroll->SetLargeChange(h / 20);
  }
}

int TJIXExtTreeView::VBarExtent() const {
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  return std::max(m_vScroll->sizeHint().width(), extent > 0 ? extent : 16);
}

int TJIXExtTreeView::HBarExtent() const {
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  return std::max(m_hScroll->sizeHint().height(), extent > 0 ? extent : 16);
}

void TJIXExtTreeView::ResizeComponent() {
  if (!m_vScroll) return;
  m_laidOutSize = size();
  m_vScroll->setGeometry(width() - VBarExtent(), 0, VBarExtent(), height());
  m_hScroll->setGeometry(0, height() - HBarExtent(), width(), HBarExtent());
  ChangeScrollSize();
  // ChangeScrollSize() resizes the control only when the vertical bar comes or goes; a plain
  // change of width is handled here.
  if (m_control) m_control->resize(width() - (VertBarVisible() ? VBarExtent() : 0), m_control->height());
  RePaint();
}

void TJIXExtTreeView::resizeEvent(QResizeEvent*) { ResizeComponent(); }

void TJIXExtTreeView::Refresh() { Relayout(); }

void TJIXExtTreeView::SetVisibleNode(TJIXExtTreeViewNode* node) {
  if (!node) return;
  if (!node->GetVisible()) {
    for (TJIXExtTreeViewNode* p = node->Parent(); p; p = p->Parent()) p->SetExpanded(true);
    ChangeScrollSize();
  }
  const int top = GetItemPosition(node);
  // top is relative to the view, so adding it to the position brings the row to the upper edge:
  // position 100 and top 250 give 350, top -40 gives 60. A row wholly in view stays put.
  if (VertBarVisible() && (top < 0 || top + GetRowHeight(node) > GetClientHeight()))
    m_vScroll->SetPosition(m_vScroll->Position() + top);
}

TJIXExtTreeViewNode* TJIXExtTreeView::SelectedForControl() const { return m_control ? GetSelected() : nullptr; }

void TJIXExtTreeView::PlaceControl(int top, bool reached) {
  if (!m_control) return;
  if (!reached) {
    m_control->hide();
    return;
  }
  const TRect area = GetItemsDisplayRect();
  const int y = area.Top + top;
  m_control->move(0, y);
  const int h = m_control->height();
  // The mask keeps the control off the header and the horizontal bar. With the area from 20 to
  // 220, y = 10 and h = 30, from is 10 and to is 30, so the upper 10 pixels stay hidden.
  if (y < area.Top || y + h > area.Bottom) {
    const int from = std::max(area.Top - y, 0);
    const int to = std::min(area.Bottom - y, h);
    m_control->setMask(QRegion(0, from, m_control->width(), std::max(to - from, 0)));
  } else {
    m_control->clearMask();
  }
  m_control->show();
}
