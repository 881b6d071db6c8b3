#pragma once

#include <QFont>
#include <vector>

#include "platform/Geometry.h"

class OxbInvalidateInfo;
class QImage;
class QPainter;

// What the paint chain hands down: the off-screen target with its one painter, the rectangle the current drawing
// step works in, and the pending partial repaint (null for a full one). PushState and PopState save and restore
// the painter with the rectangle and the font; whatever is still pushed is popped when the descriptor goes.
class OxbDrawDescriptor {
 public:
  OxbDrawDescriptor(QImage* bitmap, QPainter* painter, OxbInvalidateInfo* info, const TRect& drawRect);
  // Shares the target, the rectangle's value and the info of another descriptor, with an empty stack of its own.
  explicit OxbDrawDescriptor(const OxbDrawDescriptor& other);
  OxbDrawDescriptor& operator=(const OxbDrawDescriptor&) = delete;
  virtual ~OxbDrawDescriptor();

  virtual void PushState();
  virtual void PopState();

  QImage* Bitmap() const { return m_bitmap; }
  QPainter* Painter() const { return m_painter; }
  TRect& GetDrawRect() { return m_drawRect; }
  const TRect& DrawRect() const { return m_drawRect; }
  OxbInvalidateInfo* InvalidateInfo() const { return m_info; }
  bool GetPartialRepaint() const { return m_info != nullptr; }
  int StateDepth() const { return int(m_states.size()); }

 private:
  struct SavedState {
    TRect DrawRect;
    QFont Font;
  };
  QImage* m_bitmap;
  QPainter* m_painter;
  OxbInvalidateInfo* m_info;
  TRect m_drawRect;
  std::vector<SavedState> m_states;
};
