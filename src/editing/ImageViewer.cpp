/*
 * Hosts the picture editor and an optional before view, and stands between the main window and the
 * editor control. The constructor builds nested panels, takes both views from the controls factory
 * and then connects the history stacks, the view settings and the background command. Requests go
 * down to ieMainImage or to a command; changes come back through link objects, whose handlers
 * store the latest value before they fire the frame's own events. Open sets the file name and the
 * loaded flag, without which the histogram, thumbnail and metadata calls deliver nothing.
 * StartCommand binds the tool links to the command it has just started.
 */
#include "editing/ImageViewer.h"

#include "editing/AlignArranger.h"
#include "editing/ViewerScrollBar.h"
#include "editing/ViewerSplitter.h"
#include "externals/activexctrls/ICommand.h"
#include "externals/activexctrls/ICommandParam.h"
#include "externals/activexctrls/IHistoryStack.h"
#include "externals/imaging/media/BeforePictureReader.h"
#include "platform/CursorTable.h"
#include "platform/i18n/TsiLang.h"
#include "platform/skin/TspSkinFrame.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinStdLabel.h"
#include "shell/TLanguageData.h"

#include <QLocale>
#include <QResizeEvent>

namespace {

constexpr int kSplitterThickness = 2;
// Command ids as the editor control takes them: this one is asked for as the background command,
// the others are compared with the id given to StartCommand.
constexpr int kBackgroundCommandId = 107;
constexpr int kCropCommandId = 102;
constexpr int kBrushCommandId = 104;
constexpr int kPrintCommandId = 110;
// The three channels are equal, so the value means the same grey in RGB and in BGR order.
constexpr int kBeforeViewBackColor = 0x454545;

TspSkinPanel* MakePanel(QWidget* parent, const char* name, const char* skinEntry, bool border) {
  auto* panel = new TspSkinPanel(parent);
  panel->setObjectName(QLatin1String(name));
  panel->SetSkinDataName(QLatin1String(skinEntry));
  panel->SetBorderStyle(border ? bvFrame : bvNone);
  return panel;
}

ViewerScrollBar* MakeScrollBar(QWidget* parent, const char* name, Qt::Orientation orientation) {
  auto* bar = new ViewerScrollBar(orientation, parent);
  bar->setObjectName(QLatin1String(name));
  return bar;
}

// Bold 16-pixel captions in the skin's label colours, readable on the panels they lie on.
TspSkinStdLabel* MakeCaption(QWidget* parent, const char* name, Qt::Alignment alignment) {
  auto* label = new TspSkinStdLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->SetUseSkinFont(false);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(16);
  font.setBold(true);
  label->setFont(font);
  label->setAlignment(alignment | Qt::AlignVCenter);
  label->setContentsMargins(10, 0, 10, 0);
  label->setFixedHeight(QFontMetrics(font).height() + 2);
  return label;
}

// The keys must stay the same as those TranslateCaptions asks for.
TsiLang::Texts CaptionTexts() {
  return {{QStringLiteral("lbAfter.Caption"), QStringLiteral("After")},
          {QStringLiteral("lbBefore.Caption"), QStringLiteral("Before")}};
}

// The tool parameters the frame follows while a tool runs: the name on the running command, the one command it
// is followed for (0 for any), and the link that follows it.
struct ToolLinkRule {
  const char* name;
  int onlyCommand;
  // A pointer to a member rather than to a link, so that one constant table serves whichever
  // viewer applies it.
  CommandParamLink* TImageViewer::*link;
};

// Names are compared exactly, spaces and case included. Two names may lead to one link, as "Width"
// and "Image Width" do, so commands that name the parameter differently end in the same handler.
constexpr ToolLinkRule kToolLinks[] = {
    {"Angle", kCropCommandId, &TImageViewer::cpAngleParam},
    {"Width", 0, &TImageViewer::cpWidthParam},
    {"Image Width", 0, &TImageViewer::cpWidthParam},
    {"Height", 0, &TImageViewer::cpHeightParam},
    {"Image Height", 0, &TImageViewer::cpHeightParam},
    {"Type", 0, &TImageViewer::cpTypeParam},
    {"Brightness Level", kBrushCommandId, &TImageViewer::cpLevelParam},
    {"Contrast Level", kBrushCommandId, &TImageViewer::cpContrastLevel},
    {"Blur Level", kBrushCommandId, &TImageViewer::cpBlurLevel},
    {"Sharpen Level", kBrushCommandId, &TImageViewer::cpSharpenLevel},
    {"Saturation Level", kBrushCommandId, &TImageViewer::cpSaturationLevel},
    {"X", kPrintCommandId, &TImageViewer::cpPrintCommandParam},
};

// The background parameters the frame follows for the whole life of the editor, by dictionary id.
struct BackgroundLinkRule {
  int parameterId;
  CommandParamLink* TImageViewer::*link;
};

constexpr BackgroundLinkRule kBackgroundLinks[] = {
    {60, &TImageViewer::cpToneDropperParam}, {29, &TImageViewer::cpExposureParam},
    {22, &TImageViewer::cpSaturationParam},  {24, &TImageViewer::cpWhiteBallanceParam},
    {14, &TImageViewer::cpBrightnessParam},
};

// An inner histogram bin that came as 0 takes the mean of the two delivered bins beside it: single empty bins of
// a histogram of a stretched picture are gaps, not data. The first and last bins stay as delivered.
QVector<qint32> SmoothedChannel(const QVector<int>& delivered, int start, int n) {
  // Needs n of at least 1, which UpdateHistogramm checks. With n = 1 both ends are the same bin
  // and the loop does not run.
  QVector<qint32> out(n);
  out[0] = delivered[start];
  out[n - 1] = delivered[start + n - 1];
  // The neighbours are read from the delivered bins, not from the output, so a filled gap does not
  // feed the next one: 10, 0, 20 becomes 10, 15, 20, while 10, 0, 0, 20 becomes 10, 5, 10, 20. The
  // sum is taken in 64 bits because two large bins could overflow 32.
  for (int i = 1; i < n - 1; ++i) {
    const int bin = delivered[start + i];
    out[i] = bin != 0 ? bin : qint32((qint64(delivered[start + i - 1]) + delivered[start + i + 1]) / 2);
  }
  return out;
}

// Numbers with decimals take the regional decimal separator, as everywhere else the window shows one: "10,0" in
// German. No thousands separator, which would read as a decimal one in "4.000".
QString FormatInfo(const QVariant& value, int decimals) {
  // A negative count stands for a whole number and skips the locale. A count of 0 still goes
  // through the double and is rounded: 299.7 gives "300".
  if (decimals < 0) return QString::number(value.toInt());
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(value.toDouble(), 'f', decimals);
}

}  // namespace

