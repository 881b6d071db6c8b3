/*
 * Keeps a check mark of its own, separate from Qt's checked state, and paints it with a caption.
 * Clicks go through UserClick and arrow keys through keyPressEvent, and both end in SetChecked,
 * which repaints, clears the rest of a radio group and raises OnClick. The group is not stored:
 * Group collects it from the parent's children at each use. Both painters share GlyphRect and
 * DrawText, so mark and caption keep the same layout rules with or without a skin.
 */
#include "platform/skin/TspSkinCheckRadioBox.h"

#include <QHash>
#include <QKeyEvent>
#include <QPainter>

#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/SkinDrawing.h"
#include "platform/skin/TspDataSkinPackTypes.h"

namespace {

constexpr int kGap = 5;
constexpr int kDefaultGlyph = 13;
const QString kCheckName = QStringLiteral("checkbox");
const QString kRadioName = QStringLiteral("radiobox");

}  // namespace

TspSkinCheckRadioBox::TspSkinCheckRadioBox(QWidget* parent) : QAbstractButton(parent), TspSkinnable(this, kCheckName) {
  setFocusPolicy(Qt::StrongFocus);
  // The button is never made checkable for Qt, so clicked is only a trigger and m_checked alone
  // holds the state.
  connect(this, &QAbstractButton::clicked, this, [this] { UserClick(); });
}

void TspSkinCheckRadioBox::SetCaption(const QString& value) {
  if (value == text()) return;
  setText(value);
  updateGeometry();
  RePaint();
}

void TspSkinCheckRadioBox::SetRadio(bool value) {
  if (m_radio == value) return;
  m_radio = value;
  // Only the default names are swapped; a skin entry name chosen by the caller survives the
  // switch.
  if (value && SkinDataName() == kCheckName) SetSkinDataName(kRadioName);
  if (!value && SkinDataName() == kRadioName) SetSkinDataName(kCheckName);
  RePaint();
}

QList<TspSkinCheckRadioBox*> TspSkinCheckRadioBox::Group() const {
  QList<TspSkinCheckRadioBox*> group;
  // Without a parent there are no siblings to search, so the box is a group by itself.
  if (!parentWidget()) return {const_cast<TspSkinCheckRadioBox*>(this)};
  for (auto* box : parentWidget()->findChildren<TspSkinCheckRadioBox*>(Qt::FindDirectChildrenOnly))
    if (box->m_radio && box->m_groupIndex == m_groupIndex) group << box;
  return group;
}

void TspSkinCheckRadioBox::SetChecked(bool value) {
  const bool changed = m_checked != value;
  m_checked = value;
  if (changed) RePaint();
  if (m_radio) {
    // For a radio button, clearing it or checking it again ends here without OnClick. A check box
    // skips this block and raises OnClick even when the value is unchanged.
    if (!value || !changed) return;
    for (TspSkinCheckRadioBox* other : Group())
      if (other != this && other->m_checked) {
        // The field is written directly because SetChecked would be the wrong path for a side
        // effect of another box's change. All of this happens before OnClick, so a handler already
        // sees the others cleared.
        other->m_checked = false;
        other->RePaint();
      }
  }
  FireEvent(OnClick, this);
}

void TspSkinCheckRadioBox::UserClick() {
  if (m_radio)
    SetChecked(true);
  else
    SetChecked(!m_checked);
}

void TspSkinCheckRadioBox::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool next = key == Qt::Key_Down || key == Qt::Key_Right;
  const bool previous = key == Qt::Key_Up || key == Qt::Key_Left;
  if (!m_radio || (!next && !previous)) {
    QAbstractButton::keyPressEvent(event);
    return;
  }
  QList<TspSkinCheckRadioBox*> group;
  // Disabled and hidden buttons are stepped over. Visibility is asked relative to the parent, so a
  // parent that is itself hidden does not empty the list.
  for (TspSkinCheckRadioBox* box : Group())
    if (box->isEnabled() && box->isVisibleTo(parentWidget())) group << box;
  const qsizetype at = group.indexOf(this);
  if (at < 0 || group.size() < 2) return;
  // Wraps at both ends; adding size - 1 steps back without a negative remainder. In a group of 3,
  // previous from 0 gives (0 + 2) % 3 = 2, and next from 2 gives 3 % 3 = 0.
  TspSkinCheckRadioBox* target = group[(at + (next ? 1 : group.size() - 1)) % group.size()];
  target->setFocus(Qt::TabFocusReason);
  target->SetChecked(true);
}

const TspDataSkinCheckRadioControl* TspSkinCheckRadioBox::CheckEntry() const {
  return UsableEntry<TspDataSkinCheckRadioControl>();
}

