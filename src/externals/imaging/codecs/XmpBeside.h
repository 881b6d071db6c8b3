#pragma once

// The XMP that exiv2 leaves behind, kept by hand: a JPEG's extended packet (named by the main packet's
// xmpNote:HasExtendedXMP, stored split over APP1 "http://ns.adobe.com/xmp/extension/" segments under that GUID;
// phones put depth maps, the unblurred picture and long region lists there), and a main packet exiv2 cannot parse,
// kept as its bytes. Include only from .cpp files: it brings in exiv2 (see ExifRecords.h).

#include "externals/imaging/codecs/ExifRecords.h"

#include <QSize>

#include <vector>

namespace vek {

// The packet stored under `guid` in the extension segments among `app1Payloads`. A piece that is malformed,
// disagrees with the first on the packet's length, reaches past it or contradicts a piece before it is ignored;
// empty unless the pieces left cover the packet whole.
QByteArray ReassembleExtendedXmp(const std::vector<QByteArray>& app1Payloads, const QByteArray& guid);

// The payloads of the extension segments that hold `packet` under `guid`.
std::vector<QByteArray> ExtendedXmpPayloads(const QByteArray& packet, const QByteArray& guid);

// The GUID that names an extended packet: its MD5 digest in 32 upper-case hex digits.
QByteArray ExtendedXmpGuid(const QByteArray& packet);

// Completes `records` (read by exiv2 from the file at `path`, whose main packet exiv2 found as `packet`, or a TIFF
// file's among the EXIF records) with the main packet's bytes where exiv2 could not parse them, and a JPEG's
// extended packet.
void ReadXmpBeside(const QString& path, std::string packet, ImageMetadata::Records& records);

// What of it goes into a saved JPEG, beside the main packet exiv2 writes.
struct XmpSegments {
  QByteArray mainPacket;  // the unparsed main packet, as it was but for the name of an extended packet left behind
  QByteArray extended;
  QByteArray guid;
};

// Decides what of the records' packets a JPEG saved from them keeps, and fits `xmp` (the main packet to be written)
// to it. With `samePixels` false (the saved pixels were turned, cropped or resized from the stored ones), what
// describes the old pixels (a depth map, the unblurred picture) goes from both packets, and regions in the extended
// packet follow `geometry`; an extended packet that changes is named anew, and one that cannot be parsed goes, as
// does a main packet kept as bytes that says how the old pixels lie (an orientation, regions). A main packet kept as
// bytes names no extended packet that does not go with it.
XmpSegments KeepXmpSegments(const ImageMetadata::Records& records, Exiv2::XmpData& xmp, bool samePixels,
                            const PictureGeometry* geometry, QSize after);

// Gives `xmp` (the main packet to be written) room in a JPEG's main segment: the largest properties move into the
// extended packet of `kept` (named anew), as many as it takes; what would make that packet too long to keep goes.
void FitXmpIntoSegments(Exiv2::XmpData& xmp, XmpSegments& kept);

// Decides what of the records' packets a file that holds its XMP in one piece (PNG, TIFF) keeps, under a JPEG's rules
// for pixels that changed, and fits `xmp` to it: the extended packet's properties join `xmp`, which names no extended
// packet. Returns the main packet exiv2 could not parse where it is kept, to be written as it was (PutUnparsedXmp) in
// place of `xmp`, with the descriptions of the extended packet it named added to its RDF; empty otherwise.
QByteArray KeepXmpWhole(const ImageMetadata::Records& records, Exiv2::XmpData& xmp, bool samePixels,
                        const PictureGeometry* geometry, QSize after);

// Has `image` write `packet` as its XMP, byte for byte.
void PutUnparsedXmp(Exiv2::Image& image, const QByteArray& packet);

// Puts `segments` into `jpeg` (just written, with `written` as its main packet): the unparsed main packet where
// the file has none, the extended packet after the main packet that names it.
void PutXmpSegments(QByteArray& jpeg, const XmpSegments& segments, const Exiv2::XmpData& written);

}  // namespace vek
