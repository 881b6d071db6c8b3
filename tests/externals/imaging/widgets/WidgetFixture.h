/*
 * Lets a test drive the editor from both ends: mouse events go in through Drag, and results are
 * read from command parameters, view settings, the undo stack or the engine itself. A test calls
 * Open first, then Fit where it needs a known scale, and starts a tool before asking for its
 * parameters, because Tool looks in the command current at that moment. At uses the geometry in
 * force when it is called, so a point kept across a change of zoom or centre no longer matches the
 * picture.
 */
#pragma once

#include "externals/activexctrls/ICommand.h"
#include "externals/activexctrls/ICommandParam.h"
#include "externals/activexctrls/IHistoryStack.h"
#include "externals/activexctrls/IViewSettings.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/core/ParameterTable.h"
#include "externals/imaging/widgets/ImageEditorWidget.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The editor control at 800 x 600 on the offscreen platform, rendering inline, with a picture written into a
// temporary folder and opened.
class EditorWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    widget.resize(800, 600);
    widget.SetSynchronousRendering(true);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  }

  // Gradients with a few features on them: a grey card, a red disc (an "eye"), a dark spot.
  static QImage Picture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    // Red grows with x and green with y (60 to 209 and 50 to 189 at 400 x 300), so a shifted
    // picture shows in the colours.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        image.setPixel(x, y, qRgb(60 + 150 * x / w, 50 + 140 * y / h, 80 + ((x * 5 + y * 3) % 70)));
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 128, 110));  // a warm grey card
    p.drawRect(QRectF(w * 0.05, h * 0.05, w * 0.15, h * 0.15));
    p.setBrush(QColor(210, 25, 35));
    // At 400 x 300 the disc is centred on (280, 150) with a radius of 18, and the dark spot below
    // on (120, 210); tests aim at these numbers.
    p.drawEllipse(QPointF(w * 0.7, h * 0.5), h * 0.06, h * 0.06);
    p.setBrush(QColor(15, 15, 15));
    p.drawEllipse(QPointF(w * 0.3, h * 0.7), 4, 4);
    return image;
  }

  // A failed assertion in here leaves only this function, and the calling test runs on.
  void Open(int w = 400, int h = 300) {
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(Picture(w, h).save(path));
    ASSERT_TRUE(editor()->Open(path));
    widget.FlushRendering();
  }

  IImageEditor* editor() { return widget.Editor(); }
  vek::editor::ImageEditorEngine& engine() { return widget.Engine(); }
  IViewSettings* view() { return editor()->GetViewSettings(); }

  void Fit() {
    view()->SetZoomToWindow(true);
    view()->Refresh();
  }
  void ZoomAt(double zoom, QPointF centre) {
    view()->SetZoomToWindow(false);
    view()->SetZoom(zoom);
    view()->SetProperty(QStringLiteral("CenterX"), centre.x());
    view()->SetProperty(QStringLiteral("CenterY"), centre.y());
    view()->Refresh();
  }

  // Parameters are matched by the name the table gives for the id, so the id must be in that
  // table. The result is null without a command or when the command has no such parameter.
  static ICommandParam* Find(ICommand* c, int id) {
    if (!c) return nullptr;
    const QString name = QString::fromLatin1(vek::editor::FindParam(id)->name);
    for (int i = 0; i < c->GetParamsCount(); ++i)
      if (c->GetParam(i)->GetName() == name) return c->GetParam(i);
    return nullptr;
  }
  ICommandParam* Background(int id) { return Find(editor()->GetBackgroundCommand(), id); }
  ICommandParam* Tool(int id) { return Find(editor()->GetCommand(), id); }
  // Needs a running tool that has the parameter, since the result of Tool is used without a null
  // check.
  int ToolValue(int id) { return Tool(id)->GetValue().toInt(); }
  int UndoDepth() { return editor()->GetUndoStack()->GetDepth(); }
  QSize PictureSize() {
    return {view()->GetProperty(QStringLiteral("ImageWidth")).toInt(),
            view()->GetProperty(QStringLiteral("ImageHeight")).toInt()};
  }

  // A picture point in the control's coordinates.
  QPoint At(QPointF picturePoint) { return widget.Geometry().ToView(picturePoint).toPoint(); }

  // The moves are evenly spaced and the last one lands exactly on the target. Modifiers go with
  // the press and the release only, not with the moves between them.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int steps = 6) {
    QTest::mousePress(&widget, Qt::LeftButton, modifiers, from);
    for (int i = 1; i <= steps; ++i) QTest::mouseMove(&widget, from + (to - from) * i / steps);
    QTest::mouseRelease(&widget, Qt::LeftButton, modifiers, to);
  }

  QImage Grab() { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

  // Declared before the widget and so destroyed after it: the folder with the opened picture
  // outlives the editor.
  QTemporaryDir dir;
  vek::editor::ImageEditorWidget widget;
};
