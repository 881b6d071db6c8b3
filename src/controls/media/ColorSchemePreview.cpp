/*
 * Paints a miniature waveform view into an image, mixing direct pixel writes with short-lived
 * QPainters. Draw computes a few positions from the image size and then paints from back to front
 * through Canvas, which turns element indices into colours. The order matters: BlendRect mixes
 * with the pixels already there, and later lines cover earlier ones. Wave and Samples compute the
 * same curve, so repainting a part of it lands on the same places.
 */
#include "controls/media/ColorSchemePreview.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>

namespace ColorSchemePreview {

namespace {

using S = ColorSchemeStore;

constexpr double kTwoPi = 6.283;

// Holds references to the image and the colours, so both must outlive it. Put drops points outside
// the image, which lets the line helpers run over the edges.
class Canvas {
 public:
  Canvas(QImage& image, const S::Colors& colors) : m_image(image), m_colors(colors) {}

  int W() const { return m_image.width(); }
  int H() const { return m_image.height(); }
  QRgb Rgb(int element) const { return ToQColor(m_colors[element]).rgb(); }

  void Put(int x, int y, QRgb rgb) {
    if (x >= 0 && y >= 0 && x < W() && y < H()) m_image.setPixel(x, y, rgb);
  }
  // From the first point up to, not including, the second; either direction. Dotted lines set every other pixel.
  void HLine(int x0, int x1, int y, int element, bool dotted = false) {
    // The step follows the direction, so the loop reaches x1 exactly and leaves it out; equal ends
    // draw nothing. From 70 to 66 sets 70, 69, 68 and 67.
    const int step = x1 >= x0 ? 1 : -1;
    for (int x = x0, n = 0; x != x1; x += step, ++n)
      if (!dotted || n % 2 == 0) Put(x, y, Rgb(element));
  }
  void VLine(int x, int y0, int y1, int element, bool dotted = false) {
    const int step = y1 >= y0 ? 1 : -1;
    for (int y = y0, n = 0; y != y1; y += step, ++n)
      if (!dotted || n % 2 == 0) Put(x, y, Rgb(element));
  }
  // Lines in the rows 0..count-1 at the top and their mirrors at the bottom.
  template <class Span>
  void MirroredRows(int count, int element, Span span) {
    for (int n = 0; n < count; ++n) {
      const auto [from, to] = span(n);
      HLine(from, to, n, element);
      HLine(from, to, H() - 1 - n, element);
    }
  }

  // Two full periods over the width, with a swing of a third of the height. For W = 160 and H =
  // 48, x = 20 gives 24 + 16 * sin(1.57075), cut to 39; larger y lies lower in the picture.
  int WaveY(int x) const { return int(H() / 2 + (H() / 3) * std::sin(x * kTwoPi * 2 / W())); }
  void Wave(int from, int to) {
    QPolygon points;
    if (from == 0) points << QPoint(0, H() / 2);
    for (int x = from; x < to; ++x) points << QPoint(x, WaveY(x));
    // This painter ends with the method, before the next direct pixel writes to the image.
    QPainter painter(&m_image);
    painter.setPen(QPen(QColor(Rgb(S::ceAnalogWaveform)), 0));
    painter.drawPolyline(points);
  }
  void Samples(int from, int to) {
    for (int s = from; s <= to; ++s) {
      // Sixteen samples span the width, each a 5 by 5 square centred on the wave. For W = 160 and
      // H = 48, sample 2 lies at x = 20, y = 39, the value WaveY gives there.
      const int x = (W() * s / 8) / 2;
      const int v = int(std::sin(s * kTwoPi * 2 / 16) * (H() / 3) + H() / 2);
      for (int y = v - 2; y < v + 3; ++y) HLine(x - 2, x + 3, y, S::ceDigWaveform);
    }
  }
  void Blend(int alpha, int element, int left, int top, int right, int bottom) {
    BlendRect(m_image, alpha, m_colors[element], left, top, right, bottom);
  }

