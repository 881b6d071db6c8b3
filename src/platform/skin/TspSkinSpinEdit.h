#pragma once

#include "platform/skin/TspSkinCustomControl.h"
#include "platform/skin/TspSkinNumericEdit.h"
#include "platform/skin/TspSkinUpDown.h"

class TspDataSkinSpinEditControl;

// The pack's spin edit ("spinedit" by default): a numeric edit with up-down buttons at its right, inside one
// frame drawn from the entry (its focused picture while the edit has the focus); the buttons draw from the
// up-down entry the spin entry names ("updownskin"). Value stays within MinValue..MaxValue when they differ; the
// buttons, the Up and Down keys and the wheel step it by Increment. OnChange follows every change of the value.
class TspSkinSpinEdit : public TspSkinCustomControl {
  Q_OBJECT
 public:
  explicit TspSkinSpinEdit(QWidget* parent = nullptr);

  double Value() const { return m_edit->Value(); }
  void SetValue(double value);
  double MinValue() const { return m_edit->MinValue(); }
  void SetMinValue(double value);
  double MaxValue() const { return m_edit->MaxValue(); }
  void SetMaxValue(double value);
  double Increment() const { return m_edit->Increment(); }
  void SetIncrement(double value) { m_edit->SetIncrement(value); }
  TspValueType ValueType() const { return m_edit->ValueType(); }
  void SetValueType(TspValueType value);
  int Decimal() const { return m_edit->Decimal(); }
  void SetDecimal(int value);
  bool ReadOnly() const { return m_edit->isReadOnly(); }
  void SetReadOnly(bool value);

  TspSkinNumericEdit* Edit() const { return m_edit; }
  TspSkinUpDown* UpDown() const { return m_upDown; }

  void SetSkinData(TspSkinData* value) override;
  void ChangeSkinData() override;
  // One line high whatever room a layout has: squeezed, the text and the arrows would no longer be readable.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  TNotifyEvent OnChange;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;

 private:
  const TspDataSkinSpinEditControl* SpinEntry() const;
  QMargins FrameInsets() const;
  void Layout();
  void StepBy(double delta);

  TspSkinNumericEdit* m_edit;
  TspSkinUpDown* m_upDown;
  double m_lastValue = 0;
};
