#include "editing/KandraUtils.h"
#include "editing/MediaUtils.h"
#include "externals/imaging/media/CVEKAudioData.h"
#include "externals/imaging/media/CVEKUncompressedVideoFrame.h"

#include <gtest/gtest.h>

#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>
#include <cstring>

namespace {

// A frame of the given colour space whose buffer holds the bytes as given (rows bottom-up).
MediaFramePtr Frame(quint32 colorSpace, int width, int height, const QByteArray& bytes) {
  auto frame = CVEKUncompressedVideoFrame::Create();
  frame->SetWidth(width);
  frame->SetHeight(height);
  frame->SetColorSpace(colorSpace);
  frame->UpdateLayout();
  EXPECT_TRUE(frame->AllocateBuffer(bytes.size()));
  std::memcpy(frame->GetBuffer(0), bytes.constData(), std::size_t(bytes.size()));
  return frame;
}

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (int v : values) bytes.append(char(v));
  return bytes;
}

}  // namespace

TEST(MediaUtilsTest, ByteArrayOfABgraFrameIsItsOwnPixelsWithOrWithoutTheOwnFlag) {
  for (quint32 colorSpace : {VEKColorSpace::BGRA, Dax3::OwnBgraColorSpace}) {
    const QByteArray pixels = Bytes({1, 2, 3, 4, 5, 6, 7, 8});
    MediaFramePtr frame;
    const uchar* buffer = nullptr;
    int width = 0, height = 0;
    ASSERT_TRUE(Dax3::VideoDataToByteArray(Frame(colorSpace, 1, 2, pixels), frame, buffer, width, height));
    ASSERT_TRUE(frame);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buffer), 8), pixels);
  }
}

TEST(MediaUtilsTest, WhatIsNoFrameIsRefusedAndEveryOutputCleared) {
  MediaFramePtr frame = CVEKUncompressedVideoFrame::Create();
  const uchar* buffer = reinterpret_cast<const uchar*>("x");
  int width = 5, height = 5;
  EXPECT_FALSE(Dax3::VideoDataToByteArray(CVEKAudioData::Create(), frame, buffer, width, height));
  EXPECT_FALSE(frame);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(width, 0);
  // A frame whose buffer is shorter than its format is no picture either.
  auto broken = CVEKUncompressedVideoFrame::Create();
  broken->SetWidth(4);
  broken->SetHeight(4);
  broken->SetColorSpace(VEKColorSpace::BGRA);
  broken->UpdateLayout();
  ASSERT_TRUE(broken->AllocateBuffer(8));
  EXPECT_FALSE(Dax3::VideoDataToByteArray(broken, frame, buffer, width, height));
  EXPECT_FALSE(Dax3::VideoDataToByteArray(nullptr, frame, buffer, width, height));
}

TEST(MediaUtilsTest, BitmapRowsAreTheFrameRowsTopFirstWithTheBytesUnchanged) {
  // Bottom row (first in the buffer) blue-ish with alpha 10, top row red-ish with alpha 200.
  const QByteArray pixels = Bytes({250, 1, 2, 10, 3, 4, 240, 200});
  QImage bitmap;
  ASSERT_TRUE(MediaDataToGdiplusBitmap(Frame(VEKColorSpace::BGRA, 1, 2, pixels), bitmap));
  ASSERT_EQ(bitmap.size(), QSize(1, 2));
  EXPECT_EQ(bitmap.format(), QImage::Format_ARGB32);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bitmap.constScanLine(0)), 4), pixels.mid(4, 4));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bitmap.constScanLine(1)), 4), pixels.mid(0, 4));

  // Other colour layouts are converted first: a grey byte becomes an opaque grey pixel.
  ASSERT_TRUE(MediaDataToGdiplusBitmap(Frame(VEKColorSpace::Gray8, 1, 1, Bytes({77, 0, 0, 0})), bitmap));
  EXPECT_EQ(bitmap.pixel(0, 0), qRgba(77, 77, 77, 255));

  // The opaque form keeps the pixels and drops the alpha.
  QImage opaque;
  ASSERT_TRUE(Dax3::VideoDataToBitmap(Frame(VEKColorSpace::BGRA, 1, 2, pixels), opaque));
  EXPECT_EQ(opaque.pixel(0, 0), qRgb(240, 4, 3));
}

