/*
 * Builds and runs a folder browser: a top bar with path box and buttons, a folder tree, a file
 * list and a right panel, divided by two nested splitters. CreateWnd makes the children at the
 * first show, and m_created guards the code that needs them; before that, setters keep their
 * values for later. Navigation goes through the tree's selection, which the path box and the Up
 * button merely move. Folder reads run through m_reader, and reports from m_watch end in
 * ReloadDir.
 */
#include "controls/folderbrowser/TspJIXFileViewer.h"

#include "controls/folderbrowser/FVListModel.h"
#include "controls/folderbrowser/FVNodeRoles.h"
#include "controls/spJIXFileViewerShell.h"
#include "platform/MountChangeNotifier.h"
#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinComboBox.h"
#include "platform/skin/TspSkinCustomListView.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinPopupMenu.h"
#include "platform/skin/TspSkinSpeedButton.h"
#include "platform/skin/TspSkinSplitter.h"
#include "platform/skin/TspSkinTreeView.h"
#include "platform/shellnamespace/SystemImageList.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QStandardItem>
#include <QStyle>

namespace {

constexpr int kTopPanelHeight = 32;
constexpr int kSplitterWidth = 5;
constexpr int kLeftSplitterMinSize = 75;
constexpr int kRightSplitterMinSize = 10;

struct ButtonSpec {
  const char* hint;
  // Index into the button image list. StandardButtonImages adds its pictures in table order, so
  // this number must equal the entry's place in the table.
  int image;
  QStyle::StandardPixmap standard;
};
// Up, New folder, Delete, Views: the order of the standard images.
constexpr ButtonSpec kButtons[] = {
    {"Up", 0, QStyle::SP_FileDialogToParent},
    {"Folder", 1, QStyle::SP_FileDialogNewFolder},
    {"Delete", 2, QStyle::SP_TrashIcon},
    {"Views", 3, QStyle::SP_FileDialogDetailedView},
};

}  // namespace

TspJIXFileViewer::TspJIXFileViewer(QWidget* owner)
    : QWidget(owner), m_desktop(ShellFolder::Desktop()), m_reader(new FVFolderReader(this)),
      m_watch(new TJIXspFolderWatchers(this)) {
  resize(250, 180);
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  m_treeLook.second = Qt::black;
  m_treeLook.selected = Qt::black;
  m_watch->OnReloadDir = [this](PCItemIDList list) { ReloadDir(list); };

  auto* menu = new TspSkinPopupMenu(this);
  struct MenuItem {
    const char* caption;
    int tag;
  };
  for (const MenuItem& item : {MenuItem{"Thumbnails", 1}, MenuItem{"Icons", vsIcon}, MenuItem{"List", vsList},
                               MenuItem{"Details", vsReport}}) {
    QAction* action = menu->AddRadioItem(QString::fromLatin1(item.caption), 3, item.tag == vsList);
    action->setData(item.tag);
    action->setVisible(item.tag != 1);  // no thumbnail view is offered
    connect(action, &QAction::triggered, this, [this, action] { PopupMenuItemClick(action); });
  }
  m_viewStyleMenu = menu;
}

TspJIXFileViewer::~TspJIXFileViewer() {
  // The children go after this body, some before others: an editor that commits or a selection that moves on the
  // way out must not call back into a browser that is half gone.
  if (m_created) {
    m_listModel->OnEndEdit = nullptr;
    m_listModel->OnCheckItem = nullptr;
    m_listView->OnSelectItem = nullptr;
    m_listView->OnDblClick = nullptr;
    m_treeDelegate->OnEdited = nullptr;
    m_treeView->OnChange = nullptr;
    m_treeView->OnExpanding = nullptr;
    m_treeView->OnCollapsing = nullptr;
    m_treeView->OnKeyDown = nullptr;
    m_pathBox->OnClick = nullptr;
    m_listView->CurrentView()->removeEventFilter(this);
    disconnect(m_listView->CurrentView(), nullptr, this, nullptr);
    disconnect(m_treeView, nullptr, this, nullptr);
  }
  // Reads and watchers end before the widgets they would report to.
  delete m_reader;
  // IsReading tests this pointer, so a call that arrives during the rest of the teardown finds
  // null and not a deleted reader.
  m_reader = nullptr;
  delete m_watch;
  m_watch = nullptr;
  SetShellItemsSortFolder(nullptr);
}

