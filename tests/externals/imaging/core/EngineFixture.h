/*
 * Drives an ImageEditorEngine through its command, parameter, stack and view-settings interfaces.
 * Pictures are drawn in memory, written into the temporary folder and opened from there, and
 * parameters are found by turning a numeric id into the name the interfaces expose. The engine's
 * time comes from the fixture's own counter, which moves forward with every background edit made
 * through the helper.
 */
#pragma once

#include <QSignalSpy>
#include <QTemporaryDir>

#include "externals/activexctrls/ICommand.h"
#include "externals/activexctrls/ICommandParam.h"
#include "externals/activexctrls/IHistoryStack.h"
#include "externals/activexctrls/IViewSettings.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/core/ParameterTable.h"

// A text watermark as the host sends it.
inline constexpr char kWatermarkText[] =
    "<ImagePaint-DrawAnimatedText text=\"Kandra\" brush-alpha1=\"200\" brush-alpha2=\"200\" brush-type=\"0\" "
    "font-name=\"Sans\" font-bold=\"true\" font-italic=\"false\" font-underline=\"false\" font-strikeout=\"false\" "
    "brush-color1=\"16777215\" brush-color2=\"0\" font-angle=\"0\" shadow-visible=\"1\" shadow-distancey=\"2\" "
    "shadow-distancex=\"2\" shadow-blursize=\"50\" shadow-alpha=\"60\" edge-visible=\"0\" edge-color=\"0\" "
    "edge-dist=\"0\" shadow-sign=\"1\" shadow-angle=\"0\" shadow-dist=\"2\" brush-gradient-angle=\"0\"/>";

// An engine that renders inline, with a clock the test moves, and pictures written into a temporary folder.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    engine.SetSynchronousRendering(true);
    // The lambda reads the counter through the fixture at every call, so raising it later needs no
    // second SetClock.
    engine.SetClock([this] { return now; });
  }

  QString Path(const QString& name) const { return dir.filePath(name); }

  // A picture with structure everywhere (gradients, a few discs), so every edit changes something.
  static QImage Picture(int w = 96, int h = 64) {
    QImage image(w, h, QImage::Format_RGB32);
    // Multiplying before the integer division keeps the gradients smooth: at 96 x 64 red runs from
    // 40 to 218 and green from 30 to 177, while blue stays within 90 to 149.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        image.setPixel(x, y, qRgb(40 + 180 * x / w, 30 + 150 * y / h, 90 + ((x * 7 + y * 3) % 60)));
    QPainter p(&image);
    p.setBrush(QColor(200, 30, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(w * 0.7, h * 0.5), h * 0.12, h * 0.12);
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(QPointF(w * 0.3, h * 0.4), 3, 3);
    return image;
  }

  // The suffix of the name picks the file format. A failed save is reported with EXPECT, because
  // gtest's ASSERT macros cannot return from a function that gives back a value.
  QString WritePicture(const QString& name, const QImage& image = Picture()) {
    const QString path = Path(name);
    EXPECT_TRUE(image.save(path));
    return path;
  }

  QString OpenPicture(const QString& name = QStringLiteral("picture.png"), const QImage& image = Picture()) {
    const QString path = WritePicture(name, image);
    EXPECT_TRUE(engine.Open(path));
    engine.FlushRendering();
    return path;
  }

  // Gives null when the background command has no parameter of that name. Write and Value call
  // straight through the result, so their id must belong to that command.
  ICommandParam* Background(int id) {
    ICommand* c = engine.GetBackgroundCommand();
    for (int i = 0; i < c->GetParamsCount(); ++i)
      if (c->GetParam(i)->GetName() == QString::fromLatin1(vek::editor::FindParam(id)->name)) return c->GetParam(i);
    return nullptr;
  }
  ICommandParam* Tool(int id) {
    ICommand* c = engine.GetCommand();
    // Without a current command there are no tool parameters to look up, so a test calls
    // StartCommand first.
    if (!c) return nullptr;
    for (int i = 0; i < c->GetParamsCount(); ++i)
      if (c->GetParam(i)->GetName() == QString::fromLatin1(vek::editor::FindParam(id)->name)) return c->GetParam(i);
    return nullptr;
  }
  void Write(int id, const QVariant& v) {
    now += 2000;  // far enough apart not to merge
    Background(id)->SetValue(v);
  }
  int Value(int id) { return Background(id)->GetValue().toInt(); }
  int UndoDepth() { return engine.GetUndoStack()->GetDepth(); }
  int RedoDepth() { return engine.GetRedoStack()->GetDepth(); }
  QSize ViewSize() {
    return {engine.GetViewSettings()->GetProperty(QStringLiteral("ImageWidth")).toInt(),
            engine.GetViewSettings()->GetProperty(QStringLiteral("ImageHeight")).toInt()};
  }

  // Declared before the engine and so destroyed after it: the folder outlives the engine that
  // opened pictures from it.
  QTemporaryDir dir;
  vek::editor::ImageEditorEngine engine;
  qint64 now = 1'000'000;
};
