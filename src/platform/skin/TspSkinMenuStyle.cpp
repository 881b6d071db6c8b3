/*
 * Replaces the drawing and measuring of popup menus with the skin's. Reload fills m_data from the
 * skin, and each override tests it first: while it is null, the call goes on to QProxyStyle
 * unchanged. Measuring and drawing share the same offsets, font and tab split, so a change to one
 * of them has to be made in both sizeFromContents and DrawMenuItem.
 */
#include "platform/skin/TspSkinMenuStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include "platform/skin/SkinDrawing.h"
#include "platform/skin/SkinSections.h"
#include "platform/skin/TspSkinnable.h"

TspSkinMenuStyle::TspSkinMenuStyle(TspSkinData* skinData) : QProxyStyle() { SetSkinData(skinData); }

void TspSkinMenuStyle::SetSkinData(TspSkinData* skinData) {
  m_skinData = skinData;
  Reload();
}

void TspSkinMenuStyle::Reload() {
  auto data = std::make_unique<TspSkinPopupMenuData>();
  // The section counts only if its picture exists and its frame rectangle has an area; otherwise
  // m_data becomes null and the menu is wholly unskinned, never half skinned.
  const bool usable = SkinSections::Read(m_skinData, *data) && m_skinData &&
                      !m_skinData->Picture(data->PictureIndex).isNull() && !data->SkinRect.IsEmpty();
  m_data = usable ? std::move(data) : nullptr;
}

QImage TspSkinMenuStyle::Picture() const {
  // m_skinData turns null by itself when the skin data is destroyed, while m_data may still be
  // set, so both are tested.
  return m_skinData && m_data ? m_skinData->Picture(m_data->PictureIndex) : QImage();
}

int TspSkinMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  if (!m_data) return QProxyStyle::pixelMetric(metric, option, widget);
  const TRect& client = m_data->ClRect;
  switch (metric) {
    case PM_MenuPanelWidth: return 0;
    // Qt takes one margin for both sides, so the wider border decides: a frame 100 wide with a
    // client area from 4 to 94 has borders of 4 and 6 and gives 6.
    case PM_MenuHMargin: return qMax(client.Left, m_data->SkinRect.Width() - client.Right);
    case PM_MenuVMargin: return qMax(client.Top, m_data->SkinRect.Height() - client.Bottom);
    case PM_SubMenuOverlap: return 0;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

QSize TspSkinMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                         const QWidget* widget) const {
  if (!m_data || type != CT_MenuItem) return QProxyStyle::sizeFromContents(type, option, size, widget);
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (!item) return QProxyStyle::sizeFromContents(type, option, size, widget);
  if (item->menuItemType == QStyleOptionMenuItem::Separator)
    return QSize(size.width(), qMax(3, m_data->SeparatorHeight));
  // Measured in the skin's font because DrawMenuItem draws with it, whatever font the option
  // carries.
  const QFontMetrics metrics(m_data->Font());
  QString text = item->text;
  // Qt passes caption and shortcut as one string with a tab between: "Open\tCtrl+O" becomes "Open"
  // and "Ctrl+O".
  const qsizetype tab = text.indexOf(QLatin1Char('\t'));
  const QString shortcut = tab >= 0 ? text.mid(tab + 1) : QString();
  if (tab >= 0) text.truncate(tab);
  int width = m_data->ItemLeftOffset + metrics.horizontalAdvance(text) + m_data->ItemRightOffset;
  // The 24 keeps a gap between caption and shortcut. With offsets of 24 each, a caption of 50 and
  // a shortcut of 40, the width is 98 + 64 = 162; without the shortcut, 98 is raised to the
  // minimum of 120.
  if (!shortcut.isEmpty()) width += 24 + metrics.horizontalAdvance(shortcut);
  return QSize(qMax(width, 120), qMax(m_data->ItemHeight, metrics.height() + 4));
}

void TspSkinMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
  if (m_data && element == PE_PanelMenu) {
    TspSkinnable::DrawPart(*painter, Picture(), m_data.get(), TRect::FromQRect(option->rect), m_data->SkinRect);
    return;
  }
  if (m_data && element == PE_FrameMenu) return;  // the panel's picture is the frame
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TspSkinMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
  if (m_data && element == CE_MenuItem) {
    DrawMenuItem(option, painter);
    return;
  }
  // Painting nothing here leaves the panel's picture visible.
  if (m_data && element == CE_MenuEmptyArea) return;
  QProxyStyle::drawControl(element, option, painter, widget);
}

void TspSkinMenuStyle::DrawMenuItem(const QStyleOption* option, QPainter* painter) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (!item) return;
  const QImage picture = Picture();
  const QRect r = item->rect;
  if (item->menuItemType == QStyleOptionMenuItem::Separator) {
    const TRect& divider = m_data->DividerRect;
    const int y = r.top() + (r.height() - divider.Height()) / 2;
    // QRect::right() is the last pixel inside, so right() - 3 as the outer edge leaves four pixels
    // free, as on the left: a row from 0 to 99 is drawn from 4 up to 96.
    TspSkinnable::DrawPart(*painter, picture, m_data.get(), TRect(r.left() + 4, y, r.right() - 3, y + divider.Height()),
                           divider);
    return;
  }
  const bool enabled = item->state & State_Enabled;
  // A disabled item under the pointer gets neither the highlight nor the active font colour.
  const bool selected = (item->state & State_Selected) && enabled;
  if (selected && !m_data->ActiveItemRect.IsEmpty())
    DrawSkinPicture(*painter, TRect::FromQRect(r), picture, m_data->ActiveItemRect,
                    TspSkinSlices::FromCorners(m_data->ItemLTPoint, m_data->ItemRBPoint));
  const QRect glyphArea(r.left(), r.top(), m_data->ItemLeftOffset, r.height());
  // Mark and icon share the left strip, and a checked item shows its mark in place of its icon.
  if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked) {
    const TRect& glyph =
        item->checkType == QStyleOptionMenuItem::Exclusive ? m_data->RadioImageRect : m_data->CheckImageRect;
    TspSkinnable::DrawGlyph(*painter, picture, glyphArea, glyph);
  } else if (!item->icon.isNull()) {
    const QPixmap icon = item->icon.pixmap(16, enabled ? QIcon::Normal : QIcon::Disabled);
    painter->drawPixmap(QRect(glyphArea.center() - QPoint(8, 8), QSize(16, 16)), icon);
  }
  const TColor color = !enabled ? m_data->DisabledFontColor : selected ? m_data->ActiveFontColor : m_data->FontColor;
  painter->setPen(ToQColor(color));
  painter->setFont(m_data->Font());
  QString text = item->text;
  const qsizetype tab = text.indexOf(QLatin1Char('\t'));
  const QString shortcut = tab >= 0 ? text.mid(tab + 1) : QString();
  if (tab >= 0) text.truncate(tab);
  const QRect textArea(r.left() + m_data->ItemLeftOffset, r.top(), r.width() - m_data->ItemLeftOffset - m_data->ItemRightOffset,
                       r.height());
  // Only the caption treats "&" as a mnemonic; the shortcut is drawn as it stands. Both stay clear
  // of the right offset, where the submenu arrow goes.
  painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text);
  if (!shortcut.isEmpty()) painter->drawText(textArea, Qt::AlignRight | Qt::AlignVCenter, shortcut);
  if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
    // The + 1 turns the last pixel into the outer edge: in a row of 120 with a right offset of 20,
    // the arrow area starts at 100.
    const QRect arrowArea(r.right() + 1 - m_data->ItemRightOffset, r.top(), m_data->ItemRightOffset, r.height());
    TspSkinnable::DrawGlyph(*painter, picture, arrowArea, m_data->SubArrowRect);
  }
}
