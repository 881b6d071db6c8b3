#pragma once

#include "platform/CursorTable.h"

class QObject;

enum TDragState : int { dsDragEnter = 0, dsDragLeave = 1, dsDragMove = 2 };

// What a widget implements to take part in an in-process drag (DragManager): as a target it is asked whether it
// takes the dragged source and then given the drop; as a source it hears the end of its drag. Coordinates are the
// widget's own.
class TDragControl {
 public:
  virtual ~TDragControl() = default;

  // Asked on entering, on every move over the widget and on leaving it; accept comes in false.
  virtual void DragOver(QObject* source, int x, int y, TDragState state, bool& accept);
  virtual void DragDrop(QObject* source, int x, int y);
  // The end of a drag this widget started: target is the widget that took the drop, or null.
  virtual void DoEndDrag(QObject* target, int x, int y);
  // The cursor shown while a target accepts this widget's drag.
  virtual int DragCursor() const { return crDrag; }
};
