#pragma once

#include <cstdint>

#include "shell/VEKDrawUtils.h"  // TJIXAlignStyle

// Types that the file, media and timeline controls share, so that none of them needs another's classes.

// Frame of the marquee slider and the time ruler.
enum TJIXBorderStyle : std::uint8_t { sRect3D = 0, sFlatRect = 1, sFlatRoundRect = 2 };

// Thumb of the trim bar and the time ruler: a small one at the top or a full-height one in the middle.
enum TJIXMTThumbType : std::uint8_t { ttTop = 0, ttCenter = 1 };

// The kind of a clip change reported before and after it is applied.
enum TVEKTLSelChanging : std::uint8_t {
  scBeginChange = 0,
  scStartPos = 1,
  scEndPos = 2,
  scFadeIn = 3,
  scFadeOut = 4,
  scEndChange = 5,
  scNone = 6,
};

// Layout direction of the item strip.
enum TJIXOrientation : std::uint8_t { Horizontal = 0, Vertical = 1 };

// How the item strip fits its columns into its width.
enum eAutoSizeType : std::uint8_t { astNone = 0, astInterval = 1, astWidth = 2 };

// Check state of a tree node; mixed is computed for parents only.
enum TJIXCheckState : std::uint8_t { csUnchecked = 0, csChecked = 1, csMixed = 2 };
