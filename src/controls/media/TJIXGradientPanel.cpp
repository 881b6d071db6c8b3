/*
 * Paints the whole panel as one linear gradient; the setters only store a value and schedule the
 * repaint with update().
 */
#include "controls/media/TJIXGradientPanel.h"

#include "platform/skin/TspSkinData.h"

#include <QLinearGradient>
#include <QPainter>

TJIXGradientPanel::TJIXGradientPanel(QWidget* parent) : QWidget(parent) {}

void TJIXGradientPanel::SetVerticalGradient(bool value) {
  m_vertical = value;
  update();
}

void TJIXGradientPanel::SetTransporent(bool value) {
  m_transparent = value;
  update();
}

void TJIXGradientPanel::SetStartColor(TColor value) {
  m_startColor = value;
  update();
}

void TJIXGradientPanel::SetEndColor(TColor value) {
  m_endColor = value;
  update();
}

void TJIXGradientPanel::SetSkinData(TspSkinData* value) {
  m_skinData = value;
  update();
}

void TJIXGradientPanel::paintEvent(QPaintEvent*) {
  const int w = width(), h = height();
  // A vertical gradient runs upwards, so the start colour lies at the bottom edge and the end
  // colour at the top.
  const QPointF start = m_vertical ? QPointF(0, h) : QPointF(0, 0);
  const QPointF end = m_vertical ? QPointF(0, -1) : QPointF(w, 0);
  if (m_skinData) {
    // The results are written back to the fields, so a paint can change what StartColor and
    // EndColor return, and they stay changed after the skin data is gone.
    m_startColor = m_skinData->GetColor(QStringLiteral("cHighLight"), m_startColor);
    m_endColor = m_skinData->GetColor(QStringLiteral("cWindow"), m_endColor);
  }
  QColor endColour = ToQColor(m_endColor);
  if (m_transparent) endColour.setAlpha(0);
  QLinearGradient gradient(start, end);
  gradient.setColorAt(0, ToQColor(m_startColor));
  gradient.setColorAt(1, endColour);
  gradient.setSpread(QGradient::RepeatSpread);
  QPainter(this).fillRect(rect(), gradient);
}
