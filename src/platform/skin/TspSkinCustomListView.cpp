/*
 * Shows one item model through two stacked Qt views: a QListView for the icon and list styles and
 * a QTreeView for the report. Both views use the list's selection model, so the current item and
 * the selection survive a change of style and can be read from the list alone. This control paints
 * just the frame around them and passes skin data, fonts and colours on to the views and the
 * header. Mouse input that lands on a viewport comes back here through the event filter before the
 * view handles it.
 */
#include "platform/skin/TspSkinCustomListView.h"

#include <QListView>
#include <QEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QTreeView>

#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/SkinScrollArea.h"
#include "platform/skin/TspDataSkinPackTypes.h"
#include "platform/skin/TspSkinHeaderControl.h"

TspSkinCustomListView::TspSkinCustomListView(QWidget* parent)
    : TspSkinCustomControl(parent, QStringLiteral("listview")),
      m_list(new QListView),
      m_report(new QTreeView),
      m_header(new TspSkinHeaderControl(Qt::Horizontal)),
      m_stack(new QStackedLayout(this)) {
  setFocusPolicy(Qt::StrongFocus);
  // Keeps the views off the outermost pixel, where the frame shows.
  setContentsMargins(1, 1, 1, 1);
  m_report->setHeader(m_header);
  // The tree view serves as a flat table: no branch marks and nothing to expand.
  m_report->setRootIsDecorated(false);
  m_report->setItemsExpandable(false);
  // Lets Qt measure one row instead of all of them, which matters for large models; it requires
  // rows of equal height.
  m_report->setUniformRowHeights(true);
  m_header->setSectionsClickable(true);
  m_header->OnSectionClick = [this](QObject*, int column) { FireEvent(OnColumnClick, this, column); };
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_list), static_cast<QAbstractItemView*>(m_report)}) {
    view->setFrameStyle(QFrame::NoFrame);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    SkinScrollArea::InstallScrollBars(view);
    view->viewport()->installEventFilter(this);
    connect(view, &QAbstractItemView::doubleClicked, this, [this] { FireEvent(OnDblClick, this); });
    // The views were created without a parent; adding them to the layout gives them to this
    // control.
    m_stack->addWidget(view);
  }
  m_list->setUniformItemSizes(true);
  m_list->setResizeMode(QListView::Adjust);
  SetViewStyle(vsReport);
  // Leaves the icon style current. Virtual calls from a constructor stay within this class, so a
  // derived ImagesChanged() is not reached from here and a derived class must set up its pictures
  // itself.
  SetViewStyle(vsIcon);
  ApplyLook();
}

// setModel() gives each view a new selection model, so the report can take over the list's only
// after both calls, and the signals must be connected again for every model. The model stays the
// caller's.
void TspSkinCustomListView::SetModel(QAbstractItemModel* model) {
  if (m_model == model) return;
  m_model = model;
  m_list->setModel(model);
  m_report->setModel(model);
  // Both styles show one selection.
  if (model) m_report->setSelectionModel(m_list->selectionModel());
  ConnectSelection();
}

void TspSkinCustomListView::ConnectSelection() {
  QItemSelectionModel* selection = m_list->selectionModel();
  // The list has no selection model until it is first given a model.
  if (!selection) return;
  connect(selection, &QItemSelectionModel::currentChanged, this, [this] { FireEvent(OnChange, this); });
  connect(selection, &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection& deselected) {
            // Unselected items are reported before the newly selected ones. A report row arrives
            // as one index per column, so only column 0 counts: a row of four columns raises one
            // event, not four.
            if (!OnSelectItem) return;
            for (const QModelIndex& index : deselected.indexes())
              if (index.column() == 0) OnSelectItem(this, index.row(), false);
            for (const QModelIndex& index : selected.indexes())
              if (index.column() == 0) OnSelectItem(this, index.row(), true);
          });
}

void TspSkinCustomListView::SetViewStyle(TViewStyle value) {
  m_viewStyle = value;
  if (value == vsReport) {
    m_stack->setCurrentWidget(m_report);
  } else {
    m_list->setViewMode(value == vsIcon ? QListView::IconMode : QListView::ListMode);
    // The list style fills a column downwards and wraps to the next one; the icon styles fill rows
    // from left to right.
    m_list->setFlow(value == vsList ? QListView::TopToBottom : QListView::LeftToRight);
    m_list->setWrapping(true);
    m_list->setSpacing(value == vsIcon ? 6 : 1);
    m_list->setWordWrap(value == vsIcon);
    m_stack->setCurrentWidget(m_list);
  }
  // Focus given to this control goes on to the visible view, so the proxy must follow each change
  // of style.
  setFocusProxy(CurrentView());
  // Sizes are set first, so that an ImagesChanged() override finds them up to date.
  ApplyIconSize();
  ImagesChanged();
}

QAbstractItemView* TspSkinCustomListView::CurrentView() const {
  return m_viewStyle == vsReport ? static_cast<QAbstractItemView*>(m_report) : m_list;
}

void TspSkinCustomListView::SetMultiSelect(bool value) {
  m_multiSelect = value;
  const auto mode = value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
  m_list->setSelectionMode(mode);
  m_report->setSelectionMode(mode);
}

