/*
 * Moves the picture view from the edit window to the full screen form and back. A request starts a
 * short timer, whose handler flips the state through SetFullScreen. Entering saves the zoom and
 * centre, hands the viewer and the thumbnail strip to the form and stays in ShowModal until the
 * form closes; leaving puts both back at their remembered layout places and restores the view.
 * FFullScreen guards both directions, so leaving may be asked for by the action or follow from the
 * closing window and still runs once.
 */
#include "mainwindow/TViewEditForm.h"

#include "controls/jix/TJIXDragFiles.h"
#include "editing/FullScreenForm.h"
#include "editing/ImageViewer.h"
#include "itemviews/OxbContainer.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinPopupMenu.h"
#include "platform/skin/TspSkinSpeedButton.h"

#include <QAction>
#include <QBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kFullScreenDelay = 200;
constexpr int kDropperCursor = 102;
constexpr int kStripStep = 5;

// Puts a widget back into its parent's box layout at the place it had.
void Reinsert(QWidget* widget, QWidget* parent, int index) {
  if (!widget || !parent) return;
  widget->setParent(parent);
  // A remembered place may no longer exist: index 3 in a box that now holds two entries becomes 2,
  // the end, and -1 also means the end. Without a box layout the widget is only given its parent.
  if (auto* box = qobject_cast<QBoxLayout*>(parent->layout()))
    box->insertWidget(index < 0 ? box->count() : std::min(index, box->count()), widget);
  // Qt hides a widget when its parent changes, so it has to be shown again.
  widget->show();
}

// Gives -1 when there is no parent, no layout or no entry for the widget, which Reinsert takes as
// "append".
int IndexInParentLayout(QWidget* widget) {
  QWidget* parent = widget ? widget->parentWidget() : nullptr;
  return parent && parent->layout() ? parent->layout()->indexOf(widget) : -1;
}

}  // namespace

void TViewEditForm::WireFullScreenHandlers() {
  // A timer that is already there is kept; otherwise FSeams.Timers may supply one in place of the
  // Qt timer.
  if (!FullScreenTimer) FullScreenTimer = FSeams.Timers ? FSeams.Timers(this) : CreateQtFormTimer(this);
  FullScreenTimer->SetInterval(kFullScreenDelay);
  FullScreenTimer->OnTimer = [this](IFormTimer*) { FullScreenTimerTimer(nullptr); };
  if (actFullScreen)
    connect(actFullScreen, &QAction::triggered, this, [this] { actFullScreenExecute(nullptr); });
  if (frameImageViewer && frameImageViewer->ieMainImage)
    connect(frameImageViewer->ieMainImage, &IImageEditor::OnDoubleClick, this,
            [this] { frameImageViewerieMainImageDoubleClick(nullptr); });
}

void TViewEditForm::actFullScreenExecute(QObject*) {
  // A second request while the timer runs is dropped, so two quick triggers switch once and not
  // there and back.
  if (FullScreenTimer && !FullScreenTimer->IsActive()) FullScreenTimer->Start();
}

void TViewEditForm::FullScreenTimerTimer(QObject*) {
  // The timer must stop before the switch. Entering does not return until the form closes, and a
  // timer left running would fire again inside it, while actFullScreenExecute would ignore new
  // requests.
  if (FullScreenTimer) FullScreenTimer->Stop();
  SetFullScreen(!FFullScreen);
}

void TViewEditForm::BindFullScreenControls() {
  // Binding happens once per form object. A second pass would connect the menu items twice, and
  // one click on rotate would then turn the picture by two quarters.
  if (!frmFullScreen || FFullScreenBound.data() == frmFullScreen) return;
  FFullScreenBound = frmFullScreen;
  const std::pair<TspSkinSpeedButton*, QAction*> buttons[] = {
      {frmFullScreen->sbNextImage, actNextImage}, {frmFullScreen->sbPrevImage, actPrevImage},
      {frmFullScreen->sbRotateCCW, actCCWRotate}, {frmFullScreen->sbRotateCW, actCWRotate},
      {frmFullScreen->sbSingle, actFullScreen},
  };
  for (const auto& [button, action] : buttons)
    if (button && action) button->OnClick = [action = action](QObject*) { action->trigger(); };
  const std::pair<int, QAction*> items[] = {
      {TfrmFullScreen::miCloseFullScreen, actFullScreen}, {TfrmFullScreen::miRotateLeft, actCCWRotate},
      {TfrmFullScreen::miRotateRight, actCWRotate},       {TfrmFullScreen::miPrevious, actPrevImage},
      {TfrmFullScreen::miNext, actNextImage},
  };
  for (const auto& [index, action] : items)
    if (QAction* item = frmFullScreen->MenuItem(index); item && action)
      connect(item, &QAction::triggered, action, &QAction::trigger);
  frmFullScreen->OnExtraTopMouseEnter = [this](QObject* sender) { frmFullScreenExtraTopMouseEnter(sender); };
}

void TViewEditForm::SetFullScreen(bool on) {
  if (on)
    EnterFullScreen();
  else
    LeaveFullScreen();
}

