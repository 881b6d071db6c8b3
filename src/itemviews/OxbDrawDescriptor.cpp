#include "itemviews/OxbDrawDescriptor.h"

#include <QPainter>

OxbDrawDescriptor::OxbDrawDescriptor(QImage* bitmap, QPainter* painter, OxbInvalidateInfo* info,
                                     const TRect& drawRect)
    : m_bitmap(bitmap), m_painter(painter), m_info(info), m_drawRect(drawRect) {}

OxbDrawDescriptor::OxbDrawDescriptor(const OxbDrawDescriptor& other)
    : m_bitmap(other.m_bitmap), m_painter(other.m_painter), m_info(other.m_info), m_drawRect(other.m_drawRect) {}

OxbDrawDescriptor::~OxbDrawDescriptor() {
  while (!m_states.empty()) PopState();
}

void OxbDrawDescriptor::PushState() {
  if (m_painter) m_painter->save();
  m_states.push_back({m_drawRect, m_painter ? m_painter->font() : QFont()});
}

void OxbDrawDescriptor::PopState() {
  if (m_states.empty()) return;
  if (m_painter) {
    m_painter->restore();
    // A balanced save and restore already brought the font back; setting it again would cost the painter a fresh
    // copy of the font, whose engine is then looked up anew for the next text.
    if (m_painter->font() != m_states.back().Font) m_painter->setFont(m_states.back().Font);
  }
  m_drawRect = m_states.back().DrawRect;
  m_states.pop_back();
}
