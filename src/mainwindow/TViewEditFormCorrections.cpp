/*
 * Binds the correction buttons and actions of the edit window to their handlers and carries them
 * out on the open picture. Automatic corrections go out as background requests, section resets put
 * sliders back to 0, and the tone dropper, the quarter turns and the full reset also stop the
 * running tool. The tool flags such as FCropOn and the down state of the dropper button decide
 * which controls are locked or shown. The controls have to exist before the handlers are wired,
 * because a null button or action is passed over and then stays without a handler.
 */
#include "mainwindow/TViewEditForm.h"

#include "dialogs/TFormMessageDlg.h"
#include "editing/FullScreenForm.h"
#include "editing/ImageViewer.h"
#include "editing/WatermarkFrame.h"
#include "itemviews/layouts/ImageFileItemView.h"
#include "itemviews/layouts/OxbPhotoFileCollection.h"
#include "mainwindow/CropGeometry.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinSlider.h"
#include "platform/skin/TspSkinSpeedButton.h"
#include "platform/skin/TspSkinStdLabel.h"
#include "platform/skin/TspSkinNumericEdit.h"

#include <QAction>
#include <initializer_list>

namespace {

// The parameters of the background command an automatic correction asks for.
constexpr int kAutoTone = 65;
constexpr int kAutoBrightnessContrast = 66;
constexpr int kAutoWhiteBalance = 72;
constexpr int kPickColorRegime = 53;
constexpr int kCropCommand = 102;
constexpr int kOnlyRotate = 39;
constexpr int kAngle = 5;
constexpr int kDropperCursor = 102;

// Controls that were not built are null and are skipped, so a section can be reset with only part
// of its sliders present.
void ResetSliders(std::initializer_list<TspSkinSlider*> sliders) {
  for (TspSkinSlider* slider : sliders)
    if (slider) slider->SetValue(0);
}

void SetSkin(TspSkinSlider* slider, const char* skin) {
  if (slider) slider->SetSkinDataName(QLatin1String(skin));
}

}  // namespace

void TViewEditForm::WireCorrectionHandlers() {
  // Buttons are paired with member functions of one signature, so a new button needs only a new
  // row. The loop copies the handler into the lambda by name because C++17 does not let a lambda
  // capture a structured binding directly.
  const std::pair<TspSkinSpeedButton*, void (TViewEditForm::*)(QObject*)> clicks[] = {
      {sbToneAuto, &TViewEditForm::sbToneAutoClick},
      {sbContrastAuto, &TViewEditForm::sbContrastAutoClick},
      {sbWBAuto, &TViewEditForm::sbWBAutoClick},
      {sbToneReset, &TViewEditForm::sbToneResetClick},
      {sbContrastReset, &TViewEditForm::sbContrastResetClick},
      {sbColorsReset, &TViewEditForm::sbColorsResetClick},
      {sbDetailReset, &TViewEditForm::sbDetailResetClick},
      {sbSmartReset, &TViewEditForm::sbSmartResetClick},
      {sbVignettesReset, &TViewEditForm::sbVignettesResetClick},
      {sbWBAsShot, &TViewEditForm::sbWBAsShotClick},
      {sbToneDropper, &TViewEditForm::sbToneDropperClick},
  };
  for (const auto& [button, handler] : clicks)
    if (button) button->OnClick = [this, handler = handler](QObject* sender) { (this->*handler)(sender); };
  const std::pair<QAction*, void (TViewEditForm::*)(QObject*)> actions[] = {
      {actAutoCorrect, &TViewEditForm::actAutoCorrectExecute},
      {actReset, &TViewEditForm::actResetExecute},
      {actCWRotate, &TViewEditForm::actCWRotateExecute},
      {actCCWRotate, &TViewEditForm::actCCWRotateExecute},
  };
  for (const auto& [action, handler] : actions)
    if (action) connect(action, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(nullptr); });
  // The thumbnail view reports the item itself while the handler works with its index, so the
  // index is looked up in the main collection at the moment of the click.
  if (ivWrappedLineThumbs)
    ivWrappedLineThumbs->OnAutoCorrect = [this](QObject* sender, OxbItem* item) {
      if (MainFileCollection && item) ivWrappedLineThumbsAutoCorrect(sender, MainFileCollection->IndexOf(item));
    };
}

