/*
 * Draws a cell's number by copying a small cached picture of it, made on first use. Draw first
 * asks DrawsPlainly whether a pixel copy would look the same, and otherwise paints the glyphs
 * directly. The cached pictures share one font and one device resolution, so a change of either
 * empties the cache. Make renders a missing number on a roomy transparent image and crops it with
 * PaintedBounds.
 */
#include "itemviews/layouts/NumberSprites.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Room for several screens of cells' numbers; the pictures used longest ago go first.
constexpr qsizetype kMaxSpriteBytes = 8 * 1024 * 1024;

// The smallest rectangle holding the picture's painted pixels.
QRect PaintedBounds(const QImage& image) {
  // The bounds start inside out, so the first painted pixel sets all four; right stays -1 when
  // nothing was painted.
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(row[x]) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

NumberSprites::NumberSprites() : m_sprites(kMaxSpriteBytes) {}

// A picture can only stand in for glyphs if its pixels land one to one: a shift of 10 pixels
// passes, a shift of 10.5 or any scaling does not.
bool NumberSprites::DrawsPlainly(const QPainter& painter) {
  const QTransform& transform = painter.worldTransform();
  const QPaintDevice* device = painter.device();
  return transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx()) &&
         transform.dy() == std::floor(transform.dy()) && painter.opacity() == 1.0 &&
         painter.compositionMode() == QPainter::CompositionMode_SourceOver && device &&
         device->devicePixelRatio() == 1.0;
}

void NumberSprites::Draw(QPainter& painter, const QFont& font, const QColor& colour, QPoint origin, int number) {
  if (number < 0 || !DrawsPlainly(painter)) {
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.setBackgroundMode(Qt::TransparentMode);
    m_glyphs.Draw(painter, origin, number);
    painter.restore();
    return;
  }
  // The pictures hold the font as resolved for the device, its resolution included.
  const int dpi = painter.device()->logicalDpiY();
  // Compares with the font as asked for, since the resolved one may differ from it. The key holds
  // only colour and number, so pictures of another font must go.
  if (font != m_asked || dpi != m_dpi) {
    m_sprites.clear();
    m_asked = font;
    m_dpi = dpi;
    m_font = QFont(font, painter.device());
  }
  // Colour in the high half, number in the low: opaque red and 12 give 0xFFFF00000000000C.
  const quint64 key = quint64(colour.rgba()) << 32 | quint32(number);
  const Sprite* sprite = m_sprites.object(key);
  std::unique_ptr<Sprite> made;
  if (!sprite) {
    made = std::make_unique<Sprite>(Make(painter, colour, number));
    sprite = made.get();
    // A picture larger than the whole room is drawn once and not kept.
    const qsizetype bytes = std::max<qsizetype>(1, made->image.sizeInBytes());
    // The cache owns what it is given and would delete a picture costing more than its limit at
    // once, leaving `sprite` dangling; such a picture stays with `made` until the function
    // returns.
    if (bytes <= m_sprites.maxCost()) m_sprites.insert(key, made.release(), bytes);
  }
  if (!sprite->image.isNull()) painter.drawImage(origin + sprite->offset, sprite->image);
}

NumberSprites::Sprite NumberSprites::Make(const QPainter& painter, const QColor& colour, int number) {
  const QFontMetrics metrics(m_font);
  // Room for glyphs that reach beyond their advances and the line's ascent and descent.
  const int margin = metrics.height() / 2 + 2;
  const int width = metrics.horizontalAdvance(QString::number(number)) + 2 * margin;
  const int height = metrics.ascent() + metrics.descent() + 2 * margin;
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.setDotsPerMeterX(qRound(painter.device()->logicalDpiX() / 0.0254));
  image.setDotsPerMeterY(qRound(painter.device()->logicalDpiY() / 0.0254));
  image.fill(Qt::transparent);
  const QPoint baseline(margin, margin + metrics.ascent());
  {
    // The inner scope ends this painter before the pixels are read.
    QPainter p(&image);
    p.setFont(m_font);
    p.setPen(colour);
    m_glyphs.Draw(p, baseline, number);
  }
  const QRect painted = PaintedBounds(image);
  if (painted.isEmpty()) return {};
  // The offset leads from the baseline's start to the crop: with the baseline at (10, 23) and the
  // first paint at (11, 12) it is (1, -11).
  return {image.copy(painted), painted.topLeft() - baseline};
}
