#pragma once

#include "app/IViewEditForm.h"
#include "editing/ImageViewerControls.h"
#include "editing/PresetsEventsReceiver.h"
#include "mainwindow/FormTimer.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class KandraPresetCollection;
class OxbContainer;
class OxbLineView;
class OxbWrappedLineView;
class PaperFormatCollection;
class PrintSystem;
class QAction;
class QMenu;
class QMenuBar;
class TImageViewer;
class TJIXDragFiles;
class TJIXGifView;
class TJIXRollout;
class TJIXRolloutHolder;
class TsiLang;
class TspJIXFileViewer;
class TspSkinButton;
class TspSkinData;
class TspSkinPanel;
class TspSkinSlider;
class TspSkinSpeedButton;
class TspSkinStdLabel;
class TspSkinTabControl;
struct ImageSlideShow;

// The application's main window: browses folders of pictures as a grid or a filmstrip, opens one picture at a time
// in the editor frame, and drives adjustments, tools, presets, printing and saving. One class, because its fields
// are read by name across the whole window; its methods are spread over TViewEditForm*.cpp by concern.
class TViewEditForm : public QMainWindow, public IViewEditForm, public Presets::IEventsReceiver {
  Q_OBJECT
 public:
  // What a test replaces. Empty members take the real thing.
  struct Seams {
    FormTimerFactory Timers;                // the picture-change timer and friends
    ImageViewerControlsFactory EditorControls;  // the editor inside frameImageViewer
    QString DataFolder;                     // the user's data folder; the XDG one when empty
    QString ProgramFolder;                  // where the shipped presets and paper formats are; the program's own
    QStringList Arguments;                  // the command line, argument 0 the program; the process's own when empty
    // The Open dialog: answers the chosen file or an empty text.
    std::function<QString(QWidget* parent, const QString& folder, const QString& filter)> OpenFileDialog;
    TspSkinData* SkinData = nullptr;        // the skin the window is drawn from; the built-in one when none
  };

  explicit TViewEditForm(QWidget* parent = nullptr);
  TViewEditForm(QWidget* parent, Seams seams);
  ~TViewEditForm() override;

  // ---- Start-up's view of the form ----
  QWidget* Form() override { return this; }
  void WMCopyData(const CopyData& data) override;

  // ==== Construction, first show and destruction ====
  void FormShow(QObject* Sender = nullptr);
  bool FormCloseQuery(QObject* Sender = nullptr);
  void FormClose(QObject* Sender = nullptr);
  void FormDestroy(QObject* Sender = nullptr);

  std::unique_ptr<QStringList> FSupportedExtensions;
  std::unique_ptr<ImageSlideShow> FSlideShow;
  std::unique_ptr<QStringList> FRecentFiles;
  std::unique_ptr<KandraPresetCollection> FPresets;
  std::unique_ptr<PaperFormatCollection> FPaperFormats;
  std::unique_ptr<PrintSystem> FPrintSystem;

  QString FDataFolder;  // per-user folder, ends in a separator
  QString FSettingsPath;
  QString FChangedPhotosDir;  // ends in a separator
  QString FUserPresetsDir;    // ends in a separator
  QString FHelpFile;
  QString FProgramFolder;  // ends in a separator

  bool FFirstShow = true;
  int FMode = 1;  // 0 browse, 1 edit, 2 print
  QString FProductTitle;
  double FSavedZoom = -1;
  double FSavedCenterX = 0;
  double FSavedCenterY = 0;

  // ==== Modes, panels and command state ====
  void SetMode(int mode);
  void UpdateControls();
  void EnableEditControls(bool on);
  void EnableThumbnailContainers(bool on);
  void LockActionsForPrint(bool locked);
  void frameImageViewerSwitchViewToFast(QObject* Sender);
  void frameImageViewerSwitchViewToSlow(QObject* Sender);
  void frameImageViewerHistoryChange(QObject* Sender, int Value);
  void actUndoExecute(QObject* Sender = nullptr);
  void actRedoExecute(QObject* Sender = nullptr);
  void tcSettingsChange(QObject* Sender = nullptr);
  void actSetBrowseModeExecute(QObject* Sender = nullptr);
  void actSetEditModeExecute(QObject* Sender = nullptr);
  void actSetPrintModeExecute(QObject* Sender = nullptr);
  void actChangeViewExecute(QObject* Sender = nullptr);
  void OxbThumbsWrappedLineDblClick(QObject* Sender = nullptr);
  void FormResize(QObject* Sender = nullptr);
  void aeEditorEventsRestore(QObject* Sender = nullptr);
  void OxbThumbnailsContMouseLeave(QObject* Sender = nullptr);
  void actAboutExecute(QObject* Sender = nullptr);
  void actHelpExecute(QObject* Sender = nullptr);
  void actHomePageExecute(QObject* Sender = nullptr);
  void actSupportExecute(QObject* Sender = nullptr);
  void actEmailExecute(QObject* Sender = nullptr);
  void actCloseExecute(QObject* Sender = nullptr);
  // The caption rule: a file name of more than 50 characters is cut to 50 and "...".
  static QString CaptionFor(const QString& fileName, const QString& productTitle, bool* cut = nullptr);

