/*
 * Builds the main window and carries it from construction through its first show to its
 * destruction. Construct makes the data objects and timers, then the widget tree, the user's
 * folders and the handlers, and finally puts the texts in the active language. The first show
 * restores the last view, connects the viewer's callbacks and queues the recovery question and the
 * command line. Resizes of the bars and the centre come back through eventFilter, which places the
 * panels that no layout manages. Closing saves the view, and FormDestroy stops the timers and
 * releases the data objects in a fixed order.
 */
#include "mainwindow/TViewEditForm.h"

#include "controls/TSkinData.h"
#include "controls/folderbrowser/TspJIXFileViewer.h"
#include "controls/jix/TJIXDragFiles.h"
#include "controls/jix/TJIXEditTrackBar.h"
#include "controls/jix/TJIXGifView.h"
#include "controls/jix/TJIXRollout.h"
#include "controls/jix/TJIXRolloutHolder.h"
#include "editing/ButtonPictures.h"
#include "editing/FullScreenForm.h"
#include "editing/ImageViewer.h"
#include "editing/KandraPresetCollection.h"
#include "editing/PaperFormatCollection.h"
#include "editing/PrintSystem.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/layouts/ImageFileItemView.h"
#include "itemviews/layouts/OxbLineView.h"
#include "itemviews/layouts/OxbPhotoFileCollection.h"
#include "itemviews/layouts/OxbStackView.h"
#include "itemviews/layouts/OxbWrappedLineView.h"
#include "itemviews/OxbScButton.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/layouts/OxbFileFilters.h"
#include "mainwindow/IEditorInputHost.h"
#include "mainwindow/ApplicationSettings.h"
#include "mainwindow/EditorInputHook.h"
#include "mainwindow/ImageSlideShow.h"
#include "mainwindow/SpecialThumbnails.h"
#include "mainwindow/SupportedFiles.h"
#include "mainwindow/TFrameWelcomeScreen.h"
#include "mainwindow/PrivateStoreFolder.h"
#include "platform/instance/InstanceLock.h"
#include "platform/CursorTable.h"
#include "platform/WindowPlacement.h"
#include "platform/i18n/KeyNames.h"
#include "platform/i18n/TsiLang.h"
#include "platform/i18n/TsiLangDispatcher.h"
#include "platform/skin/TspDynamicSkinForm.h"
#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinSlider.h"
#include "platform/skin/TspSkinMenuSpeedButton.h"
#include "platform/skin/TspSkinSpeedButton.h"
#include "platform/skin/TspSkinStdLabel.h"
#include "platform/skin/TspSkinTabControl.h"
#include "platform/skin/TspSkinnable.h"
#include "shell/TLanguageData.h"
#include "shell/VEKHelp.h"
#include "shell/VEKRegistry.h"
#include "shell/VEKShell.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QSessionManager>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kRightPanelWidth = 320;
constexpr int kTabHeight = 40;
constexpr int kEditButtonWidth = 64;
constexpr int kPictureButtonSide = 30;
// Three tabs of 106 take 318 of the panel's 320 pixels, so a change of kRightPanelWidth or another
// tab needs this value changed too.
constexpr int kTabWidth = 106;  // the three tabs share the panel's width
constexpr int kFilmstripHeight = 95;
constexpr int kInfoBarHeight = 40;
constexpr int kBottomBarHeight = 39;
constexpr int kButtonsPanelHeight = 40;
constexpr int kToneDropperCursor = 102;
// BuildCenter also takes this as the first cell size of the grid and BuildBottomBars as the
// slider's first value, so the two agree before anything moves the slider.
constexpr int kThumbsSizeMin = 150;
constexpr int kThumbsSizeMax = 300;

// Null when the application has set up no SkinData; BuildTree tests for that before it skins the
// tree.
TspSkinData* BuiltInSkin() { return SkinData ? SkinData->GlobalSkinData : nullptr; }

// Hands the widget back with its own type, so that making and naming fit in one expression. The
// name is more than a label: TranslateTexts uses the object names of actions, menus and rollouts
// as text keys, so a renamed one loses its translation.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

TspSkinPanel* Panel(QWidget* parent, const char* name, const char* skinName = "panel") {
  auto* panel = Named(new TspSkinPanel(parent), name);
  panel->SetSkinDataName(QLatin1String(skinName));
  return panel;
}

