// The shoulder that rolls a high dynamic range picture's highlights into the displayable range.
#include "externals/imaging/codecs/HdrTransfer.h"

#include <gtest/gtest.h>

using namespace vek;

// Below the knee nothing changes; above it the values climb ever more slowly, without a kink, and the picture's
// brightest pixel lands on 1.0, never beyond.
TEST(HdrTransfer, ShoulderKeepsTheMidtonesAndBringsThePeakToOne) {
  for (const float peak : {1.2f, 4.93f, 49.3f}) {
    EXPECT_FLOAT_EQ(HdrTransfer::Shoulder(0.5f, peak), 0.5f) << peak;
    EXPECT_FLOAT_EQ(HdrTransfer::Shoulder(peak, peak), 1.0f) << peak;
    EXPECT_LE(HdrTransfer::Shoulder(peak * 2, peak), 1.0f) << peak;
    const float knee = HdrTransfer::kKnee, step = 1e-3f;
    EXPECT_NEAR((HdrTransfer::Shoulder(knee + step, peak) - knee) / step, 1.0f, 0.02f) << peak;
    float previous = knee;
    for (float value = knee + 0.05f; value < peak; value += 0.05f) {
      const float mapped = HdrTransfer::Shoulder(value, peak);
      EXPECT_GT(mapped, previous) << peak << " at " << value;
      EXPECT_LT(mapped, value) << peak << " at " << value;
      previous = mapped;
    }
  }
  // A picture that stays within the range is left as it is.
  EXPECT_FLOAT_EQ(HdrTransfer::Shoulder(0.95f, 0.98f), 0.95f);
}