  bool FEditorIdle = true;

  // ==== Application-wide input hook and shortcuts ====
  bool FHistogramDragging = false;
  int FHistogramLastX = 0;
  int FHistogramLastY = 0;

  // ==== Browsing and opening pictures ====
  bool IsSupportedFile(const QString& path) const;
  void OpenImage(const QString& path);
  void tmChangeImageTimer(QObject* Sender = nullptr);
  void actPrevImageExecute(QObject* Sender = nullptr);
  void actNextImageExecute(QObject* Sender = nullptr);
  void fvFoldersChangePath(QObject* Sender = nullptr);
  void actLoadExecute(QObject* Sender = nullptr);
  void AddToRecentFiles();
  void RecentFileClick(QAction* item);
  void dfImageDragDragFinish(QObject* Sender, const QStringList& Files);
  void dfThumbsDragDragFinish(QObject* Sender, const QStringList& Files);
  void ProcessCommandLine();
  void WMDeviceChange();
  void slThumbsSizeChange(QObject* Sender = nullptr);

  QString FPathToOpen;
  bool FAllowChange = true;
  bool FPendingRotateCW = false;
  bool FPendingRotateCCW = false;
  bool FPendingAutoCorrect = false;
  // Set when the folder tree is moved back to the open picture's folder, so that move asks nothing again.
  bool FFolderChangeGuard = false;
  std::unique_ptr<IFormTimer> tmChangeImage;

  // ---- The widget tree ----
  TsiLang* siLangViewEdit = nullptr;  // the form's texts
  TspSkinData* FSkinData = nullptr;
  QString Text(const QString& key) const;  // a form text by key, in the active language

  QMenuBar* mbMainMenu = nullptr;
  QMenu* menuMain = nullptr;  // not used as a menu: the bar holds the four menus
  QMenu* miFile = nullptr;
  QMenu* miOpenRecent = nullptr;
  QMenu* miEdit = nullptr;
  QMenu* miView = nullptr;
  QMenu* miAbout = nullptr;
  QMenu* pmImageMenu = nullptr;
  QMenu* pmThumbsMenu = nullptr;
  QMenu* pmNavigatorMenu = nullptr;
  QMenu* pmFullScreenMenu = nullptr;
  QAction* miThumbnails = nullptr;  // the View menu's Thumbnails item

  QAction* actSetBrowseMode = nullptr;
  QAction* actSetEditMode = nullptr;
  QAction* actSetPrintMode = nullptr;
  QAction* actChangeView = nullptr;
  QAction* actUndo = nullptr;
  QAction* actRedo = nullptr;
  QAction* actAbout = nullptr;
  QAction* actHelp = nullptr;
  QAction* actHomePage = nullptr;
  QAction* actSupport = nullptr;
  QAction* actEmail = nullptr;
  QAction* actClose = nullptr;
  QAction* actApply = nullptr;
  QAction* actHideFolders = nullptr;
  QAction* actLoad = nullptr;
  QAction* actPrevImage = nullptr;
  QAction* actNextImage = nullptr;
  QAction* actSave = nullptr;
  QAction* actSaveAs = nullptr;
  QAction* actSaveAllChanges = nullptr;
  QAction* actSaveAllChangesTo = nullptr;
  QAction* actResetAll = nullptr;
  QAction* actReset = nullptr;
  QAction* actCWRotate = nullptr;
  QAction* actCCWRotate = nullptr;
  QAction* actAutoCorrect = nullptr;
  QAction* actRedEye = nullptr;
  QAction* actRetouche = nullptr;
  QAction* actBrush = nullptr;
  QAction* actCrop = nullptr;
  QAction* actFullScreen = nullptr;
  QAction* actZoomIn = nullptr;
  QAction* actZoomOut = nullptr;
  QAction* actThumbnails = nullptr;
  QAction* actOneOnScreen = nullptr;
  QAction* actRealSize = nullptr;
  QAction* actFitSize = nullptr;
  QAction* act2Zoom = nullptr;
  QAction* act3Zoom = nullptr;
  QAction* act4Zoom = nullptr;
  QAction* act5Zoom = nullptr;
  QAction* actAB = nullptr;
  QAction* actDefaultThumbsSize = nullptr;
  QAction* actAddPreset = nullptr;
  QAction* actDeletePreset = nullptr;
  QAction* actFileInfo = nullptr;
  QAction* actSlideShow = nullptr;

