#pragma once

#include <QList>
#include <QPointer>
#include <functional>

#include "platform/skin/TspSkinControl.h"

class TJIXRollout;
class TspSkinPanel;
class TspSkinScrollBar;

// A scrolling column of rollouts: the visible ones stacked from the top one pixel apart, as wide as the holder less
// its vertical skin scroll bar, scrolled by the bar and the wheel (10 pixels a notch). With AutoScrollAfterExpand
// a rollout that is rolled down is brought into view: its bottom when it fits the page, else its caption at the
// top. Between BeginUpdate and EndUpdate the rollouts' changes do not lay the column out.
class TJIXRolloutHolder : public TspSkinControl {
  Q_OBJECT
 public:
  explicit TJIXRolloutHolder(QWidget* parent = nullptr);
  ~TJIXRolloutHolder() override;

  static constexpr int kScrollBarWidth = 18;
  static constexpr int kWheelStep = 10;

  void InsertRollout(TJIXRollout* rollout);
  void ExtractRollout(TJIXRollout* rollout);
  bool SetRolloutIndex(TJIXRollout* rollout, int index);
  int GetRolloutIndex(const TJIXRollout* rollout) const;
  TJIXRollout* GetRollout(int index) const;
  int RolloutCount() const { return m_rollouts.size(); }

  void BeginUpdate() { ++m_updateCount; }
  void EndUpdate();
  void OnRolloutChange();
  void UpdateRollouts();

  void SetSkinData(TspSkinData* value) override;

  TspSkinPanel* InnerPanel() const { return m_panel; }
  TspSkinScrollBar* ScrollBar() const { return m_scrollBar; }

  bool AutoScrollAfterExpand = false;
  // May refuse a wheel scroll by clearing Acsept.
  std::function<void(QObject* Sender, bool& Acsept)> OnMouseWheel;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  friend class TJIXRollout;
  void OnPanelResize();
  void OnScroll();
  void ScrollAfterExpand(const TJIXRollout* rollout);
  void Extract(TJIXRollout* rollout, bool reparent);

  TspSkinPanel* m_panel;
  TspSkinScrollBar* m_scrollBar;
  QList<TJIXRollout*> m_rollouts;  // each leaves the list when it goes
  int m_updateCount = 0;
  bool m_layingOut = false;
};
