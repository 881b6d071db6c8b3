#include <gtest/gtest.h>

#include <QFile>

#include "EngineFixture.h"
#include "externals/imaging/codecs/JpegCodec.h"
#include "externals/imaging/core/CodecBridge.h"

using namespace vek::editor;

// A quick picture decoded ahead of its open serves the open only while it still is the file's picture at the size
// the open asks for. An 800 x 600 JPEG prefetched for 400 pixels decodes at 1/2; decoded for 100 it would be 1/8,
// so the size of what comes back tells where it came from.
class PreviewPrefetchTest : public EngineTest {
 protected:
  QString WriteJpeg(const QString& name, int w, int h) {
    QByteArray bytes;
    EXPECT_TRUE(vek::EncodeJpeg(Picture(w, h), {95, false, false}, bytes));
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    return Path(name);
  }

  static cv::Size Preview(const QString& path, int side) {
    PictureSource out;
    bool whole = false;
    EXPECT_EQ(CodecBridge::DecodePreview(path, side, out, whole), DecodeResult::Ok);
    return out.linear.size();
  }
};

TEST_F(PreviewPrefetchTest, ServesTheNextPreviewOfTheSameUnchangedFileAtMostItsSize) {
  const QString path = WriteJpeg(QStringLiteral("last.jpg"), 800, 600);
  CodecBridge::PrefetchPreview(path, 400);
  EXPECT_EQ(Preview(path, 100), cv::Size(400, 300));
  EXPECT_EQ(Preview(path, 100), cv::Size(100, 75)) << "a prefetch serves one preview";

  CodecBridge::PrefetchPreview(path, 100);
  EXPECT_EQ(Preview(path, 400), cv::Size(400, 300)) << "too small a prefetch is decoded again";
}

// The prefetch brings the file's fingerprint with its picture; a preview decoded on the spot brings none.
TEST_F(PreviewPrefetchTest, APrefetchedPreviewBringsTheFilesFingerprint) {
  const QString path = WriteJpeg(QStringLiteral("last.jpg"), 800, 600);
  EXPECT_FALSE(CodecBridge::IsPrefetched(path));
  CodecBridge::PrefetchPreview(path, 400);
  EXPECT_TRUE(CodecBridge::IsPrefetched(path));
  PictureSource out;
  bool whole = false;
  std::optional<SourceFingerprint> fingerprint;
  ASSERT_EQ(CodecBridge::DecodePreview(path, 100, out, whole, {}, &fingerprint), DecodeResult::Ok);
  ASSERT_TRUE(fingerprint.has_value());
  const SourceFingerprint expected = SourceFingerprint::Of(path);
  EXPECT_EQ(fingerprint->headHash, expected.headHash);
  EXPECT_EQ(fingerprint->size, expected.size);
  EXPECT_FALSE(CodecBridge::IsPrefetched(path));

  fingerprint.reset();
  ASSERT_EQ(CodecBridge::DecodePreview(path, 100, out, whole, {}, &fingerprint), DecodeResult::Ok);
  EXPECT_FALSE(fingerprint.has_value());
}

TEST_F(PreviewPrefetchTest, AChangedOrAnotherFileIsDecodedItself) {
  const QString path = WriteJpeg(QStringLiteral("last.jpg"), 800, 600);
  const QString other = WriteJpeg(QStringLiteral("other.jpg"), 800, 600);
  CodecBridge::PrefetchPreview(path, 400);
  WriteJpeg(QStringLiteral("last.jpg"), 1600, 1200);
  EXPECT_EQ(Preview(path, 100), cv::Size(200, 150));

  CodecBridge::PrefetchPreview(path, 400);
  EXPECT_EQ(Preview(other, 100), cv::Size(100, 75));
  EXPECT_EQ(Preview(path, 100), cv::Size(200, 150)) << "the open of another file used the prefetch up";
}
