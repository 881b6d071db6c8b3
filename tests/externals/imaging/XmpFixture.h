#pragma once

// JPEG files with XMP segments built by hand, and what a saved JPEG holds of them, read without our reader.

#include <QByteArray>
#include <QCryptographicHash>
#include <QtEndian>

#include <vector>

#include "ImagingFixtures.h"

namespace fixtures {

inline const QByteArray kMainId("http://ns.adobe.com/xap/1.0/", 29);
inline const QByteArray kExtensionId("http://ns.adobe.com/xmp/extension/", 35);

inline QByteArray Segment(const QByteArray& payload) {
  QByteArray bytes("\xFF\xE1\0\0", 4);
  qToBigEndian(quint16(payload.size() + 2), bytes.data() + 2);
  return bytes + payload;
}

inline QByteArray Piece(const QByteArray& guid, quint32 total, quint32 offset, const QByteArray& data) {
  QByteArray numbers(8, '\0');
  qToBigEndian(total, numbers.data());
  qToBigEndian(offset, numbers.data() + 4);
  return kExtensionId + guid + numbers + data;
}

inline QByteArray Md5(const QByteArray& packet) {
  return QCryptographicHash::hash(packet, QCryptographicHash::Md5).toHex().toUpper();
}

// `jpeg` with APP1 segments of `payloads` after its JFIF header (or its start).
inline QByteArray WithApp1(QByteArray jpeg, const std::vector<QByteArray>& payloads) {
  QByteArray segments;
  for (const QByteArray& payload : payloads) segments += Segment(payload);
  const bool jfif = jpeg.size() > 6 && uchar(jpeg[3]) == 0xE0;
  jpeg.insert(jfif ? 4 + qFromBigEndian<quint16>(jpeg.constData() + 4) : 2, segments);
  return jpeg;
}

// The APP1 payloads of a JPEG file up to its first scan.
inline std::vector<QByteArray> App1Payloads(const QByteArray& jpeg) {
  std::vector<QByteArray> payloads;
  for (qsizetype at = 2; at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF && uchar(jpeg[at + 1]) != 0xDA;) {
    const qsizetype length = qFromBigEndian<quint16>(jpeg.constData() + at + 2);
    if (uchar(jpeg[at + 1]) == 0xE1) payloads.push_back(jpeg.mid(at + 4, length - 2));
    at += 2 + length;
  }
  return payloads;
}

// What a saved JPEG holds of the XMP: its main packet, and its extension pieces in the order stored.
struct SavedXmp {
  QByteArray main;
  std::vector<QByteArray> pieces;
  bool piecesFollowMain = true;
};

inline SavedXmp ReadSavedXmp(const QString& path) {
  SavedXmp saved;
  for (const QByteArray& payload : App1Payloads(fixtures::ReadBytes(path))) {
    if (payload.startsWith(kMainId)) saved.main = payload.mid(kMainId.size());
    if (!payload.startsWith(kExtensionId)) continue;
    saved.piecesFollowMain = saved.piecesFollowMain && !saved.main.isEmpty();
    saved.pieces.push_back(payload);
  }
  return saved;
}

// The extended packet as the saved pieces hold it, stored in order under one GUID and length; empty otherwise.
inline QByteArray ExtendedOf(const SavedXmp& saved, const QByteArray& guid) {
  QByteArray packet;
  for (const QByteArray& piece : saved.pieces) {
    if (piece.mid(35, 32) != guid || qFromBigEndian<quint32>(piece.constData() + 71) != quint32(packet.size()))
      return {};
    packet += piece.mid(75);
  }
  if (!saved.pieces.empty() && qFromBigEndian<quint32>(saved.pieces[0].constData() + 67) != quint32(packet.size()))
    return {};
  return packet;
}

}  // namespace fixtures