void TspJIXFileViewer::showEvent(QShowEvent* event) {
  CreateWnd();
  QWidget::showEvent(event);
}

bool TspJIXFileViewer::IsReading() const { return m_reader && m_reader->Pending() > 0; }

void TspJIXFileViewer::CreateWnd() {
  // m_creating turns away a call that comes back here while the children are still being made.
  if (m_created || m_creating) return;
  m_creating = true;
  CreateChildren();
  m_showRemovable = HasStyle(spfvsShowRemovable);
  m_showCD = HasStyle(spfvsShowCD);
  m_showRAM = HasStyle(spfvsShowRAM);
  ApplyVisibility();
  m_treeView->SetReadOnly(HasStyle(spfvsReadOnly));
  m_listModel->ReadOnly = HasStyle(spfvsReadOnly);
  m_listView->SetMultiSelect(HasStyle(spfvsAllowMultiSelect));
  // A notifier that is already set is kept; otherwise the shared instance serves.
  if (!m_deviceNotifier) m_deviceNotifier = &MountChangeNotifier::Instance();
  // With this object as context the connection ends when the browser is destroyed, which matters
  // because the shared notifier can outlive it.
  connect(m_deviceNotifier, &MountChangeNotifier::DeviceChange, this,
          [this](quint32 event, const QString&) { WMDeviceChange(event); });
  // LayoutChildren and SizeTreePanel do nothing while this is false, so it has to be set before
  // they are called.
  m_created = true;
  m_creating = false;
  LayoutChildren();
  // Comes after the layout because it divides the inner splitter's width, which LayoutChildren has
  // just set.
  SizeTreePanel(TreeWidthPixels(m_treeWidth, m_rightPanel->width()));
  InitRootData();
  const TViewStyle style = m_listViewStyle;
  m_listViewStyle = style == vsList ? vsIcon : vsList;  // so that the style is applied
  SetListViewStyle(style);
  FireEvent(OnCreateWindow, this);
}

void TspJIXFileViewer::CreateChildren() {
  CreateTopPanel();
  CreateBody();
  // Made while the browser shows itself, after it showed its children: these show with it explicitly.
  m_topPanel->show();
  m_rightSplitter->show();
  m_leftSplitter->show();
  for (QWidget* child : OwnedWidgets()) child->setCursor(cursor());
  if (m_skinData) SetSkinData(m_skinData);
}

void TspJIXFileViewer::CreateTopPanel() {
  m_topPanel = new TspSkinPanel(this);
  m_topPanel->SetBorderStyle(bvNone);
  m_topPanel->resize(width(), kTopPanelHeight);
  m_pathBox = new TspSkinComboBox(m_topPanel);
  m_pathBox->SetUseSkinSize(false);
  m_pathBox->SetStyle(spcbFixedStyle);
  // Values set before creation reach the children as they are made, here and in CreateBody.
  m_pathBox->setEnabled(m_enabled);
  m_pathBox->setFont(font());
  // The closed field draws its entry without an indent, while the rows of the drop-down list,
  // below, show their depth by one.
  m_pathBox->OnDrawItem = [this](QObject*, QPainter& canvas, int index, const TRect& rect, TOwnerDrawState) {
    DrawComboItem(canvas, index, rect, false);
  };
  m_pathBox->OnListBoxDrawItem = [this](QObject*, QPainter& canvas, int index, const TRect& rect, TOwnerDrawState) {
    DrawComboItem(canvas, index, rect, true);
  };
  m_pathBox->OnClick = [this](QObject*) { ComboBoxClick(); };
  // The order must match kButtons, since the button at place i takes its hint and picture from
  // entry i.
  TspSkinSpeedButton** places[] = {&m_btnUp, &m_btnNew, &m_btnDelete, &m_btnViews};
  for (int i = 0; i < 4; ++i) {
    auto* button = new TspSkinSpeedButton(m_topPanel);
    button->SetFlat(true);
    button->SetHint(QString::fromLatin1(kButtons[i].hint));
    button->SetImageIndex(kButtons[i].image);
    button->setEnabled(m_enabled);
    *places[i] = button;
  }
  m_btnUp->OnClick = [this](QObject*) { BtnLevelUpClick(); };
  m_btnNew->OnClick = [this](QObject*) { BtnNewFolderClick(); };
  m_btnDelete->OnClick = [this](QObject*) { BtnDeleteFolderClick(); };
  m_btnViews->OnClick = [this](QObject* sender) { BtnViewStyleClick(sender); };
  ApplyButtonImages();
}

