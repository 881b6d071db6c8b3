/*
 * Swaps a widget's window colour for the skin's face colour, and puts the widget's own palette and
 * fill flag back once the skin is gone or empty.
 */
#include "platform/skin/TspSkinFrame.h"

#include "platform/skin/TspSkinColors.h"

TspSkinFrame::TspSkinFrame(QWidget* frame) : TspSkinComponent(frame), m_frame(frame) {}

void TspSkinFrame::ChangeSkinData() {
  if (!m_frame) return;
  TspSkinData* skin = SkinData();
  const bool skinned = skin && !skin->Empty();
  if (!skinned) {
    if (m_applied) {
      m_frame->setPalette(m_ownPalette);
      m_frame->setAutoFillBackground(m_ownAutoFill);
      m_applied = false;
    }
    return;
  }
  // Saved only on the first skin: from then on the palette is already tinted.
  if (!m_applied) {
    m_ownPalette = m_frame->palette();
    m_ownAutoFill = m_frame->autoFillBackground();
    m_applied = true;
  }
  QPalette pal = m_frame->palette();
  pal.setColor(QPalette::Window, TspSkinColors::Of(skin, m_ownPalette).Face);
  m_frame->setPalette(pal);
  m_frame->setAutoFillBackground(true);
}
