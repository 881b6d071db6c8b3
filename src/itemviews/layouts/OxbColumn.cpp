/*
 * Holds one column's settings and draws text aligned in a cell. A setter ignores an unchanged
 * value, stores a new one and then reports it through Raise and ColumnChanged to the owning set,
 * which a column without an owner skips.
 */
#include "itemviews/layouts/OxbColumn.h"

#include <QFontMetrics>
#include <QPainter>

#include "itemviews/layouts/OxbColumns.h"
#include "shell/VEKStrings.h"

// In a cell from 100 to 180 with margin 6, a text 30 wide starts at 106 on the left, at 144 on the
// right and at 125 centred.
void OxbDrawColumnText(QPainter& painter, const TRect& cell, const QString& text, TAlignment alignment, int margin) {
  if (text.isEmpty()) return;
  if (alignment == taCenter) margin = 0;
  const QFontMetrics metrics(painter.font());
  QString shown = text;
  if (metrics.horizontalAdvance(shown) + margin > cell.Width())
    shown = VEKUTILS::ClipString(shown, &painter, cell.Width() - margin);
  const int width = metrics.horizontalAdvance(shown);
  int x = cell.Left + margin;
  if (alignment == taRightJustify) x = cell.Right - margin - width;
  else if (alignment == taCenter) x = cell.Left + (cell.Width() - width) / 2;
  const int y = cell.Top + (cell.Height() - metrics.height()) / 2;
  painter.save();
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setBrush(Qt::NoBrush);
  // Intersecting keeps a clip the caller has already set.
  painter.setClipRect(cell.ToQRect(), Qt::IntersectClip);
  painter.drawText(QPoint(x, y + metrics.ascent()), shown);
  painter.restore();
}

int OxbColumn::GetIndex() const { return m_owner ? m_owner->IndexOf(this) : -1; }

// The owner is stored first because SetWidth takes the minimum from it; a column narrower than
// that is widened on joining.
void OxbColumn::SetOwner(OxbColumns* owner) {
  if (owner == m_owner) return;
  m_owner = owner;
  if (m_owner && m_width < m_owner->MinColumnWidth()) SetWidth(m_owner->MinColumnWidth());
}

void OxbColumn::SetWidth(int value) {
  if (value == m_width || value < 1) return;
  if (m_owner) value = std::max(value, m_owner->MinColumnWidth());
  // Checked again after the raise to the minimum: at width 20 and minimum 20, asking for 5 changes
  // and reports nothing.
  if (value == m_width) return;
  m_width = value;
  Raise(OxbColumnChangeEventDesc::ckWidth);
}

void OxbColumn::SetCaption(const QString& value) {
  if (value == m_caption) return;
  m_caption = value;
  Raise(OxbColumnChangeEventDesc::ckCaption);
}

void OxbColumn::SetAlignment(TAlignment value) {
  if (value == m_alignment) return;
  m_alignment = value;
  Raise(OxbColumnChangeEventDesc::ckAlignment);
}

void OxbColumn::SetMargin(int value) {
  if (value == m_margin) return;
  m_margin = value;
  Raise(OxbColumnChangeEventDesc::ckMargin);
}

void OxbColumn::SetVisible(bool value) {
  if (value == m_visible) return;
  m_visible = value;
  Raise(OxbColumnChangeEventDesc::ckVisible);
}

void OxbColumn::Raise(OxbColumnChangeEventDesc::OxbChangeKind kind) {
  // The description lives only for this call, so a receiver must not keep its address.
  OxbColumnChangeEventDesc d(GetIndex(), kind);
  ColumnChanged(&d);
}

void OxbColumn::ColumnChanged(OxbEventDescription* description) {
  if (m_owner) m_owner->ColumnChanged(description);
}
