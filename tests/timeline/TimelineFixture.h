#pragma once

#include <memory>

#include "controls/timeline/TVEKTimeLineParam3.h"
#include "platform/skin/TspSkinControl.h"

// The timeline's numeric questions answered like a ruler over 0 .. MaxPos at Scale pixels per position unit, the
// view showing ViewStart .. ViewEnd. Codes the items ask: 3 ruler queries, 4 position to pixel, 5 length to pixels,
// 6 pixel to position, 7 pixels to length, 11 settings (7.0: the snap distance in pixels, AlignInterval).
struct FakeHub {
  double Scale = 1.0;
  double ViewStart = 0, ViewEnd = 1000;
  double MinPos = 0, MaxPos = 1000;
  double MinCursorPos = -1, MaxCursorPos = -1;
  double AlignInterval = 0;

  double Answer(int code, double value) const {
    switch (code) {
      case 3:
        if (value == 0.0) return ViewStart;
        if (value == 1.0) return ViewEnd;
        if (value == 4.0) return MinPos;
        if (value == 5.0) return MaxPos;
        if (value == 9.0) return MinCursorPos;
        if (value == 10.0) return MaxCursorPos;
        return 0;
      case 4: return (value - ViewStart) * Scale;
      case 5: return value * Scale;
      case 6: return value / Scale + ViewStart;
      case 7: return value / Scale;
      case 11: return value == 7.0 ? AlignInterval : 0;
      default: return value;
    }
  }
};

// A parameter block bound to a fake hub, on an owner control of a fixed size without a skin.
struct TimelineFixture {
  FakeHub Hub;
  std::unique_ptr<TspSkinControl> Owner = std::make_unique<TspSkinControl>();
  TVEKTimeLineParam3 Param;

  TimelineFixture() {
    Owner->resize(800, 400);
    Param.Owner = Owner.get();
    Param.GetParentParametr = [this](int code, double value) { return Hub.Answer(code, value); };
  }
};
