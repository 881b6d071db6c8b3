/*
 * Colours and sizes a QLabel from a skin entry and adds a click event. ChangeSkinData applies the
 * font, then the colour, then the size. UpdateColors writes what TextColor returns into the
 * palette, and the event handler calls it again whenever the hover or enabled state changes.
 */
#include "platform/skin/TspSkinStdLabel.h"

#include <QMouseEvent>

#include "platform/skin/TspDataSkinPackTypes.h"

TspSkinStdLabel::TspSkinStdLabel(QWidget* parent, const QString& defaultSkinDataName)
    : QLabel(parent), TspSkinnable(this, defaultSkinDataName) {}

void TspSkinStdLabel::SetCaption(const QString& value) {
  if (value == text()) return;
  setText(value);
  if (m_autoSize) adjustSize();
}

void TspSkinStdLabel::SetAutoSize(bool value) {
  m_autoSize = value;
  if (value) adjustSize();
}

void TspSkinStdLabel::SetUseSkinFont(bool value) {
  if (UseSkinFont == value) return;
  UseSkinFont = value;
  ChangeSkinData();
}

void TspSkinStdLabel::ChangeSkinData() {
  TspSkinnable::ChangeSkinData();
  ApplySkinFont(Entry<TspDataSkinStdLabelControl>());
  UpdateColors();
  // Runs after the font is applied, because the fitted size depends on it.
  if (m_autoSize) adjustSize();
}

// An invalid colour means there is no entry, which UpdateColors takes as a request to drop the
// skin's palette. The disabled colour wins over the hover colour.
QColor TspSkinStdLabel::TextColor() const {
  const TspDataSkinStdLabelControl* entry = Entry<TspDataSkinStdLabelControl>();
  if (!entry) return QColor();
  if (!isEnabled()) return ToQColor(entry->DisabledFontColor);
  return ToQColor(underMouse() ? entry->ActiveFontColor : entry->FontColor);
}

void TspSkinStdLabel::UpdateColors() {
  const QColor color = TextColor();
  QPalette pal = palette();
  const QColor current = pal.color(QPalette::WindowText);
  if (!color.isValid()) {
    // Back to the label's own colours.
    if (testAttribute(Qt::WA_SetPalette)) setPalette(QPalette());
    return;
  }
  // Setting an equal palette again would only cause needless change events and repaints.
  if (current == color && pal.color(QPalette::Disabled, QPalette::WindowText) == color) return;
  // TextColor has already chosen the colour for the present state, so all three groups get the
  // same one.
  pal.setColor(QPalette::Active, QPalette::WindowText, color);
  pal.setColor(QPalette::Inactive, QPalette::WindowText, color);
  pal.setColor(QPalette::Disabled, QPalette::WindowText, color);
  setPalette(pal);
}

bool TspSkinStdLabel::event(QEvent* event) {
  if (HandleSkinEvent(event)) return true;
  switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::EnabledChange:
      UpdateColors();
      break;
    default:
      break;
  }
  return QLabel::event(event);
}

void TspSkinStdLabel::mousePressEvent(QMouseEvent* event) {
  // Pressing another button while the left one is held clears the flag, so that gesture no longer
  // counts as a click.
  m_pressed = event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(event);
}

void TspSkinStdLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  m_pressed = false;
  QLabel::mouseReleaseEvent(event);
  // The handler runs last, after the flag is cleared and QLabel has finished with the event.
  if (click) FireEvent(OnClick, this);
}