// The layout installs itself on the owner, which must not have one yet: Qt refuses a second layout
// on the same widget.
QVBoxLayout* Column(QWidget* owner) {
  auto* column = new QVBoxLayout(owner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return column;
}

QHBoxLayout* Row(QWidget* owner, int spacing = 4) {
  auto* row = new QHBoxLayout(owner);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(spacing);
  return row;
}

// The hint a button shows in English; TranslateTexts shows the active language's text of the same words.
const char* const kEnglishHint = "EnglishHint";

// The property keeps the English words after the shown hint has been translated. A second change
// of language can therefore still find the text's key, which it could not do from a hint already
// in German.
void SetEnglishHint(TspSkinSpeedButton* button, const QString& hint) {
  button->setProperty(kEnglishHint, hint);
  button->SetHint(hint);
}

// Gives the common look and a square of 30 pixels. Callers that want another skin name or size,
// such as the edit buttons and the bar zoom images, set it after this call, or it would be
// overwritten here.
TspSkinSpeedButton* SpeedButton(QWidget* parent, const char* name, const QString& hint) {
  auto* button = Named(new TspSkinSpeedButton(parent), name);
  button->SetSkinDataName(QStringLiteral("toolbutton"));
  button->SetFlat(true);
  SetEnglishHint(button, hint);
  button->setFixedSize(kPictureButtonSide, kPictureButtonSide);
  return button;
}

// A picture's place in the braces is the index that ShowPicture later asks for, so a new picture
// belongs at the end unless the indexes at the callers change with it.
TspPNGImageList* PictureList(QObject* owner, const char* name, std::initializer_list<QImage> pictures,
                             int side = ButtonPictures::kSide) {
  auto* list = Named(new TspPNGImageList(owner), name);
  list->SetSize(side, side);
  for (const QImage& picture : pictures) list->Add(picture);
  return list;
}

void ShowPicture(TspSkinSpeedButton* button, TspPNGImageList* pictures, int index) {
  button->SetImageList(pictures);
  button->SetImageIndex(index);
}

// The tone dropper's pointer: a pipette whose tip, at the lower left, is the hot spot. Drawn at the screens' highest
// ratio, from which the cursor table scales it down for a lower one.
QCursor ToneDropperCursor() {
  // At a ratio of 2 the pixmap has 64 by 64 pixels, yet the drawing below still uses coordinates
  // from 0 to 32. That works because the pixmap gets its ratio before the painter opens on it.
  const qreal ratio = qApp->devicePixelRatio();
  QPixmap pixmap(QSize(32, 32) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(3, 28, 20, 11);
  painter.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(3, 28, 20, 11);
  painter.setBrush(Qt::black);
  painter.drawEllipse(QPoint(23, 8), 5, 5);
  // The line ends at (3, 28); its round cap reaches about one pixel further down and left, which
  // puts the tip at (2, 29).
  return QCursor(pixmap, 2, 29);
}

}  // namespace

// The picture of the busy indicator lives in this library's resources, which a static link drops unless they
// are asked for by name (outside any namespace, as the resource's symbol is global).
static void LoadBusyAnimation(TJIXGifView* view) {
  Q_INIT_RESOURCE(MainWindowPictures);
  view->LoadFromFile(QStringLiteral(":/mainwindow/Loading.gif"));
}

TViewEditForm::TViewEditForm(QWidget* parent) : TViewEditForm(parent, Seams{}) {}

// The seams are stored before Construct runs because it reads them. An empty one falls back to the
// normal part: the built-in skin, Qt's timers, the generic data location, the application's own
// folder, and the viewer's default controls.
TViewEditForm::TViewEditForm(QWidget* parent, Seams seams) : QMainWindow(parent), FSeams(std::move(seams)) {
  setObjectName(QLatin1String(kWindowClass));
  Construct();
}

TViewEditForm::~TViewEditForm() {
  // The application outlives this window, so the hook leaves its filter list first; no event can
  // then reach the hook while FormDestroy takes the data objects away.
  if (aeEditorEvents) qApp->removeEventFilter(aeEditorEvents);
  FormDestroy();
}

// ---- Construction ----

void TViewEditForm::Construct() {
  // Set before BuildTree, which passes it on to the form skin, the whole widget tree and the
  // welcome frame.
  FSkinData = FSeams.SkinData ? FSeams.SkinData : BuiltInSkin();
  siLangViewEdit = new TsiLang(QStringLiteral("TViewEditForm"), EnglishTexts(),
                               LanguageData ? LanguageData->LangDispatcher : nullptr, this);
  connect(siLangViewEdit, &TsiLang::ChangeLanguage, this, [this] { TranslateTexts(); });

  FSupportedExtensions = std::make_unique<QStringList>();
  FSlideShow = std::make_unique<ImageSlideShow>();
  FLastView = std::make_unique<ApplicationSettings>();
  FRecentFiles = std::make_unique<QStringList>();
  FPresets = std::make_unique<KandraPresetCollection>();
  FPaperFormats = std::make_unique<PaperFormatCollection>();
  FSavedZoom = -1;
  FProductTitle = Text(QStringLiteral("IDS_0"));
  *FSupportedExtensions = SupportedFiles::Extensions();
  PrefetchLastPicture();

  const FormTimerFactory timers = FSeams.Timers ? FSeams.Timers : FormTimerFactory(&CreateQtFormTimer);
  tmChangeImage = timers(this);
  tmChangeImage->SetInterval(500);
  tmChangeImage->OnTimer = [this](IFormTimer*) { tmChangeImageTimer(); };
  SlideShowTimer = timers(this);
  // Interval counts in seconds and the timer in milliseconds: 2.5 becomes 2500. FSlideShow must
  // exist by now, which is why it is made above the timers.
  SlideShowTimer->SetInterval(int(FSlideShow->Interval * 1000));
  SlideShowTimer->OnTimer = [this](IFormTimer*) { SlideShowTimerTimer(); };
  FullScreenTimer = timers(this);
  FullScreenTimer->SetInterval(200);
  tmEditsSnapshot = timers(this);
  tmEditsSnapshot->SetInterval(kEditsSnapshotDelay);
  tmEditsSnapshot->OnTimer = [this](IFormTimer*) { tmEditsSnapshotTimer(); };

  // The tree has to stand before the rest of this method: the scroll buttons are taken from
  // oxbThumbsLine, and TranslateTexts writes its captions into the finished widgets.
  BuildTree();
  CreateUserFolders();
  FProgramFolder = FSeams.ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : FSeams.ProgramFolder;
  // Paths are later made by plain joining, so the folder must end in a slash: "/opt/kandra"
  // becomes "/opt/kandra/", and the help file "/opt/kandra/VEKKandra.chm".
  if (!FProgramFolder.endsWith(QLatin1Char('/'))) FProgramFolder += QLatin1Char('/');
  FHelpFile = FProgramFolder + QStringLiteral("VEKKandra.chm");
  VEKHelp::Initialize(FHelpFile, VEKHelp::htOnline);
  FPrintSystem = std::make_unique<PrintSystem>(this);
  if (oxbThumbsLine) {
    // The view may give no scroll button on a side, so each pointer is tested before use.
    for (OxbScButton* button : {oxbThumbsLine->GetScrollButtonLeft(), oxbThumbsLine->GetScrollButtonRight()})
      if (button) button->SetSkinPrefix(QStringLiteral("LineViewScrollButton"));
  }
  CursorTable::Instance().SetCursor(kToneDropperCursor, ToneDropperCursor());

  WireWindowHandlers();
  WireEditHandlers();
  WireSavingHandlers();
  // ChangeLanguage reports later changes, so the language active at the start has to be applied by
  // this direct call.
  TranslateTexts();
  InstallInputHook();
#ifndef QT_NO_SESSIONMANAGER
  // The direct connection runs the handler inside the signal, while the session manager is still
  // waiting, so that cancel() takes effect. When no interaction is allowed EndSession returns
  // true, so the logout is cancelled only after the user has been asked and has refused.
  connect(
      qGuiApp, &QGuiApplication::commitDataRequest, this,
      [this](QSessionManager& manager) {
        if (!EndSession(manager.allowsInteraction())) manager.cancel();
      },
      Qt::DirectConnection);
#endif
}

// CreateUserFolders builds the data folder below this root and IsOwnStoreFolder checks against the
// same root; both must go on using this method, or the store would no longer be recognised as the
// window's own.
QString TViewEditForm::UserDataRoot() const {
  if (!FSeams.DataFolder.isEmpty()) return FSeams.DataFolder;
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

void TViewEditForm::CreateUserFolders() {
  const QString root = UserDataRoot();
  // The root itself may be missing on a new account, and the steps below make just one level at a
  // time.
  QDir().mkpath(root);
  QDir folder(root);
  // If a step cannot be made, cd() fails and the folder stays one level higher. IsOwnStoreFolder
  // compares with the full expected path, so a store made in such a place is not deleted at the
  // end.
  for (const char* step : {"MORVANE", "VEKKandra"}) {
    if (!folder.exists(QLatin1String(step))) folder.mkdir(QLatin1String(step));
    folder.cd(QLatin1String(step));
  }
  // With the root "/data" this gives "/data/MORVANE/VEKKandra/". The folders below keep a closing
  // slash as well, so that file names can be appended directly.
  FDataFolder = folder.absolutePath() + QLatin1Char('/');
  FChangedPhotosDir = FDataFolder + QStringLiteral("Changed_Photos/");
  FUserPresetsDir = FDataFolder + QStringLiteral("Presets/");
  FSettingsPath = FDataFolder + QStringLiteral("Settings.xml");
  for (const QString& path : {FChangedPhotosDir, FUserPresetsDir})
    if (!QDir(path).exists()) QDir().mkdir(path);
  // Comes last because it works on the store folder, whose path and directory are set up just
  // above.
  TakeChangedPhotosStore();
}

// Guards the recursive delete in FormDestroy: true only if the folder and the data folder exist
// and the folder is exactly Changed_Photos in the place CreateUserFolders uses. An empty path, a
// missing folder or a link gives false, and the files are then kept.
bool TViewEditForm::IsOwnStoreFolder(const QString& folder) const {
  if (folder.isEmpty() || FDataFolder.isEmpty()) return false;
  const QFileInfo store(folder);
  const QFileInfo data(FDataFolder);
  if (!store.exists() || store.isSymLink() || !data.exists()) return false;
  const QString expectedData = QDir(UserDataRoot()).absoluteFilePath(QStringLiteral("MORVANE/VEKKandra"));
  // Canonical paths resolve links and "..", so a store that really lies elsewhere fails the
  // comparison. A link higher up, in the root itself, does no harm because both sides resolve it
  // alike. An expected folder that does not exist resolves to an empty path, which matches
  // nothing.
  return QDir::cleanPath(data.canonicalFilePath()) == QDir::cleanPath(QFileInfo(expectedData).canonicalFilePath()) &&
         QDir::cleanPath(store.canonicalFilePath()) ==
             QDir::cleanPath(data.canonicalFilePath() + QStringLiteral("/Changed_Photos"));
}

// ---- The widget tree ----

void TViewEditForm::BuildTree() {
  setWindowTitle(QStringLiteral("VEK Kandra"));
  resize(1000, 888);
  setMinimumSize(800, 600);
  setAcceptDrops(false);
  dsViewFormSkin = new TspDynamicSkinForm(this);
  dsViewFormSkin->setObjectName(QStringLiteral("dsViewFormSkin"));
  dsViewFormSkin->SetSkinData(FSkinData);
  BuildActions();
  BuildMenus();

  auto* client = Named(new QWidget(this), "pnlClient");
  setCentralWidget(client);
  auto* row = new QHBoxLayout(client);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  pnlRight = Panel(client, "pnlRight", "panel_dark");
  pnlRight->setFixedWidth(kRightPanelWidth);
  // Added before the centre column, so in a left-to-right layout this panel stands at the left of
  // the window, whatever its name says.
  row->addWidget(pnlRight);
  auto* centreColumnHolder = Named(new QWidget(client), "pnlCentreColumn");
  auto* centreColumn = Column(centreColumnHolder);
  row->addWidget(centreColumnHolder, 1);

  // The order of the Build calls matters. BuildFilmstrip gives the collection to the grid that
  // BuildCenter made as well as to its own strip; BuildBottomBars fills bars from BuildCenter and
  // puts the zoom strip in the navigator rollout from BuildRightPanel.
  BuildRightPanel();
  pnlCenter = Panel(centreColumnHolder, "pnlCenter", "panel_dark");
  centreColumn->addWidget(pnlCenter, 1);
  BuildCenter();
  pnlThumbnails = Panel(centreColumnHolder, "pnlThumbnails", "panel_dark");
  pnlThumbnails->setFixedHeight(kFilmstripHeight);
  centreColumn->addWidget(pnlThumbnails);
  BuildFilmstrip();
  BuildBottomBars();

  BuildEditRollouts();
  BuildPresetList();
  BuildInfoRollout();
  BuildPrintTab();
  // After the skin: it sets the height of each rollout's caption strip, which the content sits below.
  if (FSkinData) TspSkinnable::SetSkinDataOfTree(this, FSkinData);
  GrowRolloutsToTheirContent();
  if (auto* welcome = qobject_cast<TFrameWelcomeScreen*>(frameWelcome)) welcome->SetSkinData(FSkinData);
}

// A rollout laid out by its own layout (the sliders and their value boxes, the preset list with its button) never
// squeezes or cuts its content: its height is the content's and the caption strip's above it.
void TViewEditForm::GrowRolloutsToTheirContent() {
  // The search goes through all levels of children, and a rollout without a layout keeps its
  // height. Heights grow here and do not shrink: content that needs 180 raises a rollout of 150 to
  // 180, while content that needs 120 leaves it at 150.
  for (TJIXRollout* rollout : findChildren<TJIXRollout*>()) {
    const QLayout* content = rollout->layout();
    if (content && content->totalSizeHint().height() > rollout->RealHeight())
      rollout->SetRealHeight(content->totalSizeHint().height());
  }
}

void TViewEditForm::BuildRightPanel() {
  auto* column = Column(pnlRight);
  tcSettings = Named(new TspSkinTabControl(pnlRight), "tcSettings");
  tcSettings->SetTabs({QStringLiteral("Browse"), QStringLiteral("Edit"), QStringLiteral("Print")});
  tcSettings->setFixedHeight(kTabHeight);
  tcSettings->TabBar()->SetTabWidth(kTabWidth);
  column->addWidget(tcSettings);

  pnlBrowse = Panel(pnlRight, "pnlBrowse", "panel_dark");
  pnlEditing = Panel(pnlRight, "pnlEditing", "panel_dark");
  pnlPrint = Panel(pnlRight, "pnlPrint", "panel_dark");
  // All three panels sit in the same column with the same stretch. A layout gives no room to a
  // hidden widget, so the one that is shown fills the space below the tabs.
  for (TspSkinPanel* panel : {pnlBrowse, pnlEditing, pnlPrint}) column->addWidget(panel, 1);
  pnlBrowse->hide();
  pnlPrint->hide();

  // A height of 0 leaves the size to the column layout. The rollouts in the holder start at 150
  // instead, and GrowRolloutsToTheirContent raises those whose own layout needs more.
  auto rollout = [](QWidget* parent, const char* name, const char* caption, int height) {
    auto* r = Named(new TJIXRollout(parent), name);
    r->SetCaption(QLatin1String(caption));
    r->SetSkinDataName(QStringLiteral("expanel"));
    if (height > 0) r->resize(kRightPanelWidth, height);
    return r;
  };

  auto* browse = Column(pnlBrowse);
  roBrowseNavigator = rollout(pnlBrowse, "roBrowseNavigator", "Navigator", 0);
  roBrowseNavigator->setMinimumHeight(200);
  roFolders = rollout(pnlBrowse, "roFolders", "Folders", 0);
  // The tree fills the browse panel's middle: it is never rolled away, and it reaches the caption and the edges.
  roFolders->SetSkinDataName(QStringLiteral("expanel_nopad"));
  roFolders->SetShowRollButton(false);
  fvFolders = Named(new TspJIXFileViewer(roFolders), "fvFolders");
  // The tree alone, read only: folders are chosen here, never renamed or deleted by a stray click or key. Its rows
  // take the colours of the dark panels; the selected one is light, under the tree's black selected text.
  fvFolders->SetViewStyle(FVStyle(spfvsTreeVisible) | FVStyle(spfvsReadOnly) | FVStyle(spfvsShowRemovable) |
                          FVStyle(spfvsShowCD) | FVStyle(spfvsShowRAM));
  fvFolders->SetTreeWidth(296);
  fvFolders->SetTreeSecondColor(QColor(83, 83, 83));
  fvFolders->SetTreeSelectedColor(QColor(219, 219, 219));
  // The list's order carries the meaning here too: the mark for true comes first, then the one for
  // false, at their own smaller side instead of the toolbar size.
  fvFolders->SetExpandMarkImages(PictureList(this, "ilExpandMarks",
                                             {ButtonPictures::ExpandMark(true), ButtonPictures::ExpandMark(false)},
                                             ButtonPictures::kMarkSide));
  // The tree follows opened pictures in every mode, also before the browse panel is ever shown.
  fvFolders->CreateWnd();
  auto* folders = new QVBoxLayout(roFolders);
  folders->setContentsMargins(0, 0, 0, 0);
  folders->addWidget(fvFolders);
  roInfo = rollout(pnlBrowse, "roInfo", "File Info", 0);
  roInfo->setMinimumHeight(165);
  browse->addWidget(roBrowseNavigator);
  browse->addWidget(roFolders, 1);
  browse->addWidget(roInfo);

  auto* editing = Column(pnlEditing);
  roNavigator = rollout(pnlEditing, "roNavigator", "Navigator", 0);
  roNavigator->setMinimumHeight(200);
  roHistogramm = rollout(pnlEditing, "roHistogramm", "Histogram", 0);
  roTools = Panel(pnlEditing, "roTools", "panel_dark");
  rhRight = Named(new TJIXRolloutHolder(pnlEditing), "rhRight");
  rhRight->AutoScrollAfterExpand = true;
  // Each row ties a member of the window to its object name and English caption, and the loop
  // fills the member through its pointer. The name is also the text key that TranslateTexts looks
  // for; without such a key the caption here stays.
  const struct {
    TJIXRollout* TViewEditForm::*field;
    const char* name;
    const char* caption;
  } adjustments[] = {{&TViewEditForm::roPresets, "roPresets", "Presets"},
                     {&TViewEditForm::roWhiteBalance, "roWhiteBalance", "White Balance"},
                     {&TViewEditForm::roToneCorrections, "roToneCorrections", "Tone Corrections"},
                     {&TViewEditForm::roBrightnessContrast, "roBrightnessContrast", "Brightness/Contrast"},
                     {&TViewEditForm::roColorBalance, "roColorBalance", "Color Balance"},
                     {&TViewEditForm::roDetail, "roDetail", "Detail"},
                     {&TViewEditForm::roSmartCorrections, "roSmartCorrections", "Smart Corrections"},
                     {&TViewEditForm::roVignettes, "roVignettes", "Vignettes"},
                     {&TViewEditForm::roWatermark, "roWatermark", "Watermark"}};
  for (const auto& entry : adjustments) {
    TJIXRollout* r = rollout(rhRight->InnerPanel(), entry.name, entry.caption, 150);
    r->SetBoldHeader(true);
    r->SetRolloutHolder(rhRight);
    this->*entry.field = r;
  }
  pnlButtons = Panel(pnlEditing, "pnlButtons", "panel_dark");
  pnlButtons->setFixedHeight(kButtonsPanelHeight);
  auto* buttons = Row(pnlButtons);
  sbReset = SpeedButton(pnlButtons, "sbReset", QStringLiteral("Reset"));
  sbSave = SpeedButton(pnlButtons, "sbSave", QStringLiteral("Save"));
  sbRedo = SpeedButton(pnlButtons, "sbRedo", QStringLiteral("Redo"));
  sbUndo = SpeedButton(pnlButtons, "sbUndo", QStringLiteral("Undo"));
  // Replaces the look and square size that SpeedButton has just given. At 64 each the four take
  // 256 of the panel's 320 pixels; with the row's two margins of 4 taken off as well, 56 remain
  // for the gaps and the stretch.
  for (TspSkinSpeedButton* button : {sbReset, sbSave, sbRedo, sbUndo}) {
    button->SetSkinDataName(QStringLiteral("button_medium"));
    button->setFixedSize(kEditButtonWidth, 26);
  }
  for (TspSkinSpeedButton* button : {sbReset, sbSave}) buttons->addWidget(button);
  // The stretch holds Reset and Save at the left and pushes Undo and Redo to the right edge.
  buttons->addStretch();
  for (TspSkinSpeedButton* button : {sbUndo, sbRedo}) buttons->addWidget(button);
  editing->addWidget(roNavigator);
  editing->addWidget(roHistogramm);
  editing->addWidget(roTools);
  editing->addWidget(rhRight, 1);
  editing->addWidget(pnlButtons);

  auto* print = Column(pnlPrint);
  roPrinterSettings = rollout(pnlPrint, "roPrinterSettings", "Printer Settings", 0);
  roPosition = rollout(pnlPrint, "roPosition", "Position", 0);
  // The rollouts keep to the top of the print panel, since the stretch below takes the spare
  // height.
  roPrintSize = rollout(pnlPrint, "roPrintSize", "Scaled Print Size", 0);
  for (TJIXRollout* r : {roPrinterSettings, roPosition, roPrintSize}) print->addWidget(r);
  print->addStretch(1);
}

void TViewEditForm::BuildCenter() {
  auto* column = Column(pnlCenter);
  pnlInfo = Panel(pnlCenter, "pnlInfo", "panel_medium");
  pnlInfo->setFixedHeight(kInfoBarHeight);
  lbFilePath = Named(new TspSkinStdLabel(pnlInfo), "lbFilePath");
  lbFilePath->SetCaption(QStringLiteral("File Path:"));
  lbImageSize = Named(new TspSkinStdLabel(pnlInfo), "lbImageSize");
  column->addWidget(pnlInfo);

  pnlCenterThumbs = Panel(pnlCenter, "pnlCenterThumbs", "panel_dark");
  auto* thumbs = Column(pnlCenterThumbs);
  OxbThumbsCont = Named(new OxbContainer(pnlCenterThumbs), "OxbThumbsCont");
  OxbThumbsCont->setFocusPolicy(Qt::StrongFocus);
  thumbs->addWidget(OxbThumbsCont);
  OxbThumbsWrappedLine = new OxbWrappedLineView(this);
  OxbThumbsWrappedLine->setObjectName(QStringLiteral("OxbThumbsWrappedLine"));
  // Cells start square at the slider's lowest value, which is also the value slThumbsSize is
  // given.
  OxbThumbsWrappedLine->SetItemWidth(kThumbsSizeMin);
  OxbThumbsWrappedLine->SetItemHeight(kThumbsSizeMin);
  OxbThumbsWrappedLine->SetItemSpacing(1);
  OxbThumbsWrappedLine->SetLineSpacing(1);
  // The cell under the mouse shows its rotate and auto-correct buttons: they take clicks on any cell, and unseen
  // they would turn a click near the top of a thumbnail into a rotation.
  OxbThumbsWrappedLine->SetAllowActivatedItemState(true);
  ivWrappedLineThumbs = new ImageFileItemView(this);
  ivWrappedLineThumbs->setObjectName(QStringLiteral("ivWrappedLineThumbs"));
  ivWrappedLineThumbs->SetLayout(OxbStandardListItemView::lThumbText);
  ivWrappedLineThumbs->SetThumbAlignment(OxbStandardListItemView::taThumbTop);
  ivWrappedLineThumbs->SetCaptionAlignment(OxbStandardListItemView::taCenter);
  ivWrappedLineThumbs->SetThumbSize(-80);
  ivWrappedLineThumbs->SetSkinPrefix(QStringLiteral("Thumbnails"));
  OxbThumbsCont->SetView(OxbThumbsWrappedLine);
  OxbThumbsCont->SetItemView(ivWrappedLineThumbs);
  pnlCenterThumbs->hide();

  pnlImage = Panel(pnlCenter, "pnlImage", "panel_dark");
  auto* image = Column(pnlImage);
  // The viewer gets the controls handed in through the seams, if there are any; otherwise it is
  // built with its defaults.
  frameImageViewer = FSeams.EditorControls ? new TImageViewer(pnlImage, FSeams.EditorControls)
                                           : new TImageViewer(pnlImage);
  frameImageViewer->setObjectName(QStringLiteral("frameImageViewer"));
  image->addWidget(frameImageViewer);
  // The grid and the single picture share the middle of the column, as the mode panels share
  // theirs: whichever is hidden takes no height.
  column->addWidget(pnlCenterThumbs, 1);
  column->addWidget(pnlImage, 1);

  pnlBrowseBottom = Panel(pnlCenter, "pnlBrowseBottom", "panel_medium");
  pnlEditBottom = Panel(pnlCenter, "pnlEditBottom", "panel_medium");
  for (TspSkinPanel* bar : {pnlBrowseBottom, pnlEditBottom}) {
    bar->setFixedHeight(kBottomBarHeight);
    column->addWidget(bar);
  }
  pnlBrowseBottom->hide();

  // The frame is a child of pnlCenter but is not added to its column, because it has to lie over
  // the other parts. Nothing but the filter installed below gives it its size, each time pnlCenter
  // is resized.
  auto* welcome = new TFrameWelcomeScreen(pnlCenter);
  welcome->setObjectName(QStringLiteral("frameWelcome"));
  welcome->hide();
  frameWelcome = welcome;
  pnlCenter->installEventFilter(this);
  dfImageDrag = new TJIXDragFiles(this);
  dfImageDrag->setObjectName(QStringLiteral("dfImageDrag"));
  // Dragging works on the viewer's image control; if the viewer has none, the frame as a whole
  // takes its place.
  dfImageDrag->SetDADComponent(frameImageViewer->ieMainImageControl ? frameImageViewer->ieMainImageControl
                                                                    : frameImageViewer);
  dfWelcomeDrag = new TJIXDragFiles(this);
  dfWelcomeDrag->setObjectName(QStringLiteral("dfWelcomeDrag"));
  dfWelcomeDrag->SetDADComponent(frameWelcome);
}

void TViewEditForm::BuildFilmstrip() {
  auto* column = Column(pnlThumbnails);
  OxbThumbnailsCont = Named(new OxbContainer(pnlThumbnails), "OxbThumbnailsCont");
  OxbThumbnailsCont->setFocusPolicy(Qt::StrongFocus);
  column->addWidget(OxbThumbnailsCont);
  oxbThumbsLine = new OxbLineView(this);
  oxbThumbsLine->setObjectName(QStringLiteral("oxbThumbsLine"));
  oxbThumbsLine->SetItemWidth(90);
  oxbThumbsLine->SetItemHeight(90);
  oxbThumbsLine->SetItemSpacing(2);
  oxbThumbsLine->SetSkinPrefix(QStringLiteral("ThumbnailsLine"));
  ivLineThumbs = new ImageFileItemView(this);
  ivLineThumbs->setObjectName(QStringLiteral("ivLineThumbs"));
  ivLineThumbs->SetLayout(OxbStandardListItemView::lThumb);
  ivLineThumbs->SetSkinPrefix(QStringLiteral("ThumbnailsLine"));
  // The filmstrip's cells are too small for the buttons that the grid shows on a cell.
  ivLineThumbs->SetShowSubControls(false);
  OxbThumbnailsCont->SetView(oxbThumbsLine);
  OxbThumbnailsCont->SetItemView(ivLineThumbs);
  dfThumbsDrag = new TJIXDragFiles(this);
  dfThumbsDrag->setObjectName(QStringLiteral("dfThumbsDrag"));
  dfThumbsDrag->SetDADComponent(OxbThumbnailsCont);

  // One collection serves both the grid and the filmstrip, so the two list the same files and a
  // change of folder is made once.
  MainFileCollection = new OxbPhotoFileCollection(this);
  MainFileCollection->setObjectName(QStringLiteral("MainFileCollection"));
  MainFileCollection->Filters()->SetShowFolders(false);
  // Only picture files are listed, and every one of them, RAW files too, gets a thumbnail.
  MainFileCollection->Filters()->SetExtensions(SupportedFiles::AllSupportedMasks());
  MainFileCollection->SetHasThumbFiles(SupportedFiles::AllSupportedMasks());
  // LoadThumb may hand out a new picture, which this function then owns: it is copied to the
  // caller's image and deleted. The copy shares the pixels, so the delete frees no more than the
  // extra object. When nothing is handed out, the image is left untouched and defaultLoading
  // carries the answer.
  MainFileCollection->OnLoadThumb = [](QObject* sender, const QString& fileName, QImage& image, bool& defaultLoading) {
    QImage* loaded = nullptr;
    SpecialThumbnails::LoadThumb(sender, fileName, loaded, defaultLoading);
    if (loaded) {
      image = *loaded;
      delete loaded;
    }
  };
  for (auto [view, painter] : {std::pair<OxbView*, ImageFileItemView*>{OxbThumbsWrappedLine, ivWrappedLineThumbs},
                               std::pair<OxbView*, ImageFileItemView*>{oxbThumbsLine, ivLineThumbs}}) {
    view->SetSkinDataName(QStringLiteral("KaCollections"));
    painter->SetSkinDataName(QStringLiteral("KaCollections"));
  }
  // A folder is listed in the background: once its items are in, the open picture's thumbnail is selected and
  // the welcome frame and commands follow. Bursts of additions are handled once.
  MainFileCollection->OnCollectionChange = [this](QObject*, OxbEventDescription*) {
    // The first change queues a refresh for the next turn of the event loop, and the changes that
    // arrive before it runs return here: 500 files added in a row cause one refresh.
    if (FCollectionRefreshQueued) return;
    FCollectionRefreshQueued = true;
    QTimer::singleShot(0, this, [this] {
      // Cleared before the work, so that a change made during the refresh can queue another one
      // and is not lost.
      FCollectionRefreshQueued = false;
      // A refresh may still be waiting when FormDestroy runs. The data objects are gone by then
      // although the window object still exists, so nothing may be touched.
      if (FDestroyed) return;
      // A selection that already exists, such as one the user made while the folder was loading,
      // is kept.
      if (MainFileCollection->GetSelectedItems()->GetCount() == 0) SelectCurrentThumbnail();
      MarkStoredPicturesEdited();
      // Print mode keeps the state its own panel gave the controls.
      if (FMode != 2) UpdateControls();
    });
  };
  // Runs after both containers have their view and item view; View() is used here without a test.
  for (OxbContainer* container : {OxbThumbsCont, OxbThumbnailsCont}) {
    container->SetCollection(MainFileCollection);
    container->View()->GetSelectedItems()->SetGlobal(true);
  }
}

void TViewEditForm::BuildBottomBars() {
  // Browse: save buttons at the left, thumbnail size and zoom at the right, full screen between them.
  pnlSaveChanges = Panel(pnlBrowseBottom, "pnlSaveChanges", "panel_medium");
  auto* save = Row(pnlSaveChanges);
  const struct {
    TspSkinButton* TViewEditForm::*field;
    const char* name;
  } saveButtons[] = {{&TViewEditForm::btnSaveAllChanges, "btnSaveAllChanges"},
                     {&TViewEditForm::btnSaveAllChangesTo, "btnSaveAllChangesTo"},
                     {&TViewEditForm::btnResetAll, "btnResetAll"}};
  for (const auto& entry : saveButtons) {
    auto* button = Named(new TspSkinButton(pnlSaveChanges), entry.name);
    button->setFixedHeight(25);
    save->addWidget(button);
    this->*entry.field = button;
  }
  pnlSaveChanges->setGeometry(0, 0, 420, kBottomBarHeight);

  pnlBrowseFullScreen = Panel(pnlBrowseBottom, "pnlBrowseFullScreen", "panel_medium");
  btnBrowseFullScreen = SpeedButton(pnlBrowseFullScreen, "btnBrowseFullScreen", QStringLiteral("Full Screen"));
  // Index 0 goes to sbCCW, 1 to sbCW and 2 to both full-screen buttons. The browse bar's button
  // needs the list first, so it is made here and the edit bar below uses it again.
  ilEditBar = PictureList(this, "ilEditBar",
                          {ButtonPictures::Rotation(false), ButtonPictures::Rotation(true), ButtonPictures::FullScreenIn()});
  ShowPicture(btnBrowseFullScreen, ilEditBar, 2);
  Row(pnlBrowseFullScreen)->addWidget(btnBrowseFullScreen);
  pnlBrowseFullScreen->setGeometry(0, 0, 40, kBottomBarHeight);

  pnlSize = Panel(pnlBrowseBottom, "pnlSize", "panel_medium");
  auto* size = Row(pnlSize);
  lbThumbSize = Named(new TspSkinStdLabel(pnlSize), "lbThumbSize");
  lbThumbSize->SetCaption(QStringLiteral("Thumbnails Size:"));
  slThumbsSize = Named(new TJIXEditTrackBar(pnlSize), "slThumbsSize");
  slThumbsSize->SaveBounds = true;
  slThumbsSize->SetMinValue(kThumbsSizeMin);
  slThumbsSize->SetMaxValue(kThumbsSizeMax);
  slThumbsSize->SetValue(kThumbsSizeMin);
  slThumbsSize->setFixedWidth(120);
  size->addWidget(lbThumbSize);
  size->addWidget(slThumbsSize);
  // The single picture's zoom: its own place at the right end of the bar, shown while the thumbnail size is not.
  pnlBrowseZoom = Panel(pnlBrowseBottom, "pnlBrowseZoom", "panel_medium");
  // The row must be installed before BuildBarZoomImages is called, since that method looks it up
  // as the panel's layout; without it the images would be made but not laid out.
  Row(pnlBrowseZoom, 2);
  // Picture 0 is fit and pictures 1 to 5 are the factors, the same order as the hints in
  // BuildBarZoomImages, which uses one index for both.
  ilZoomViews = PictureList(this, "ilZoomViews",
                            {ButtonPictures::OneOnScreen(), ButtonPictures::Zoom(1), ButtonPictures::Zoom(2),
                             ButtonPictures::Zoom(3), ButtonPictures::Zoom(4), ButtonPictures::Zoom(5)});
  BuildBarZoomImages(pnlBrowseZoom,
                     {&TViewEditForm::Image3, &TViewEditForm::Image4, &TViewEditForm::Image5, &TViewEditForm::Image6,
                      &TViewEditForm::Image7, &TViewEditForm::Image8},
                     3);
  BuildGlobalZoomStrip();

  // Edit: rotation at the left, zoom at the right, the busy indicator and the compare buttons between them.
  pnlNavigating = Panel(pnlEditBottom, "pnlNavigating", "panel_medium");
  auto* navigating = Row(pnlNavigating);
  sbCCW = SpeedButton(pnlNavigating, "sbCCW", QStringLiteral("Rotate CCW"));
  sbCW = SpeedButton(pnlNavigating, "sbCW", QStringLiteral("Rotate CW"));
  ShowPicture(sbCCW, ilEditBar, 0);
  ShowPicture(sbCW, ilEditBar, 1);
  navigating->addWidget(sbCCW);
  navigating->addWidget(sbCW);
  pnlNavigating->setGeometry(0, 0, 80, kBottomBarHeight);

  gfLoading = Named(new TJIXGifView(pnlEditBottom), "gfLoading");
  gfLoading->setFixedSize(32, 32);
  LoadBusyAnimation(gfLoading);
  gfLoading->hide();

  pnlABButton = Panel(pnlEditBottom, "pnlABButton", "panel_medium");
  auto* ab = Row(pnlABButton);
  ilABViews = PictureList(this, "ilABViews",
                          {ButtonPictures::BeforeAfter(0), ButtonPictures::BeforeAfter(1), ButtonPictures::BeforeAfter(2),
                           ButtonPictures::BeforeAfter(3)});
  sbAB = Named(new TspSkinMenuSpeedButton(pnlABButton), "sbAB");
  sbAB->SetFlat(true);
  // The button has a 30-pixel picture side and a separate part for its menu, whose width is added
  // so that the picture is not squeezed: a menu part of 14 makes the button 44 wide.
  sbAB->setFixedSize(30 + sbAB->TrackButtonRect().width(), 30);
  ShowPicture(sbAB, ilABViews, 0);
  sbFullScreen = SpeedButton(pnlABButton, "sbFullScreen", QStringLiteral("Full Screen"));
  ShowPicture(sbFullScreen, ilEditBar, 2);
  ab->addWidget(sbAB);
  ab->addWidget(sbFullScreen);
  pnlABButton->setGeometry(0, 0, 92, kBottomBarHeight);

  pnlEditZoom = Panel(pnlEditBottom, "pnlEditZoom", "panel_medium");
  auto* editZoom = Row(pnlEditZoom, 2);
  BuildBarZoomImages(pnlEditZoom,
                     {&TViewEditForm::Image9, &TViewEditForm::Image10, &TViewEditForm::Image11,
                      &TViewEditForm::Image12, &TViewEditForm::Image13, &TViewEditForm::Image14},
                     9);
  // Made after the images, so the row puts the slider to the right of them.
  slEditZoom = Named(new TJIXEditTrackBar(pnlEditZoom), "slEditZoom");
  slEditZoom->SaveBounds = true;
  slEditZoom->SetMinValue(1);  // fit; 2..6 the factors 1 to 5 (ZoomScale)
  slEditZoom->SetMaxValue(6);
  slEditZoom->SetIncrement(1);
  slEditZoom->SetValue(1);
  slEditZoom->setFixedWidth(120);
  editZoom->addWidget(slEditZoom);
  // The content fits with little to spare: six images of 26 make 156, the slider adds 120, six
  // gaps of 2 add 12 and the margins 8, which is 296 of 300.
  pnlEditZoom->setGeometry(0, 0, 300, kBottomBarHeight);

  // Installed once every panel of the bars exists, because eventFilter uses pnlSize, pnlBrowseZoom
  // and pnlEditZoom without testing for null.
  for (TspSkinPanel* bar : {pnlBrowseBottom, pnlEditBottom}) bar->installEventFilter(this);
}

// Browse mode's zoom, under the navigator in its rollout, so that it stays at hand over the grid and over the single
// picture: a label, one image for each position of the slider below them (the grid, fit, then 1 to 5 times).
void TViewEditForm::BuildGlobalZoomStrip() {
  auto* strip = Panel(roBrowseNavigator, "pnlGlobalZoom", "panel_dark");
  auto* column = Column(strip);
  lbGlobalZoom = Named(new TspSkinStdLabel(strip), "lbGlobalZoom");
  lbGlobalZoom->SetCaption(QStringLiteral("Global Zoom"));
  column->addWidget(lbGlobalZoom);
  auto* images = new QHBoxLayout;
  images->setSpacing(2);
  column->addLayout(images);
  // The hints are English texts that TranslateTexts turns into keys, so they must match a text of
  // the window word for word to be translated. The captions stay as they are, except for the "Fit"
  // of im1onscreen.
  const struct {
    TspSkinSpeedButton* TViewEditForm::*field;
    const char* name;
    const char* hint;
    const char* caption;
  } zoomImages[] = {{&TViewEditForm::imThumbs, "imThumbs", "Thumbnails", "#"},
                    {&TViewEditForm::im1onscreen, "im1onscreen", "1 on Screen", "Fit"},
                    {&TViewEditForm::im1x, "im1x", "100%", "x1"},
                    {&TViewEditForm::im2x, "im2x", "1:2", "x2"},
                    {&TViewEditForm::Image1, "Image1", "1:3", "x3"},
                    {&TViewEditForm::im4x, "im4x", "1:4", "x4"},
                    {&TViewEditForm::Image2, "Image2", "1:5", "x5"}};
  for (const auto& entry : zoomImages) {
    auto* button = SpeedButton(strip, entry.name, QLatin1String(entry.hint));
    button->SetCaption(QLatin1String(entry.caption));
    images->addWidget(button);
    this->*entry.field = button;
  }
  // Positions 1 to 6 stand for the same zoom as on slEditZoom; 0, the grid, exists on this slider
  // alone.
  slGlobalZoom = Named(new TspSkinSlider(strip), "slGlobalZoom");
  slGlobalZoom->SetMinValue(0);  // the grid; 1 fit, 2..6 the factors 1 to 5 (ZoomScale)
  slGlobalZoom->SetMaxValue(6);
  slGlobalZoom->SetValue(1);
  column->addWidget(slGlobalZoom);
  // With this layout the navigator rollout counts as one with its own content, so
  // GrowRolloutsToTheirContent also makes it high enough for the strip.
  auto* rollout = new QVBoxLayout(roBrowseNavigator);
  rollout->addWidget(strip);
}

// A bottom bar's zoom images, left of its slider: fit, then 1 to 5 times, each named by the View menu's name for it.
void TViewEditForm::BuildBarZoomImages(QWidget* bar, TspSkinSpeedButton* TViewEditForm::* const (&fields)[6],
                                       int firstNumber) {
  static const char* const kHints[] = {"Fit", "100%", "1:2", "1:3", "1:4", "1:5"};
  auto* row = qobject_cast<QHBoxLayout*>(bar->layout());
  for (int i = 0; i < 6; ++i) {
    // The names continue from firstNumber: 3 gives Image3 to Image8 and 9 gives Image9 to Image14.
    // They should stay in step with the members listed by the caller, as each button is stored in
    // the field of the same index.
    const QByteArray name = "Image" + QByteArray::number(firstNumber + i);
    auto* button = SpeedButton(bar, name.constData(), QLatin1String(kHints[i]));
    // Narrower than the 30 pixels SpeedButton sets, so that six images and a slider fit in one
    // panel.
    button->setFixedSize(26, 30);
    ShowPicture(button, ilZoomViews, i);
    if (row) row->addWidget(button);
    this->*fields[i] = button;
  }
}

// Keeps the right-hand panels of the bottom bars at the right edge and the welcome frame over the centre.
bool TViewEditForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    if (watched == pnlBrowseBottom) {
      for (TspSkinPanel* right : {pnlSize, pnlBrowseZoom}) {
        // adjustSize first gives the panel the width its content now needs, for instance after a
        // longer caption, and the position is worked out from that width: a panel of 250 in a bar
        // of 680 starts at 430. Both panels get the same right edge because they are shown by
        // turns.
        right->adjustSize();
        right->setGeometry(pnlBrowseBottom->width() - right->width(), 0, right->width(), kBottomBarHeight);
      }
      // Follows the loop because it centres the button against the new width of pnlSize.
      PlaceBrowseFullScreen();
    } else if (watched == pnlEditBottom) {
      // The zoom panel moves first; PlaceEditBottomBar reads its x to put the compare buttons
      // beside it.
      pnlEditZoom->move(pnlEditBottom->width() - pnlEditZoom->width(), 0);
      PlaceEditBottomBar();
    } else if (watched == pnlCenter && frameWelcome) {
      frameWelcome->setGeometry(pnlCenter->rect());
    }
  }
  // The event is passed on and not consumed, so the panels still carry out their own resize.
  return QMainWindow::eventFilter(watched, event);
}