// The order of the steps matters. BuildParts makes the widgets and ieMainImage that the rest uses,
// BuildLinks makes the link objects before anything is connected to them, and the commands are
// registered before LinkBackgroundParameters looks up parameter names in FCommandManager.
TImageViewer::TImageViewer(QWidget* owner, const ImageViewerControlsFactory& controls) : QFrame(owner) {
  setObjectName(QStringLiteral("ImageViewer"));
  setMinimumSize(150, 150);
  QFont frameFont(QStringLiteral("Tahoma"));
  frameFont.setPixelSize(11);
  setFont(frameFont);
  // Both resizeEvent and a change of screen fire OnResize, so FrameResize runs for either.
  OnResize = [this](QObject* Sender) { FrameResize(Sender); };

  BuildParts(controls);
  BuildLinks();
  sbXScroll->hide();
  sbYScroll->hide();
  // Gives the channels their usual length of zeros until the first successful UpdateHistogramm.
  FHistogrammRed = FHistogrammGreen = FHistogrammBlue = FHistogrammGray = QVector<qint32>(256, 0);

  sfImageFrame = new TspSkinFrame(this);
  sfImageFrame->setObjectName(QStringLiteral("sfImageFrame"));
  siLang1 = new TsiLang(QStringLiteral("TImageViewer"), CaptionTexts(),
                        LanguageData ? LanguageData->LangDispatcher : nullptr, this);
  siLang1->setObjectName(QStringLiteral("siLang1"));
  // The signal covers later changes of language; the direct call that follows covers the language
  // already in force.
  connect(siLang1, &TsiLang::ChangeLanguage, this, [this] { TranslateCaptions(); });
  TranslateCaptions();

  ivBeforeImage->SetAdditionalParam(QStringLiteral("CustomizeScheme"), 1);
  ivBeforeImage->SetProperty(IBeforeImageView::formatBackColor1, kBeforeViewBackColor);
  ivBeforeImage->SetProperty(IBeforeImageView::formatBackColor2, kBeforeViewBackColor);
  ivBeforeImage->SetProperty(IBeforeImageView::formatWindowStyle, 0);
  ivBeforeImage->SetProperty(IBeforeImageView::formatShowBorder, false);

  hsUndoStack->Connect(ieMainImage->GetUndoStack());
  hsRedoStack->Connect(ieMainImage->GetRedoStack());
  ConnectViewSettings();
  FRunningCommand = nullptr;
  FCommandManager.RegisterCommands();
  LinkBackgroundParameters();
  RegisterCursors();
  SetEditorCursor(crDefault);
  lbAfter->hide();
  lbBefore->hide();
}

