/*
 * Paints a square grid of colour cells into one image and shows it through a label that fills the
 * window. New colours are stored at once but drawn only while the window is visible; showing it
 * draws the stored ones.
 */
#include "editing/WhiteBalanceArea.h"

#include <QLabel>
#include <QPainter>

// FCellCount is declared before FCellColors, so it already holds its value when the colour list is
// sized.
TWhiteBalanceAreaForm::TWhiteBalanceAreaForm(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput),
      imArea(new QLabel(this)),
      FCellColors(FCellCount * FCellCount, 0u) {
  setObjectName(QStringLiteral("WhiteBalanceAreaForm"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setEnabled(false);
  imArea->setObjectName(QStringLiteral("imArea"));
  setFixedSize(FCellCount * kCellSize, FCellCount * kCellSize);
  imArea->setGeometry(rect());
}

void TWhiteBalanceAreaForm::SetCellColors(const QVector<qint32>& colors) {
  // The list keeps its length: surplus colours are ignored, and the top byte is masked off.
  for (int i = 0; i < FCellColors.size(); ++i) FCellColors[i] = i < colors.size() ? quint32(colors[i]) & 0xFFFFFFu : 0u;
  if (isVisible()) FormShow();
}

void TWhiteBalanceAreaForm::FormShow() {
  QImage picture(size(), QImage::Format_RGB32);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  for (int row = 0; row < FCellCount; ++row)
    for (int column = 0; column < FCellCount; ++column)
      painter.fillRect(column * kCellSize, row * kCellSize, kCellSize, kCellSize,
                       QColor::fromRgb(FCellColors[row * FCellCount + column] | 0xFF000000u));
  painter.end();
  imArea->setPixmap(QPixmap::fromImage(picture));
}

void TWhiteBalanceAreaForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}
