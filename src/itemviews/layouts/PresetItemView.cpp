/*
 * Paints the rows of the preset list and turns a click on a row's delete button into OnDelete. The
 * constructor builds a single layout with a single button, and painting, caption clipping and
 * click handling reach it through DeleteButton(). ShowsDeleteButton is asked both when the button
 * is drawn and when the caption is cut short, so the two agree for the same item and states. The
 * click handler gets no state flags, so it finds the item under the mouse again and repeats the
 * system check itself.
 */
#include "itemviews/layouts/PresetItemView.h"

#include <QPainter>

#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbScButton.h"
#include "itemviews/OxbView.h"
#include "itemviews/layouts/PresetItem.h"

const QString PresetItemView::SecondBackgroundSkinPrefix = QStringLiteral("BackgroundSecond");
const QString PresetItemView::DeleteIconName = QStringLiteral("ButtonIconDelete");
const QString PresetItemView::DeleteIconSecondName = QStringLiteral("ButtonIconDeleteSecond");

namespace {

constexpr int kCaptionGap = 2;  // between the caption's end and the delete button
constexpr int kCaptionFontHeight = 13;

}  // namespace

PresetItemView::PresetItemView(QObject* parent) : OxbStandardListItemView(parent) {
  auto* button = new OxbScButton;
  button->SetSkinPrefix(QStringLiteral("ButtonDelete"));
  button->IconName = DeleteIconName;
  button->SetLeftOffset(0);
  button->SetTopOffset(0);
  button->SetRightOffset(10);
  button->SetBottomOffset(0);
  button->SetWidth(11);
  button->SetHeight(11);
  button->Anchors = akRight;
  button->Alignment = 2;
  auto* layout = new OxbScLayout;
  layout->Add(button);
  SubControlLayouts()->Add(layout);
}

// The unchecked cast relies on the constructor's order: layout 0, control 0 is the button. A
// layout or control put in front of it would be treated as the button.
OxbScButton* PresetItemView::DeleteButton() const {
  OxbScLayout* layout = SubControlLayouts()->GetLayout(0);
  return layout ? static_cast<OxbScButton*>(layout->GetSubControl(0)) : nullptr;
}

// An item that is not a PresetItem, or a null one, counts as a user preset here.
bool PresetItemView::IsSystemItem(OxbItem* item) const {
  const auto* preset = dynamic_cast<PresetItem*>(item);
  return preset && preset->GetIsSystem();
}

bool PresetItemView::ShowsDeleteButton(OxbItem* item, OxbItemStateFlags states) const {
  return ShowSubControls && DeleteButton() && (states & osActivated) && !IsSystemItem(item);
}

QString PresetItemView::BuildBackgroundRectNamePrefix(OxbItem* item, OxbDrawDescriptor*, OxbItemStateFlags states) {
  // Index 0 takes the first background, index 1 the second; a null item is treated as even.
  const bool odd = item && (item->GetIndex() % 2) != 0;
  return GlobalSkinPrefix + '.' + SkinPrefix() + '.' + (odd ? SecondBackgroundSkinPrefix : BackgroundSkinPrefix) +
         '.' + OxbStateToNamePrefix(states);
}

void PresetItemView::DrawItem(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags states) {
  OxbStandardListItemView::DrawItem(item, descriptor, states);
  if (!descriptor || !ShowsDeleteButton(item, states)) return;
  // One button object serves all rows, so the icon has to be set before each draw or the row would
  // show the previous row's choice.
  DeleteButton()->IconName = (states & osSelected) ? DeleteIconName : DeleteIconSecondName;
  SubControlLayouts()->GetLayout(0)->Draw(descriptor);
}

void PresetItemView::DrawText(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags states) {
  auto* listItem = dynamic_cast<OxbStandardListItem*>(item);
  if (!listItem || listItem->Caption().isEmpty() || !descriptor) return;
  TRect r = descriptor->DrawRect();
  if (ShowsDeleteButton(item, states)) {
    const TRect button = DeleteButton()->GetControlRect(r);
    // A button starting at 180 ends the caption at 178; the minimum keeps a button lying further
    // right from widening the text.
    r.Right = std::min(r.Right, button.Left - kCaptionGap);
  }
  if (r.Width() <= 0) return;
  // The first matching state wins: a selected row under the mouse gets black text, not white.
  const QColor colour = (states & osDisabled)    ? QColor(130, 130, 130)
                        : (states & osSelected)  ? QColor(0, 0, 0)
                        : (states & osActivated) ? QColor(255, 255, 255)
                                                 : QColor(230, 230, 230);
  QPainter& painter = *descriptor->Painter();
  painter.save();
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(kCaptionFontHeight);
  painter.setFont(font);
  DrawCaptionLine(painter, r, listItem->Caption(), colour);
  painter.restore();
}

// Answers layout 0 for a point on any item, system presets included, with the item's cell as the
// rectangle; -1 leaves the rectangle empty.
int PresetItemView::SubControlsGetActiveLayoutAt(const TPoint& point, TRect& rect) {
  rect = {};
  OxbView* view = View();
  if (!ShowSubControls || !view) return -1;
  TRect cell;
  if (!view->GetItemAt(point.X, point.Y, &cell)) return -1;
  rect = cell;
  return 0;
}

void PresetItemView::SubControlsOnEvent(OxbScEventDescription* description) {
  const auto* mouse = dynamic_cast<OxbScMouseEventDescription*>(description);
  OxbView* view = View();
  if (!mouse || mouse->Kind != OxbScMouseEventDescription::ekClick || mouse->SubControl != DeleteButton() || !view)
    return;
  OxbItem* item = view->GetItemAt(mouse->X, mouse->Y, nullptr);
  // The handler runs last and nothing here touches the item afterwards.
  if (item && !IsSystemItem(item) && OnDelete) OnDelete(this, item);
}
