#include <QFile>
#include <QPdfWriter>

#include "EngineFixture.h"
#include "externals/activexctrls/PrintTargetRegistry.h"
#include "externals/imaging/core/PrintTool.h"

using namespace vek::editor;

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
  QImage sheet(413, 585, QImage::Format_RGB32);
  sheet.setDotsPerMeterX(1969);
  sheet.setDotsPerMeterY(1969);
  sheet.fill(Qt::white);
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
  {
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(150);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const qint64 handle = PrintTargetRegistry::Register(&painter);
    Tool(ParamId::PrintStart)->SetValue(1);
    Tool(ParamId::Printer)->SetValue(handle);
    PrintTargetRegistry::Release(handle);
  }
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("/Subtype /Image"));
}
