#include "externals/imaging/codecs/ColorProfile.h"

#include "externals/imaging/pixels/SrgbLinear.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace vek {
namespace {

void SilenceLcms() {
  static std::once_flag once;
  std::call_once(once, [] { cmsSetLogErrorHandler(nullptr); });
}

cmsHPROFILE OpenProfile(const QByteArray& icc) {
  if (icc.isEmpty()) return nullptr;
  return cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
}

cmsHPROFILE CreateLinearSrgb() {
  const cmsCIExyY whitePoint = {0.3127, 0.3290, 1.0};  // D65
  const cmsCIExyYTRIPLE primaries = {{0.6400, 0.3300, 1.0}, {0.3000, 0.6000, 1.0}, {0.1500, 0.0600, 1.0}};
  cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
  cmsToneCurve* curves[3] = {linear, linear, linear};
  cmsHPROFILE profile = cmsCreateRGBProfile(&whitePoint, &primaries, curves);
  cmsFreeToneCurve(linear);
  return profile;
}

cmsUInt32Number InputFormat(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Rgb8: return TYPE_RGB_8;
    case PixelLayout::Bgra8: return TYPE_BGRA_8;
    case PixelLayout::Gray8: return TYPE_GRAY_8;
    case PixelLayout::GrayInBgra8: return COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | BYTES_SH(1) | EXTRA_SH(3);
    case PixelLayout::Cmyk8: return TYPE_CMYK_8;
    case PixelLayout::CmykInverted8: return TYPE_CMYK_8_REV;
    case PixelLayout::Cmyk16: return TYPE_CMYK_16;
    case PixelLayout::Rgba16: return TYPE_RGBA_16;
    case PixelLayout::Gray16: return TYPE_GRAY_16;
  }
  return TYPE_RGB_8;
}

cmsColorSpaceSignature LayoutSpace(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Gray8:
    case PixelLayout::GrayInBgra8:
    case PixelLayout::Gray16: return cmsSigGrayData;
    case PixelLayout::Cmyk8:
    case PixelLayout::CmykInverted8:
    case PixelLayout::Cmyk16: return cmsSigCmykData;
    default: return cmsSigRgbData;
  }
}

bool SameXyz(const cmsCIEXYZ* a, double x, double y, double z) {
  return a && std::abs(a->X - x) < 0.003 && std::abs(a->Y - y) < 0.003 && std::abs(a->Z - z) < 0.003;
}

// A table from the device's values to the connection space: lcms2 converts through it, not through the matrix and
// curves the profile may hold beside it.
bool HasInputTable(cmsHPROFILE profile) {
  return cmsIsTag(profile, cmsSigAToB0Tag) || cmsIsTag(profile, cmsSigDToB0Tag);
}

// Whether a curve gives sRGB's tones to within a level of 8 bits everywhere: a curve that meets sRGB's at a few
// points may still lift or crush the shadows between them.
bool IsSrgbCurve(const cmsToneCurve* curve) {
  constexpr int kSteps = 1024;
  for (int i = 0; i <= kSteps; ++i) {
    const float x = float(i) / kSteps;
    const float linear = std::clamp(cmsEvalToneCurveFloat(curve, x), 0.0f, 1.0f);
    if (std::abs(LinearToSrgb(linear) - x) > 1.0f / 255) return false;
  }
  return true;
}

// Matrix/shaper profiles whose colorants and curves match sRGB's: converting through them only costs time and
// adds rounding.
bool MatchesSrgb(cmsHPROFILE profile) {
  if (cmsGetColorSpace(profile) != cmsSigRgbData || !cmsIsMatrixShaper(profile) || HasInputTable(profile))
    return false;
  const auto* red = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigRedColorantTag));
  const auto* green = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigGreenColorantTag));
  const auto* blue = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigBlueColorantTag));
  // sRGB's colorants adapted to D50, as every v2/v4 profile stores them.
  if (!SameXyz(red, 0.4361, 0.2225, 0.0139) || !SameXyz(green, 0.3851, 0.7169, 0.0971) ||
      !SameXyz(blue, 0.1431, 0.0606, 0.7141))
    return false;
  for (cmsTagSignature tag : {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag}) {
    const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, tag));
    if (!curve || !IsSrgbCurve(curve)) return false;
  }
  return true;
}

