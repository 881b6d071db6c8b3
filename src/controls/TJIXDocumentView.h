#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

class QTimer;

// An RTF document scrolling slowly over a background picture, like film credits. The text is drawn once into a
// picture as wide as the view; a 25 ms timer moves a fractional offset through it and composes the visible part
// over the background. Holding the left button stops the scrolling, dragging moves the text and sets the
// direction, the wheel changes the speed.
class TJIXDocumentView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTimerInterval = 25;

  explicit TJIXDocumentView(QWidget* parent = nullptr);
  ~TJIXDocumentView() override;

  QImage PictureBack() const { return m_pictureBack; }
  void SetPictureBack(const QImage& picture);
  bool PictureStretch() const { return m_pictureStretch; }
  void SetPictureStretch(bool value);

  QString FileName = QStringLiteral("License Agreement.rtf");
  int MaxStep() const { return m_maxStep; }
  // Values of 0 or less keep the old one.
  void SetMaxStep(int value);
  // Pixels per second; positive moves the text up.
  int ScrollSpeed = 5;
  // The text's colour: the document's own colours are not read, and white is the key that lets the background through.
  QColor FontColor = Qt::black;
  int HideDelay() const { return m_hideDelay; }
  void SetHideDelay(int value);
  bool ControlScrollSpeedOnClick = false;
  bool ControlScrollSpeedOnExecute = false;

  // Loads the document and starts scrolling, unless it scrolls already.
  void Execute();
  void Stop();
  // Stops a running scroll, resumes a stopped one.
  void Pause();
  bool Scrolling() const;
  void UpdateScrollSpeedOnMouseWheel(int delta);
  void UpdateScrollSpeed(double step);
  void LoadDocument();
  // One timer tick.
  void TimerEvent();

  double ScrollOffset() const { return m_offset; }
  void SetScrollOffset(double offset) { m_offset = offset; }
  // Height of the drawn document; 0 without one.
  int DocumentHeight() const { return m_document.isNull() ? 0 : qRound(m_document.deviceIndependentSize().height()); }
  // The frame last shown.
  const QImage& Composite() const { return m_composite; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void ComposeBackground();
  QImage ScreenPicture(QSize viewSize) const;
  void RemakePictures();
  void ShowFrame();

  QImage m_pictureBack;
  bool m_pictureStretch = true;
  QTimer* m_timer;
  QImage m_document;
  QImage m_background;
  QImage m_composite;
  bool m_dragging = false;
  bool m_swallowNextStep = false;
  int m_swallowDirection = 0;
  int m_grabPosition = 0;
  int m_maxStep = 30;
  int m_hideDelay = 0;
  double m_offset = 0;
};
