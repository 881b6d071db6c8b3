#pragma once

#include <QVector>
#include <QWidget>
#include <functional>

class QBoxLayout;

class QLabel;
class THistogramm;
class TImageViewer;
class TNavigator;
class TspSkinCheckRadioBox;
class TWhiteBalanceAreaForm;
class TWatermark;
class TfrmFullScreen;

// The watermark panel wired to the viewer the way the main window wires it: each change rebuilds that
// watermark's XML and hands it over, an empty text when the watermark is off.
class WatermarkPage : public QWidget {
 public:
  WatermarkPage(TImageViewer* viewer, QWidget* parent);
  TWatermark* watermark;

 private:
  TImageViewer* m_viewer;
};

// The histogram of the edited picture and the navigator over it; both follow edits, zoom and scrolling, and
// dragging the navigator's rectangle scrolls the viewer.
class HistogramNavigatorPage : public QWidget {
 public:
  HistogramNavigatorPage(TImageViewer* viewer, QWidget* parent);
  // After an edit settled or another picture opened.
  void FollowPicture();
  // After zoom or scrolling.
  void FollowView();

  THistogramm* histogramm;
  TNavigator* navigator;

 private:
  TImageViewer* m_viewer;
  QLabel* m_info;
};

// Picking white balance with a click on the picture; the magnifier shows the 9 x 9 picked colours beside the
// pointer until picking is switched off.
class WhiteBalancePage : public QWidget {
 public:
  WhiteBalancePage(TImageViewer* viewer, QWidget* parent);
  void SetPicking(bool on);
  // After a parameter changed: a new pick shows its colours.
  void FollowPick();

  TspSkinCheckRadioBox* pick;
  TWhiteBalanceAreaForm* magnifier;

 private:
  TImageViewer* m_viewer;
  QVector<qint32> m_shown;
};

// Moves the viewer into the full-screen window and back; Esc and the window's own controls leave it. The keys
// reach the host through an application-wide filter, as the main window's hook takes them.
class FullScreenDriver : public QObject {
 public:
  // The viewer goes back into `home` at `index` when full screen ends.
  FullScreenDriver(TImageViewer* viewer, QBoxLayout* home, int index);
  // Runs until full screen ends; `whileShown` runs once the window is up (for a screenshot).
  void Run(const std::function<void(TfrmFullScreen*)>& whileShown = {});
  TfrmFullScreen* form;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TImageViewer* m_viewer;
  QBoxLayout* m_home;
  int m_index;
};
