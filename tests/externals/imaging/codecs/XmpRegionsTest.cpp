#include "externals/imaging/codecs/ExifRecords.h"
#include "externals/imaging/codecs/JpegCodec.h"
#include "externals/imaging/codecs/XmpRegions.h"
#include "externals/imaging/core/GeometryOps.h"

#include "ImagingFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <string>
#include <vector>

using namespace vek;
using vek::editor::CropStep;
namespace GeometryOps = vek::editor::GeometryOps;

namespace {

constexpr int kWide = 120, kHigh = 80;

// A face and a sign, relative to the 120 x 80 picture from its top-left: the face covers pixels 24..36 x 32..48,
// the sign 90..102 x 20..28.
const QRectF kSign(0.75, 0.25, 0.1, 0.1);
const QRectF kFace(0.2, 0.4, 0.1, 0.2);

void AddStruct(Exiv2::XmpData& xmp, const std::string& key) {
  Exiv2::XmpTextValue value;
  value.setXmpStruct();
  xmp.add(Exiv2::XmpKey(key), &value);
}

void AddBag(Exiv2::XmpData& xmp, const std::string& key) {
  Exiv2::XmpTextValue value;
  value.setXmpArrayType(Exiv2::XmpValue::xaBag);
  xmp.add(Exiv2::XmpKey(key), &value);
}

std::string Number(double value) { return QString::number(value, 'g', 10).toStdString(); }

// The regions tagged in all three vocabularies a catalogue writes, in the order given.
void TagRegions(Exiv2::XmpData& xmp, const std::vector<std::pair<std::string, QRectF>>& regions) {
  AddStruct(xmp, "Xmp.mwg-rs.Regions");
  AddStruct(xmp, "Xmp.mwg-rs.Regions/mwg-rs:AppliedToDimensions");
  xmp["Xmp.mwg-rs.Regions/mwg-rs:AppliedToDimensions/stDim:w"] = std::to_string(kWide);
  xmp["Xmp.mwg-rs.Regions/mwg-rs:AppliedToDimensions/stDim:h"] = std::to_string(kHigh);
  xmp["Xmp.mwg-rs.Regions/mwg-rs:AppliedToDimensions/stDim:unit"] = "pixel";
  AddBag(xmp, "Xmp.mwg-rs.Regions/mwg-rs:RegionList");
  AddStruct(xmp, "Xmp.MP.RegionInfo");
  AddBag(xmp, "Xmp.MP.RegionInfo/MPRI:Regions");
  AddBag(xmp, "Xmp.iptcExt.ImageRegion");
  for (size_t i = 0; i < regions.size(); ++i) {
    const auto& [name, r] = regions[i];
    const std::string mwg = "Xmp.mwg-rs.Regions/mwg-rs:RegionList[" + std::to_string(i + 1) + "]";
    AddStruct(xmp, mwg);
    xmp[mwg + "/mwg-rs:Name"] = name;
    xmp[mwg + "/mwg-rs:Type"] = "Face";
    AddStruct(xmp, mwg + "/mwg-rs:Area");
    xmp[mwg + "/mwg-rs:Area/stArea:x"] = Number(r.center().x());
    xmp[mwg + "/mwg-rs:Area/stArea:y"] = Number(r.center().y());
    xmp[mwg + "/mwg-rs:Area/stArea:w"] = Number(r.width());
    xmp[mwg + "/mwg-rs:Area/stArea:h"] = Number(r.height());
    xmp[mwg + "/mwg-rs:Area/stArea:unit"] = "normalized";
    const std::string mp = "Xmp.MP.RegionInfo/MPRI:Regions[" + std::to_string(i + 1) + "]";
    AddStruct(xmp, mp);
    xmp[mp + "/MPReg:PersonDisplayName"] = name;
    xmp[mp + "/MPReg:Rectangle"] = Number(r.x()) + ", " + Number(r.y()) + ", " + Number(r.width()) + ", " +
                                   Number(r.height());
    const std::string iptc = "Xmp.iptcExt.ImageRegion[" + std::to_string(i + 1) + "]";
    AddStruct(xmp, iptc);
    xmp[iptc + "/Iptc4xmpExt:Name"] = "lang=x-default " + name;
    AddStruct(xmp, iptc + "/Iptc4xmpExt:RegionBoundary");
    const std::string b = iptc + "/Iptc4xmpExt:RegionBoundary/Iptc4xmpExt:";
    xmp[b + "rbShape"] = "rectangle";
    xmp[b + "rbUnit"] = "relative";
    xmp[b + "rbX"] = Number(r.x());
    xmp[b + "rbY"] = Number(r.y());
    xmp[b + "rbW"] = Number(r.width());
    xmp[b + "rbH"] = Number(r.height());
  }
}

// A 120 x 80 JPEG as a catalogue leaves it: the sign tagged first, the face second.
QString TaggedJpeg(const QTemporaryDir& dir) {
  // The fields inside the structures are named with prefixes that XMP read from a file declares. Written from
  // nothing, they are declared by reading a packet that names them.
  Exiv2::XmpData declared;
  Exiv2::XmpParser::decode(declared, "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
                                     "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
                                     "xmlns:Iptc4xmpExt='" + Exiv2::XmpProperties::ns("iptcExt") + "' "
                                     "xmlns:MPRI='" + Exiv2::XmpProperties::ns("MPRI") + "' "
                                     "xmlns:MPReg='" + Exiv2::XmpProperties::ns("MPReg") + "'/>"
                                     "</rdf:RDF></x:xmpmeta>");
  QByteArray bytes;
  EncodeJpeg(fixtures::Gradient(kWide, kHigh), {}, bytes);
  const QString path = dir.filePath("tagged.jpg");
  fixtures::WriteBytes(path, bytes);
  auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
  image->readMetadata();
  Exiv2::XmpData xmp;
  xmp["Xmp.dc.title"] = "lang=x-default Ann at the harbour";
  TagRegions(xmp, {{"Sign", kSign}, {"Ann", kFace}});
  image->setXmpData(xmp);
  image->writeMetadata();
  return path;
}

double Value(const ImageMetadata& meta, const std::string& key) {
  bool ok = false;
  const double value = meta.Text(QString::fromStdString(key)).toDouble(&ok);
  return ok ? value : std::nan("");
}

// The region at `index` (from 1) of each vocabulary, relative and from its top-left.
QRectF WorkingGroupRegion(const ImageMetadata& meta, int index) {
  const std::string area = "Xmp.mwg-rs.Regions/mwg-rs:RegionList[" + std::to_string(index) + "]/mwg-rs:Area/stArea:";
  const double w = Value(meta, area + "w"), h = Value(meta, area + "h");
  return {Value(meta, area + "x") - w / 2, Value(meta, area + "y") - h / 2, w, h};
}

QRectF MpRegion(const ImageMetadata& meta, int index) {
  const QStringList parts =
      meta.Text(QStringLiteral("Xmp.MP.RegionInfo/MPRI:Regions[%1]/MPReg:Rectangle").arg(index)).split(',');
  if (parts.size() != 4) return {};
  return {parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble()};
}

QRectF IptcRegion(const ImageMetadata& meta, int index) {
  const std::string b = "Xmp.iptcExt.ImageRegion[" + std::to_string(index) +
                        "]/Iptc4xmpExt:RegionBoundary/Iptc4xmpExt:";
  return {Value(meta, b + "rbX"), Value(meta, b + "rbY"), Value(meta, b + "rbW"), Value(meta, b + "rbH")};
}

void ExpectNear(const QRectF& actual, const QRectF& expected, double tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x(), expected.x(), tolerance) << what;
  EXPECT_NEAR(actual.y(), expected.y(), tolerance) << what;
  EXPECT_NEAR(actual.width(), expected.width(), tolerance) << what;
  EXPECT_NEAR(actual.height(), expected.height(), tolerance) << what;
}