// The outer splitter holds the inner one and the right panel; the inner one holds the tree and
// list panels. The stretch factors give added width to the list, so the tree and the right panel
// keep theirs when the browser grows.
void TspJIXFileViewer::CreateBody() {
  m_rightSplitter = new TspSkinSplitter(Qt::Horizontal, this);
  m_rightSplitter->setHandleWidth(kSplitterWidth);
  m_rightSplitter->SetResizeStyle(rsPattern);
  m_rightSplitter->SetBeveled(false);
  m_rightSplitter->SetAutoSnap(true);
  m_rightSplitter->SetMinSize(kRightSplitterMinSize);
  m_leftSplitter = new TspSkinSplitter(Qt::Horizontal, m_rightSplitter);
  m_leftSplitter->setHandleWidth(kSplitterWidth);
  m_leftSplitter->SetResizeStyle(rsUpdate);
  m_leftSplitter->SetBeveled(false);
  m_leftSplitter->SetAutoSnap(false);
  m_leftSplitter->SetMinSize(kLeftSplitterMinSize);
  m_rightPanel = new TspSkinPanel(m_rightSplitter);
  m_rightPanel->SetBorderStyle(bvFrame);
  m_rightSplitter->addWidget(m_leftSplitter);
  m_rightSplitter->addWidget(m_rightPanel);
  m_rightSplitter->setStretchFactor(0, 1);
  m_rightSplitter->setStretchFactor(1, 0);

  m_treePanel = new TspSkinPanel(m_leftSplitter);
  m_treePanel->SetBorderStyle(bvNone);
  m_treeView = new TspSkinTreeView(m_treePanel);
  m_treeView->SetShowRoot(false);
  m_treeView->SetHotTrack(true);
  m_treeView->setEnabled(m_enabled);
  m_treeView->setFont(font());
  // Lets the view measure one row and use its height for the others, which keeps large trees
  // quick. It holds only as long as the rows really are equally high.
  m_treeView->setUniformRowHeights(true);
  m_treeDelegate = new FVTreeDelegate(m_treeView);
  m_treeDelegate->look = m_treeLook;
  // Walks down the visible rows from the top, so one call takes as many steps as there are rows
  // above the index; the third visible row gives 2. RowFill uses the number to tell odd rows from
  // even ones.
  m_treeDelegate->VisibleIndex = [this](const QModelIndex& index) {
    int count = 0;
    for (QModelIndex at = m_treeView->model()->index(0, 0); at.isValid() && at != index; at = m_treeView->indexBelow(at))
      ++count;
    return count;
  };
  m_treeDelegate->IsExpanded = [this](const QModelIndex& index) { return m_treeView->isExpanded(index); };
  m_treeDelegate->HasChildren = [this](const QModelIndex& index) {
    return TspSkinTreeView::HasChildren(NodeAtIndex(index));
  };
  m_treeDelegate->OnEdited = [this](const QModelIndex& index, const QString& text) {
    TreeNodeEdited(NodeAtIndex(index), text);
  };
  m_treeView->setItemDelegate(m_treeDelegate);
  if (m_treePopupMenu) m_treeView->setContextMenuPolicy(Qt::CustomContextMenu);
  m_treeView->OnChange = [this](QObject*, QStandardItem* node) { TreeNodeSelect(node, true); };
  m_treeView->OnExpanding = [this](QObject*, QStandardItem* node, bool&) { TreeNodeExpanding(node); };
  m_treeView->OnCollapsing = [this](QObject*, QStandardItem* node, bool&) { TreeNodeCollapsing(node); };
  m_treeView->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { TreeViewKeyDown(key, shift); };
  connect(m_treeView, &QTreeView::clicked, this, [this] { FireEvent(OnTreeViewClick, m_treeView); });
  connect(m_treeView, &QTreeView::doubleClicked, this, [this] { FireEvent(OnTreeViewDblClick, m_treeView); });
  connect(m_treeView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (m_treePopupMenu) m_treePopupMenu->popup(m_treeView->viewport()->mapToGlobal(at));
  });
  // A layout without margins makes the child fill its panel and follow its size.
  auto fill = [](TspSkinPanel* panel, QWidget* child) {
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
  };
  fill(m_treePanel, m_treeView);

  m_listPanel = new TspSkinPanel(m_leftSplitter);
  m_listPanel->SetBorderStyle(bvFrame);
  m_listView = new TspSkinCustomListView(m_listPanel);
  m_listModel = new FVListModel(m_listView);
  m_listView->SetModel(m_listModel);
  if (m_listPopupMenu) m_listView->setContextMenuPolicy(Qt::CustomContextMenu);
  m_listView->setEnabled(m_enabled);
  m_listView->setFont(font());
  fill(m_listPanel, m_listView);
  m_leftSplitter->addWidget(m_treePanel);
  m_leftSplitter->addWidget(m_listPanel);
  m_leftSplitter->setStretchFactor(0, 0);
  m_leftSplitter->setStretchFactor(1, 1);
  m_leftSplitter->setCollapsible(0, false);
  m_leftSplitter->setCollapsible(1, false);
  ConnectListView();
  static const int kColumnWidths[FVListModel::kColumnCount] = {175, 50, 100, 75, 75};
  // Column widths belong to a tree view, so the report style is put on just long enough to set
  // them. CreateWnd applies the stored style later.
  m_listView->SetViewStyle(vsReport);
  if (auto* tree = qobject_cast<QTreeView*>(m_listView->CurrentView()))
    for (int column = 0; column < FVListModel::kColumnCount; ++column) tree->setColumnWidth(column, kColumnWidths[column]);
  m_listView->SetViewStyle(vsList);
  m_rightPanel->setVisible(m_nonClientWidth > 0);
}

