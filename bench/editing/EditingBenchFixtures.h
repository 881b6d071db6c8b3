#pragma once

// An image viewer frame at 1920 x 1080 with a 24 MP JPEG opened, for benchmarks that weigh something against the
// fitted render an adjustment costs (an adjustment changed at fit: the editor renders the picture at the view's
// size).

#include <QCoreApplication>

#include <chrono>
#include <cstdlib>

#include "../imaging/ImagingBenchFixtures.h"
#include "editing/ImageViewer.h"
#include "externals/activexctrls/ICommand.h"
#include "externals/activexctrls/ICommandParam.h"
#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/widgets/ImageEditorWidget.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The machine's load beside a figure: on a busy machine every time stretches.
inline double MachineLoad() {
  double load[1] = {0.0};
  return getloadavg(load, 1) == 1 ? load[0] : 0.0;
}

struct OpenedViewer {
  explicit OpenedViewer(const QString& picture) {
    frame.resize(1920, 1080);
    frame.show();
    control = qobject_cast<vek::editor::ImageEditorWidget*>(frame.ieMainImageControl);
    frame.Open(picture);
    Settle();
    ICommand* background = frame.ieMainImage->GetBackgroundCommand();
    for (int i = 0; i < background->GetParamsCount(); ++i)
      if (background->GetParam(i)->GetName() == QLatin1String("Explosure")) exposure = background->GetParam(i);
  }

  // Delivers what is queued: the whole picture of a staged open, the editor's render at the view's size and the
  // repaints.
  void Settle() {
    auto* engine = qobject_cast<vek::editor::ImageEditorEngine*>(frame.ieMainImage);
    while (engine && engine->IsLoading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents();
    control->FlushRendering();
    QCoreApplication::sendPostedEvents();
  }

  // An adjustment at fit: the change, the editor's render at the view's size and its delivery; seconds. The value
  // must be one not rendered since the open: the engine keeps recent renders for undo and serves a repeat from them.
  double FittedRender(int value) {
    const auto t0 = Clock::now();
    exposure->SetValue(value);
    QCoreApplication::sendPostedEvents();
    control->FlushRendering();
    return Seconds(t0, Clock::now());
  }

  TImageViewer frame;
  vek::editor::ImageEditorWidget* control = nullptr;
  ICommandParam* exposure = nullptr;
};

}  // namespace bench