void TViewEditForm::PlaceEditBottomBar() {
  if (!pnlEditBottom || !gfLoading || !pnlABButton) return;
  const int barWidth = pnlEditBottom->width();
  const int indicator = gfLoading->width();
  // Takes the space that the panels and the indicator leave free, halves it and steps back by half
  // an indicator. In a bar of 680 with panels of 80, 300 and 92 and an indicator of 32, 176 is
  // free: 80 + 88 - 16 puts the indicator at 152.
  const int left = pnlNavigating->x() + pnlNavigating->width() +
                   (barWidth - pnlNavigating->width() - pnlEditZoom->width() - pnlABButton->width() - indicator) / 2 -
                   indicator / 2;
  gfLoading->move(left, (kBottomBarHeight - gfLoading->height()) / 2);
  // Leaves 10 pixels before the zoom panel: with that panel at 380 and a width of 92, the compare
  // buttons start at 278.
  pnlABButton->move(pnlEditZoom->x() - pnlABButton->width() - 10, 0);
}

void TViewEditForm::PlaceBrowseFullScreen() {
  if (!pnlBrowseBottom || !pnlBrowseFullScreen) return;
  // Centres the button in the gap between the save panel and the size panel. With a bar of 1600, a
  // save panel of 420, a size panel of 240 and a button panel of 40, the gap runs from 420 to
  // 1360, its middle is 890 and the button panel starts at 870.
  const int left = pnlSaveChanges->x() + pnlSaveChanges->width() +
                   (pnlBrowseBottom->width() - pnlSize->width() - pnlSaveChanges->width()) / 2 -
                   pnlBrowseFullScreen->width() / 2;
  pnlBrowseFullScreen->move(left, 0);
}

