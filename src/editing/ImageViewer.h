#pragma once

#include "editing/CommandManager.h"
#include "editing/EditorLinks.h"
#include "editing/ImageViewerControls.h"
#include "editing/KandraUtils.h"
#include "externals/activexctrls/IViewSettings.h"
#include "externals/activexctrls/VEKImageFile3.h"
#include "platform/Events.h"

#include <QFrame>
#include <QPointer>
#include <QVector>
#include <memory>

class TsiLang;
class TspSkinFrame;
class TspSkinPanel;
class TspSkinStdLabel;
class ViewerScrollBar;
class ViewerSplitter;

// The picture area of the edit mode and the one place that drives the image editor for the picture being edited:
// open, save, store and restore the edit, parameters by their numbers, tools, undo and redo, zoom and scrolling,
// the before/after comparison, and the histogram, thumbnail, metadata and properties of the picture. The host
// assigns the callback fields once; every callback is called only when set, with the frame as the sender.
//
// Views are measured in picture pixels and in fractions of the picture: the zoom is 1 to 5, or -1 to fit the
// window; the centre is 0 to 1 on each axis. The four scroll bars run from 0 to 10000.
//
// The parts are the skin pack's widgets; the host gives the whole frame the application's skin data
// (TspSkinnable::SetSkinDataOfTree). The captions come from the frame's translator and follow the language.
class TImageViewer : public QFrame, public EditorUtils::ISelectionEventsReceiver {
  Q_OBJECT
 public:
  // Where SetCommandParameter and GetCommandParameter look for a parameter.
  enum Target : int { TargetBackground = 0, TargetRunningCommand = 1 };
  // The cursors the frame registers in the cursor table.
  static constexpr int crHand = 100;
  static constexpr int crCloseHand = 101;

  explicit TImageViewer(QWidget* owner = nullptr,
                        const ImageViewerControlsFactory& controls = &CreateImageViewerControls);
  ~TImageViewer() override;

  // ---- Parts, published so that the host binds their events itself ----
  TspSkinPanel* pnlMain = nullptr;
  ViewerScrollBar* sbXBoth = nullptr;
  ViewerScrollBar* sbYBoth = nullptr;
  TspSkinPanel* pnlView = nullptr;
  ViewerSplitter* splAB = nullptr;
  TspSkinPanel* pnlImageEditor = nullptr;
  TspSkinStdLabel* lbAfter = nullptr;
  ViewerScrollBar* sbYScroll = nullptr;
  ViewerScrollBar* sbXScroll = nullptr;
  // The editor (its OnDoubleClick and OnChangePreview are the host's) and the control that shows it.
  IImageEditor* ieMainImage = nullptr;
  QWidget* ieMainImageControl = nullptr;
  TspSkinPanel* pnlImageView = nullptr;
  TspSkinStdLabel* lbBefore = nullptr;
  IBeforeImageView* ivBeforeImage = nullptr;
  TspSkinFrame* sfImageFrame = nullptr;  // the frame's background from the skin
  TsiLang* siLang1 = nullptr;           // translates the two captions

  HistoryStackLink* hsUndoStack = nullptr;
  HistoryStackLink* hsRedoStack = nullptr;
  CommandLink* cdBackgroundCommand = nullptr;
  CommandLink* cdCropCommand = nullptr;  // the running crop or brush tool; its OnNeedRestart is the host's
  CommandParamLink* cpAngleParam = nullptr;
  CommandParamLink* cpWidthParam = nullptr;
  CommandParamLink* cpHeightParam = nullptr;
  CommandParamLink* cpTypeParam = nullptr;
  CommandParamLink* cpLevelParam = nullptr;
  CommandParamLink* cpContrastLevel = nullptr;
  CommandParamLink* cpBlurLevel = nullptr;
  CommandParamLink* cpSharpenLevel = nullptr;
  CommandParamLink* cpSaturationLevel = nullptr;
  CommandParamLink* cpToneDropperParam = nullptr;
  CommandParamLink* cpExposureParam = nullptr;
  CommandParamLink* cpSaturationParam = nullptr;
  CommandParamLink* cpWhiteBallanceParam = nullptr;
  CommandParamLink* cpBrightnessParam = nullptr;
  CommandParamLink* cpPrintCommandParam = nullptr;
  std::unique_ptr<IImageFile3> ifBeforeImage;  // reads the before picture from disk

