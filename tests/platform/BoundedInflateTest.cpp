/*
 * Checks that UncompressAtMost restores qCompress output up to a ceiling and refuses what is
 * larger, damaged or too short. Each case pairs compressed bytes with a ceiling, and for the
 * accepted ones qUncompress supplies the expected result.
 */
#include "platform/BoundedInflate.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// What qCompress writes, with the length it announces replaced.
QByteArray Announcing(quint32 length, const QByteArray& text) {
  QByteArray compressed = qCompress(text);
  // qCompress keeps the length in its first four bytes, big-endian, so overwriting them leaves the
  // zlib stream behind them intact.
  qToBigEndian(length, compressed.data());
  return compressed;
}

TEST(BoundedInflateTest, GivesBackWhatWasCompressedAndRefusesWhatGrowsPastTheCeiling) {
  // "stroke " is 7 bytes, so 1000 repeats make 7000: a ceiling of exactly that passes and 6999
  // does not.
  const QByteArray text = QByteArray("stroke ").repeated(1000);
  const QByteArray zeros(1 << 20, '\0');
  const struct {
    const char* what;
    QByteArray compressed;
    qint64 ceiling;
    bool read;
  } cases[] = {
      {"as written", qCompress(text), 7000, true},
      {"announced above the ceiling", qCompress(text), 6999, false},
      // qUncompress doubled its buffer from the small announcement until the megabyte fitted.
      {"announces 16 bytes, holds a megabyte", Announcing(16, zeros), 64 * 1024, false},
      {"announces 16 bytes, holds a megabyte, ceiling above it", Announcing(16, zeros), 2 << 20, true},
      {"cut short", qCompress(text).chopped(6), 7000, false},
      {"no stream", QByteArray("\0\0\0\4abcd", 8), 7000, false},
      {"too short for the length", QByteArray("\0\0", 2), 7000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray out("left over");
    const bool read = UncompressAtMost(c.compressed, c.ceiling, out);
    EXPECT_EQ(read, c.read);
    if (read) {
      EXPECT_EQ(out, qUncompress(c.compressed));
    }
  }
}

}  // namespace
