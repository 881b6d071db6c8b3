// The application-wide input hook (the window answers the hook's questions and carries out its requests), and the
// system notices the window follows: removed drives and the application coming back to the front.
#include "mainwindow/TViewEditForm.h"

#include "editing/ImageViewer.h"
#include "editing/Navigator.h"
#include "editing/ViewerScrollBar.h"
#include "editing/WatermarkFrame.h"
#include "platform/skin/TspSkinEdit.h"
#include "mainwindow/EditorInputHook.h"
#include "mainwindow/IEditorInputHost.h"
#include "platform/MountChangeNotifier.h"
#include "shell/VEKShell.h"

#include <QApplication>

namespace {

// Answers the input hook from the form's current state and passes its requests on, so the hook
// depends on the interface and not on the window. It stores no state of its own, only a reference,
// and so must not be used after the form is gone.
class FormInputHost : public IEditorInputHost {
 public:
  explicit FormInputHost(TViewEditForm& form) : f(form) {}

  bool EditorIdle() const override { return f.FEditorIdle; }
  int Mode() const override { return f.FMode; }
  bool FullScreen() const override { return f.FFullScreen; }
  bool ThumbnailsShown() const override { return f.FThumbnailsShown; }
  bool RedEyeOn() const override { return f.FRedEyeOn; }
  bool BrushOn() const override { return f.FBrushOn; }
  bool RetouchOn() const override { return f.FRetouchOn; }
  bool CropOn() const override { return f.FCropOn; }
  bool WatermarkOn() const override { return f.WatermarkOn(); }
  bool ToneDropperDown() const override { return f.ToneDropperDown(); }
  // The viewer is taken as present here, so the hook may be installed only once frameImageViewer
  // exists.
  QString OpenPicturePath() const override { return f.frameImageViewer->GetFileName(); }
  bool PictureLoaded() const override { return f.frameImageViewer->IsImageLoaded(); }

  QWidget* EditorControl() const override { return f.frameImageViewer->ieMainImageControl; }
  // Null stands for a view that was not built, and likewise for the watermark edit below.
  QWidget* BeforeView() const override {
    return f.frameImageViewer->ivBeforeImage ? f.frameImageViewer->ivBeforeImage->Widget() : nullptr;
  }
  QWidget* NavigatorFrame() const override { return f.frameNavigator; }
  QWidget* WatermarkImageEdit() const override { return f.frameWatermark ? f.frameWatermark->eImage : nullptr; }

  void SetMode(int mode) override { f.SetMode(mode); }
  void SetFullScreen(bool on) override { f.SetFullScreen(on); }
  void StopTool(bool apply) override { f.StopTool(apply); }
  // Goes through the action and not straight to a handler, so a key does the same as the menu
  // entry or button tied to that action.
  void Undo() override { f.actUndo->trigger(); }
  void Redo() override { f.actRedo->trigger(); }
  void ToggleFullScreen() override { f.actFullScreen->trigger(); }
  void PreviousImage() override { f.actPrevImage->trigger(); }
  void NextImage() override { f.actNextImage->trigger(); }
  void ZoomIn() override { f.actZoomInExecute(nullptr); }
  void ZoomOut() override { f.actZoomOutExecute(nullptr); }
  void OpenDialog() override { f.actLoadExecute(nullptr); }
  void SaveImage(const QString& path) override { f.SaveImage(path); }
  void SaveImageAs() override { f.SaveImageAs(); }
  void StartRedEye() override { f.StartRedEye(); }
  void StartRetouch() override { f.StartRetouch(); }
  void StartBrush() override { f.StartBrush(); }
  void StartCrop() override { f.StartCrop(true); }
  // The form counts Left as 0 and Right as 1.
  bool StepFocusedSlider(bool right) override { return f.StepFocusedSlider(right ? 1 : 0); }
  void Help() override { f.actHelpExecute(nullptr); }
  void Close() override { f.actCloseExecute(nullptr); }

  PanView GetPanView() const override {
    const TImageViewer& viewer = *f.frameImageViewer;
    PanView view;
    // Panning moves by view pixels; the viewer's zoom counts device pixels.
    view.Zoom = viewer.GetZoom() / viewer.devicePixelRatioF();
    view.ImageWidth = viewer.GetImageWidth();
    view.ImageHeight = viewer.GetImageHeight();
    view.CenterX = viewer.GetCenterX();
    view.CenterY = viewer.GetCenterY();
    // Without a scroll bar the fields for its direction keep the defaults of PanView.
    if (viewer.sbXScroll) {
      view.HorizontalMax = viewer.sbXScroll->Max();
      view.HorizontalPage = viewer.sbXScroll->PageSize();
    }
    if (viewer.sbYScroll) {
      view.VerticalMax = viewer.sbYScroll->Max();
      view.VerticalPage = viewer.sbYScroll->PageSize();
    }
    return view;
  }
  void MoveViewCentre(double centerX, double centerY) override {
    // The bracket joins both coordinates into one change, so the view is not updated halfway with
    // a new X and the old Y.
    f.frameImageViewer->BeginUpdate();
    f.frameImageViewer->SetCenterX(centerX);
    f.frameImageViewer->SetCenterY(centerY);
    f.frameImageViewer->EndUpdate();
  }
  void SetEditorCursor(int cursor) override { f.frameImageViewer->SetEditorCursor(cursor); }
  void UpdateNavigator(bool withThumbnail) override { f.UpdateNavigator(withThumbnail); }

 private:
  TViewEditForm& f;
};

}  // namespace

void TViewEditForm::InstallInputHook() {
  // The host is made first because the hook takes a reference to it, and FInputHost keeps it
  // alive. The histogram drag fields are passed by address, so the hook and the window work on the
  // same values.
  FInputHost = std::make_unique<FormInputHost>(*this);
  aeEditorEvents = new EditorInputHook(*FInputHost, {&FHistogramDragging, &FHistogramLastX, &FHistogramLastY}, this);
  aeEditorEvents->setObjectName(QStringLiteral("aeEditorEvents"));
  // A filter on the application object sees events for every widget before the widget does,
  // whichever one has the focus.
  qApp->installEventFilter(aeEditorEvents);
  // Only a completed removal matters here, and the path that comes with the notice is not used.
  // Naming the window as context ends the connection when the window is destroyed.
  connect(&MountChangeNotifier::Instance(), &MountChangeNotifier::DeviceChange, this, [this](quint32 event, const QString&) {
    if (event == MountChangeNotifier::DeviceRemoveComplete) WMDeviceChange();
  });
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    // Other states, such as going to the background, are ignored; only the return to the front
    // leads to the restore.
    if (state == Qt::ApplicationActive) aeEditorEventsRestore(this);
  });
}
