/*
 * Drives the form's zoom controls, the switch between thumbnail grid and single picture, and the
 * before/after comparison. Zoom commands set the viewer first; sliders and menu checks are then
 * brought into line, through UpdateZoomControls or, in mode 0, by moving the global slider and
 * letting its change handler do the rest. FThumbnailsShown, FBeforeAfter and FABStyleIndex hold
 * the view's state between calls, and the viewer's own zoom is read back whenever the controls are
 * refreshed. BuildViewControls creates the browse slider and the layouts menu, so it has to run
 * before WireViewHandlers for those two to get their handlers.
 */
#include "mainwindow/TViewEditForm.h"

#include "controls/jix/TJIXEditTrackBar.h"
#include "editing/HistogrammFrame.h"
#include "editing/ImageViewer.h"
#include "editing/Navigator.h"
#include "mainwindow/BeforeAfterLayout.h"
#include "mainwindow/ZoomScale.h"
#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinImagesMenu.h"
#include "platform/skin/TspSkinMenuSpeedButton.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinSlider.h"
#include "platform/skin/TspSkinSpeedButton.h"
#include "platform/skin/TspSkinStdLabel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
#include <initializer_list>

namespace {

// The cursor number handed to the viewer while the tone dropper is down.
constexpr int kDropperCursor = 102;

// Indexed by layout number. The texts go through EditingCaption before they are shown, both when
// the menu is built and when it is translated again.
const char* const kLayoutCaptions[BeforeAfterLayout::kCount] = {"Before | After", "After | Before", "Before / After",
                                                                 "After / Before"};

}  // namespace

// The browse slider stops at 1 because it covers only the single picture: 1 is fit and 2 to 6 are
// the factors 1 to 5. The grid's position 0 belongs to the global slider.
void TViewEditForm::BuildViewControls() {
  if (pnlBrowseZoom) {
    slBrowseZoom = new TJIXEditTrackBar(pnlBrowseZoom);
    slBrowseZoom->setObjectName(QStringLiteral("slBrowseZoom"));
    slBrowseZoom->SaveBounds = true;
    slBrowseZoom->SetMinValue(1);
    slBrowseZoom->SetMaxValue(6);
    slBrowseZoom->SetIncrement(1);
    slBrowseZoom->SetValue(1);
    slBrowseZoom->setMinimumWidth(100);
    if (auto* line = qobject_cast<QHBoxLayout*>(pnlBrowseZoom->layout())) line->addWidget(slBrowseZoom);
  }
  if (sbAB) {
    // A group that allows all its buttons up lets this one stay down as a toggle and be released
    // again.
    sbAB->SetGroupIndex(1);
    sbAB->SetAllowAllUp(true);
  }
  imABStyles = new TspSkinImagesMenu(this);
  imABStyles->setObjectName(QStringLiteral("imABStyles"));
  imABStyles->SetSkinData(FSkinData);
  imABStyles->SetImages(ilABViews);
  imABStyles->SetColumnsCount(BeforeAfterLayout::kCount);
  // The item number is stored as FABStyleIndex on a click and then also picks the button's
  // picture, so captions and pictures must keep the same order.
  for (int i = 0; i < BeforeAfterLayout::kCount; ++i) imABStyles->AddItem(i, EditingCaption(kLayoutCaptions[i]));
  imABStyles->SetItemIndex(FABStyleIndex);
  if (sbAB) sbAB->SetSkinMenu(imABStyles);
  TranslateBeforeAfterTexts();
  // An action that is not checkable shows no mark, so SetZoomChecks and SetBeforeAfterView depend
  // on this. Of the larger factors only 3 has a mark in the menu.
  for (QAction* action : {actThumbnails, actFitSize, actRealSize, act3Zoom, actAB})
    if (action) action->setCheckable(true);
}

