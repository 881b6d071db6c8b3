#pragma once

#include <QDialog>
#include <QHash>

#include "platform/Events.h"

class QAction;
class TsiLang;
class TspPNGImageList;
class TspSkinBevel;
class TspSkinPanel;
class TspSkinPopupMenu;
class TspSkinSpeedButton;
class TspSkinStdLabel;

// The window in which the picture is shown full screen. It has no picture of its own: the main window moves its
// image viewer frame into it (any widget given the form as parent fills the space between the top strip and the
// navigation panel), binds the buttons and the menu items to its own actions and shows it modally over the whole
// monitor it sits on. Along the bottom lies the navigation panel; along the top a 5-pixel strip reports the mouse
// entering it. No key press reaches the form's controls, menu or actions: the keys that full screen answers to are
// taken by the main window's application-wide event filter, which sees them first.
class TfrmFullScreen : public QDialog {
  Q_OBJECT
 public:
  // Indexes in ilFullScreenIcons.
  enum { imOneOnScreen, imPrev, imNext, imCCW, imCW, imFullScreenOut };
  // Items of pmFullScreenMenu, by position.
  enum { miCloseFullScreen = 0, miRotateLeft = 2, miRotateRight = 3, miPrevious = 5, miNext = 6 };

  explicit TfrmFullScreen(QWidget* owner = nullptr);

  // Lays the form over the whole screen of the monitor that holds `window` (the primary one without a window),
  // above other windows, and shows it modally; the dialog's result once it is closed.
  int ShowModal(QWidget* window);
  // The geometry ShowModal gives the form.
  static QRect ScreenAreaOf(QWidget* window);
  // The menu item at a position of pmFullScreenMenu (separators included); none outside.
  QAction* MenuItem(int index) const;

  void FormShow();
  void FormClose();
  void pnlExtraTopMouseEnter();
  void pnlExtraBottomMouseEnter() {}
  void pnlFloatingNavigationMouseLeave() {}

  static QHash<QString, QString> EnglishTexts();

  TNotifyEvent OnExtraTopMouseEnter;

  TspSkinPanel* pnlFloatingNavigation;
  TspSkinPanel* pnlNavigating;
  TspSkinSpeedButton* sbPrevImage;
  TspSkinSpeedButton* sbNextImage;
  TspSkinBevel* spSkinBevel1;
  TspSkinSpeedButton* sbRotateCCW;
  TspSkinSpeedButton* sbRotateCW;
  TspSkinStdLabel* lbRotate;
  TspSkinPanel* pnlLeft;
  TspSkinSpeedButton* sbSingle;
  TspSkinPanel* pnlRight;
  QWidget* pnlExtraBottom;
  QWidget* pnlExtraTop;
  TspPNGImageList* ilFullScreenIcons;
  TsiLang* siLang1;
  TspSkinPopupMenu* pmFullScreenMenu;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void BuildNavigation();
  void BuildMenu();
  void ApplyTexts();
  void FitCloseButton();
  void CentreNavigating();
  void LayOut();
  // Keeps every key away from the widget and, as widgets are added, from everything below it.
  void SwallowKeysOf(QObject* object);
  void ReleaseKeysOf(QObject* object);
  static bool FormShortCut(QEvent* event);
};

// The form created at start-up, while it lives.
extern TfrmFullScreen* frmFullScreen;
