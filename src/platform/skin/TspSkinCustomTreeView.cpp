/*
 * A QTreeView that is itself the skinned control: Qt lays out and paints the rows in the viewport,
 * while this code paints the frame around it. Skin changes end in ApplyPageLook(), which sets the
 * font and page colours. Paint and pointer events are taken in two places, event() for the outer
 * widget and viewportEvent() for the rows.
 */
#include "platform/skin/TspSkinCustomTreeView.h"

#include <QHeaderView>
#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/SkinScrollArea.h"
#include "platform/skin/TspDataSkinTreeView.h"

TspSkinCustomTreeView::TspSkinCustomTreeView(QWidget* parent)
    : QTreeView(parent), TspSkinnable(this, QStringLiteral("treeview")) {
  // Keeps one pixel free around the viewport for the frame painted in event().
  SkinScrollArea::SetFrameInset(this, QMargins(1, 1, 1, 1));
  setHeaderHidden(true);
  SkinScrollArea::InstallScrollBars(this);
  ApplyPageLook();
}

void TspSkinCustomTreeView::SetHotTrack(bool value) {
  m_hotTrack = value;
  viewport()->setAttribute(Qt::WA_Hover, value);
  setMouseTracking(value);
}

namespace {

// The plain rows of a view without a delegate of its own, at the view's item height.
class FixedHeightDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Only the height is replaced; the width stays Qt's. A height of 0 means the natural one, so the
  // delegate can stay in place after a reset to 0.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (const int height = TspSkinCustomTreeView::ItemHeightOf(option.widget)) size.setHeight(height);
    return size;
  }
};

}  // namespace

void TspSkinCustomTreeView::SetItemHeight(int value) {
  value = std::max(0, value);
  if (value == m_itemHeight) return;
  m_itemHeight = value;
  // Comparing meta-objects spares a delegate class that declares Q_OBJECT; such a delegate has to
  // apply ItemHeightOf() itself.
  if (value > 0 && itemDelegate() && itemDelegate()->metaObject() == &QStyledItemDelegate::staticMetaObject)
    setItemDelegate(new FixedHeightDelegate(this));
  // The view keeps the row heights it has measured, so it must lay out again.
  scheduleDelayedItemsLayout();
}

int TspSkinCustomTreeView::ItemHeightOf(const QWidget* view) {
  const auto* tree = qobject_cast<const TspSkinCustomTreeView*>(view);
  // Zero for a null widget or another kind of view, which callers read as no fixed height.
  return tree ? tree->m_itemHeight : 0;
}

void TspSkinCustomTreeView::SetSkinData(TspSkinData* value) {
  SkinScrollArea::SkinScrollBars(this, value, QString(), QString());
  TspSkinnable::SetSkinData(value);
}

void TspSkinCustomTreeView::ChangeSkinData() {
  TspSkinnable::ChangeSkinData();
  ApplyPageLook();
}

bool TspSkinCustomTreeView::UseSkinImage() const { return UsableEntry<TspDataSkinTreeView>() != nullptr; }

// Unlike background and font, the selection colours come from the default colours even when there
// is an entry.
void TspSkinCustomTreeView::ApplyPageLook() {
  const TspDataSkinTreeView* entry = Entry<TspDataSkinTreeView>();
  ApplySkinFont(entry);
  const TspSkinColors colors = DefaultColors();
  if (entry)
    SkinScrollArea::SetPageColors(this, ToQColor(entry->BGColor), ToQColor(entry->FontColor), colors.Highlight,
                                  colors.HighlightText, colors.GrayText);
  else if (SkinData())
    SkinScrollArea::SetPageColors(this, colors.Window, colors.WindowText, colors.Highlight, colors.HighlightText,
                                  colors.GrayText);
}

bool TspSkinCustomTreeView::event(QEvent* event) {
  if (HandleSkinEvent(event)) return true;
  if (event->type() == QEvent::Paint) {
    // The scroll area's own paint: the frame around the viewport and the bars.
    QPainter painter(this);
    // Bit 0 is the focus and bit 1 the enabled state: 3 for a focused tree, 2 for an enabled one
    // without focus. Returning here does not stop the rows, whose paint arrives through
    // viewportEvent().
    painter.drawImage(0, 0, ControlImage(quint32(hasFocus()) | quint32(isEnabled()) << 1));
    return true;
  }
  return QTreeView::event(event);
}

bool TspSkinCustomTreeView::viewportEvent(QEvent* event) {
  // Only pointer input is offered to the skin code; the viewport's paints and other events go
  // straight to Qt.
  if (SkinScrollArea::IsPointerInput(event) && HandleSkinEvent(event)) return true;
  return QTreeView::viewportEvent(event);
}

void TspSkinCustomTreeView::CreateControlSkinImage(QImage& image) {
  const TspDataSkinTreeView* entry = UsableEntry<TspDataSkinTreeView>();
  QPainter p(&image);
  p.fillRect(rect(), ToQColor(entry->BGColor));
  DrawEntryPart(p, TRect::FromQRect(rect()), entry->SkinRect);
}

void TspSkinCustomTreeView::CreateControlDefaultImage(QImage& image) {
  QPainter p(&image);
  const TspSkinColors colors = DefaultColors();
  SkinDefaultLook::Panel(p, rect(), palette().color(QPalette::Base), colors, SkinDefaultLook::Edge::Frame);
  if (hasFocus()) {
    p.setPen(colors.Highlight);
    // A one pixel pen draws the right and bottom lines just beyond the rectangle's size, so it is
    // made one pixel smaller to stay inside the image.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}
