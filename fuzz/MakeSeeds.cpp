// Writes a small starting corpus for the fuzz targets: one picture per format in the variants our encoders make,
// plus vector metafiles, stored edits, watermark descriptions and XML documents as the program saves them.
// Usage: fuzz_seeds <folder>  (creates <folder>/<format>/...)

#include "FuzzStoredEdit.h"
#include "externals/imaging/codecs/FormatWriters.h"
#include "externals/imaging/core/EditStateFile.h"
#include "externals/imaging/core/ParameterTable.h"
#include "shell/XMLWrapper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

QImage Picture(int width, int height, bool alpha) {
  QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgba(x * 20, y * 30, (x ^ y) * 10, alpha ? x * 25 : 255));
  return image;
}

void Le16(QByteArray& b, int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void Le32(QByteArray& b, quint32 v) { Le16(b, int(v & 0xFFFF)), Le16(b, int(v >> 16)); }

QByteArray EmfRecord(quint32 type, std::initializer_list<qint32> values) {
  QByteArray r;
  Le32(r, type);
  Le32(r, quint32(8 + 4 * values.size()));
  for (qint32 v : values) Le32(r, quint32(v));
  return r;
}

QByteArray VectorEmf() {
  QByteArray header;
  Le32(header, 1);
  Le32(header, 88);
  for (qint32 v : {0, 0, 99, 99, 0, 0, 2645, 2645, 0x464D4520, 0x10000, 0, 0}) Le32(header, quint32(v));
  Le16(header, 4), Le16(header, 0);
  for (qint32 v : {0, 0, 0, 960, 960, 254, 254}) Le32(header, quint32(v));
  return header + EmfRecord(39, {1, 0, 0x0000FF, 0}) + EmfRecord(37, {1}) + EmfRecord(43, {0, 0, 50, 100}) +
         EmfRecord(38, {2, 0, 6, 0, 0xFF0000}) + EmfRecord(37, {2}) + EmfRecord(27, {60, 50}) +
         EmfRecord(54, {95, 50}) + EmfRecord(3, {0, 0, 9, 9, 3, 1, 1, 8, 1, 4, 8}) + EmfRecord(14, {0, 16, 20});
}

QByteArray WmfRecord(int function, std::initializer_list<int> parameters) {
  QByteArray r;
  Le32(r, quint32(3 + parameters.size()));
  Le16(r, function);
  for (int p : parameters) Le16(r, p);
  return r;
}

QByteArray VectorWmf() {
  const QByteArray body = WmfRecord(0x020B, {0, 0}) + WmfRecord(0x020C, {100, 200}) +
                          WmfRecord(0x02FC, {0, 0xFF00, 0, 0}) + WmfRecord(0x012D, {0}) +
                          WmfRecord(0x041B, {100, 100, 0, 0}) + WmfRecord(0x0324, {3, 0, 0, 50, 90, 150, 10}) +
                          WmfRecord(0x0521, {2, 0x6948, 10, 10}) + WmfRecord(0, {});
  QByteArray header;
  Le16(header, 1), Le16(header, 9), Le16(header, 0x0300);
  Le32(header, quint32((18 + body.size()) / 2));
  Le16(header, 4);
  Le32(header, 16);
  Le16(header, 0);
  return header + body;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr char TextWatermark[] =
    "<ImagePaint-DrawAnimatedText text=\"Seed &amp; mark\" font-name=\"Sans\" font-bold=\"true\" "
    "font-italic=\"true\" brush-type=\"1\" brush-color1=\"16777215\" brush-color2=\"255\" brush-alpha1=\"200\" "
    "brush-gradient-angle=\"30\" font-angle=\"15\" shadow-visible=\"1\" shadow-distancex=\"2\" "
    "shadow-distancey=\"2\" shadow-blursize=\"50\" shadow-alpha=\"60\" edge-visible=\"1\" edge-color=\"0\" "
    "edge-dist=\"2\"/>";
constexpr char ImageWatermark[] = "<ImagePaint-DrawImageFromFile filepath=\"/pictures/logo.png\" alpha=\"128\"/>";

vek::editor::EditorState RichEdit() {
  using namespace vek::editor;
  EditorState state;
  state.sourcePath = QStringLiteral("/pictures/seed.jpg");
  state.fingerprint = {12345, 1700000000000, "0123456789abcdef"};
  state.values.Set(ParamId::Exposure, 40);
  BackgroundStep background;
  background.after = state.values;
  background.paramId = ParamId::Exposure;
  background.label = QStringLiteral("Exposure");
  state.applied.push_back({background});
  state.applied.push_back({CropStep{80, 60, 4, 3, 7, false}});
  RetouchStep retouch;
  retouch.strokes.push_back({{{10, 12}, {14, 15}, {20, 18}}, 6, 0.8f, 0, {-12, 4}});
  retouch.strokes.push_back({{{30.5, 40.25}}, 3, 1, 1, {5, 5}});
  state.applied.push_back({retouch});
  state.applied.push_back({RedEyeStep{{{{20, 20}, 4}, {{40, 20}, 4.5f}}}});
  BrushStep brush;
  brush.levels.saturation = -40;
  brush.levels.glow = 10;
  brush.strokes.push_back({{{1, 1}, {2, 2}, {3, 5}, {8, 13}}, 9, 0.5f, 0.7f, false});
  brush.strokes.push_back({{{4, 4}}, 2, 1, 1, true});
  state.applied.push_back({brush});
  state.undone.push_back({ResizeStep{40, 30, 2, 0x102030, true}});
  RetouchStep undoneRetouch;
  undoneRetouch.strokes.push_back({{{50, 50}, {51, 52}}, 4, 0.9f, 0, {3, -3}});
  state.undone.push_back({undoneRetouch});
  state.watermarks.textXml = QString::fromLatin1(TextWatermark);
  state.watermarks.imageXml = QString::fromLatin1(ImageWatermark);
  state.watermarks.textBox = QRectF(0.1, 0.2, 0.5, 0.1);
  state.zoom = 1.5;
  state.centerX = 40;
  state.centerY = 30;
  return state;
}

vek::editor::EditorState PlainEdit() {
  vek::editor::EditorState state;
  state.sourcePath = QStringLiteral("/pictures/plain.png");
  state.fingerprint = {1, 2, "ff"};
  return state;
}

// The three files of a saved edit joined as the stored-edit target reads them.
QByteArray EditSeed(const vek::editor::EditorState& state) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("seed.xml"));
  if (!vek::editor::EditStateFile::Save(path, state)) return {};
  const QByteArray separator(vek::fuzz::EditSeparator);
  return ReadAll(path) + separator + ReadAll(vek::editor::EditStateFile::PackPath(path)) + separator +
         ReadAll(vek::editor::EditStateFile::SidePath(path));
}

