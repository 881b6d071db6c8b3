#pragma once

#include <QLabel>
#include <QMovie>
#include <QPointer>

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// A picture control that animates a GIF by itself while it is shown. The animation runs on the GUI thread's
// timers (Qt's animated image reader), so ThreadPriority is only kept with the animation for those who ask; it
// reads tpIdle and is not kept while the picture is not an animation. The four animation operations do nothing
// without one.
class TJIXGifView : public QLabel {
  Q_OBJECT
 public:
  explicit TJIXGifView(QWidget* parent = nullptr);

  // Loads a picture from a file or from its bytes; false when it cannot be read (the control then shows nothing).
  bool LoadFromFile(const QString& fileName);
  bool LoadFromData(const QByteArray& data);
  // The animation, or null when the picture is a still one or there is none.
  QMovie* Animation() const { return m_movie; }

  TThreadPriority GetThreadPriority() const;
  void SetThreadPriority(TThreadPriority value);

  void StartAnimation();
  void StopAnimation();
  void PauseAnimation();
  void ResumeAnimation();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  bool Load(QMovie* movie);
  void Clear();

  QPointer<QMovie> m_movie;
  bool m_pausedWhileHidden = false;
};
