/*
 * Draws each header section itself from the skin's button entry, or with the default button face
 * when no entry is usable, and leaves the section handling to QHeaderView. A skin change renews
 * the font and repaints the viewport; the painting looks the entry up again for every section, so
 * no art is held between skins. Hot and down come from Qt's style option.
 */
#include "platform/skin/TspSkinHeaderControl.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/TspDataSkinPackTypes.h"

TspSkinHeaderControl::TspSkinHeaderControl(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent), TspSkinnable(this, QStringLiteral("resizebutton")) {
  setSectionsClickable(true);
  setHighlightSections(false);
  setMouseTracking(true);
  // The lambda reads OnSectionClick at the time of the click, so the handler may be set or
  // replaced after construction.
  connect(this, &QHeaderView::sectionClicked, this, [this](int section) { FireEvent(OnSectionClick, this, section); });
}

void TspSkinHeaderControl::ChangeSkinData() {
  TspSkinnable::ChangeSkinData();
  ApplySkinFont(Entry<TspDataSkinButtonControl>());
  viewport()->update();
}

QSize TspSkinHeaderControl::sizeHint() const {
  QSize hint = QHeaderView::sizeHint();
  if (const auto* entry = UsableEntry<TspDataSkinButtonControl>())
    hint.setHeight(qMax(entry->SkinRect.Height(), fontMetrics().height() + 6));
  return hint;
}

bool TspSkinHeaderControl::event(QEvent* event) {
  if (HandleSkinEvent(event)) return true;
  return QHeaderView::event(event);
}

bool TspSkinHeaderControl::viewportEvent(QEvent* event) {
  // The whole viewport is repainted because a move can change two sections: the one left must lose
  // its hot look and the one entered gain it.
  if (event->type() == QEvent::Leave || event->type() == QEvent::HoverMove) viewport()->update();
  return QHeaderView::viewportEvent(event);
}

void TspSkinHeaderControl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  QStyleOptionHeader option;
  initStyleOptionForIndex(&option, logicalIndex);
  const bool hot = option.state & QStyle::State_MouseOver;
  const bool down = option.state & QStyle::State_Sunken;
  const QString text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
  const TspSkinColors colors = DefaultColors();
  QColor textColor = colors.Text;
  painter->save();
  if (const auto* entry = UsableEntry<TspDataSkinButtonControl>()) {
    // Down wins over hot, and a state without art of its own falls back to the normal art. The
    // text colour below still follows the state, whichever art was drawn.
    const TRect& art = down && !entry->DownSkinRect.IsEmpty()   ? entry->DownSkinRect
                       : hot && !entry->ActiveSkinRect.IsEmpty() ? entry->ActiveSkinRect
                                                                 : entry->SkinRect;
    DrawEntryPart(*painter, TRect::FromQRect(rect), art);
    textColor = ToQColor(down ? entry->DownFontColor : hot ? entry->ActiveFontColor : entry->FontColor);
  } else {
    using SkinDefaultLook::FaceState;
    SkinDefaultLook::ButtonFace(*painter, rect, colors, down ? FaceState::Down : hot ? FaceState::Hot : FaceState::Normal,
                                false);
  }
  QRect textRect = rect.adjusted(6, 0, -6, 0);
  if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
    // The arrow takes its room from the text: in a section from x = 0 to 99 the text area is 6 to
    // 93, the arrow covers 85 to 93 and the text then ends at 83.
    const QRect arrow(textRect.right() - 8, rect.top(), 9, rect.height());
    SkinDefaultLook::Arrow(*painter, arrow, sortIndicatorOrder() == Qt::AscendingOrder ? Qt::UpArrow : Qt::DownArrow,
                           textColor);
    textRect.setRight(arrow.left() - 2);
  }
  // No model, or a model without an alignment, gives 0, which means left here; vertical centring
  // is added in either case.
  const int align = model() ? model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole).toInt() : 0;
  painter->setPen(textColor);
  painter->setFont(font());
  painter->drawText(textRect, (align ? align : int(Qt::AlignLeft)) | Qt::AlignVCenter,
                    painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
  painter->restore();
}