// Saves the tagged picture's records into a fresh file of the size the geometry gives and reads them back.
std::shared_ptr<ImageMetadata> SavedThrough(const QTemporaryDir& dir, const PictureGeometry& geometry, QSize after) {
  const auto source = ImageMetadata::ReadFromFile(TaggedJpeg(dir));
  QByteArray bytes;
  EncodeJpeg(fixtures::Gradient(after.width(), after.height()), {}, bytes);
  EXPECT_TRUE(source->CarryOverInto(bytes, after, nullptr, false, &geometry));
  const QString path = dir.filePath("saved.jpg");
  fixtures::WriteBytes(path, bytes);
  return ImageMetadata::ReadFromFile(path);
}

struct GeometryCase {
  const char* name;
  PictureGeometry geometry;
  QSize after;
  int regions;   // left in each list
  int face;      // the face's place in them
  QRectF expected;  // the face, relative to the saved picture
};

PictureGeometry Step(const CropStep& crop) {
  return {QSize(kWide, kHigh), GeometryOps::TransformOf(crop, cv::Size(kWide, kHigh))};
}

QSize SizeAfter(const CropStep& crop) {
  const cv::Size after = GeometryOps::SizeAfter(crop, cv::Size(kWide, kHigh));
  return {after.width, after.height};
}

}  // namespace

