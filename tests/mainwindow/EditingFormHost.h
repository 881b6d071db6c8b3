#pragma once

// The main window on a scripted editor for the editing session's tests: every parameter of the adjustment set
// exists under its dictionary name with the designed range, the tools exist with their parameters in the editor's
// order, timers fire when the test says so, and a picture of 400 x 300 is open.

#include "ManualFormTimer.h"
#include "controls/jix/TJIXRollout.h"
#include "editing/FakeImageEditor.h"
#include "editing/ImageViewer.h"
#include "mainwindow/AdjustmentSliderTable.h"
#include "mainwindow/TViewEditForm.h"

#include <QTemporaryDir>
#include <memory>
#include <vector>

// A parameter that notes every write, in order, into a log shared by the command.
class LoggedParam : public FakeParam {
 public:
  LoggedParam(const QString& name, const QVariant& value, QStringList* log, QObject* parent)
      : FakeParam(name, value, parent), log(log) {}
  void SetValue(const QVariant& v) override {
    FakeParam::SetValue(v);
    if (log) *log << QStringLiteral("%1=%2").arg(name, v.toString());
  }
  QStringList* log;
};

struct EditingFormHost {
  EditingFormHost() {
    TViewEditForm::Seams seams;
    seams.DataFolder = folder.path() + QStringLiteral("/data");
    seams.ProgramFolder = folder.path();
    seams.Arguments = {QStringLiteral("kandra")};
    seams.Timers = [this](QObject*) {
      auto timer = std::make_unique<ManualFormTimer>();
      timers.push_back(timer.get());
      return timer;
    };
    seams.EditorControls = [this](QWidget* editorPanel, QWidget* beforePanel) {
      ImageViewerControls controls;
      controls.editorControl = new QWidget(editorPanel);
      editor = new FakeImageEditor(controls.editorControl);
      Prepare(*editor);
      auto view = std::make_unique<FakeBeforeView>(beforePanel);
      controls.editor = editor;
      controls.beforeView = std::move(view);
      return controls;
    };
    form = std::make_unique<TViewEditForm>(nullptr, seams);
    // The first show connects the viewer's callbacks, as in the program.
    form->show();
    form->resize(1200, 900);
    picture = folder.path() + QStringLiteral("/picture.jpg");
    form->frameImageViewer->Open(picture);
    form->UpdateControls();
    // Every adjustment rollout open, so its controls take the mouse and the keys.
    for (TJIXRollout* rollout : {form->roWhiteBalance, form->roToneCorrections, form->roBrightnessContrast,
                                 form->roColorBalance, form->roDetail, form->roSmartCorrections, form->roVignettes})
      rollout->SetRollState(false);
  }

  // The adjustment set with every parameter of the table, the automatic requests and the dropper's regime.
  void Prepare(FakeImageEditor& e) {
    FakeCommand* background = e.background;
    for (FakeParam* p : background->params) delete p;
    background->params.clear();
    auto add = [&](const QString& name, int minimum, int maximum) {
      auto* p = new LoggedParam(name, 0, &backgroundLog, background);
      p->minimum = minimum;
      p->maximum = maximum;
      background->params.push_back(p);
    };
    for (const AdjustmentSliderRow& row : AdjustmentSliderTable::Rows())
      add(QLatin1String(row.parameter), row.minimum, row.maximum);
    Param("White Balance Pick Area Size")->value = 5;
    for (const char* name : {"Auto Tone", "Auto BrContr", "Auto WhiteBalance", "PickColorRegime",
                             "White Balance Pick colors"})
      add(QLatin1String(name), 0, 1);
    AddTool(102, {"Width", "Height", "Angle", "OffsetX", "OffsetY", "AlwaysFullTrack", "AspectTrack", "OnlyRotate"},
            {400, 300, 0, 0, 0, 0, -1.0, 0});
    AddTool(100, {"Size", "Type", "Soft"}, {30, 0, 90});
    AddTool(105, {"Size"}, {30});
    AddTool(104,
            {"Size", "Soft", "Brightness Level", "Contrast Level", "Blur Level", "Sharpen Level", "Saturation Level",
             "Type", "Level", "Posterize Level", "Glow Level", "Gamma Level", "EraseMode"},
            {50, 90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    e.histogram = QVector<int>(4 * 256, 10);
  }

  FakeCommand* AddTool(int id, const QStringList& names, const QVariantList& values) {
    FakeCommand* tool = editor->AddTool(id, {});
    for (int i = 0; i < names.size(); ++i) {
      auto* p = new LoggedParam(names[i], values.value(i), &toolLog, tool);
      p->minimum = -1000;
      p->maximum = 1000;
      tool->params.push_back(p);
    }
    return tool;
  }

  FakeParam* Param(const QString& name) const { return editor->background->Param(name); }
  FakeParam* ToolParam(int id, const QString& name) const { return editor->tools.value(id)->Param(name); }

  // The user presses the mouse on an adjustment control: from then on slider changes are the user's.
  void TakeOver() { form->AdjustControlMouseDown(nullptr); }

  QTemporaryDir folder;
  QString picture;
  FakeImageEditor* editor = nullptr;
  QStringList backgroundLog;
  QStringList toolLog;
  std::vector<ManualFormTimer*> timers;
  std::unique_ptr<TViewEditForm> form;
};