  TspSkinPanel* pnlRight = nullptr;
  TspSkinTabControl* tcSettings = nullptr;
  TspSkinPanel* pnlBrowse = nullptr;
  TspSkinPanel* pnlEditing = nullptr;
  TspSkinPanel* pnlPrint = nullptr;
  TJIXRollout* roBrowseNavigator = nullptr;
  TJIXRollout* roInfo = nullptr;
  TJIXRollout* roFolders = nullptr;
  TspJIXFileViewer* fvFolders = nullptr;
  TJIXRollout* roNavigator = nullptr;
  TJIXRollout* roHistogramm = nullptr;
  TspSkinPanel* roTools = nullptr;
  TJIXRolloutHolder* rhRight = nullptr;
  TJIXRollout* roPresets = nullptr;
  TJIXRollout* roWhiteBalance = nullptr;
  TJIXRollout* roToneCorrections = nullptr;
  TJIXRollout* roBrightnessContrast = nullptr;
  TJIXRollout* roColorBalance = nullptr;
  TJIXRollout* roDetail = nullptr;
  TJIXRollout* roSmartCorrections = nullptr;
  TJIXRollout* roVignettes = nullptr;
  TJIXRollout* roWatermark = nullptr;
  TspSkinPanel* pnlButtons = nullptr;
  TspSkinSpeedButton* sbReset = nullptr;
  TspSkinSpeedButton* sbSave = nullptr;
  TspSkinSpeedButton* sbRedo = nullptr;
  TspSkinSpeedButton* sbUndo = nullptr;
  TJIXRollout* roPrinterSettings = nullptr;
  TJIXRollout* roPosition = nullptr;
  TJIXRollout* roPrintSize = nullptr;

  TspSkinPanel* pnlThumbnails = nullptr;
  OxbContainer* OxbThumbnailsCont = nullptr;
  OxbLineView* oxbThumbsLine = nullptr;

  TspSkinPanel* pnlCenter = nullptr;
  TspSkinPanel* pnlInfo = nullptr;
  TspSkinStdLabel* lbFilePath = nullptr;
  TspSkinStdLabel* lbImageSize = nullptr;
  TspSkinPanel* pnlCenterThumbs = nullptr;
  OxbContainer* OxbThumbsCont = nullptr;
  OxbWrappedLineView* OxbThumbsWrappedLine = nullptr;
  TspSkinPanel* pnlImage = nullptr;
  TImageViewer* frameImageViewer = nullptr;
  QWidget* frameWelcome = nullptr;

  TspSkinPanel* pnlBrowseBottom = nullptr;
  TspSkinPanel* pnlSaveChanges = nullptr;
  TspSkinButton* btnSaveAllChanges = nullptr;
  TspSkinButton* btnSaveAllChangesTo = nullptr;
  TspSkinButton* btnResetAll = nullptr;
  TspSkinPanel* pnlBrowseFullScreen = nullptr;
  TspSkinSpeedButton* btnBrowseFullScreen = nullptr;
  TspSkinPanel* pnlSize = nullptr;
  TspSkinStdLabel* lbThumbSize = nullptr;
  TspSkinSlider* slThumbsSize = nullptr;
  TspSkinPanel* pnlBrowseZoom = nullptr;
  TspSkinStdLabel* lbGlobalZoom = nullptr;
  TspSkinSlider* slGlobalZoom = nullptr;
  TspSkinSpeedButton* im1onscreen = nullptr;
  TspSkinSpeedButton* imThumbs = nullptr;
  TspSkinSpeedButton* im1x = nullptr;
  TspSkinSpeedButton* im2x = nullptr;
  TspSkinSpeedButton* im4x = nullptr;
  TspSkinSpeedButton* Image1 = nullptr;
  TspSkinSpeedButton* Image2 = nullptr;

  TspSkinPanel* pnlEditBottom = nullptr;
  TspSkinPanel* pnlNavigating = nullptr;
  TspSkinSpeedButton* sbCCW = nullptr;
  TspSkinSpeedButton* sbCW = nullptr;
  TJIXGifView* gfLoading = nullptr;
  TspSkinPanel* pnlABButton = nullptr;
  TspSkinSpeedButton* sbAB = nullptr;
  TspSkinSpeedButton* sbFullScreen = nullptr;
  TspSkinPanel* pnlEditZoom = nullptr;
  TspSkinSlider* slEditZoom = nullptr;

  TJIXDragFiles* dfImageDrag = nullptr;
  TJIXDragFiles* dfWelcomeDrag = nullptr;
  TJIXDragFiles* dfThumbsDrag = nullptr;

  // ==== Store, saving, presets, print, file information ====
  // Builds the print tab's rollouts' content, the preset list inside roPresets and the file information inside
  // roInfo; wires their handlers after the whole tree exists.
  void BuildPrintTab();
  void BuildPresetList();
  void BuildInfoRollout();
  void WireSavingHandlers();
  void OnFilteredPresetsChanged(Presets::PresetCollection* collection) override;
  void OnPresetsChanged(Presets::PresetCollection* collection) override;

  // ==== Sliders, corrections, tools, view state, watermark, navigator and histogram, full screen ====
  // Builds the widgets inside the edit tab's rollouts (roNavigator, roBrowseNavigator, roHistogramm, roTools and
  // the adjustment rollouts of rhRight) and wires their handlers after the whole tree exists.
  void BuildEditRollouts();
  void WireEditHandlers();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Construct();
  void CreateUserFolders();
  void BuildActions();
  void BuildMenus();
  void BuildTree();
  void BuildRightPanel();
  void BuildCenter();
  void BuildBottomBars();
  void BuildFilmstrip();
  void TranslateTexts();

  Seams FSeams;
  bool FDestroyed = false;
};
