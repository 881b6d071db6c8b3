/*
 * Measures and paints a glyph and a caption as one block. Draw takes the block's extent from Size,
 * places its corner by centring or by the margin, derives a rectangle for each of the two from
 * that corner, and then paints the glyph before the caption. The gap is worked out by the same
 * rule in both functions, and the two must change together or the drawn pair no longer fills the
 * measured one.
 */
#include "platform/skin/SkinButtonContent.h"

#include <QPainter>

namespace SkinButtonContent {

namespace {

// Measured with the same mnemonic flag as the drawing, so the '&' of "&Open" adds no width.
QSize TextSize(const QFontMetrics& metrics, const QString& caption) {
  if (caption.isEmpty()) return {0, 0};
  return metrics.size(Qt::TextShowMnemonic, caption);
}

bool Horizontal(TButtonLayout layout) { return layout == blGlyphLeft || layout == blGlyphRight; }

}  // namespace

QSize Size(const QFontMetrics& metrics, const QString& caption, QSize glyph, TButtonLayout layout, int spacing) {
  const QSize text = TextSize(metrics, caption);
  // Spacing counts only between two things: without a glyph or a caption the gap is 0, and a
  // negative spacing is taken as 0.
  const int gap = glyph.isEmpty() || text.isEmpty() ? 0 : qMax(0, spacing);
  if (Horizontal(layout)) return {glyph.width() + gap + text.width(), qMax(glyph.height(), text.height())};
  return {qMax(glyph.width(), text.width()), glyph.height() + gap + text.height()};
}

void Draw(QPainter& painter, const QRect& rect, const QString& caption, const QImage& glyph, TButtonLayout layout,
          int spacing, int margin, const QColor& color) {
  const QFontMetrics metrics = painter.fontMetrics();
  // Sizes are in logical units: a 32 x 32 image with a device pixel ratio of 2 takes up 16 x 16.
  const QSize glyphSize = glyph.isNull() ? QSize() : glyph.deviceIndependentSize().toSize();
  const QSize text = TextSize(metrics, caption);
  const QSize total = Size(metrics, caption, glyphSize, layout, spacing);
  const int gap = glyphSize.isEmpty() || text.isEmpty() ? 0 : qMax(0, spacing);

  // The pair's top-left corner.
  QPoint origin(rect.left() + (rect.width() - total.width()) / 2, rect.top() + (rect.height() - total.height()) / 2);
  // The margin moves the pair only along the axis of the layout. The + 1 is there because QRect's
  // right() and bottom() name the last pixel inside. With a button 100 wide from 0, a pair 60 wide
  // and margin 5, blGlyphRight starts at 100 - 5 - 60 = 35, so the glyph ends 5 short of the edge.
  if (margin >= 0) {
    switch (layout) {
      case blGlyphLeft: origin.setX(rect.left() + margin); break;
      case blGlyphRight: origin.setX(rect.right() + 1 - margin - total.width()); break;
      case blGlyphTop: origin.setY(rect.top() + margin); break;
      case blGlyphBottom: origin.setY(rect.bottom() + 1 - margin - total.height()); break;
    }
  }
  QRect glyphRect, textRect;
  switch (layout) {
    case blGlyphLeft:
      glyphRect = QRect(QPoint(origin.x(), rect.top() + (rect.height() - glyphSize.height()) / 2), glyphSize);
      // The text rectangle takes the button's full height and leaves vertical centring to the
      // alignment flags; the glyph has no such help and is centred by its own height.
      textRect = QRect(origin.x() + glyphSize.width() + gap, rect.top(), text.width(), rect.height());
      break;
    case blGlyphRight:
      textRect = QRect(origin.x(), rect.top(), text.width(), rect.height());
      glyphRect = QRect(QPoint(origin.x() + text.width() + gap, rect.top() + (rect.height() - glyphSize.height()) / 2),
                        glyphSize);
      break;
    case blGlyphTop:
      glyphRect = QRect(QPoint(rect.left() + (rect.width() - glyphSize.width()) / 2, origin.y()), glyphSize);
      textRect = QRect(rect.left(), origin.y() + glyphSize.height() + gap, rect.width(), text.height());
      break;
    case blGlyphBottom:
      textRect = QRect(rect.left(), origin.y(), rect.width(), text.height());
      glyphRect = QRect(QPoint(rect.left() + (rect.width() - glyphSize.width()) / 2, origin.y() + text.height() + gap),
                        glyphSize);
      break;
  }
  if (!glyph.isNull()) {
    // Glyphs are art of one size: on a scaled screen they are smoothed up, not shown in blocks of pixels.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(glyphRect, glyph);
    painter.restore();
  }
  if (!caption.isEmpty()) {
    painter.setPen(color);
    // A caption wider than the button is centred and cut on both sides rather than pushed out to one.
    const bool tooWide = textRect.width() > rect.width() && Horizontal(layout) && glyph.isNull();
    const int align = Horizontal(layout) && !tooWide ? Qt::AlignVCenter | Qt::AlignLeft : Qt::AlignCenter;
    painter.drawText(tooWide ? rect : textRect, align | Qt::TextShowMnemonic, caption);
  }
}

}  // namespace SkinButtonContent