TEST(XmpRegions, RegionsFollowTheCropTurnOrMirrorOfTheSavedPicture) {
  const CropStep crop{60, 50, 20, 10, 0, false};      // the face at 4..16 x 22..38; the sign outside
  const CropStep edge{60, 80, 30, 0, 0, false};       // cuts through the face: 0..6 of its 24..36 is left
  const CropStep right{0, 0, 0, 0, 90, true};         // a clockwise quarter turn: 80 x 120
  const CropStep half{0, 0, 0, 0, 180, true};
  const QTransform mirror = QTransform::fromScale(-1, 1) * QTransform::fromTranslate(kWide, 0);
  const GeometryCase cases[] = {
      {"crop", Step(crop), SizeAfter(crop), 1, 1, QRectF(4 / 60.0, 22 / 50.0, 12 / 60.0, 16 / 50.0)},
      {"crop through the face", Step(edge), SizeAfter(edge), 1, 1, QRectF(0, 0.4, 6 / 60.0, 0.2)},
      {"quarter turn", Step(right), SizeAfter(right), 2, 2, QRectF(32 / 80.0, 24 / 120.0, 0.2, 0.1)},
      {"half turn", Step(half), SizeAfter(half), 2, 2, QRectF(0.7, 0.4, 0.1, 0.2)},
      {"mirror", {QSize(kWide, kHigh), mirror}, QSize(kWide, kHigh), 2, 2, QRectF(0.7, 0.4, 0.1, 0.2)},
  };
  for (const GeometryCase& c : cases) {
    QTemporaryDir dir;
    const auto saved = SavedThrough(dir, c.geometry, c.after);
    ExpectNear(WorkingGroupRegion(*saved, c.face), c.expected, 1e-5, std::string(c.name) + ": working group");
    ExpectNear(MpRegion(*saved, c.face), c.expected, 1e-5, std::string(c.name) + ": MP");
    ExpectNear(IptcRegion(*saved, c.face), c.expected, 1e-5, std::string(c.name) + ": IPTC");
    const QString name = QStringLiteral("Xmp.mwg-rs.Regions/mwg-rs:RegionList[%1]/mwg-rs:Name").arg(c.face);
    EXPECT_EQ(saved->Text(name), "Ann") << c.name << ": the name stays with its region";
    for (const char* list : {"Xmp.mwg-rs.Regions/mwg-rs:RegionList[%1]/mwg-rs:Type",
                             "Xmp.MP.RegionInfo/MPRI:Regions[%1]/MPReg:PersonDisplayName",
                             "Xmp.iptcExt.ImageRegion[%1]/Iptc4xmpExt:RegionBoundary/Iptc4xmpExt:rbShape"}) {
      EXPECT_FALSE(saved->Text(QString::fromLatin1(list).arg(c.regions)).isEmpty()) << c.name << " " << list;
      EXPECT_TRUE(saved->Text(QString::fromLatin1(list).arg(c.regions + 1)).isEmpty()) << c.name << " " << list;
    }
    EXPECT_EQ(saved->Text("Xmp.mwg-rs.Regions/mwg-rs:AppliedToDimensions/stDim:w").toInt(), c.after.width())
        << c.name;
    EXPECT_EQ(saved->Text("Xmp.mwg-rs.Regions/mwg-rs:AppliedToDimensions/stDim:h").toInt(), c.after.height())
        << c.name;
  }
}

// A turn by an angle enlarges the canvas: the face becomes the box around its turned outline, about the point its
// centre turned to.
TEST(XmpRegions, AFreeTurnGivesTheBoxAroundTheTurnedRegion) {
  const CropStep turn{0, 0, 0, 0, 45, true};
  const QSize after = SizeAfter(turn);
  QTemporaryDir dir;
  const auto saved = SavedThrough(dir, Step(turn), after);
  // The face's centre (30, 40) lies 30 pixels left of the picture's centre; turned clockwise by 45 degrees it lies
  // 21.2 pixels left of and above the new centre. Its 12 x 16 box turned spans (12 + 16) / sqrt(2) both ways.
  const double offset = 30 / std::sqrt(2.0), side = 28 / std::sqrt(2.0);
  const QPointF centre(after.width() / 2.0 - offset, after.height() / 2.0 - offset);
  const QRectF expected(centre.x() - side / 2, centre.y() - side / 2, side, side);
  const QRectF relative(expected.x() / after.width(), expected.y() / after.height(), expected.width() / after.width(),
                        expected.height() / after.height());
  ExpectNear(WorkingGroupRegion(*saved, 2), relative, 0.01, "working group");
  ExpectNear(MpRegion(*saved, 2), relative, 0.01, "MP");
}

