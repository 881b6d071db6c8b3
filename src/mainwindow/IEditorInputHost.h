#pragma once

#include <QString>

class QWidget;

// What the application-wide input hook reads of the main window and asks it to do. The main window answers from
// its own fields and carries the requests out with its actions; tests answer with a recording stand-in.
class IEditorInputHost {
 public:
  // The picture's view as panning needs it: zoom factor, picture size in pixels, centre as fractions 0..1, and the
  // maximum and page size of the two scroll bars.
  struct PanView {
    double Zoom = 1.0;
    int ImageWidth = 0;
    int ImageHeight = 0;
    double CenterX = 0.5;
    double CenterY = 0.5;
    int HorizontalMax = 0;
    int HorizontalPage = 0;
    int VerticalMax = 0;
    int VerticalPage = 0;
  };

  virtual ~IEditorInputHost() = default;

  // ---- State ----
  virtual bool EditorIdle() const = 0;
  virtual int Mode() const = 0;  // 0 browse, 1 edit, 2 print
  virtual bool FullScreen() const = 0;
  virtual bool ThumbnailsShown() const = 0;
  virtual bool RedEyeOn() const = 0;
  virtual bool BrushOn() const = 0;
  virtual bool RetouchOn() const = 0;
  virtual bool CropOn() const = 0;
  // A text or an image watermark is switched on.
  virtual bool WatermarkOn() const = 0;
  virtual bool ToneDropperDown() const = 0;
  // The open picture's path; empty without one.
  virtual QString OpenPicturePath() const = 0;
  // A picture is open and its pixels are loaded: the tools have something to work on.
  virtual bool PictureLoaded() const = 0;

  // ---- Widgets; any may be null ----
  virtual QWidget* EditorControl() const = 0;
  virtual QWidget* BeforeView() const = 0;
  virtual QWidget* NavigatorFrame() const = 0;
  virtual QWidget* WatermarkImageEdit() const = 0;

  // ---- Requests ----
  virtual void SetMode(int mode) = 0;
  virtual void SetFullScreen(bool on) = 0;
  virtual void StopTool(bool apply) = 0;
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  virtual void ToggleFullScreen() = 0;
  virtual void PreviousImage() = 0;
  virtual void NextImage() = 0;
  virtual void ZoomIn() = 0;
  virtual void ZoomOut() = 0;
  virtual void OpenDialog() = 0;
  virtual void SaveImage(const QString& path) = 0;
  virtual void SaveImageAs() = 0;
  virtual void StartRedEye() = 0;
  virtual void StartRetouch() = 0;
  virtual void StartBrush() = 0;
  virtual void StartCrop() = 0;
  // Steps the slider that belongs to the focused control; true when there was one.
  virtual bool StepFocusedSlider(bool right) = 0;
  virtual void Help() = 0;
  virtual void Close() = 0;

  // ---- The picture while it is panned ----
  virtual PanView GetPanView() const = 0;
  // Moves the view's centre to the two fractions within one update of the view.
  virtual void MoveViewCentre(double centerX, double centerY) = 0;
  // Sets the cursor of the picture and of the before view.
  virtual void SetEditorCursor(int cursor) = 0;
  // Refreshes the navigators; the thumbnail only when asked.
  virtual void UpdateNavigator(bool withThumbnail) = 0;
};