TEST(MediaUtilsTest, AFailedConversionLeavesTheBitmapAsItWas) {
  QImage bitmap(3, 3, QImage::Format_ARGB32);
  bitmap.fill(Qt::green);
  EXPECT_FALSE(MediaDataToGdiplusBitmap(CVEKAudioData::Create(), bitmap));
  EXPECT_EQ(bitmap.size(), QSize(3, 3));
  EXPECT_EQ(bitmap.pixel(1, 1), QColor(Qt::green).rgba());
}

TEST(MediaUtilsTest, BitmapsAndByteArraysRoundTrip) {
  QImage picture(3, 2, QImage::Format_ARGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) picture.setPixel(x, y, qRgba(10 * x, 20 * y, 30, 100 + x));
  MediaFramePtr frame;
  ASSERT_TRUE(Dax3::BitmapToVideoData(picture, frame, true, true));
  EXPECT_EQ(frame->GetColorSpace(), Dax3::OwnBgraColorSpace);
  EXPECT_EQ(frame->GetAspectX(), 3);
  EXPECT_EQ(frame->GetAspectY(), 2);
  QImage back;
  ASSERT_TRUE(MediaDataToGdiplusBitmap(frame, back));
  EXPECT_EQ(back, picture);

  ASSERT_TRUE(Dax3::BitmapToVideoData(picture, frame, false, false));
  EXPECT_EQ(frame->GetColorSpace(), VEKColorSpace::BGRA);
  ASSERT_TRUE(MediaDataToGdiplusBitmap(frame, back));
  EXPECT_EQ(qAlpha(back.pixel(2, 1)), 255);
  EXPECT_FALSE(Dax3::BitmapToVideoData(QImage(), frame, false, false));
  EXPECT_FALSE(frame);
}

TEST(MediaUtilsTest, FillsEveryPixelWithTheColourInByteOrderBlueGreenRedAlpha) {
  MediaFramePtr filled;
  ASSERT_TRUE(Dax3::FillMediaDataByColor(0x80FF0000u, Frame(VEKColorSpace::RGB24, 2, 2, QByteArray(16, 0)), filled));
  ASSERT_EQ(filled->GetWidth(), 2);
  const QByteArray bytes(reinterpret_cast<const char*>(filled->GetBuffer(0)), 16);
  EXPECT_EQ(bytes, Bytes({255, 0, 0, 128}).repeated(4));
  EXPECT_FALSE(Dax3::FillMediaDataByColor(0, CVEKAudioData::Create(), filled));
  EXPECT_FALSE(filled);
}

TEST(MediaUtilsTest, MadeFramesAndAudioBuffersHaveTheirFormats) {
  MediaFramePtr frame;
  ASSERT_TRUE(Dax3::CreateVideoData(3, 2, 4, 3, frame));
  EXPECT_EQ(frame->GetStride(0), 12);
  EXPECT_EQ(frame->GetBufferSize(0), 24);
  EXPECT_EQ(frame->GetColorSpace(), Dax3::OwnBgraColorSpace);
  EXPECT_FALSE(Dax3::CreateVideoData(0, 2, 1, 1, frame));
  EXPECT_FALSE(Dax3::ByteArrayToVideoData(nullptr, -1, 2, frame, false));

  IVEKAudioDataPtr audio;
  ASSERT_TRUE(Dax3::CreateAudioData(48000, 16, 2, 10.0, audio));
  EXPECT_EQ(audio->GetBufferSize(), 18 + 480 * 4);
  EXPECT_EQ(audio->GetDuration(), 10.0);
  const uchar* header = audio->GetBuffer();
  EXPECT_EQ(qFromLittleEndian<quint16>(header), 1);
  EXPECT_EQ(qFromLittleEndian<quint16>(header + 2), 2);
  EXPECT_EQ(qFromLittleEndian<quint32>(header + 4), 48000u);
  EXPECT_EQ(qFromLittleEndian<quint32>(header + 8), 192000u);
  EXPECT_EQ(qFromLittleEndian<quint16>(header + 12), 4);
  EXPECT_EQ(qFromLittleEndian<quint16>(header + 14), 16);
  EXPECT_FALSE(Dax3::CreateAudioData(48000, 16, 2, -5.0, audio));

  EXPECT_TRUE(Dax3::SetTimeData(frame = CVEKUncompressedVideoFrame::Create(), 2.5, -1));
  EXPECT_EQ(frame->GetTimeStamp(), 2.5);
  EXPECT_EQ(frame->GetDuration(), 0.0);
  EXPECT_FALSE(Dax3::SetTimeData(nullptr, 1, 1));
}