// A crop that leaves out every region takes the lists away whole; the rest of the XMP is still there and readable.
TEST(XmpRegions, ACropWithoutAnyRegionDropsTheLists) {
  const CropStep corner{20, 15, 0, 60, 0, false};
  QTemporaryDir dir;
  const auto saved = SavedThrough(dir, Step(corner), SizeAfter(corner));
  EXPECT_EQ(saved->Text("Xmp.dc.title"), "Ann at the harbour");
  const auto& xmp = saved->GetRecords().xmp;
  for (const auto& datum : xmp) {
    EXPECT_EQ(datum.key().find("Xmp.mwg-rs."), std::string::npos) << datum.key();
    EXPECT_EQ(datum.key().find("Xmp.MP."), std::string::npos) << datum.key();
    EXPECT_EQ(datum.key().find("Xmp.iptcExt."), std::string::npos) << datum.key();
  }
}

// Regions in pixels, circles, polygons and points turn with the picture too: a clockwise quarter turn takes the
// pixel (x, y) of the 120 x 80 picture to (80 - y, x).
TEST(XmpRegions, PixelShapesAndPointsTurnWithThePicture) {
  const CropStep right{0, 0, 0, 0, 90, true};
  Exiv2::XmpData xmp;
  const auto region = [](int i) {
    return "Xmp.iptcExt.ImageRegion[" + std::to_string(i) + "]/Iptc4xmpExt:RegionBoundary/Iptc4xmpExt:";
  };
  const std::vector<std::vector<std::pair<std::string, std::string>>> fields = {
      {{"rbShape", "rectangle"}, {"rbUnit", "pixel"}, {"rbX", "24"}, {"rbY", "32"}, {"rbW", "12"}, {"rbH", "16"}},
      {{"rbShape", "circle"}, {"rbUnit", "pixel"}, {"rbX", "30"}, {"rbY", "40"}, {"rbRx", "8"}},
      {{"rbShape", "polygon"}, {"rbUnit", "pixel"}, {"rbVertices[1]/Iptc4xmpExt:rbX", "0"},
       {"rbVertices[1]/Iptc4xmpExt:rbY", "0"}, {"rbVertices[2]/Iptc4xmpExt:rbX", "60"},
       {"rbVertices[2]/Iptc4xmpExt:rbY", "0"}, {"rbVertices[3]/Iptc4xmpExt:rbX", "30"},
       {"rbVertices[3]/Iptc4xmpExt:rbY", "40"}},
  };
  for (size_t i = 0; i < fields.size(); ++i)
    for (const auto& [name, value] : fields[i]) xmp[region(int(i) + 1) + name] = value;
  const std::string point = "Xmp.mwg-rs.Regions/mwg-rs:RegionList[1]/mwg-rs:Area/stArea:";
  xmp[point + "x"] = "0.25";
  xmp[point + "y"] = "0.5";
  xmp[point + "unit"] = "normalized";

  MoveXmpRegions(xmp, Step(right), SizeAfter(right));
  const auto text = [&](const std::string& key) { return xmp[key].toString(); };
  EXPECT_EQ(text(region(1) + "rbX") + " " + text(region(1) + "rbY") + " " + text(region(1) + "rbW") + " " +
                text(region(1) + "rbH"),
            "32 24 16 12");
  EXPECT_EQ(text(region(2) + "rbX") + " " + text(region(2) + "rbY") + " " + text(region(2) + "rbRx"), "40 30 8");
  std::string corners;
  for (int k = 1; k <= 3; ++k)
    corners += text(region(3) + "rbVertices[" + std::to_string(k) + "]/Iptc4xmpExt:rbX") + "," +
               text(region(3) + "rbVertices[" + std::to_string(k) + "]/Iptc4xmpExt:rbY") + " ";
  EXPECT_EQ(corners, "80,0 80,60 40,30 ");
  EXPECT_EQ(text(point + "x") + " " + text(point + "y"), "0.5 0.25");
}