std::shared_ptr<const ColorProfile> NoTransform() { return nullptr; }

// Through a profile of curves and a matrix, or a grey one, each output is a sum of one term a channel (and a constant):
// lcms2's own results for every value of each channel alone make the whole conversion. Its float pipeline took two
// seconds a 24 MP picture; the tables take milliseconds, for the same values.
bool ConvertsByChannel(cmsHPROFILE input, PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Rgb8:
    case PixelLayout::Bgra8:
    // A profile may hold a table beside its matrix, and then its table is what converts.
    case PixelLayout::Rgba16:
      return cmsIsMatrixShaper(input) && !HasInputTable(input);
    case PixelLayout::Gray8:
    case PixelLayout::Gray16: return true;
    default: return false;
  }
}

bool IsGrayLayout(PixelLayout layout) { return layout == PixelLayout::Gray8 || layout == PixelLayout::Gray16; }
bool IsSixteenBitLayout(PixelLayout layout) { return layout == PixelLayout::Rgba16 || layout == PixelLayout::Gray16; }

// `levels` linear R, G, B triples a channel, then the constant (zero for grey, whose entries are whole results).
std::vector<float> ChannelTables(cmsHPROFILE input, cmsHPROFILE output, PixelLayout layout) {
  const bool gray = IsGrayLayout(layout), sixteen = IsSixteenBitLayout(layout);
  const int channels = gray ? 1 : 3;
  const std::size_t levels = sixteen ? 65536 : 256;
  const cmsUInt32Number format =
      gray ? (sixteen ? TYPE_GRAY_16 : TYPE_GRAY_8) : (sixteen ? TYPE_RGB_16 : TYPE_RGB_8);
  cmsHTRANSFORM transform =
      cmsCreateTransform(input, format, output, TYPE_RGB_FLT, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
  if (!transform) return {};
  std::vector<float> tables((std::size_t(channels) * levels + 1) * 3, 0.0f);
  float* constant = tables.data() + std::size_t(channels) * levels * 3;
  std::vector<quint16> pixels(levels * std::size_t(channels), 0);
  if (!gray) {
    cmsDoTransform(transform, pixels.data(), constant, 1);  // black, as either depth
  }
  for (int c = 0; c < channels; ++c) {
    // Every level of channel c, the others at zero, in the transform's own sample size.
    std::fill(pixels.begin(), pixels.end(), quint16(0));
    auto* bytes = reinterpret_cast<unsigned char*>(pixels.data());
    for (std::size_t v = 0; v < levels; ++v) {
      if (sixteen) pixels[v * std::size_t(channels) + std::size_t(c)] = quint16(v);
      else bytes[v * std::size_t(channels) + std::size_t(c)] = static_cast<unsigned char>(v);
    }
    float* entries = tables.data() + std::size_t(c) * levels * 3;
    cmsDoTransform(transform, pixels.data(), entries, cmsUInt32Number(levels));
    if (!gray)
      for (std::size_t i = 0; i < levels * 3; ++i) entries[i] -= constant[i % 3];
  }
  cmsDeleteTransform(transform);
  return tables;
}

template <typename Sample>
void SumChannels(const Sample* src, PixelLayout layout, const float* tables, float* dst, int pixelCount) {
  if (IsGrayLayout(layout)) {
    for (int i = 0; i < pixelCount; ++i, dst += 3) std::copy_n(tables + std::size_t(src[i]) * 3, 3, dst);
    return;
  }
  constexpr std::size_t levels = std::size_t(1) << (8 * sizeof(Sample));
  const float* constant = tables + 3 * levels * 3;
  const int step = layout == PixelLayout::Rgb8 ? 3 : 4;
  const int red = layout == PixelLayout::Bgra8 ? 2 : 0, blue = 2 - red;
  for (int i = 0; i < pixelCount; ++i, src += step, dst += 3) {
    const float* r = tables + std::size_t(src[red]) * 3;
    const float* g = tables + (levels + std::size_t(src[1])) * 3;
    const float* b = tables + (2 * levels + std::size_t(src[blue])) * 3;
    for (int c = 0; c < 3; ++c) dst[c] = constant[c] + r[c] + g[c] + b[c];
  }
}

QByteArray SaveToBytes(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  if (!profile || !cmsSaveProfileToMem(profile, nullptr, &size) || size == 0) return {};
  QByteArray bytes(qsizetype(size), '\0');
  if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) return {};
  return bytes;
}