// The base class deletes the child objects after this class's members are gone. Links and scroll
// bars are such children and their callbacks capture `this`, so they are cut off here first.
TImageViewer::~TImageViewer() {
  for (HistoryStackLink* link : {hsUndoStack, hsRedoStack}) link->Disconnect();
  for (CommandParamLink* link :
       {cpToneDropperParam, cpAngleParam, cpWidthParam, cpHeightParam, cpTypeParam, cpLevelParam, cpContrastLevel,
        cpBlurLevel, cpSharpenLevel, cpSaturationLevel, cpWhiteBallanceParam, cpBrightnessParam, cpExposureParam,
        cpPrintCommandParam, cpSaturationParam})
    link->Disconnect();
  cdCropCommand->Disconnect();
  cdBackgroundCommand->Disconnect();
  FViewSettings = nullptr;
  FRunningCommand = nullptr;
  // Scroll bars report position changes while the children go; nobody may hear them any more.
  for (ViewerScrollBar* bar : {sbXBoth, sbYBoth, sbXScroll, sbYScroll}) bar->OnChange = nullptr;
  // The before view's widget is a child of a panel: let the view go while its widget still exists.
  FBeforeView.reset();
  ivBeforeImage = nullptr;
}

void TImageViewer::BuildParts(const ImageViewerControlsFactory& controls) {
  pnlMain = MakePanel(this, "pnlMain", "panel_medium", true);
  // This pair lies beside pnlView and so serves both views together; the pair made inside
  // pnlImageEditor belongs to the editor alone.
  sbXBoth = MakeScrollBar(pnlMain, "sbXBoth", Qt::Horizontal);
  sbYBoth = MakeScrollBar(pnlMain, "sbYBoth", Qt::Vertical);
  sbXBoth->hide();
  sbYBoth->hide();
  pnlView = MakePanel(pnlMain, "pnlView", "panel", true);
  splAB = new ViewerSplitter(pnlView);
  splAB->setObjectName(QStringLiteral("splAB"));
  splAB->setFixedWidth(kSplitterThickness);
  pnlImageEditor = MakePanel(pnlView, "pnlImageEditor", "panel_medium", false);
  lbAfter = MakeCaption(pnlImageEditor, "lbAfter", Qt::AlignRight);
  sbYScroll = MakeScrollBar(pnlImageEditor, "sbYScroll", Qt::Vertical);
  sbXScroll = MakeScrollBar(pnlImageEditor, "sbXScroll", Qt::Horizontal);
  pnlImageView = MakePanel(pnlView, "pnlImageView", "panel_medium", false);
  pnlImageView->hide();
  splAB->hide();
  lbBefore = MakeCaption(pnlImageView, "lbBefore", Qt::AlignLeft);

  ImageViewerControls made = controls(pnlImageEditor, pnlImageView);
  ieMainImage = made.editor;
  ieMainImageControl = made.editorControl;
  ieMainImageControl->setObjectName(QStringLiteral("ieMainImage"));
  // FBeforeView owns the view and ivBeforeImage only points at it, which is why the destructor
  // resets the one and nulls the other.
  FBeforeView = std::move(made.beforeView);
  ivBeforeImage = FBeforeView.get();
  ivBeforeImage->Widget()->setObjectName(QStringLiteral("ivBeforeImage"));
  ifBeforeImage = std::make_unique<BeforePictureReader>();

  auto* frameArranger = new AlignArranger(this);
  frameArranger->SetAlign(pnlMain, TAlign::alClient);
  auto* mainArranger = new AlignArranger(pnlMain);
  mainArranger->SetAlign(sbXBoth, TAlign::alBottom);
  mainArranger->SetAlign(sbYBoth, TAlign::alRight);
  mainArranger->SetAlign(pnlView, TAlign::alClient);
  auto* viewArranger = new AlignArranger(pnlView);
  // The before panel and the splitter both dock to the right and the editor fills what is left, so
  // it gets the whole panel while those two are hidden.
  viewArranger->SetAlign(pnlImageView, TAlign::alRight);
  viewArranger->SetAlign(splAB, TAlign::alRight);
  viewArranger->SetAlign(pnlImageEditor, TAlign::alClient);
  auto* editorArranger = new AlignArranger(pnlImageEditor);
  editorArranger->SetAlign(lbAfter, TAlign::alTop);
  editorArranger->SetAlign(sbYScroll, TAlign::alRight);
  editorArranger->SetAlign(sbXScroll, TAlign::alBottom);
  editorArranger->SetAlign(ieMainImageControl, TAlign::alClient);
  auto* beforeArranger = new AlignArranger(pnlImageView);
  beforeArranger->SetAlign(lbBefore, TAlign::alTop);
  beforeArranger->SetAlign(ivBeforeImage->Widget(), TAlign::alClient);
  // Installed after the view panel's arranger, so it runs first: the halves are shared before the panel docks.
  pnlView->installEventFilter(this);

  sbXScroll->OnChange = [this](QObject* Sender) { sbXScrollChange(Sender); };
  sbYScroll->OnChange = [this](QObject* Sender) { sbYScrollChange(Sender); };
  sbXBoth->OnChange = [this](QObject* Sender) { sbXBothChange(Sender); };
  sbYBoth->OnChange = [this](QObject* Sender) { sbYBothChange(Sender); };
}

