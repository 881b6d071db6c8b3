// The window's actions, its main menu and popup menus, and the clicks of the frame's own buttons.
#include "mainwindow/TViewEditForm.h"

#include "controls/folderbrowser/TspJIXFileViewer.h"
#include "controls/jix/TJIXDragFiles.h"
#include "controls/jix/TJIXEditTrackBar.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/layouts/ImageFileItemView.h"
#include "itemviews/layouts/OxbLineView.h"
#include "itemviews/layouts/OxbWrappedLineView.h"
#include "mainwindow/TFrameWelcomeScreen.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinColors.h"
#include "platform/skin/TspSkinMenuSpeedButton.h"
#include "platform/skin/TspSkinPopupMenu.h"
#include "platform/skin/TspSkinSlider.h"
#include "platform/skin/TspSkinSpeedButton.h"
#include "platform/skin/TspSkinStdLabel.h"
#include "platform/skin/TspSkinTabControl.h"

#include <QMenuBar>

// Creates the window's commands as named QAction objects, places them in the menu bar and popup
// menus, and connects commands, buttons and controls to the window's methods. The action is the
// shared point: menus show it, buttons trigger it, and its enabled and checked state flows back to
// them. The order is fixed: BuildActions makes the pointers that BuildMenus and WireWindowHandlers
// dereference, and WireWindowHandlers also hands out pmThumbsMenu, which BuildMenus makes. Each
// action starts with its object name as its caption and is owned by the window.
QAction* TViewEditForm::MakeAction(const char* name, const QString& shortcutText) {
  auto* action = new QAction(this);
  action->setObjectName(QLatin1String(name));
  action->setText(QLatin1String(name));
  // The keys are the input hook's: the menu only names them.
  if (!shortcutText.isEmpty()) action->setProperty("ShortcutText", shortcutText);
  return action;
}

void TViewEditForm::BuildActions() {
  actSetBrowseMode = MakeAction("actSetBrowseMode");
  actSetEditMode = MakeAction("actSetEditMode");
  actSetPrintMode = MakeAction("actSetPrintMode");
  // A checkable action flips its own check mark when triggered, before its handler runs.
  // WireWindowHandlers therefore sets the three marks again from FMode afterwards.
  for (QAction* mode : {actSetBrowseMode, actSetEditMode, actSetPrintMode}) mode->setCheckable(true);
  actChangeView = MakeAction("actChangeView");
  actUndo = MakeAction("actUndo", QStringLiteral("Ctrl+Z"));
  actRedo = MakeAction("actRedo", QStringLiteral("Ctrl+Y"));
  actAbout = MakeAction("actAbout");
  actHelp = MakeAction("actHelp", QStringLiteral("F1"));
  actHomePage = MakeAction("actHomePage");
  actSupport = MakeAction("actSupport");
  actEmail = MakeAction("actEmail");
  actClose = MakeAction("actClose", QStringLiteral("Alt+F4"));
  actApply = MakeAction("actApply");
  actHideFolders = MakeAction("actHideFolders");
  actLoad = MakeAction("actLoad", QStringLiteral("Ctrl+O"));
  actPrevImage = MakeAction("actPrevImage");
  actNextImage = MakeAction("actNextImage");
  actSave = MakeAction("actSave", QStringLiteral("Ctrl+S"));
  actSaveAs = MakeAction("actSaveAs");
  actSaveAllChanges = MakeAction("actSaveAllChanges");
  actSaveAllChangesTo = MakeAction("actSaveAllChangesTo");
  actResetAll = MakeAction("actResetAll");
  actReset = MakeAction("actReset");
  actCWRotate = MakeAction("actCWRotate");
  actCCWRotate = MakeAction("actCCWRotate");
  actAutoCorrect = MakeAction("actAutoCorrect");
  actRedEye = MakeAction("actRedEye", QStringLiteral("E"));
  actRetouche = MakeAction("actRetouche", QStringLiteral("R"));
  actBrush = MakeAction("actBrush", QStringLiteral("T"));
  actCrop = MakeAction("actCrop", QStringLiteral("Y"));
  actFullScreen = MakeAction("actFullScreen", QStringLiteral("Ctrl+F"));
  actZoomIn = MakeAction("actZoomIn");
  actZoomOut = MakeAction("actZoomOut");
  actThumbnails = MakeAction("actThumbnails");
  actOneOnScreen = MakeAction("actOneOnScreen");
  actRealSize = MakeAction("actRealSize");
  actFitSize = MakeAction("actFitSize");
  act2Zoom = MakeAction("act2Zoom");
  act3Zoom = MakeAction("act3Zoom");
  act4Zoom = MakeAction("act4Zoom");
  act5Zoom = MakeAction("act5Zoom");
  actAB = MakeAction("actAB");
  actDefaultThumbsSize = MakeAction("actDefaultThumbsSize");
  actAddPreset = MakeAction("actAddPreset");
  actDeletePreset = MakeAction("actDeletePreset");
  actFileInfo = MakeAction("actFileInfo");
  actSlideShow = MakeAction("actSlideShow");
  // This has to be done before BuildMenus, because ItemFor copies the checkable flag once, when it
  // makes the items for actRealSize and act3Zoom.
  for (QAction* check : {actThumbnails, actFitSize, actRealSize, act3Zoom, actAB}) check->setCheckable(true);
}

