/*
 * Connects an item painter to its container, view, animation manager and sub-controls. The view is
 * looked up through the container on each use, so a painter without a container simply ignores
 * focus, capture, hint and repaint requests. Skin settings are stored here and handed on to the
 * sub-control layouts, and cursor queries ask those layouts before the item itself.
 */
#include "itemviews/OxbItemView.h"

#include <QCursor>

#include "itemviews/OxbContainer.h"
#include "itemviews/OxbGeometry.h"
#include "itemviews/OxbView.h"
#include "platform/skin/TspSkinData.h"

const QString OxbItemView::GlobalSkinPrefix = QStringLiteral("ItemViews");
const QString OxbItemView::DefaultSkinPrefix = QStringLiteral("Default");

QString OxbStateToNamePrefix(OxbStateFlags states) {
  // The order of the words must match the bits of OxbState. Selected and pressed (bits 0 and 4)
  // give "Selected.Pressed.", and no state gives an empty prefix.
  static const char* const words[] = {"Selected.", "Focused.", "Activated.", "Disabled.", "Pressed."};
  QString prefix;
  for (int bit = 0; bit < 5; ++bit)
    if (states & (1u << bit)) prefix += QLatin1String(words[bit]);
  return prefix;
}

// Unlike QString::trimmed, this keeps a no-break space, because only characters up to U+0020 are
// cut.
QString OxbTrimmedText(const QString& text) {
  int start = 0;
  int end = int(text.size());
  while (start < end && text[start].unicode() <= ' ') ++start;
  while (end > start && text[end - 1].unicode() <= ' ') --end;
  return text.mid(start, end - start);
}

OxbItemView::OxbItemView(QObject* parent)
    : QObject(parent),
      m_connector(std::make_unique<OxbAnimationConnector>()) {
  // No container is set yet, so the repaint that this triggers finds no view and does nothing.
  SetSkinPrefix(DefaultSkinPrefix);
}

OxbItemView::~OxbItemView() {
  // The container goes first, since SetContainer still uses the connector to detach from the
  // animation manager.
  SetContainer(nullptr);
  m_connector.reset();
  DestroySubControls();
}

OxbView* OxbItemView::View() const { return m_container ? m_container->View() : nullptr; }

TspSkinData* OxbItemView::SkinData() const { return m_skinData; }

bool OxbItemView::ItemHitTest(int X, int Y, OxbItem*, const TRect& itemRect) {
  return OxbPointInRectStrict(itemRect, {X, Y});
}

int OxbItemView::GetCursorAt(int X, int Y, bool& handled) {
  handled = false;
  OxbView* view = View();
  if (!view) return 0;
  // Sub-controls lie inside items, so they answer first. The handled flag tells a genuine cursor 0
  // from no answer.
  if (SubControlLayouts()->GetCount() > 0) {
    const int cursor = SubControlLayouts()->GetCursorAt(X, Y, handled);
    if (handled) return cursor;
  }
  TRect cell;
  OxbItem* item = view->GetItemAt(X, Y, &cell);
  if (item && ItemHitTest(X, Y, item, cell)) {
    handled = true;
    return m_cursor;
  }
  return 0;
}

// There is no test for an equal value: setting the same skin again still runs ChangeSkinData. The
// QPointer turns null if the skin object is destroyed.
void OxbItemView::SetSkinData(TspSkinData* value) {
  m_skinData = value;
  SubControlLayouts()->SetSkinData(value);
  ChangeSkinData();
}

void OxbItemView::SetSkinDataName(const QString& value) {
  m_skinDataName = value;
  SubControlLayouts()->SetSkinDataName(value);
  ChangeSkinData();
}

void OxbItemView::ChangeSkinData() { SubControlLayouts()->ChangeSkinData(); }

void OxbItemView::SetSkinPrefix(const QString& value) {
  // A blank prefix is ignored and the previous one stays in force.
  if (OxbTrimmedText(value).isEmpty() || value == m_skinPrefix) return;
  m_skinPrefix = value;
  Invalidate(nullptr);
}

void OxbItemView::RefreshCursor() {
  OxbView* view = View();
  if (!view || view->CaptureCount() > 0 || !m_container) return;
  const QPoint p = m_container->mapFromGlobal(QCursor::pos());
  view->CheckCursorPointer(p.x(), p.y());
}

void OxbItemView::SetCursor(int value) {
  if (value == m_cursor) return;
  m_cursor = value;
  RefreshCursor();
}

void OxbItemView::SetContainer(OxbContainer* value) {
  if (value == m_container) return;
  OxbContainer* old = m_container;
  // The field is cleared before the old container is told, and set before the new one is, so a
  // nested SetContainer call with the same value returns at once instead of recursing.
  m_container = nullptr;
  if (old) old->SetItemView(nullptr);
  m_container = value;
  if (!m_container) {
    m_connector->DetachManager();
    return;
  }
  m_container->SetItemView(this);
  m_connector->AttachToManager(m_container->AnimationManager());
}

void OxbItemView::SetFocused() {
  if (OxbView* view = View()) view->SetFocused(this);
}

void OxbItemView::RestoreFocus() {
  // Focus goes back to the view itself, not to whatever held it before.
  if (OxbView* view = View()) view->SetFocused(view);
}

void OxbItemView::SetCapture() {
  if (OxbView* view = View()) view->SetCapture(this);
}

void OxbItemView::ReleaseCapture() {
  OxbView* view = View();
  // A capture held by another owner is left alone.
  if (view && view->CaptureOwner() == this) view->ReleaseCapture();
}

bool OxbItemView::Invalidate(OxbInvalidateInfo* info) {
  OxbView* view = View();
  return view && view->PartialInvalidate(info);
}

void OxbItemView::DoShowHint(int X, int Y) {
  OxbView* view = View();
  if (!view) return;
  const QString text = OxbTrimmedText(GetHintText(X, Y));
  // The hint is placed 20 below the given point, so Y = 100 shows it at 120; blank text shows
  // none.
  if (!text.isEmpty()) view->ShowHint(X, Y + 20, text);
}

void OxbItemView::DoHideHint() {
  if (OxbView* view = View()) view->HideHint();
}