void TViewEditForm::WireViewHandlers() {
  const std::pair<QAction*, void (TViewEditForm::*)(QObject*)> actions[] = {
      {actZoomIn, &TViewEditForm::actZoomInExecute},         {actZoomOut, &TViewEditForm::actZoomOutExecute},
      {actFitSize, &TViewEditForm::actFitSizeExecute},       {actRealSize, &TViewEditForm::actRealSizeExecute},
      {act2Zoom, &TViewEditForm::act2ZoomExecute},           {act3Zoom, &TViewEditForm::act3ZoomExecute},
      {act4Zoom, &TViewEditForm::act4ZoomExecute},           {act5Zoom, &TViewEditForm::act5ZoomExecute},
      {actThumbnails, &TViewEditForm::actThumbnailsExecute}, {actOneOnScreen, &TViewEditForm::actOneOnScreenExecute},
      {actAB, &TViewEditForm::actABExecute},
  };
  // Qt sends triggered for a choice but not for setChecked, so marks set from code do not run
  // these handlers. Controls the form does not have are skipped.
  for (const auto& [action, handler] : actions)
    if (action) connect(action, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(nullptr); });
  // The zoom images of the browse rollout and of both bottom bars: their clicks are the fixed zoom actions.
  const std::pair<TspSkinSpeedButton*, void (TViewEditForm::*)(QObject*)> images[] = {
      {imThumbs, &TViewEditForm::imThumbsClick},   {im1onscreen, &TViewEditForm::actFitSizeExecute},
      {im1x, &TViewEditForm::actRealSizeExecute},  {im2x, &TViewEditForm::act2ZoomExecute},
      {Image1, &TViewEditForm::act3ZoomExecute},   {im4x, &TViewEditForm::act4ZoomExecute},
      {Image2, &TViewEditForm::act5ZoomExecute},
      {Image3, &TViewEditForm::actFitSizeExecute}, {Image9, &TViewEditForm::actFitSizeExecute},
      {Image4, &TViewEditForm::actRealSizeExecute}, {Image10, &TViewEditForm::actRealSizeExecute},
      {Image5, &TViewEditForm::act2ZoomExecute},   {Image11, &TViewEditForm::act2ZoomExecute},
      {Image6, &TViewEditForm::act3ZoomExecute},   {Image12, &TViewEditForm::act3ZoomExecute},
      {Image7, &TViewEditForm::act4ZoomExecute},   {Image13, &TViewEditForm::act4ZoomExecute},
      {Image8, &TViewEditForm::act5ZoomExecute},   {Image14, &TViewEditForm::act5ZoomExecute},
  };
  for (const auto& [image, handler] : images)
    if (image) image->OnClick = [this, handler = handler](QObject* sender) { (this->*handler)(sender); };
  if (slGlobalZoom) slGlobalZoom->OnChange = [this](QObject* sender) { slGlobalZoomChange(sender); };
  if (slBrowseZoom) slBrowseZoom->OnChange = [this](QObject* sender) { slBrowseZoomChange(sender); };
  if (slEditZoom) slEditZoom->OnChange = [this](QObject* sender) { slEditZoomChange(sender); };
  if (imABStyles) {
    imABStyles->OnItemClick = [this](int index) { imABStylesItemClick(index); };
    // The choice arrives after the menu hides: the close is looked at once the choice is in.
    connect(imABStyles, &QMenu::aboutToHide, this,
            [this] { QTimer::singleShot(0, this, [this] { sbABHideTrackMenu(nullptr); }); });
  }
  if (sbAB) {
    // The custom policy turns a right click into a signal, which opens the button's own menu in
    // place of a Qt context menu.
    sbAB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sbAB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint&) { sbAB->TrackMenu(); });
  }
  if (frameImageViewer) frameImageViewer->OnResize = [this](QObject* sender) { frameImageViewerResize(sender); };
}

// ---- Zoom ----

void TViewEditForm::SetToolCursor() {
  if (!frameImageViewer) return;
  if (FRedEyeOn || FRetouchOn || FBrushOn || WatermarkOn()) frameImageViewer->SetEditorCursor(0);
  // Comes last so that the dropper's cursor wins when a tool is on as well. With neither, the
  // viewer's cursor is left as it is.
  if (ToneDropperDown()) frameImageViewer->SetEditorCursor(kDropperCursor);
}

// Steps are ignored during a crop and while FEditorIdle is false. In mode 0 the result is shown by
// moving the global slider: a new zoom of 2.0 puts it at position 3, and its change handler then
// sets the marks and the browse slider.
void TViewEditForm::ZoomStep(bool in) {
  if (FCropOn || !FEditorIdle || !frameImageViewer) return;
  in ? frameImageViewer->ZoomIn() : frameImageViewer->ZoomOut();
  if (FMode != 0)
    UpdateZoomControls();
  else if (slGlobalZoom)
    slGlobalZoom->SetValue(ZoomScale::PositionOfZoom(frameImageViewer->GetZoom()));
  UpdateNavigator(false);
  SetToolCursor();
}

