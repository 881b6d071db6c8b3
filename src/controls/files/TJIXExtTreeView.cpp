/*
 * Sets up a skinned tree with columns and manages its selection, sorting, sections and skin
 * settings. Nodes live in m_items, while the selection is mostly read from m_rows, which
 * EnsureRows must bring up to date before each reading. Changes to the nodes, their order or the
 * row height call RowsChanged. Setters that affect the scroll ranges or the placing of parts go on
 * to Relayout or ResizeComponent; those that alter only the look call Invalidate.
 */
#include "controls/files/TJIXExtTreeView.h"

#include "controls/skindata/ViewSkinData.h"
#include "platform/skin/SkinFont.h"
#include "platform/skin/TspDataSkinPackTypes.h"
#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinEdit.h"
#include "platform/skin/TspSkinHintWindow.h"
#include "platform/skin/TspSkinScrollBar.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

TJIXExtTreeView::TJIXExtTreeView(QWidget* parent)
    : TspSkinCustomControl(parent, QStringLiteral("JIXExtTreeView")), m_items(new TJIXExtTreeViewNodes(this)) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(200, 200);
  // Section 0 is made here, and DeleteSection and ClearSections both stop at one section, so there
  // is always a first column for the node's own text.
  m_sections.push_back({200, QString(), taLeftJustify, -1});
  m_itemFont = m_rootFont = MakeSkinFont(QStringLiteral("Arial"), 12, {});
  // A replaceable time source in milliseconds. The last press is stamped from it as well, so both
  // times share one base.
  Clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
  m_lastMouseDownTime = Clock();

  m_vScroll = new TspSkinScrollBar(sbVertical, this);
  m_vScroll->SetSkinDataName(QStringLiteral("vscrollbar"));
  m_vScroll->SetSmallChange(m_itemHeight);
  m_vScroll->SetLargeChange(100);
  m_hScroll = new TspSkinScrollBar(sbHorizontal, this);
  m_hScroll->SetSkinDataName(QStringLiteral("hscrollbar"));
  m_hScroll->SetSmallChange(10);
  m_hScroll->SetLargeChange(100);
  for (TspSkinScrollBar* bar : {m_vScroll, m_hScroll}) {
    bar->SetRange(0, 0, 0, 0);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->hide();
    bar->OnChange = [this](QObject*) { RePaint(); };
    bar->installEventFilter(this);  // a press on a bar cancels editing
  }
  m_edit = new TspSkinEdit(this);
  m_edit->SetUseSkinSize(false);
  m_edit->hide();
  m_edit->installEventFilter(this);
  m_hint = new TspSkinHintWindow(this);
  m_timer.setObjectName(QStringLiteral("ExtTreeViewTimer"));
  connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
}

TJIXExtTreeView::~TJIXExtTreeView() {
  m_timer.stop();
  // Image lists among this view's children go after this destructor, before Qt cuts the view's connections.
  if (m_images) disconnect(m_images, nullptr, this, nullptr);
  if (m_headerImages) disconnect(m_headerImages, nullptr, this, nullptr);
  // The hosted control is only a guest: it goes back to the view's parent, or Qt would delete it
  // along with the view's children.
  if (m_control) {
    m_control->hide();
    m_control->setParent(parentWidget());
  }
  m_items->Clear();
}

// ---- model hooks

void TJIXExtTreeView::Relayout() {
  ChangeScrollSize();
  Invalidate();
}

// Drops the view's own references to a node that is going away, so that no later mouse or paint
// step follows a dead pointer. An edit on that node is cancelled, and the rows are marked as
// changed because they hold node pointers too.
void TJIXExtTreeView::NodeRemoved(TJIXExtTreeViewNode* node) {
  if (m_anchor == node) m_anchor = nullptr;
  if (m_hotNode == node) m_hotNode = nullptr;
  if (m_highlight == node) m_highlight = nullptr;
  if (m_editNode == node) CancelEditing();
  RowsChanged();
}

// ---- selection

TJIXExtTreeViewNode* TJIXExtTreeView::GetSelectedNodes(int index) const {
  EnsureRows();
  // The index counts down only on selected rows, as && skips the decrement for the others. With
  // rows A and C selected, index 1 drops to 0 at A and matches at C. A negative index never
  // matches and gives nullptr.
  for (const Row& row : m_rows)
    if (row.node->Selected() && index-- == 0) return row.node;
  return nullptr;
}

