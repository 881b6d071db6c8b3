/*
 * Round-trips phone-style JPEGs, which carry a video or a gain map after the picture, through
 * decode and save, then checks that the bytes after the saved picture and the XMP records naming
 * them still agree. SaveAs does each round trip and collects the results in Saved; JpegPictureEnd,
 * tested first, marks where picture stops and trailer begins. The cases then cover trailers that
 * are kept, trailers whose sizes do not add up, formats other than JPEG, and packets held only as
 * text.
 */
#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/ImageEncoder.h"
#include "externals/imaging/codecs/JpegCodec.h"
#include "externals/imaging/codecs/JpegSegments.h"
#include "externals/imaging/codecs/JpegTrailer.h"

#include "MotionPhotoFixture.h"

#include <QTemporaryDir>

using namespace vek;
using namespace fixtures;

namespace {

// One saved file as read back from disk. An empty `after` means either that nothing follows the
// picture or that no picture end was found, as with a PNG.
struct Saved {
  QByteArray bytes;
  QByteArray after;  // what follows its picture
  std::shared_ptr<ImageMetadata> records;
};

// Writes the source, decodes it and saves the result under `name`. Each call overwrites
// source.jpg. The checks are EXPECT because ASSERT cannot be used in a function that returns a
// value, so a failed step does not stop the later ones.
Saved SaveAs(const QTemporaryDir& dir, const QByteArray& source, const QString& name) {
  const QString from = dir.filePath("source.jpg"), to = dir.filePath(name);
  EXPECT_TRUE(WriteBytes(from, source));
  const DecodedImage decoded = DecodeImage(from);
  EXPECT_TRUE(decoded.IsOk());
  // SaveImage is given just the pixels and the decoded info, so a video or record that survives
  // has to travel through that info.
  EXPECT_TRUE(SaveImage(to, decoded.pixels, &decoded.info));
  Saved saved;
  saved.bytes = ReadBytes(to);
  const qint64 end = JpegPictureEnd(saved.bytes);
  if (end >= 0) saved.after = saved.bytes.mid(end);
  saved.records = ImageMetadata::ReadFromFile(to);
  return saved;
}

// XMP arrays count from 1, so entry 1 is the picture and entry 2 the first item after it. A
// missing entry or field reads as an empty string.
QString Field(const Saved& saved, int entry, const char* field) {
  const QString key = QStringLiteral("Xmp.Container.Directory[%1]/Container:Item/Item:%2").arg(entry).arg(field);
  return saved.records->Text(key);
}

// What of a motion photo, a gain map and their records a saved file keeps.
void ExpectOnlyTheVideo(const Saved& saved, const QByteArray& video, const char* why) {
  EXPECT_EQ(saved.after, video) << why;
  // An MPF segment indexes further images by their offsets, so it must not outlive the gain map.
  EXPECT_FALSE(HasMpfSegment(saved.bytes)) << why;
  EXPECT_EQ(saved.records->Text("Xmp.hdrgm.Version"), "") << why;
  // `after` compares raw bytes; this one also needs the saved records to lead a reader to those
  // same bytes.
  EXPECT_EQ(saved.records->GetRecords().motionVideo, video) << why;
}

}  // namespace

TEST(JpegTrailer, APictureEndsAtTheMarkerAfterItsLastScan) {
  // The length is 2 + 16 + 4 = 22 bytes. The trailer has end markers of its own, so searching
  // backwards for the last one would give a wrong end.
  const QByteArray trailer("\xFF\xD9 not part of it \xFF\xD8\xFF\xD9", 22);
  // A progressive picture has several scans, so the end of the first scan is not yet the end of
  // the picture.
  for (const bool progressive : {false, true}) {
    JpegEncodeOptions options;
    options.progressive = progressive;
    QByteArray picture;
    ASSERT_TRUE(EncodeJpeg(Gradient(64, 48), options, picture));
    // A segment may hold the marker in its payload, as an EXIF thumbnail does.
    picture = WithApp1(picture, {QByteArray("Exif\0\0\xFF\xD9\xFF\xD8", 10)});
    EXPECT_EQ(JpegPictureEnd(picture + trailer), picture.size()) << progressive;
    // Dropping the last 2 bytes removes the end marker. The FF D9 in the APP1 payload is still
    // there and must not be taken for it.
    EXPECT_EQ(JpegPictureEnd(picture.left(picture.size() - 2)), -1) << "cut off before its end";
  }
  EXPECT_EQ(JpegPictureEnd("\xFF\xD8\xFF"), -1);
  EXPECT_EQ(JpegPictureEnd("GIF89a"), -1);
}