void TspJIXFileViewer::ApplyVisibility() {
  const bool tree = HasStyle(spfvsTreeVisible);
  // With the tree switched off the list shows whatever its own switch says, so one of the two is
  // there in any case.
  const bool list = !tree || HasStyle(spfvsListVisible);
  m_treePanel->setVisible(tree);
  m_listPanel->setVisible(list);
  const bool combo = HasStyle(spfvsComboVisible);
  const bool buttons = HasStyle(spfvsBtnsVisible);
  const bool readOnly = HasStyle(spfvsReadOnly);
  m_pathBox->setVisible(combo);
  m_btnUp->setVisible(buttons);
  m_btnViews->setVisible(buttons);
  // New and Delete change what is on disk, so read-only mode hides them, while Up and Views stay.
  m_btnNew->setVisible(buttons && !readOnly);
  m_btnDelete->setVisible(buttons && !readOnly);
  m_topPanel->setVisible(combo || buttons);
}

void TspJIXFileViewer::UpdateViewStyle() {
  if (!m_created) return;
  // The buttons follow the read-only switch as it was before this change.
  const bool oldReadOnly = m_treeView->ReadOnly();
  const bool buttons = HasStyle(spfvsBtnsVisible);
  m_topPanel->setVisible(HasStyle(spfvsComboVisible));
  m_treePanel->setVisible(HasStyle(spfvsTreeVisible));
  m_listView->SetMultiSelect(HasStyle(spfvsAllowMultiSelect));
  m_listPanel->setVisible(!HasStyle(spfvsTreeVisible) || HasStyle(spfvsListVisible));
  m_pathBox->setVisible(HasStyle(spfvsComboVisible));
  m_btnUp->setVisible(buttons);
  m_btnViews->setVisible(buttons);
  m_btnNew->setVisible(buttons && !oldReadOnly);
  m_btnDelete->setVisible(buttons && !oldReadOnly);
  m_treeView->SetReadOnly(HasStyle(spfvsReadOnly));
  m_listModel->ReadOnly = HasStyle(spfvsReadOnly);
  ApplyListEditTriggers();
  ApplyButtonImages();
  // A right panel that is not visible counts as 0 wide, and a percentage is then taken of the
  // browser's full width.
  if (HasStyle(spfvsTreeVisible)) SizeTreePanel(TreeWidthPixels(m_treeWidth, m_rightPanel->isVisible() ? m_rightPanel->width() : 0));
  LayoutChildren();
}

void TspJIXFileViewer::SetViewStyle(TspJIXFileViewerStyles value) {
  if (value == m_viewStyle) return;
  m_viewStyle = value;
  UpdateViewStyle();
}

void TspJIXFileViewer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutChildren();
  FireEvent(OnResize, this);
}

