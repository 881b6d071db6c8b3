/*
 * Keeps a lasting down state beside the button's pressed state; SetDown raises the group's other
 * buttons directly, and clicks and code both go through it.
 */
#include "platform/skin/TspSkinSpeedButton.h"

TspSkinSpeedButton::TspSkinSpeedButton(QWidget* parent) : TspSkinButton(parent, QStringLiteral("toolbutton")) {
  setFocusPolicy(Qt::NoFocus);
  setFlat(true);
  SetUseSkinSize(false);
}

void TspSkinSpeedButton::SetFlat(bool value) {
  setFlat(value);
  RePaint();
}

void TspSkinSpeedButton::SetGroupIndex(int value) {
  m_groupIndex = qMax(0, value);
  // Run again for the new group: it raises a button already down there, or, for group 0, releases
  // this one.
  if (m_down) SetDown(true);
}

void TspSkinSpeedButton::SetDown(bool value) {
  if (m_groupIndex == 0) value = false;  // only grouped buttons stay down
  if (value && parentWidget()) {
    for (auto* other : parentWidget()->findChildren<TspSkinSpeedButton*>(Qt::FindDirectChildrenOnly))
      if (other != this && other->m_groupIndex == m_groupIndex && other->m_down) {
        other->m_down = false;
        other->RePaint();
      }
  }
  if (m_down == value) return;
  m_down = value;
  RePaint();
}

void TspSkinSpeedButton::Click() {
  // Without AllowAllUp this is true even for a button already down, so another click leaves it
  // down.
  if (m_groupIndex != 0) SetDown(!(m_down && m_allowAllUp));
  TspSkinButton::Click();
}

QSize TspSkinSpeedButton::sizeHint() const {
  QSize hint = TspSkinButton::sizeHint();
  return QSize(qMax(23, hint.width() - 52), hint.height());
}
