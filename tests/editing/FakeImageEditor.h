/*
 * Lets a TImageViewer be tested without a real editing control. FakeImageEditor hands out fake
 * commands, view settings and history stacks, whose public fields hold both what a test prepares
 * and what the frame did. FakeHost ties them together: the factory it passes to the frame creates
 * the editor and the before view and keeps plain pointers to both. QObject parents own the parts
 * on the editor side, and the before view is handed over with the controls, so a test deletes
 * nothing itself.
 */
#pragma once

// A scripted image editor and before view for the image viewer frame's tests: every call is recorded, every
// answer is set by the test.

#include "editing/ImageViewer.h"
#include "externals/activexctrls/ICommand.h"
#include "externals/activexctrls/ICommandParam.h"
#include "externals/activexctrls/IHistoryStack.h"
#include "externals/activexctrls/IImageEditor.h"
#include "externals/activexctrls/IViewSettings.h"

#include <QHash>
#include <QStringList>
#include <QWidget>
#include <vector>

// Keeps the two ways in which a value changes apart. SetValue counts a write and sends no signal,
// while Change plays the editor's part: it emits OnChange and counts nothing. A test can thus tell
// whether the frame answers a reported change by writing the value back.
class FakeParam : public ICommandParam {
 public:
  FakeParam(const QString& name, const QVariant& value, QObject* parent = nullptr)
      : ICommandParam(parent), name(name), value(value) {}
  QString GetName() const override { return name; }
  QString GetDescription() const override { return name; }
  QVariant GetValue() const override { return value; }
  void SetValue(const QVariant& v) override {
    value = v;
    ++writes;
  }
  QVariant GetMinValue() const override { return minimum; }
  QVariant GetMaxValue() const override { return maximum; }
  // The editor changes the value itself and reports it.
  void Change(const QVariant& v) {
    value = v;
    emit OnChange();
  }

  QString name;
  QVariant value;
  // The limits are only reported. SetValue does not clamp to them, so a value of 150 is stored as
  // 150.
  QVariant minimum = -100;
  QVariant maximum = 100;
  int writes = 0;
};

class FakeCommand : public ICommand {
 public:
  FakeCommand(int id, const QStringList& names, QObject* parent = nullptr) : ICommand(parent), id(id) {
    int i = 0;
    // The starting values tell the parameters apart by position: the first is 0, the second 10,
    // the third 20. The command is their parent and deletes them.
    for (const QString& name : names) params.push_back(new FakeParam(name, i++ * 10, this));
  }
  int GetId() const override { return id; }
  QString GetName() const override { return QString::number(id); }
  int GetParamsCount() const override { return int(params.size()); }
  ICommandParam* GetParam(int index) const override {
    // The cast to int keeps the comparison signed, so that -1 is rejected as too small.
    return index >= 0 && index < int(params.size()) ? params[index] : nullptr;
  }
  // The log holds only the group calls; writes to a parameter are counted by the parameter itself.
  void StartChangingParamsGroup() override { log << QStringLiteral("start group"); }
  void FinishChangingParamsGroup() override { log << QStringLiteral("finish group"); }
  FakeParam* Param(const QString& name) const {
    // params is public and may hold null entries, which are passed over.
    for (FakeParam* p : params)
      if (p && p->name == name) return p;
    return nullptr;
  }

  int id;
  std::vector<FakeParam*> params;
  QStringList log;
};

class FakeHistoryStack : public IHistoryStack {
 public:
  using IHistoryStack::IHistoryStack;
  int GetDepth() const override { return depth; }
  QString GetElementDescription(int) const override { return {}; }
  // The depth is lowered before the signal goes out, so a slot that calls GetDepth sees the new
  // value. Pop(2) at a depth of 5 records 2 and emits 3.
  void Pop(int count) override {
    pops << count;
    depth -= count;
    emit OnDecrease(depth);
  }
  int depth = 0;
  QList<int> pops;
};

