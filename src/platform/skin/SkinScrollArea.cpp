/*
 * Fits a scroll area with skinned bars, a frame inset and page colours. InstallScrollBars has to
 * run before SkinScrollBars, which acts only on bars of the skinned class. The functions keep no
 * state of their own; everything is stored in the widgets passed in.
 */
#include "platform/skin/SkinScrollArea.h"

#include <QAbstractScrollArea>
#include <QEvent>

#include "platform/skin/TspSkinScrollBar.h"

namespace SkinScrollArea {

void SetFrameInset(QAbstractScrollArea* area, const QMargins& insets) {
  // Insets of 4, 4, 20 and 6 give a width of 4; a negative inset gives 0 and so no frame.
  const int width = qMax(0, qMin(qMin(insets.left(), insets.right()), qMin(insets.top(), insets.bottom())));
  area->setFrameStyle(width > 0 ? QFrame::Panel | QFrame::Plain : QFrame::NoFrame);
  area->setLineWidth(width);
  area->setMidLineWidth(0);
}

void InstallScrollBars(QAbstractScrollArea* area) {
  // The area takes ownership of the new bar and deletes the one it replaces, so pointers to the
  // earlier bar must not be kept.
  area->setVerticalScrollBar(new TspSkinScrollBar(sbVertical));
  area->setHorizontalScrollBar(new TspSkinScrollBar(sbHorizontal));
}

void SkinScrollBars(QAbstractScrollArea* area, TspSkinData* skin, const QString& vertical, const QString& horizontal) {
  if (auto* bar = qobject_cast<TspSkinScrollBar*>(area->verticalScrollBar())) {
    bar->SetSkinDataName(vertical.isEmpty() ? QStringLiteral("vscrollbar") : vertical);
    bar->SetSkinData(skin);
  }
  if (auto* bar = qobject_cast<TspSkinScrollBar*>(area->horizontalScrollBar())) {
    bar->SetSkinDataName(horizontal.isEmpty() ? QStringLiteral("hscrollbar") : horizontal);
    bar->SetSkinData(skin);
  }
}

void SetPageColors(QWidget* area, const QColor& background, const QColor& text, const QColor& highlight,
                   const QColor& highlightedText, const QColor& disabledText) {
  QPalette pal = area->palette();
  // Covers the active and inactive groups together, so the page looks the same when its window
  // loses focus. The disabled group is handled separately below.
  auto set = [&pal](QPalette::ColorRole role, const QColor& color) {
    if (!color.isValid()) return;
    pal.setColor(QPalette::Active, role, color);
    pal.setColor(QPalette::Inactive, role, color);
  };
  set(QPalette::Base, background);
  set(QPalette::Window, background);
  set(QPalette::Text, text);
  set(QPalette::WindowText, text);
  set(QPalette::Highlight, highlight);
  set(QPalette::HighlightedText, highlightedText);
  // Only the base and text roles change for a disabled widget; its selection colours stay as the
  // palette had them.
  if (background.isValid()) pal.setColor(QPalette::Disabled, QPalette::Base, background);
  if (disabledText.isValid()) pal.setColor(QPalette::Disabled, QPalette::Text, disabledText);
  area->setPalette(pal);
}

bool IsPointerInput(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}

}  // namespace SkinScrollArea