// Makes the links unconnected. The handlers are set here once and belong to the link, so
// StartCommand can connect it to the parameter of another command without setting them again.
void TImageViewer::BuildLinks() {
  hsUndoStack = new HistoryStackLink(this);
  hsRedoStack = new HistoryStackLink(this);
  // Growth and shrinkage of either stack end in one handler, so a listener to OnHistoryChange
  // reads GetUndoDepth and GetRedoDepth to learn where things stand.
  for (HistoryStackLink* link : {hsUndoStack, hsRedoStack}) {
    link->OnIncrease = [this](QObject* Sender, int value) { hsHistoryChange(Sender, value); };
    link->OnDecrease = [this](QObject* Sender, int value) { hsHistoryChange(Sender, value); };
  }
  cdBackgroundCommand = new CommandLink(this);
  cdBackgroundCommand->OnSwitchViewToFast = [this](QObject* Sender) { cdBackgroundCommandSwitchViewToFast(Sender); };
  cdBackgroundCommand->OnSwitchViewToSlow = [this](QObject* Sender) { cdBackgroundCommandSwitchViewToSlow(Sender); };
  cdCropCommand = new CommandLink(this);

  const std::pair<CommandParamLink* TImageViewer::*, void (TImageViewer::*)(QObject*)> params[] = {
      {&TImageViewer::cpAngleParam, &TImageViewer::cpAngleParamChange},
      {&TImageViewer::cpWidthParam, &TImageViewer::cpWidthParamChange},
      {&TImageViewer::cpHeightParam, &TImageViewer::cpHeightParamChange},
      {&TImageViewer::cpTypeParam, &TImageViewer::cpTypeParamChange},
      {&TImageViewer::cpLevelParam, &TImageViewer::cpLevelParamChange},
      {&TImageViewer::cpContrastLevel, &TImageViewer::cpContrastLevelChange},
      {&TImageViewer::cpBlurLevel, &TImageViewer::cpBlurLevelChange},
      {&TImageViewer::cpSharpenLevel, &TImageViewer::cpSharpenLevelChange},
      {&TImageViewer::cpSaturationLevel, &TImageViewer::cpSaturationLevelChange},
      {&TImageViewer::cpToneDropperParam, &TImageViewer::cpToneDropperParamChange},
  };
  // The handler is copied by an init-capture, since C++17 does not let a lambda capture a
  // structured binding by name. A reference would not do: the table ends with this function, the
  // callback does not.
  for (const auto& [member, handler] : params) {
    this->*member = new CommandParamLink(this);
    (this->*member)->OnChange = [this, handler = handler](QObject* Sender) { (this->*handler)(Sender); };
  }
  // These five need no handler of their own: ReportParameter tells them apart by the link, which
  // the lambda keeps as a pointer.
  for (CommandParamLink* TImageViewer::*member :
       {&TImageViewer::cpExposureParam, &TImageViewer::cpSaturationParam, &TImageViewer::cpWhiteBallanceParam,
        &TImageViewer::cpBrightnessParam, &TImageViewer::cpPrintCommandParam}) {
    CommandParamLink* link = this->*member = new CommandParamLink(this);
    link->OnChange = [this, link](QObject*) { ReportParameter(link); };
  }
}