int TspSkinCustomListView::ItemIndex() const {
  const QItemSelectionModel* selection = m_list->selectionModel();
  return selection && selection->currentIndex().isValid() ? selection->currentIndex().row() : -1;
}

// A row the model does not have, such as -1, gives an invalid index: the current item is dropped,
// ItemIndex() returns -1 and nothing scrolls. The change runs through the shared selection model,
// so OnChange follows it as it does a user's choice.
void TspSkinCustomListView::SetItemIndex(int value) {
  if (!m_model) return;
  const QModelIndex index = m_model->index(value, 0);
  m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (index.isValid()) CurrentView()->scrollTo(index);
}

QList<int> TspSkinCustomListView::SelectedItems() const {
  QList<int> rows;
  // The list styles select an item's first column only, the report its whole row: the first column counts.
  if (const QItemSelectionModel* selection = m_list->selectionModel())
    for (const QModelIndex& index : selection->selectedIndexes())
      if (index.column() == 0) rows << index.row();
  // The selection model lists its indexes in no promised order.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void TspSkinCustomListView::SetSmallImages(TspPNGImageList* value) {
  m_smallImages = value;
  ApplyIconSize();
  ImagesChanged();
}

void TspSkinCustomListView::SetLargeImages(TspPNGImageList* value) {
  m_largeImages = value;
  ApplyIconSize();
  ImagesChanged();
}

// The large images count in the icon style only; the report uses the small ones in any style.
// Without a list the sizes are 32 and 16 pixels.
void TspSkinCustomListView::ApplyIconSize() {
  TspPNGImageList* images = m_viewStyle == vsIcon ? m_largeImages.data() : m_smallImages.data();
  const QSize size = images ? QSize(images->Width(), images->Height()) : (m_viewStyle == vsIcon ? QSize(32, 32) : QSize(16, 16));
  m_list->setIconSize(size);
  m_report->setIconSize(m_smallImages ? QSize(m_smallImages->Width(), m_smallImages->Height()) : QSize(16, 16));
  // Room for two lines of text under the icon: a 32 pixel icon and a 16 pixel font give cells of
  // 80 x 76. The other styles clear the grid, or the icon cells would stay in force.
  if (m_viewStyle == vsIcon) m_list->setGridSize(QSize(size.width() + 48, size.height() + fontMetrics().height() * 2 + 12));
  else m_list->setGridSize(QSize());
}

void TspSkinCustomListView::SetSkinData(TspSkinData* value) {
  // The header and the scroll bars hold skin data of their own, so each must be given the new
  // value.
  m_header->SetSkinData(value);
  SkinScrollArea::SkinScrollBars(m_list, value, QString(), QString());
  SkinScrollArea::SkinScrollBars(m_report, value, QString(), QString());
  TspSkinCustomControl::SetSkinData(value);
}

void TspSkinCustomListView::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  ApplyLook();
}

bool TspSkinCustomListView::UseSkinImage() const { return UsableEntry<TspDataSkinListView>() != nullptr; }

// Page colours come from the entry, or from the default colours when there is skin data without an
// entry; with neither, the views keep their palettes. The header falls back to "resizebutton" if
// the entry names none.
void TspSkinCustomListView::ApplyLook() {
  const TspDataSkinListView* entry = Entry<TspDataSkinListView>();
  ApplySkinFont(entry);
  const TspSkinColors colors = DefaultColors();
  for (QWidget* view : {static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_report)}) {
    view->setFont(font());
    if (entry)
      SkinScrollArea::SetPageColors(view, ToQColor(entry->BGColor), ToQColor(entry->FontColor),
                                    ToQColor(entry->SelectedColor), ToQColor(entry->SelectedFontColor), colors.GrayText);
    else if (SkinData())
      SkinScrollArea::SetPageColors(view, colors.Window, colors.WindowText, colors.Highlight, colors.HighlightText,
                                    colors.GrayText);
  }
  m_header->SetSkinDataName(entry && !entry->HeaderSkin.isEmpty() ? entry->HeaderSkin : QStringLiteral("resizebutton"));
}

// The viewports cover this control's inside and receive the mouse there. Only the listed events
// are offered to HandleSkinEvent(); if it takes one, the view never sees it.
bool TspSkinCustomListView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list->viewport() || watched == m_report->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
      case QEvent::Wheel:
        if (HandleSkinEvent(event)) return true;
        break;
      default:
        break;
    }
  }
  return TspSkinCustomControl::eventFilter(watched, event);
}

void TspSkinCustomListView::CreateControlSkinImage(QImage& image) {
  const TspDataSkinListView* entry = UsableEntry<TspDataSkinListView>();
  QPainter p(&image);
  // The page colour goes down first, to show wherever the frame picture leaves gaps.
  p.fillRect(rect(), ToQColor(entry->BGColor));
  DrawEntryPart(p, TRect::FromQRect(rect()), entry->SkinRect);
}

void TspSkinCustomListView::CreateControlDefaultImage(QImage& image) {
  QPainter p(&image);
  SkinDefaultLook::Panel(p, rect(), palette().color(QPalette::Base), DefaultColors(), SkinDefaultLook::Edge::Frame);
}