TEST(MediaUtilsTest, SizeAndBitrateEstimatesGiveTheWorkedNumbers) {
  // DVD: 8000 + 192 kbit/s with 1024/1006 of multiplexing overhead is 8192 x 1024 / 1006 / 8 = 1042.322 kB a second;
  // each unit of the third argument adds 2048 / 15 kB, so 60 add 8192. Over 1000 ms: 9234.322 kB.
  const int videoKbps = 8000, audioKbps = 192;
  const double extraUnits = 60, milliseconds = 1000;
  EXPECT_NEAR(Dax3::EstimateDVDSize(videoKbps, audioKbps, extraUnits, milliseconds), 9234.322, 1e-3);
  // Back from 4700 kB over 1000 ms with 30 units: (4700 - 4096) x 8 x 503 / 512 = 4747.06 kbit/s, less 192 of audio.
  const double sizeKb = 4700, units = 30;
  EXPECT_EQ(Dax3::EstimateDVDVideoBitrate(sizeKb, units, milliseconds, audioKbps), 4555);

  // Blu-ray audio of 16 bits x 2 channels x 48000 Hz: a = 16 x 2 x 48000 x 240 / 8 / 48000 = 960 and
  // ((960 + 20) / 184 + 1) x 192 x 200 = 242921.74. Video of 20000 at a rate of 30:
  // ((20000 / 30 / 8 + 20) / 184 + 1) x 192 x 30 = 8994.78. Their sum with 2/1000 more, x 60 / 1000 = 15145.22.
  const int videoRate = 20000, bits = 16, channels = 2, samplesPerSecond = 48000;
  const double rate = 30, length = 60;
  EXPECT_NEAR(Dax3::EstimateBluRaySize(videoRate, rate, bits, channels, samplesPerSecond, length), 15145.221, 1e-3);
  // 20-bit audio counts as 24: a = 1440 and ((1440 + 20) / 184 + 1) x 192 x 200 = 343095.65; the total 21167.68.
  EXPECT_NEAR(Dax3::EstimateBluRaySize(videoRate, rate, 20, channels, samplesPerSecond, length), 21167.677, 1e-3);
  // The bitrate estimate undoes the size estimate: 15145.22 over the same length, rate and audio gives back 20000.
  EXPECT_NEAR(Dax3::EstimateBluRayVideoBitrate(15145.23, length, rate, bits, channels, samplesPerSecond), 20000, 2);

  // Zero divisors give 0, not a division fault or an undefined conversion.
  EXPECT_EQ(Dax3::EstimateDVDVideoBitrate(sizeKb, units, 0, audioKbps), 0);
  EXPECT_EQ(Dax3::EstimateBluRayVideoBitrate(25000, 3600, 0, bits, channels, samplesPerSecond), 0);
}

TEST(MediaUtilsTest, ConvertsOnSeveralThreadsAtOnce) {
  const MediaFramePtr source = Frame(VEKColorSpace::RGB24, 64, 64, QByteArray(64 * 64 * 3, 9));
  QList<QFuture<bool>> runs;
  for (int i = 0; i < 4; ++i)
    runs << QtConcurrent::run([source] {
      bool ok = true;
      for (int n = 0; n < 20; ++n) {
        QImage bitmap;
        ok = ok && MediaDataToGdiplusBitmap(source, bitmap) && bitmap.pixel(5, 5) == qRgba(9, 9, 9, 255);
      }
      return ok;
    });
  for (QFuture<bool>& run : runs) EXPECT_TRUE(run.result());
}
