#pragma once

// Between QImage and the media components' frames.
//
//   MediaFramePtr frame = vek::FrameFromImage(image);   // BGRA (0x40), rows bottom-up
//   QImage picture = vek::ImageFromFrame(frame);       // Format_ARGB32, rows top-down
//
// Reentrant; used on worker threads by the file and RAW readers.

#include "externals/activexctrls/VEKMediaCore3.h"

#include <QImage>

class CVEKUncompressedVideoFrame;

namespace vek {

// Gives `frame` the picture's size and pixels as FrameFromImage does; false for a null picture or without memory.
bool FillFrame(CVEKUncompressedVideoFrame& frame, const QImage& image, bool ownFrame = false);

// A new BGRA frame holding the picture; alpha as the picture has it (255 where it has none). `ownFrame` adds the
// flag bit that marks frames made by the system itself. Null for a null picture or when out of memory.
MediaFramePtr FrameFromImage(const QImage& image, bool ownFrame = false);

// The picture of a frame in any supported colour space (not premultiplied ARGB32, top row first). Null when the
// media object is not a frame or its buffer does not match its format.
QImage ImageFromFrame(const IVEKMediaDataPtr& media);

}  // namespace vek