void TspJIXFileViewer::LayoutChildren() {
  if (!m_created) return;
  int top = 0;
  // isHidden() tells whether the panel itself was hidden, whereas isVisible() would also be false
  // while the browser is not on screen.
  if (!m_topPanel->isHidden()) {
    m_topPanel->setGeometry(0, 0, width(), qMax(kTopPanelHeight, m_topPanel->height()));
    top = m_topPanel->height();
    PlaceTopPanel();
  }
  const int bodyHeight = qMax(0, height() - top);
  m_rightSplitter->setGeometry(0, top, width(), bodyHeight);
  const bool right = !m_rightPanel->isHidden();
  // A browser 600 wide with a right panel of 150 leaves 600 - 5 - 150 = 445 pixels for the tree
  // and the list.
  const int leftWidth = right ? qMax(0, width() - kSplitterWidth - m_nonClientWidth) : width();
  if (right) m_rightSplitter->setSizes({leftWidth, m_nonClientWidth});
  // The inner splitter gets its size now, not when the outer one lays out later, so that the tree's width can
  // be set against it at once.
  m_leftSplitter->resize(leftWidth, bodyHeight);
  if (right) m_rightPanel->resize(m_nonClientWidth, bodyHeight);
}

void TspJIXFileViewer::PlaceTopPanel() {
  // At a height of 32 the box and the square buttons are 24 high. At a width of 400, Views then
  // sits at 376, Delete at 352, New at 328 and Up at 304.
  const int boxHeight = m_topPanel->height() - 8;
  const int w = m_topPanel->width();
  const int h = boxHeight;
  m_btnViews->setGeometry(w - h, 0, h, h);
  m_btnDelete->setGeometry(w - 2 * h, 0, h, h);
  m_btnNew->setGeometry(w - 3 * h, 0, h, h);
  // Read-only mode leaves out New and Delete, so Up takes the place right beside Views, at 352 in
  // the same example.
  m_btnUp->setGeometry(HasStyle(spfvsReadOnly) ? w - 2 * h : w - 4 * h, 0, h, h);
  // A gap of 3 pixels separates the box from Up; without buttons the box takes the full width.
  const int boxWidth = HasStyle(spfvsBtnsVisible) ? m_btnUp->x() - 3 : w;
  m_pathBox->setGeometry(0, 0, qMax(0, boxWidth), boxHeight);
}

// --- tree width

int TspJIXFileViewer::TreeWidthPixels(int stored, int rightPart) const {
  // A stored value of 0 or more is in pixels, capped at the browser's width. A negative one is a
  // percentage of the width beside the right part: -40 with a width of 600 and a right part of 100
  // gives 40 * 500 / 100 = 200.
  if (stored >= 0) return qMin(stored, width());
  const int percent = qMin(-stored, 100);
  const int room = rightPart > 0 ? width() - rightPart : width();
  return percent * room / 100;
}

void TspJIXFileViewer::SizeTreePanel(int pixels) {
  if (!m_created) return;
  const int total = m_leftSplitter->width();
  if (m_listPanel->isHidden()) return;  // the tree fills the browser
  // With 445 pixels in all and 200 for the tree, the list gets 445 - 200 - 5 = 240.
  m_leftSplitter->setSizes({pixels, qMax(0, total - pixels - kSplitterWidth)});
}

void TspJIXFileViewer::SetTreeWidth(int value) {
  // TreeWidth() refreshes the stored value from the splitter, so the comparison is with the width
  // the user last dragged it to.
  if (value == TreeWidth()) return;
  // -100 already stands for the whole room, so -150 is stored as -100.
  m_treeWidth = qMax(value, -100);
  // Remembers the unit of the value, so that TreeWidth() later answers in the same one.
  m_percentMode = value < 0;
  SizeTreePanel(TreeWidthPixels(m_treeWidth, m_nonClientWidth));
}

int TspJIXFileViewer::TreeWidth() {
  if (!m_created) return m_treeWidth;
  const int pixels = m_leftSplitter->sizes().value(0);
  if (!m_percentMode) {
    m_treeWidth = pixels;
  } else {
    // The inverse of TreeWidthPixels over the same room: 200 of 500 pixels give -40. The division
    // truncates toward zero, so 199 pixels read back as -39.
    const int room = m_nonClientWidth > 0 ? width() - m_nonClientWidth : width();
    // No room to measure against: the stored share stands.
    if (room > 0) m_treeWidth = -(pixels * 100) / room;
  }
  return m_treeWidth;
}

