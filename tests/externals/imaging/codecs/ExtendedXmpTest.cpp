#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/ImageEncoder.h"
#include "externals/imaging/codecs/JpegCodec.h"
#include "externals/imaging/codecs/XmpBeside.h"

#include "ImagingFixtures.h"
#include "XmpFixture.h"

#include <QTemporaryDir>

using namespace vek;
using namespace fixtures;

namespace {

// Base64 of bytes that do not repeat, as a phone's depth map or recording would be stored.
QByteArray Base64Noise(int bytes, quint32 seed) {
  QByteArray raw(bytes, Qt::Uninitialized);
  for (char& byte : raw) {
    seed = seed * 1664525u + 1013904223u;
    byte = char(seed >> 24);
  }
  return raw.toBase64();
}

QByteArray Description(const QByteArray& attributes) {
  return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
         "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\""
         " xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\""
         " xmlns:GDepth=\"http://ns.google.com/photos/1.0/depthmap/\""
         " xmlns:GAudio=\"http://ns.google.com/photos/1.0/audio/\" " +
         attributes + "/></rdf:RDF></x:xmpmeta>";
}

QByteArray MainPacket(const QByteArray& attributes) {
  return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>" + Description(attributes) +
         "<?xpacket end=\"w\"?>";
}

// A phone's picture: a main packet naming an extended one that holds a depth map and a recording, the extended
// packet split over pieces stored last first, with a piece of another packet and a cut-off piece among them.
struct PhonePicture {
  QByteArray extended;
  QByteArray guid;
  QByteArray main;
};

PhonePicture Phone(bool withRecording = true) {
  PhonePicture phone;
  phone.extended = Description("GDepth:Data=\"" + Base64Noise(90000, 7) + "\"" +
                               (withRecording ? " GAudio:Data=\"" + Base64Noise(30000, 9) + "\"" : QByteArray()));
  phone.guid = Md5(phone.extended);
  phone.main = MainPacket("xmp:Rating=\"4\" xmpNote:HasExtendedXMP=\"" + phone.guid +
                          "\" GDepth:Format=\"RangeInverse\" GDepth:Mime=\"image/jpeg\" GAudio:Mime=\"audio/mp4\"");
  return phone;
}

// A JPEG of 60 x 40 pixels with `app1` segments after its JFIF header.
QString WriteJpeg(const QTemporaryDir& dir, const QString& name, const std::vector<QByteArray>& app1) {
  QByteArray bytes;
  EXPECT_TRUE(EncodeJpeg(fixtures::Gradient(60, 40), {}, bytes));
  const QString path = dir.filePath(name);
  EXPECT_TRUE(fixtures::WriteBytes(path, WithApp1(bytes, app1)));
  return path;
}

// The pieces of the extended packet, in order, of 60000 bytes.
std::vector<QByteArray> Pieces(const PhonePicture& phone) {
  std::vector<QByteArray> pieces;
  for (int at = 0; at < phone.extended.size(); at += 60000)
    pieces.push_back(Piece(phone.guid, quint32(phone.extended.size()), quint32(at), phone.extended.mid(at, 60000)));
  return pieces;
}

QString WritePhoneJpeg(const QTemporaryDir& dir, const PhonePicture& phone) {
  const std::vector<QByteArray> pieces = Pieces(phone);
  return WriteJpeg(dir, "phone.jpg",
                   {kMainId + phone.main, pieces[2], Piece(QByteArray(32, 'F'), 10, 0, "0123456789"), pieces[1],
                    pieces[0].left(60) /* cut off in its header */, pieces[0]});
}

QString SavedCopy(const QTemporaryDir& dir, const QString& source, const PictureGeometry* geometry = nullptr,
                  const QString& extension = "jpg") {
  const DecodedImage decoded = DecodeImage(source);
  EXPECT_TRUE(decoded.IsOk());
  EncodeOptions options;
  options.geometry = geometry;
  const QString path = dir.filePath("saved." + extension);
  EXPECT_TRUE(SaveImage(path, decoded.pixels, &decoded.info, options));
  return path;
}

}  // namespace