int TJIXExtTreeView::GetSelectionCount() const {
  EnsureRows();
  return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.node->Selected(); }));
}

// A node is added to the selection without clearing the rest; null deselects every item of
// m_items, not just those in m_rows.
void TJIXExtTreeView::SetSelected(TJIXExtTreeViewNode* node) {
  if (node) {
    node->SetSelected(true);
    return;
  }
  for (int i = 0; i < m_items->GetItemsCount(); ++i) m_items->GetItem(i)->SetSelected(false);
}

void TJIXExtTreeView::Select(TJIXExtTreeViewNode* node) {
  if (!node || node->Selected() || !node->GetVisible()) return;
  node->SetSelected(true);
  Invalidate();
}

void TJIXExtTreeView::Deselect(TJIXExtTreeViewNode* node) {
  if (!node || !node->Selected()) return;
  node->SetSelected(false);
  Invalidate();
}

void TJIXExtTreeView::ClearSelection(bool keepFirst) {
  const int n = GetSelectionCount();
  if (n == 0) return;
  // The selected nodes are copied out before any is changed. Both the count and the list come from
  // m_rows, so they agree, and the entry that keepFirst spares is the topmost selected row.
  std::vector<TJIXExtTreeViewNode*> selected;
  GetSelections(&selected);
  for (int i = n - 1; i >= 1; --i) selected[static_cast<std::size_t>(i)]->SetSelected(false);
  if (!keepFirst) selected.front()->SetSelected(false);
  Invalidate();
}

// Fills the list in row order, dropping what it held, and returns the first selected node. With a
// null list it just asks GetSelected.
TJIXExtTreeViewNode* TJIXExtTreeView::GetSelections(std::vector<TJIXExtTreeViewNode*>* list) const {
  if (!list) return GetSelected();
  list->clear();
  EnsureRows();
  for (const Row& row : m_rows)
    if (row.node->Selected()) list->push_back(row.node);
  return list->empty() ? nullptr : list->front();
}

void TJIXExtTreeView::SetMultiSelect(bool value) {
  if (value && m_control) value = false;  // a hosted control lives in the one selected row
  m_multiSelect = value;
  if (value || GetSelectionCount() <= 1) return;
  std::vector<TJIXExtTreeViewNode*> selected;
  GetSelections(&selected);
  // At least two nodes are selected here, so the unsigned size() - 1 cannot wrap round. Stopping
  // at 1 leaves the topmost one selected.
  for (std::size_t i = selected.size() - 1; i >= 1; --i) selected[i]->SetSelected(false);
}

// ---- expansion and sorting

void TJIXExtTreeView::FullExpand() {
  for (int i = 0; i < m_items->GetItemsCount(); ++i) m_items->GetItem(i)->SetExpanded(true);
  Relayout();
}

void TJIXExtTreeView::FullCollapse() {
  for (int i = 0; i < m_items->GetItemsCount(); ++i) m_items->GetItem(i)->SetExpanded(false);
  Relayout();
}

