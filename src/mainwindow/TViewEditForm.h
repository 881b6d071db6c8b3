#pragma once

#include "app/IViewEditForm.h"
#include "editing/ImageViewerControls.h"
#include "editing/PresetsEventsReceiver.h"
#include "mainwindow/ChangedPhotosManifest.h"
#include "mainwindow/FormTimer.h"
#include "mainwindow/TViewEditFormSavingTypes.h"

#include <QMainWindow>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class KandraPresetCollection;
class OxbContainer;
class OxbGraphicContainer;
class OxbEventDescription;
class OxbItem;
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
class TspPNGImageList;
class TspSkinData;
class TspSkinPanel;
class TspSkinSlider;
class TspSkinSpeedButton;
class TspSkinMenuSpeedButton;
class TspSkinImagesMenu;
class TspSkinStdLabel;
class TspSkinTabControl;
class ApplicationSettings;
class EditorInputHook;
class IEditorInputHost;
class ImageFileItemView;
class InstanceLock;
class PrivateStoreFolder;
class OxbPhotoFileCollection;
class TspDynamicSkinForm;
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
    QString PicturesFolder;                 // the user's pictures; the XDG one when empty
    QString TempFolder;                     // where a run beside another keeps its store; the system's when empty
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
  // Logging out ends the program without closing its window: the close question is asked here when the session
  // lets the program ask (false: the user chose to stay, and the logout is cancelled), and the last view is written.
  bool EndSession(bool mayAsk);
  void FormDestroy(QObject* Sender = nullptr);

  void SlideShowTimerTimer(QObject* Sender = nullptr);
  // The form's texts in English, by key: messages ("IDS_n") and the captions of actions, menus, tabs and rollouts
  // (by object name).
  static QHash<QString, QString> EnglishTexts();

  std::unique_ptr<QStringList> FSupportedExtensions;
  std::unique_ptr<ImageSlideShow> FSlideShow;
  std::unique_ptr<ApplicationSettings> FLastView;
  std::unique_ptr<IFormTimer> SlideShowTimer;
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
  // The credits document of the About box in the active language, else the English one.
  QString AboutDocument() const;
  void actHelpExecute(QObject* Sender = nullptr);
  void actHomePageExecute(QObject* Sender = nullptr);
  void actSupportExecute(QObject* Sender = nullptr);
  void actEmailExecute(QObject* Sender = nullptr);
  void actCloseExecute(QObject* Sender = nullptr);
  // The caption rule: a file name of more than 50 characters is cut to 50 and "...".
  static QString CaptionFor(const QString& fileName, const QString& productTitle, bool* cut = nullptr);
  void SetImagePopupMenu(QMenu* menu);
  // Shows the welcome frame over the centre with its welcome content or its empty-folder line.
  void ShowWelcome(bool emptyFolder);
  // What the open picture's format and the running tools forbid.
  void ApplyPictureLimits(bool browseTurnsOffAB);
  // The open picture is a GIF or TIFF of several pages, of which the editor shows and writes only the first.
  bool OpenPictureHasPages() const;
  void MarkOpenPictureEdited();
  // Disables the controls that wait for the editor, remembering a keyboard focus that the disabling takes away.
  void DisableWhileBusy(std::initializer_list<QWidget*> widgets);
  void GiveFocusBackAfterBusy();
  void PlaceFocusAfterHiddenControl(QWidget* hidden);

  bool FEditorIdle = true;
  // The control that had the keyboard focus when the editor's busy spell disabled it.
  QPointer<QWidget> FFocusBeforeBusy;
  // The latest thumbnail of the open picture, and the navigators that have not been given it: only the navigator
  // on screen gets it at once, a hidden one when its mode shows.
  MediaFramePtr FNavigatorPicture;
  QList<QPointer<class TNavigator>> FNavigatorsBehind;

  // ==== Application-wide input hook and shortcuts ====
  EditorInputHook* aeEditorEvents = nullptr;
  std::unique_ptr<IEditorInputHost> FInputHost;
  bool FHistogramDragging = false;
  int FHistogramLastX = 0;
  int FHistogramLastY = 0;

  // ==== Browsing and opening pictures ====
  bool IsSupportedFile(const QString& path) const;
  void OpenImage(const QString& path);
  void tmChangeImageTimer(QObject* Sender = nullptr);
  void oxbThumbsLineSelectionChange(QObject* Sender, OxbEventDescription* Description);
  void OxbThumbsWrappedLineSelectionChange(QObject* Sender, OxbEventDescription* Description);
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
  bool DialogOpenOverPicture() const;
  void OpenHandedOverWhenFree();

  QString FPathToOpen;
  bool FAllowChange = true;
  bool FPendingRotateCW = false;
  bool FPendingRotateCCW = false;
  bool FPendingAutoCorrect = false;
  int FFlashCount = 0;  // how often a later start made the taskbar entry flash
  QString FHandedOverPath;  // a later start's picture waiting for a dialog to close
  bool FCollectionRefreshQueued = false;
  std::unique_ptr<IFormTimer> tmChangeImage;

  // ==== Last view ====
  void SaveLastView();
  void RestoreLastView();
  // Starts decoding the last view's picture on a thread of its own, so that its open at the first show finds it
  // ready instead of decoding it after the window is built.
  void PrefetchLastPicture();
  // Loads a folder into the thumbnails at once and moves the tree to it.
  void ShowFolder(const QString& folder);

  // ---- The widget tree ----
  TsiLang* siLangViewEdit = nullptr;  // the form's texts
  TspDynamicSkinForm* dsViewFormSkin = nullptr;
  OxbPhotoFileCollection* MainFileCollection = nullptr;
  ImageFileItemView* ivWrappedLineThumbs = nullptr;
  ImageFileItemView* ivLineThumbs = nullptr;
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
  class TJIXEditTrackBar* slThumbsSize = nullptr;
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
  // The zoom images of the bottom bars, fit then 1 to 5 times: Image3 to Image8 in browse, Image9 to Image14 in edit.
  TspSkinSpeedButton *Image3 = nullptr, *Image4 = nullptr, *Image5 = nullptr, *Image6 = nullptr, *Image7 = nullptr,
                     *Image8 = nullptr;
  TspSkinSpeedButton *Image9 = nullptr, *Image10 = nullptr, *Image11 = nullptr, *Image12 = nullptr,
                     *Image13 = nullptr, *Image14 = nullptr;
  TspPNGImageList* ilZoomViews = nullptr;  // the bottom bars' zoom pictures: fit, then 1 to 5 times

  TspSkinPanel* pnlEditBottom = nullptr;
  TspSkinPanel* pnlNavigating = nullptr;
  TspSkinSpeedButton* sbCCW = nullptr;
  TspSkinSpeedButton* sbCW = nullptr;
  TJIXGifView* gfLoading = nullptr;
  TspSkinPanel* pnlABButton = nullptr;
  TspSkinMenuSpeedButton* sbAB = nullptr;
  TspSkinSpeedButton* sbFullScreen = nullptr;
  TspPNGImageList* ilABViews = nullptr;  // sbAB's picture for each layout of the split
  TspPNGImageList* ilEditBar = nullptr;  // the rotation and full-screen buttons' pictures
  TspSkinPanel* pnlEditZoom = nullptr;
  class TJIXEditTrackBar* slEditZoom = nullptr;

  TJIXDragFiles* dfImageDrag = nullptr;
  TJIXDragFiles* dfWelcomeDrag = nullptr;
  TJIXDragFiles* dfThumbsDrag = nullptr;

  // ==== Store, saving, presets, print, file information ====
  // Builds the print tab's rollouts' content, the preset list inside roPresets and the file information inside
  // roInfo; wires their handlers after the whole tree exists.
  void BuildPrintTab();
  void BuildPresetList();
  void GrowRolloutsToTheirContent();
  void BuildInfoRollout();
  void WireSavingHandlers();
  void OnFilteredPresetsChanged(Presets::PresetCollection* collection) override;
  void OnPresetsChanged(Presets::PresetCollection* collection) override;

  // ---- Store of changed photos ----
  using TempPaths = ::TempPaths;
  // Photo path (exactly as the editor reports it) -> its files in FChangedPhotosDir, in the order stored.
  Templates::CMap<QString, TempPaths> FChangedPhotos;
  bool IsCurrentEdited();
  bool StoreEdits();
  bool RestoreEdits();
  bool HasStoredEdits(const QString& path) const;
  bool DeleteStoredEdits(const QString& path);
  void ResetAllChanges();
  void ClearEditedMark(const QString& fileName);
  void actResetAllExecute(QObject* Sender = nullptr);
  // Empties FChangedPhotosDir of what an earlier run left behind (called once the folder exists).
  void ClearChangedPhotosDir();
  void EnableStoreActions(bool on);
  bool FResettingAll = false;
  ChangedPhotoFiles::NumberSource FPhotoNumberSource;  // draws photo numbers; tests replace it
  // Writes the editor's state, and the watermarks that are on, under a fresh number; the state file's name, or
  // empty (and nothing left behind) when a file could not be written.
  QString WriteStateFiles();

  // ---- Recovery of a run that ended without closing the window ----
  // The store keeps a list of its photos (ChangedPhotosManifest) that a run ending in a crash or a kill leaves
  // behind; the next start offers to bring those edits back. Only the run holding FStoreLock keeps the list: a
  // second run beside it works in a private folder and never reads or clears the first one's store.
  // Takes the store at construction: keeps a crashed run's list to offer, or empties the folder as before.
  void TakeChangedPhotosStore();
  // Asks whether to bring back the edits of the crashed run's list, once the window is on screen.
  void OfferRecoveredEdits();
  // Puts the answered entries into the map and gives the open picture its edits when it is one of them; otherwise
  // opens the first of them, with its edits, in its folder.
  void RecoverEdits(const QList<ChangedPhotosManifest::Entry>& entries);
  // Rewrites the list after every change of the map or of the open picture's snapshot; removes it when empty.
  void WriteStoreManifest();
  // Gives the thumbnails of stored photos in the browsed folder their edited mark, also after a fresh listing.
  void MarkStoredPicturesEdited();
  // The restored picture opened at start while it stays open, and the picture of its edits its cell was given.
  QString FRestoredPictureCell;
  const OxbGraphicContainer* FRestoredCellPicture = nullptr;
  // The open picture's latest edits, written shortly after they changed so that a crash loses only the last seconds.
  // Not an entry of the map: leaving the picture still asks, stores or drops its edits as before, and the snapshot
  // goes with the picture.
  void ScheduleEditsSnapshot();
  void tmEditsSnapshotTimer(QObject* Sender = nullptr);
  static constexpr int kEditsSnapshotDelay = 2000;  // ms after the last change
  void DropEditsSnapshot();
  ChangedPhotosManifest::Entry FEditsSnapshot;
  std::unique_ptr<IFormTimer> tmEditsSnapshot;
  std::unique_ptr<InstanceLock> FStoreLock;
  std::unique_ptr<PrivateStoreFolder> FPrivateStore;  // the folder of a run beside another one
  QList<ChangedPhotosManifest::Entry> FEditsToRecover;
  bool FRecoveryPending = false;  // the crashed run's list is still to be answered: it is neither changed nor cleared

  // ---- Saving, Save All Changes and closing ----
  void actSaveExecute(QObject* Sender = nullptr);
  void actSaveAsExecute(QObject* Sender = nullptr);
  void actSaveAllChangesExecute(QObject* Sender = nullptr);
  void actSaveAllChangesToExecute(QObject* Sender = nullptr);
  bool SaveImageAs();
  bool SaveImage(const QString& target);
  static bool CanWriteFile(const QString& target);
  static bool IsReadOnlyFormat(const QString& extension);
  bool SaveAllChanges();
  bool SaveAllChangesTo();
  bool AskSaveChanges();
  bool AskSaveAllChanges();
  void sdSaveImageTypeChange(QObject* Sender = nullptr);
  // Fast-saves the stored photos, in map order, each to the target of the same position (a free name beside an
  // existing file when asked); what was written leaves the store, what was not keeps its edits. False, after telling
  // the user which, when a picture could not be written or its format cannot be written.
  bool WriteStoredPhotos(const QStringList& targets, bool findFreeNames = false);
  // Fast-saves one stored photo to `target`; false when the target or the editor refused.
  bool WriteStoredPhoto(const QString& key, const QString& target);
  // Moves targets on a disc into the staging folder after the user agreed; false when the user cancelled.
  bool RedirectFromDisc(const QList<QString*>& targets);
  void ReportCannotWrite();
  void DropStoredEditsOfReplaced(const QString& target);
  // Notes what identifies the file at `path` as it is now: when the editor opens it, and after this window wrote it.
  void RememberFileIdentity(const QString& path);
  // True when `target` is a file this window opened or wrote, and another program has changed or replaced it since.
  bool ChangedSinceOpened(const QString& target) const;
  // True when a stored photo's file is there but is no longer the one its stored edits were made on.
  bool ChangedSinceStored(const QString& photo) const;
  // True when a stored photo's file is gone or ChangedSinceStored: the editor cannot write its edits then.
  bool StoredPhotoLost(const QString& photo) const;
  // Tells which stored photos a batch did not write: `failed` (with "cannot create file" when `writeFailed`, as
  // against kept by the user's choice) and `outdated`, whose files are gone or changed.
  void ReportNotWritten(const QStringList& failed, bool writeFailed, const QStringList& outdated);
  // Asks whether to save over such a file: mrYes or mrNo, or with `offerAll` mrYesToAll or mrNoToAll as well.
  int AskOverwriteChanged(const QString& target, bool offerAll);
  // Asks about every target that ChangedSinceOpened before a batch writes any: false where the user keeps the file.
  QList<bool> ConfirmOverwrites(const QStringList& targets);
  QVariant CurrentEditMark() const;
  // The folder the thumbnails show, where Save As starts the first time.
  QString BrowsedFolder() const;
  int FUndoDepthAtSave = 0;
  // Which edit the picture showed at that save: another one can have the same depth.
  QVariant FEditMarkAtSave;
  bool FAskOnLeave = true;
  bool FAskAboutChanges = true;
  QString FLastSaveDir;
  // What identified each picture's file when it was opened or last written here, by absolute path.
  QHash<QString, FileIdentity> FFileIdentities;
  TSaveDialog sdSaveImage;
  CDBurning::DriveProbe FIsOpticalDrive;  // whether a target must go to the staging folder; tests replace it
  // The folder browser of Save All Changes To: true with the chosen folder; tests replace it.
  std::function<bool(const QString& title, QString& folder)> FSelectSaveFolder;

  // ---- Presets ----
  bool WritePresetFile(const QString& name);
  void ApplyPreset(const QString& path);
  void DeletePreset(const QString& path);
  static QString GetLanguageCode(const QString& languageName);
  void sbSavePresetClick(QObject* Sender = nullptr);
  void oxbsvPresetsSelectionChange(QObject* Sender, OxbEventDescription* Description);
  void oxbPresetItemViewDelete(QObject* Sender, OxbItem* Item);
  void WirePresetHandlers();
  // The file of the preset a list item was made from; empty when the list and the collection disagree.
  QString PresetPathOfItem(const OxbItem* item) const;
  // Shows the preset-name dialog; its modal result (1 for OK). Tests replace it.
  std::function<int(TfrmPresetName& dialog)> FShowPresetNameDialog;
  OxbContainer* oxbPresetsContainer = nullptr;
  OxbStackView* oxbsvPresets = nullptr;
  OxbStandardListCollection* oxbPresetsCollection = nullptr;
  PresetItemView* oxbPresetItemView = nullptr;
  TspSkinButton* sbSavePreset = nullptr;

  // ---- Print mode ----
  void StartPrintPreview();
  void StopPrintPreview();
  void UpdatePrintResolution();
  void EnablePrintControls(bool on);
  void cbPrinterChange(QObject* Sender = nullptr);
  void eCopiesChange(QObject* Sender = nullptr);
  void cbOrientationChange(QObject* Sender = nullptr);
  void cbPaperFormatChange(QObject* Sender = nullptr);
  void sbPageSetupClick(QObject* Sender = nullptr);
  void cbCenterImageClick(QObject* Sender = nullptr);
  void cbScaledToFitClick(QObject* Sender = nullptr);
  void eLeftChange(QObject* Sender = nullptr);
  void eTopChange(QObject* Sender = nullptr);
  void eWidthChange(QObject* Sender = nullptr);
  void eHeightChange(QObject* Sender = nullptr);
  void eLeftKeyPress(QObject* Sender, QChar& Key);
  void eTopKeyPress(QObject* Sender, QChar& Key);
  void eWidthKeyPress(QObject* Sender, QChar& Key);
  void eHeightKeyPress(QObject* Sender, QChar& Key);
  void eScaleKeyPress(QObject* Sender, QChar& Key);
  void lbLeftCmClick(QObject* Sender = nullptr);
  void btnStartPrintClick(QObject* Sender = nullptr);
  void WirePrintHandlers();
  // The paper formats' names in cbPaperFormat, "A4 ( 210x297 mm )" selected.
  void FillPaperFormats();
  void SetPrintParameter(int parameterId, int value);
  void SendPageSize(int width, int height);
  void SendEditToPrint(TspSkinNumericEdit* edit);
  bool PrintInInches() const;
  void UncheckPlacementBoxes();
  void ShowPrintPlacement();
  bool FPrintPreview = false;
  QString FPrintUnit = QStringLiteral("mm");
  int FPrinterIndex = -1;
  QString FPrinterName;  // the printer chosen last, found again by name on the next visit
  bool FPrintFromCode = false;
  bool FPrintPageChanging = false;  // the print command lays the picture out on a new page
  TspSkinComboBox* cbPrinter = nullptr;
  TspSkinNumericEdit* eCopies = nullptr;
  TspSkinComboBox* cbOrientation = nullptr;
  TspSkinComboBox* cbPaperFormat = nullptr;
  TspSkinButton* sbPageSetup = nullptr;
  TspSkinCheckRadioBox* cbCenterImage = nullptr;
  TspSkinNumericEdit* eLeft = nullptr;
  TspSkinNumericEdit* eTop = nullptr;
  TspSkinCheckRadioBox* cbScaledToFit = nullptr;
  TspSkinNumericEdit* eWidth = nullptr;
  TspSkinNumericEdit* eHeight = nullptr;
  TspSkinNumericEdit* eScale = nullptr;
  TspSkinStdLabel* lbPrintResolution = nullptr;
  TspSkinStdLabel* lbRes = nullptr;
  TspSkinLinkLabel* lbLeftCm = nullptr;
  TspSkinLinkLabel* lbTopCm = nullptr;
  TspSkinLinkLabel* lbWidthCm = nullptr;
  TspSkinLinkLabel* lbHeightCm = nullptr;
  TspSkinButton* btnStartPrint = nullptr;

  // ---- File information ----
  void FillMoreInfoList();
  void UpdateFileInfo();
  void UpdatePhotoInfo(const QString& metadata);
  void UpdateInfoBar();
  void SelectCurrentThumbnail();
  void sbMoreInfoClick(QObject* Sender = nullptr);
  void roInfoChangeRollState(QObject* Sender = nullptr);
  void WireInfoHandlers();
  // The photo item of that file name in the main photo collection, or none.
  class OxbPhotoFileItem* PhotoItemOfName(const QString& fileName) const;
  bool FMultiPage = false;
  TspSkinPanel* pnlMain = nullptr;  // the "File Info" rollout's content
  TspSkinStdLabel* lbName = nullptr;
  TspSkinStdLabel* lbSizeR = nullptr;
  TspSkinStdLabel* lbDateR = nullptr;
  TspSkinStdLabel* lbDimensionsR = nullptr;
  TspSkinStdLabel* lbResolutionR = nullptr;
  TspSkinButton* sbMoreInfo = nullptr;
  TspSkinPanel* pnlListInfo = nullptr;
  TspSkinListView* lvFileInfo = nullptr;
  TspSkinStdLabel* lbPath = nullptr;     // in pnlInfo
  TspSkinStdLabel* lbSizeCap = nullptr;  // in pnlInfo

  // ==== Sliders, corrections, tools, view state, watermark, navigator and histogram, full screen ====
  // Builds the widgets inside the edit tab's rollouts (roNavigator, roBrowseNavigator, roHistogramm, roTools and
  // the adjustment rollouts of rhRight) and wires their handlers after the whole tree exists.
  void BuildEditRollouts();
  void WireEditHandlers();
  void BuildAdjustmentRollouts();
  void FitValueBoxes();
  void BuildToolPanels();
  void BuildViewControls();
  void BuildWatermarkRollout();
  void BuildNavigatorAndHistogram();
  void WireAdjustmentHandlers();
  void WireCorrectionHandlers();
  void WireToolHandlers();
  void WireViewHandlers();
  void WireWatermarkHandlers();
  void WirePanelHandlers();
  void WireFullScreenHandlers();
  TJIXRollout* AdjustmentRollout(const QString& caption) const;
  QString EditingCaption(const char* english) const;

  // -- Adjustment sliders and their edits (one row of AdjustmentSliderTable each) --
  void SliderChanged();
  void EditChanged();
  void LoadSlidersFromEditor();
  void frameImageViewerParamChange(QObject* Sender = nullptr);
  bool SliderWheel(int direction);
  bool StepFocusedSlider(int direction);
  void EnableAdjustments(bool on);
  void AdjustControlMouseDown(QObject* Sender = nullptr);
  void LevelEditExit(QObject* Sender);
  void LevelEditKeyPress(QObject* Sender, QChar& Key);
  void ePickAreaKeyPress(QObject* Sender, QChar& Key);
  // The change, edit, mouse and wheel handlers every row of the table shares.
  void AdjustmentSliderChange(class TspSkinSlider* slider);
  void AdjustmentEditKeyPress(class TspSkinNumericEdit* edit, QChar& Key);
  void AdjustmentEditExit(TspSkinNumericEdit* edit);
  TspSkinSlider* SliderOfTag(int tag) const;
  TspSkinNumericEdit* EditOfSlider(const TspSkinSlider* slider) const;
  // The slider's skin: its automatic one while it stands at the value the editor's automatic correction gave.
  void ChooseAutomaticSkin(TspSkinSlider* slider, bool requireRange = false);
  // Clears the preset list's selection and focus (a slider moved away from the preset).
  void ClearPresetSelection();
  // Sends a whole number to a parameter of the background command.
  void SendBackground(int value, int parameterId);
  // The slider of a brush-level or vignette edit.
  TspSkinSlider* LevelSliderOf(const QObject* edit) const;
  unsigned FWheelShift = 0;        // the shift state of the wheel event being handled
  bool FLoadingPickArea = false;   // the reload puts the pick area back without sending it

  TspSkinSlider *slTemperature = nullptr, *slTint = nullptr, *slPickArea = nullptr, *slBlacks = nullptr,
                *slLight = nullptr, *slExposure = nullptr, *slRecovery = nullptr, *slSaturation = nullptr,
                *slBrightness = nullptr, *slContrast = nullptr, *slRed = nullptr, *slGreen = nullptr,
                *slBlue = nullptr, *slSharpening = nullptr, *slClarity = nullptr, *slVibrance = nullptr,
                *slAmount = nullptr, *slMidpoint = nullptr, *slRoundness = nullptr, *slFeather = nullptr;
  TspSkinNumericEdit *eTemperature = nullptr, *eTint = nullptr, *ePickArea = nullptr, *eBlacks = nullptr,
                     *eLight = nullptr, *eExposure = nullptr, *eRecovery = nullptr, *eSaturation = nullptr,
                     *eBrightness = nullptr, *eContrast = nullptr, *eRed = nullptr, *eGreen = nullptr,
                     *eBlue = nullptr, *eSharpLevel = nullptr, *eClarity = nullptr, *eVibrance = nullptr,
                     *eAmount = nullptr, *eMidpoint = nullptr, *eRoundness = nullptr, *eFeather = nullptr;
  // Every adjustment slider with its edit, in the table's order.
  QVector<QPair<TspSkinSlider*, TspSkinNumericEdit*>> FAdjustmentPairs;

  TspSkinSlider* FCurrentSlider = nullptr;
  TspSkinNumericEdit* FCurrentEdit = nullptr;
  bool FSlidersFromEditor = false;
  bool FEditToSlider = false;
  bool FApplyingPreset = false;
  int FAutoExposure = 500;
  int FAutoSaturation = 500;
  int FAutoBrightness = 500;
  int FAutoContrast = 500;

  // -- Automatic corrections, reset and rotation --
  void sbToneAutoClick(QObject* Sender = nullptr);
  void sbContrastAutoClick(QObject* Sender = nullptr);
  void sbWBAutoClick(QObject* Sender = nullptr);
  void actAutoCorrectExecute(QObject* Sender = nullptr);
  void sbToneResetClick(QObject* Sender = nullptr);
  void sbContrastResetClick(QObject* Sender = nullptr);
  void sbColorsResetClick(QObject* Sender = nullptr);
  void sbDetailResetClick(QObject* Sender = nullptr);
  void sbSmartResetClick(QObject* Sender = nullptr);
  void sbVignettesResetClick(QObject* Sender = nullptr);
  void sbWBAsShotClick(QObject* Sender = nullptr);
  void actResetExecute(QObject* Sender = nullptr);
  void ResetToolPanels();
  void RotateBy90(int direction);
  void actCWRotateExecute(QObject* Sender = nullptr);
  void actCCWRotateExecute(QObject* Sender = nullptr);
  void EnableRotate(bool on);
  void EnableToolButtons(bool on);
  void sbToneDropperClick(QObject* Sender = nullptr);
  void ivWrappedLineThumbsAutoCorrect(QObject* Sender, int itemIndex);
  // Puts the tone dropper up (its click handler runs) when it is down.
  void ReleaseToneDropper();
  bool ToneDropperDown() const;

  class TspSkinSpeedButton *sbToneAuto = nullptr, *sbContrastAuto = nullptr, *sbWBAuto = nullptr,
                           *sbToneReset = nullptr, *sbContrastReset = nullptr, *sbColorsReset = nullptr,
                           *sbDetailReset = nullptr, *sbSmartReset = nullptr, *sbVignettesReset = nullptr,
                           *sbWBAsShot = nullptr, *sbToneDropper = nullptr;

  // -- Tools: retouch, red-eye, brush and crop --
  void actRetoucheExecute(QObject* Sender = nullptr);
  void actRedEyeExecute(QObject* Sender = nullptr);
  void actBrushExecute(QObject* Sender = nullptr);
  void actCropExecute(QObject* Sender = nullptr);
  void StartRetouch();
  void StartRedEye();
  void StartBrush();
  void StartCrop(bool apply);
  void StopTool(bool apply);
  void sbApplyCropClick(QObject* Sender = nullptr);
  void sbCropCancelClick(QObject* Sender = nullptr);
  void sbPaintClick(QObject* Sender = nullptr);
  void sbEraseClick(QObject* Sender = nullptr);
  void frameImageViewerAngleChange(QObject* Sender = nullptr);
  void frameImageViewerWidthChange(QObject* Sender = nullptr);
  void frameImageViewerHeightChange(QObject* Sender = nullptr);
  void frameImageViewerLevelChange(QObject* Sender = nullptr);
  void frameImageViewerContrastLevelChange(QObject* Sender = nullptr);
  void frameImageViewerBlurLevelChange(QObject* Sender = nullptr);
  void frameImageViewerSharpenLevelChange(QObject* Sender = nullptr);
  void frameImageViewerSaturationLevelChange(QObject* Sender = nullptr);
  void frameImageViewercdCropCommandNeedRestart(QObject* Sender, bool ok);
  void eCropWidthChange(QObject* Sender = nullptr);
  void eCropHeightChange(QObject* Sender = nullptr);
  void eCropWidthKeyPress(QObject* Sender, QChar& Key);
  void eCropHeightKeyPress(QObject* Sender, QChar& Key);
  void cbProportionalMouseUp(QObject* Sender = nullptr);
  bool AnyToolOn() const { return FRedEyeOn || FBrushOn || FRetouchOn || FCropOn; }
  // A tool slider moved: sends to the running command while its tool runs.
  void ToolSliderChange(TspSkinSlider* slider);
  void ToolEditKeyPress(TspSkinNumericEdit* edit, QChar& Key);
  void ToolEditExit(TspSkinNumericEdit* edit);

  TspPNGImageList* ilInstruments = nullptr;  // the pictures of the four tool buttons
  TspSkinPanel *pnlTools = nullptr, *pnlRedEye = nullptr, *pnlRetouche = nullptr, *pnlBrush = nullptr,
               *pnlCrop = nullptr;
  TspSkinSpeedButton *sbRedEye = nullptr, *sbRetouche = nullptr, *sbBrush = nullptr, *sbCrop = nullptr,
                     *sbPaint = nullptr, *sbErase = nullptr, *sbApplyCrop = nullptr, *sbCropCancel = nullptr;
  TspSkinSlider *slRedEyeSize = nullptr, *slStampSize = nullptr, *slSoftness = nullptr, *slBrushSize = nullptr,
                *slBrushSoft = nullptr, *slBrushBrightness = nullptr, *slBrushContrast = nullptr,
                *slBrushBlur = nullptr, *slBrushSharpen = nullptr, *slBrushSaturation = nullptr,
                *slCropAngle = nullptr;
  TspSkinNumericEdit *eRedEyeSize = nullptr, *eStampSize = nullptr, *eSoftness = nullptr, *eBrushSize = nullptr,
                     *eBrushSoft = nullptr, *eBrushBrightness = nullptr, *eBrushContrast = nullptr,
                     *eBrushBlur = nullptr, *eBrushSharpen = nullptr, *eBrushSaturation = nullptr,
                     *eCropAngle = nullptr, *eCropWidth = nullptr, *eCropHeight = nullptr;
  class TspSkinCheckRadioBox* cbProportional = nullptr;
  bool FRedEyeOn = false;
  bool FBrushOn = false;
  bool FRetouchOn = false;
  bool FCropOn = false;
  qint16 FSavedEditorCursor = 0;
  bool FCropFromEditor = false;
  double FCropAspect = 0;
  bool FSavedApplyCropEnabled = true;
  bool FSavedCropCancelEnabled = true;
  // The two states above are held for the buttons while the adjustments or the tools are disabled.
  bool FCropButtonsHeld = false;
  // Helpers of the tools.
  void EnableCropCancel(bool on);
  void HoldCropButtons(bool on, bool applyWasEnabled, bool cancelWasEnabled);
  void StartPaintTool(int commandId);
  QVector<QVariant> StartToolCommand(int commandId);
  void ShowToolPanel(TspSkinPanel* panel, TspSkinSpeedButton* button);
  int EditorCursorNumber() const;
  void SendTool(const QVariant& value, int parameterId);
  bool ToolOfSliderRuns(const TspSkinSlider* slider) const;
  TspSkinNumericEdit* ToolEditOf(const TspSkinSlider* slider) const;
  TspSkinSlider* ToolSliderOf(const TspSkinNumericEdit* edit) const;
  void CropSizeReported(bool width);
  void BrushLevelReported(TspSkinSlider* slider);
  void CropSideTyped(bool width);
  void CropSideEntered(bool width);
  int CropSideInRange(int value, int parameterId) const;
  void ShowCropSide(TspSkinNumericEdit* edit, int value);
  bool PrintCommandRuns() const;

  // -- View state: zoom, thumbnail grid and before/after --
  void actZoomInExecute(QObject* Sender = nullptr);
  void actZoomOutExecute(QObject* Sender = nullptr);
  void actFitSizeExecute(QObject* Sender = nullptr);
  void actRealSizeExecute(QObject* Sender = nullptr);
  void act2ZoomExecute(QObject* Sender = nullptr);
  void act3ZoomExecute(QObject* Sender = nullptr);
  void act4ZoomExecute(QObject* Sender = nullptr);
  void act5ZoomExecute(QObject* Sender = nullptr);
  void slGlobalZoomChange(QObject* Sender = nullptr);
  void slBrowseZoomChange(QObject* Sender = nullptr);
  void slEditZoomChange(QObject* Sender = nullptr);
  void imThumbsClick(QObject* Sender = nullptr);
  void UpdateZoomControls();
  void EnableEditZoom(bool on);
  void EnableBrowseZoom(bool on);
  void SetThumbnailsView(bool on);
  void actThumbnailsExecute(QObject* Sender = nullptr);
  void actOneOnScreenExecute(QObject* Sender = nullptr);
  void SetBeforeAfterView(bool on);
  void TranslateBeforeAfterTexts();
  void actABExecute(QObject* Sender = nullptr);
  void imABStylesItemClick(int index);
  void sbABHideTrackMenu(QObject* Sender = nullptr);
  void frameImageViewerResize(QObject* Sender = nullptr);
  // A fixed zoom from an action, an image or the global slider.
  void SetFixedZoom(int globalPosition);
  // The arrow cursor while a painting tool runs or a watermark is on, the dropper's while it is down.
  void SetToolCursor();
  void ZoomStep(bool in);
  struct ZoomChecks {
    bool thumbnails, fit, realSize, threeTimes;
  };
  // The View menu's check marks of the zoom items.
  void SetZoomChecks(const ZoomChecks& checks);
  bool FZoomControlsFromCode = false;

  bool FThumbnailsShown = false;
  bool FBeforeAfter = false;
  class TJIXEditTrackBar* slBrowseZoom = nullptr;
  TspSkinImagesMenu* imABStyles = nullptr;  // the four layouts of the before/after split
  int FABStyleIndex = 0;        // the layout chosen in imABStyles

  // -- Watermark hooks --
  void frameWatermarkTextWatermarkChange(QObject* Sender = nullptr);
  void frameWatermarkImageWatermarkChange(QObject* Sender = nullptr);
  void frameWatermarkKeepProportionsChange(QObject* Sender = nullptr);
  bool WatermarkOn() const;
  class TWatermark* frameWatermark = nullptr;

  // -- Navigator, histogram and the edited thumbnail --
  void UpdateNavigator(bool withThumbnail);
  // The navigator of the mode on screen (browse or edit), or none in print mode.
  class TNavigator* ShownNavigator() const;
  // Gives the navigator on screen the latest thumbnail when it has not had it yet, with the view's rectangle.
  void CatchUpShownNavigator();
  void frameNavigatorViewRectChange(QObject* Sender);
  void frameImageViewerScroll(QObject* Sender = nullptr);
  void frameImageViewerieMainImageChangePreview(QObject* Sender = nullptr);
  // The picture that opened could not be read whole after all: as after any file that could not be loaded.
  void ReportLostPicture();
  void roNavigatorChangeRollState(QObject* Sender = nullptr);
  void roBrowseNavigatorChangeRollState(QObject* Sender = nullptr);
  void UpdateHistogram();
  void frameHistogrammpnlHistogrammClick(QObject* Sender = nullptr);
  void frameHistogrammsbHideClick(QObject* Sender = nullptr);
  void frameHistogrammsdHistogrammMouseDown(QObject* Sender, int X, int Y);
  void frameHistogrammsdHistogrammMouseMove(QObject* Sender, int X, int Y);
  void frameHistogrammsdHistogrammMouseUp(QObject* Sender, int X, int Y);
  // Gives the open picture's thumbnail item the edited preview.
  void SetEditedThumbnail(const MediaFramePtr& preview);
  bool HistogramUsable() const;
  TspSkinSlider* HistogramSectionSlider(int section) const;
  // The thumbnail item of the open picture, or none while the browsed folder is another.
  OxbPhotoFileItem* OpenPictureItem() const;
  // Reset takes the edited mark and the edited preview off the open picture's item.
  void ClearOpenPictureEditedMark();
  // The auto-correct button of a thumbnail: at once for the open picture, else once it has opened.
  void AutoCorrectThumbnail(int itemIndex);

  class TNavigator* frameNavigator = nullptr;
  TNavigator* frameBrowseNavigator = nullptr;
  class THistogramm* frameHistogramm = nullptr;
  bool FHistogramExpanded = false;
  int FHistogramSection = -1;

  // -- Full screen --
  void actFullScreenExecute(QObject* Sender = nullptr);
  void FullScreenTimerTimer(QObject* Sender = nullptr);
  void SetFullScreen(bool on);
  void frmFullScreenExtraTopMouseEnter(QObject* Sender = nullptr);
  void frameImageViewerieMainImageDoubleClick(QObject* Sender = nullptr);
  bool FFullScreen = false;
  bool FStripShown = false;
  std::unique_ptr<IFormTimer> FullScreenTimer;
  void EnterFullScreen();
  void LeaveFullScreen();
  // Binds the full-screen form's buttons and menu to the window's actions, once per form.
  void BindFullScreenControls();
  QPointer<QObject> FFullScreenBound;
  // Where the picture frame and the filmstrip lived before full screen took them.
  QPointer<QWidget> FViewerHome;
  int FViewerHomeIndex = -1;
  QPointer<QWidget> FStripHome;
  int FStripHomeIndex = -1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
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
  void BuildGlobalZoomStrip();
  void BuildBarZoomImages(QWidget* bar, TspSkinSpeedButton* TViewEditForm::* const (&fields)[6], int firstNumber);
  void BuildFilmstrip();
  void TranslateTexts();
  void WireWindowHandlers();
  void InstallInputHook();
  void ConnectFrameCallbacks();
  void LoadPresetsAndPaperFormats();
  void PlaceEditBottomBar();
  void PlaceBrowseFullScreen();
  // The folder the per-user tree lives in: the seam's, else the user's XDG data folder.
  QString UserDataRoot() const;
  // True only for the store folder this window made below the user's data folder.
  bool IsOwnStoreFolder(const QString& folder) const;
  // The step every change of picture starts with: asks about or stores the open picture's edits; false on Cancel.
  bool LeaveCurrentPicture();
  // Stores the open picture's edits on the way to another picture; when the store cannot keep them, asks what to
  // do with them instead (AskAboutEdits without "ask me later"), so they are neither lost unseen nor hold the user
  // on the picture.
  bool StoreEditsOrAsk();
  // The question about the open picture's edits: save them, drop them, keep them in the store (only when
  // offerLater) or stay; false on Cancel or a save that failed.
  bool AskAboutEdits(bool offerLater);
  // Opens a path in the editor around a running print preview.
  void OpenInEditor(const QString& path);
  void RepaintNavigatorRollouts();
  QString OpenDialogFilter() const;
  // The path the user chose in the Open dialog, empty when cancelled.
  QString RunOpenDialog(const QString& folder);
  QString PicturesFolder() const;
  // Remembers the path and starts the picture-change timer unless it runs.
  void QueuePictureChange(const QString& path);
  void ThumbnailSelectionChange(bool fromGrid);
  // Shows the folder of a picture about to open, after the question about stored changes; false on Cancel.
  bool FollowFolderOf(const QString& picture);
  void StepPicture(int step);
  void ThumbnailRotate(OxbItem* item, bool left);
  void DropPendingButtons(const QString& pressedPath);
  QAction* MakeAction(const char* name, const QString& shortcutText = {});

  Seams FSeams;
  bool FDestroyed = false;
};
