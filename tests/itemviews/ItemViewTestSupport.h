#pragma once

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>
#include <memory>
#include <vector>

#include "itemviews/OxbAnimation.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbInvalidateInfo.h"
#include "itemviews/OxbItemView.h"
#include "itemviews/OxbStandardList.h"
#include "itemviews/OxbTickTimer.h"
#include "itemviews/OxbView.h"

// A tick source the test steps by hand: Tick() runs one tick when enabled, as the timer thread would.
class FakeTickTimer : public IOxbTickTimer {
 public:
  int Interval() const override { return m_interval; }
  void SetInterval(int ms) override {
    if (ms >= 1) m_interval = ms;
  }
  bool Enabled() const override { return m_enabled; }
  void SetEnabled(bool value) override { m_enabled = value; }
  void Tick() {
    if (m_enabled && OnTimer) OnTimer(this);
  }
  // Runs ticks for ms of timer time.
  void Advance(int ms) {
    for (int elapsed = 0; elapsed < ms && m_enabled; elapsed += m_interval) Tick();
  }

 private:
  int m_interval = 1000;
  bool m_enabled = false;
};

// Installs fake tick sources for every manager made while it lives; Last() is the newest.
class FakeTimers {
 public:
  FakeTimers()
      : m_guard([this] {
          auto timer = std::make_unique<FakeTickTimer>();
          m_last = timer.get();
          return timer;
        }) {}
  FakeTickTimer* Last() const { return m_last; }

 private:
  FakeTickTimer* m_last = nullptr;
  OxbAnimationManager::ScopedTimerFactory m_guard;
};

// Resizes a container that is not shown: Qt then holds the resize event back until it is shown.
inline void ResizeNow(QWidget& widget, int width, int height) {
  const QSize old = widget.size();
  widget.resize(width, height);
  QResizeEvent event(widget.size(), old);
  QApplication::sendEvent(&widget, &event);
}

// A vertical list: one row of ItemHeight per item across the whole visible width.
class TestListView : public OxbView {
 public:
  int ItemHeight = 20;
  std::vector<int> DrawnItems;

  OxbItem* GetItemAt(int X, int Y, TRect* cell) override {
    if (!Collection() || !VisibleItemsRect().Contains({X, Y})) return nullptr;
    const int index = (Y - VisibleItemsRect().Top + ScrollOffsetY()) / ItemHeight;
    if (index < 0 || index >= Collection()->GetCount()) return nullptr;
    if (cell) *cell = GetItemRect(index);
    return Collection()->GetItem(index);
  }
  TRect GetItemRect(int index) override {
    if (!Collection() || index < 0 || index >= Collection()->GetCount()) return {};
    const TRect& v = VisibleItemsRect();
    return Bounds(v.Left, v.Top + index * ItemHeight - ScrollOffsetY(), v.Width(), ItemHeight);
  }
  void MakeVisible(int index, bool) override {
    const TRect r = GetItemRect(index);
    if (r.IsEmpty()) return;
    if (r.Top < VisibleItemsRect().Top) SetScrollsPosHard(ScrollOffsetY() - (VisibleItemsRect().Top - r.Top), -1);
    else if (r.Bottom > VisibleItemsRect().Bottom)
      SetScrollsPosHard(ScrollOffsetY() + r.Bottom - VisibleItemsRect().Bottom, -1);
  }

 protected:
  void DrawItems(OxbDrawDescriptor* descriptor) override {
    DrawnItems.clear();
    if (!Collection() || !ItemView()) return;
    auto* only = dynamic_cast<OxbInvalidateInfoItem*>(descriptor->InvalidateInfo());
    const int first = std::max(0, ScrollOffsetY() / ItemHeight);
    const int last = std::min(Collection()->GetCount() - 1,
                              (ScrollOffsetY() + VisibleItemsRect().Height() - 1) / ItemHeight);
    for (int i = first; i <= last; ++i) {
      if (only && only->ItemIndex != i) continue;
      const TRect cell = GetItemRect(i);
      descriptor->PushState();
      descriptor->GetDrawRect() = cell;
      ItemView()->DrawItem(Collection()->GetItem(i), descriptor, GetItemState(i, cell));
      descriptor->PopState();
      DrawnItems.push_back(i);
    }
  }
  TRect ComputeBackgroundRect() override { return Container() ? Container()->ClientRectWithoutBars() : TRect(); }
  TRect ComputeVisibleArea() override { return ComputeBackgroundRect(); }
  TRect ComputeVisibleItemsRect() override { return ComputeBackgroundRect(); }
  TSize ComputeItemsBound() override {
    const int count = Collection() ? Collection()->GetCount() : 0;
    return {ComputeVisibleArea().Width(), count * ItemHeight};
  }
};

// Fills each cell with a colour of its states: red for selected, white otherwise.
class TestItemPainter : public OxbItemView {
 public:
  int DrawCount = 0;
  QColor Override;  // when valid, every cell is filled with it
  void DrawItem(OxbItem*, OxbDrawDescriptor* descriptor, OxbItemStateFlags states) override {
    ++DrawCount;
    const QColor color = Override.isValid() ? Override : (states & osSelected) ? QColor(Qt::red) : QColor(Qt::white);
    descriptor->Painter()->fillRect(descriptor->DrawRect().ToQRect(), color);
  }
};

// A collection, container, view and painter wired together over count captioned items.
struct ViewFixture {
  explicit ViewFixture(int count = 10, int width = 200, int height = 100) {
    collection.AllowItemsDestroying = true;
    for (int i = 0; i < count; ++i) collection.Add(new OxbStandardListItem(QString("Item %1").arg(i)));
    container.resize(width, height);
    container.SetView(&view);
    container.SetItemView(&painter);
    container.SetCollection(&collection);
  }
  ~ViewFixture() {
    container.SetCollection(nullptr);
    container.SetItemView(nullptr);
    container.SetView(nullptr);
  }
  FakeTimers timers;
  OxbStandardListCollection collection;
  OxbContainer container;
  TestListView view;
  TestItemPainter painter;
};