int TJIXExtTreeView::DefaultCompare(TJIXExtTreeViewNode* a, TJIXExtTreeViewNode* b) {
  // Only siblings have an order; nodes of different parents count as equal.
  if (a->Parent() != b->Parent()) return 0;
  if (OnCompare) {
    // Starts at 0, so a handler that leaves the result alone declares the two nodes equal.
    int result = 0;
    OnCompare(this, a, b, result);
    return result;
  }
  auto cell = [this](const TJIXExtTreeViewNode* n) {
    // Column 0 is the node's own text, so the cells are shifted by one: sorted column 2 reads cell
    // 1. A node without that cell counts as having an empty text.
    const TJIXExtTreeSubItem* item = n->SubItems().GetSubItem(m_sortedColumn - 1);
    return item ? item->Text() : QString();
  };
  QString ta, tb;
  if (m_sortedColumn > 0) {
    ta = cell(a);
    tb = cell(b);
  }
  // Two empty cells fall back to the node texts, which gives such rows a steady order. Node texts
  // are compared in lower case but cells as they are, so among cells "Zeta" comes before "alpha",
  // and among node texts after it.
  if (m_sortedColumn == 0 || (ta.isEmpty() && tb.isEmpty())) {
    ta = QLocale().toLower(a->Text());
    tb = QLocale().toLower(b->Text());
  }
  // Byte order of the UTF-8 texts is the order of their code points; a shorter prefix sorts first.
  const int c = ta.toUtf8().compare(tb.toUtf8());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Sorts the children of a node, or the top level when node is null, and then each level below. The
// comparer given applies to this level only; those below get nullptr and so use DefaultCompare,
// which still asks OnCompare when that is set.
void TJIXExtTreeView::SortChildrens(TJIXExtTreeViewNode* node, bool ascending, TJIXTreeCompare compare) {
  // The siblings are collected first because the walk follows the very links that Relink is about
  // to change.
  std::vector<TJIXExtTreeViewNode*> list;
  for (TJIXExtTreeViewNode* n = node ? node->GetFirstChild() : m_items->GetFirstNode(); n; n = n->GetNextSibling())
    list.push_back(n);
  if (list.empty()) return;
  std::stable_sort(list.begin(), list.end(), [&](TJIXExtTreeViewNode* a, TJIXExtTreeViewNode* b) {
    return (compare ? compare(a, b) : DefaultCompare(a, b)) < 0;
  });
  // A descending order is the ascending one turned round, so equal nodes are turned too: X before
  // Y becomes Y before X.
  if (!ascending) std::reverse(list.begin(), list.end());
  m_items->Relink(node, list);
  // Deeper levels always take the default order.
  for (TJIXExtTreeViewNode* n : list)
    if (n->GetHasChildren()) SortChildrens(n, ascending, nullptr);
  RowsChanged();
  Invalidate();
}

void TJIXExtTreeView::Sort(bool ascending, TJIXTreeCompare compare) {
  SortChildrens(nullptr, ascending, compare);
  repaint();
}

// ---- sections

int TJIXExtTreeView::GetSectionsWidth() const {
  int sum = 0;
  for (const auto& s : m_sections) sum += s.Width;
  return sum;
}

QString TJIXExtTreeView::GetSectionText(int i) const { return i >= 0 && i < GetSectionsCount() ? m_sections[i].Text : QString(); }

TAlignment TJIXExtTreeView::GetSectionTextAlign(int i) const {
  return i >= 0 && i < GetSectionsCount() ? m_sections[i].Alignment : taLeftJustify;
}

int TJIXExtTreeView::GetSectionWidth(int i) const { return i >= 0 && i < GetSectionsCount() ? m_sections[i].Width : 0; }

int TJIXExtTreeView::GetSectionImageIndex(int i) const {
  return i >= 0 && i < GetSectionsCount() ? m_sections[i].ImageIndex : -1;
}

void TJIXExtTreeView::SetSectionText(int i, const QString& value) {
  if (i < 0 || i >= GetSectionsCount() || m_sections[i].Text == value) return;
  m_sections[i].Text = value;
  Invalidate();
}

void TJIXExtTreeView::SetSectionTextAlign(int i, TAlignment value) {
  if (i < 0 || i >= GetSectionsCount() || m_sections[i].Alignment == value) return;
  m_sections[i].Alignment = value;
  Invalidate();
}

void TJIXExtTreeView::SetSectionWidth(int i, int value) {
  // Raised to the minimum before the comparison, so with a minimum of 30 and a width of 30, asking
  // for 10 changes nothing.
  value = std::max(value, m_minSectionWidth);
  if (i < 0 || i >= GetSectionsCount() || m_sections[i].Width == value) return;
  m_sections[i].Width = value;
  Invalidate();
}

void TJIXExtTreeView::SetSectionImageIndex(int i, int value) {
  if (i < 0 || i >= GetSectionsCount() || m_sections[i].ImageIndex == value) return;
  m_sections[i].ImageIndex = value;
  Invalidate();
}

void TJIXExtTreeView::AddSection(const QString& text) {
  m_sections.push_back({m_minSectionWidth, text, taLeftJustify, -1});
  Invalidate();
}

void TJIXExtTreeView::DeleteSection() {
  if (GetSectionsCount() < 2) return;
  m_sections.pop_back();
  // Keeps the sorted column in range: with three sections sorted by column 2, removing the last
  // one moves it to column 1.
  if (m_sortedColumn >= GetSectionsCount()) m_sortedColumn = GetSectionsCount() - 1;
  Invalidate();
}

void TJIXExtTreeView::ClearSections() {
  if (GetSectionsCount() < 2) return;
  m_sections.resize(1);
  m_sections[0].Width = width();
  m_sortedColumn = 0;
  Invalidate();
}

void TJIXExtTreeView::SetMinSectionWidth(int value) {
  if (value < 5 || value == m_minSectionWidth) return;
  m_minSectionWidth = value;
  // Widens the sections that are now too narrow; a lower minimum leaves all widths as they are.
  for (auto& s : m_sections) s.Width = std::max(s.Width, value);
  Invalidate();
}

void TJIXExtTreeView::SetSortedColumn(int value) {
  // Only records the column for DefaultCompare; the nodes keep their order until the next sort. A
  // column out of range is ignored.
  if (value >= 0 && value < GetSectionsCount()) m_sortedColumn = value;
}

// ---- properties

void TJIXExtTreeView::SetHeaderImages(TspPNGImageList* value) {
  if (m_headerImages) disconnect(m_headerImages, nullptr, this, nullptr);
  m_headerImages = value;
  if (value) {
    connect(value, &TspPNGImageList::Changed, this, [this] { RePaint(); });
    connect(value, &QObject::destroyed, this, [this] { m_headerImages = nullptr; });
    // Leaves room for the images plus two pixels: a height of 16 needs a header of at least 18. A
    // header that is already taller keeps its height.
    m_headerHeight = std::max(m_headerHeight, value->Height() + 2);
  }
  Invalidate();
}

void TJIXExtTreeView::SetHeaderHeight(int value) {
  value = std::max(value, 0);
  // The same floor as in SetHeaderImages, so a smaller height cannot cut the images.
  if (m_headerImages) value = std::max(value, m_headerImages->Height() + 2);
  if (value == m_headerHeight) return;
  m_headerHeight = value;
  ResizeComponent();
}

void TJIXExtTreeView::SetImages(TspPNGImageList* value) {
  // The old list must be cut off before the pointer changes, or its destroyed handler would later
  // clear the pointer to the new list.
  if (m_images) disconnect(m_images, nullptr, this, nullptr);
  m_images = value;
  if (value) {
    connect(value, &TspPNGImageList::Changed, this, [this] { RePaint(); });
    connect(value, &QObject::destroyed, this, [this] { m_images = nullptr; });
  }
  Invalidate();
}

void TJIXExtTreeView::SetControl(QWidget* value) {
  if (value == m_control) return;
  // The old control is handed back to the view's parent and hidden, as in the destructor, so it
  // outlives its stay here.
  if (m_control) {
    m_control->setParent(parentWidget());
    m_control->hide();
  }
  m_control = value;
  if (value) {
    // Hosting forces single selection, which leaves at most the topmost selected row. While
    // m_control is set, SetMultiSelect turns a request for true into false.
    SetMultiSelect(false);
    value->setParent(this);
    value->setGeometry(0, 0, width() - (VertBarVisible() ? VBarExtent() : 0), value->height());
    value->hide();
  }
  RowsChanged();
  Relayout();
}

// A limit of 32767 or more is reported as 0: a limit of 100 reads back as 100, one of 32767 as 0.
int TJIXExtTreeView::EditMaxLength() const { return m_edit->maxLength() >= 32767 ? 0 : m_edit->maxLength(); }
void TJIXExtTreeView::SetEditMaxLength(int value) { m_edit->SetMaxLength(value); }
QString TJIXExtTreeView::SkinDataNameEdit() const { return m_edit->SkinDataName(); }
void TJIXExtTreeView::SetSkinDataNameEdit(const QString& value) { m_edit->SetSkinDataName(value); }

void TJIXExtTreeView::SetIndent(int value) {
  if (value <= 0 || value == m_indent) return;
  m_indent = value;
  Relayout();
}

void TJIXExtTreeView::SetItemHeight(int value) {
  if (value <= 0 || value == m_itemHeight) return;
  m_itemHeight = value;
  RowsChanged();
  Relayout();
}

void TJIXExtTreeView::SetReadOnly(bool value) {
  m_readOnly = value;
  if (value) CancelEditing();
}

// Makes setters for flags that need no more than a repaint. A flag that affects the scroll ranges
// or the header's place has its own setter below, which lays the view out again.
#define TREE_REPAINT_SETTER(Name, member) \
  void TJIXExtTreeView::Set##Name(bool value) { \
    if (member == value) return;                 \
    member = value;                              \
    Invalidate();                                \
  }
