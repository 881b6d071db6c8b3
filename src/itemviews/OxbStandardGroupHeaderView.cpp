/*
 * Paints a group's header band and toggles the group when its expand button is clicked. The
 * constructor puts one button into one layout, and that single button serves the header of every
 * group: its rectangle is worked out from the band at hand, and its icon is set just before each
 * drawing. For the mouse, the view supplies the band under the pointer, and a click looks the
 * group up again from its coordinates.
 */
#include "itemviews/OxbStandardGroupHeaderView.h"

#include <QPainter>

#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbGroupedView.h"
#include "itemviews/OxbScButton.h"
#include "itemviews/OxbStandardGroups.h"

const QString OxbStandardGroupHeaderView::IconExpandedPrefix = QStringLiteral("IconExpanded");
const QString OxbStandardGroupHeaderView::IconCollapsedPrefix = QStringLiteral("IconCollapsed");

OxbStandardGroupHeaderView::OxbStandardGroupHeaderView(QObject* parent) : OxbGroupHeaderView(parent) {
  auto* button = new OxbScButton;
  button->SetLeftOffset(5);
  button->SetTopOffset(0);
  button->SetRightOffset(5);
  button->SetBottomOffset(0);
  button->SetWidth(20);
  button->SetHeight(20);
  // With no vertical anchor the button is centred and its top and bottom offsets play no part. In
  // a band 200 wide and 30 high it spans 175 to 195 across and 5 to 25 down.
  button->Anchors = akRight;
  auto* layout = new OxbScLayout;
  layout->Add(button);
  SubControlLayouts()->Add(layout);
}

OxbScButton* OxbStandardGroupHeaderView::GetExpandButton() const {
  OxbScLayout* layout = SubControlLayouts()->GetLayout(0);
  return layout ? dynamic_cast<OxbScButton*>(layout->GetSubControl(0)) : nullptr;
}

void OxbStandardGroupHeaderView::SetExpandButtonAtLeft(bool value) {
  if (value == m_expandButtonAtLeft) return;
  m_expandButtonAtLeft = value;
  if (OxbScButton* button = GetExpandButton())
    button->Anchors = (button->Anchors & ~(akLeft | akRight)) | (value ? akLeft : akRight);
}

// The answer is layout 0 for any point; it is rect that tells whether a band was hit. Without a
// view rect stays as passed in, and an empty one makes the sub-control lookup find nothing.
int OxbStandardGroupHeaderView::SubControlsGetActiveLayoutAt(const TPoint& point, TRect& rect) {
  if (View()) View()->GetGroupAt(point.X, point.Y, true, rect);
  return 0;
}

void OxbStandardGroupHeaderView::SubControlsOnEvent(OxbScEventDescription* description) {
  auto* mouse = dynamic_cast<OxbScMouseEventDescription*>(description);
  if (!mouse || mouse->Kind != OxbScMouseEventDescription::ekClick || !View()) return;
  TRect band;
  if (OxbGroup* group = View()->GetGroupAt(mouse->X, mouse->Y, true, band)) group->SetExpanded(!group->Expanded());
}

void OxbStandardGroupHeaderView::DrawGroupHeader(OxbGroup* group, OxbDrawDescriptor* descriptor) {
  if (!group || !descriptor) return;
  const TRect D = descriptor->DrawRect();
  QPainter& painter = *descriptor->Painter();
  painter.save();
  const QColor grey(175, 175, 175);
  painter.setPen(QPen(grey, 1.0));
  painter.drawLine(QPointF(D.Left, D.Bottom), QPointF(D.Right, D.Bottom));
  OxbScButton* button = GetExpandButton();
  if (!button) {
    painter.restore();
    return;
  }
  QRectF caption(D.Left, D.Top, D.Right - D.Left - 1, D.Bottom - D.Top - 1);
  // For a band from 0 to 200, a button at 175 to 195 leaves the caption 0 to 172, while one at 5
  // to 25 moves its left edge to 28 and keeps the right edge at 199.
  const TRect B = button->GetControlRect(D);
  // The caption ends inside the band on either side of the button, so a long one never runs past the band.
  if (m_expandButtonAtLeft) caption.setLeft(B.Right + 3);
  else caption.setWidth(B.Left - 3 - caption.x());
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(11);
  painter.setFont(font);
  // A group of another class has no caption to ask for, and gets an empty text.
  const auto* standard = dynamic_cast<OxbStandardGroup*>(group);
  painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, standard ? standard->Caption() : QString());
  // Restored before the button draws, so that it does not inherit the caption's pen and font.
  painter.restore();
  button->IconName = group->Expanded() ? IconExpandedPrefix : IconCollapsedPrefix;
  button->Draw(descriptor);
}
