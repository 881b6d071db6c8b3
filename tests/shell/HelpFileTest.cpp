#include "shell/VEKHelp.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Reads what a compiled help file holds without a viewer: the names in its directory and the texts recorded in its
// uncompressed system file.
class CompiledHelp {
 public:
  explicit CompiledHelp(const QByteArray& bytes) : m_bytes(bytes) {
    if (m_bytes.size() < 0x60 || !m_bytes.startsWith("ITSF")) return;
    const qint64 directory = Quad(0x48);
    m_contentOffset = Quad(0x58);
    if (directory < 0 || directory + 0x54 > m_bytes.size() || m_bytes.mid(directory, 4) != "ITSP") return;
    const quint32 chunkSize = Long(directory + 0x10);
    qint32 chunk = qint32(Long(directory + 0x20));
    for (int guard = 0; chunk >= 0 && guard < 1000; ++guard)
      chunk = ReadListingChunk(directory + 0x54, chunkSize, chunk);
  }

  QStringList Names() const { return m_entries.keys(); }

  // A text record of the uncompressed system file: 0 names the contents file, 2 the start page.
  QString SystemText(quint16 wanted) const {
    const QByteArray system = Content(QStringLiteral("/#SYSTEM"));
    for (qsizetype at = 4; at + 4 <= system.size();) {
      const quint16 code = qFromLittleEndian<quint16>(system.constData() + at);
      const quint16 length = qFromLittleEndian<quint16>(system.constData() + at + 2);
      if (code == wanted) return QString::fromUtf8(system.mid(at + 4, length)).section(QChar(0), 0, 0);
      at += 4 + length;
    }
    return {};
  }

 private:
  struct Entry {
    quint64 Section = 0, Offset = 0, Length = 0;
  };
  QByteArray m_bytes;
  qint64 m_contentOffset = 0;
  QMap<QString, Entry> m_entries;

  quint32 Long(qint64 at) const { return qFromLittleEndian<quint32>(m_bytes.constData() + at); }
  qint64 Quad(qint64 at) const { return qFromLittleEndian<qint64>(m_bytes.constData() + at); }

  // A number of seven bits a byte, most significant first, the high bit marking that more follow.
  quint64 Number(qint64& at, qint64 end) const {
    quint64 value = 0;
    while (at < end) {
      const auto byte = quint8(m_bytes[at++]);
      value = (value << 7) | (byte & 0x7f);
      if (!(byte & 0x80)) break;
    }
    return value;
  }

  // Answers the next listing chunk, or -1.
  qint32 ReadListingChunk(qint64 first, quint32 chunkSize, qint32 chunk) {
    const qint64 start = first + qint64(chunk) * chunkSize;
    if (start + chunkSize > m_bytes.size() || m_bytes.mid(start, 4) != "PMGL") return -1;
    const qint64 end = start + chunkSize - Long(start + 4);
    for (qint64 at = start + 0x14; at < end;) {
      const auto nameLength = qint64(Number(at, end));
      const QString name = QString::fromUtf8(m_bytes.mid(at, nameLength));
      at += nameLength;
      Entry entry;
      entry.Section = Number(at, end);
      entry.Offset = Number(at, end);
      entry.Length = Number(at, end);
      m_entries.insert(name, entry);
    }
    return qint32(Long(start + 0x10));
  }

  QByteArray Content(const QString& name) const {
    const auto it = m_entries.constFind(name);
    if (it == m_entries.cend() || it->Section != 0) return {};
    return m_bytes.mid(m_contentOffset + qint64(it->Offset), qint64(it->Length));
  }
};

QString ShippedHelpFile() { return QCoreApplication::applicationDirPath() + "/VEKKandra.chm"; }

// The topic the program names after "::" in the viewer's argument.
QString Topic(VEKHelp::VEKHelpType type, const QString& topic, bool connected) {
  return VEKHelp::HelpArgument(QStringLiteral("x.chm"), type, topic, connected).section(QStringLiteral("::"), 1);
}

TEST(ShippedHelpFileTest, OpensAtAPageTheViewerRendersAndHoldsEveryTopicTheProgramAsksFor) {
  QFile file(ShippedHelpFile());
  if (!file.exists()) GTEST_SKIP() << "built without the CHM compiler";
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const CompiledHelp help(file.readAll());
  const QStringList names = help.Names();
  ASSERT_TRUE(names.contains("/#SYSTEM")) << names.join(' ').toStdString();

  // The viewer opens the file at its start page and decides from the name alone whether a page is HTML; the
  // system's type list also gives ".htm" to XHTML, which the viewer shows as source text.
  const QString start = help.SystemText(2);
  EXPECT_TRUE(start.endsWith(".html")) << start.toStdString();
  EXPECT_TRUE(names.contains('/' + start)) << start.toStdString();

  for (const QString& topic : {Topic(VEKHelp::htOnline, "/VEK-Kandra/index.htm", true),
                               Topic(VEKHelp::htOnline, "/VEK-Kandra/index.htm", false)})
    EXPECT_TRUE(names.contains(topic)) << topic.toStdString() << " among " << names.join(' ').toStdString();
  for (const char* page : {"/VEK-Kandra/browse.html", "/VEK-Kandra/edit.html", "/VEK-Kandra/print.html"})
    EXPECT_TRUE(names.contains(page)) << page;
}

TEST(ShippedHelpFileTest, HasTheTableOfContentsItsPagesSendTheReaderTo) {
  QFile file(ShippedHelpFile());
  if (!file.exists()) GTEST_SKIP() << "built without the CHM compiler";
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const CompiledHelp help(file.readAll());
  const QString contents = help.SystemText(0);
  EXPECT_FALSE(contents.isEmpty());
  EXPECT_TRUE(help.Names().contains('/' + contents)) << contents.toStdString();
}

}  // namespace