void TViewEditForm::TranslateTexts() {
  FProductTitle = Text(QStringLiteral("IDS_0"));
  const TsiLangDispatcher* language = siLangViewEdit ? siLangViewEdit->LangDispatcher() : nullptr;
  // Without a dispatcher the language name is empty, and the key names are asked for with that
  // empty name.
  const KeyNames keyNames(KeyNames::LocaleOfLanguageName(language ? language->ActiveLanguageName() : QString()));
  for (QAction* action : findChildren<QAction*>()) {
    const QString key = action->objectName();
    // Actions without a name, or with a name that has no text, keep what they show; findChildren
    // also returns actions that are not meant to be translated here.
    if (key.isEmpty() || !siLangViewEdit->EnglishTexts().contains(key)) continue;
    const QString shortcut = keyNames.Text(action->property("ShortcutText").toString());
    // A menu shows what follows the tab character in its shortcut column. The shortcut is read
    // from its property each time and the text is built anew, so repeated language changes do not
    // append it twice.
    action->setText(shortcut.isEmpty() ? Text(key) : Text(key) + QLatin1Char('\t') + shortcut);
  }
  for (QMenu* menu : {miFile, miOpenRecent, miEdit, miView, miAbout})
    if (menu) menu->setTitle(Text(menu->objectName()));
  // The tabs are replaced as a whole, so the order must stay that of BuildRightPanel: Browse,
  // Edit, Print.
  if (tcSettings)
    tcSettings->SetTabs({Text(QStringLiteral("tabBrowse")), Text(QStringLiteral("tabEdit")),
                         Text(QStringLiteral("tabPrint"))});
  for (TJIXRollout* rollout : findChildren<TJIXRollout*>()) {
    const QString key = rollout->objectName();
    if (siLangViewEdit->EnglishTexts().contains(key)) rollout->SetCaption(Text(key));
  }
  // The four edit buttons borrow the texts of their menu actions, so a button and its command
  // always read alike. The other entries use the widget's own object name.
  const std::pair<QWidget*, const char*> captions[] = {
      {btnSaveAllChanges, "btnSaveAllChanges"}, {btnSaveAllChangesTo, "btnSaveAllChangesTo"},
      {btnResetAll, "btnResetAll"},             {lbThumbSize, "lbThumbSize"},
      {lbGlobalZoom, "lbGlobalZoom"},           {lbFilePath, "lbFilePath"},
      {sbReset, "actReset"},                    {sbSave, "actSave"},
      {sbUndo, "actUndo"},                      {sbRedo, "actRedo"}};
  for (const auto& [widget, key] : captions) {
    // qobject_cast gives null for a null pointer, so a widget that has not been made is passed
    // over by both branches.
    if (auto* button = qobject_cast<TspSkinButton*>(widget)) button->SetCaption(Text(QLatin1String(key)));
    else if (auto* label = qobject_cast<TspSkinStdLabel*>(widget)) label->SetCaption(Text(QLatin1String(key)));
  }
  // The edit buttons are as narrow as the English captions allow; a longer caption widens its button. The four
  // share a row of about 300 pixels, so the caption gets a small pad: with German captions a wider one left no room
  // between the buttons.
  constexpr int kCaptionPad = 6;
  // The bars' picture buttons say what the menu command of the same words does, in the menu's language.
  for (TspSkinSpeedButton* button : findChildren<TspSkinSpeedButton*>()) {
    const QString english = button->property(kEnglishHint).toString();
    // Buttons without a stored English hint are left out before the lookup, and a hint whose words
    // belong to no text keeps what it shows.
    const QString key = english.isEmpty() ? QString() : siLangViewEdit->KeyOfEnglishText(english);
    if (!key.isEmpty()) button->SetHint(Text(key));
  }
  // Has to follow the loop that sets the captions, because it measures them. A caption of 50
  // pixels leaves the button at 64, while one of 70 widens it to 76; the width also shrinks again
  // when the next language is shorter.
  for (TspSkinSpeedButton* button : {sbReset, sbSave, sbUndo, sbRedo})
    if (button)
      button->setFixedWidth(
          std::max(kEditButtonWidth, button->fontMetrics().horizontalAdvance(button->Caption()) + kCaptionPad));
  // The zoom strip's one worded image says "Fit" as the command does; the other images are signs and numbers.
  if (im1onscreen) {
    im1onscreen->SetCaption(Text(QStringLiteral("actFitSize")));
    const int captionWidth = im1onscreen->fontMetrics().horizontalAdvance(im1onscreen->Caption());
    // The same rule with the picture side as the lower limit: a word of 40 pixels gives a button
    // of 46, and a short "Fit" stays at 30 if it measures 24 or less.
    im1onscreen->setFixedWidth(std::max(kPictureButtonSide, captionWidth + kCaptionPad));
  }
  for (ImageFileItemView* painter : {ivWrappedLineThumbs, ivLineThumbs})
    if (painter && painter->GetAutoCorrectButton())
      painter->GetAutoCorrectButton()->Caption = Text(QStringLiteral("IDS_79"));
  TranslateBeforeAfterTexts();
  UpdateControls();
}

