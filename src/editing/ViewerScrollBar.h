#pragma once

#include "platform/Events.h"

#include <QScrollBar>

// A scroll bar with the class library's model: Min and Max bound the whole range, PageSize is the part in view,
// and the position runs from Min to Max - PageSize + 1. OnChange fires whenever the position changes, by the user
// or by the code (a smaller range clamps it).
class ViewerScrollBar : public QScrollBar {
  Q_OBJECT
 public:
  ViewerScrollBar(Qt::Orientation orientation, QWidget* parent);

  int Min() const { return m_min; }
  int Max() const { return m_max; }
  int Position() const { return value(); }
  int PageSize() const { return m_pageSize; }
  int SmallChange() const { return singleStep(); }
  int LargeChange() const { return m_largeChange; }

  void SetRange(int min, int max);
  void SetPosition(int position) { setValue(position); }
  void SetPageSize(int pageSize);
  void SetSmallChange(int change) { setSingleStep(change); }
  void SetLargeChange(int change) { m_largeChange = change; }

  TNotifyEvent OnChange;

 private:
  void ApplyRange();

  int m_min = 0;
  int m_max = 100;
  int m_pageSize = 0;
  int m_largeChange = 1;
};
