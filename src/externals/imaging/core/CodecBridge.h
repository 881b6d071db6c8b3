#pragma once

#include <QImage>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <opencv2/core.hpp>

#include "externals/imaging/codecs/SourceInfo.h"
#include "externals/imaging/core/SourceFingerprint.h"

// The editor's one door to the picture codecs: decoding a file into the working buffer and encoding an edited
// picture by the target's extension, keeping what the source had (quality, compression, metadata).

namespace vek::editor {

struct PictureSource {
  cv::Mat linear;  // CV_32FC3 linear RGB, opaque
  SourceInfo info;
  QImage display;  // a quick picture's decoded 8-bit pixels, when `linear` is exactly their decoding (or null)
  QImage fittedDisplay;  // `display` shrunk to the view the quick picture was decoded for (or null)
};

enum class DecodeResult { Ok, Refused, Unreadable };

namespace CodecBridge {

// Transparent pictures are laid on white: the editor works on opaque pictures. A set `cancel` stops the decode
// (the result is then Unreadable and holds no pixels).
DecodeResult Decode(const QString& path, PictureSource& out, const std::atomic<bool>* cancel = nullptr);
// A quick first picture of the file with a long side of at least `minimumSide` where the file allows (see
// DecodePreviewImage); out.info.size is the whole picture's size. `whole` tells whether it already is the whole
// picture. Not Ok for files without a quick path: decode them whole. Given a `view`, a picture that decodes to
// display pixels comes as those alone (out.linear empty: ImageToLinear(out.display) gives it), with the view's
// first picture made while decoding (out.fittedDisplay, where the display pixels are larger than the view).
// When the picture comes from a prefetch (PrefetchPreview), `fingerprint`, if given, takes the file's fingerprint,
// which the prefetch made beside its decode.
DecodeResult DecodePreview(const QString& path, int minimumSide, PictureSource& out, bool& whole, QSize view = {},
                           std::optional<SourceFingerprint>* fingerprint = nullptr);
// Whether a prefetch of `path` waits to be taken.
bool IsPrefetched(const QString& path);
// Starts DecodePreview of `path` on a thread of its own, for the open of the same file that follows: a start that
// reopens its last picture decodes it while the window is built. The next DecodePreview takes it when it names the
// same, unchanged file and the picture is at least as large as it asks for; otherwise it decodes as usual. One
// prefetch at a time: a newer one replaces it, and any DecodePreview uses it up.
void PrefetchPreview(const QString& path, int minimumSide);
// Writes `image` (8- or 16-bit sRGB) to `path` by its extension, carrying the source's metadata over. The target
// is replaced only when the whole file was written; on failure it is left as it was. The regions tagged in the
// source's records follow `geometry` when given.
bool Encode(const QString& path, const QImage& image, const SourceInfo& source,
            const PictureGeometry* geometry = nullptr);
// Saves a picture that is still exactly the one decoded from `sourcePath` by that file's own bytes, where a
// re-encode would only lose: a JPEG's quality at every save, and what the encoder does not carry (segments after the
// picture, unknown records and chunks, further pages). Only for a target of the source's own format and one we
// write, and only while the source is still the file `opened` fingerprinted. Onto the source itself nothing is
// written. Empty when the bytes cannot stand for the picture (encode it instead); else whether the target holds
// them.
std::optional<bool> WriteSourceBytes(const QString& path, const QString& sourcePath, const SourceFingerprint& opened,
                                     const SourceInfo& source);
bool CanWrite(const QString& path);
// Whether `path` is saved a strip of rows at a time (EncodeStrips) rather than from a whole picture.
bool EncodesInStrips(const QString& path);
// Writes an 8-bit picture handed over by `rows` (see JpegRowSource); `thumbnail`, asked once every row was handed
// over, gives a small copy of it.
bool EncodeStrips(const QString& path, QSize size, const std::function<bool(int, int, const unsigned char**)>& rows,
                  const std::function<QImage()>& thumbnail, const SourceInfo& source,
                  const PictureGeometry* geometry = nullptr);
// Whether `Encode` to `path` writes 16 bits per channel (given a 16-bit image): a 16-bit source saved as PNG or TIFF.
bool KeepsSixteenBits(const QString& path, const SourceInfo& source);

}  // namespace CodecBridge

}  // namespace vek::editor
