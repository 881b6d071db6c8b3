/*
 * Places a tab bar above a framed client area and turns the bar's signals into the control's
 * events. User switches reach OnChanging through the bar's CanChange and then OnChange through
 * currentChanged. Layout is the one place that positions the bar and sets the contents margins, so
 * whatever changes the tabs, the skin or the size has to end there.
 */
#include "platform/skin/TspSkinTabControl.h"

#include <QPainter>

#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/TspDataSkinPackTypes.h"

TspSkinTabControl::TspSkinTabControl(QWidget* parent)
    : TspSkinCustomControl(parent, QStringLiteral("tab")), m_bar(new TspSkinTabBar(this)) {
  // Without an OnChanging handler, or with one that leaves the argument alone, the switch goes
  // ahead.
  m_bar->CanChange = [this](int) {
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    return allow;
  };
  connect(m_bar, &QTabBar::currentChanged, this, [this] {
    if (!m_settingFromCode) FireEvent(OnChange, this);
  });
  Layout();
}

QStringList TspSkinTabControl::Tabs() const {
  QStringList tabs;
  for (int i = 0; i < m_bar->count(); ++i) tabs << m_bar->tabText(i);
  return tabs;
}

void TspSkinTabControl::SetTabs(const QStringList& tabs) {
  // Removing tabs and adding the first one change the current index, and QTabBar reports that like
  // a user's switch; the flag keeps OnChange quiet meanwhile.
  m_settingFromCode = true;
  while (m_bar->count() > 0) m_bar->removeTab(0);
  for (const QString& tab : tabs) m_bar->addTab(tab);
  m_settingFromCode = false;
  Layout();
}

int TspSkinTabControl::AddTab(const QString& caption) {
  m_settingFromCode = true;
  const int index = m_bar->addTab(caption);
  m_settingFromCode = false;
  Layout();
  return index;
}

void TspSkinTabControl::SetTabIndex(int value) {
  m_settingFromCode = true;
  m_bar->setCurrentIndex(value);
  m_settingFromCode = false;
}

void TspSkinTabControl::SetSkinData(TspSkinData* value) {
  // The bar goes first, so that a layout made by the control measures the bar with the new skin.
  m_bar->SetSkinData(value);
  TspSkinCustomControl::SetSkinData(value);
}

void TspSkinTabControl::SetSkinDataName(const QString& value) {
  m_bar->SetSkinDataName(value);
  TspSkinCustomControl::SetSkinDataName(value);
}

void TspSkinTabControl::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  Layout();
}

bool TspSkinTabControl::UseSkinImage() const { return UsableEntry<TspDataSkinTabControl>() != nullptr; }

QMargins TspSkinTabControl::FrameInsets() const {
  if (const auto* entry = UsableEntry<TspDataSkinTabControl>()) {
    // ClRect is measured from the corner of SkinRect. For a SkinRect of 100 by 80 and a ClRect of
    // 4, 6, 95, 75 the margins are 4, 6, 5 and 5.
    const TRect& c = entry->ClRect;
    return QMargins(c.Left, c.Top, entry->SkinRect.Width() - c.Right, entry->SkinRect.Height() - c.Bottom);
  }
  return QMargins(1, 1, 1, 1);
}

QRect TspSkinTabControl::DisplayRect() const {
  return QRect(0, m_bar->height(), width(), height() - m_bar->height()).marginsRemoved(FrameInsets());
}

void TspSkinTabControl::Layout() {
  const int barHeight = m_bar->sizeHint().height();
  // The bar is never wider than the control, even when its tabs would need more room.
  m_bar->setGeometry(0, 0, qMin(width(), m_bar->sizeHint().width()), barHeight);
  const QMargins frame = FrameInsets();
  setContentsMargins(frame.left(), barHeight + frame.top(), frame.right(), frame.bottom());
  RePaint();
}

QSize TspSkinTabControl::sizeHint() const {
  QSize hint = TspSkinCustomControl::sizeHint();
  if (!hint.isValid()) hint = QSize(200, 100);
  // Leaves room for the full row of tabs and at least 20 pixels below it.
  return hint.expandedTo(QSize(m_bar->sizeHint().width(), m_bar->sizeHint().height() + 20));
}

void TspSkinTabControl::resizeEvent(QResizeEvent* event) {
  TspSkinCustomControl::resizeEvent(event);
  Layout();
}

void TspSkinTabControl::CreateControlSkinImage(QImage& image) {
  // The entry is used without a null test: this needs the condition that UseSkinImage checks.
  const auto* entry = UsableEntry<TspDataSkinTabControl>();
  QPainter p(&image);
  // TRect takes right and bottom edges, while the QRect in the default picture takes a width and a
  // height; both cover the area below the bar.
  DrawEntryPart(p, TRect(0, m_bar->height(), width(), height()), entry->SkinRect);
}

void TspSkinTabControl::CreateControlDefaultImage(QImage& image) {
  QPainter p(&image);
  const TspSkinColors colors = DefaultColors();
  SkinDefaultLook::Panel(p, QRect(0, m_bar->height(), width(), height() - m_bar->height()), colors.Face, colors,
                         SkinDefaultLook::Edge::Raised);
}
