/*
 * Paints a tab widget's pane from the skin and leaves the tabs to its own bar, which gets the same
 * skin data and entry name. A page change repaints the frame in any case, but m_settingFromCode
 * keeps OnChange for changes not made through AddPage or SetActivePageIndex.
 */
#include "platform/skin/TspSkinPageControl.h"

#include <QPainter>

#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/TspDataSkinPackTypes.h"

TspSkinPageControl::TspSkinPageControl(QWidget* parent)
    : QTabWidget(parent), TspSkinnable(this, QStringLiteral("tab")), m_bar(new TspSkinTabBar(this)) {
  setTabBar(m_bar);
  setDocumentMode(true);
  // A handler can refuse the change by clearing allow; without one it is allowed.
  m_bar->CanChange = [this](int) {
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    return allow;
  };
  connect(this, &QTabWidget::currentChanged, this, [this] {
    RePaint();
    if (!m_settingFromCode) FireEvent(OnChange, this);
  });
}

QWidget* TspSkinPageControl::AddPage(const QString& caption) {
  auto* page = new QWidget;
  page->setAutoFillBackground(false);
  // The first page added to an empty tab widget becomes current at once and emits currentChanged,
  // which would otherwise raise OnChange.
  m_settingFromCode = true;
  addTab(page, caption);
  m_settingFromCode = false;
  return page;
}

void TspSkinPageControl::SetActivePageIndex(int value) {
  m_settingFromCode = true;
  setCurrentIndex(value);
  m_settingFromCode = false;
}

void TspSkinPageControl::SetSkinData(TspSkinData* value) {
  m_bar->SetSkinData(value);
  TspSkinnable::SetSkinData(value);
}

void TspSkinPageControl::SetSkinDataName(const QString& value) {
  m_bar->SetSkinDataName(value);
  TspSkinnable::SetSkinDataName(value);
}

void TspSkinPageControl::ChangeSkinData() {
  TspSkinnable::ChangeSkinData();
  const auto* entry = UsableEntry<TspDataSkinTabControl>();
  // The pages sit inside the frame picture's borders.
  if (entry) {
    const TRect& c = entry->ClRect;
    // A picture 100 wide with c.Right at 97 leaves a right margin of 3.
    setContentsMargins(c.Left, 0, entry->SkinRect.Width() - c.Right, entry->SkinRect.Height() - c.Bottom);
  } else {
    setContentsMargins(1, 0, 1, 1);
  }
}

QRect TspSkinPageControl::PaneRect() const {
  // bottom() is the last row of the bar, so a bar 24 high at the top puts the pane at 24. With the
  // bar hidden, the pane fills the whole control.
  const int top = m_bar->isVisible() ? m_bar->geometry().bottom() + 1 : 0;
  return QRect(0, top, width(), height() - top);
}

bool TspSkinPageControl::event(QEvent* event) {
  if (HandleSkinEvent(event)) return true;
  return QTabWidget::event(event);
}

void TspSkinPageControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The pane's top is the key because the picture depends on it, for instance when the bar is
  // hidden.
  painter.drawImage(0, 0, ControlImage(quint32(PaneRect().top())));
}

bool TspSkinPageControl::UseSkinImage() const { return UsableEntry<TspDataSkinTabControl>() != nullptr; }

void TspSkinPageControl::CreateControlSkinImage(QImage& image) {
  QPainter p(&image);
  // Needs UseSkinImage to hold, since the entry is used here without a test for null.
  DrawEntryPart(p, TRect::FromQRect(PaneRect()), UsableEntry<TspDataSkinTabControl>()->SkinRect);
}

void TspSkinPageControl::CreateControlDefaultImage(QImage& image) {
  QPainter p(&image);
  const TspSkinColors colors = DefaultColors();
  SkinDefaultLook::Panel(p, PaneRect(), colors.Face, colors, SkinDefaultLook::Edge::Raised);
}
