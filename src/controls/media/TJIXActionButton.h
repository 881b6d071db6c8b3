#pragma once

#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinPanel.h"

#include <QPointer>
#include <QTimer>

#include <vector>

// A strip of skin buttons that reads as one joined bar of steps: the first, middle and last buttons take three
// skin entries whose left ends overlap the button before. When the buttons overflow, two arrows at the ends
// scroll the strip, one step per click and repeatedly while held.
class TJIXActionButton : public TspSkinPanel {
  Q_OBJECT
 public:
  static constexpr int kArrowWidth = 15;
  static constexpr int kDelayTick = 10;
  // The fastest repeat: a held arrow never spins the event loop faster than this.
  static constexpr int kShortestRepeat = 10;

  explicit TJIXActionButton(QWidget* parent = nullptr);
  ~TJIXActionButton() override;

  const QString& ScrollSkinDataName() const { return m_scrollName; }
  void SetScrollSkinDataName(const QString& value);
  const QString& LeftSkinDataName() const { return m_leftName; }
  void SetLeftSkinDataName(const QString& value);
  const QString& MiddleSkinDataName() const { return m_middleName; }
  void SetMiddleSkinDataName(const QString& value);
  const QString& RightSkinDataName() const { return m_rightName; }
  void SetRightSkinDataName(const QString& value);
  TspSkinButton* GetButton(int index) const;
  int GetCount() const { return static_cast<int>(m_items.size()); }
  TspPNGImageList* ImageList() const { return m_imageList; }
  void SetImageList(TspPNGImageList* value);
  int ScrollValue() const { return m_scrollValue; }
  void SetScrollValue(int value);
  int Increment = 1;
  int AutoScrollSpeed() const { return m_autoScrollSpeed; }
  void SetAutoScrollSpeed(int value);
  int AutoScrollDelay() const { return m_autoScrollDelay; }
  void SetAutoScrollDelay(int value);

  TspSkinButton* AddButton();
  TspSkinButton* InsertButton(int index);
  void DeleteItems(int index);
  void Clear();
  int IndexOf(const TspSkinButton* button) const;
  void UpdateItems();

  void SetSkinData(TspSkinData* value) override;
  void ChangeSkinData() override;

  TspSkinButton* LeftArrow() const { return m_leftArrow; }
  TspSkinButton* RightArrow() const { return m_rightArrow; }
  int ContentWidth() const { return m_contentWidth; }
  int RepeatInterval() const { return m_repeatTimer.interval(); }
  bool Waiting() const { return m_delayTimer.isActive(); }
  bool Repeating() const { return m_repeatTimer.isActive(); }
  // The timers' ticks; tests step them by hand.
  void OnDelayTimer();
  void OnRepeatTimer();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TspSkinButton* CreateItemButton();
  TspSkinButton* MakeArrow(int imageIndex);
  void GiveOutSkinNames();
  int OverlapOf(const QString& entryName) const;
  int OverlapAt(int index, int middle, int last) const;
  void ScrollButtonClick(TspSkinButton* arrow);

  QString m_scrollName = QStringLiteral("button");
  QString m_leftName = QStringLiteral("ActionLine_first");
  QString m_middleName = QStringLiteral("ActionLine_mid");
  QString m_rightName = QStringLiteral("ActionLine_last");
  std::vector<TspSkinButton*> m_items;
  QPointer<TspPNGImageList> m_imageList;
  int m_scrollValue = 0;
  int m_autoScrollSpeed = 3;
  int m_autoScrollDelay = 200;
  int m_contentWidth = 0;
  int m_heldTime = 0;
  TspSkinButton* m_heldArrow = nullptr;
  bool m_layoutGuard = false;
  TspSkinButton* m_leftArrow;
  TspSkinButton* m_rightArrow;
  QTimer m_delayTimer;
  QTimer m_repeatTimer;
};