 private:
  QImage& m_image;
  const S::Colors& m_colors;
};

}  // namespace

void BlendRect(QImage& image, int alpha, TColor color, int left, int top, int right, int bottom) {
  const double a = alpha / 255.0;
  const QColor blend = ToQColor(color);
  // The conversion to int cuts off the fraction: colour 65 at alpha 245 over a pixel of 0 gives
  // 62.45, stored as 62.
  const auto mix = [a](int pixel, int colour) { return int(pixel * (1 - a) + colour * a); };
  for (int y = qMax(top, 0); y < qMin(bottom, image.height()); ++y) {
    for (int x = qMax(left, 0); x < qMin(right, image.width()); ++x) {
      const QRgb pixel = image.pixel(x, y);
      image.setPixel(x, y, qRgb(mix(qRed(pixel), blend.red()), mix(qGreen(pixel), blend.green()),
                                mix(qBlue(pixel), blend.blue())));
    }
  }
}

void Draw(QImage& image, const ColorSchemeStore::Colors& colors) {
  if (image.isNull()) return;
  Canvas canvas(image, colors);
  const int W = canvas.W(), H = canvas.H();
  // Positions in eighths of the width, so m and t fall on the fourth and seventh grid lines. W =
  // 160 gives d = 34, c = 70, m = 80, t = 140 and k = 24.
  const int d = int(W * 1.7 / 8), c = int(W * 3.5 / 8), m = W * 4 / 8, t = W * 7 / 8, k = int(W * 1.2 / 8);

  image.fill(canvas.Rgb(S::ceBackground));
  for (int j = 1; j <= 7; ++j) {
    canvas.VLine(W * j / 8, 0, H, S::ceGrid, true);
    canvas.HLine(0, W, j * H / 8, S::ceGrid, true);
  }
  canvas.Blend(245, S::ceRangeMarker, d, 5, c + 1, H - 5);
  // Each row is one pixel shorter than the one before, from four down to one, which makes small
  // triangles pointing inwards from the marker's edges.
  canvas.MirroredRows(4, S::ceMarkerBorder, [&](int r) { return std::pair{d, d + 4 - r}; });
  canvas.MirroredRows(4, S::ceMarkerBorder, [&](int r) { return std::pair{c, c - (4 - r)}; });
  canvas.VLine(d, 5, H - 5, S::ceMarkerBorder, true);
  canvas.VLine(c, 5, H - 5, S::ceMarkerBorder, true);
  canvas.HLine(0, W, H / 2, S::ceCenterLine);
  canvas.Wave(0, W);
  canvas.Samples(0, 15);

  // The selection, drawn again over what lies below it.
  canvas.HLine(m, t + 1, H / 2, S::ceCenterLine);
  canvas.HLine(0, W, H / 16, S::ceBoundary);
  canvas.HLine(0, W, H * 15 / 16, S::ceBoundary);
  // The centre line just drawn has covered the wave here, so wave and samples are painted again.
  // Samples 8 and 14 sit exactly on the edges m and t.
  canvas.Wave(m, t);
  canvas.Samples(8, 14);
  canvas.MirroredRows(4, S::ceCursor, [&](int n) { return std::pair{m, m - n + 4}; });
  canvas.MirroredRows(4, S::ceCursor, [&](int n) { return std::pair{t, t + n - 4}; });
  // Fills the gap between the two cursor triangles. With m = 80 and t = 140, row 0 has cursor
  // pixels at 80 to 83 and 137 to 140, and background from 84 to 136.
  canvas.MirroredRows(3, S::ceBackground, [&](int n) { return std::pair{m - n + 4, t + n - 3}; });

  canvas.MirroredRows(4, S::ceCursor, [&](int n) { return std::pair{k - (3 - n), k + (4 - n)}; });
  for (int y = 3; y < H - 3; y += 3) canvas.Put(k, y, canvas.Rgb(S::ceCursor));
  // Tints what is already painted, so it has to follow the wave and samples. The right end t + 1
  // takes in column t.
  canvas.Blend(100, S::ceSelect, m, 5, t + 1, H - 5);
  canvas.VLine(int(W * 0.5 / 8), 1, H - 1, S::cePlayCursor);

  QPainter painter(&image);
  QFont font = painter.font();
  font.setPixelSize(8);
  painter.setFont(font);
  painter.setPen(QColor(canvas.Rgb(S::ceMarker)));
  painter.drawText(QRect(d + 1, 6, W, H), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Marker"));
}

}  // namespace ColorSchemePreview
