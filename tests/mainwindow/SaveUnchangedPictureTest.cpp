// Save in the window on a picture with nothing edited, on the real editor engine and real files: the file keeps
// its bytes and its time; an edit still reaches it.

#include "SavingFormHost.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Far in the past, so a rewrite of the file, however quick, shows in its time.
const QDateTime kOldTime = QDateTime::fromSecsSinceEpoch(1'500'000'000);

void AgeFile(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(kOldTime, QFileDevice::FileModificationTime));
}

int MeanGreen(const QString& path) {
  const QImage image = QImageReader(path).read().convertToFormat(QImage::Format_RGB32);
  qint64 sum = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) sum += qGreen(image.pixel(x, y));
  return image.isNull() ? -1 : int(sum / (qint64(image.width()) * image.height()));
}

}  // namespace

TEST(SaveUnchangedPicture, SaveLeavesAnUnchangedJpegAsItWasAndWritesAnEdit) {
  SavingFormHost host;
  const QString photo = host.Picture("photo.jpg");
  AgeFile(photo);
  const QByteArray original = Bytes(photo);
  const int originalGreen = MeanGreen(photo);
  host.Open(photo);

  host.form->actSaveExecute(nullptr);
  EXPECT_EQ(Bytes(photo), original);
  EXPECT_EQ(QFileInfo(photo).lastModified(), kOldTime);

  // Edited and then undone back to the opened picture: still nothing to write.
  host.Brighten();
  host.form->actUndoExecute(nullptr);
  host.Flush();
  host.form->actSaveExecute(nullptr);
  EXPECT_EQ(Bytes(photo), original);
  EXPECT_EQ(QFileInfo(photo).lastModified(), kOldTime);

  host.Brighten();
  host.form->actSaveExecute(nullptr);
  EXPECT_NE(Bytes(photo), original);
  EXPECT_NE(QFileInfo(photo).lastModified(), kOldTime);
  EXPECT_GT(MeanGreen(photo), originalGreen + 10);
  EXPECT_TRUE(host.questions.isEmpty()) << host.questions.join(QLatin1Char('|')).toStdString();
}
