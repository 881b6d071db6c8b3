/*
 * Links a header painter to its grouped view: cursor, focus, capture, repaint and hint requests
 * pass to the view, and skin changes pass to the sub-control layouts. Without a view those
 * requests do nothing, so a painter can be set up before it is attached.
 */
#include "itemviews/OxbGroupHeaderView.h"

#include <QCursor>

#include "itemviews/OxbContainer.h"
#include "itemviews/OxbGeometry.h"
#include "itemviews/OxbGroupedView.h"
#include "itemviews/OxbItemView.h"

const QString OxbGroupHeaderView::GlobalSkinPrefix = QStringLiteral("GroupHeaderViews");
const QString OxbGroupHeaderView::DefaultSkinPrefix = QStringLiteral("Default");

OxbGroupHeaderView::OxbGroupHeaderView(QObject* parent)
    : QObject(parent), m_skinPrefix(DefaultSkinPrefix) {}

OxbGroupHeaderView::~OxbGroupHeaderView() {
  // Once detached, an Invalidate call during the rest of the teardown does nothing.
  SetView(nullptr);
  DestroySubControls();
}

OxbGroupedView* OxbGroupHeaderView::View() const { return m_view; }

void OxbGroupHeaderView::SetView(OxbGroupedView* value) {
  if (value == m_view) return;
  OxbGroupedView* old = m_view;
  // Cleared before the old view is told, because its setter calls back SetView(nullptr), which
  // then returns at the equality test. The new view is likewise stored before its setter calls
  // back.
  m_view = nullptr;
  if (old) old->SetGroupHeaderView(nullptr);
  m_view = value;
  if (value) value->SetGroupHeaderView(this);
}

bool OxbGroupHeaderView::GroupHitTest(int X, int Y, const TRect& rect, OxbGroup*) {
  return OxbPointInRect(rect, {X, Y});
}

int OxbGroupHeaderView::GetCursorAt(int X, int Y, bool& handled) {
  handled = false;
  if (!m_view) return 0;
  // Sub-controls answer before the band's own cursor; outside both, handled stays false and the
  // caller can ask the items.
  if (SubControlLayouts()->GetCount() > 0) {
    const int cursor = SubControlLayouts()->GetCursorAt(X, Y, handled);
    if (handled) return cursor;
  }
  TRect band;
  if (!m_view->GetGroupAt(X, Y, true, band)) return 0;
  handled = true;
  return m_cursor;
}

void OxbGroupHeaderView::SetSkinPrefix(const QString& value) {
  // A blank prefix is ignored, so the last usable one stays.
  if (OxbTrimmedText(value).isEmpty() || value == m_skinPrefix) return;
  m_skinPrefix = value;
  Invalidate(nullptr);
}

void OxbGroupHeaderView::RefreshCursor() {
  OxbContainer* container = m_view ? m_view->Container() : nullptr;
  if (!container || m_view->CaptureOwner()) return;
  const QPoint p = container->mapFromGlobal(QCursor::pos());
  m_view->CheckCursorPointer(p.x(), p.y());
}

void OxbGroupHeaderView::SetCursor(int value) {
  if (value == m_cursor) return;
  m_cursor = value;
  RefreshCursor();
}

void OxbGroupHeaderView::SetSkinData(TspSkinData* value) {
  m_skinData = value;
  // The layouts get the new value before ChangeSkinData asks them to react to it.
  SubControlLayouts()->SetSkinData(value);
  ChangeSkinData();
}

void OxbGroupHeaderView::SetSkinDataName(const QString& value) {
  m_skinDataName = value;
  SubControlLayouts()->SetSkinDataName(value);
  ChangeSkinData();
}

void OxbGroupHeaderView::ChangeSkinData() { SubControlLayouts()->ChangeSkinData(); }

void OxbGroupHeaderView::SetFocused() {
  if (m_view) m_view->SetFocused(this);
}

void OxbGroupHeaderView::RestoreFocus() {
  if (m_view) m_view->SetFocused(m_view);
}

void OxbGroupHeaderView::SetCapture() {
  if (m_view) m_view->SetCapture(this);
}

void OxbGroupHeaderView::ReleaseCapture() {
  // Only the header's own capture is given up, not one held by the view or an item painter.
  if (m_view && m_view->CaptureOwner() == this) m_view->ReleaseCapture();
}

void OxbGroupHeaderView::Invalidate(OxbInvalidateInfo* info) {
  if (m_view) m_view->PartialInvalidate(info);
}

void OxbGroupHeaderView::DoShowHint(int X, int Y) {
  if (!m_view) return;
  const QString text = OxbTrimmedText(GetHintText(X, Y));
  if (!text.isEmpty()) m_view->ShowHint(X, Y, text);
}