TEST(JpegTrailer, AMotionPhotosVideoFollowsTheSavedPicture) {
  const QByteArray video = FakeVideo(), gainMap = GainMap();
  const QByteArray camera = "GCamera:MotionPhoto=\"1\" GCamera:MotionPhotoVersion=\"1\" xmp:Rating=\"3\"";
  const QByteArray padded = "Item:Padding=\"8\"", eightBytes = "12345678";
  const QByteArray primary = PrimaryItem(), motion = VideoItem(ItemLength(video.size()));
  // The video is the last thing in the file, so its offset from the end equals its length.
  const QByteArray offset =
      "GCamera:MicroVideo=\"1\" GCamera:MicroVideoOffset=\"" + QByteArray::number(video.size()) + "\"";
  QTemporaryDir dir;
  // The video's records as the phones write them: a directory (with a gain map before the video, with padding after
  // the picture or the video), or the older offset from the file's end. Paddings written are none.
  struct Case {
    const char* name;
    QByteArray xmp;
    QByteArray trailer;
    qsizetype gainMap;
    // Expected padding text: empty where the source entry had none, "0" where it had 8. The 8
    // filler bytes are not saved, so a Padding still at 8 would place the video 8 bytes off.
    const char* primaryPadding;
    const char* videoPadding;
  } cases[] = {
      {"directory", PhoneXmp(camera, Directory({primary, motion})), video, 0, "", ""},
      {"gain map and video",
       PhoneXmp(camera + " hdrgm:Version=\"1.0\"",
                Directory({primary, GainMapItem(gainMap.size()), VideoItem(ItemLength(video.size()) + " " + padded)})),
       gainMap + video + eightBytes, gainMap.size(), "", "0"},
      {"padding after the picture", PhoneXmp(camera, Directory({PrimaryItem(padded), motion})), eightBytes + video, 0,
       "0", ""},
      {"offset", PhoneXmp(offset), video, 0, "", ""},
  };
  for (const Case& c : cases) {
    const Saved saved = SaveAs(dir, PhoneJpeg(c.xmp, c.trailer, c.gainMap), "saved.jpg");
    ExpectOnlyTheVideo(saved, video, c.name);
    // The offset case has neither a directory nor a rating, so the checks below do not apply. Its
    // offset stays right because the video still ends the file.
    if (c.xmp == PhoneXmp(offset)) {
      EXPECT_EQ(saved.records->Text("Xmp.GCamera.MicroVideoOffset"), QString::number(video.size()));
      continue;
    }
    EXPECT_EQ(saved.records->Text("Xmp.xmp.Rating"), "3") << "the other records stay";
    EXPECT_EQ(saved.records->Text("Xmp.GCamera.MotionPhoto"), "1") << c.name;
    EXPECT_EQ(Field(saved, 1, "Semantic"), "Primary") << c.name;
    EXPECT_EQ(Field(saved, 1, "Padding"), c.primaryPadding) << c.name;
    // With a gain map in the source the video was entry 3. It moves up to 2 once the gain map's
    // entry is gone, and entry 3 must then be empty.
    EXPECT_EQ(Field(saved, 2, "Semantic"), "MotionPhoto") << c.name;
    EXPECT_EQ(Field(saved, 2, "Length"), QString::number(video.size())) << c.name;
    EXPECT_EQ(Field(saved, 2, "Padding"), c.videoPadding) << c.name;
    EXPECT_EQ(Field(saved, 3, "Semantic"), "") << c.name;
  }
  // A saved motion photo saved again keeps its video as well.
  const Saved first = SaveAs(dir, PhoneJpeg(cases[1].xmp, cases[1].trailer, gainMap.size()), "first.jpg");
  // The second save starts from records the first one rewrote. Had they not matched the bytes, the
  // video would be dropped here.
  ExpectOnlyTheVideo(SaveAs(dir, first.bytes, "again.jpg"), video, "saved again");
}