namespace {

// A menu item with a caption of its own that runs an action.
QAction* ItemFor(QMenu* menu, QAction* action, const char* name) {
  // This makes a second QAction, owned by the menu. The caption is copied once, so a later change
  // of the action's text does not reach the item.
  QAction* item = menu->addAction(action->text());
  item->setObjectName(QLatin1String(name));
  // Without this, the setChecked call below would have no effect, since Qt ignores it on an action
  // that is not checkable.
  item->setCheckable(action->isCheckable());
  // A click on the item runs whatever is connected to the action, so handlers belong on the action
  // and not on the item.
  QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
  // State flows from action to item only, and only when the action next changes; nothing is copied
  // at creation. There is no loop, because setChecked does not emit triggered. With the item as
  // context, the connection ends when the item is destroyed.
  QObject::connect(action, &QAction::changed, item, [item, action] {
    item->setEnabled(action->isEnabled());
    item->setChecked(action->isChecked());
    item->setVisible(action->isVisible());
  });
  return item;
}

}  // namespace

void TViewEditForm::BuildMenus() {
  mbMainMenu = new QMenuBar(this);
  mbMainMenu->setObjectName(QStringLiteral("mbMainMenu"));
  mbMainMenu->setFixedHeight(30);
  // The bar takes the skin's colours; its menus are the skin's popup menus.
  const TspSkinColors colours = TspSkinColors::Of(FSkinData, mbMainMenu->palette());
  // The palette is copied, changed and set back as a whole. The colours are read from FSkinData
  // once, so the skin has to be in place before this method runs.
  QPalette bar = mbMainMenu->palette();
  bar.setColor(QPalette::Window, colours.Face);
  bar.setColor(QPalette::Button, colours.Face);
  bar.setColor(QPalette::WindowText, colours.Text);
  bar.setColor(QPalette::ButtonText, colours.Text);
  bar.setColor(QPalette::Highlight, colours.Highlight);
  bar.setColor(QPalette::HighlightedText, colours.HighlightText);
  mbMainMenu->setPalette(bar);
  mbMainMenu->setAutoFillBackground(true);
  // The four colours fill the places in argument order: %1 Face, %2 Text, %3 Highlight, %4
  // HighlightText. name() gives the form #rrggbb, so a Face of (240, 240, 240) becomes
  // "background: #f0f0f0".
  mbMainMenu->setStyleSheet(QStringLiteral("QMenuBar { background: %1; color: %2; }"
                                           "QMenuBar::item { background: transparent; padding: 6px 10px; }"
                                           "QMenuBar::item:selected { background: %3; color: %4; }")
                                .arg(colours.Face.name(), colours.Text.name(), colours.Highlight.name(),
                                     colours.HighlightText.name()));
  setMenuBar(mbMainMenu);
  // Every menu here goes through this helper, so each gets a parent that owns it, an object name
  // and the skin. It sets no title.
  auto menu = [this](QWidget* parent, const char* name) {
    auto* m = new TspSkinPopupMenu(parent);
    m->setObjectName(QLatin1String(name));
    m->SetSkinData(FSkinData);
    return m;
  };
  menuMain = menu(this, "menuMain");
  miFile = menu(mbMainMenu, "miFile");
  miFile->addAction(actLoad);
  // The submenu is only attached here. AddToRecentFiles clears it and fills it again from the
  // list, so an entry added to it by other code would be lost when a picture is opened.
  miOpenRecent = menu(miFile, "miOpenRecent");
  miFile->addMenu(miOpenRecent);
  miFile->addSeparator();
  miFile->addActions({actSave, actSaveAs});
  miFile->addSeparator();
  miFile->addActions({actSaveAllChanges, actSaveAllChangesTo});
  miFile->addSeparator();
  miFile->addAction(actClose);

  miEdit = menu(mbMainMenu, "miEdit");
  miEdit->addActions({actUndo, actRedo});
  miEdit->addSeparator();
  miEdit->addAction(actAutoCorrect);
  miEdit->addSeparator();
  miEdit->addActions({actCCWRotate, actCWRotate});
  miEdit->addSeparator();
  miEdit->addActions({actReset, actResetAll});

  miView = menu(mbMainMenu, "miView");
  miView->addActions({actSetBrowseMode, actSetEditMode, actSetPrintMode});
  miView->addSeparator();
  miView->addAction(actFullScreen);
  miView->addSeparator();
  // The action appears in this menu only, so hiding the item is hiding the action.
  miView->addAction(actThumbnails);
  miThumbnails = actThumbnails;
  // Here the menu shows the action itself, so caption and state are those of the same action in
  // pmNavigatorMenu.
  miView->addAction(actFitSize);
  // A separate item lets this menu use a caption that differs from the one pmNavigatorMenu shows
  // for actRealSize; the state still follows the action.
  ItemFor(miView, actRealSize, "miRealSize");
  ItemFor(miView, act3Zoom, "miThreeTimes");
  miView->addSeparator();
  miView->addAction(actAB);

  miAbout = menu(mbMainMenu, "miAbout");
  miAbout->addActions({actHelp, actHomePage, actSupport, actEmail});
  miAbout->addSeparator();
  miAbout->addAction(actAbout);
  // The order of this list is the order on the bar. QMenuBar does not take ownership of the menus;
  // they live as long as the bar because it was given as their parent.
  for (QMenu* m : {miFile, miEdit, miView, miAbout}) mbMainMenu->addMenu(m);

  // The popup menus belong to the window and are not on the bar. They reuse the same action
  // objects, so disabling actReset, for example, greys it in miEdit, pmImageMenu and pmThumbsMenu
  // at once, with no copying.
  pmImageMenu = menu(this, "pmImageMenu");
  pmImageMenu->addActions({actUndo, actRedo, actReset});
  pmImageMenu->addSeparator();
  pmImageMenu->addActions({actSave, actSaveAs});
  pmThumbsMenu = menu(this, "pmThumbsMenu");
  pmThumbsMenu->addAction(actSetEditMode);
  pmThumbsMenu->addSeparator();
  pmThumbsMenu->addAction(actReset);
  pmThumbsMenu->addSeparator();
  pmThumbsMenu->addActions({actSave, actSaveAs});
  pmNavigatorMenu = menu(this, "pmNavigatorMenu");
  pmNavigatorMenu->addActions({actZoomIn, actZoomOut});
  pmNavigatorMenu->addSeparator();
  pmNavigatorMenu->addActions({actRealSize, actFitSize});
  pmFullScreenMenu = menu(this, "pmFullScreenMenu");
  pmFullScreenMenu->addAction(actOneOnScreen);
  pmFullScreenMenu->addSeparator();
  pmFullScreenMenu->addActions({actCCWRotate, actCWRotate});
  pmFullScreenMenu->addSeparator();
  pmFullScreenMenu->addActions({actPrevImage, actNextImage});
}

