/*
 * Holds the column's settings, its buttons and the timer that moves them. The picture lists belong
 * to others and are watched through QPointer, while the buttons and the timer are owned here. Code
 * that changes a button's flags through its setters keeps the indexes and the layout in step
 * through ButtonChanged.
 */
#pragma once

#include "controls/media/TJIXAnimateButton.h"
#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinCustomControl.h"

#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

enum TJIXTypeAnimation { abTransparent = 0, abStretch = 1 };

// A column of picture buttons: the button under the pointer grows from its small to its select picture (a
// cross-fade or a stretch) on a timer and back when the pointer moves on; one button at a time is down.
class TJIXAnimateButtons : public TspSkinCustomControl {
  Q_OBJECT
 public:
  explicit TJIXAnimateButtons(QWidget* parent = nullptr);
  ~TJIXAnimateButtons() override;

  std::function<void(TJIXAnimateButtons* sender, int buttonIndex)> OnClick;

  TJIXTypeAnimation AnimationType() const { return m_animationType; }
  void SetAnimationType(TJIXTypeAnimation value);
  int ButtonsCount() const { return static_cast<int>(m_buttons.size()); }
  TspPNGImageList* SmallImage() const { return m_small; }
  void SetSmallImage(TspPNGImageList* value);
  TspPNGImageList* DownImage() const { return m_down; }
  void SetDownImage(TspPNGImageList* value);
  TspPNGImageList* SelectImage() const { return m_select; }
  void SetSelectImage(TspPNGImageList* value);
  // Milliseconds for a full run. It is read when the first hover makes the timer and in
  // SetAnimationStep, so a later change needs a call of SetAnimationStep to reach an existing
  // timer.
  int AnimationTime = 500;
  int AnimationStep() const { return m_animationStep; }
  void SetAnimationStep(int value);
  int BtnInterval() const { return m_btnInterval; }
  void SetBtnInterval(int value);
  int TextOffset() const { return m_textOffset; }
  void SetTextOffset(int value);

  // Gives null outside the column, so an index of -1 can be passed straight in. The pointer is
  // good until the column drops that button.
  TJIXAnimateButton* GetButton(int index) const;
  int IndexOfButton(const TJIXAnimateButton* button) const;
  int HoveredIndex() const { return m_hovered; }
  int DownIndex() const { return m_downIndex; }
  // The layout and one animation step: the animation timer's tick, which tests call by hand.
  void UpdateButtons();
  bool AnimationRunning() const { return m_animationTimer && m_animationTimer->isActive(); }
  int ButtonAt(int x, int y) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void SetImageList(QPointer<TspPNGImageList>& slot, TspPNGImageList* value);
  void ButtonChanged(TJIXAnimateButton* button, int kind);
  void RebuildButtons();
  void SetButtonCount(int count);
  void ImagesChanged();
  void DrawButtons(QPainter& painter);
  void DrawBlend(QPainter& painter, int index);
  void DrawCaption(QPainter& painter, const TJIXAnimateButton& button, double v, int textHeight);
  bool HasAllLists() const { return m_small && m_down && m_select; }

  TJIXTypeAnimation m_animationType = abTransparent;
  QPointer<TspPNGImageList> m_small, m_down, m_select;
  int m_animationStep = 20;
  // Share of the way covered per tick, kept equal to 1 / m_animationStep.
  double m_step = 0.05;
  int m_btnInterval = 20;
  int m_textOffset = 0;
  // Starts true, so the first paint takes in the pictures.
  bool m_rebuild = true;
  int m_hovered = -1;
  int m_downIndex = -1;
  // Held by pointer, so a button keeps its address when the vector grows.
  std::vector<std::unique_ptr<TJIXAnimateButton>> m_buttons;
  std::unique_ptr<QTimer> m_animationTimer;
  // The control's own tooltip, put back when no enabled button is hovered.
  QString m_savedHint;
};
