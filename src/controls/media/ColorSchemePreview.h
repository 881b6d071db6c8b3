#pragma once

#include <QImage>

#include "controls/media/ColorSchemeStore.h"

// The small picture of a waveform view that the colour-scheme editor shows in the scheme's colours: grid, a range
// marker, the centre line, an analog wave with digital samples, a selection drawn again on top with its boundary
// lines, the edit cursor and the play cursor. Lines end before their second point.
namespace ColorSchemePreview {

// Draws over the whole image (Format_RGB32).
void Draw(QImage& image, const ColorSchemeStore::Colors& colors);

// Blends a colour into the pixels left <= x < right, top <= y < bottom: each of red, green and blue becomes
// trunc(pixel * (1 - a) + colour * a) with a = alpha / 255.
void BlendRect(QImage& image, int alpha, TColor color, int left, int top, int right, int bottom);

}  // namespace ColorSchemePreview
