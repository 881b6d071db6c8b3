#pragma once

// Conversions between display-referred sRGB pixels (8 or 16 bits per channel) and the engine's working buffers.
//
// A working buffer is a cv::Mat of CV_32FC3 holding LINEAR light, channel order R, G, B, sRGB/Rec.709 primaries,
// 0.0 = black and 1.0 = diffuse white (values above 1 are allowed: RAW highlights, exposure). An optional alpha
// plane travels beside it as CV_32FC1 in [0, 1]; pictures without transparency have none.
//
// - Every bulk conversion runs on the pixel thread pool and allocates from the buffer pool.
// - 8-bit round trips are exact: LinearToSrgb8(Srgb8ToLinear(v)) == v for every v.
// - QImage results are Format_RGB32 (no alpha) or Format_ARGB32 (not premultiplied), or Format_RGBX64/RGBA64
//   for 16 bits.

#include <opencv2/core.hpp>

#include <QImage>

#include <cstdint>

namespace vek {

float SrgbToLinear(float encoded);
float LinearToSrgb(float linear);

// 256 entries: linear value of each 8-bit sRGB code.
const float* Srgb8ToLinearTable();
// 65536 entries: linear value of each 16-bit sRGB code.
const float* Srgb16ToLinearTable();

// One linear value to its 8-bit sRGB code (clamped, rounded).
std::uint8_t LinearToSrgb8(float linear);
// One linear value to its 16-bit sRGB code (clamped, rounded).
std::uint16_t LinearToSrgb16(float linear);

// Row kernels, for decoders that convert straight from their scanlines. `channels` is the distance between pixels
// in the source (3 or 4); `bgr` says the first byte is blue.
void Srgb8RowToLinear(const std::uint8_t* src, int width, int channels, bool bgr, float* dst);
void Gray8RowToLinear(const std::uint8_t* src, int width, float* dst);

// The alpha plane of a picture (CV_32FC1, pooled), or an empty Mat when it has no alpha channel or every pixel is
// opaque.
cv::Mat AlphaPlane(const QImage& image);

// A whole picture to a pooled working buffer. `alpha` (when given) receives the alpha plane, or an empty Mat when
// the picture is opaque. Empty result when out of memory or for a null image.
cv::Mat ImageToLinear(const QImage& image, cv::Mat* alpha = nullptr);

// A working buffer (plus optional alpha) to display pixels.
QImage LinearToImage8(const cv::Mat& linear, const cv::Mat& alpha = cv::Mat());
QImage LinearToImage16(const cv::Mat& linear, const cv::Mat& alpha = cv::Mat());

}  // namespace vek
