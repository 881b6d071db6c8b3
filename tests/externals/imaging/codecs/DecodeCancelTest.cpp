#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>

#include "ImagingFixtures.h"
#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/JpegCodec.h"

// A decode told to stop (a newer picture was opened) gives up with Cancelled and no pixels, whatever the format;
// the JPEG decoder checks between its strips of rows.
TEST(DecodeCancelTest, ASetCancelFlagStopsTheDecode) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"cancel.jpg", "cancel.png"}) {
    SCOPED_TRACE(name);
    const QString path = dir.filePath(QString::fromLatin1(name));
    ASSERT_TRUE(fixtures::Gradient(320, 200).save(path));
    std::atomic<bool> cancel{false};
    vek::DecodeOptions options;
    options.cancel = &cancel;
    EXPECT_TRUE(vek::DecodeImage(path, options).IsOk());
    cancel = true;
    const vek::DecodedImage stopped = vek::DecodeImage(path, options);
    EXPECT_EQ(stopped.status, vek::DecodeStatus::Cancelled);
    EXPECT_TRUE(stopped.pixels.IsEmpty());
  }

  QByteArray bytes;
  ASSERT_TRUE(vek::EncodeJpeg(fixtures::Gradient(320, 200), {90, false, false}, bytes));
  const std::atomic<bool> cancel{true};
  vek::JpegDecoder decoder(bytes);
  ASSERT_TRUE(decoder.ReadHeader());
  decoder.SetCancelFlag(&cancel);
  vek::WorkingImage pixels;
  EXPECT_EQ(decoder.DecodeToLinear(pixels), vek::DecodeStatus::Cancelled);
  EXPECT_TRUE(pixels.IsEmpty());
}