// A document with every kind of node the reader keeps, saved by the wrapper as settings are.
void WriteSettingsLike(const QString& path) {
  XML::XMLDocumentWrapper document;
  document.CreateProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""));
  XML::XMLNodeWrapper root = document.AppendNode(QStringLiteral("Settings"));
  XML::XMLNodeWrapper window = root.AppendNode(QStringLiteral("Window"));
  window.SetAttributeValue(QStringLiteral("width"), 800);
  window.SetAttributeValue(QStringLiteral("zoom"), 1.25);
  window.SetAttributeValue(QStringLiteral("maximised"), true);
  root.AppendNode(QStringLiteral("Recent")).SetText(QStringLiteral("/pictures/a <b> & \"c\".jpg"));
  document.Save(path);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 2) return 1;
  const QDir root(QString::fromLocal8Bit(argv[1]));
  for (const char* format : {"pcx", "ras", "tga", "wmf", "emf", "edit", "watermark", "xml"}) root.mkpath(format);
  const QImage colour = Picture(9, 7, false);
  const QImage alpha = Picture(9, 7, true);
  const QImage gray = colour.convertToFormat(QImage::Format_Grayscale8);
  QByteArray bytes;
  int n = 0;
  for (const QImage& image : {colour, alpha, gray}) {
    ++n;
    if (vek::WritePcx(image, bytes)) Write(root.filePath(QStringLiteral("pcx/%1.pcx").arg(n)), bytes);
    if (vek::WriteSunRaster(image, bytes)) Write(root.filePath(QStringLiteral("ras/%1.ras").arg(n)), bytes);
    if (vek::WriteTga(image, bytes)) Write(root.filePath(QStringLiteral("tga/%1.tga").arg(n)), bytes);
    if (vek::WriteWmf(image, 96, bytes)) Write(root.filePath(QStringLiteral("wmf/%1.wmf").arg(n)), bytes);
    if (vek::WriteEmf(image, 96, bytes)) Write(root.filePath(QStringLiteral("emf/%1.emf").arg(n)), bytes);
  }
  Write(root.filePath("wmf/vector.wmf"), VectorWmf());
  Write(root.filePath("emf/vector.emf"), VectorEmf());
  Write(root.filePath("edit/rich"), EditSeed(RichEdit()));
  Write(root.filePath("edit/plain"), EditSeed(PlainEdit()));
  Write(root.filePath("watermark/text"), TextWatermark);
  Write(root.filePath("watermark/image"), ImageWatermark);
  WriteSettingsLike(root.filePath("xml/settings.xml"));
  // The shipped presets and paper formats, as the wrapper writes them back.
  for (const char* shipped : {"PaperFormats/A4.xml", "SystemPresets/Vintage.xml"}) {
    XML::XMLDocumentWrapper document;
    if (document.Load(QStringLiteral(VEK_RESOURCES "/") + QString::fromLatin1(shipped)))
      document.Save(root.filePath(QStringLiteral("xml/") + QFileInfo(QString::fromLatin1(shipped)).fileName()));
  }
  return 0;
}
