#pragma once

#include "platform/skin/TspSkinCustomControl.h"
#include "platform/skin/TspSkinTabBar.h"

// The pack's tab control ("tab" by default): a row of tabs over one client area, as the class library's tab
// control: switching tabs changes TabIndex and the program changes what the area shows. The area's frame is the
// entry's "skinrect"; children placed in the control go inside it (its contents margins keep them clear of the
// tabs and the frame). OnChanging may refuse a switch (set AllowChange false); OnChange follows a switch.
class TspSkinTabControl : public TspSkinCustomControl {
  Q_OBJECT
 public:
  using TTabChangingEvent = std::function<void(QObject* Sender, bool& AllowChange)>;

  explicit TspSkinTabControl(QWidget* parent = nullptr);

  QStringList Tabs() const;
  void SetTabs(const QStringList& tabs);
  int AddTab(const QString& caption);
  int TabIndex() const { return m_bar->currentIndex(); }
  // Sets the current tab from code: OnChanging and OnChange are not raised.
  void SetTabIndex(int value);
  TspSkinTabBar* TabBar() const { return m_bar; }
  // The client area inside the frame, in client coordinates.
  QRect DisplayRect() const;

  void SetSkinData(TspSkinData* value) override;
  void SetSkinDataName(const QString& value) override;
  void ChangeSkinData() override;
  QSize sizeHint() const override;

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;

 private:
  QMargins FrameInsets() const;
  void Layout();

  TspSkinTabBar* m_bar;
  bool m_settingFromCode = false;
};
