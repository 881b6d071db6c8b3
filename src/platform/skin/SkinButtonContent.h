#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QString>

#include "platform/skin/TspSkinTypes.h"

class QPainter;

// The inside of the pack's buttons: a glyph and a caption laid out as the class library's buttons do. Layout says
// on which side of the caption the glyph sits; Spacing is the gap between them; Margin, when not -1, is the distance
// of the pair from the glyph's edge of the button (else the pair is centred). The caption's '&' marks a mnemonic.
namespace SkinButtonContent {

void Draw(QPainter& painter, const QRect& rect, const QString& caption, const QImage& glyph, TButtonLayout layout,
          int spacing, int margin, const QColor& color);
QSize Size(const QFontMetrics& metrics, const QString& caption, QSize glyph, TButtonLayout layout, int spacing);

}  // namespace SkinButtonContent