void TspJIXFileViewer::SetNonClientWidth(int value) {
  value = qMax(0, value);
  if (value == m_nonClientWidth) return;
  if (m_created) {
    // The left edge of the list limits the right panel, which may take room from the list but not
    // from the tree. With either of the two hidden, the limit is the browser's own edge.
    const int listLeft = !m_treePanel->isHidden() && !m_listPanel->isHidden()
                             ? m_leftSplitter->sizes().value(0) + kSplitterWidth
                             : 0;
    const int room = width() - listLeft;
    const int reserve = kSplitterWidth + kRightSplitterMinSize;
    // The value is cut to what fits. In a browser 600 wide with a tree of 200, listLeft is 205,
    // room 395 and reserve 15, so the right panel gets at most 380.
    if (room < reserve + value) value = qMax(0, room - reserve);
  }
  // Stored ahead of the check for the children, so that a width given early is picked up by
  // CreateBody and the first layout.
  m_nonClientWidth = value;
  if (!m_created) return;
  m_rightPanel->setVisible(value != 0);
  LayoutChildren();
  SizeTreePanel(m_leftSplitter->sizes().value(0));
}

// --- shared properties

QList<QWidget*> TspJIXFileViewer::OwnedWidgets() const {
  // These pointers are usable only after CreateTopPanel and CreateBody have run. Callers therefore
  // check m_created first or, like CreateChildren, come after both.
  return {m_topPanel, m_leftSplitter, m_rightSplitter, m_rightPanel, m_listPanel, m_listView, m_treePanel,
          m_treeView, m_pathBox,      m_btnUp,         m_btnNew,      m_btnDelete, m_btnViews};
}

void TspJIXFileViewer::SetEnabled(bool value) {
  if (value == m_enabled) return;
  m_enabled = value;
  if (!m_created) return;
  for (QWidget* child : OwnedWidgets()) child->setEnabled(value);
}

void TspJIXFileViewer::SetCursor(const QCursor& value) {
  // The browser's own cursor doubles as the stored value, which CreateChildren copies to the
  // children it makes.
  setCursor(value);
  if (!m_created) return;
  for (QWidget* child : OwnedWidgets()) child->setCursor(value);
}

void TspJIXFileViewer::SetSkinData(TspSkinData* value) {
  m_skinData = value;
  // m_creating lets the call from CreateChildren through, which comes when the children exist but
  // m_created is still false.
  if (!m_created && !m_creating) return;
  for (TspSkinnable* skinned : std::initializer_list<TspSkinnable*>{m_topPanel, m_pathBox, m_btnUp, m_btnNew, m_btnDelete,
                                                                     m_btnViews, m_rightSplitter, m_leftSplitter,
                                                                     m_rightPanel, m_treePanel, m_treeView,
                                                                     m_listPanel, m_listView})
    skinned->SetSkinData(value);
  if (auto* menu = qobject_cast<TspSkinPopupMenu*>(m_viewStyleMenu)) menu->SetSkinData(value);
}

void TspJIXFileViewer::SetBtnImages(TspPNGImageList* value) {
  if (value == m_btnImages) return;
  m_btnImages = value;
  ApplyButtonImages();
}

// Made at the first need: the style's icons come from the icon theme, whose lookup costs milliseconds, and a
// viewer given images of its own never shows them.
TspPNGImageList* TspJIXFileViewer::StandardButtonImages() {
  if (m_stdBtnImages) return m_stdBtnImages;
  m_stdBtnImages = new TspPNGImageList(this);
  m_stdBtnImages->SetSize(16, 16);
  // A missing icon gets this transparent picture and is not skipped, since a gap would shift the
  // indices that kButtons relies on.
  QImage blank(16, 16, QImage::Format_ARGB32_Premultiplied);
  blank.fill(Qt::transparent);
  for (const ButtonSpec& button : kButtons) {
    const QIcon icon = QApplication::style()->standardIcon(button.standard);
    const QImage image = icon.isNull() ? blank : icon.pixmap(16, 16).toImage();
    m_stdBtnImages->Add(image.isNull() ? blank : image);
  }
  return m_stdBtnImages;
}

void TspJIXFileViewer::ApplyButtonImages() {
  // SetBtnImages may be called before the buttons exist; CreateTopPanel comes here again once they
  // do.
  if (!m_btnUp) return;
  // Images given by the host come first, then the standard ones if their switch is on; with
  // neither, the buttons get a null list.
  TspPNGImageList* images =
      m_btnImages ? m_btnImages.data() : (HasStyle(spfvsShowStdBtnImages) ? StandardButtonImages() : nullptr);
  for (TspSkinSpeedButton* button : {m_btnUp, m_btnNew, m_btnDelete, m_btnViews}) {
    button->SetImageList(images);
    button->update();
  }
}

