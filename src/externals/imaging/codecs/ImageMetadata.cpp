#include "externals/imaging/codecs/ImageMetadata.h"

#include "externals/imaging/codecs/ExifRecords.h"
#include "externals/imaging/codecs/ImageFormats.h"
#include "externals/imaging/codecs/JpegTrailer.h"
#include "externals/imaging/codecs/PngChunks.h"
#include "externals/imaging/codecs/XmpBeside.h"
#include "externals/imaging/codecs/XmpRegions.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QImageWriter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <numeric>
#include <vector>

#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif

namespace vek {
namespace {

std::mutex g_xmpToolkitLock;

void LockXmpToolkit(void* data, bool lock) {
  auto* mutex = static_cast<std::mutex*>(data);
  if (lock) {
    mutex->lock();
  } else {
    mutex->unlock();
  }
}

// Tags that describe how the pixels of the SOURCE file were stored. The new file has its own; copying these would
// describe strips, tiles or profiles that are not there.
bool IsStructureTag(const std::string& key) {
  static const char* const kStructureTags[] = {
      "Exif.Image.NewSubfileType",   "Exif.Image.SubfileType",      "Exif.Image.ImageWidth",
      "Exif.Image.ImageLength",      "Exif.Image.BitsPerSample",    "Exif.Image.Compression",
      "Exif.Image.PhotometricInterpretation", "Exif.Image.FillOrder", "Exif.Image.StripOffsets",
      "Exif.Image.SamplesPerPixel",  "Exif.Image.RowsPerStrip",     "Exif.Image.StripByteCounts",
      "Exif.Image.PlanarConfiguration", "Exif.Image.Predictor",     "Exif.Image.TileWidth",
      "Exif.Image.TileLength",       "Exif.Image.TileOffsets",      "Exif.Image.TileByteCounts",
      "Exif.Image.SubIFDs",          "Exif.Image.ExtraSamples",     "Exif.Image.SampleFormat",
      "Exif.Image.JPEGInterchangeFormat", "Exif.Image.JPEGInterchangeFormatLength",
      "Exif.Image.YCbCrSubSampling", "Exif.Image.InterColorProfile", "Exif.Image.JPEGTables",
      "Exif.Image.CFARepeatPatternDim", "Exif.Image.CFAPattern",    "Exif.Image.DNGPrivateData",
      "Exif.Image.XMLPacket",  // a TIFF's XMP, which goes its own way
  };
  for (const char* tag : kStructureTags)
    if (key == tag) return true;
  // Preview and raw sub-images of camera files.
  return key.rfind("Exif.SubImage", 0) == 0 || key.rfind("Exif.Image2.", 0) == 0 ||
         key.rfind("Exif.Image3.", 0) == 0 || key.rfind("Exif.Thumbnail.", 0) == 0;
}

// A camera DNG's development records (its version, colour matrices, black and white levels, opcodes) describe the
// raw sensor data. Kept in a saved picture they describe pixels that are not there, and tools that go by them take
// the saved TIFF for a DNG. What they say about the shot itself stays.
bool IsRawDevelopmentTag(const Exiv2::Exifdatum& datum) {
  static const char* const kAboutTheShot[] = {"Exif.Image.UniqueCameraModel", "Exif.Image.LocalizedCameraModel",
                                              "Exif.Image.CameraSerialNumber", "Exif.Image.LensInfo",
                                              "Exif.Image.OriginalRawFileName"};
  const Exiv2::ExifKey key(datum.key());
  if (std::strcmp(Exiv2::ExifTags::sectionName(key), "DngTags") != 0) return false;
  return std::none_of(std::begin(kAboutTheShot), std::end(kAboutTheShot),
                      [&](const char* kept) { return datum.key() == kept; });
}

// Pixels decoded through an embedded profile, or brought into sRGB by their reader (a camera file, a PQ or HLG
// picture), are saved as sRGB without a profile. Records that still named the source's space ("uncalibrated") would
// make viewers that read them show the saved file in other colours. A file read without a profile keeps its pixels
// as they were, and so what its records say about them.
void DeclareSrgb(Exiv2::ExifData& exif, Exiv2::XmpData& xmp) {
  if (exif.findKey(Exiv2::ExifKey("Exif.Photo.ColorSpace")) != exif.end()) exif["Exif.Photo.ColorSpace"] = uint16_t(1);
  if (exif.findKey(Exiv2::ExifKey("Exif.Iop.InteroperabilityIndex")) != exif.end())
    exif["Exif.Iop.InteroperabilityIndex"] = "R98";
  if (xmp.findKey(Exiv2::XmpKey("Xmp.exif.ColorSpace")) != xmp.end()) xmp["Xmp.exif.ColorSpace"] = "1";
  auto profileName = xmp.findKey(Exiv2::XmpKey("Xmp.photoshop.ICCProfile"));
  if (profileName != xmp.end()) xmp.erase(profileName);
}

// The saved file is a new version of the picture: its change date is the save's. The dates of the shot stay; the
// sub-seconds and the offset of the old change date go or follow.
void StampChangeDate(Exiv2::ExifData& exif, Exiv2::XmpData& xmp) {
  const QDateTime now = QDateTime::currentDateTime();
  const QDateTime withOffset = now.toOffsetFromUtc(now.offsetFromUtc());
  if (!exif.empty()) {
    exif["Exif.Image.DateTime"] = now.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toStdString();
    auto subSeconds = exif.findKey(Exiv2::ExifKey("Exif.Photo.SubSecTime"));
    if (subSeconds != exif.end()) exif.erase(subSeconds);
    if (exif.findKey(Exiv2::ExifKey("Exif.Photo.OffsetTime")) != exif.end()) {
      const int minutes = now.offsetFromUtc() / 60;
      exif["Exif.Photo.OffsetTime"] = QString::asprintf("%c%02d:%02d", minutes < 0 ? '-' : '+', std::abs(minutes) / 60,
                                                        std::abs(minutes) % 60)
                                          .toStdString();
    }
  }
  if (xmp.findKey(Exiv2::XmpKey("Xmp.xmp.ModifyDate")) != xmp.end())
    xmp["Xmp.xmp.ModifyDate"] = withOffset.toString(Qt::ISODate).toStdString();
}

QString SoftwareName() {
  QString name = QCoreApplication::applicationName();
  if (name.isEmpty()) name = QStringLiteral("VEKKandra");
  const QString version = QCoreApplication::applicationVersion();
  return version.isEmpty() ? name : name + QLatin1Char(' ') + version;
}

QByteArray EncodeExifThumbnail(const QImage& source) {
  QImage small = source.scaled(160, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(85);
  if (!writer.write(small)) return {};
  return bytes;
}

// A PNG's text fields have no place of their own in a JPEG or TIFF file: they go into the XMP properties that mean
// the same, where the records have none of their own, so that a copyright or an author survives a Save As.
void AdoptTextChunks(const QMap<QString, QString>& chunks, Exiv2::XmpData& xmp) {
  static const std::pair<const char*, const char*> kProperties[] = {{"Title", "Xmp.dc.title"},
                                                                    {"Author", "Xmp.dc.creator"},
                                                                    {"Description", "Xmp.dc.description"},
                                                                    {"Copyright", "Xmp.dc.rights"}};
  for (const auto& [chunk, key] : kProperties) {
    const std::string value = chunks.value(QLatin1String(chunk)).toStdString();
    if (value.empty() || xmp.findKey(Exiv2::XmpKey(key)) != xmp.end()) continue;
    Exiv2::Value::AutoPtr typed = Exiv2::Value::create(Exiv2::XmpProperties::propertyType(Exiv2::XmpKey(key)));
    typed->read(typed->typeId() == Exiv2::langAlt ? "lang=x-default " + value : value);
    xmp.add(Exiv2::XmpKey(key), typed.get());
  }
}

// The records as a TIFF block, as they stand in a JPEG's APP1 segment or a PNG's eXIf chunk.
QByteArray EncodedExif(const Exiv2::ExifData& exif, Exiv2::ByteOrder order) {
  Exiv2::Blob blob;
  try {
    Exiv2::ExifParser::encode(blob, nullptr, 0, order == Exiv2::invalidByteOrder ? Exiv2::littleEndian : order, exif);
  } catch (...) {
    return {};
  }
  return QByteArray(reinterpret_cast<const char*>(blob.data()), int(blob.size()));
}

void EraseMakerNotes(Exiv2::ExifData& exif) {
  for (auto it = exif.begin(); it != exif.end();) {
    it = it->key() == "Exif.Photo.MakerNote" || Exiv2::ExifTags::isMakerGroup(it->groupName()) ? exif.erase(it)
                                                                                               : std::next(it);
  }
}

bool CanWrite(const Exiv2::Image& image, Exiv2::MetadataId id) {
  const Exiv2::AccessMode mode = image.checkMode(id);
  return mode == Exiv2::amWrite || mode == Exiv2::amReadWrite;
}

double ResolutionFromExif(const Exiv2::ExifData& exif, const char* key) {
  auto it = exif.findKey(Exiv2::ExifKey(key));
  if (it == exif.end() || it->count() == 0) return 0.0;
  const Exiv2::Rational r = it->toRational(0);
  if (r.second == 0 || r.first <= 0) return 0.0;
  double value = double(r.first) / double(r.second);
  auto unit = exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"));
  if (unit != exif.end() && unit->count() > 0 && unit->toLong(0) == 3) value *= 2.54;  // per centimetre
  return value;
}

template <typename Data, typename Key>
QString DatumText(const Data& data, const std::string& key) {
  auto it = data.findKey(Key(key));
  if (it == data.end()) return {};
  return QString::fromStdString(it->toString()).trimmed();
}

}  // namespace

void InitialiseExiv2() {
  static std::once_flag once;
  std::call_once(once, [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize(LockXmpToolkit, &g_xmpToolkitLock);
    // exiv2 knows the namespace of the name of a JPEG's extended packet only once a file has declared it.
    Exiv2::XmpProperties::registerNs("http://ns.adobe.com/xmp/note/", "xmpNote");
  });
}

ImageMetadata::ImageMetadata() : m_records(std::make_unique<Records>()) {}
ImageMetadata::~ImageMetadata() = default;
ImageMetadata::ImageMetadata(const ImageMetadata& other)
    : m_records(std::make_unique<Records>(*other.m_records)),
      m_textChunks(other.m_textChunks),
      m_comment(other.m_comment) {}
ImageMetadata& ImageMetadata::operator=(const ImageMetadata& other) {
  if (this != &other) {
    *m_records = *other.m_records;
    m_textChunks = other.m_textChunks;
    m_comment = other.m_comment;
  }
  return *this;
}

std::shared_ptr<ImageMetadata> ImageMetadata::ReadFromFile(const QString& path) {
  InitialiseExiv2();
  auto meta = std::make_shared<ImageMetadata>();
  if (!IsRegularFile(path)) return meta;
  try {
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString(), false);
    if (!image.get()) return meta;
    image->readMetadata();
    meta->m_records->exif = image->exifData();
    meta->m_records->iptc = image->iptcData();
    meta->m_records->xmp = image->xmpData();
    meta->m_comment = QString::fromStdString(image->comment()).trimmed();
    meta->m_records->hadExifThumbnail = Exiv2::ExifThumbC(meta->m_records->exif).copy().size_ > 0;
    meta->m_records->exifByteOrder = image->byteOrder();
    ReadXmpBeside(path, image->xmpPacket(), *meta->m_records);
    if (image->mimeType() == "image/jpeg") ReadJpegTrailer(path, *meta->m_records);
  } catch (...) {
    // Unknown container or damaged records: the picture is still usable without them.
    return std::make_shared<ImageMetadata>();
  }
  return meta;
}

std::shared_ptr<ImageMetadata> ImageMetadata::ReadFromExifBlock(const QByteArray& block) {
  InitialiseExiv2();
  auto meta = std::make_shared<ImageMetadata>();
  QByteArray tiff = block;
  if (tiff.startsWith(QByteArray("Exif\0\0", 6))) tiff.remove(0, 6);
  if (tiff.size() < 8) return meta;
  try {
    meta->m_records->exifByteOrder = Exiv2::ExifParser::decode(
        meta->m_records->exif, reinterpret_cast<const Exiv2::byte*>(tiff.constData()), uint32_t(tiff.size()));
  } catch (...) {
    return std::make_shared<ImageMetadata>();
  }
  return meta;
}

bool ImageMetadata::IsEmpty() const {
  return m_records->exif.empty() && m_records->iptc.empty() && m_records->xmp.empty() &&
         m_records->xmpPacket.isEmpty() && m_textChunks.isEmpty() && m_comment.isEmpty();
}

bool ImageMetadata::HasExif() const { return !m_records->exif.empty(); }

int ImageMetadata::Orientation() const {
  // The tag may hold any number a file stores (a float, a huge rational, NaN): only 0..8 is converted, the rest
  // counts as out of range.
  const auto whole = [](double number) { return number > -1.0 && number < 9.0 ? int(number) : -1; };
  int value = whole(Number(QStringLiteral("Exif.Image.Orientation"), 0.0));
  if (value == 0) value = whole(Number(QStringLiteral("Xmp.tiff.Orientation"), 1.0));
  return value >= 1 && value <= 8 ? value : 1;
}

double ImageMetadata::DpiX() const {
  try {
    return ResolutionFromExif(m_records->exif, "Exif.Image.XResolution");
  } catch (...) {
    return 0.0;
  }
}

double ImageMetadata::DpiY() const {
  try {
    return ResolutionFromExif(m_records->exif, "Exif.Image.YResolution");
  } catch (...) {
    return 0.0;
  }
}

QString ImageMetadata::Text(const QString& key) const {
  const std::string k = key.toStdString();
  try {
    if (key.startsWith(QLatin1String("Exif."))) return DatumText<Exiv2::ExifData, Exiv2::ExifKey>(m_records->exif, k);
    if (key.startsWith(QLatin1String("Iptc."))) return DatumText<Exiv2::IptcData, Exiv2::IptcKey>(m_records->iptc, k);
    if (key.startsWith(QLatin1String("Xmp."))) {
      auto it = m_records->xmp.findKey(Exiv2::XmpKey(k));
      if (it == m_records->xmp.end()) return {};
      // Language alternatives print every language; the default one is what people typed.
      if (it->typeId() == Exiv2::langAlt) return QString::fromStdString(it->toString(0)).trimmed();
      return QString::fromStdString(it->toString()).trimmed();
    }
  } catch (...) {
    return {};
  }
  return m_textChunks.value(key);
}

QString ImageMetadata::Interpreted(const QString& key) const {
  try {
    if (key.startsWith(QLatin1String("Exif."))) {
      auto it = m_records->exif.findKey(Exiv2::ExifKey(key.toStdString()));
      if (it != m_records->exif.end()) return QString::fromStdString(it->print(&m_records->exif)).trimmed();
    }
  } catch (...) {
    return {};
  }
  return Text(key);
}

QString ImageMetadata::Fraction(const QString& key) const {
  try {
    auto it = m_records->exif.findKey(Exiv2::ExifKey(key.toStdString()));
    if (it == m_records->exif.end() || it->count() == 0) return {};
    const Exiv2::Rational r = it->toRational(0);
    if (r.second == 0) return {};
    // In 64 bits: the smallest int has no negation (nor a gcd with itself) in 32.
    qint64 numerator = r.first, denominator = r.second;
    const qint64 divisor = std::gcd(numerator, denominator);
    if (divisor > 1) numerator /= divisor, denominator /= divisor;
    if (denominator < 0) numerator = -numerator, denominator = -denominator;
    if (denominator == 1) return QString::number(numerator);
    return QStringLiteral("%1/%2").arg(numerator).arg(denominator);
  } catch (...) {
    return {};
  }
}

double ImageMetadata::Number(const QString& key, double fallback) const {
  const std::string k = key.toStdString();
  try {
    if (key.startsWith(QLatin1String("Exif."))) {
      auto it = m_records->exif.findKey(Exiv2::ExifKey(k));
      if (it != m_records->exif.end() && it->count() > 0) return double(it->toFloat(0));
    } else if (key.startsWith(QLatin1String("Xmp."))) {
      auto it = m_records->xmp.findKey(Exiv2::XmpKey(k));
      if (it != m_records->xmp.end() && it->count() > 0) return double(it->toFloat(0));
    } else if (key.startsWith(QLatin1String("Iptc."))) {
      auto it = m_records->iptc.findKey(Exiv2::IptcKey(k));
      if (it != m_records->iptc.end() && it->count() > 0) return double(it->toFloat(0));
    }
  } catch (...) {
  }
  return fallback;
}

void ImageMetadata::SetText(const QString& key, const QString& value) { m_textChunks.insert(key, value); }
QMap<QString, QString> ImageMetadata::TextChunks() const { return m_textChunks; }

QString ImageMetadata::Comment() const {
  if (!m_comment.isEmpty()) return m_comment;
  return m_textChunks.value(QStringLiteral("Comment"));
}

void ImageMetadata::SetComment(const QString& comment) { m_comment = comment; }

bool ImageMetadata::CarryOverInto(QByteArray& file, QSize size, const QImage* thumbnailSource, bool pixelsInSrgb,
                                  const PictureGeometry* geometry) const {
  if (IsEmpty() || file.isEmpty()) return true;
  InitialiseExiv2();
  Exiv2::ExifData exif = m_records->exif;
  Exiv2::XmpData xmp = m_records->xmp;
  try {
    for (auto it = exif.begin(); it != exif.end();)
      it = IsStructureTag(it->key()) || IsRawDevelopmentTag(*it) ? exif.erase(it) : std::next(it);
    if (!exif.empty()) {
      exif["Exif.Image.Orientation"] = uint16_t(1);
      exif["Exif.Photo.PixelXDimension"] = uint32_t(size.width());
      exif["Exif.Photo.PixelYDimension"] = uint32_t(size.height());
      exif["Exif.Image.Software"] = SoftwareName().toStdString();
      Exiv2::ExifThumb thumb(exif);
      thumb.erase();
      if (m_records->hadExifThumbnail && thumbnailSource && !thumbnailSource->isNull()) {
        const QByteArray jpeg = EncodeExifThumbnail(*thumbnailSource);
        // Its directory needs a resolution of its own: readers that check the file call it broken without one.
        if (!jpeg.isEmpty())
          thumb.setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), long(jpeg.size()),
                                 Exiv2::URational(72, 1), Exiv2::URational(72, 1), 2);
      }
    }
    for (const char* key : {"Xmp.tiff.ImageWidth", "Xmp.tiff.ImageLength", "Xmp.exif.PixelXDimension",
                            "Xmp.exif.PixelYDimension"}) {
      auto it = xmp.findKey(Exiv2::XmpKey(key));
      if (it != xmp.end()) xmp.erase(it);
    }
    if (xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation")) != xmp.end()) xmp["Xmp.tiff.Orientation"] = "1";
    if (pixelsInSrgb) DeclareSrgb(exif, xmp);
    if (geometry) MoveXmpRegions(xmp, *geometry, size);
    StampChangeDate(exif, xmp);

    auto image =
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(file.constData()), long(file.size()));
    if (!image.get() || !image->good()) return false;
    image->readMetadata();
    // Only containers that hold these records get them; the rest keep their bytes as encoded.
    if (!CanWrite(*image, Exiv2::mdExif)) return true;
    // In a TIFF file the thumbnail's directory would be a second page without the fields a page needs.
    if (image->mimeType() == "image/tiff") Exiv2::ExifThumb(exif).erase();
    const bool jpeg = image->mimeType() == "image/jpeg";
    const bool samePixels =
        Orientation() == 1 && (!geometry || (geometry->map.isIdentity() && geometry->before == size));
    XmpSegments kept;
    if (jpeg) kept = KeepXmpSegments(*m_records, xmp, samePixels, geometry, size);
    else kept.mainPacket = KeepXmpWhole(*m_records, xmp, samePixels, geometry, size);
    // A packet kept as its bytes takes the place of the one exiv2 would write: the text chunks find none to go into.
    if (image->mimeType() != "image/png" && kept.mainPacket.isEmpty()) AdoptTextChunks(m_textChunks, xmp);
    const QByteArray trailer = FitTrailerRecords(*m_records, xmp, jpeg);
    if (jpeg) FitXmpIntoSegments(xmp, kept);
    // Maker notes exiv2 does not know keep the byte order of the block they came in.
    if (image->mimeType() != "image/tiff" && m_records->exifByteOrder != Exiv2::invalidByteOrder)
      image->setByteOrder(m_records->exifByteOrder);
    Exiv2::IptcData iptc = m_records->iptc;
    // A maker note can push the EXIF block past what the container allows, and a record exiv2 cannot write fails
    // the whole write: each failure gives up the least valued record left, and the rest is still kept.
    // A JPEG's packets kept as bytes go in by hand once exiv2 is done; a PNG's or TIFF's goes through exiv2.
    const auto clearXmp = [&] {
      xmp.clear();
      if (!jpeg) kept.mainPacket.clear();
    };
    const std::function<void()> giveUp[] = {[&] { EraseMakerNotes(exif); }, clearXmp, [&] { iptc.clear(); }};
    for (size_t attempt = 0;; ++attempt) {
      try {
        image->setExifData(exif);
        if (CanWrite(*image, Exiv2::mdIptc)) image->setIptcData(iptc);
        if (CanWrite(*image, Exiv2::mdXmp) && !jpeg && !kept.mainPacket.isEmpty()) {
          PutUnparsedXmp(*image, kept.mainPacket);
        } else if (CanWrite(*image, Exiv2::mdXmp)) {
          image->writeXmpFromPacket(false);
          image->setXmpData(xmp);
        }
        if (!m_comment.isEmpty() && CanWrite(*image, Exiv2::mdComment)) image->setComment(m_comment.toStdString());
        image->writeMetadata();
        break;
      } catch (...) {
        if (attempt == std::size(giveUp)) throw;
        giveUp[attempt]();
      }
    }
    Exiv2::BasicIo& io = image->io();
    if (io.open() != 0) return false;
    const long length = io.size();
    QByteArray result(int(length), Qt::Uninitialized);
    const long read = io.read(reinterpret_cast<Exiv2::byte*>(result.data()), length);
    io.close();
    if (read != length || length <= 0) return false;
    if (image->mimeType() == "image/png" && !exif.empty())
      PutPngExifChunk(result, EncodedExif(exif, m_records->exifByteOrder));
    if (jpeg) PutXmpSegments(result, kept, xmp);
    if (jpeg) AppendJpegTrailer(result, trailer, xmp);
    file = result;
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace vek