void TViewEditForm::actZoomInExecute(QObject*) { ZoomStep(true); }
void TViewEditForm::actZoomOutExecute(QObject*) { ZoomStep(false); }

// The viewer gets its zoom first because UpdateZoomControls reads it back from there for the edit
// slider, the check marks and FSavedZoom.
void TViewEditForm::SetFixedZoom(int globalPosition) {
  if (!frameImageViewer) return;
  frameImageViewer->SetZoom(ZoomScale::FactorOfPosition(globalPosition));
  if (FMode != 0)
    UpdateZoomControls();
  else if (slGlobalZoom)
    slGlobalZoom->SetValue(globalPosition);
  UpdateNavigator(false);
}

// The arguments of these six are slider positions, not factors: 1 is fit, and every factor sits
// one position higher, so act3ZoomExecute passes 4 to get 3.0.
void TViewEditForm::actFitSizeExecute(QObject*) { SetFixedZoom(1); }
void TViewEditForm::actRealSizeExecute(QObject*) { SetFixedZoom(2); }
void TViewEditForm::act2ZoomExecute(QObject*) { SetFixedZoom(3); }
void TViewEditForm::act3ZoomExecute(QObject*) { SetFixedZoom(4); }
void TViewEditForm::act4ZoomExecute(QObject*) { SetFixedZoom(5); }
void TViewEditForm::act5ZoomExecute(QObject*) { SetFixedZoom(6); }

void TViewEditForm::slGlobalZoomChange(QObject*) {
  if (!slGlobalZoom) return;
  const int position = slGlobalZoom->Value();
  if (position == 0) {
    // The test matters because SetThumbnailsView(true) itself moves this slider to 0 and so can
    // lead straight back here.
    if (!FThumbnailsShown) SetThumbnailsView(true);
    UpdateNavigator(false);
    if (slBrowseZoom) slBrowseZoom->SetValue(0);
    return;
  }
  if (position >= 1 && position <= 6) {
    // Leaving the grid has to come before the zoom is set: with the comparison off,
    // SetThumbnailsView(false) ends in SetBeforeAfterView, which puts the viewer back to fit and
    // would wipe out the chosen factor.
    if (FThumbnailsShown) SetThumbnailsView(false);
    if (frameImageViewer) frameImageViewer->SetZoom(ZoomScale::FactorOfPosition(position));
    UpdateNavigator(false);
    UpdateZoomControls();
  }
  // The two sliders copy their positions to each other, here and in slBrowseZoomChange. This
  // relies on SetValue staying quiet when the value is already held.
  if (slBrowseZoom) slBrowseZoom->SetValue(position);
}

void TViewEditForm::slBrowseZoomChange(QObject*) {
  if (slGlobalZoom && slBrowseZoom) slGlobalZoom->SetValue(int(slBrowseZoom->Value()));
}

void TViewEditForm::imThumbsClick(QObject*) {
  // Moving the slider is enough, since slGlobalZoomChange switches to the grid at position 0.
  if (slGlobalZoom) slGlobalZoom->SetValue(0);
}

void TViewEditForm::SetZoomChecks(const ZoomChecks& checks) {
  const std::pair<QAction*, bool> marks[] = {{actThumbnails, checks.thumbnails},
                                             {actFitSize, checks.fit},
                                             {actRealSize, checks.realSize},
                                             {act3Zoom, checks.threeTimes}};
  // All four marks are written each time, so the mark of the previous zoom is cleared along with
  // setting the new one.
  for (const auto& [action, checked] : marks)
    if (action) action->setChecked(checked);
}

