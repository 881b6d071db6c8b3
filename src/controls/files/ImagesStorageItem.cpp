/*
 * Keeps a picture either in memory or as PNG bytes in a store shared with other holders. SwapOut
 * encodes the picture and frees it; GetBitmap goes through Load, which decodes the stream again
 * when memory holds nothing. Without a store the same calls work on memory alone.
 */
#include "controls/files/ImagesStorageItem.h"

#include <QBuffer>

QByteArray OpenImageStream(const ImageSwapStorage* storage, const QString& name) {
  return storage ? storage->Read(name) : QByteArray();
}

bool DestroyImageStream(ImageSwapStorage* storage, const QString& name) { return storage && storage->Remove(name); }

QImage BitmapFromStream(const QByteArray& stream) {
  if (stream.isEmpty()) return {};
  return QImage::fromData(stream, "PNG");
}

// The store is reached through the owner's pointer even here, so both must still be valid when the
// holder dies.
ImagesStorageItem::~ImagesStorageItem() {
  if (Storage()) DestroyImageStream(Storage(), StreamName());
}

// The name comes from the object's address: it differs between living holders and would no longer
// fit a moved or copied one.
QString ImagesStorageItem::StreamName() const {
  return QStringLiteral("IMG_%1").arg(static_cast<qint64>(reinterpret_cast<quintptr>(this)));
}

void ImagesStorageItem::Load() {
  if (!m_picture.isNull() || !Storage()) return;
  m_picture = BitmapFromStream(OpenImageStream(Storage(), StreamName()));
}

const QImage& ImagesStorageItem::GetBitmap() {
  Load();
  return m_picture;
}

// The old stream goes too; otherwise setting a null image would let the next Load bring the old
// picture back.
void ImagesStorageItem::SetBitmap(const QImage& image) {
  m_picture = QImage();
  if (Storage()) DestroyImageStream(Storage(), StreamName());
  m_picture = image;
}

bool ImagesStorageItem::SwapOut() {
  if (!Storage() || m_picture.isNull()) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // PNG keeps every pixel and the alpha, so the picture comes back exactly.
  if (!m_picture.save(&buffer, "PNG")) return false;
  Storage()->Write(StreamName(), bytes);
  // Freed only after the bytes are stored, so a failed encoding leaves the picture in memory.
  m_picture = QImage();
  return true;
}
