#pragma once

// HdrTransfer: pictures coded for high dynamic range screens, with BT.2100's perceptual quantiser (PQ) or hybrid
// log-gamma (HLG) curve, brought into the working data (linear light, sRGB primaries, 1.0 = diffuse white).
//
//   vek::HdrTransfer hdr(vek::HdrCurve::Pq, whiteAndPrimaries);   // x, y of white, red, green, blue
//   cv::Mat linear = hdr.ToLinear(image);                           // 16 bits a sample best; 10-bit steps stay apart
//
// The curve gives each sample the light a screen shows for it, in cd/m² (HLG on its nominal 1000 cd/m² screen).
// Reference white, 203 cd/m² (BT.2408), becomes 1.0, the working data's diffuse white, and the primaries become
// sRGB's. What lies above would only clip on an ordinary screen, so a shoulder rolls it off: the largest channel
// of a pixel is kept up to kKnee and above it follows
//   y = k + (1 - k) f(t),  t = (x - k) / (1 - k),  f(t) = t (1 + t / tp²) / (1 + t),  tp = (peak - k) / (1 - k),
// which leaves the slope 1 at the knee and brings the picture's brightest pixel (`peak`) to 1.0 exactly; the other
// two channels are scaled with it, so a highlight keeps its hue. Diffuse white then shows at about 0.9 and the
// highlights above it keep their gradation. A picture whose light stays within 1.0 is not touched.

#include <opencv2/core.hpp>

#include <QImage>
#include <QString>

#include <array>
#include <vector>

namespace vek {

enum class HdrCurve { None, Pq, Hlg };

class HdrTransfer {
 public:
  static constexpr float kReferenceWhite = 203.0f;  // cd/m²
  static constexpr float kKnee = 0.8f;

  // The curve of a colour description's transfer characteristics (ITU-T H.273): 16 is PQ, 18 is HLG.
  static HdrCurve CurveOf(int transferCharacteristics);
  // "BT.2100 PQ" or "BT.2100 HLG", as the picture's colour space is named.
  static QString Name(HdrCurve curve);
  // The shoulder above, for a largest channel `value` of a picture whose brightest pixel is `peak`.
  static float Shoulder(float value, float peak);

  // White and primaries as x and y of white, red, green and blue.
  HdrTransfer(HdrCurve curve, const std::array<double, 8>& whiteAndPrimaries);

  // A pooled CV_32FC3 buffer of the picture's colours (alpha is not included), or empty when out of memory.
  cv::Mat ToLinear(const QImage& image) const;

 private:
  void RowToLinear(const quint16* src, float* dst, int width) const;

  HdrCurve m_curve;
  std::array<float, 9> m_toSrgb{};      // the source's linear RGB to linear sRGB, rows
  std::array<float, 3> m_luminance{};   // the source's luminance weights (HLG's screen gamma acts on luminance)
  std::vector<float> m_table;            // a 16-bit sample to relative light (PQ) or to scene light in [0, 1] (HLG)
};

}  // namespace vek
