#pragma once

#include "platform/skin/TspSkinCustomControl.h"
#include "platform/skin/TspSkinTypes.h"

class TspDataSkinExPanelControl;

// The pack's roll-up panel ("expanel" by default): a caption strip with a roll button over a body that holds the
// children. Rolling up (RollState true) shrinks the panel to its caption strip and remembers the height it had
// (RealHeight), rolling down gives it back; a horizontal panel (RollKind rkRollHorizontal) rolls to a strip at its
// left edge instead. The roll button toggles the state on a click (pressed and released on it); OnChangeRollState
// follows every change of the state. The strip's thickness comes from the entry ("captionheight", else the
// caption picture's height) or DefaultCaptionHeight without one.
class TspSkinExPanel : public TspSkinCustomControl {
  Q_OBJECT
 public:
  explicit TspSkinExPanel(QWidget* parent = nullptr);

  QString Caption() const { return m_caption; }
  void SetCaption(const QString& value);
  bool ShowRollButton() const { return m_showRollButton; }
  void SetShowRollButton(bool value);
  bool RollState() const { return m_rollState; }
  virtual void SetRollState(bool value);
  TspRollKind RollKind() const { return m_rollKind; }
  void SetRollKind(TspRollKind value);
  int DefaultCaptionHeight() const { return m_defaultCaptionHeight; }
  void SetDefaultCaptionHeight(int value);
  // The height (horizontal panels: the width) when rolled down.
  int RealHeight() const { return m_realSize; }
  void SetRealHeight(int value);

  // The caption strip's thickness: the size the panel rolls up to.
  int GetRollHeight() const;
  QRect RollButtonRect() const;

  void ChangeSkinData() override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  TNotifyEvent OnChangeRollState;

 protected:
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

  const TspDataSkinExPanelControl* ExPanelEntry() const;

 private:
  bool Horizontal() const { return m_rollKind == rkRollHorizontal; }
  QRect StripRect() const;
  void UpdateMargins();
  void DrawCaptionText(QPainter& painter, const QColor& color) const;
  void DrawSkinned(QPainter& painter);
  void DrawDefault(QPainter& painter);
  void SetButtonHot(bool hot);

  QString m_caption;
  bool m_showRollButton = true;
  bool m_rollState = false;
  TspRollKind m_rollKind = rkRollVertical;
  int m_defaultCaptionHeight = 21;
  int m_realSize = 0;
  bool m_buttonHot = false, m_buttonPressed = false;
};
