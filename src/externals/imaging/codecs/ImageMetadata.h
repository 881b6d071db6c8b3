#pragma once

// ImageMetadata: the EXIF, IPTC and XMP records of a picture (read and written through exiv2), plus the text
// chunks and comments that only the decoder sees (PNG tEXt, JPEG COM, GIF comment).
//
//   auto meta = vek::ImageMetadata::ReadFromFile(path);     // never null; empty when the file has none
//   meta->Orientation();                                    // 1..8
//   meta->Text("Exif.Photo.ExposureTime");                  // exiv2 key, or a plain text-chunk key
//   meta->CarryOverInto(encodedBytes, newSize, &thumbnail); // carry everything over into a file being saved
//
// Objects are immutable once shared (decoders fill them, then hand out shared_ptr<const>). Reading and writing
// are reentrant: the photo collection reads on worker threads.

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QSize>
#include <QString>
#include <QTransform>

#include <memory>

namespace vek {

// How a saved picture's pixels lie over the upright source's (the source after its orientation): `map` takes a
// point of the source, of size `before`, to the saved picture.
struct PictureGeometry {
  QSize before;
  QTransform map;
};

class ImageMetadata {
 public:
  ImageMetadata();
  ~ImageMetadata();
  ImageMetadata(const ImageMetadata& other);
  ImageMetadata& operator=(const ImageMetadata& other);

  // The file's records; an empty object when exiv2 does not know the container or the records are damaged.
  static std::shared_ptr<ImageMetadata> ReadFromFile(const QString& path);
  // The records of a JPEG APP1 "Exif" payload (with or without the "Exif\0\0" prefix) or a raw TIFF block.
  static std::shared_ptr<ImageMetadata> ReadFromExifBlock(const QByteArray& block);

  bool IsEmpty() const;
  bool HasExif() const;

  // EXIF orientation 1..8 (Exif.Image.Orientation, else Xmp.tiff.Orientation); 1 when absent or out of range.
  int Orientation() const;
  // Resolution in dots per inch from the EXIF/XMP resolution tags; 0 when absent.
  double DpiX() const;
  double DpiY() const;

  // The value of an exiv2 key ("Exif.Image.Model", "Iptc.Application2.Caption", "Xmp.dc.title") as text, or of a
  // text-chunk key added with SetText ("Title", "Comment"). Empty when absent.
  QString Text(const QString& key) const;
  // The value as exiv2 explains it to people ("F2.8", "50.0 mm", "Auto", "+1/3 EV"); empty when absent.
  QString Interpreted(const QString& key) const;
  // EXIF rationals as a fraction "1/125"; empty when absent.
  QString Fraction(const QString& key) const;
  // Numeric value of an exiv2 key; `fallback` when absent or not numeric.
  double Number(const QString& key, double fallback = 0.0) const;

  // Text chunks and comments that the decoder found outside the exiv2 records.
  void SetText(const QString& key, const QString& value);
  QMap<QString, QString> TextChunks() const;
  QString Comment() const;  // JPEG COM / exiv2 comment / "Comment" chunk
  void SetComment(const QString& comment);

  // Carries the records over into the bytes of a picture file just encoded (JPEG, PNG, TIFF; other containers
  // hold no records and succeed unchanged). The orientation becomes 1, the pixel dimensions `size`, the software
  // tag ours; the EXIF thumbnail is rebuilt from `thumbnailSource` when the source had one (dropped without one).
  // With `pixelsInSrgb` (the decode converted the colours to sRGB: through an embedded profile, from a camera's space
  // or a PQ or HLG picture's) the colour space records say sRGB.
  // A PNG's title, author, description and copyright chunks become XMP in a JPEG or TIFF file. XMP past a JPEG's
  // 64 KB moves into its extended packet, the largest properties first; what a container cannot hold (a maker note)
  // is given up, and the rest kept. Given the `geometry` of the saved picture, the regions tagged in the XMP (faces,
  // areas) follow the pixels. A main packet exiv2 cannot parse is kept as it was, and a JPEG keeps a JPEG source's
  // extended XMP, which a PNG or TIFF file takes into its one packet; less what describes pixels that changed
  // (XmpBeside.h). The EXIF block keeps the source's byte order.
  // A JPEG keeps a motion photo's video after its picture; a gain map, which fits the old pixels only, goes, as do the
  // records of anything not written after the picture (JpegTrailer.h).
  // False, with `file` unchanged, when exiv2 cannot write them.
  bool CarryOverInto(QByteArray& file, QSize size, const QImage* thumbnailSource = nullptr,
                     bool pixelsInSrgb = false, const PictureGeometry* geometry = nullptr) const;

  // For the exiv2-aware code of the codecs.
  struct Records;
  const Records& GetRecords() const { return *m_records; }
  Records& GetRecords() { return *m_records; }

 private:
  std::unique_ptr<Records> m_records;
  QMap<QString, QString> m_textChunks;
  QString m_comment;
};

// Sets up exiv2 for use from several threads and silences its console log. Called by every entry point above;
// harmless to call again.
void InitialiseExiv2();

}  // namespace vek