// The table holds dictionary ids, not positions in the command, so each id is turned into a name
// and compared with the names the command reports. Without a background command the links stay
// unconnected, and calls aimed at that target do nothing.
void TImageViewer::LinkBackgroundParameters() {
  ICommand* background = ieMainImage->GetBackgroundCommand(kBackgroundCommandId);
  if (!background) return;
  cdBackgroundCommand->Connect(background);
  for (int i = 0; i < background->GetParamsCount(); ++i) {
    ICommandParam* param = background->GetParam(i);
    if (!param) continue;
    const QString name = param->GetName();
    for (const BackgroundLinkRule& rule : kBackgroundLinks)
      if (name == FCommandManager.GetParameterName(rule.parameterId)) (this->*rule.link)->Connect(param);
  }
}

// When the resource cannot be loaded, Qt's own open or closed hand takes the same slot, so both
// numbers always have a cursor. The table is shared, so the entries apply outside this frame too.
void TImageViewer::RegisterCursors() {
  CursorTable& cursors = CursorTable::Instance();
  if (!cursors.LoadFromResource(crHand, QStringLiteral("Hand"))) cursors.SetCursor(crHand, QCursor(Qt::OpenHandCursor));
  if (!cursors.LoadFromResource(crCloseHand, QStringLiteral("CloseHand")))
    cursors.SetCursor(crCloseHand, QCursor(Qt::ClosedHandCursor));
}

void TImageViewer::TranslateCaptions() {
  lbAfter->SetCaption(siLang1->GetTextOrDefault(QStringLiteral("lbAfter.Caption")));
  lbBefore->SetCaption(siLang1->GetTextOrDefault(QStringLiteral("lbBefore.Caption")));
}

// The halves are shared only while the before view is shown. The event is passed on, so the
// panel's arranger still gets the resize.
bool TImageViewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pnlView && event->type() == QEvent::Resize && IsBeforeViewShown()) ShareViewPanel();
  return QFrame::eventFilter(watched, event);
}

void TImageViewer::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // The children are arranged before OnResize fires, so that its handler reads their new sizes and
  // not those from before the resize.
  if (AlignArranger* arranger = AlignArranger::Of(this)) arranger->Arrange();
  FireEvent(OnResize, this);
}

bool TImageViewer::event(QEvent* event) {
  const bool done = QFrame::event(event);
  // On a screen of another scale the same view extent holds another number of device pixels: the host lays the
  // view out again as after a resize.
  if (event->type() == QEvent::ScreenChangeInternal) FireEvent(OnResize, this);
  return done;
}

// ---- picture and files ----

void TImageViewer::ReadImageSize() {
  // FViewSettings must be set; the callers test it first. A property that does not convert to a
  // number reads as 0, which Open and TakeLostPicture take as having no picture.
  FImageWidth = FViewSettings->GetProperty(QStringLiteral("ImageWidth")).toInt();
  FImageHeight = FViewSettings->GetProperty(QStringLiteral("ImageHeight")).toInt();
}

// Has three outcomes. A file the editor refuses sets FOpenFailed; one that opens with a width or
// height of 0 leaves FOpenFailed false but counts as not loaded; otherwise FImageLoaded becomes
// true. FFileName takes the path in all three, so it does not prove that a picture is there.
void TImageViewer::Open(const QString& path) {
  FFileName = path;
  FOpenFailed = false;
  if (!ieMainImage->Open(path)) {
    FImageLoaded = false;
    if (FViewSettings) ReadImageSize();
    FOpenFailed = true;
    ClearBeforeView();
    return;
  }
  if (FViewSettings && !FFileName.isEmpty()) {
    ReadImageSize();
    if (FImageWidth == 0 || FImageHeight == 0) {
      FImageLoaded = false;
      SetZoom(1.0);
      ClearBeforeView();
      return;
    }
    // The value is beyond the range of a signed int, so it is stored explicitly as an unsigned
    // one.
    FViewSettings->SetProperty(QStringLiteral("BackClearColor"), quint32(0xFF454545u));
  }
  // One side being too long is enough: in a control of 800 by 600, a picture of 1000 by 500 asks
  // for zoom -1.0, one of 640 by 480 for 1.0. The negative figure is a request to SetZoom, not a
  // factor.
  const bool larger = ieMainImageControl->width() < FImageWidth || ieMainImageControl->height() < FImageHeight;
  SetZoom(larger ? -1.0 : 1.0);
  FCenterX = FCenterY = 0.5;
  FImageLoaded = true;
  // A comparison that is on goes on with the new picture.
  if (IsBeforeViewShown() && !LoadBeforeImage(FBeforeAfterLayout)) ClearBeforeView();
  UpdateScrollBars();
}

