#pragma once

#include <QChar>
#include <functional>

#include "platform/VirtualKeys.h"

class QObject;
class QPoint;

// The class library's control events as the skinned widgets raise them. The sender is always the first argument;
// coordinates are the control's client coordinates. A handler that sets a reference argument (Key to 0 or '\0',
// Handled to true) consumes the key or wheel step, and the control does not act on it.
using TMouseEvent = std::function<void(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(QObject* Sender, int& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;
using TMouseWheelUpDownEvent = std::function<void(QObject* Sender, TShiftState Shift, const QPoint& MousePos, bool& Handled)>;
