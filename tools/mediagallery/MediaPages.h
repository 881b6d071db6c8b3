#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace MediaPages {

struct Page {
  QString Name;
  QString Title;
  std::function<void(QWidget* page)> Build;
};

// Trim bar, time-code spin edit and markup label, each with switches for its options and a log of its events.
QList<Page> All();

}  // namespace MediaPages
