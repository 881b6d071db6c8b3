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

// One page per media control, each with switches for its options and a log of its events where it has any.
QList<Page> All();

}  // namespace MediaPages