TREE_REPAINT_SETTER(ShowCheckBoxes, m_showCheckBoxes)
TREE_REPAINT_SETTER(ShowGrid, m_showGrid)
TREE_REPAINT_SETTER(ShowLineFirstLevel, m_showLineFirstLevel)
TREE_REPAINT_SETTER(ShowLines, m_showLines)
TREE_REPAINT_SETTER(UseSkinRootFont, m_useSkinRootFont)
#undef TREE_REPAINT_SETTER

void TJIXExtTreeView::SetShowHeader(bool value) {
  if (m_showHeader == value) return;
  m_showHeader = value;
  ResizeComponent();
}

void TJIXExtTreeView::SetShowHScroll(bool value) {
  if (m_showHScroll == value) return;
  m_showHScroll = value;
  Relayout();
}

// ---- skin

void TJIXExtTreeView::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  m_skin = Entry<TJIXExtTreeViewSkinData>();
  // Everything taken from the old skin's entries is reset first. If the new skin lacks the entry,
  // no stale pointer remains and the sizes fall back to 11 and 9; fonts and colours keep their
  // last values.
  m_headerSkin = nullptr;
  m_checkSkin = nullptr;
  m_checkWidth = m_checkHeight = 11;
  m_expandSize = 9;
  if (m_vScroll) m_vScroll->SetSkinData(SkinData());
  if (m_hScroll) m_hScroll->SetSkinData(SkinData());
  if (m_edit) m_edit->SetSkinData(SkinData());
  if (m_skin && SkinData()) {
    // A name that is not found, or that belongs to another kind of entry, gives null through the
    // cast, so the header and check box pointers may stay null even with a skin.
    m_headerSkin = dynamic_cast<TspDataSkinButtonControl*>(SkinData()->FindControl(m_skin->SkinHeaderName));
    m_checkSkin = dynamic_cast<TspDataSkinCheckRadioControl*>(SkinData()->FindControl(m_skin->SkinCheckBoxName));
    m_vScroll->SetSkinDataName(m_skin->SkinVScrollName);
    m_hScroll->SetSkinDataName(m_skin->SkinHScrollName);
    if (m_checkSkin) {
      // The check box is as large as its skin picture: one 13 pixels wide gives 13, an empty
      // rectangle gives 11.
      const TRect checked = m_checkSkin->CheckImageRect;
      m_checkWidth = checked.Width() > 0 ? checked.Width() : 11;
      m_checkHeight = checked.Height() > 0 ? checked.Height() : 11;
    }
    m_expandSize = m_skin->Expand.Width() > 0 ? m_skin->Expand.Width() : 9;
    m_itemFont = MakeSkinFont(m_skin->FontName, m_skin->FontHeight, m_skin->FontStyle);
    m_itemFontColor = m_skin->FontColor;
    m_rootFont = MakeSkinFont(m_skin->RootItemFontName, m_skin->RootItemFontHeight, m_skin->RootItemFontStyle);
    m_rootFontColor = m_skin->RootItemFontColor;
    ItemColor = m_skin->ItemColor;
    ItemSecondColor = m_skin->ItemSecondColor;
    GridColor = m_skin->GridColor;
    ItemActiveColor = m_skin->ItemActiveColor;
    LevelDrawColor = m_skin->LevelDrawColor;
    TransparentColor = m_skin->TransparentColor;
    ActiveFontColor = m_skin->ActiveFontColor;
    SelectedFontColor = m_skin->SelectedFontColor;
    DisabledFontColor = m_skin->DisabledFontColor;
  }
  // Comes last, when the fonts and the check box and expander sizes of the new skin are settled.
  if (m_vScroll) ResizeComponent();
}