class FakeViewSettings : public IViewSettings {
 public:
  using IViewSettings::IViewSettings;
  void Refresh() override { ++refreshes; }
  void SetZoomToWindow(bool fit) override { fitting = fit; }
  double GetZoom() const override { return zoom; }
  void SetZoom(double z) override { zoom = z; }
  void SetProperty(const QString& name, const QVariant& value) override {
    properties[name] = value;
    writes << name;
  }
  QVariant GetProperty(const QString& name) const override { return properties.value(name); }
  // Access by id is not modelled: writes are dropped and reads give an invalid QVariant.
  void SetPropertyById(int, const QVariant&) override {}
  QVariant GetPropertyById(int) const override { return {}; }

  // Fills the properties directly instead of through SetProperty, so the size does not appear in
  // writes.
  void SetImageSize(int w, int h) {
    properties[QStringLiteral("ImageWidth")] = w;
    properties[QStringLiteral("ImageHeight")] = h;
  }

  bool fitting = false;
  double zoom = 1.0;
  int refreshes = 0;
  QHash<QString, QVariant> properties;
  QStringList writes;
};

class FakeImageEditor : public IImageEditor {
 public:
  explicit FakeImageEditor(QObject* parent = nullptr) : IImageEditor(parent) {
    // Command 107 exists from the start and is reached through GetBackgroundCommand, without
    // StartCommand. Its seven parameters begin at 0, 10 and so on up to 60, in the order of the
    // names.
    background = new FakeCommand(
        107,
        {QStringLiteral("Brightness"), QStringLiteral("Contrast"), QStringLiteral("Smart Saturation"),
         QStringLiteral("Temperature"), QStringLiteral("White Balance Level"), QStringLiteral("Explosure"),
         QStringLiteral("White Balance Pick colors")},
        this);
    view = new FakeViewSettings(this);
    undo = new FakeHistoryStack(this);
    redo = new FakeHistoryStack(this);
  }

  bool Open(const QString& path) override {
    opened << path;
    // The size is published even if acceptOpen makes the call fail, and openSize has to be set
    // before the frame opens a picture.
    view->SetImageSize(openSize.width(), openSize.height());
    return acceptOpen;
  }
  bool Save(const QString& path) override {
    calls << QStringLiteral("Save ") + path;
    return answer;
  }
  IViewSettings* GetViewSettings() override { return withViewSettings ? view : nullptr; }
  bool StartCommand(int id) override {
    calls << QStringLiteral("StartCommand %1").arg(id);
    // An id that AddTool has not registered gives a null pointer, which makes the start fail and
    // also clears the command that was running.
    running = tools.value(id);
    return running != nullptr;
  }
  ICommand* GetCommand() override { return running; }
  bool StopCommand(bool apply) override {
    // Logged as "StopCommand 1" or "StopCommand 0". running stays as it is, so GetCommand goes on
    // returning the tool until the next StartCommand.
    calls << QStringLiteral("StopCommand %1").arg(apply);
    return answer;
  }
  ICommand* GetBackgroundCommand(int id) override { return withBackground && id == 107 ? background : nullptr; }
  IHistoryStack* GetUndoStack() override { return undo; }
  IHistoryStack* GetRedoStack() override { return redo; }
  MediaFramePtr GetThumbnail() override { return thumbnail; }
  QVector<int> GetHistogramm() override { return histogram; }
  QString GetMetaData() override { return metadata; }
  bool SetMetaData(const QString&) override { return false; }
  void SetAdditionalParam(const QString& name, const QVariant& value) override {
    additional[name] = value;
    additionalWrites << name;
  }
  QVariant GetAdditionalParam(const QString& name) override { return additional.value(name); }
  bool SaveState(const QString& path) override {
    calls << QStringLiteral("SaveState ") + path;
    return answer;
  }
  bool LoadState(const QString& path) override {
    calls << QStringLiteral("LoadState ") + path;
    return answer;
  }
  bool FastSave(const QString&, const QString&) override { return answer; }

