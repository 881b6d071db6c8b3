#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStandardPaths>

#include "EngineFixture.h"
#include "common/SpawnedProgram.h"
#include "externals/activexctrls/PrintTargetRegistry.h"
#include "externals/imaging/core/PrintTool.h"

using namespace vek::editor;

namespace {

// A white sheet of paper at `dotsPerMetre`.
QImage Sheet(int width, int height, int dotsPerMetre) {
  QImage sheet(width, height, QImage::Format_RGB32);
  sheet.setDotsPerMeterX(dotsPerMetre);
  sheet.setDotsPerMeterY(dotsPerMetre);
  sheet.fill(Qt::white);
  return sheet;
}

// Arms the print tool and hands it the painter: the page is drawn at once.
void PrintPage(QPainter& painter, ICommandParam* printStart, ICommandParam* printer) {
  const qint64 handle = PrintTargetRegistry::Register(&painter);
  printStart->SetValue(1);
  printer->SetValue(handle);
  PrintTargetRegistry::Release(handle);
}

// One page of A4 without margins into `pdf`, at `dpi` dots per inch.
void PrintIntoPdf(const QString& pdf, int dpi, ICommandParam* printStart, ICommandParam* printer) {
  QPdfWriter writer(pdf);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setResolution(dpi);
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&writer);
  PrintPage(painter, printStart, printer);
}

}  // namespace

TEST_F(EngineTest, PrintLayoutFitsCentresAndReportsYBeforeX) {
  OpenPicture();  // 96 x 64
  ASSERT_TRUE(engine.StartCommand(CommandId::Print));
  ICommand* print = engine.GetCommand();
  auto value = [&](int position) { return print->GetParam(position - 1)->GetValue().toInt(); };
  // Fitted into A4 portrait and centred, before anything is sent.
  EXPECT_EQ(value(9), 210);
  EXPECT_EQ(value(10), 140);
  EXPECT_EQ(value(7), 0);
  EXPECT_EQ(value(8), 78);

  QStringList log;
  QObject::connect(Tool(ParamId::PrintX), &ICommandParam::OnChange,
                   [&] { log << QStringLiteral("X y=%1").arg(Tool(ParamId::PrintY)->GetValue().toInt()); });
  QObject::connect(Tool(ParamId::ImageWidth), &ICommandParam::OnChange, [&] { log << "width"; });
  QObject::connect(Tool(ParamId::ImageHeight), &ICommandParam::OnChange, [&] { log << "height"; });
  QObject::connect(Tool(ParamId::PrintY), &ICommandParam::OnChange, [&] { log << "Y"; });

  Tool(ParamId::ScaledToFitMedia)->SetValue(0);
  Tool(ParamId::ImageWidth)->SetValue(100);  // the height follows the picture; still centred
  EXPECT_EQ(log, (QStringList{"height", "X y=115"}));
  log.clear();
  Tool(ParamId::PageWidth)->SetValue(297);  // landscape, sent by the host as swapped sizes
  Tool(ParamId::PageHeight)->SetValue(210);
  EXPECT_EQ(log, (QStringList{"X y=115", "X y=71"}));
  log.clear();
  Tool(ParamId::Center)->SetValue(0);
  Tool(ParamId::PrintX)->SetValue(10);
  Tool(ParamId::PrintY)->SetValue(20);
  EXPECT_TRUE(log.isEmpty());
  engine.Print()->MoveImageTo(30, 40);  // a drag in the preview
  EXPECT_EQ(log, (QStringList{"X y=40"}));
  ASSERT_TRUE(engine.StopCommand(false));
  EXPECT_EQ(UndoDepth(), 0);
}

TEST_F(EngineTest, PrinterValueDrawsThePageOnlyWhenArmed) {
  QImage picture(96, 64, QImage::Format_RGB32);
  picture.fill(qRgb(200, 40, 40));
  OpenPicture("red.png", picture);
  ASSERT_TRUE(engine.StartCommand(CommandId::Print));
  Tool(ParamId::ScaledToFitMedia)->SetValue(0);
  Tool(ParamId::Center)->SetValue(0);
  Tool(ParamId::ImageWidth)->SetValue(100);
  Tool(ParamId::PrintX)->SetValue(10);
  Tool(ParamId::PrintY)->SetValue(20);

  // A sheet of A4 at 50 dots per inch.
  QImage sheet = Sheet(413, 585, 1969);
  QPainter painter(&sheet);
  const qint64 handle = PrintTargetRegistry::Register(&painter);
  Tool(ParamId::Printer)->SetValue(handle);  // not armed: nothing
  EXPECT_EQ(sheet.pixel(100, 100), qRgb(255, 255, 255));
  Tool(ParamId::PrintStart)->SetValue(1);
  Tool(ParamId::Printer)->SetValue(handle + 1000);  // an unknown device: nothing, and disarmed
  Tool(ParamId::Printer)->SetValue(handle);
  EXPECT_EQ(sheet.pixel(100, 100), qRgb(255, 255, 255));
  Tool(ParamId::PrintStart)->SetValue(1);
  Tool(ParamId::Printer)->SetValue(handle);
  painter.end();
  PrintTargetRegistry::Release(handle);
  const double px = 50 / 25.4;
  auto at = [&](double xMm, double yMm) { return sheet.pixel(int(xMm * px), int(yMm * px)); };
  EXPECT_EQ(at(60, 53), qRgb(200, 40, 40));  // inside [10, 110] x [20, 87] mm
  EXPECT_EQ(at(11, 21), qRgb(200, 40, 40));
  EXPECT_EQ(at(8, 50), qRgb(255, 255, 255));   // left of it
  EXPECT_EQ(at(60, 18), qRgb(255, 255, 255));  // above it
  EXPECT_EQ(at(112, 50), qRgb(255, 255, 255));
  EXPECT_EQ(at(60, 89), qRgb(255, 255, 255));
}

