/*
 * Connects a QMenu to a skin: the menu registers as a client of its skin data, hands the data to
 * its own style object and passes a new skin on to the submenus made by AddSubMenu. The item
 * helpers build ordinary actions and run the click handlers from their triggered signal.
 */
#include "platform/skin/TspSkinPopupMenu.h"

#include <QActionGroup>

#include "platform/skin/TspSkinMenuStyle.h"

TspSkinPopupMenu::TspSkinPopupMenu(QWidget* parent) : QMenu(parent), m_style(new TspSkinMenuStyle()) {
  m_style->setParent(this);
  setStyle(m_style);
}

TspSkinPopupMenu::~TspSkinPopupMenu() {
  if (m_skinData) m_skinData->RemoveClient(this);
}

void TspSkinPopupMenu::SetSkinData(TspSkinData* value) {
  if (m_skinData == value) return;
  if (m_skinData) m_skinData->RemoveClient(this);
  m_skinData = value;
  if (value) value->AddClient(this);
  for (const auto& sub : m_subMenus)
    if (sub) sub->SetSkinData(value);
  ChangeSkinData();
}

void TspSkinPopupMenu::ChangeSkinData() {
  m_style->SetSkinData(m_skinData);
  // A menu measures its items when shown; a new style makes it measure them again.
  setStyle(m_style);
  update();
}

QAction* TspSkinPopupMenu::AddItem(const QString& caption, TNotifyEvent onClick) {
  QAction* action = addAction(caption);
  if (onClick) connect(action, &QAction::triggered, this, [action, onClick] { onClick(action); });
  return action;
}

QAction* TspSkinPopupMenu::AddCheckItem(const QString& caption, bool checked, bool autoCheck, TNotifyEvent onClick) {
  // Added without the handler, which the connection below calls once the check state is settled.
  // With autoCheck off, a checked item is unchecked by Qt, checked again here, and the handler
  // sees it checked.
  QAction* action = AddItem(caption, {});
  action->setCheckable(true);
  action->setChecked(checked);
  connect(action, &QAction::triggered, this, [action, autoCheck, onClick] {
    // Qt toggles a checkable action by itself; an item without AutoCheck keeps the state the program gave it.
    if (!autoCheck) action->setChecked(!action->isChecked());
    FireEvent(onClick, action);
  });
  return action;
}

QAction* TspSkinPopupMenu::AddRadioItem(const QString& caption, int groupIndex, bool checked, TNotifyEvent onClick) {
  QAction* action = AddItem(caption, onClick);
  action->setCheckable(true);
  const QString name = QStringLiteral("vekRadioGroup%1").arg(groupIndex);
  // One group for each index in each menu: index 3 finds or makes "vekRadioGroup3" among the
  // direct children, so a submenu's radio items stay apart from its parent's.
  auto* group = findChild<QActionGroup*>(name, Qt::FindDirectChildrenOnly);
  if (!group) {
    group = new QActionGroup(this);
    group->setObjectName(name);
    group->setExclusive(true);
  }
  group->addAction(action);
  // Set after joining the group, so that checking this item unchecks the group's earlier choice.
  action->setChecked(checked);
  return action;
}

TspSkinPopupMenu* TspSkinPopupMenu::AddSubMenu(const QString& caption) {
  auto* sub = new TspSkinPopupMenu(this);
  sub->setTitle(caption);
  sub->SetSkinData(m_skinData);
  addMenu(sub);
  m_subMenus << sub;
  return sub;
}

void TspSkinPopupMenu::Popup(int x, int y) {
  // Raised before the menu is shown, so the handler can still change its items.
  FireEvent(OnPopup, this);
  popup(QPoint(x, y));
}
