#pragma once

#include <QWidget>
#include <memory>

#include "platform/skin/TspDataSkinPackTypes.h"
#include "platform/skin/TspSkinnable.h"

// The pack's hint window: a small frameless tool window that shows a text, drawn from the skin's [HINT] section
// (frame picture, margins and font) or, without one, in the info colours with a one-pixel frame. It never takes
// the focus or the mouse. CalcHintRect measures a text (wrapped at maxWidth) into a rectangle at (0, 0);
// ActivateHint moves the window to a rectangle in screen coordinates and shows the text; ReleaseHandle hides it.
class TspSkinHintWindow : public QWidget, public TspSkinnable {
  Q_OBJECT
 public:
  explicit TspSkinHintWindow(QWidget* parent = nullptr);

  TRect CalcHintRect(int maxWidth, const QString& text) const;
  void ActivateHint(const TRect& rect, const QString& text);
  void ReleaseHandle();
  QString Text() const { return m_text; }

  void ChangeSkinData() override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;

 private:
  QMargins TextMargins() const;
  void DrawText(QPainter& painter, const QColor& color) const;

  // The [HINT] section of the current skin, when it has a usable one.
  std::unique_ptr<TspDataSkinLabelControl> m_hint;
  QString m_text;
};