void TViewEditForm::slEditZoomChange(QObject*) {
  // The slider set from the zoom is not the user's choice of a zoom.
  if (FZoomControlsFromCode || !slEditZoom || !frameImageViewer) return;
  // The slider's value is rounded to a whole position first: 3.6 becomes 4, which is zoom 3.0, and
  // anything that rounds to 1 or less is fit.
  frameImageViewer->SetZoom(ZoomScale::ZoomOfEditSlider(qRound(slEditZoom->Value())));
  UpdateNavigator(false);
  // The marks are worked out here directly, so the slider the user is moving is not written from
  // its own handler. A missing global slider counts as position 1, which is never the grid.
  const ZoomScale::CheckMarks marks = ZoomScale::MenuChecks(
      FMode == 0, slGlobalZoom ? slGlobalZoom->Value() : 1, frameImageViewer->GetZoom());
  SetZoomChecks({marks.thumbnails, marks.fit, marks.realSize, marks.threeTimes});
  if (ToneDropperDown()) frameImageViewer->SetEditorCursor(kDropperCursor);
}

void TViewEditForm::UpdateZoomControls() {
  if (!frameImageViewer) return;
  const double zoom = frameImageViewer->GetZoom();
  FSavedZoom = zoom;
  if (slEditZoom) {
    // While the flag is up slEditZoomChange returns at once. Without it the rounded position would
    // come back as a new zoom: 2.4 is shown at position 3, and position 3 would set the viewer to
    // 2.0.
    FZoomControlsFromCode = true;
    slEditZoom->SetValue(ZoomScale::EditSliderValue(zoom));
    FZoomControlsFromCode = false;
  }
  const ZoomScale::CheckMarks marks =
      ZoomScale::MenuChecks(FMode == 0, slGlobalZoom ? slGlobalZoom->Value() : 1, zoom);
  SetZoomChecks({marks.thumbnails, marks.fit, marks.realSize, marks.threeTimes});
  if (ToneDropperDown()) frameImageViewer->SetEditorCursor(kDropperCursor);
}

void TViewEditForm::EnableEditZoom(bool on) {
  for (QAction* action : {actFitSize, actRealSize, act3Zoom})
    if (action) action->setEnabled(on);
  if (slEditZoom) slEditZoom->setEnabled(on);
  // These six are wired in WireViewHandlers to fit and the factors 1 to 5, in this order. Image3
  // to Image8 carry the same commands and are not touched here.
  for (QWidget* image : std::initializer_list<QWidget*>{Image9, Image10, Image11, Image12, Image13, Image14})
    if (image) image->setEnabled(on);
}

void TViewEditForm::EnableBrowseZoom(bool on) {
  // The element type is spelled out because a braced list of pointers to different classes has no
  // common type to deduce.
  for (QWidget* widget : std::initializer_list<QWidget*>{slThumbsSize, slGlobalZoom, lbGlobalZoom, lbThumbSize})
    if (widget) widget->setEnabled(on);
}

// ---- Grid or single picture ----

void TViewEditForm::SetThumbnailsView(bool on) {
  // Set before anything else, since the slider moved below runs slGlobalZoomChange, which calls
  // this method again unless the flag already says the grid is shown.
  FThumbnailsShown = on;
  if (on) {
    for (QWidget* w : std::initializer_list<QWidget*>{pnlCenterThumbs, pnlSize})
      if (w) w->show();
    for (QWidget* w : std::initializer_list<QWidget*>{pnlImage, pnlBrowseZoom, pnlEditZoom})
      if (w) w->hide();
    frameHistogrammsbHideClick(nullptr);
    for (TNavigator* navigator : {frameNavigator, frameBrowseNavigator})
      if (navigator) navigator->SetDragEnabled(false);
    if (frameImageViewer) frameImageViewer->SetZoom(-1);
    // When the grid is asked for from the menu, the slider still stands at the picture's zoom. Its
    // handler finds the grid already shown and only brings the navigator and the browse slider
    // along.
    if (slGlobalZoom) slGlobalZoom->SetValue(0);
    SetZoomChecks({true, false, false, false});
    return;
  }
  for (QWidget* w : std::initializer_list<QWidget*>{pnlCenterThumbs, pnlSize})
    if (w) w->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{pnlImage, pnlBrowseZoom, pnlEditZoom})
    if (w) w->show();
  // Adjustments need a loaded picture, so they stay disabled when the grid is left without one.
  EnableAdjustments(frameImageViewer && frameImageViewer->IsImageLoaded());
  for (TNavigator* navigator : {frameNavigator, frameBrowseNavigator})
    if (navigator) navigator->SetDragEnabled(true);
  // Brings back the comparison as it was before the grid. With it off, this also resets the zoom
  // to fit and refreshes the controls.
  SetBeforeAfterView(FBeforeAfter);
}