TEST(JpegTrailer, ATrailerThatDoesNotAddUpGoesWithItsRecords) {
  const QByteArray video = FakeVideo(), gainMap = GainMap();
  const QByteArray camera = "GCamera:MotionPhoto=\"1\" GCamera:MotionPhotoPresentationTimestampUs=\"5\"";
  // Builds a directory of picture and video, with `more` as the video entry's attributes; an empty
  // `more` leaves its length out.
  const auto withVideo = [&](const QByteArray& more) {
    return PhoneXmp(camera, Directory({PrimaryItem(), VideoItem(more)}));
  };
  QTemporaryDir dir;
  // The named sizes must account for the stored bytes exactly: one too many would start the video
  // inside the picture, one too few leaves a byte unexplained. The 20-digit length does not fit in
  // 64 bits. The gain map's size does add up, but without a video it goes too.
  struct Case {
    const char* name;
    QByteArray xmp;
    QByteArray trailer;
  } cases[] = {
      {"a byte more than stored", withVideo(ItemLength(video.size() + 1)), video},
      {"a byte less than stored", withVideo(ItemLength(video.size() - 1)), video},
      {"no length", withVideo({}), video},
      {"a length that is no count", withVideo("Item:Length=\"-3000\""), video},
      {"a length past any file", withVideo("Item:Length=\"99999999999999999999\""), video},
      {"bytes nobody named after it", withVideo(ItemLength(video.size())), video + "more"},
      {"nothing stored", withVideo(ItemLength(video.size())), {}},
      {"a gain map alone", PhoneXmp("hdrgm:Version=\"1.0\"", Directory({PrimaryItem(), GainMapItem(gainMap.size())})),
       gainMap},
      {"no primary entry first", PhoneXmp(camera, Directory({VideoItem(ItemLength(video.size()))})), video},
      {"an offset past the picture",
       PhoneXmp("GCamera:MicroVideo=\"1\" GCamera:MicroVideoOffset=\"" + QByteArray::number(video.size() + 10) + "\""),
       video},
  };
  for (const Case& c : cases) {
    const Saved saved = SaveAs(dir, PhoneJpeg(c.xmp, c.trailer), "saved.jpg");
    // The file ends where its picture does, so no part of the trailer is left.
    EXPECT_EQ(saved.bytes.size(), JpegPictureEnd(saved.bytes)) << c.name;
    EXPECT_TRUE(saved.records->GetRecords().motionVideo.isEmpty()) << c.name;
    for (const char* key : {"Xmp.Container.Directory", "Xmp.GCamera.MotionPhoto",
                            "Xmp.GCamera.MotionPhotoPresentationTimestampUs", "Xmp.GCamera.MicroVideo",
                            "Xmp.GCamera.MicroVideoOffset", "Xmp.hdrgm.Version"})
      EXPECT_EQ(saved.records->Text(key), "") << c.name << " " << key;
  }
}

TEST(JpegTrailer, OtherFormatsKeepNoTrailerNorItsRecords) {
  const QByteArray video = FakeVideo();
  const QByteArray xmp = PhoneXmp("GCamera:MotionPhoto=\"1\" GCamera:MicroVideoOffset=\"" +
                                      QByteArray::number(video.size()) + "\" hdrgm:Version=\"1.0\" xmp:Rating=\"2\"",
                                  Directory({PrimaryItem(), VideoItem(ItemLength(video.size()))}));
  QTemporaryDir dir;
  for (const char* name : {"saved.png", "saved.tif"}) {
    const Saved saved = SaveAs(dir, PhoneJpeg(xmp, video), QString::fromLatin1(name));
    // There is no JPEG picture end to measure from here, so the start of the video is searched for
    // in the whole file.
    EXPECT_FALSE(saved.bytes.contains(video.left(32))) << name;
    // The rating shows that the XMP itself was saved, so the empty keys below were removed and not
    // lost with the whole packet.
    EXPECT_EQ(saved.records->Text("Xmp.xmp.Rating"), "2") << name;
    for (const char* key : {"Xmp.Container.Directory", "Xmp.GCamera.MotionPhoto", "Xmp.GCamera.MicroVideoOffset",
                            "Xmp.hdrgm.Version"})
      EXPECT_EQ(saved.records->Text(key), "") << name << " " << key;
  }
}

// A main packet exiv2 cannot parse is kept as its text, which cannot be fitted to the saved file: where it names a
// video or a gain map after the picture, it goes.
TEST(JpegTrailer, APacketKeptAsItsTextNamesNoTrailer) {
  const QByteArray video = FakeVideo();
  // Gives the packet two descriptions with different rdf:about values. XMP allows one subject per
  // packet, which is why it cannot be parsed. `packet` is taken by value, so the replacements
  // leave the caller's bytes alone.
  const auto twoSubjects = [](QByteArray packet) {
    return packet.replace("rdf:about=\"\"", "rdf:about=\"one\"")
        .replace("</rdf:RDF>", "<rdf:Description rdf:about=\"other\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
                               " dc:format=\"image/jpeg\"/></rdf:RDF>");
  };
  const QByteArray offset =
      "GCamera:MicroVideo=\"1\" GCamera:MicroVideoOffset=\"" + QByteArray::number(video.size()) + "\"";
  struct Case {
    const char* name;
    QByteArray packet;
    // True just for the burst: it uses the GCamera namespace too, but names nothing after the
    // picture.
    bool kept;
  } cases[] = {
      {"a directory", twoSubjects(PhoneXmp({}, Directory({PrimaryItem(), VideoItem(ItemLength(video.size()))}))),
       false},
      {"an offset", twoSubjects(PhoneXmp(offset)), false},
      {"a gain map", twoSubjects(PhoneXmp("hdrgm:Version=\"1.0\"")), false},
      {"a burst", twoSubjects(PhoneXmp("GCamera:BurstID=\"7\"")), true},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    const Saved saved = SaveAs(dir, PhoneJpeg(c.packet, video), "saved.jpg");
    // A kept packet must come back byte for byte, a dropped one as empty.
    EXPECT_EQ(ReadSavedXmp(dir.filePath("saved.jpg")).main, c.kept ? c.packet : QByteArray()) << c.name;
    // Holds for the burst as well: its packet stays, but no record names the video, so those bytes
    // go.
    EXPECT_EQ(saved.after, "") << c.name;
  }
}
