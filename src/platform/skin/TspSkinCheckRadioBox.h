#pragma once

#include <QAbstractButton>

#include "platform/skin/TspSkinnable.h"

class TspDataSkinCheckRadioControl;

// The pack's check box and radio button in one class (Radio switches), drawn from a check-radio entry ("checkbox",
// or "radiobox" for a radio button that kept the default name): the mark's picture in its state (checked or not,
// hot, disabled) at the left, the caption after it in the entry's font and colours, over the entry's face when it
// has one.
//
// A click or Space toggles a check box and checks a radio button; the arrow keys move to the next radio button of
// the group and check it. Radio buttons of one parent with the same GroupIndex are exclusive. Setting Checked from
// code behaves as the class library's: a check box raises OnClick at every set, a radio button only when it
// becomes checked; unchecking the others of a group raises nothing for them.
class TspSkinCheckRadioBox : public QAbstractButton, public TspSkinnable {
  Q_OBJECT
 public:
  explicit TspSkinCheckRadioBox(QWidget* parent = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString& value);
  bool Checked() const { return m_checked; }
  void SetChecked(bool value);
  bool Radio() const { return m_radio; }
  void SetRadio(bool value);
  int GroupIndex() const { return m_groupIndex; }
  void SetGroupIndex(int value) { m_groupIndex = value; }

  void ChangeSkinData() override;
  QSize sizeHint() const override;

  TNotifyEvent OnClick;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool hitButton(const QPoint& pos) const override;
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;

 private:
  const TspDataSkinCheckRadioControl* CheckEntry() const;
  QSize GlyphSize() const;
  QRect GlyphRect() const;
  QRect TextRect() const;
  QList<TspSkinCheckRadioBox*> Group() const;
  void UserClick();
  void DrawText(QPainter& painter, const QColor& color) const;

  bool m_checked = false;
  bool m_radio = false;
  int m_groupIndex = 0;
};
