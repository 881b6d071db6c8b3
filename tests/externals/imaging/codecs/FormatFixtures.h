#pragma once

// Hand-built files of the formats we read ourselves, in the variants encoders other than ours produce.

#include <QByteArray>
#include <QtEndian>

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

namespace fixtures {

// The bytes of a profile, which is closed; empty when it cannot be saved.
inline QByteArray ProfileBytes(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  QByteArray bytes;
  if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
    bytes.resize(int(size));
    cmsSaveProfileToMem(profile, bytes.data(), &size);
  }
  cmsCloseProfile(profile);
  return bytes;
}

// A matrix/shaper profile of D65 white with the given primaries and one power curve for all three channels.
inline QByteArray RgbProfile(const cmsCIExyYTRIPLE& primaries, double gamma) {
  const cmsCIExyY white = {0.3127, 0.3290, 1.0};
  cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
  cmsToneCurve* curves[3] = {curve, curve, curve};
  const QByteArray bytes = ProfileBytes(cmsCreateRGBProfile(&white, &primaries, curves));
  cmsFreeToneCurve(curve);
  return bytes;
}

// A matrix/shaper profile whose red and green primaries are sRGB's swapped: pure red in it is sRGB green.
inline QByteArray SwappedPrimariesProfile() {
  return RgbProfile({{0.3000, 0.6000, 1.0}, {0.6400, 0.3300, 1.0}, {0.1500, 0.0600, 1.0}}, 2.2);
}

// A grey profile of D50 white whose tones are linear: its mid greys are much lighter than sRGB's.
inline QByteArray LinearGreyProfile() {
  const cmsCIExyY white = {0.3457, 0.3585, 1.0};
  cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
  const QByteArray bytes = ProfileBytes(cmsCreateGrayProfile(&white, linear));
  cmsFreeToneCurve(linear);
  return bytes;
}

// A profile of one table from device values to Lab (a grid of `points` a side), for `space` with `channels` inputs.
inline QByteArray TableProfile(cmsProfileClassSignature kind, cmsColorSpaceSignature space, int channels, int points,
                               cmsSAMPLER16 sample) {
  cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(profile, 4.3);
  cmsSetDeviceClass(profile, kind);
  cmsSetColorSpace(profile, space);
  cmsSetPCS(profile, cmsSigLabData);
  cmsPipeline* toLab = cmsPipelineAlloc(nullptr, cmsUInt32Number(channels), 3);
  cmsStage* table = cmsStageAllocCLut16bit(nullptr, cmsUInt32Number(points), cmsUInt32Number(channels), 3, nullptr);
  cmsStageSampleCLut16bit(table, sample, nullptr, 0);
  // The file form of such a table wants curves on both sides of it: plain ones here.
  cmsPipelineInsertStage(toLab, cmsAT_END, cmsStageAllocToneCurves(nullptr, cmsUInt32Number(channels), nullptr));
  cmsPipelineInsertStage(toLab, cmsAT_END, table);
  cmsPipelineInsertStage(toLab, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
  cmsWriteTag(profile, cmsSigAToB0Tag, toLab);
  cmsPipelineFree(toLab);
  return ProfileBytes(profile);
}

// An RGB profile of a table alone (no matrix, no curves), as calibration software writes them: its red is a green.
inline cmsInt32Number GreenishRedToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void*) {
  const double r = in[0] / 65535.0, g = in[1] / 65535.0, b = in[2] / 65535.0;
  const double lightness = 100.0 * std::max({r, g, b}) * (0.5 + 0.5 * (r + g + b) / 3.0);
  const cmsCIELab lab = {lightness, 80.0 * (g - r), 60.0 * (r - b) + 20.0 * g};
  cmsFloat2LabEncoded(out, &lab);
  return 1;
}
inline QByteArray TableRgbProfile() { return TableProfile(cmsSigDisplayClass, cmsSigRgbData, 3, 9, GreenishRedToLab); }

// A CMYK printing profile unlike the plain complement: full black ink is a dark grey and cyan a muted blue.
inline cmsInt32Number PrintedInkToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void*) {
  const double c = in[0] / 65535.0, m = in[1] / 65535.0, y = in[2] / 65535.0, k = in[3] / 65535.0;
  const double lightness = 100.0 * (1 - 0.55 * c) * (1 - 0.45 * m) * (1 - 0.1 * y) * (1 - 0.75 * k);
  const cmsCIELab lab = {lightness, 60.0 * m - 35.0 * c, 70.0 * y - 45.0 * c};
  cmsFloat2LabEncoded(out, &lab);
  return 1;
}
inline QByteArray PrintingCmykProfile() {
  return TableProfile(cmsSigOutputClass, cmsSigCmykData, 4, 2, PrintedInkToLab);
}

// A CMYK profile in which black ink alone prints: the other inks leave the paper white, and L* falls evenly from 100
// with no black to 0 with full black (L* 50, Y 0.184, at half).
inline cmsInt32Number BlackInkToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void*) {
  const cmsCIELab lab = {100.0 * (1.0 - in[3] / 65535.0), 0.0, 0.0};
  cmsFloat2LabEncoded(out, &lab);
  return 1;
}
inline QByteArray BlackOnlyCmykProfile(const char* description) {
  const QByteArray bytes = TableProfile(cmsSigOutputClass, cmsSigCmykData, 4, 2, BlackInkToLab);
  cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
  cmsMLU* text = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(text, "en", "US", description);
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
  cmsMLUfree(text);
  return ProfileBytes(profile);
}