void TspJIXFileViewer::SetTreeAdvancedDraw(bool value) {
  if (value == m_treeLook.advanced) return;
  // The look is kept here and copied to the delegate, so a value set before the tree exists is
  // picked up by CreateBody.
  m_treeLook.advanced = value;
  if (!m_treeView) return;
  m_treeView->SetHotTrack(false);
  m_treeDelegate->look = m_treeLook;
  m_treeView->viewport()->update();
}

void TspJIXFileViewer::SetTreeSecondColor(const QColor& value) {
  if (value == m_treeLook.second) return;
  m_treeLook.second = value;
  if (!m_treeView) return;
  m_treeDelegate->look = m_treeLook;
  // RowFill uses this colour only in advanced drawing, so otherwise there is nothing to repaint.
  if (m_treeLook.advanced) m_treeView->viewport()->update();
}

void TspJIXFileViewer::SetTreeSelectedColor(const QColor& value) {
  if (value == m_treeLook.selected) return;
  m_treeLook.selected = value;
  if (!m_treeView) return;
  m_treeDelegate->look = m_treeLook;
  if (m_treeLook.advanced) m_treeView->viewport()->update();
}

void TspJIXFileViewer::SetExpandMarkImages(TspPNGImageList* value) {
  if (value == m_treeLook.marks) return;
  m_treeLook.marks = value;
  if (!m_treeView) return;
  m_treeDelegate->look = m_treeLook;
  m_treeView->viewport()->update();
}

