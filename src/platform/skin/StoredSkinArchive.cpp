/*
 * Packs a skin's files into one byte array and unpacks them again. The array holds a magic, a
 * version byte and a zlib-compressed body: a file count, then for each file its name length, name,
 * data length and data, with little-endian numbers. PackFolder collects the ini text and the files
 * it names and passes them to Pack. Unpack checks the header, inflates up to the caller's limit
 * and parses the body through Reader.
 */
#include "platform/skin/StoredSkinArchive.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <zlib.h>

#include "platform/BoundedInflate.h"
#include "platform/skin/IniText.h"
#include "platform/skin/SkinIniLayout.h"

namespace StoredSkinArchive {
namespace {

const QByteArray kMagic = QByteArrayLiteral("VKSK");
constexpr char kVersion = 1;
constexpr int kMaxNameBytes = 0xFFFF;

// The type argument fixes the field's width in the stored format, so callers spell it out:
// Put<quint16> of 0x0102 appends the bytes 02 01.
template <class T>
void Put(QByteArray& out, T value) {
  char bytes[sizeof(T)];
  qToLittleEndian(value, bytes);
  out.append(bytes, sizeof(T));
}

// Reads little-endian values and byte runs from a buffer, failing (for good) at the first read past its end.
class Reader {
 public:
  // Keeps a reference, so the buffer must outlive the reader.
  explicit Reader(const QByteArray& data) : m_data(data) {}
  template <class T>
  bool Get(T& value) {
    if (m_data.size() - m_pos < qsizetype(sizeof(T))) return false;
    value = qFromLittleEndian<T>(m_data.constData() + m_pos);
    m_pos += sizeof(T);
    return true;
  }
  bool Bytes(qsizetype count, QByteArray& out) {
    // Compares with what is left instead of adding to the position, which could overflow. A 32-bit
    // length that turns negative in a 32-bit qsizetype is refused as well.
    if (count < 0 || m_data.size() - m_pos < count) return false;
    out = m_data.mid(m_pos, count);
    m_pos += count;
    return true;
  }
  bool AtEnd() const { return m_pos == m_data.size(); }

 private:
  const QByteArray& m_data;
  qsizetype m_pos = 0;
};

bool Deflate(const QByteArray& in, QByteArray& out) {
  // The size goes in as the buffer's capacity and comes back as the bytes written, hence the
  // second resize.
  uLongf size = compressBound(uLong(in.size()));
  out.resize(qsizetype(size));
  const int result = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                               reinterpret_cast<const Bytef*>(in.constData()), uLong(in.size()), Z_BEST_COMPRESSION);
  if (result != Z_OK) return false;
  out.resize(qsizetype(size));
  return true;
}

}  // namespace

QByteArray Pack(const QList<StoredSkinFile>& files) {
  QByteArray body;
  Put<quint32>(body, quint32(files.size()));
  for (const StoredSkinFile& file : files) {
    // Cut so that the length always fits its 16-bit field.
    const QByteArray name = file.Name.toUtf8().left(kMaxNameBytes);
    Put<quint16>(body, quint16(name.size()));
    body.append(name);
    Put<quint32>(body, quint32(file.Data.size()));
    body.append(file.Data);
  }
  QByteArray compressed;
  // An empty array signals failure; a successful result has at least the five header bytes.
  if (!Deflate(body, compressed)) return {};
  return kMagic + QByteArray(1, kVersion) + compressed;
}

bool Unpack(const QByteArray& stored, QList<StoredSkinFile>& files, qint64 maxUnpackedSize) {
  files.clear();
  const qsizetype header = kMagic.size() + 1;
  if (stored.size() <= header || !stored.startsWith(kMagic) || stored.at(kMagic.size()) != kVersion) return false;
  QByteArray body;
  if (!InflateAtMost(stored.constData() + header, stored.size() - header, maxUnpackedSize, body)) return false;

  Reader reader(body);
  quint32 count = 0;
  if (!reader.Get(count)) return false;
  QList<StoredSkinFile> read;
  // The count is not used to reserve memory: one larger than the body can hold simply fails at the
  // first missing entry.
  for (quint32 i = 0; i < count; ++i) {
    quint16 nameSize = 0;
    quint32 dataSize = 0;
    QByteArray name, data;
    if (!reader.Get(nameSize) || !reader.Bytes(nameSize, name) || !reader.Get(dataSize) ||
        !reader.Bytes(qsizetype(dataSize), data))
      return false;
    read.append({QString::fromUtf8(name), data});
  }
  // Left-over bytes mean the count and the body disagree, so the whole archive is refused. The
  // caller's list, cleared at the start, stays empty on every failure.
  if (!reader.AtEnd()) return false;
  files = std::move(read);
  return true;
}

bool PackFolder(const QString& folder, const QString& iniName, QByteArray& stored, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  const QDir dir(folder);
  QFile iniFile(dir.filePath(iniName));
  if (!iniFile.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read %1").arg(iniFile.fileName()));
  QList<StoredSkinFile> files{{iniName, iniFile.readAll()}};
  IniText ini;
  ini.SetData(files.first().Data);
  for (const QString& name : SkinIniLayout::ReferencedFiles(ini)) {
    // Tested before the path is built, so a name such as "../x" is never opened; one such name
    // ends the whole packing.
    if (!SkinIniLayout::IsPlainFileName(name)) return fail(QStringLiteral("file name leaves the skin folder: %1").arg(name));
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read %1").arg(file.fileName()));
    files.append({name, file.readAll()});
  }
  stored = Pack(files);
  return !stored.isEmpty() || fail(QStringLiteral("compression failed"));
}

}  // namespace StoredSkinArchive
