#pragma once

#include <QVector>
#include <QWidget>

class QLabel;

// A small stay-on-top square of 9 x 9 colour cells around a white-balance sample. It takes no input: the pointer
// passes through it to the picture below.
class TWhiteBalanceAreaForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCellSize = 25;

  explicit TWhiteBalanceAreaForm(QWidget* owner = nullptr);

  int CellCount() const { return FCellCount; }
  const QVector<quint32>& CellColors() const { return FCellColors; }
  // Row by row, as 0xRRGGBB; missing cells stay black. Shown at once when the form is visible.
  void SetCellColors(const QVector<qint32>& colors);
  void FormShow();

  QLabel* imArea;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int FCellCount = 9;
  QVector<quint32> FCellColors;
};