void TspJIXFileViewer::SetTreePopupMenu(QMenu* value) {
  m_treePopupMenu = value;
  // Qt emits customContextMenuRequested, which opens the menu, only under the custom policy.
  if (m_treeView) m_treeView->setContextMenuPolicy(value ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

void TspJIXFileViewer::SetListPopupMenu(QMenu* value) {
  m_listPopupMenu = value;
  if (m_listView) m_listView->setContextMenuPolicy(value ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

void TspJIXFileViewer::SetDragFiles(bool value) {
  if (value == m_dragFiles) return;
  m_dragFiles = value;
  if (m_listView) m_listView->CurrentView()->setDragEnabled(value);
}

// --- path box

void TspJIXFileViewer::UpdateComboBoxData() {
  if (!m_pathBox) return;
  m_pathBox->SetItemIndex(-1);
  m_pathBox->clear();
  // -1 means that no path is spread out in the list; ComboListIndent then gives the rows below the
  // root the same indent.
  m_pathRangeStart = m_pathRangeLength = -1;
  QStandardItem* root = RootNode();
  if (!root) return;
  QStandardItem* selected = SelectedNode();
  QList<QStandardItem*> chain;  // from the selected node up, below the root's child
  QStandardItem* onChain = nullptr;
  // Climbs from the selection to the root. The ancestor right below the root goes to onChain, as
  // it is listed among its siblings anyway; deeper ones are put in front of chain, which so runs
  // from top to bottom. With C selected in root > A > B > C, onChain is A and chain is B, C.
  for (QStandardItem* at = selected; at && at != root; at = at->parent()) {
    if (at->parent() == root) onChain = at;
    else chain.prepend(at);
  }
  int current = selected == root ? 0 : -1;
  // A persistent index goes on naming the same node when rows are inserted or removed around it,
  // and turns invalid when the node itself goes.
  m_pathBox->AddItem(root->text(), QVariant::fromValue(QPersistentModelIndex(root->index())));
  for (QStandardItem* child : ChildNodes(root)) {
    const int index = m_pathBox->AddItem(child->text(), QVariant::fromValue(QPersistentModelIndex(child->index())));
    if (child == selected) current = index;
    if (child != onChain || chain.isEmpty()) continue;
    // This is the row of the root's child, not of the first chain node, so the chain fills rows
    // start + 1 to start + length, as ComboListIndent expects.
    m_pathRangeStart = index;
    m_pathRangeLength = static_cast<int>(chain.size());
    for (QStandardItem* node : chain) {
      const int at = m_pathBox->AddItem(node->text(), QVariant::fromValue(QPersistentModelIndex(node->index())));
      if (node == selected) current = at;
    }
  }
  m_pathBox->SetItemIndex(current);
}

// With 16-pixel icons and a range that starts at row 3 with length 2, rows 1 to 3 are indented by
// 8, row 4 by 16 and row 5 by 24. Row 6 is back at 8, and the root in row 0 has no indent.
int TspJIXFileViewer::ComboListIndent(int row, int rangeStart, int rangeLength, int iconWidth) {
  if (row <= 0) return 0;
  if (rangeStart >= 0 && row > rangeStart && row <= rangeStart + rangeLength)
    return (row - rangeStart) * iconWidth / 2 + iconWidth / 2;
  return iconWidth / 2;
}

void TspJIXFileViewer::DrawComboItem(QPainter& canvas, int index, const TRect& rect, bool listRow) {
  if (index < 0 || index >= m_pathBox->count()) return;
  const QModelIndex nodeIndex = m_pathBox->Object(index).value<QPersistentModelIndex>();
  QStandardItem* node = NodeAtIndex(nodeIndex);
  const int iconSize = 16;
  const int indent = listRow ? ComboListIndent(index, m_pathRangeStart, m_pathRangeLength, iconSize) : 0;
  const QRect area = rect.ToQRect();
  const int iconTop = area.top() + (area.height() - iconSize) / 2;
  // An entry whose node can no longer be found still shows its text, just without an icon.
  if (node) {
    const int icon = node->data(FVNodeRoles::Icon).toInt();
    canvas.drawPixmap(area.left() + indent, iconTop, SystemImageList::Instance().Pixmap(icon, false));
  }
  const QRect textArea(area.left() + indent + iconSize + 4, area.top(), area.width() - indent - iconSize - 4, area.height());
  canvas.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, m_pathBox->itemText(index));
}

void TspJIXFileViewer::ComboBoxClick() {
  if (!m_pathBox || m_pathBox->ItemIndex() < 0) return;
  QStandardItem* node = NodeAtIndex(m_pathBox->Object(m_pathBox->ItemIndex()).value<QPersistentModelIndex>());
  if (!node) return;
  // Only the tree's selection moves here; what follows from it is the work of TreeNodeSelect,
  // which the tree's OnChange calls.
  m_treeView->SetSelected(node);
  m_treeView->scrollTo(node->index());
}

// --- buttons

void TspJIXFileViewer::BtnLevelUpClick() {
  QStandardItem* selected = SelectedNode();
  // Row 0 is the root, which has nothing above it.
  if (!selected || !m_pathBox || m_pathBox->ItemIndex() <= 0) return;
  // Noted before the selection moves, because afterwards SelectedNode() no longer gives the folder
  // being left.
  m_levelUpFolder = selected->data(FVNodeRoles::Data).toByteArray();
  m_pathBox->SetItemIndex(m_pathBox->ItemIndex() - 1);
  ComboBoxClick();
  if (QStandardItem* now = SelectedNode()) m_treeView->scrollTo(now->index());
}

void TspJIXFileViewer::BtnDeleteFolderClick() {
  // The focus decides whether the list's item or the tree's folder is deleted, and with the focus
  // elsewhere nothing happens. A click on the button must therefore not take the focus.
  // isAncestorOf counts an inner view or an editor as part of its control.
  QWidget* focus = QApplication::focusWidget();
  if (focus && (focus == m_listView || m_listView->isAncestorOf(focus))) DeleteItem();
  else if (focus && (focus == m_treeView || m_treeView->isAncestorOf(focus))) DeleteTreeItem();
}

void TspJIXFileViewer::BtnViewStyleClick(QObject* sender) {
  auto* control = qobject_cast<QWidget*>(sender);
  if (HasStyle(spfvsViewStylePopup) && control) {
    m_viewStyleMenu->exec(control->mapToGlobal(QPoint(0, control->height())));
    // While the menu is open the button may miss the pointer's departure and stay drawn as hot, so
    // a leave event is sent by hand if the pointer is now outside it.
    if (!control->rect().contains(control->mapFromGlobal(QCursor::pos()))) {
      QEvent leave(QEvent::Leave);
      QApplication::sendEvent(control, &leave);
    }
    return;
  }
  // Without the popup each click moves one style on, from icons to list, to details and back to
  // icons; other styles stay as they are.
  switch (m_listViewStyle) {
    case vsIcon: SetListViewStyle(vsList); break;
    case vsList: SetListViewStyle(vsReport); break;
    case vsReport: SetListViewStyle(vsIcon); break;
    default: break;
  }
}