void TViewEditForm::actThumbnailsExecute(QObject*) { SetThumbnailsView(true); }
void TViewEditForm::actOneOnScreenExecute(QObject*) { SetThumbnailsView(false); }

// ---- Before and after ----

void TViewEditForm::SetBeforeAfterView(bool on) {
  const int layout = BeforeAfterLayout::Chosen(on, FABStyleIndex);
  FBeforeAfter = on;
  // Button and menu item are both set here, so they agree whether the change came from the action,
  // the layouts menu or the return from the grid.
  if (sbAB) sbAB->SetDown(on);
  if (actAB) actAB->setChecked(on);
  if (frameImageViewer) frameImageViewer->SetBeforeAfterView(on, layout);
  EnableRotate(!on);
  if (!on) {
    // The fit zoom has to be in the viewer before UpdateZoomControls, which takes the zoom from
    // there.
    if (frameImageViewer) frameImageViewer->SetZoom(-1);
    UpdateZoomControls();
    UpdateNavigator(false);
    UpdateControls();
  } else {
    // The split starts fitted: the slider and the View menu would otherwise still show the zoom before it.
    UpdateZoomControls();
  }
  if (ToneDropperDown() && frameImageViewer) frameImageViewer->SetEditorCursor(kDropperCursor);
  // The stored layout stays visible in the menu and on the button even with the comparison off,
  // ready for the next time it is turned on.
  if (imABStyles) imABStyles->SetItemIndex(FABStyleIndex);
  if (sbAB) sbAB->SetImageIndex(FABStyleIndex);
  TranslateBeforeAfterTexts();
}

// The compare button's hint names the layout its picture shows, in the words of its layouts menu. The View menu's
// "After|Before" sets its two words apart with a bar, which a hint would show as it stands.
void TViewEditForm::TranslateBeforeAfterTexts() {
  if (imABStyles)
    for (int i = 0; i < imABStyles->Items().size() && i < BeforeAfterLayout::kCount; ++i)
      imABStyles->Items().at(i)->setText(EditingCaption(kLayoutCaptions[i]));
  // Asks for the layout as if the comparison were on, so the hint names what a click would show
  // even while it is off.
  if (sbAB) sbAB->SetHint(EditingCaption(kLayoutCaptions[BeforeAfterLayout::Chosen(true, FABStyleIndex)]));
}

void TViewEditForm::actABExecute(QObject*) {
  // The stored state is flipped rather than the action's mark read, because Qt has already flipped
  // the mark of a checkable action by the time triggered is sent.
  FBeforeAfter = !FBeforeAfter;
  if (sbAB) sbAB->SetDown(FBeforeAfter);
  SetBeforeAfterView(FBeforeAfter);
}

void TViewEditForm::imABStylesItemClick(int index) {
  // Stored before SetBeforeAfterView, which reads it for the viewer's layout, the button's picture
  // and the hint. Choosing a layout turns the comparison on even if it was off.
  FABStyleIndex = index;
  if (sbAB) sbAB->SetDown(true);
  SetBeforeAfterView(true);
}

void TViewEditForm::sbABHideTrackMenu(QObject*) {
  // A layout chosen from the menu has put the button down by now, so there is nothing to do. A
  // menu closed with the button up ends the comparison.
  if (sbAB && sbAB->Down()) return;
  FBeforeAfter = false;
  if (sbAB) sbAB->SetDown(false);
  SetBeforeAfterView(false);
}

void TViewEditForm::frameImageViewerResize(QObject*) {
  // Without a file name there is no picture to lay out again.
  if (!frameImageViewer || frameImageViewer->GetFileName().isEmpty()) return;
  frameImageViewer->FrameResize();
  if (FRedEyeOn || FRetouchOn || FBrushOn || WatermarkOn()) frameImageViewer->SetEditorCursor(0);
  if (!FFullScreen && frameImageViewer->IsImageLoaded()) UpdateNavigator(false);
  // The navigators' pictures are repainted even when UpdateNavigator was skipped for full screen
  // or for a picture that is not loaded.
  for (TNavigator* navigator : {frameNavigator, frameBrowseNavigator})
    if (navigator && navigator->pnlNavImage) navigator->pnlNavImage->update();
}