TEST_F(EngineTest, APrintedPdfHoldsThePicture) {
  OpenPicture();
  ASSERT_TRUE(engine.StartCommand(CommandId::Print));
  const QString pdf = Path("page.pdf");
  PrintIntoPdf(pdf, 150, Tool(ParamId::PrintStart), Tool(ParamId::Printer));
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("/Subtype /Image"));
}

namespace {

// The pixel size of the one picture a PDF holds.
QSize EmbeddedImageSize(const QString& pdf) {
  QFile file(pdf);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromLatin1(file.readAll());
  const QRegularExpressionMatch width = QRegularExpression(QStringLiteral("/Width (\\d+)")).match(text);
  const QRegularExpressionMatch height = QRegularExpression(QStringLiteral("/Height (\\d+)")).match(text);
  if (!width.hasMatch() || !height.hasMatch()) return {};
  return {width.captured(1).toInt(), height.captured(1).toInt()};
}

// Smooth gradients and one dark disc: what the page shows of it, averaged over a coarse grid, moves with any shift
// or stretch of its place.
QImage GradientsAndDisc(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(30 + 200 * x / w, 30 + 200 * y / h, 120));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(20, 20, 20));
  painter.drawEllipse(QPointF(w * 0.3, h * 0.4), h * 0.2, h * 0.2);
  return image;
}