// Tells whether a loaded picture has gone since the last look, by reading its size again. It
// answers true once for each loss: the flag is cleared on the way, so the next call returns false
// at the first test.
bool TImageViewer::TakeLostPicture() {
  if (!FImageLoaded || !FViewSettings) return false;
  ReadImageSize();
  if (FImageWidth > 0 && FImageHeight > 0) return false;
  FImageLoaded = false;
  SetZoom(1.0);
  ClearBeforeView();
  return true;
}

// Takes the picture out of the before view but leaves the panel and the layout as they are.
void TImageViewer::ClearBeforeView() {
  if (IsBeforeViewShown()) ivBeforeImage->SetMediaData(nullptr);
}

bool TImageViewer::Save(const QString& path) { return ieMainImage->Save(path); }
bool TImageViewer::SaveState(const QString& path) { return ieMainImage->SaveState(path); }
bool TImageViewer::LoadState(const QString& path) { return ieMainImage->LoadState(path); }

void TImageViewer::SetWatermarkText(const QString& xml) {
  FWatermarkText = xml;
  ieMainImage->SetAdditionalParam(QStringLiteral("WatermarkText"), xml);
}

void TImageViewer::SetWatermarkImage(const QString& xml) {
  FWatermarkImage = xml;
  ieMainImage->SetAdditionalParam(QStringLiteral("WatermarkImage"), xml);
}

void TImageViewer::ConnectViewSettings() { FViewSettings = ieMainImage->GetViewSettings(); }

// Both views get the same pointer, so it does not change when the mouse crosses from one to the
// other.
void TImageViewer::SetEditorCursor(int cursor) {
  SetWidgetCursor(ieMainImageControl, cursor);
  SetWidgetCursor(ivBeforeImage->Widget(), cursor);
}

void TImageViewer::cdBackgroundCommandSwitchViewToFast(QObject*) { FireEvent(OnSwitchViewToFast, this); }

void TImageViewer::cdBackgroundCommandSwitchViewToSlow(QObject*) {
  // An adjustment may have changed the picture's size (a crop, a turn, an undo of them).
  if (FViewSettings) {
    // The new size must be in place before the scroll bars are worked out and before listeners of
    // OnSwitchViewToSlow are told.
    ReadImageSize();
    UpdateScrollBars();
  }
  FireEvent(OnSwitchViewToSlow, this);
}

void TImageViewer::hsHistoryChange(QObject*, int value) { FireEvent(OnHistoryChange, this, value); }

// ---- commands, parameters and history ----

ICommand* TImageViewer::TargetCommand(int target) const {
  if (target == TargetBackground) return cdBackgroundCommand->Get();
  if (target == TargetRunningCommand) return FRunningCommand;
  return nullptr;
}

template <typename Action>
void TImageViewer::ForEachParameterNamed(int parameterId, int target, Action action) {
  // Setting a value can set off handlers, and the command may be gone when they return. The
  // QPointer turns null in that case, and the loop tests it and asks for the count again on every
  // round.
  const QPointer<ICommand> command = TargetCommand(target);
  if (!command) return;
  const QString name = FCommandManager.GetParameterName(parameterId);
  // An id without a name must stop here, or it would match parameters whose own name is empty.
  if (name.isEmpty()) return;
  // Every parameter of that name, not only the first: the last one read wins.
  for (int i = 0; command && i < command->GetParamsCount(); ++i) {
    ICommandParam* param = command->GetParam(i);
    if (param && param->GetName() == name) action(param);
  }
}

void TImageViewer::SetCommandParameter(const QVariant& value, int parameterId, int target) {
  ForEachParameterNamed(parameterId, target, [&](ICommandParam* param) { param->SetValue(value); });
}

// The three results are left untouched when no parameter matches, so the caller has to give them
// usable values beforehand.
void TImageViewer::GetCommandParameter(QVariant& value, QVariant& maximum, QVariant& minimum, int parameterId,
                                       int target) {
  ForEachParameterNamed(parameterId, target, [&](ICommandParam* param) {
    value = param->GetValue();
    maximum = param->GetMaxValue();
    minimum = param->GetMinValue();
  });
}

