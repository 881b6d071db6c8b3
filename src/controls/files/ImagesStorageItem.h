#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

// A store of named picture streams that pictures can be swapped out into and read back from. The image list view
// gives none to its items, so they keep their pictures in memory; the store stands ready for hosts with many big
// pictures.
class ImageSwapStorage {
 public:
  bool HasStream(const QString& name) const { return m_streams.contains(name); }
  int StreamCount() const { return static_cast<int>(m_streams.size()); }
  // A stream's bytes, empty when it does not exist.
  QByteArray Read(const QString& name) const { return m_streams.value(name); }
  void Write(const QString& name, const QByteArray& data) { m_streams.insert(name, data); }
  bool Remove(const QString& name) { return m_streams.remove(name) > 0; }

 private:
  QHash<QString, QByteArray> m_streams;
};

// The bytes of a holder's stream, or null bytes when the storage is missing or has no such stream.
QByteArray OpenImageStream(const ImageSwapStorage* storage, const QString& name);
// True when the storage deleted the stream.
bool DestroyImageStream(ImageSwapStorage* storage, const QString& name);
// The picture a stream holds, decoded from its first byte; null for empty or undecodable bytes.
QImage BitmapFromStream(const QByteArray& stream);

// The holder of an item's scaled picture. With a storage (reached through the place where its owner keeps it) the
// picture can be swapped out into a stream named after the holder and is loaded back when asked for; replacing or
// destroying the picture deletes that stream.
class ImagesStorageItem {
 public:
  explicit ImagesStorageItem(ImageSwapStorage* const* storage = nullptr) : m_storage(storage) {}
  ~ImagesStorageItem();
  ImagesStorageItem(const ImagesStorageItem&) = delete;
  ImagesStorageItem& operator=(const ImagesStorageItem&) = delete;

  const QImage& GetBitmap();
  void SetBitmap(const QImage& image);
  void Load();
  // Writes the picture into its stream and frees it; false without a storage or a picture.
  bool SwapOut();
  bool HoldsPicture() const { return !m_picture.isNull(); }
  void SetStorage(ImageSwapStorage* const* storage) { m_storage = storage; }
  QString StreamName() const;

 private:
  ImageSwapStorage* Storage() const { return m_storage ? *m_storage : nullptr; }

  ImageSwapStorage* const* m_storage;
  QImage m_picture;
};