// Without the language component the key itself is returned, so a caller gets some text in any
// case.
QString TViewEditForm::Text(const QString& key) const {
  return siLangViewEdit ? siLangViewEdit->GetTextOrDefault(key) : key;
}

// ---- First show, closing and destruction ----

void TViewEditForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  FormShow(this);
}

void TViewEditForm::FormShow(QObject*) {
  // A window gets a show event each time it is shown again after being hidden. The steps below
  // restore the saved view, so they must run once, or they would undo what the user has done
  // since.
  if (!FFirstShow) return;
  FFirstShow = false;
  // A Wayland compositor sizes the maximised window itself but reports no work area: the restored size stays ours,
  // with room left for the compositor's panels, which would otherwise cover the bottom bar once restored.
  const bool programPlaces = WindowPlacement::CanPlaceTopLevels();
  // Width and height are limited separately: on a screen with 1280 by 800 available the limit is
  // 1152 by 720, so a window of 1000 by 888 becomes 1000 by 720.
  if (QScreen* display = screen(); display && !programPlaces) resize(size().boundedTo(display->availableSize() * 0.9));
  if (dsViewFormSkin) dsViewFormSkin->Maximize();
  // Makes sure of the maximised state when the skin's Maximize has not set it, or when there is no
  // skin form.
  if (!(windowState() & Qt::WindowMaximized)) setWindowState(windowState() | Qt::WindowMaximized);
  // The skinned frame has no window manager's frame, and without a window manager nothing would size it: it takes
  // the screen's work area itself.
  if (QScreen* display = screen(); display && programPlaces && (windowFlags() & Qt::FramelessWindowHint))
    setGeometry(display->availableGeometry());
  SetMode(0);
  SetMode(1);
  ResetToolPanels();
  RestoreLastView();
  // If restoring the last view has set no folder, the one selected in the tree is listed, provided
  // that it exists.
  if (MainFileCollection->Directory().isEmpty() && VEKUTILS::DirectoryExists(fvFolders->Path()))
    MainFileCollection->SetDirectory(QDir::cleanPath(fvFolders->Path()));
  FillMoreInfoList();
  UpdateFileInfo();
  SetThumbnailsView(FThumbnailsShown);
  SelectCurrentThumbnail();
  UpdateControls();
  UpdateHistogram();
  UpdateNavigator(true);
  FSavedApplyCropEnabled = true;
  FSavedCropCancelEnabled = true;
  for (QAction* action : {actSaveAllChanges, actSaveAllChangesTo, actResetAll}) action->setEnabled(false);
  // Connected after the view has been restored and the controls have been updated, so what those
  // steps change in the viewer does not run these handlers.
  ConnectFrameCallbacks();
  LoadPresetsAndPaperFormats();
  // After the window is on screen: a show event comes before the window is mapped, and a picture that cannot be
  // opened would put its message up alone, with the window appearing only once it is answered. The question about
  // a crashed run's edits comes first, in the same step: a picture of the command line opened while it is up would
  // open without them.
  QMetaObject::invokeMethod(
      this,
      [this] {
        OfferRecoveredEdits();
        ProcessCommandLine();
      },
      Qt::QueuedConnection);
  PlaceEditBottomBar();
  if (tcSettings) tcSettings->setContentsMargins(0, 0, 0, -1);
  // Repeats the caption that TranslateTexts sets, for a painter whose button did not exist at that
  // time; a painter without a button is skipped.
  for (ImageFileItemView* painter : {ivWrappedLineThumbs, ivLineThumbs})
    if (painter->GetAutoCorrectButton()) painter->GetAutoCorrectButton()->Caption = Text(QStringLiteral("IDS_79"));
  // The mark is written over any earlier one; the store touches the disk only when it changes, so a start after
  // the first costs no synced write before the window is painted.
  VEKRegistry(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\MORVANE\\Kandra"))
      .WriteString(QStringLiteral("FirstRun"), QStringLiteral("0"));
}

void TViewEditForm::ConnectFrameCallbacks() {
  frameImageViewer->OnSwitchViewToFast = [this](QObject* sender) { frameImageViewerSwitchViewToFast(sender); };
  frameImageViewer->OnSwitchViewToSlow = [this](QObject* sender) { frameImageViewerSwitchViewToSlow(sender); };
  frameImageViewer->OnHistoryChange = [this](QObject* sender, int value) {
    frameImageViewerHistoryChange(sender, value);
  };
  // A handler that does nothing: a change of type in the viewer has no effect on this window.
  frameImageViewer->OnTypeChange = [](QObject*) {};
  frameImageViewer->OnScroll = [this](QObject* sender) { frameImageViewerScroll(sender); };
  frameImageViewer->OnAngleChange = [this](QObject* sender) { frameImageViewerAngleChange(sender); };
  frameImageViewer->OnWidthChange = [this](QObject* sender) { frameImageViewerWidthChange(sender); };
  frameImageViewer->OnHeightChange = [this](QObject* sender) { frameImageViewerHeightChange(sender); };
  frameImageViewer->OnLevelChange = [this](QObject* sender) { frameImageViewerLevelChange(sender); };
  frameImageViewer->OnContrastLevelChange = [this](QObject* sender) { frameImageViewerContrastLevelChange(sender); };
  frameImageViewer->OnBlurLevelChange = [this](QObject* sender) { frameImageViewerBlurLevelChange(sender); };
  frameImageViewer->OnSharpenLevelChange = [this](QObject* sender) { frameImageViewerSharpenLevelChange(sender); };
  frameImageViewer->OnSaturationLevelChange = [this](QObject* sender) {
    frameImageViewerSaturationLevelChange(sender);
  };
  frameImageViewer->OnParamChange = [this](QObject* sender) { frameImageViewerParamChange(sender); };
}

void TViewEditForm::LoadPresetsAndPaperFormats() {
  // The window registers before the folders are read, so it can hear what the collection reports
  // while loading. FormDestroy removes it again before the collection is released.
  FPresets->GetDispatcher().AddReceiver(this);
  FPresets->LoadFromFolder(FProgramFolder + QStringLiteral("SystemPresets/"));
  FPresets->LoadFromFolder(FUserPresetsDir);
  // The dispatcher may be missing; the language code is then made from an empty name, and presets
  // and paper formats still get the same one.
  const TsiLangDispatcher* languages = siLangViewEdit->LangDispatcher();
  const QString language = GetLanguageCode(languages ? languages->ActiveLanguageName() : QString());
  FPresets->SetLanguage(language);
  FPaperFormats->GetDispatcher().AddReceiver(this);
  FPaperFormats->LoadFromFolder(FProgramFolder + QStringLiteral("PaperFormats/"));
  FPaperFormats->SetLanguage(language);
}

void TViewEditForm::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery(this)) {
    // Ignoring the event keeps the window open. The method returns at once, so a close that the
    // user calls off saves no view.
    event->ignore();
    return;
  }
  FormClose(this);
  QMainWindow::closeEvent(event);
}