// Call this once only: a second call would connect the actions again, and one click would then run
// a command twice. The buttons in the table may be null, but the controls further down are used
// without a check and must exist.
void TViewEditForm::WireWindowHandlers() {
  const std::pair<QAction*, void (TViewEditForm::*)(QObject*)> actions[] = {
      {actSetBrowseMode, &TViewEditForm::actSetBrowseModeExecute},
      {actSetEditMode, &TViewEditForm::actSetEditModeExecute},
      {actSetPrintMode, &TViewEditForm::actSetPrintModeExecute},
      {actChangeView, &TViewEditForm::actChangeViewExecute},
      {actUndo, &TViewEditForm::actUndoExecute},
      {actRedo, &TViewEditForm::actRedoExecute},
      {actAbout, &TViewEditForm::actAboutExecute},
      {actHelp, &TViewEditForm::actHelpExecute},
      {actHomePage, &TViewEditForm::actHomePageExecute},
      {actSupport, &TViewEditForm::actSupportExecute},
      {actEmail, &TViewEditForm::actEmailExecute},
      {actClose, &TViewEditForm::actCloseExecute},
      {actLoad, &TViewEditForm::actLoadExecute},
      {actPrevImage, &TViewEditForm::actPrevImageExecute},
      {actNextImage, &TViewEditForm::actNextImageExecute},
  };
  // Handlers get a null sender on this path, so they must not rely on it. The handler is copied
  // into the lambda because the table is a local that is gone once this method returns.
  for (const auto& [action, handler] : actions)
    connect(action, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(nullptr); });
  // The slide show is not started from anywhere yet.
  connect(actSlideShow, &QAction::triggered, this, [] {});
  // Mode actions are checked by SetMode alone.
  for (QAction* mode : {actSetBrowseMode, actSetEditMode, actSetPrintMode})
    connect(mode, &QAction::triggered, this, [this] {
      // Qt calls slots in the order they were connected, so this runs after the handler from the
      // table above and sees the final FMode. If FMode is still 1 after a click on
      // actSetBrowseMode, the browse mark is removed again and the edit mark stays.
      actSetBrowseMode->setChecked(FMode == 0);
      actSetEditMode->setChecked(FMode == 1);
      actSetPrintMode->setChecked(FMode == 2);
    });

  // One action may serve several buttons, as actFullScreen does, but each button has one row,
  // because its OnClick holds a single handler and a later row would replace it.
  const std::pair<TspSkinButton*, QAction*> buttons[] = {
      {sbReset, actReset},       {sbSave, actSave},
      {sbUndo, actUndo},         {sbRedo, actRedo},
      {sbCCW, actCCWRotate},     {sbCW, actCWRotate},
      {sbAB, actAB},             {sbFullScreen, actFullScreen},
      {btnBrowseFullScreen, actFullScreen},
      {btnSaveAllChanges, actSaveAllChanges},
      {btnSaveAllChangesTo, actSaveAllChangesTo},
      {btnResetAll, actResetAll},
  };
  for (const auto& [button, action] : buttons)
    if (button) button->OnClick = [action = action](QObject*) { action->trigger(); };
  // The buttons that stand for an action follow its enabled state.
  for (const auto& [button, action] : buttons)
    if (button && button != sbUndo && button != sbRedo)
      connect(action, &QAction::changed, button, [button = button, action = action] {
        // The button is the connection's context, so the link ends with the button. It runs on
        // changes only; the enabled state is not copied at the time of connecting.
        button->setEnabled(action->isEnabled());
      });

  tcSettings->OnChange = [this](QObject* sender) { tcSettingsChange(sender); };
  // The tree also reports moves the window made itself. fvFoldersChangePath ignores a report of
  // the folder already shown, which keeps its own SetPath call from starting another round.
  fvFolders->OnChangePath = [this](QObject* sender) { fvFoldersChangePath(sender); };
  // One value sets both sides of the grid's cells: a slider value of 95.6 is rounded to 96 and
  // gives cells 96 wide and 96 high.
  slThumbsSize->OnChange = [this](QObject* sender) { slThumbsSizeChange(sender); };
  dfImageDrag->OnDragFinish = [this](QObject* sender, const QStringList& files) {
    dfImageDragDragFinish(sender, files);
  };
  // A drop on the welcome area is handled like one on the picture: the first file is opened and
  // the others are ignored.
  dfWelcomeDrag->OnDragFinish = [this](QObject* sender, const QStringList& files) {
    dfImageDragDragFinish(sender, files);
  };
  dfThumbsDrag->OnDragFinish = [this](QObject* sender, const QStringList& files) {
    dfThumbsDragDragFinish(sender, files);
  };
  // Both views only queue the picture, and the timer opens it. Selecting A, B and C before the
  // timer fires leaves C in FPathToOpen, so only C is opened.
  oxbThumbsLine->OnSelectionChange = [this](QObject* sender, OxbEventDescription* description) {
    oxbThumbsLineSelectionChange(sender, description);
  };
  // Unlike the line view, a change here also clears FAllowChange, so ThumbnailRotate ignores the
  // thumbnail buttons until the timer's run has ended.
  OxbThumbsWrappedLine->OnSelectionChange = [this](QObject* sender, OxbEventDescription* description) {
    OxbThumbsWrappedLineSelectionChange(sender, description);
  };
  // The casts give both pointers one type, which the list in the loop needs. Both views share one
  // double-click handler.
  for (OxbView* view : {static_cast<OxbView*>(oxbThumbsLine), static_cast<OxbView*>(OxbThumbsWrappedLine)})
    view->OnDblClick = [this](QObject* sender, TMouseButton, TShiftState, int, int) {
      OxbThumbsWrappedLineDblClick(sender);
    };
  // True means left, which triggers actCCWRotate. On a thumbnail that is not the first selected
  // one, the turn is kept as pending and done after that picture has been opened.
  ivWrappedLineThumbs->OnRotateLeft = [this](QObject*, OxbItem* item) { ThumbnailRotate(item, true); };
  ivWrappedLineThumbs->OnRotateRight = [this](QObject*, OxbItem* item) { ThumbnailRotate(item, false); };
  OxbThumbnailsCont->OnMouseLeave = [this](QObject* sender) { OxbThumbnailsContMouseLeave(sender); };
  // Both containers point to the one menu, which the window owns, so BuildMenus must have run by
  // now.
  for (OxbContainer* container : {OxbThumbsCont, OxbThumbnailsCont}) container->PopupMenu = pmThumbsMenu;
  // The cast gives null when there is no welcome frame or it is of another class, and the labels
  // are then left alone.
  if (auto* welcome = qobject_cast<TFrameWelcomeScreen*>(frameWelcome)) {
    welcome->lblClickHere->OnClick = [this](QObject* sender) { actLoadExecute(sender); };
    // This calls SetMode directly and does not trigger actSetBrowseMode, so the slot that sets the
    // check marks from FMode does not run on this path.
    welcome->lblBrowse->OnClick = [this](QObject*) { SetMode(0); };
  }
}
