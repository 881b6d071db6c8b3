#pragma once

#include <QPointer>

#include "controls/jix/TJIXRolloutHolder.h"
#include "platform/skin/TspSkinExPanel.h"

// A captioned panel that rolls up to its caption strip: a click anywhere on the strip toggles it (the pack's
// roll button does too), the pointer over the strip is a hand, the caption can be bold, and the panel can belong
// to a TJIXRolloutHolder, which stacks it with the others and scrolls them.
class TJIXRollout : public TspSkinExPanel {
  Q_OBJECT
 public:
  explicit TJIXRollout(QWidget* parent = nullptr);
  ~TJIXRollout() override;

  TJIXRolloutHolder* Holder() const { return m_holder; }
  void SetRolloutHolder(TJIXRolloutHolder* holder);
  int GetIndex() const;
  void SetIndex(int index);
  bool GetBoldHeader() const { return m_boldHeader; }
  void SetBoldHeader(bool value);
  bool IsPointOnCaption(int x, int y) const;
  // The visibility the holder lays out by: the coming one while a change of visibility is under way.
  bool LaidOutVisible() const { return m_laidOutVisible; }

  void SetRollState(bool value) override;
  void ChangeSkinData() override;
  void setVisible(bool visible) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  friend class TJIXRolloutHolder;
  void ApplyBoldHeader();

  QPointer<TJIXRolloutHolder> m_holder;
  bool m_laidOutVisible = true;
  bool m_boldHeader = false;
  bool m_pressedOnCaption = false;
};