void TViewEditForm::sbToneAutoClick(QObject*) {
  SendBackground(1, kAutoTone);
  // The skins change right after the request without looking at any result of it.
  SetSkin(slExposure, "slider_A_blackwhite_medium");
  SetSkin(slSaturation, "slider_A_saturation_medium");
}

void TViewEditForm::sbContrastAutoClick(QObject*) {
  SendBackground(1, kAutoBrightnessContrast);
  SetSkin(slBrightness, "slider_A_blackwhite_medium");
  SetSkin(slContrast, "slider_A_contrast_medium");
}

void TViewEditForm::sbWBAutoClick(QObject*) { SendBackground(1, kAutoWhiteBalance); }

// Sends the same two requests as the tone and contrast buttons, in that order, but leaves the
// slider skins alone.
void TViewEditForm::actAutoCorrectExecute(QObject*) {
  SendBackground(1, kAutoTone);
  SendBackground(1, kAutoBrightnessContrast);
}

void TViewEditForm::sbToneResetClick(QObject*) { ResetSliders({slBlacks, slLight, slExposure, slRecovery, slSaturation}); }
void TViewEditForm::sbContrastResetClick(QObject*) { ResetSliders({slContrast, slBrightness}); }
void TViewEditForm::sbColorsResetClick(QObject*) { ResetSliders({slRed, slGreen, slBlue}); }
void TViewEditForm::sbDetailResetClick(QObject*) { ResetSliders({slSharpening}); }
void TViewEditForm::sbSmartResetClick(QObject*) { ResetSliders({slClarity, slVibrance}); }
void TViewEditForm::sbVignettesResetClick(QObject*) { ResetSliders({slRoundness, slFeather, slMidpoint, slAmount}); }
void TViewEditForm::sbWBAsShotClick(QObject*) { ResetSliders({slTemperature, slTint}); }

bool TViewEditForm::ToneDropperDown() const { return sbToneDropper && sbToneDropper->Down(); }

// The button has to be up before the handler is called by hand, because the handler reads the
// button's state and not its argument to choose between starting and ending. A dropper that is
// already up costs nothing.
void TViewEditForm::ReleaseToneDropper() {
  if (!ToneDropperDown()) return;
  sbToneDropper->SetDown(false);
  sbToneDropperClick(sbToneDropper);
}

void TViewEditForm::sbToneDropperClick(QObject*) {
  const bool down = ToneDropperDown();
  // The slider position becomes an odd number: 1 gives 1, 2 gives 3, 3 gives 5. The slider's Tag
  // names the parameter, and the size is sent before the regime is switched on so that picking
  // starts with the right area.
  if (down && slPickArea) SendBackground(2 * slPickArea->Value() - 1, slPickArea->Tag);
  SendBackground(down ? 1 : 0, kPickColorRegime);
  if (slPickArea) slPickArea->setEnabled(down);
  if (ePickArea) ePickArea->setEnabled(down);
  if (down) {
    // The running tool is stopped before the buttons are locked: EnableToolButtons looks at the
    // tool flags and would also lock the panel of a tool still marked as on.
    StopTool(true);
    EnableToolButtons(false);
    if (frameImageViewer) frameImageViewer->SetEditorCursor(kDropperCursor);
  } else {
    EnableToolButtons(true);
    if (frameImageViewer) frameImageViewer->UpdateCursor();
  }
}

void TViewEditForm::EnableToolButtons(bool on) {
  // Both states are read before the loop below, which may overwrite them when it sets the children
  // of the crop panel. HoldCropButtons needs the values from before.
  const bool applyWasEnabled = sbApplyCrop && sbApplyCrop->isEnabled();
  const bool cancelWasEnabled = sbCropCancel && sbCropCancel->isEnabled();
  for (QWidget* button : std::initializer_list<QWidget*>{sbRedEye, sbRetouche, sbBrush, sbCrop})
    if (button) button->setEnabled(on);
  const std::pair<bool, TspSkinPanel*> panels[] = {
      {FRedEyeOn, pnlRedEye}, {FRetouchOn, pnlRetouche}, {FBrushOn, pnlBrush}, {FCropOn, pnlCrop}};
  for (const auto& [running, panel] : panels) {
    if (!running || !panel) continue;
    // The panel itself stays enabled and only its direct children are switched; Qt passes a
    // disabled state on to whatever lies inside them.
    for (QObject* child : panel->children())
      if (auto* widget = qobject_cast<QWidget*>(child)) widget->setEnabled(on);
  }
  if (FCropOn) HoldCropButtons(on, applyWasEnabled, cancelWasEnabled);
}

