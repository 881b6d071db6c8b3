/*
 * Answers Unsupported for five formats without touching the arguments. A format that gets a
 * working reader must lose its line here, since a program can hold only one definition of each
 * function.
 */
#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/SourcePixels.h"

namespace vek {

DecodeStatus ReadPcx(const QByteArray&, SourceInfo&, SourcePixels&) { return DecodeStatus::Unsupported; }
DecodeStatus ReadSunRaster(const QByteArray&, SourceInfo&, SourcePixels&) { return DecodeStatus::Unsupported; }
DecodeStatus ReadTga(const QByteArray&, SourceInfo&, SourcePixels&) { return DecodeStatus::Unsupported; }
DecodeStatus ReadWmf(const QByteArray&, SourceInfo&, SourcePixels&) { return DecodeStatus::Unsupported; }
DecodeStatus ReadEmf(const QByteArray&, SourceInfo&, SourcePixels&) { return DecodeStatus::Unsupported; }

}  // namespace vek
