/*
 * Checks that packed skin files unpack unchanged, that damaged archives are refused, and that a
 * folder is packed from what its ini names. The damage tests lay out bodies by hand: a file count,
 * then per file a two-byte name length, the name, a four-byte data length and the data, with the
 * numbers little-endian. Wrapping such a body in a good header makes the failure come from the
 * body alone.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include "platform/skin/StoredSkinArchive.h"

namespace {

// An archive whose body is given as it stands, to build damaged ones.
QByteArray StoredWithBody(const QByteArray& body) {
  // QByteArray(1, 1) is one byte of value 1, the version at index 4 that a test below changes to
  // 2.
  return QByteArrayLiteral("VKSK") + QByteArray(1, 1) + qCompress(body, 1).mid(4);  // qCompress adds a size
}

QByteArray LittleEndian32(quint32 value) {
  QByteArray bytes(4, 0);
  qToLittleEndian(value, bytes.data());
  return bytes;
}

// ASSERT_TRUE needs a void function and ends only this helper, not the test that called it.
void WriteFile(const QString& path, const QByteArray& data) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(data);
}

}  // namespace

TEST(StoredSkinArchive, FilesComeBackAsTheyWent) {
  const QList<StoredSkinFile> files = {
      {"skin.ini", "[PICTURES]\ncount=0\n"}, {"empty.png", {}}, {"bild-ä.png", QByteArray(5000, 'x')}};
  QList<StoredSkinFile> back;
  ASSERT_TRUE(StoredSkinArchive::Unpack(StoredSkinArchive::Pack(files), back));
  ASSERT_EQ(back.size(), files.size());
  for (int i = 0; i < files.size(); ++i) {
    EXPECT_EQ(back[i].Name, files[i].Name);
    EXPECT_EQ(back[i].Data, files[i].Data);
  }
}

TEST(StoredSkinArchive, DamagedArchivesFailCleanly) {
  const QByteArray good = StoredSkinArchive::Pack({{"skin.ini", "[a]\nb=1\n"}, {"p.png", "PNGDATA"}});
  QList<StoredSkinFile> files;
  // Tries each proper prefix, the empty one included; the whole archive is left out because it is
  // valid.
  for (qsizetype cut = 0; cut < good.size(); ++cut)
    EXPECT_FALSE(StoredSkinArchive::Unpack(good.left(cut), files)) << "cut at " << cut;

  QByteArray flipped = good;
  // XOR with a nonzero value is sure to change the byte.
  flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x55);
  EXPECT_FALSE(StoredSkinArchive::Unpack(flipped, files));
  QByteArray otherVersion = good;
  otherVersion[4] = 2;
  EXPECT_FALSE(StoredSkinArchive::Unpack(otherVersion, files));
  EXPECT_FALSE(StoredSkinArchive::Unpack("not a skin at all", files));

  // One file with a name of one byte, "a". The explicit length 2 keeps the zero byte that a plain
  // literal would end at.
  const QByteArray oneFile = LittleEndian32(1) + QByteArray("\x01\x00", 2) + "a";
  // The three bad bodies: 1000 bytes promised with 5 present, a huge count with nothing after it,
  // and bytes left over after the last file.
  EXPECT_FALSE(StoredSkinArchive::Unpack(StoredWithBody(oneFile + LittleEndian32(1000) + "short"), files));
  EXPECT_FALSE(StoredSkinArchive::Unpack(StoredWithBody(LittleEndian32(0xFFFFFFFF)), files));
  EXPECT_FALSE(StoredSkinArchive::Unpack(StoredWithBody(oneFile + LittleEndian32(1) + "xtrailing"), files));
  EXPECT_TRUE(files.isEmpty());
  EXPECT_TRUE(StoredSkinArchive::Unpack(StoredWithBody(oneFile + LittleEndian32(1) + "x"), files));
}

TEST(StoredSkinArchive, UnpackingStopsAtTheSizeCap) {
  const QByteArray body = LittleEndian32(1) + QByteArray("\x01\x00", 2) + "a" + LittleEndian32(300000) +
                         QByteArray(300000, '\0');
  QList<StoredSkinFile> files;
  // The body unpacks to 4 + 2 + 1 + 4 + 300000 = 300011 bytes, above 262144 and below 524288. The
  // zeros compress to very little, so the cap has to apply to the unpacked size.
  EXPECT_FALSE(StoredSkinArchive::Unpack(StoredWithBody(body), files, 256 * 1024));
  EXPECT_TRUE(StoredSkinArchive::Unpack(StoredWithBody(body), files, 512 * 1024));
}

TEST(StoredSkinArchive, PackingAFolderTakesTheIniAndTheFilesItNames) {
  QTemporaryDir dir;
  // Entry 1 is missing and a.png is named twice: the gap is passed over and the file is packed
  // once, after the ini.
  WriteFile(dir.filePath("skin.ini"), "[PICTURES]\ncount=3\n0=a.png\n2=a.png\n[CURSORS]\ncount=1\n0=c.png\n");
  WriteFile(dir.filePath("a.png"), "A");
  WriteFile(dir.filePath("c.png"), "C");
  WriteFile(dir.filePath("unused.png"), "U");
  QByteArray stored;
  ASSERT_TRUE(StoredSkinArchive::PackFolder(dir.path(), "skin.ini", stored));
  QList<StoredSkinFile> files;
  ASSERT_TRUE(StoredSkinArchive::Unpack(stored, files));
  QStringList names;
  for (const StoredSkinFile& f : files) names << f.Name;
  EXPECT_EQ(names, QStringList({"skin.ini", "a.png", "c.png"}));

  QString error;
  WriteFile(dir.filePath("skin.ini"), "[PICTURES]\ncount=1\n0=missing.png\n");
  EXPECT_FALSE(StoredSkinArchive::PackFolder(dir.path(), "skin.ini", stored, &error));
  EXPECT_TRUE(error.contains("missing.png"));
  // A name that leads out of the folder makes packing fail, and so does an ini that does not
  // exist.
  WriteFile(dir.filePath("skin.ini"), "[PICTURES]\ncount=1\n0=../a.png\n");
  EXPECT_FALSE(StoredSkinArchive::PackFolder(dir.path(), "skin.ini", stored, &error));
  EXPECT_FALSE(StoredSkinArchive::PackFolder(dir.path(), "none.ini", stored, &error));
}