  // ---- Events ----
  // Bound to FrameResize; a host that replaces it calls FrameResize from its own handler.
  TNotifyEvent OnResize;
  TNotifyEvent OnScroll;  // the user moved a scroll bar
  // The running tool changed "Angle", "Width"/"Image Width", "Height"/"Image Height" or "Type".
  TNotifyEvent OnAngleChange;
  TNotifyEvent OnWidthChange;
  TNotifyEvent OnHeightChange;
  TNotifyEvent OnTypeChange;
  // The brush changed one of its levels (all kept in the one last-level value).
  TNotifyEvent OnLevelChange;
  TNotifyEvent OnContrastLevelChange;
  TNotifyEvent OnBlurLevelChange;
  TNotifyEvent OnSharpenLevelChange;
  TNotifyEvent OnSaturationLevelChange;
  TNotifyEvent OnSwitchViewToFast;  // the editor started working: busy
  TNotifyEvent OnSwitchViewToSlow;  // the editor finished: idle again
  // The editor changed exposure, saturation, temperature, brightness, the print position or the picked colours:
  // the receiver reads FLastParamName and FLastParamValue.
  TNotifyEvent OnParamChange;
  std::function<void(QObject* Sender, int Value)> OnHistoryChange;  // an undo or redo stack grew or shrank

  qint32 FLastParamValue = 0;
  QString FLastParamName;

  // ---- Picture and files ----
  void Open(const QString& path);
  const QString& GetFileName() const { return FFileName; }
  bool IsImageLoaded() const { return FImageLoaded; }
  bool IsOpenFailed() const { return FOpenFailed; }
  // The editor held a picture and holds none now: the whole picture of a staged open could not be read after its
  // first picture showed. The picture then counts as not loaded, as after a file that could not be read; true once.
  bool TakeLostPicture();
  bool Save(const QString& path);
  bool SaveState(const QString& path);
  bool LoadState(const QString& path);
  void SetWatermarkText(const QString& xml);
  void SetWatermarkImage(const QString& xml);
  CommandManagerNamespace::CommandManager* GetCommandManager() { return &FCommandManager; }
  void ConnectViewSettings();
  void SetEditorCursor(int cursor);

  // ---- Commands, parameters and history ----
  void SetCommandParameter(const QVariant& value, int parameterId, int target);
  // Leaves the three values as they were when nothing matches.
  void GetCommandParameter(QVariant& value, QVariant& maximum, QVariant& minimum, int parameterId, int target);
  // Starts the tool and fills `values` (when given) with its parameters' values in the tool's order, at most
  // `count` of them. False when the editor did not start it.
  bool StartCommand(int commandId, QVariant* values = nullptr, int count = 0);
  bool StopCommand(bool apply);
  void StartChangingParamsGroup();
  void FinishChangingParamsGroup();
  int GetAngleValue() const { return FLastAngle; }
  int GetWidthValue() const { return FLastWidth; }
  int GetHeightValue() const { return FLastHeight; }
  int GetTypeValue() const { return FLastType; }
  int GetLevelValue() const { return FLastLevel; }
  // Colours picked for white balance, 0x00BBGGRR each.
  const QVector<qint32>& GetToneDropperColors() const { return FToneDropperColors; }
  void Undo();
  void Redo();
  void UndoAll();
  int GetUndoDepth() const;
  int GetRedoDepth() const;

  // ---- View, zoom, scrolling and the before view ----
  double GetZoom() const { return FZoom; }
  double GetCenterX() const { return FCenterX; }
  double GetCenterY() const { return FCenterY; }
  int GetImageWidth() const { return FImageWidth; }
  int GetImageHeight() const { return FImageHeight; }
  int GetBeforeAfterLayout() const { return FBeforeAfterLayout; }
  bool IsBeforeViewShown() const;
  void SetZoom(double zoom);
  void ZoomIn();
  void ZoomOut();
  void SetCenterX(double center);
  void SetCenterY(double center);
  void UpdateCursor();
  void UpdateScrollBars();
  void UpdateScrollBar(bool vertical, int extent);
  void ApplyZoom();
  void FrameResize(QObject* Sender = nullptr);
  void sbXScrollChange(QObject* Sender);
  void sbYScrollChange(QObject* Sender);
  void sbXBothChange(QObject* Sender);
  void sbYBothChange(QObject* Sender);
  void SetBeforeAfterView(bool show, int layout);
  void SetBeforeFromEditor(bool fromEditor) { FBeforeFromEditor = fromEditor; }
  bool LoadBeforeImage(int layout);
  void ShowRulers(bool show);
  void SetRulersType(int type);
  void BeginUpdate();
  void EndUpdate();

