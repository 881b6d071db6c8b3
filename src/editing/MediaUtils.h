#pragma once

// Free functions over the media objects of the imaging components: frames and audio buffers made, any frame turned
// into 32-bit BGRA pixels and back, a frame filled with one colour, and the disc-authoring size estimates.
// Every function is reentrant: the photo collection's worker thread converts thumbnails with them while the GUI
// thread converts the editor's. Objects made for one call are let go before it returns; a function that hands an
// object out leaves it to the caller. Failure is false (or 0) with nothing held.

#include "externals/activexctrls/VEKImageCompose3.h"
#include "externals/activexctrls/VEKMediaCore3.h"

#include <QImage>

namespace Dax3 {

// The colour space of the frames the system makes itself: BGRA with the own-frame flag.
inline constexpr quint32 OwnBgraColorSpace = kVEKOwnFrameFlag | VEKColorSpace::BGRA;

// Sets the transform's target (reset, then size, aspect ratio and colour space) and converts the source into a
// new frame in `result`. True when the conversion succeeded.
bool TransformVideoData(int width, int height, int aspectX, int aspectY, quint32 colorSpace,
                        IVEKVideoFrameTransform& transform, const IVEKMediaDataPtr& source, IVEKMediaDataPtr& result);
// The image-transform form: gives the source to the transform and asks it for a result of the given size.
bool TransformVideoData(int width, int height, IImageTransform3& transform, const IVEKMediaDataPtr& source,
                        IVEKMediaDataPtr& result);

// The source as a new BGRA frame of the same size. `frame` is cleared first.
bool VideoDataToBGRAVideoData(const IVEKMediaDataPtr& source, MediaFramePtr& frame);

// The source as BGRA pixels, rows bottom-up, width × 4 bytes each without padding. On success `frame` owns the
// pixels `buffer` points at: keep it until done with them. On failure every output is cleared.
bool VideoDataToByteArray(const IVEKMediaDataPtr& source, MediaFramePtr& frame, const uchar*& buffer, int& width,
                          int& height);

// A new zero-filled BGRA frame of the size.
bool CreateVideoData(int width, int height, int aspectX, int aspectY, MediaFramePtr& frame);

// A silent PCM buffer: an 18-byte format header (tag 1, channels, samples per second, bytes per second, block
// alignment, bits per sample, extra size 0) followed by the zeroed samples of the duration (milliseconds).
bool CreateAudioData(int samplesPerSecond, int bitsPerSample, int channels, double durationMs,
                     IVEKAudioDataPtr& audio);

// Sets the time stamp, and the duration when it is 0 or more. False only for a missing object.
bool SetTimeData(const IVEKMediaDataPtr& media, double timeStamp, double duration);

// A new BGRA frame of width × height with the bytes copied in (rows bottom-up, width × 4 each), or zeroed when
// `bytes` is null. `ownFrame` adds the own-frame flag to the colour space.
bool ByteArrayToVideoData(const uchar* bytes, int width, int height, MediaFramePtr& frame, bool ownFrame);

// The picture of a media object as an opaque bitmap (top row first).
bool VideoDataToBitmap(const IVEKMediaDataPtr& media, QImage& bitmap);

// A new BGRA frame with the bitmap's pixels; unless `keepAlpha`, every alpha byte is 255.
bool BitmapToVideoData(const QImage& bitmap, MediaFramePtr& frame, bool ownFrame, bool keepAlpha);

// The source's size in BGRA, every pixel the colour 0xAABBGGRR.
bool FillMediaDataByColor(quint32 color, const IVEKMediaDataPtr& source, MediaFramePtr& frame);

// Size estimates for disc authoring. Results that are not finite numbers come out as 0.
double EstimateDVDSize(int i1, int i2, double r1, double r2);
int EstimateDVDVideoBitrate(double r1, double r2, double r3, int i1);
double EstimateBluRaySize(int i1, double r1, int i2, int i3, int i4, double r2);
int EstimateBluRayVideoBitrate(double r1, double r2, double r3, int i1, int i2, int i3);

}  // namespace Dax3