QByteArray BuildAdobeRgb() {
  return ColorProfile::MatrixProfile({0.3127, 0.3290, 0.64, 0.33, 0.21, 0.71, 0.15, 0.06}, 563.0 / 256.0,  // D65
                                     "Adobe RGB (1998)");
}

QByteArray BuildProPhotoRgb() {
  return ColorProfile::MatrixProfile({0.3457, 0.3585, 0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001}, 1.8,  // D50
                                     "ProPhoto RGB");
}

// The bytes of a profile just made, named `description` when given; the profile is closed.
QByteArray DescribedBytes(cmsHPROFILE profile, const char* description) {
  if (cmsMLU* text = description ? cmsMLUalloc(nullptr, 1) : nullptr) {
    cmsMLUsetASCII(text, "en", "US", description);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
  }
  const QByteArray bytes = SaveToBytes(profile);
  cmsCloseProfile(profile);
  return bytes;
}

}  // namespace

ColorProfile::~ColorProfile() {
  if (m_transform) cmsDeleteTransform(static_cast<cmsHTRANSFORM>(m_transform));
}

std::shared_ptr<const ColorProfile> ColorProfile::ToLinear(const QByteArray& icc, PixelLayout layout) {
  SilenceLcms();
  cmsHPROFILE input = OpenProfile(icc);
  if (!input) return NoTransform();
  if (cmsGetColorSpace(input) != LayoutSpace(layout) ||
      (LayoutSpace(layout) == cmsSigRgbData && MatchesSrgb(input))) {
    cmsCloseProfile(input);
    return NoTransform();
  }
  cmsHPROFILE output = CreateLinearSrgb();
  if (ConvertsByChannel(input, layout)) {
    std::vector<float> tables = ChannelTables(input, output, layout);
    cmsCloseProfile(input);
    cmsCloseProfile(output);
    if (tables.empty()) return NoTransform();
    return std::shared_ptr<const ColorProfile>(new ColorProfile(std::move(tables), layout, false));
  }
  // lcms2 has no reader for inverted bytes when it writes floats: the bytes are turned back to plain CMYK first.
  const bool invert = layout == PixelLayout::CmykInverted8;
  cmsHTRANSFORM transform = cmsCreateTransform(input, invert ? TYPE_CMYK_8 : InputFormat(layout), output, TYPE_RGB_FLT,
                                               INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
  cmsCloseProfile(input);
  cmsCloseProfile(output);
  if (!transform) return NoTransform();
  return std::shared_ptr<const ColorProfile>(new ColorProfile(transform, invert));
}

std::shared_ptr<const ColorProfile> ColorProfile::ToSrgb(const QByteArray& icc, PixelLayout layout) {
  SilenceLcms();
  if (layout == PixelLayout::Gray8 || layout == PixelLayout::Gray16 || layout == PixelLayout::Rgb8) return nullptr;
  cmsHPROFILE input = OpenProfile(icc);
  if (!input) return NoTransform();
  if (cmsGetColorSpace(input) != LayoutSpace(layout) ||
      (LayoutSpace(layout) == cmsSigRgbData && MatchesSrgb(input))) {
    cmsCloseProfile(input);
    return NoTransform();
  }
  // 16-bit pixels go through the exact pipeline, which is slow: through a matrix profile its tables serve.
  if (layout == PixelLayout::Rgba16 && ConvertsByChannel(input, layout)) {
    cmsHPROFILE linear = CreateLinearSrgb();
    std::vector<float> tables = ChannelTables(input, linear, layout);
    cmsCloseProfile(input);
    cmsCloseProfile(linear);
    if (tables.empty()) return NoTransform();
    return std::shared_ptr<const ColorProfile>(new ColorProfile(std::move(tables), layout, true));
  }
  cmsHPROFILE output = cmsCreate_sRGBProfile();
  const bool cmyk = LayoutSpace(layout) == cmsSigCmykData;
  const cmsUInt32Number outFormat = layout == PixelLayout::Rgba16 ? TYPE_RGBA_16 : cmyk ? TYPE_RGB_8 : TYPE_BGRA_8;
  cmsUInt32Number flags = cmsFLAGS_NOCACHE;
  // Grey pixels are written over in place: their fourth byte stays as it is.
  if (!cmyk && layout != PixelLayout::GrayInBgra8) flags |= cmsFLAGS_COPY_ALPHA;
  // The library's 16-bit shortcut for matrix profiles is off by up to a tenth of the range in the shadows (Adobe RGB,
  // ProPhoto): 16-bit pixels go through the exact pipeline.
  if (layout == PixelLayout::Rgba16) flags |= cmsFLAGS_NOOPTIMIZE;
  cmsHTRANSFORM transform = cmsCreateTransform(input, InputFormat(layout), output, outFormat, INTENT_PERCEPTUAL, flags);
  cmsCloseProfile(input);
  cmsCloseProfile(output);
  if (!transform) return NoTransform();
  return std::shared_ptr<const ColorProfile>(new ColorProfile(transform));
}

QByteArray ColorProfile::MatrixProfile(const std::array<double, 8>& whiteAndPrimaries, double gamma,
                                       const char* description) {
  SilenceLcms();
  const auto& xy = whiteAndPrimaries;
  const cmsCIExyY white = {xy[0], xy[1], 1.0};
  const cmsCIExyYTRIPLE primaries = {{xy[2], xy[3], 1.0}, {xy[4], xy[5], 1.0}, {xy[6], xy[7], 1.0}};
  const cmsFloat64Number srgb[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
  cmsToneCurve* curve = gamma > 0.0 ? cmsBuildGamma(nullptr, gamma) : cmsBuildParametricToneCurve(nullptr, 4, srgb);
  if (!curve) return {};
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(curve);
  if (!profile) return {};
  return DescribedBytes(profile, description);
}

QByteArray ColorProfile::AdobeRgb() {
  SilenceLcms();
  static const QByteArray bytes = BuildAdobeRgb();
  return bytes;
}

QByteArray ColorProfile::ProPhotoRgb() {
  SilenceLcms();
  static const QByteArray bytes = BuildProPhotoRgb();
  return bytes;
}

QByteArray ColorProfile::GrayGamma22() {
  static const QByteArray bytes = GrayGamma(2.2);
  return bytes;
}

QByteArray ColorProfile::GrayGamma(double gamma, const char* description) {
  SilenceLcms();
  const cmsCIExyY whitePoint = {0.3127, 0.3290, 1.0};  // D65
  cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
  if (!curve) return {};
  cmsHPROFILE profile = cmsCreateGrayProfile(&whitePoint, curve);
  cmsFreeToneCurve(curve);
  if (!profile) return {};
  return DescribedBytes(profile, description);
}

bool ColorProfile::IsSrgbEquivalent(const QByteArray& icc) {
  SilenceLcms();
  cmsHPROFILE profile = OpenProfile(icc);
  if (!profile) return false;
  const bool same = MatchesSrgb(profile);
  cmsCloseProfile(profile);
  return same;
}

QString ColorProfile::Description(const QByteArray& icc) {
  SilenceLcms();
  cmsHPROFILE profile = OpenProfile(icc);
  if (!profile) return {};
  QString text;
  if (MatchesSrgb(profile)) {
    text = QStringLiteral("sRGB");
  } else {
    wchar_t buffer[256] = {};
    // The library counts the buffer in bytes, not characters.
    if (cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", buffer, sizeof buffer) > 0)
      text = QString::fromWCharArray(buffer).trimmed();
  }
  cmsCloseProfile(profile);
  return text;
}

bool ColorProfile::IsCmyk(const QByteArray& icc) {
  SilenceLcms();
  cmsHPROFILE profile = OpenProfile(icc);
  if (!profile) return false;
  const bool cmyk = cmsGetColorSpace(profile) == cmsSigCmykData;
  cmsCloseProfile(profile);
  return cmyk;
}

bool ColorProfile::IsGray(const QByteArray& icc) {
  SilenceLcms();
  cmsHPROFILE profile = OpenProfile(icc);
  if (!profile) return false;
  const bool gray = cmsGetColorSpace(profile) == cmsSigGrayData;
  cmsCloseProfile(profile);
  return gray;
}

void ColorProfile::ConvertByTables(const void* src, float* dst, int pixelCount) const {
  if (IsSixteenBitLayout(m_layout))
    SumChannels(static_cast<const quint16*>(src), m_layout, m_channelTables.data(), dst, pixelCount);
  else
    SumChannels(static_cast<const unsigned char*>(src), m_layout, m_channelTables.data(), dst, pixelCount);
}

void ColorProfile::ConvertByTablesToSrgb16(const quint16* src, quint16* dst, int pixelCount) const {
  // Whole before anything is written: the conversion may be in place.
  std::vector<float> linear(std::size_t(pixelCount) * 3);
  SumChannels(src, m_layout, m_channelTables.data(), linear.data(), pixelCount);
  for (int i = 0; i < pixelCount; ++i, src += 4, dst += 4) {
    const quint16 alpha = src[3];
    for (int c = 0; c < 3; ++c) dst[c] = LinearToSrgb16(linear[std::size_t(i) * 3 + std::size_t(c)]);
    dst[3] = alpha;
  }
}

void ColorProfile::Convert(const void* src, void* dst, int pixelCount) const {
  if (m_toSrgb) {
    ConvertByTablesToSrgb16(static_cast<const quint16*>(src), static_cast<quint16*>(dst), pixelCount);
    return;
  }
  if (!m_channelTables.empty()) {
    ConvertByTables(src, static_cast<float*>(dst), pixelCount);
    return;
  }
  if (m_invertInput) {
    const auto* bytes = static_cast<const unsigned char*>(src);
    std::vector<unsigned char> plain(std::size_t(pixelCount) * 4);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<unsigned char>(255 - bytes[i]);
    cmsDoTransform(static_cast<cmsHTRANSFORM>(m_transform), plain.data(), dst, cmsUInt32Number(pixelCount));
    return;
  }
  cmsDoTransform(static_cast<cmsHTRANSFORM>(m_transform), src, dst, cmsUInt32Number(pixelCount));
}

void NaiveCmykRowToRgb8(const unsigned char* src, int width, bool inverted, unsigned char* rgb) {
  for (int x = 0; x < width; ++x, src += 4, rgb += 3) {
    const int c = inverted ? src[0] : 255 - src[0];
    const int m = inverted ? src[1] : 255 - src[1];
    const int y = inverted ? src[2] : 255 - src[2];
    const int k = inverted ? src[3] : 255 - src[3];
    rgb[0] = static_cast<unsigned char>((c * k + 127) / 255);
    rgb[1] = static_cast<unsigned char>((m * k + 127) / 255);
    rgb[2] = static_cast<unsigned char>((y * k + 127) / 255);
  }
}

}  // namespace vek