bool TImageViewer::StartCommand(int commandId, QVariant* values, int count) {
  if (!ieMainImage->StartCommand(commandId)) return false;
  ICommand* command = ieMainImage->GetCommand();
  if (!command) return false;
  FRunningCommand = command;
  // Crop and brush take turns on one command link, so it is let go of the previous command before
  // it takes the new one.
  if (commandId == kCropCommandId || commandId == kBrushCommandId) {
    cdCropCommand->Disconnect();
    cdCropCommand->Connect(command);
  }
  // Missing parameters are skipped without leaving a hole: with a first, a missing second and a
  // third parameter, values[0] holds the first and values[1] the third. A full array only ends the
  // copying; the remaining parameters are still bound to their links.
  int filled = 0;
  for (int i = 0; i < command->GetParamsCount(); ++i) {
    ICommandParam* param = command->GetParam(i);
    if (!param) continue;
    RebindToolLinks(commandId, param);
    if (values && filled < count) values[filled++] = param->GetValue();
  }
  return true;
}

// A rule applies when its command fits and the name is equal: "Angle" is bound for command 102 and
// passed over for 104, while "Width" is bound for either. Links the new command has no parameter
// for are not touched.
void TImageViewer::RebindToolLinks(int commandId, ICommandParam* param) {
  const QString name = param->GetName();
  for (const ToolLinkRule& rule : kToolLinks)
    if ((rule.onlyCommand == 0 || rule.onlyCommand == commandId) && name == QLatin1String(rule.name))
      (this->*rule.link)->Connect(param);
}

bool TImageViewer::StopCommand(bool apply) { return ieMainImage->StopCommand(apply); }

// Belongs in a pair with FinishChangingParamsGroup, around a set of changes to the background
// command. Without that command both do nothing.
void TImageViewer::StartChangingParamsGroup() {
  if (ICommand* background = cdBackgroundCommand->Get()) background->StartChangingParamsGroup();
}

void TImageViewer::FinishChangingParamsGroup() {
  if (ICommand* background = cdBackgroundCommand->Get()) background->FinishChangingParamsGroup();
}

// The depth is tested first, so an empty or unconnected stack is never asked to give up a step.
void TImageViewer::Undo() {
  IHistoryStack* stack = hsUndoStack->Get();
  if (stack && stack->GetDepth() >= 1) stack->Pop(1);
}

void TImageViewer::Redo() {
  IHistoryStack* stack = hsRedoStack->Get();
  if (stack && stack->GetDepth() >= 1) stack->Pop(1);
}

// Takes the whole depth in one call: five steps are a single Pop(5), not five calls of Pop(1).
void TImageViewer::UndoAll() {
  IHistoryStack* stack = hsUndoStack->Get();
  if (stack && stack->GetDepth() > 0) stack->Pop(stack->GetDepth());
}

int TImageViewer::GetUndoDepth() const { return hsUndoStack->Get() ? hsUndoStack->Get()->GetDepth() : 0; }
int TImageViewer::GetRedoDepth() const { return hsRedoStack->Get() ? hsRedoStack->Get()->GetDepth() : 0; }

// The value is stored before the event fires, so a listener can read it from the frame. If the
// link has no parameter the event still fires and the last value stays.
void TImageViewer::ToolValueChange(CommandParamLink* link, qint32& lastValue, const TNotifyEvent& callback) {
  if (ICommandParam* param = link->Get()) lastValue = param->GetValue().toInt();
  FireEvent(callback, this);
}

void TImageViewer::cpAngleParamChange(QObject*) { ToolValueChange(cpAngleParam, FLastAngle, OnAngleChange); }
void TImageViewer::cpWidthParamChange(QObject*) { ToolValueChange(cpWidthParam, FLastWidth, OnWidthChange); }
void TImageViewer::cpHeightParamChange(QObject*) { ToolValueChange(cpHeightParam, FLastHeight, OnHeightChange); }
void TImageViewer::cpTypeParamChange(QObject*) { ToolValueChange(cpTypeParam, FLastType, OnTypeChange); }
// The five brush levels share FLastLevel; which level it holds is told only by the event that
// fires.
void TImageViewer::cpLevelParamChange(QObject*) { ToolValueChange(cpLevelParam, FLastLevel, OnLevelChange); }
void TImageViewer::cpContrastLevelChange(QObject*) {
  ToolValueChange(cpContrastLevel, FLastLevel, OnContrastLevelChange);
}
void TImageViewer::cpBlurLevelChange(QObject*) { ToolValueChange(cpBlurLevel, FLastLevel, OnBlurLevelChange); }
void TImageViewer::cpSharpenLevelChange(QObject*) {
  ToolValueChange(cpSharpenLevel, FLastLevel, OnSharpenLevelChange);
}
void TImageViewer::cpSaturationLevelChange(QObject*) {
  ToolValueChange(cpSaturationLevel, FLastLevel, OnSaturationLevelChange);
}