// The mean difference per channel between a part of the page and the picture, both averaged over a 24 x 16 grid.
double MeanDifference(const QImage& page, const QRect& area, const QImage& picture) {
  const QSize grid(24, 16);
  const QImage seen = page.copy(area).scaled(grid, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QImage expected = picture.scaled(grid, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  double sum = 0;
  for (int y = 0; y < grid.height(); ++y)
    for (int x = 0; x < grid.width(); ++x) {
      const QRgb a = seen.pixel(x, y), b = expected.pixel(x, y);
      sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    }
  return sum / (3.0 * grid.width() * grid.height());
}

}  // namespace

// A PDF keeps the picture at the pixels it is given, and a spooler's printer takes its page from Qt as PDF at 1200
// dots per inch: the picture goes into it at no more than 600 pixels per inch, at its own pixels down to 300, and
// enlarged to 300 below that. On the page it covers its place as before.
TEST_F(EngineTest, APdfPageGetsThePictureAtTheResolutionItsPlaceNeeds) {
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm is not installed";
  const QImage picture = GradientsAndDisc(960, 640);
  OpenPicture("large.png", picture);
  ASSERT_TRUE(engine.StartCommand(CommandId::Print));
  Tool(ParamId::ScaledToFitMedia)->SetValue(0);
  Tool(ParamId::Center)->SetValue(0);
  Tool(ParamId::PrintX)->SetValue(10);
  Tool(ParamId::PrintY)->SetValue(20);
  struct Case {
    int deviceDpi, widthMm;
    QSize embedded;
  } cases[] = {
      {1200, 30, {709, 473}},     // 813 pixels per inch on the page: brought down to 600
      {1200, 60, {960, 640}},     // 406: the picture's own pixels
      {1200, 180, {2126, 1418}},  // 135: enlarged to 300
      {600, 30, {709, 473}},      // a device at 600 or below gets its own pixels, as a raster device does
      {150, 60, {355, 237}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 dpi, %2 mm").arg(c.deviceDpi).arg(c.widthMm).toStdString());
    Tool(ParamId::ImageWidth)->SetValue(c.widthMm);
    const int heightMm = Tool(ParamId::ImageHeight)->GetValue().toInt();
    const QString pdf = Path(QStringLiteral("page-%1-%2.pdf").arg(c.deviceDpi).arg(c.widthMm));
    PrintIntoPdf(pdf, c.deviceDpi, Tool(ParamId::PrintStart), Tool(ParamId::Printer));
    const QSize embedded = EmbeddedImageSize(pdf);
    EXPECT_NEAR(embedded.width(), c.embedded.width(), 1);
    EXPECT_NEAR(embedded.height(), c.embedded.height(), 1);

    constexpr double dpi = 100;
    const QString stem = Path(QStringLiteral("raster"));
    QByteArray output;
    ASSERT_EQ(RunProgram(QFile::encodeName(pdftoppm),
                         {"-r", QByteArray::number(dpi), "-png", "-singlefile", QFile::encodeName(pdf),
                          QFile::encodeName(stem)},
                         EnvironmentVariables(), output),
              0);
    const QImage page = QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    const auto px = [&](double mm) { return int(std::lround(mm * dpi / 25.4)); };
    const QRect area(px(10), px(20), px(c.widthMm), px(heightMm));
    EXPECT_LT(MeanDifference(page, area, picture), 2.0);  // 3 and more with a small print a millimetre off
    const auto white = [&](QPoint at) { return page.pixel(at) == qRgb(255, 255, 255); };
    EXPECT_TRUE(white(area.topLeft() - QPoint(3, 3)));
    EXPECT_TRUE(white(area.bottomRight() + QPoint(3, 3)));
    EXPECT_TRUE(white(QPoint(area.center().x(), area.top() - 3)));
    EXPECT_TRUE(white(QPoint(area.right() + 3, area.center().y())));
  }
}

TEST_F(EngineTest, APanoramaFittedToThePagePrintsInItsOwnProportions) {
  // 20 : 1 fits A4 portrait as 210 x 10.5 mm, which whole millimetres round to 11: the print must not follow them.
  QImage picture(400, 20, QImage::Format_RGB32);
  picture.fill(qRgb(30, 60, 200));
  OpenPicture("panorama.png", picture);
  ASSERT_TRUE(engine.StartCommand(CommandId::Print));
  EXPECT_EQ(Tool(ParamId::ImageWidth)->GetValue().toInt(), 210);

  // A sheet of A4 at 254 dots per inch: 10 dots to the millimetre.
  QImage sheet = Sheet(2100, 2970, 10000);
  QPainter painter(&sheet);
  PrintPage(painter, Tool(ParamId::PrintStart), Tool(ParamId::Printer));
  painter.end();

  int top = -1, rows = 0;
  for (int y = 0; y < sheet.height(); ++y) {
    if (sheet.pixel(1050, y) == qRgb(255, 255, 255)) continue;
    if (top < 0) top = y;
    ++rows;
  }
  EXPECT_NEAR(rows, 105, 1);             // 10.5 mm, not 11
  EXPECT_NEAR(top + rows / 2, 1485, 6);  // still in the middle of the sheet
  EXPECT_NE(sheet.pixel(2, 1485), qRgb(255, 255, 255));  // and across its whole width
  EXPECT_NE(sheet.pixel(2097, 1485), qRgb(255, 255, 255));
}

namespace {

// The largest difference of any channel of any pixel; the pictures are of one size.
int MaxDistance(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 255;
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q))});
    }
  return worst;
}

// A picture of 100 x 70 pixels laid out 10 mm wide at (10, 20) mm, printed on sheets of 10 dots a millimetre: it
// lands there pixel for pixel.
class PrintLayoutTest : public EngineTest {
 protected:
  void StartPrinting() {
    ASSERT_TRUE(engine.StartCommand(CommandId::Print));
    Tool(ParamId::ScaledToFitMedia)->SetValue(0);
    Tool(ParamId::Center)->SetValue(0);
    Tool(ParamId::ImageWidth)->SetValue(10);
    Tool(ParamId::PrintX)->SetValue(10);
    Tool(ParamId::PrintY)->SetValue(20);
  }
  // The part of a printed sheet the picture covers.
  QImage PrintedPicture() {
    QImage sheet = Sheet(400, 400, 10000);
    QPainter painter(&sheet);
    PrintPage(painter, Tool(ParamId::PrintStart), Tool(ParamId::Printer));
    painter.end();
    return sheet.copy(100, 200, 100, 70);
  }
  // Landscape to portrait and back, as the host sends it; the picture keeps its place.
  void TurnThePage() {
    const QVariant width = Tool(ParamId::PageWidth)->GetValue();
    Tool(ParamId::PageWidth)->SetValue(Tool(ParamId::PageHeight)->GetValue());
    Tool(ParamId::PageHeight)->SetValue(width);
  }
};

}  // namespace