bool TspSkinCheckRadioBox::UseSkinImage() const { return CheckEntry() != nullptr; }

void TspSkinCheckRadioBox::ChangeSkinData() {
  TspSkinnable::ChangeSkinData();
  ApplySkinFont(Entry<TspDataSkinCheckRadioControl>());
}

QSize TspSkinCheckRadioBox::GlyphSize() const {
  // The checked picture sets the size for every state, so toggling does not move the caption.
  if (const TspDataSkinCheckRadioControl* entry = CheckEntry(); entry && !entry->CheckImageRect.IsEmpty())
    return entry->CheckImageRect.Size().ToQSize();
  return QSize(kDefaultGlyph, kDefaultGlyph);
}

QRect TspSkinCheckRadioBox::GlyphRect() const {
  const QSize size = GlyphSize();
  return QRect(QPoint(1, (height() - size.height()) / 2), size);
}

QRect TspSkinCheckRadioBox::TextRect() const {
  // QRect::right() is the last column inside, hence the + 1: a 13-pixel mark at x = 1 ends at
  // column 13, and the text starts at 13 + 1 + 5 = 19.
  const int left = GlyphRect().right() + 1 + kGap;
  return QRect(left, 0, width() - left, height());
}

bool TspSkinCheckRadioBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

QSize TspSkinCheckRadioBox::sizeHint() const {
  const QSize glyph = GlyphSize();
  const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
  return QSize(glyph.width() + 2 + kGap + text.width() + 4, qMax(glyph.height() + 2, text.height() + 4));
}

bool TspSkinCheckRadioBox::event(QEvent* event) {
  if (HandleSkinEvent(event)) return true;
  return QAbstractButton::event(event);
}

void TspSkinCheckRadioBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Must cover whatever state the painters read, or a change such as hover could show an outdated
  // picture.
  const quint32 key = quint32(qHashMulti(0, m_checked, m_radio, underMouse(), isDown(), hasFocus(), isEnabled(), text()));
  painter.drawImage(0, 0, ControlImage(key));
}

void TspSkinCheckRadioBox::DrawText(QPainter& painter, const QColor& color) const {
  painter.setFont(font());
  painter.setPen(color);
  const QRect area = TextRect();
  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
  if (hasFocus() && !text().isEmpty()) {
    // The focus line under the caption, as far as the text reaches.
    const QRect bounds = painter.fontMetrics().boundingRect(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
    QPen pen(color, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.drawLine(bounds.left(), bounds.bottom() + 1, bounds.right(), bounds.bottom() + 1);
  }
}

void TspSkinCheckRadioBox::CreateControlSkinImage(QImage& image) {
  const TspDataSkinCheckRadioControl* entry = CheckEntry();
  // A pressed box counts as hot, so holding Space shows the active look without the mouse over it.
  const bool hot = underMouse() || isDown();
  QPainter p(&image);
  const TRect& face = hot && !entry->ActiveSkinRect.IsEmpty() ? entry->ActiveSkinRect : entry->SkinRect;
  if (!face.IsEmpty()) DrawEntryPart(p, TRect::FromQRect(rect()), face);
  // Returns a reference to one of its arguments, so both must outlive the call; here they are
  // members of the entry.
  auto pick = [](const TRect& preferred, const TRect& fallback) -> const TRect& {
    return preferred.IsEmpty() ? fallback : preferred;
  };
  const TRect& normal = m_checked ? entry->CheckImageRect : entry->UnCheckImageRect;
  // Disabled takes precedence over hot, and a state without its own picture falls back to the
  // normal one for the same check state.
  const TRect& glyph = !isEnabled() ? pick(m_checked ? entry->DisabledCheckImageRect : entry->DisabledUnCheckImageRect, normal)
                       : hot        ? pick(m_checked ? entry->ActiveCheckImageRect : entry->ActiveUnCheckImageRect, normal)
                                    : normal;
  if (entry->ImagesTransparent)
    TransparentBlt(p, TRect::FromQRect(GlyphRect()), Picture(entry->PictureIndex), glyph, entry->ImagesTransparentColor);
  else
    DrawEntryGlyph(p, GlyphRect(), glyph);
  const TColor color = !isEnabled() ? entry->DisabledFontColor : hot ? entry->ActiveFontColor : entry->FontColor;
  DrawText(p, ToQColor(color));
}

void TspSkinCheckRadioBox::CreateControlDefaultImage(QImage& image) {
  QPainter p(&image);
  const TspSkinColors colors = DefaultColors();
  SkinDefaultLook::CheckGlyph(p, GlyphRect(), colors, m_radio, m_checked, isEnabled(), underMouse());
  DrawText(p, isEnabled() ? colors.Text : colors.GrayText);
}