void TViewEditForm::EnterFullScreen() {
  if (FFullScreen || AnyToolOn() || !frmFullScreen || !frameImageViewer) return;
  // The before/after view and the dropper are ended while the viewer is still in its normal place.
  if (FBeforeAfter) SetBeforeAfterView(false);
  ReleaseToneDropper();
  if (frameImageViewer->ieMainImage)
    frameImageViewer->ieMainImage->SetAdditionalParam(QStringLiteral("FullScreen"), QVariant(1));
  FFullScreen = true;
  if (pnlInfo) pnlInfo->hide();
  // Zoom and centre are saved before SetZoom changes the view; LeaveFullScreen sets them again.
  FSavedZoom = frameImageViewer->GetZoom();
  FSavedCenterX = frameImageViewer->GetCenterX();
  FSavedCenterY = frameImageViewer->GetCenterY();
  frameImageViewer->SetZoom(-1);

  // Parent and index are read before setParent, which takes the widget out of its layout.
  FViewerHome = frameImageViewer->parentWidget();
  FViewerHomeIndex = IndexInParentLayout(frameImageViewer);
  frameImageViewer->setParent(frmFullScreen);
  frameImageViewer->show();
  if (pnlThumbnails && frameImageViewer->ieMainImageControl) {
    FStripHome = pnlThumbnails->parentWidget();
    FStripHomeIndex = IndexInParentLayout(pnlThumbnails);
    // The strip becomes a child of the picture control and waits there hidden until the mouse
    // reaches the top edge.
    pnlThumbnails->setParent(frameImageViewer->ieMainImageControl);
    pnlThumbnails->hide();
  }
  BindFullScreenControls();
  if (frmFullScreen->pmFullScreenMenu) SetImagePopupMenu(frmFullScreen->pmFullScreenMenu);
  if (frameImageViewer->ieMainImageControl) frameImageViewer->ieMainImageControl->setFocus();
  FStripShown = false;
  // Blocks until the form closes. When the action ends full screen, LeaveFullScreen has already
  // cleared the flag by then and the check below does nothing.
  frmFullScreen->ShowModal(this);
  // The form closed by itself (its window closed without the action): put everything back all the same.
  if (FFullScreen) LeaveFullScreen();
}

void TViewEditForm::LeaveFullScreen() {
  if (!FFullScreen) return;
  // Cleared before close(), because closing lets ShowModal return in EnterFullScreen, and the
  // check there would otherwise leave a second time.
  FFullScreen = false;
  if (frmFullScreen && frmFullScreen->isVisible()) frmFullScreen->close();
  if (frameImageViewer && frameImageViewer->ieMainImage)
    frameImageViewer->ieMainImage->SetAdditionalParam(QStringLiteral("FullScreen"), QVariant(0));
  if (pnlThumbnails) {
    // If the former parent is not known, the strip goes into the central widget.
    Reinsert(pnlThumbnails, FStripHome ? FStripHome.data() : static_cast<QWidget*>(centralWidget()), FStripHomeIndex);
    pnlThumbnails->show();
  }
  if (!frameImageViewer) return;
  frameImageViewer->ConnectViewSettings();
  if (pnlInfo) pnlInfo->show();
  if (dfImageDrag && frameImageViewer->ieMainImageControl)
    dfImageDrag->SetDADComponent(frameImageViewer->ieMainImageControl);
  if (pmImageMenu) SetImagePopupMenu(pmImageMenu);
  Reinsert(frameImageViewer, FViewerHome ? FViewerHome.data() : static_cast<QWidget*>(pnlImage), FViewerHomeIndex);
  UpdateControls();
  SelectCurrentThumbnail();
  // The saved view is set after the viewer is back in its layout and the controls are updated, so
  // nothing those steps do to it remains. The navigator and zoom controls follow and show the
  // restored values.
  frameImageViewer->SetZoom(FSavedZoom);
  frameImageViewer->SetCenterX(FSavedCenterX);
  frameImageViewer->SetCenterY(FSavedCenterY);
  UpdateNavigator(false);
  UpdateZoomControls();
  if (ToneDropperDown()) frameImageViewer->SetEditorCursor(kDropperCursor);
  FStripShown = false;
  // The window moved its focus on when the picture left it; back, the picture takes the keys again, so that an arrow
  // does not move the zoom slider.
  if (frameImageViewer->ieMainImageControl) frameImageViewer->ieMainImageControl->setFocus();
}

void TViewEditForm::frmFullScreenExtraTopMouseEnter(QObject*) {
  if (!FFullScreen || FStripShown || !pnlThumbnails) return;
  QWidget* parent = pnlThumbnails->parentWidget();
  const int h = pnlThumbnails->height();
  // Starts just above the visible area and as wide as the picture control, ready to slide down.
  pnlThumbnails->setGeometry(0, -h, parent ? parent->width() : pnlThumbnails->width(), h);
  pnlThumbnails->show();
  pnlThumbnails->raise();
  SelectCurrentThumbnail();
  // The extra step covers the remainder: a height of 102 gives 21 steps of 5, or 105, and min()
  // holds the last one at 0. The loop does not return to the event loop, so repaint() is needed to
  // draw each step at once.
  for (int step = 0; step < h / kStripStep + 1; ++step) {
    pnlThumbnails->move(0, std::min(0, pnlThumbnails->y() + kStripStep));
    if (OxbThumbnailsCont) OxbThumbnailsCont->repaint();
  }
  pnlThumbnails->move(0, 0);
  FStripShown = true;
  if (OxbThumbnailsCont) OxbThumbnailsCont->setFocus();
}

void TViewEditForm::frameImageViewerieMainImageDoubleClick(QObject*) {
  if (!ToneDropperDown() && actFullScreen) actFullScreen->trigger();
}
