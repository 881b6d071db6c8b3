/*
 * Wires a collection, a container, a view and a painter together so that layout tests can drive a
 * real view with simulated input. Keys are sent as events to the container, while clicks are
 * dispatched straight to the view. The results are read back from the view's selection.
 */
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <vector>

#include "ItemViewTestSupport.h"
#include "itemviews/OxbSelectedItems.h"

// A layout of type View over count numbered items in a container of the given size, with a multi-selection and
// scroll offsets that follow the bar at once.
template <class View>
struct LayoutFixture {
  explicit LayoutFixture(int count, int width = 400, int height = 300) {
    collection.AllowItemsDestroying = true;
    for (int i = 0; i < count; ++i) collection.Add(new OxbStandardListItem(QString::number(i)));
    view.SetSoftScrollInertion(1);
    container.resize(width, height);
    container.SetView(&view);
    container.SetItemView(&painter);
    container.SetCollection(&collection);
    view.GetSelectedItems()->SetMultiSelect(true);
  }
  // Members are destroyed in reverse order, painter and view before the container, so the
  // container has to let go of them first.
  ~LayoutFixture() {
    container.SetCollection(nullptr);
    container.SetItemView(nullptr);
    container.SetView(nullptr);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    view.SetFocused(&view);
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&container, &event);
  }
  std::vector<int> Selected() {
    std::vector<int> result;
    for (int i = 0; i < view.GetSelectedItems()->GetCount(); ++i)
      result.push_back(view.GetSelectedItems()->GetItemIndex(i));
    return result;
  }
  int Focused() { return view.GetSelectedItems()->FocusedItemIndex(); }
  void Click(int X, int Y, TShiftState shift = 0, TMouseButton button = TMouseButton::mbLeft) {
    view.DispatchMouseDown(button, shift, X, Y);
    view.DispatchMouseUp(button, shift, X, Y);
  }

  // Declared first, so the fake timers exist before the view is built and outlast it.
  FakeTimers timers;
  OxbStandardListCollection collection;
  OxbContainer container;
  View view;
  TestItemPainter painter;
};
