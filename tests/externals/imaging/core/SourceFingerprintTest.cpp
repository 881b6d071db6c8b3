#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include "externals/imaging/core/SourceFingerprint.h"

using vek::editor::SourceFingerprint;

// Stored edits keep the hex SHA-1 of a file's first MiB: whatever computes it must give the same text. The large file
// comes first: a smaller one after it must not hash what is left of it.
TEST(SourceFingerprint, HashesTheFirstMebibyteAsStoredEditsExpect) {
  QTemporaryDir dir;
  for (const int size : {(1 << 20) + 4096, 0, 100}) {
    SCOPED_TRACE(size);
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = char((i * 2654435761u) >> 24);
    const QString path = dir.filePath(QStringLiteral("picture-%1.jpg").arg(size));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), size);
    file.close();
    const SourceFingerprint f = SourceFingerprint::Of(path);
    EXPECT_TRUE(f.IsValid());
    EXPECT_EQ(f.size, size);
    EXPECT_EQ(f.headHash, QCryptographicHash::hash(bytes.left(1 << 20), QCryptographicHash::Sha1).toHex());
  }
  EXPECT_FALSE(SourceFingerprint::Of(dir.filePath(QStringLiteral("missing.jpg"))).IsValid());
}