  // Makes an id startable. The editor owns the tool, and the returned pointer is for the test to
  // read its log and parameters.
  FakeCommand* AddTool(int id, const QStringList& names) {
    auto* tool = new FakeCommand(id, names, this);
    tools.insert(id, tool);
    return tool;
  }

  FakeCommand* background = nullptr;
  FakeViewSettings* view = nullptr;
  FakeHistoryStack* undo = nullptr;
  FakeHistoryStack* redo = nullptr;
  QHash<int, FakeCommand*> tools;
  FakeCommand* running = nullptr;
  QSize openSize{400, 300};
  bool acceptOpen = true;
  // Shared by Save, StopCommand, SaveState, LoadState and FastSave, so one switch makes them all
  // fail. Open has its own.
  bool answer = true;
  // When this or the next switch is off, the matching getter answers nullptr although the object
  // exists. To take effect while the frame is being built, they have to be set in FakeHost's
  // prepare.
  bool withViewSettings = true;
  bool withBackground = true;
  MediaFramePtr thumbnail;
  QVector<int> histogram;
  QString metadata;
  QHash<QString, QVariant> additional;
  QStringList additionalWrites;
  QStringList opened;
  QStringList calls;
};

class FakeBeforeView : public IBeforeImageView {
 public:
  // The widget belongs to its parent, and nothing here deletes it.
  explicit FakeBeforeView(QWidget* parent) : widget(new QWidget(parent)) {}
  QWidget* Widget() override { return widget; }
  void SetMediaData(const IVEKMediaDataPtr& m) override { media = m; }
  // Fits as a real view would: the whole picture in the widget, centred.
  void ShrinkToFit() override {
    ++fits;
    const MediaFramePtr frame = QueryFrame(media);
    // Without a picture the call is still counted, but zoom and centre keep their earlier values.
    if (!frame) return;
    // The smaller ratio wins, so that both sides fit: a frame of 800 x 600 in a widget of 400 x
    // 400 gives min(0.5, 0.667) = 0.5, with the centre at 400, 300.
    const double zoom = std::min(double(widget->width()) / frame->GetWidth(), double(widget->height()) / frame->GetHeight());
    // A widget without width or height would give a zoom of 0, so 1.0 is stored instead.
    properties[viewZoom] = zoom > 0 ? zoom : 1.0;
    properties[viewCenterX] = frame->GetWidth() / 2.0;
    properties[viewCenterY] = frame->GetHeight() / 2.0;
  }
  void Refresh() override { ++refreshes; }
  void SetAdditionalParam(const QString& name, const QVariant& value) override { additional[name] = value; }
  QVariant GetProperty(int id) const override { return properties.value(id); }
  void SetProperty(int id, const QVariant& value) override { properties[id] = value; }

  QWidget* widget;
  IVEKMediaDataPtr media;
  QHash<int, QVariant> properties;
  QHash<QString, QVariant> additional;
  int fits = 0;
  int refreshes = 0;
};

// Hosts a frame on a fake editor. The editor is made before the frame (the frame links it while it is built).
struct FakeHost {
  explicit FakeHost(const std::function<void(FakeImageEditor&)>& prepare = {}) {
    // The factory captures prepare by reference, so it has to run before this constructor returns.
    frame = new TImageViewer(nullptr, [&](QWidget* editorPanel, QWidget* beforePanel) {
      ImageViewerControls controls;
      controls.editorControl = new QWidget(editorPanel);
      editor = new FakeImageEditor(controls.editorControl);
      // This is the moment for settings that the frame reads while it is being built; changes made
      // after the host exists come too late for those. An empty prepare is skipped.
      if (prepare) prepare(*editor);
      auto view = std::make_unique<FakeBeforeView>(beforePanel);
      // Taken before the move below, which leaves view empty.
      before = view.get();
      controls.editor = editor;
      controls.beforeView = std::move(view);
      return controls;
    });
  }
  ~FakeHost() { delete frame; }

  TImageViewer* frame = nullptr;
  FakeImageEditor* editor = nullptr;
  FakeBeforeView* before = nullptr;
};