// All these parameters report through one event, so the name is stored beside the value for the
// listener to tell them apart. Unlike ToolValueChange, it fires nothing when the parameter is
// missing.
void TImageViewer::ReportParameter(CommandParamLink* link) {
  ICommandParam* param = link->Get();
  if (!param) return;
  FLastParamName = param->GetName();
  FLastParamValue = param->GetValue().toInt();
  FireEvent(OnParamChange, this);
}

// The picked colours go to FToneDropperColors. FLastParamValue is not written here and keeps the
// number of the parameter reported before.
void TImageViewer::cpToneDropperParamChange(QObject*) {
  ICommandParam* param = cpToneDropperParam->Get();
  if (!param) return;
  ReadToneDropperColors(param->GetValue());
  FLastParamName = param->GetName();
  FireEvent(OnParamChange, this);
}

void TImageViewer::ReadToneDropperColors(const QVariant& value) {
  QList<int> components;
  // The components may come as a list of integers or as a list of variants. A value that is
  // neither converts to an empty list and leaves no colours.
  if (value.metaType() == QMetaType::fromType<QList<int>>()) {
    components = value.value<QList<int>>();
  } else {
    for (const QVariant& item : value.toList()) components.append(item.toInt());
  }
  // Three components a colour; a component the editor could not pick (-1) counts as 0.
  auto channel = [](int component) { return component == -1 ? 0 : (component & 0xFF); };
  QVector<qint32> colors;
  colors.reserve(components.size() / 3);
  // The first component goes into the lowest byte: 255, 128, 0 gives 0x0080FF. An incomplete group
  // at the end is dropped, so seven components make two colours. Without the test for -1 the mask
  // would turn it into 255.
  for (qsizetype i = 0; i + 2 < components.size(); i += 3)
    colors.append(channel(components[i]) | channel(components[i + 1]) << 8 | channel(components[i + 2]) << 16);
  FToneDropperColors = colors;
}

// ---- histogram, thumbnail, metadata and picture properties ----

bool TImageViewer::UpdateHistogramm() {
  if (FFileName.isEmpty() || !FImageLoaded) return false;
  const QVector<int> delivered = ieMainImage->GetHistogramm();
  // The channels lie one after another in equal blocks: 1024 values give 256 bins, with red from
  // 0, green from 256, blue from 512 and gray from 768. A remainder of the division is ignored.
  const int n = int(delivered.size() / 4);
  // Fewer than four values hold no bin of every channel: that is no histogram.
  if (n < 1) return false;
  FHistogrammSize = n;
  FHistogrammRed = SmoothedChannel(delivered, 0, n);
  FHistogrammGreen = SmoothedChannel(delivered, n, n);
  FHistogrammBlue = SmoothedChannel(delivered, 2 * n, n);
  FHistogrammGray = SmoothedChannel(delivered, 3 * n, n);
  return true;
}

// Null without a loaded picture. The file name alone is not enough, since Open stores it even for
// a file it could not open.
MediaFramePtr TImageViewer::GetThumbnail() {
  if (FFileName.isEmpty() || !FImageLoaded) return nullptr;
  return ieMainImage->GetThumbnail();
}

QString TImageViewer::GetMetaData() {
  if (FFileName.isEmpty() || !FImageLoaded) return QString();
  return ieMainImage->GetMetaData();
}

// Translates the caller's name into the editor's parameter and its format: "VerticalResolution"
// reads "InfoVerticalResolution" and shows no decimals, "DimensionXInch" shows one. A name outside
// the table gives an empty string, without asking the editor.
QString TImageViewer::GetImageInfo(const QString& name) {
  struct InfoRow {
    const char* name;
    const char* parameter;
    int decimals;  // none for a whole number
  };
  static constexpr InfoRow kRows[] = {
      {"DimensionX", "DimensionX", -1},
      {"DimensionY", "DimensionY", -1},
      {"DimensionXInch", "DimensionXInch", 1},
      {"DimensionYInch", "DimensionYInch", 1},
      {"JpegQuality", "JpegQuality", 1},
      {"TiffCompression", "TiffCompression", 1},
      {"VerticalResolution", "InfoVerticalResolution", 0},
      {"HorizontalResolution", "InfoHorizontalResolution", 0},
  };
  for (const InfoRow& row : kRows)
    if (name == QLatin1String(row.name))
      return FormatInfo(ieMainImage->GetAdditionalParam(QLatin1String(row.parameter)), row.decimals);
  return QString();
}