bool TViewEditForm::FormCloseQuery(QObject*) { return AskSaveAllChanges(); }

// Returns false only when the question was allowed and the user called it off. With mayAsk false
// nobody is asked about unsaved changes, but the view is still saved.
bool TViewEditForm::EndSession(bool mayAsk) {
  if (mayAsk && !FormCloseQuery(this)) return false;
  FormClose(this);
  return true;
}

// Saves and releases nothing, since the window can live on after it is closed; FormDestroy does
// the releasing.
void TViewEditForm::FormClose(QObject*) { SaveLastView(); }

void TViewEditForm::FormDestroy(QObject*) {
  // Makes a second call harmless: the timers and objects below are stopped and released once, and
  // the flag also tells a queued collection refresh to do nothing.
  if (FDestroyed) return;
  FDestroyed = true;
  // These children report as the base class deletes them, when this form is gone: their handlers go first.
  if (MainFileCollection) MainFileCollection->OnCollectionChange = nullptr;
  if (oxbsvPresets) oxbsvPresets->OnSelectionChange = nullptr;
  // The timers stop before the objects go, because a late tick would work on data that has been
  // released.
  tmChangeImage->Stop();
  SlideShowTimer->Stop();
  FullScreenTimer->Stop();
  tmEditsSnapshot->Stop();
  // The receivers are removed while the collections still exist, so that neither keeps a pointer
  // to this window or reports to it as it is released.
  if (FPresets) FPresets->GetDispatcher().RemoveReceiver(this);
  if (FPaperFormats) FPaperFormats->GetDispatcher().RemoveReceiver(this);
  FSlideShow.reset();
  FLastView.reset();
  FSupportedExtensions.reset();
  FRecentFiles.reset();
  FPrintSystem.reset();
  FPresets.reset();
  FPaperFormats.reset();
  VEKHelp::Deinitialize();
  // The store is removed with everything in it, but only when the path is the one this window made below the
  // user's data folder: an empty or unexpected path must never reach a recursive delete. A crashed run's edits that
  // were never asked about (the window was not shown) stay for the next start.
  if (FStoreLock && !FRecoveryPending && IsOwnStoreFolder(FChangedPhotosDir))
    VEKUTILS::DeleteDirectory(FChangedPhotosDir, false);
  // Given up after the delete, so the lock is held for as long as files are being removed. A
  // window that holds no lock leaves the store alone altogether.
  FStoreLock.reset();
  FPrivateStore.reset();
}

void TViewEditForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize(this);
}

void TViewEditForm::SlideShowTimerTimer(QObject*) {
  // The tick triggers the same actions as the commands for the previous and next picture, so the
  // slide show goes through the same handlers. Without an FSlideShow it goes forwards.
  if (FSlideShow && FSlideShow->Reverse) actPrevImage->trigger();
  else actNextImage->trigger();
}