// lcms2's own conversion of pixels in `icc` (given as `format`) to 8-bit sRGB; null when the profile is unusable. The
// caller deletes it.
inline cmsHTRANSFORM TransformToSrgb(const QByteArray& icc, cmsUInt32Number format) {
  cmsHPROFILE input = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
  if (!input) return nullptr;
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHTRANSFORM transform = cmsCreateTransform(input, format, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
  cmsCloseProfile(input);
  cmsCloseProfile(srgb);
  return transform;
}

// lcms2's own 8-bit sRGB for one 8-bit colour in `icc`; black when the profile is unusable.
inline std::array<unsigned char, 3> SrgbOf(const QByteArray& icc, const std::array<unsigned char, 3>& rgb) {
  std::array<unsigned char, 3> out{};
  if (cmsHTRANSFORM transform = TransformToSrgb(icc, TYPE_RGB_8)) {
    cmsDoTransform(transform, rgb.data(), out.data(), 1);
    cmsDeleteTransform(transform);
  }
  return out;
}

inline void Le16(QByteArray& b, int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
inline void Le32(QByteArray& b, quint32 v) { Le16(b, int(v & 0xFFFF)), Le16(b, int(v >> 16)); }
inline void Be32(QByteArray& b, quint32 v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.append(char((v >> shift) & 0xFF));
}
inline QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray b;
  for (int v : values) b.append(char(v));
  return b;
}

// PCX header: 8 bits, `planes` planes, `bits` per plane, run-length encoded.
inline QByteArray PcxHeader(int width, int height, int bits, int planes, int bytesPerLine,
                            const QByteArray& egaPalette = QByteArray()) {
  QByteArray h = Bytes({0x0A, 5, 1, bits});
  Le16(h, 0), Le16(h, 0), Le16(h, width - 1), Le16(h, height - 1), Le16(h, 300), Le16(h, 300);
  h.append(egaPalette.leftJustified(48, '\0', true));
  h.append('\0').append(char(planes));
  Le16(h, bytesPerLine);
  Le16(h, 1);
  return h.leftJustified(128, '\0');
}

inline QByteArray SunHeader(int width, int height, int depth, int type, int mapType, int mapLength) {
  QByteArray h;
  for (quint32 v : {0x59A66A95u, quint32(width), quint32(height), quint32(depth), 0u, quint32(type), quint32(mapType),
                    quint32(mapLength)})
    Be32(h, v);
  return h;
}

inline QByteArray TgaHeader(int mapType, int imageType, int mapLength, int mapBits, int width, int height, int bits,
                            int descriptor) {
  QByteArray h = Bytes({0, mapType, imageType});
  Le16(h, 0), Le16(h, mapLength);
  h.append(char(mapBits));
  Le16(h, 0), Le16(h, 0), Le16(h, width), Le16(h, height);
  h.append(char(bits)).append(char(descriptor));
  return h;
}

// EMF records.
inline QByteArray EmfRecord(quint32 type, const QByteArray& body) {
  QByteArray r;
  Le32(r, type);
  Le32(r, quint32(8 + body.size()));
  return r + body;
}
inline QByteArray Ints(std::initializer_list<qint32> values) {
  QByteArray b;
  for (qint32 v : values) Le32(b, quint32(v));
  return b;
}
// A 100 x 100 pixel page at 96 dpi with the given drawing records.
inline QByteArray Emf(const std::vector<QByteArray>& records, int handles) {
  QByteArray body = Ints({0, 0, 99, 99, 0, 0, 2645, 2645, 0x464D4520, 0x10000, 0, 0});
  Le16(body, handles), Le16(body, 0);
  body += Ints({0, 0, 0, 960, 960, 254, 254});
  QByteArray file = EmfRecord(1, body);
  for (const QByteArray& r : records) file += r;
  file += EmfRecord(14, Ints({0, 16, 20}));
  return file;
}

// WMF: a standard (not placeable) header and records given as function + 16-bit parameters.
inline QByteArray WmfRecord(int function, std::initializer_list<int> parameters) {
  QByteArray r;
  Le32(r, quint32(3 + parameters.size()));
  Le16(r, function);
  for (int p : parameters) Le16(r, p);
  return r;
}
// `width` x `height` logical units shown at 96 units per inch when given (a placeable metafile).
inline QByteArray Wmf(const std::vector<QByteArray>& records, int width = 0, int height = 0) {
  QByteArray body;
  for (const QByteArray& r : records) body += r;
  body += WmfRecord(0, {});
  QByteArray h;
  Le16(h, 1), Le16(h, 9), Le16(h, 0x0300);
  Le32(h, quint32((18 + body.size()) / 2));
  Le16(h, 4);
  Le32(h, 16);
  Le16(h, 0);
  if (width <= 0) return h + body;
  QByteArray placeable;
  Le32(placeable, 0x9AC6CDD7u);
  for (int v : {0, 0, 0, width, height, 96}) Le16(placeable, v);
  Le32(placeable, 0);
  quint16 checksum = 0;
  for (int i = 0; i < 10; ++i) checksum ^= quint16(quint8(placeable[2 * i]) | quint8(placeable[2 * i + 1]) << 8);
  Le16(placeable, checksum);
  return placeable + h + body;
}

}  // namespace fixtures
