#pragma once

#include <QTabWidget>

#include "platform/skin/TspSkinTabBar.h"

// The pack's page control ("tab" by default): pages behind a row of tabs, one shown at a time, each page a
// widget of the program's. The pages' frame is the entry's "skinrect" and the tabs draw from the same entry.
// It is a QTabWidget: Ctrl+Tab and the tab row's keys switch pages. OnChanging may refuse a switch by the user;
// OnChange follows every switch by the user. Setting ActivePageIndex from code raises neither.
class TspSkinPageControl : public QTabWidget, public TspSkinnable {
  Q_OBJECT
 public:
  using TTabChangingEvent = std::function<void(QObject* Sender, bool& AllowChange)>;

  explicit TspSkinPageControl(QWidget* parent = nullptr);

  // Adds a page with the caption and returns it, for the program to fill.
  QWidget* AddPage(const QString& caption);
  int PageCount() const { return count(); }
  QWidget* Page(int index) const { return widget(index); }
  int ActivePageIndex() const { return currentIndex(); }
  void SetActivePageIndex(int value);
  QWidget* ActivePage() const { return currentWidget(); }
  void SetActivePage(QWidget* page) { SetActivePageIndex(indexOf(page)); }
  TspSkinTabBar* SkinTabBar() const { return m_bar; }

  void SetSkinData(TspSkinData* value) override;
  void SetSkinDataName(const QString& value) override;
  void ChangeSkinData() override;

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;

 private:
  QRect PaneRect() const;

  TspSkinTabBar* m_bar;
  bool m_settingFromCode = false;
};