void TViewEditForm::EnableRotate(bool on) {
  if (actCWRotate) actCWRotate->setEnabled(on);
  if (actCCWRotate) actCCWRotate->setEnabled(on);
  if (frmFullScreen && frmFullScreen->lbRotate) frmFullScreen->lbRotate->setEnabled(on);
}

void TViewEditForm::actResetExecute(QObject*) {
  // With FResettingAll set the question is skipped, so a reset over several pictures does not ask
  // for each one. Otherwise only Cancel stops the reset.
  if (!FResettingAll) {
    const int answer = ShowMessageDlgEx(Text(QStringLiteral("IDS_14")), mtConfirmation, Buttons({mbOK, mbCancel}));
    if (answer == mrCancel) return;
  }
  // The tool is stopped without applying, then the edits are undone, and only then are the panels
  // reset. ResetToolPanels loads the sliders from the editor, so running it before UndoAll would
  // show the values that are being thrown away.
  StopTool(false);
  if (frameImageViewer) {
    frameImageViewer->UndoAll();
    frameImageViewer->SetZoom(-1);
  }
  ResetToolPanels();
  UpdateZoomControls();
  if (frameWatermark) frameWatermark->ResetSettings();
  ClearOpenPictureEditedMark();
  if (frameImageViewer && HasStoredEdits(frameImageViewer->GetFileName()))
    DeleteStoredEdits(frameImageViewer->GetFileName());
  // The reset does not raise the dropper button, so its cursor is set again to match.
  if (ToneDropperDown() && frameImageViewer) frameImageViewer->SetEditorCursor(kDropperCursor);
}

void TViewEditForm::ResetToolPanels() {
  FRedEyeOn = FBrushOn = FCropOn = false;
  for (QWidget* panel : std::initializer_list<QWidget*>{pnlRetouche, pnlRedEye, pnlBrush, pnlCrop})
    if (panel) panel->hide();
  if (roTools && pnlTools) roTools->setFixedHeight(pnlTools->height());
  if (frameWatermark) {
    frameWatermark->SetTextWatermarkEnabled(false);
    frameWatermark->SetImageWatermarkEnabled(false);
  }
  // Comes last, so that the sliders show what the editor holds now.
  LoadSlidersFromEditor();
}

void TViewEditForm::actCWRotateExecute(QObject*) { RotateBy90(0); }
void TViewEditForm::actCCWRotateExecute(QObject*) { RotateBy90(1); }

void TViewEditForm::RotateBy90(int direction) {
  if (!frameImageViewer) return;
  StopTool(true);
  frameImageViewer->SetZoom(-1);
  UpdateNavigator(false);
  UpdateZoomControls();
  // A negative count is taken as 0, as it would not do for the size of the buffer.
  const int count = std::max(0, frameImageViewer->GetCommandManager()->GetParametersCount(kCropCommand));
  QVector<QVariant> values(count);
  frameImageViewer->StartCommand(kCropCommand, values.data(), count);
  // Read only after StartCommand has been given the buffer. With fewer than three parameters the
  // turn starts from angle 0.
  const int angle = values.size() > 2 ? values[2].toInt() : 0;
  frameImageViewer->SetCommandParameter(QVariant(1), kOnlyRotate, 1);
  // The new angle is worked out from the one the command already holds, so that repeated turns add
  // up. Direction 0 comes from the clockwise action and 1 from the counterclockwise one.
  frameImageViewer->SetCommandParameter(QVariant(CropGeometry::QuarterTurn(angle, direction)), kAngle, 1);
  frameImageViewer->StopCommand(true);
  UpdateNavigator(false);
  frameImageViewer->SetBeforeFromEditor(true);
}

void TViewEditForm::ivWrappedLineThumbsAutoCorrect(QObject*, int itemIndex) {
  if (!FAllowChange) return;
  AutoCorrectThumbnail(itemIndex);
}