// A change still to be rendered is on the page: the finished render that is shown serves only while it is current.
TEST_F(PrintLayoutTest, APrintRightAfterAChangeShowsTheChange) {
  OpenPicture("small.png", Picture(100, 70));
  StartPrinting();
  engine.FlushRendering();
  const QImage before = engine.FullImage();

  Background(ParamId::Brightness)->SetValue(100);  // queued, not yet rendered
  // 10 dots a millimetre: the picture lands on the sheet at its own size, from (100, 200).
  QImage sheet = Sheet(400, 400, 10000);
  {
    QPainter painter(&sheet);
    PrintPage(painter, Tool(ParamId::PrintStart), Tool(ParamId::Printer));
  }
  engine.FlushRendering();
  const QImage after = engine.FullImage();
  const auto distance = [](QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
  };
  for (const QPoint at : {QPoint(5, 5), QPoint(50, 30), QPoint(90, 60)}) {
    EXPECT_LE(distance(sheet.pixel(at + QPoint(100, 200)), after.pixel(at)), 3);
    EXPECT_GT(distance(sheet.pixel(at + QPoint(100, 200)), before.pixel(at)), 10);
  }
}

// Turning the page, moving, resizing and fitting the picture change where it goes, not its pixels: the finished
// render serves them and the page printed after them, and the view is told only to draw the sheet again.
TEST_F(PrintLayoutTest, LayoutChangesAndThePrintAfterThemReuseTheFinishedRender) {
  OpenPicture("small.png", Picture(100, 70));
  ASSERT_TRUE(engine.StartCommand(CommandId::Print));
  engine.FlushRendering();
  const int renders = engine.FullRendersForTests();
  const quint64 serial = engine.ContentSerial();
  const QImage shown = engine.FullImage();
  QSignalSpy overlay(&engine, &ImageEditorEngine::ToolOverlayChanged);
  struct Change {
    const char* name;
    std::function<void()> make;
    bool moves;  // the sheet is drawn again
  };
  const Change changes[] = {
      {"landscape", [&] { TurnThePage(); }, true},
      {"not fitted", [&] { Tool(ParamId::ScaledToFitMedia)->SetValue(0); }, false},
      {"width", [&] { Tool(ParamId::ImageWidth)->SetValue(80); }, true},
      {"height", [&] { Tool(ParamId::ImageHeight)->SetValue(40); }, true},
      {"not centred", [&] { Tool(ParamId::Center)->SetValue(0); }, false},
      {"left", [&] { Tool(ParamId::PrintX)->SetValue(12); }, true},
      {"top", [&] { Tool(ParamId::PrintY)->SetValue(25); }, true},
      {"dragged", [&] { engine.Print()->MoveImageTo(30, 40); }, true},
      {"corner dragged", [&] { engine.Print()->ResizeImageTo(60); }, true},
      {"centred", [&] { Tool(ParamId::Center)->SetValue(1); }, true},
      {"fitted", [&] { Tool(ParamId::ScaledToFitMedia)->SetValue(1); }, true},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    const int told = overlay.count();
    c.make();
    QCoreApplication::sendPostedEvents(&engine, QEvent::MetaCall);
    engine.FlushRendering();
    EXPECT_EQ(overlay.count() > told, c.moves);
    EXPECT_EQ(engine.FullRendersForTests(), renders);
    EXPECT_EQ(engine.ContentSerial(), serial);
  }
  engine.StopCommand(false);
  StartPrinting();
  EXPECT_LE(MaxDistance(PrintedPicture(), shown), 1);
  EXPECT_EQ(engine.FullRendersForTests(), renders);
}

// An edit, an undo and another picture each change what a page shows: the page printed after a layout change shows
// the picture as it is then, never the render of before.
TEST_F(PrintLayoutTest, APageAfterALayoutChangePrintsThePictureAsEditedUndoneOrOpened) {
  OpenPicture("small.png", Picture(100, 70));
  const QImage original = engine.FullImage();
  StartPrinting();
  EXPECT_LE(MaxDistance(PrintedPicture(), original), 1);

  Write(ParamId::Brightness, 80);
  engine.FlushRendering();
  const QImage brighter = engine.FullImage();
  ASSERT_GT(MaxDistance(brighter, original), 20);
  TurnThePage();
  EXPECT_LE(MaxDistance(PrintedPicture(), brighter), 1);

  // Undone while the page is laid out: the render of before comes back, nothing is rendered for it.
  const int renders = engine.FullRendersForTests();
  engine.GetUndoStack()->Pop(1);
  TurnThePage();
  EXPECT_LE(MaxDistance(PrintedPicture(), original), 1);
  EXPECT_EQ(engine.FullRendersForTests(), renders);

  // Another picture ends the layout; laid out again, its page shows it.
  QImage other(100, 70, QImage::Format_RGB32);
  other.fill(qRgb(20, 160, 60));
  OpenPicture("other.png", other);
  EXPECT_EQ(engine.GetCommand(), nullptr);
  StartPrinting();
  TurnThePage();
  EXPECT_LE(MaxDistance(PrintedPicture(), other), 1);
}