  // ---- Histogram, thumbnail, metadata and picture properties ----
  bool UpdateHistogramm();
  int GetHistogrammSize() const { return FHistogrammSize; }
  // Borrowed until the next UpdateHistogramm. Never shorter than 256 bins while no histogram was fetched, so a
  // reader that takes 256 for a size of 0 stays inside them.
  const QVector<qint32>& GetHistogrammRed() const { return FHistogrammRed; }
  const QVector<qint32>& GetHistogrammGreen() const { return FHistogrammGreen; }
  const QVector<qint32>& GetHistogrammBlue() const { return FHistogrammBlue; }
  const QVector<qint32>& GetHistogrammGray() const { return FHistogrammGray; }
  MediaFramePtr GetThumbnail();
  QString GetMetaData();
  QString GetImageInfo(const QString& name);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildParts(const ImageViewerControlsFactory& controls);
  void BuildLinks();
  void LinkBackgroundParameters();
  void RegisterCursors();
  void TranslateCaptions();
  // The before view shows nothing (the picture it showed is no longer the one open).
  void ClearBeforeView();
  void ReadImageSize();
  ICommand* TargetCommand(int target) const;
  template <typename Action>
  void ForEachParameterNamed(int parameterId, int target, Action action);
  void RebindToolLinks(int commandId, ICommandParam* param);
  // The room the picture is shown in along one axis: the editor control's, or in a joined layout (1 across,
  // 3 down) both views' together.
  int ViewExtent(bool vertical) const;
  bool IsJoined(bool vertical) const;
  // Where the editor's and the before view's centres lie from the common centre along one axis, in picture
  // pixels: apart only along the axis a joined layout splits, so the two views show one picture.
  void JoinOffsets(bool vertical, double& editor, double& before) const;
  bool NeedsScrollingX() const;
  bool NeedsScrollingY() const;
  double ViewScale(double zoom) const;
  void SetViewProperty(const char* name, const QVariant& value);
  void RefreshEditor();
  void ScrollBarMoved(ViewerScrollBar* bar, bool vertical, bool frameWide);
  // Docks the before panel and the splitter beside (layouts 0, 1) or below (2, 3) the editor, the panel taking
  // half of the room inside the view panel.
  void DockBeforePanel(int layout);
  // Gives the before panel half of the room inside the view panel (after a scroll bar took some of it too).
  void ShareViewPanel();
  // Fits the before view; the joined layouts show one picture fitted to both views, the before view at the
  // editor's zoom showing the half beyond the seam.
  void FitBeforeView(int layout);
  // The long side, in device pixels, the before picture needs for the layouts at fit.
  int BeforePreviewSide() const;

  // Link handlers.
  void cdBackgroundCommandSwitchViewToFast(QObject* Sender);
  void cdBackgroundCommandSwitchViewToSlow(QObject* Sender);
  void hsHistoryChange(QObject* Sender, int value);
  void ToolValueChange(CommandParamLink* link, qint32& lastValue, const TNotifyEvent& callback);
  void cpAngleParamChange(QObject* Sender);
  void cpWidthParamChange(QObject* Sender);
  void cpHeightParamChange(QObject* Sender);
  void cpTypeParamChange(QObject* Sender);
  void cpLevelParamChange(QObject* Sender);
  void cpContrastLevelChange(QObject* Sender);
  void cpBlurLevelChange(QObject* Sender);
  void cpSharpenLevelChange(QObject* Sender);
  void cpSaturationLevelChange(QObject* Sender);
  void ReportParameter(CommandParamLink* link);
  void cpToneDropperParamChange(QObject* Sender);
  void ReadToneDropperColors(const QVariant& value);

  QString FFileName;
  bool FImageLoaded = false;
  qint32 FImageWidth = 0;
  qint32 FImageHeight = 0;
  double FZoom = 1.0;
  double FCenterX = 0.5;
  double FCenterY = 0.5;
  bool FReactToXBar = true;
  bool FReactToYBar = true;
  QPointer<IViewSettings> FViewSettings;
  QPointer<ICommand> FRunningCommand;
  bool FBeforeFromEditor = false;
  QVector<qint32> FHistogrammRed;
  QVector<qint32> FHistogrammGreen;
  QVector<qint32> FHistogrammBlue;
  QVector<qint32> FHistogrammGray;
  qint32 FHistogrammSize = 0;
  qint32 FLastAngle = 0;
  qint32 FLastWidth = 0;
  qint32 FLastHeight = 0;
  qint32 FLastType = 0;
  qint32 FLastLevel = 0;
  bool FOpenFailed = false;
  QVector<qint32> FToneDropperColors;
  qint8 FBeforeAfterLayout = 0;
  QString FWatermarkText;
  QString FWatermarkImage;
  CommandManagerNamespace::CommandManager FCommandManager;

  std::unique_ptr<IBeforeImageView> FBeforeView;
};
