#pragma once

// The writers of the formats Qt does not write. Internal to the codecs: ImageEncoder prepares the pixels
// (Format_RGB32, Format_ARGB32 where the format keeps alpha, or Format_Grayscale8) and calls these.

#include <QByteArray>
#include <QImage>

namespace vek {

bool WriteTga(const QImage& image, QByteArray& out);
bool WritePcx(const QImage& image, QByteArray& out);
bool WriteSunRaster(const QImage& image, QByteArray& out);
bool WriteGif(const QImage& image, QByteArray& out);
// Metafiles holding the picture as one device-independent bitmap, sized for `dpi`.
bool WriteWmf(const QImage& image, double dpi, QByteArray& out);
bool WriteEmf(const QImage& image, double dpi, QByteArray& out);

}  // namespace vek
