#pragma once

// ColorProfile: conversions from a picture's embedded ICC profile into the engine's colour spaces, through lcms2.
//
//   auto transform = vek::ColorProfile::ToLinear(icc, vek::PixelLayout::Rgb8);   // null: treat as sRGB
//   transform->Convert(srcRow, dstRow, width);                                   // dst: linear R,G,B floats
//
// A null result means "no conversion needed or possible": no profile, an sRGB-equivalent profile, or a profile
// lcms2 cannot use (the pixels are then taken as sRGB). Transforms are immutable and safe to run on several
// threads at once.

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace vek {

enum class PixelLayout {
  Rgb8,        // R, G, B bytes
  Bgra8,       // B, G, R, A bytes (QImage::Format_ARGB32 / RGB32 in memory); alpha passes through
  Gray8,
  GrayInBgra8,  // grey decoded for display: the same grey in B, G and R, then a byte left as it is
  Cmyk8,       // C, M, Y, K bytes, 0 = no ink
  CmykInverted8,  // Adobe's inverted CMYK, 255 = no ink (JPEG files)
  Cmyk16,      // C, M, Y, K 16-bit words, 0 = no ink
  Rgba16,      // R, G, B, A 16-bit words (QImage::Format_RGBA64 / RGBX64); alpha passes through
  Gray16,
};

class ColorProfile {
 public:
  ~ColorProfile();
  ColorProfile(const ColorProfile&) = delete;
  ColorProfile& operator=(const ColorProfile&) = delete;

  // To linear sRGB floats (3 per pixel).
  static std::shared_ptr<const ColorProfile> ToLinear(const QByteArray& icc, PixelLayout layout);
  // To display sRGB in the same layout as the source (8-bit BGRA or 16-bit RGBA; grey only as GrayInBgra8).
  static std::shared_ptr<const ColorProfile> ToSrgb(const QByteArray& icc, PixelLayout layout);

  // A matrix profile of a white point and primaries, x and y of white, red, green and blue, over one curve for the
  // three channels: a plain power of `gamma`, or sRGB's curve when `gamma` is 0. Empty when lcms2 cannot build it.
  static QByteArray MatrixProfile(const std::array<double, 8>& whiteAndPrimaries, double gamma,
                                  const char* description = nullptr);
  // Adobe RGB (1998), for pictures that name it in their records but carry no profile (cameras set to it).
  static QByteArray AdobeRgb();
  // ProPhoto RGB and grey of gamma 2.2, spaces camera files name for their previews.
  static QByteArray ProPhotoRgb();
  static QByteArray GrayGamma22();
  // Grey of a plain power of `gamma`, named `description` when given.
  static QByteArray GrayGamma(double gamma, const char* description = nullptr);

  // True when the profile describes sRGB closely enough that converting would change nothing visible.
  static bool IsSrgbEquivalent(const QByteArray& icc);
  // "sRGB", or the profile's description, or empty for an unreadable profile.
  static QString Description(const QByteArray& icc);
  // True when the profile's colour space is CMYK / grey (for choosing the pixel layout).
  static bool IsCmyk(const QByteArray& icc);
  static bool IsGray(const QByteArray& icc);

  void Convert(const void* src, void* dst, int pixelCount) const;

 private:
  explicit ColorProfile(void* transform, bool invertInput = false)
      : m_transform(transform), m_invertInput(invertInput) {}
  ColorProfile(std::vector<float> channelTables, PixelLayout layout, bool toSrgb)
      : m_transform(nullptr),
        m_invertInput(false),
        m_channelTables(std::move(channelTables)),
        m_layout(layout),
        m_toSrgb(toSrgb) {}
  void ConvertByTables(const void* src, float* dst, int pixelCount) const;
  void ConvertByTablesToSrgb16(const quint16* src, quint16* dst, int pixelCount) const;

  void* m_transform;
  bool m_invertInput;  // the source bytes are inverted CMYK and the transform takes plain CMYK
  // When the conversion is a sum of one term a channel: a linear R, G, B triple for each value of each channel, then
  // the constant.
  std::vector<float> m_channelTables;
  PixelLayout m_layout = PixelLayout::Rgb8;
  bool m_toSrgb = false;  // the tables' linear values are then encoded as sRGB in the source's layout
};

// CMYK without a profile: the plain complement, good enough to show the picture.
void NaiveCmykRowToRgb8(const unsigned char* src, int width, bool inverted, unsigned char* rgb);

}  // namespace vek