TEST(ExtendedXmp, TravelsThroughAJpegSaveByteForByte) {
  QTemporaryDir dir;
  const PhonePicture phone = Phone();
  const SavedXmp saved = ReadSavedXmp(SavedCopy(dir, WritePhoneJpeg(dir, phone)));
  const auto meta = ImageMetadata::ReadFromFile(dir.filePath("saved.jpg"));
  EXPECT_EQ(meta->Text("Xmp.xmpNote.HasExtendedXMP"), phone.guid);
  EXPECT_EQ(meta->Text("Xmp.xmp.Rating"), "4");
  EXPECT_EQ(saved.pieces.size(), 3u) << "160 KB in segments of at most 64 KB";
  EXPECT_TRUE(saved.piecesFollowMain);
  EXPECT_EQ(ExtendedOf(saved, phone.guid), phone.extended);
}

TEST(ExtendedXmp, PiecesThatDoNotAddUpAreLeftOut) {
  const QByteArray packet = "0123456789abcdefghij";
  const QByteArray guid = Md5(packet);
  const auto piece = [&](quint32 offset, int length, quint32 total = 20) {
    return Piece(guid, total, offset, packet.mid(offset, length));
  };
  QByteArray contradicting = piece(5, 10);
  contradicting[77] = 'X';  // where it overlaps the piece before
  struct Case {
    const char* what;
    std::vector<QByteArray> pieces;
    QByteArray expected;
  } cases[] = {
      {"in order", {piece(0, 8), piece(8, 12)}, packet},
      {"last first, one stored twice", {piece(8, 12), piece(0, 8), piece(8, 12)}, packet},
      {"overlapping alike", {piece(0, 12), piece(8, 12)}, packet},
      {"a piece missing", {piece(0, 8), piece(12, 8)}, ""},
      {"another packet's piece", {piece(0, 8), Piece(Md5("other"), 20, 8, packet.mid(8)), piece(8, 12)}, packet},
      {"only another packet's pieces", {Piece(Md5("other"), 20, 0, packet)}, ""},
      {"a piece claiming another length", {piece(0, 8), piece(8, 12, 30), piece(8, 12)}, packet},
      {"a piece past the end", {piece(0, 20), Piece(guid, 20, 18, "xyz")}, packet},
      {"a piece cut off in its header", {piece(0, 8), piece(8, 12).left(70), piece(8, 12)}, packet},
      {"a piece contradicting the one before", {piece(0, 10), contradicting, piece(10, 10)}, packet},
      {"a length of 4 GB with pieces of a few bytes", {Piece(guid, 0xFFFFFFFFu, 0, packet)}, ""},
      {"nothing stored", {Piece(guid, 0, 0, "")}, ""},
      {"not an extension", {kMainId + packet}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReassembleExtendedXmp(c.pieces, guid), c.expected) << c.what;
  EXPECT_EQ(ReassembleExtendedXmp({piece(0, 20)}, guid.left(31)), "") << "a GUID of the wrong length";
}

// A depth map is a picture of the stored pixels: over pixels that were turned or cropped it would lie, and it goes
// with what describes it in the main packet. What says nothing about the pixels stays, under the GUID of what is
// left. An extended packet left empty goes with its name.
TEST(ExtendedXmp, AChangedPictureKeepsOnlyWhatDoesNotDescribeItsPixels) {
  PictureGeometry cropped{QSize(60, 40), QTransform::fromTranslate(-10, -5)};
  for (const bool withRecording : {true, false}) {
    QTemporaryDir dir;
    const PhonePicture phone = Phone(withRecording);
    const SavedXmp saved = ReadSavedXmp(SavedCopy(dir, WritePhoneJpeg(dir, phone), &cropped));
    const auto meta = ImageMetadata::ReadFromFile(dir.filePath("saved.jpg"));
    EXPECT_FALSE(saved.main.contains("GDepth")) << withRecording;
    EXPECT_TRUE(saved.main.contains("GAudio:Mime")) << withRecording;
    EXPECT_EQ(meta->Text("Xmp.xmp.Rating"), "4") << withRecording;
    const QByteArray guid = meta->Text("Xmp.xmpNote.HasExtendedXMP").toLatin1();
    if (!withRecording) {
      EXPECT_TRUE(saved.pieces.empty());
      EXPECT_EQ(guid, "");
      continue;
    }
    const QByteArray extended = ExtendedOf(saved, guid);
    EXPECT_EQ(guid, Md5(extended));
    EXPECT_FALSE(extended.contains("GDepth:Data"));
    EXPECT_TRUE(extended.contains(Base64Noise(30000, 9))) << "the recording is kept";
  }
}

// The main packet names the GUID of a packet that is not there (its pieces were lost): the saved main packet does
// not name it any more.
TEST(ExtendedXmp, AMissingExtendedPacketIsNotNamed) {
  QTemporaryDir dir;
  const PhonePicture phone = Phone();
  const QString source = WriteJpeg(dir, "phone.jpg", {kMainId + phone.main});
  ASSERT_EQ(ImageMetadata::ReadFromFile(source)->Text("Xmp.xmpNote.HasExtendedXMP"), phone.guid);
  const auto meta = ImageMetadata::ReadFromFile(SavedCopy(dir, source));
  EXPECT_EQ(meta->Text("Xmp.xmpNote.HasExtendedXMP"), "");
  EXPECT_EQ(meta->Text("Xmp.xmp.Rating"), "4");
}

// `packet` without its name of the extended packet `guid`, as an attribute or as an element.
QByteArray Unnamed(QByteArray packet, const QByteArray& guid) {
  return packet.replace(" xmpNote:HasExtendedXMP=\"" + guid + "\"", "")
      .replace("<xmpNote:HasExtendedXMP>" + guid + "</xmpNote:HasExtendedXMP>", "");
}

// exiv2 rejects packets other programs write (two descriptions that name different subjects). Their bytes are kept in
// every container: a JPEG keeps the extended packet they name where it goes along (unchanged pixels), else they lose
// the name; a PNG or TIFF file has the extended packet's descriptions added to them, less the depth map of pixels
// that changed. Bytes that are not XML are not kept, nor a packet that would turn the saved picture (its pixels
// turned upright) or tag regions of pixels that moved.
TEST(ExtendedXmp, AMainPacketExiv2CannotParseIsKeptAsItWas) {
  const PhonePicture phone = Phone();
  const QByteArray twoSubjects = MainPacket("xmpNote:HasExtendedXMP=\"" + phone.guid + "\"")
                                     .replace("rdf:about=\"\"", "rdf:about=\"one\"")
                                     .replace("</rdf:RDF>",
                                              "<rdf:Description rdf:about=\"other\" xmlns:dc=\"http://purl.org/dc/"
                                              "elements/1.1/\" dc:format=\"image/jpeg\"/></rdf:RDF>");
  const QByteArray turned = QByteArray(twoSubjects)
                                .replace("xmpNote:Has", "xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" "
                                                        "tiff:Orientation=\"6\" xmpNote:Has");
  const QByteArray inElement = QByteArray(twoSubjects)
                                   .replace(" xmpNote:HasExtendedXMP=\"" + phone.guid + "\"/>",
                                            ">\n <xmpNote:HasExtendedXMP>" + phone.guid +
                                                "</xmpNote:HasExtendedXMP></rdf:Description>");
  const PictureGeometry cropped{QSize(60, 40), QTransform::fromTranslate(-10, -5)};
  struct Case {
    const char* what;
    QByteArray packet;
    const PictureGeometry* geometry;
    bool kept;
  } cases[] = {
      {"two subjects", twoSubjects, nullptr, true},
      {"two subjects, cropped", twoSubjects, &cropped, true},
      {"named in an element, cropped", inElement, &cropped, true},
      {"cut off", twoSubjects.left(twoSubjects.size() / 2), nullptr, false},
      {"turned", turned, nullptr, true},
      {"turned, cropped", turned, &cropped, false},
  };
  for (const char* extension : {"jpg", "png", "tif"}) {
    for (const Case& c : cases) {
      QTemporaryDir dir;
      std::vector<QByteArray> segments = Pieces(phone);
      segments.insert(segments.begin(), kMainId + c.packet);
      const QString saved = SavedCopy(dir, WriteJpeg(dir, "odd.jpg", segments), c.geometry, extension);
      if (extension != QLatin1String("jpg")) {
        const std::string what = extension + (", " + std::string(c.what));
        const QByteArray packet = ImageMetadata::ReadFromFile(saved)->GetRecords().xmpPacket;
        EXPECT_EQ(fixtures::ReadBytes(saved).contains(packet), true) << what << ": as stored";
        const QByteArray unnamed = Unnamed(c.packet, phone.guid);
        const qsizetype rdfEnd = unnamed.lastIndexOf("</rdf:RDF>");
        EXPECT_EQ(packet.startsWith(unnamed.left(rdfEnd)) && packet.endsWith(unnamed.mid(rdfEnd)), c.kept) << what;
        EXPECT_EQ(packet.contains("GAudio:Data=\"" + Base64Noise(30000, 9) + "\""), c.kept) << what;
        EXPECT_EQ(packet.contains("GDepth:Data=\"" + Base64Noise(90000, 7) + "\""), c.kept && !c.geometry) << what;
        continue;
      }
      const bool extendedGoes = c.kept && !c.geometry;
      const SavedXmp xmp = ReadSavedXmp(saved);
      EXPECT_EQ(xmp.main, !c.kept ? "" : extendedGoes ? c.packet : Unnamed(c.packet, phone.guid)) << c.what;
      EXPECT_EQ(ExtendedOf(xmp, phone.guid), extendedGoes ? phone.extended : QByteArray()) << c.what;
    }
  }
}

// A PNG or TIFF file holds its XMP in one packet, however long: the extended packet's properties join it, and it
// names no extended packet, which such a file cannot carry. Over a cropped picture the depth map goes, as from a JPEG.
TEST(ExtendedXmp, PngAndTiffTakeTheExtendedPacketIntoTheirOne) {
  const PhonePicture phone = Phone();
  const PictureGeometry cropped{QSize(60, 40), QTransform::fromTranslate(-10, -5)};
  for (const char* extension : {"png", "tif"}) {
    for (const PictureGeometry* geometry : {static_cast<const PictureGeometry*>(nullptr), &cropped}) {
      QTemporaryDir dir;
      const auto meta = ImageMetadata::ReadFromFile(SavedCopy(dir, WritePhoneJpeg(dir, phone), geometry, extension));
      const std::string what = extension + std::string(geometry ? ", cropped" : "");
      EXPECT_EQ(meta->Text("Xmp.xmpNote.HasExtendedXMP"), "") << what;
      EXPECT_EQ(meta->Text("Xmp.xmp.Rating"), "4") << what;
      EXPECT_EQ(meta->Text("Xmp.GAudio.Mime"), "audio/mp4") << what;
      EXPECT_EQ(meta->Text("Xmp.GAudio.Data"), Base64Noise(30000, 9)) << what;
      EXPECT_EQ(meta->Text("Xmp.GDepth.Data"), geometry ? "" : Base64Noise(90000, 7)) << what;
      EXPECT_EQ(meta->Text("Xmp.GDepth.Format"), geometry ? "" : "RangeInverse") << what;
    }
  }
}

// The main packet of a phone's picture outgrows its segment: what moves joins the extended packet already there,
// which is named anew. A property that would make the extended packet too long to keep goes.
TEST(ExtendedXmp, WhatMovesJoinsTheExtendedPacketWithinItsBound) {
  InitialiseExiv2();
  const PhonePicture phone = Phone();
  const struct Case {
    const char* what;
    size_t length;
    bool moved;
  } cases[] = {{"70 KB", 70000, true}, {"17 MB", size_t(17) << 20, false}};
  for (const Case& c : cases) {
    Exiv2::XmpData xmp;
    xmp["Xmp.xmp.Rating"] = "4";
    xmp["Xmp.xmp.Label"] = std::string(c.length, 'w');
    xmp["Xmp.xmpNote.HasExtendedXMP"] = phone.guid.toStdString();
    XmpSegments kept{{}, phone.extended, phone.guid};
    FitXmpIntoSegments(xmp, kept);
    std::string main;
    ASSERT_EQ(Exiv2::XmpParser::encode(main, xmp, Exiv2::XmpParser::useCompactFormat), 0) << c.what;
    EXPECT_LE(main.size(), 65000u) << c.what;
    EXPECT_EQ(xmp.findKey(Exiv2::XmpKey("Xmp.xmp.Label")), xmp.end()) << c.what;
    EXPECT_NE(xmp.findKey(Exiv2::XmpKey("Xmp.xmp.Rating")), xmp.end()) << c.what;
    EXPECT_EQ(xmp["Xmp.xmpNote.HasExtendedXMP"].toString(), kept.guid.toStdString()) << c.what;
    EXPECT_EQ(kept.guid, Md5(kept.extended)) << c.what;
    Exiv2::XmpData extended;
    ASSERT_EQ(Exiv2::XmpParser::decode(extended, kept.extended.toStdString()), 0) << c.what;
    EXPECT_EQ(extended["Xmp.GDepth.Data"].toString(), Base64Noise(90000, 7).toStdString()) << c.what;
    EXPECT_EQ(extended.findKey(Exiv2::XmpKey("Xmp.xmp.Label")) != extended.end(), c.moved) << c.what;
    if (!c.moved) {
      EXPECT_EQ(kept.extended, phone.extended) << c.what << ": as it was, under its own name";
    }
  }
}
