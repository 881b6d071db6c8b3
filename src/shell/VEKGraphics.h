#pragma once

#include "platform/Color.h"

#include <QByteArray>
#include <QImage>
#include <memory>
#include <vector>

// Colour arithmetic and conversions of bitmaps (QImage) to and from raw pixels and encoded pictures. Raw pixels
// are 4 bytes each in the order blue, green, red and a fourth byte (the alpha of a bitmap that has one, else 0),
// rows from the bottom of the picture to the top, without padding. Every failure gives a null or empty result.
namespace VEKUTILS {

// Adds the delta to red, green and blue of the colour (system colours resolved), each clamped to 0..255.
TColor ColorChannelsChange(TColor color, long delta);
TColor ColorChannelsChange(TColor color, long redDelta, long greenDelta, long blueDelta);
// The mean of each channel, rounded down.
TColor ColorChannelsCombine(TColor first, TColor second);

QByteArray BitmapToByteArray(const QImage& bitmap);

// A three-dimensional array of bytes: 4 bytes of a pixel, the width, the height; its data laid out like the raw
// pixels above.
struct SafeArrayBound {
  long cElements = 0;
  long lLbound = 0;
};
struct SafeArray {
  std::vector<SafeArrayBound> rgsabound;
  QByteArray data;
};

// Null when the size is not positive or too large to hold.
std::unique_ptr<SafeArray> CreateImageSafeArray(long width, long height);
std::unique_ptr<SafeArray> BitmapToSafeArray(const QImage& bitmap);
// False for a missing array or one that is not a picture array.
bool GetImageSize(const SafeArray* array, long& width, long& height);
// A null image when the array is not a picture array or its data does not match its size.
QImage SafeArrayToBitmap(const SafeArray* array);

// Quality 85. The size is the number of bytes returned, 0 on failure.
QByteArray BitmapToJpeg(const QImage& bitmap, long& size);
QImage JpegToBitmap(const void* bytes, long size);
QByteArray BitmapToPNG(const QImage& bitmap, long& size);
QImage PNGToBitmap(const void* bytes, long size);

}  // namespace VEKUTILS
