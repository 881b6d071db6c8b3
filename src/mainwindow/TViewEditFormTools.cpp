/*
 * Creates the panels for red eye, retouch, brush and crop, and runs one of these tools at a time
 * as a command of the image viewer. BuildToolPanels creates the widgets and must run before
 * WireToolHandlers, which attaches handlers to whatever it finds. A start method ends the tool in
 * progress, starts the new command and copies its values into the controls; from then on slider
 * moves and entered numbers go back through SendTool. The viewer also reports changes of its own,
 * so shared flags mark values that came from it and keep them from being sent back. StopTool
 * undoes what a start switched off.
 */
#include "mainwindow/TViewEditForm.h"

#include "editing/ButtonPictures.h"
#include "editing/ImageViewer.h"
#include "mainwindow/CropGeometry.h"
#include "mainwindow/SliderEditRules.h"
#include "platform/CursorTable.h"
#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinCheckRadioBox.h"
#include "platform/skin/TspSkinNumericEdit.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinSlider.h"
#include "platform/skin/TspSkinSpeedButton.h"
#include "platform/skin/TspSkinStdLabel.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <initializer_list>

namespace {

// The first four numbers are command ids given to the viewer's StartCommand. Those after them are
// parameter ids within a command, except kToolsRowHeight, which is a height in pixels.
constexpr int kRetoucheCommand = 100;
constexpr int kCropCommand = 102;
constexpr int kBrushCommand = 104;
constexpr int kRedEyeCommand = 105;
constexpr int kCropWidth = 3;
constexpr int kCropHeight = 4;
constexpr int kCropAngle = 5;
constexpr int kAspectTrack = 34;
constexpr int kEraseMode = 61;
// Holds the tool buttons at their minimum height of 50 plus the margins of 4 above and below, 58
// in all. It is also the height of roTools while no tool panel is open.
constexpr int kToolsRowHeight = 62;

// One slider of a tool panel with its edit: the Tag is the parameter id under the tool's command.
struct ToolSliderDef {
  // Pointers to members let a constant table name fields of a form that does not exist yet;
  // BuildToolPanels stores each new widget through them.
  TspSkinSlider* TViewEditForm::*slider;
  TspSkinNumericEdit* TViewEditForm::*edit;
  const char* sliderName;
  const char* editName;
  const char* label;
  // The rows below fill these by position, in the order tag, minimum, maximum, start. "8, 5, 200,
  // 10" is parameter 8 with a range of 5 to 200, starting at 10.
  int tag, minimum, maximum, start;
};

const ToolSliderDef kRedEyeSliders[] = {
    {&TViewEditForm::slRedEyeSize, &TViewEditForm::eRedEyeSize, "slRedEyeSize", "eRedEyeSize", "Size", 8, 5, 200, 10},
};
const ToolSliderDef kRetoucheSliders[] = {
    {&TViewEditForm::slStampSize, &TViewEditForm::eStampSize, "slStampSize", "eStampSize", "Size", 1, 5, 200, 10},
    {&TViewEditForm::slSoftness, &TViewEditForm::eSoftness, "slSoftness", "eSoftness", "Softness", 36, 0, 100, 10},
};
// The five rows from Brightness to Saturation carry the consecutive tags 40 to 44. StartPaintTool
// asks for their ranges as 40 + i with its own list of sliders, so a change of order or tag here
// has to be made there too.
const ToolSliderDef kBrushSliders[] = {
    {&TViewEditForm::slBrushSize, &TViewEditForm::eBrushSize, "slBrushSize", "eBrushSize", "Size", 10, 5, 300, 5},
    {&TViewEditForm::slBrushSoft, &TViewEditForm::eBrushSoft, "slBrushSoft", "eBrushSoft", "Softness", 38, 0, 100, 10},
    {&TViewEditForm::slBrushBrightness, &TViewEditForm::eBrushBrightness, "slBrushBrightness", "eBrushBrightness",
     "Brightness", 40, -100, 100, 0},
    {&TViewEditForm::slBrushContrast, &TViewEditForm::eBrushContrast, "slBrushContrast", "eBrushContrast", "Contrast",
     41, -50, 50, 0},
    {&TViewEditForm::slBrushBlur, &TViewEditForm::eBrushBlur, "slBrushBlur", "eBrushBlur", "Blur", 42, 0, 50, 0},
    {&TViewEditForm::slBrushSharpen, &TViewEditForm::eBrushSharpen, "slBrushSharpen", "eBrushSharpen", "Sharpen", 43,
     0, 50, 0},
    {&TViewEditForm::slBrushSaturation, &TViewEditForm::eBrushSaturation, "slBrushSaturation", "eBrushSaturation",
     "Saturation", 44, -50, 50, 0},
};
// The tag equals kCropAngle. ToolSliderChange sends the angle under that constant and not under
// the tag, so the two must stay equal.
const ToolSliderDef kCropSliders[] = {
    {&TViewEditForm::slCropAngle, &TViewEditForm::eCropAngle, "slCropAngle", "eCropAngle", "Angle", 5, -180, 180, 0},
};

// Accepts a null edit. Writing to a crop size edit raises its change handler, so callers set
// FCropFromEditor or FEditToSlider first, or CropSideTyped would take the number for typed text.
void WriteNumber(TspSkinNumericEdit* edit, int value) {
  if (edit) edit->setText(QString::number(value));
}

}  // namespace

// ---- Building ----

void TViewEditForm::BuildToolPanels() {
  if (!roTools) return;
  // A widget holds one layout at a time, so a vertical layout already on roTools is reused and the
  // panels are added to it.
  auto* column = qobject_cast<QVBoxLayout*>(roTools->layout());
  if (!column) {
    column = new QVBoxLayout(roTools);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
  }
  pnlTools = new TspSkinPanel(roTools);
  pnlTools->setObjectName(QStringLiteral("pnlTools"));
  pnlTools->setFixedHeight(kToolsRowHeight);
  auto* buttons = new QHBoxLayout(pnlTools);
  buttons->setContentsMargins(4, 4, 4, 4);
  // Four buttons share the panel's width: little room between them leaves more for longer captions.
  buttons->setSpacing(2);
  ilInstruments = new TspPNGImageList(this);
  ilInstruments->setObjectName(QStringLiteral("ilInstruments"));
  ilInstruments->SetSize(ButtonPictures::kSide, ButtonPictures::kSide);
  // The position in this list is the image index that the toolButton calls below pass: 0 red eye,
  // 1 retouch, 2 brush, 3 crop.
  for (const QImage& picture :
       {ButtonPictures::RedEye(), ButtonPictures::Retouch(), ButtonPictures::Brush(), ButtonPictures::Crop()})
    ilInstruments->Add(picture);
  auto toolButton = [&](const char* name, int picture, const char* caption, const char* hint) {
    auto* button = new TspSkinSpeedButton(pnlTools);
    button->setObjectName(QLatin1String(name));
    button->SetSkinDataName(QStringLiteral("bigtoolbutton"));
    button->SetImageList(ilInstruments);
    button->SetImageIndex(picture);
    button->SetLayout(blGlyphTop);
    button->SetSpacing(2);
    button->SetCaption(EditingCaption(caption));
    button->SetHint(EditingCaption(hint));
    // One group that may be all up: the running tool's button stays down. A caption wider than the button widens
    // it: the four share the panel, and "Yeux rouges" or "Czerwone oczy" lost their first and last letters.
    button->setMinimumSize(std::max(54, button->fontMetrics().horizontalAdvance(button->Caption()) + 8), 50);
    button->SetGroupIndex(3);
    button->SetAllowAllUp(true);
    buttons->addWidget(button);
    return button;
  };
  sbRedEye = toolButton("sbRedEye", 0, "RedEye", "Red Eye correction");
  sbRetouche = toolButton("sbRetouche", 1, "Retouch", "Retouche Tool");
  sbBrush = toolButton("sbBrush", 2, "Brush", "Brush Tool");
  sbCrop = toolButton("sbCrop", 3, "Crop", "Crop Image");
  column->addWidget(pnlTools);

  // Each tool panel starts hidden until ShowToolPanel picks it. Its height is fixed because
  // ShowToolPanel adds it to the button row to size roTools.
  auto panel = [&](const char* name, int height) {
    auto* p = new TspSkinPanel(roTools);
    p->setObjectName(QLatin1String(name));
    p->setFixedHeight(height);
    p->hide();
    column->addWidget(p);
    return p;
  };
  // Adds one grid row of label, slider and edit for each definition and stores both controls in
  // the form's fields. The count is passed by hand and must not exceed the length of the table.
  auto sliders = [this](TspSkinPanel* p, const ToolSliderDef* defs, int count, QGridLayout* grid) {
    for (int i = 0; i < count; ++i) {
      const ToolSliderDef& def = defs[i];
      auto* label = new TspSkinStdLabel(p);
      label->SetCaption(EditingCaption(def.label));
      auto* slider = new TspSkinSlider(p);
      slider->setObjectName(QLatin1String(def.sliderName));
      slider->Tag = def.tag;
      slider->SetSkinDataName(QStringLiteral("slider_medium"));
      slider->SetMaxValue(def.maximum);
      slider->SetMinValue(def.minimum);
      slider->SetValue(def.start);
      slider->setFocusPolicy(Qt::StrongFocus);
      auto* edit = new TspSkinNumericEdit(p);
      edit->setObjectName(QLatin1String(def.editName));
      // Four characters are enough for the longest value in the tables, "-180" of the crop angle.
      edit->setMaxLength(4);
      edit->setFixedWidth(40);
      edit->setAlignment(Qt::AlignRight);
      // Written directly because the slider has no change handler yet, and ToolSliderChange would
      // ignore a tool that is not running anyway.
      WriteNumber(edit, def.start);
      this->*def.slider = slider;
      this->*def.edit = edit;
      // An empty QGridLayout already counts one row, so the first slider lands in row 1. On the
      // brush panel row 0 holds the Paint and Erase buttons.
      const int line = grid->rowCount();
      grid->addWidget(label, line, 0);
      grid->addWidget(slider, line, 1);
      grid->addWidget(edit, line, 2);
    }
  };
  auto grid = [](QWidget* p) {
    auto* g = new QGridLayout(p);
    g->setContentsMargins(6, 4, 6, 4);
    g->setVerticalSpacing(1);
    // Only the middle column stretches, so spare width goes to the sliders while labels and edits
    // keep their size.
    g->setColumnStretch(1, 1);
    return g;
  };

  pnlRedEye = panel("pnlRedEye", 80);
  sliders(pnlRedEye, kRedEyeSliders, 1, grid(pnlRedEye));
  pnlRetouche = panel("pnlRetouche", 106);
  sliders(pnlRetouche, kRetoucheSliders, 2, grid(pnlRetouche));

  pnlBrush = panel("pnlBrush", 253);
  QGridLayout* brushGrid = grid(pnlBrush);
  sbPaint = new TspSkinSpeedButton(pnlBrush);
  sbPaint->setObjectName(QStringLiteral("sbPaint"));
  sbPaint->SetHint(EditingCaption("Paint Mode"));
  sbPaint->SetCaption(EditingCaption("Paint"));
  sbErase = new TspSkinSpeedButton(pnlBrush);
  sbErase->setObjectName(QStringLiteral("sbErase"));
  sbErase->SetHint(EditingCaption("Erase Mode"));
  sbErase->SetCaption(EditingCaption("Erase"));
  for (TspSkinSpeedButton* b : {sbPaint, sbErase}) {
    b->SetGroupIndex(5);
    b->setMinimumSize(b->fontMetrics().horizontalAdvance(b->Caption()) + 16, 22);
  }
  // Only the look of the button is set here; the mode is sent to the editor when Paint or Erase is
  // clicked.
  sbPaint->SetDown(true);
  auto* modes = new QHBoxLayout;
  modes->addWidget(sbPaint);
  modes->addWidget(sbErase);
  modes->addStretch();
  brushGrid->addLayout(modes, 0, 0, 1, 3);
  sliders(pnlBrush, kBrushSliders, 7, brushGrid);

  pnlCrop = panel("pnlCrop", 140);
  QGridLayout* cropGrid = grid(pnlCrop);
  sliders(pnlCrop, kCropSliders, 1, cropGrid);
  // The crop sides have no slider, so they are built apart from the tables. Their tag is the
  // parameter id and they take five characters where the slider edits take four.
  auto sizeEdit = [&](const char* name, const char* caption, int tag) {
    const int line = cropGrid->rowCount();
    auto* label = new TspSkinStdLabel(pnlCrop);
    label->SetCaption(EditingCaption(caption));
    auto* edit = new TspSkinNumericEdit(pnlCrop);
    edit->setObjectName(QLatin1String(name));
    edit->Tag = tag;
    edit->setMaxLength(5);
    edit->setFixedWidth(52);
    cropGrid->addWidget(label, line, 0);
    cropGrid->addWidget(edit, line, 1, Qt::AlignLeft);
    return edit;
  };
  eCropWidth = sizeEdit("eCropWidth", "Width", kCropWidth);
  eCropHeight = sizeEdit("eCropHeight", "Height", kCropHeight);
  cbProportional = new TspSkinCheckRadioBox(pnlCrop);
  cbProportional->setObjectName(QStringLiteral("cbProportional"));
  cbProportional->Tag = kAspectTrack;
  cbProportional->setText(EditingCaption("Proportion constraint"));
  cropGrid->addWidget(cbProportional, cropGrid->rowCount(), 0, 1, 3);
  sbApplyCrop = new TspSkinSpeedButton(pnlCrop);
  sbApplyCrop->setObjectName(QStringLiteral("sbApplyCrop"));
  sbApplyCrop->SetCaption(EditingCaption("Apply"));
  sbCropCancel = new TspSkinSpeedButton(pnlCrop);
  sbCropCancel->setObjectName(QStringLiteral("sbCropCancel"));
  sbCropCancel->SetCaption(EditingCaption("Cancel"));
  // There is nothing to cancel until the crop changes; EnableCropCancel turns the button on then.
  sbCropCancel->setEnabled(false);
  for (TspSkinSpeedButton* b : {sbApplyCrop, sbCropCancel})
    b->setMinimumSize(b->fontMetrics().horizontalAdvance(b->Caption()) + 16, 22);
  auto* cropButtons = new QHBoxLayout;
  cropButtons->addStretch();
  cropButtons->addWidget(sbApplyCrop);
  cropButtons->addWidget(sbCropCancel);
  cropGrid->addLayout(cropButtons, cropGrid->rowCount(), 0, 1, 3);

  // Takes up spare height at the bottom, so the button row and the open panel stay together at the
  // top.
  column->addStretch();
  roTools->setFixedHeight(kToolsRowHeight);
}

// Reads each pointer once, so the controls must exist by now; null ones are skipped. An action and
// the button of the same tool lead to the same handler, which is why either can start the tool or
// stop it.
void TViewEditForm::WireToolHandlers() {
  const std::pair<QAction*, void (TViewEditForm::*)(QObject*)> actions[] = {
      {actRetouche, &TViewEditForm::actRetoucheExecute},
      {actRedEye, &TViewEditForm::actRedEyeExecute},
      {actBrush, &TViewEditForm::actBrushExecute},
      {actCrop, &TViewEditForm::actCropExecute},
  };
  // The capture is written "handler = handler" because C++17 does not let a lambda capture a
  // structured binding by its plain name.
  for (const auto& [action, handler] : actions)
    if (action) connect(action, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(nullptr); });
  const std::pair<TspSkinSpeedButton*, void (TViewEditForm::*)(QObject*)> clicks[] = {
      {sbRetouche, &TViewEditForm::actRetoucheExecute}, {sbRedEye, &TViewEditForm::actRedEyeExecute},
      {sbBrush, &TViewEditForm::actBrushExecute},       {sbCrop, &TViewEditForm::actCropExecute},
      {sbApplyCrop, &TViewEditForm::sbApplyCropClick},  {sbCropCancel, &TViewEditForm::sbCropCancelClick},
      {sbPaint, &TViewEditForm::sbPaintClick},          {sbErase, &TViewEditForm::sbEraseClick},
  };
  for (const auto& [button, handler] : clicks)
    if (button) button->OnClick = [this, handler = handler](QObject* sender) { (this->*handler)(sender); };

  auto mouseDown = [this](QObject* sender, TMouseButton, TShiftState, int, int) { AdjustControlMouseDown(sender); };
  // All eleven sliders report through ToolSliderChange, which tells them apart by pointer.
  for (TspSkinSlider* slider : {slRedEyeSize, slStampSize, slSoftness, slBrushSize, slBrushSoft, slBrushBrightness,
                                slBrushContrast, slBrushBlur, slBrushSharpen, slBrushSaturation, slCropAngle}) {
    if (!slider) continue;
    slider->OnChange = [this, slider](QObject*) { ToolSliderChange(slider); };
    slider->OnMouseDown = mouseDown;
  }
  // The five brush level sliders are left out here. The slider and the modifier keys are stored in
  // fields before SliderWheel is called, since its argument carries only the direction: 0 for
  // down, 1 for up.
  for (TspSkinSlider* slider : {slStampSize, slSoftness, slRedEyeSize, slBrushSize, slBrushSoft, slCropAngle}) {
    if (!slider) continue;
    slider->OnMouseWheelDown = [this](QObject* sender, TShiftState shift, const QPoint&, bool& handled) {
      FCurrentSlider = qobject_cast<TspSkinSlider*>(sender);
      FWheelShift = shift;
      handled = SliderWheel(0);
    };
    slider->OnMouseWheelUp = [this](QObject* sender, TShiftState shift, const QPoint&, bool& handled) {
      FCurrentSlider = qobject_cast<TspSkinSlider*>(sender);
      FWheelShift = shift;
      handled = SliderWheel(1);
    };
  }
  // These six edits are the ones ToolSliderOf knows. An edit added here without a pair there would
  // have its Enter and exit ignored.
  for (TspSkinNumericEdit* edit : {eStampSize, eSoftness, eRedEyeSize, eBrushSize, eBrushSoft, eCropAngle}) {
    if (!edit) continue;
    edit->OnKeyPress = [this, edit](QObject*, QChar& key) { ToolEditKeyPress(edit, key); };
    edit->OnExit = [this, edit](QObject*) { ToolEditExit(edit); };
    edit->OnMouseDown = mouseDown;
  }
  // The level edits use handlers of their own, since ToolSliderOf has no entry for them and would
  // return null.
  for (TspSkinNumericEdit* edit : {eBrushBrightness, eBrushContrast, eBrushBlur, eBrushSharpen, eBrushSaturation}) {
    if (!edit) continue;
    edit->OnKeyPress = [this](QObject* sender, QChar& key) { LevelEditKeyPress(sender, key); };
    edit->OnExit = [this](QObject* sender) { LevelEditExit(sender); };
    edit->OnMouseDown = mouseDown;
  }
  // The two events do different work: a change of text only fills in the other side, while Enter
  // sends the size to the editor.
  if (eCropWidth) {
    eCropWidth->OnChange = [this](QObject* sender) { eCropWidthChange(sender); };
    eCropWidth->OnKeyPress = [this](QObject* sender, QChar& key) { eCropWidthKeyPress(sender, key); };
    eCropWidth->OnMouseDown = mouseDown;
  }
  if (eCropHeight) {
    eCropHeight->OnChange = [this](QObject* sender) { eCropHeightChange(sender); };
    eCropHeight->OnKeyPress = [this](QObject* sender, QChar& key) { eCropHeightKeyPress(sender, key); };
    eCropHeight->OnMouseDown = mouseDown;
  }
  // Bound to the user's click rather than to the mouse-up event: the box toggles only after that event, so it would
  // read the state being left, and the Space key toggles it without any mouse-up. The box's own toggle was
  // connected first and so has run when this one reads the state.
  if (cbProportional)
    connect(cbProportional, &QAbstractButton::clicked, this, [this] { cbProportionalMouseUp(cbProportional); });
  if (frameImageViewer && frameImageViewer->cdCropCommand)
    frameImageViewer->cdCropCommand->OnNeedRestart = [this](QObject* sender, bool ok) {
      frameImageViewercdCropCommandNeedRestart(sender, ok);
    };
}

// ---- Starting and stopping ----

int TViewEditForm::EditorCursorNumber() const {
  // Turns the control's present cursor back into a number that SetEditorCursor accepts, by
  // comparing it with each candidate. Picture cursors all share the shape BitmapCursor, so they
  // are told apart by the cache key of their pixmap, which matches for copies of one pixmap and
  // not for equal pixels. No match gives crDefault.
  if (!frameImageViewer || !frameImageViewer->ieMainImageControl) return crDefault;
  const QWidget* control = frameImageViewer->ieMainImageControl;
  const QCursor current = control->cursor();
  for (int number : {TImageViewer::crHand, TImageViewer::crCloseHand, 102}) {
    // The control's picture was made for the screen it is on, which need not be the sharpest one.
    const QCursor candidate = CursorTable::Instance().Cursor(number, control->devicePixelRatioF());
    if (candidate.shape() == current.shape() &&
        (current.shape() != Qt::BitmapCursor || candidate.pixmap().cacheKey() == current.pixmap().cacheKey()))
      return number;
  }
  return crDefault;
}

// Shows one panel, hides the others and keeps only the given button down. The height of roTools
// follows the panel: 62 + 80 = 142 for red eye, 62 + 253 = 315 for the brush. A null panel hides
// all four but leaves the height alone.
void TViewEditForm::ShowToolPanel(TspSkinPanel* panel, TspSkinSpeedButton* button) {
  for (TspSkinPanel* p : {pnlRedEye, pnlRetouche, pnlBrush, pnlCrop})
    if (p) p->setVisible(p == panel);
  for (TspSkinSpeedButton* b : {sbRedEye, sbRetouche, sbBrush, sbCrop})
    if (b) b->SetDown(b == button);
  if (roTools && pnlTools && panel) roTools->setFixedHeight(pnlTools->height() + panel->height());
}

// Starts the command with a buffer as long as its parameter list and returns that buffer, from
// which the callers read the start values by position. A negative count is taken as zero. Without
// a viewer the result is empty, and the callers then fall back to 0.
QVector<QVariant> TViewEditForm::StartToolCommand(int commandId) {
  QVector<QVariant> values;
  if (!frameImageViewer) return values;
  const int count = std::max(0, frameImageViewer->GetCommandManager()->GetParametersCount(commandId));
  values.resize(count);
  frameImageViewer->StartCommand(commandId, values.data(), count);
  return values;
}

void TViewEditForm::StartPaintTool(int commandId) {
  // A reference, so that one body can test and set the flag of whichever tool it starts. Any id
  // other than retouch or red eye falls to the brush.
  bool& flag = commandId == kRetoucheCommand ? FRetouchOn : commandId == kRedEyeCommand ? FRedEyeOn : FBrushOn;
  // Another tool is running: its work is applied and every flag cleared, so that no two tools
  // count as running at once.
  if (AnyToolOn() && !flag) {
    if (frameImageViewer) frameImageViewer->StopCommand(true);
    FRedEyeOn = FBrushOn = FRetouchOn = FCropOn = false;
  } else if (flag && frameImageViewer) {
    // Started again while it runs (its shortcut): the running command ends first, applied.
    frameImageViewer->StopCommand(true);
  }
  ReleaseToneDropper();
  // Must be set before the sliders get their values below: ToolSliderChange ignores a slider whose
  // tool is not running, and the edits would keep their old numbers.
  flag = true;
  // Taken before the cursor is reset on the next line, otherwise StopTool would only ever bring
  // back the default one.
  FSavedEditorCursor = qint16(EditorCursorNumber());
  if (frameImageViewer) frameImageViewer->SetEditorCursor(crDefault);
  if (commandId == kRetoucheCommand) ShowToolPanel(pnlRetouche, sbRetouche);
  if (commandId == kRedEyeCommand) ShowToolPanel(pnlRedEye, sbRedEye);
  if (commandId == kBrushCommand) ShowToolPanel(pnlBrush, sbBrush);
  if (actFullScreen) actFullScreen->setEnabled(false);
  EnableRotate(false);
  const QVector<QVariant> values = StartToolCommand(commandId);
  // Positions count from 1, so value(1) is values[0]. A position past the end reads as 0.
  auto value = [&values](int position) { return position <= values.size() ? values[position - 1].toInt() : 0; };
  // The editor's "Soft" is the edge's hardness, which the sliders send as 100 - softness: shown the same way round,
  // a restarted tool keeps the softness the user set. No value (the editor refused the tool) still reads as 0.
  auto softness = [&values, &value](int position) {
    // A hardness of 90 shows as softness 10. Without the validity test an empty value would
    // convert to 0 and show as softness 100.
    return position <= values.size() && values[position - 1].isValid() ? 100 - value(position) : 0;
  };

  if (commandId == kBrushCommand && frameImageViewer) {
    // The order must follow parameters 40 to 44, since the id is computed as 40 + i. The ranges
    // are set before the values further down, so each value meets the range it belongs to.
    TspSkinSlider* levels[] = {slBrushBrightness, slBrushContrast, slBrushBlur, slBrushSharpen, slBrushSaturation};
    for (int i = 0; i < 5; ++i) {
      if (!levels[i]) continue;
      // The slider's own limits go in as the starting values, so a limit the viewer leaves
      // untouched keeps the present one.
      QVariant v, maximum = levels[i]->MaxValue(), minimum = levels[i]->MinValue();
      frameImageViewer->GetCommandParameter(v, maximum, minimum, 40 + i, 1);
      levels[i]->SetMinValue(minimum.toInt());
      levels[i]->SetMaxValue(maximum.toInt());
    }
  }
  // From here ToolSliderChange still updates the edits but sends nothing. The flag is still up
  // when this method returns, and slider changes go unsent for as long as it is.
  FSlidersFromEditor = true;
  if (commandId == kRetoucheCommand) {
    if (slStampSize) slStampSize->SetValue(value(1));
    if (slSoftness) slSoftness->SetValue(softness(3));
  } else if (commandId == kRedEyeCommand) {
    if (slRedEyeSize) slRedEyeSize->SetValue(value(1));
  } else {
    // The order matches the brush command's positions 1 to 7. Softness, at i = 1, is position 2
    // and the only one turned round; the retouch command above has its softness at position 3.
    TspSkinSlider* brush[] = {slBrushSize,   slBrushSoft,    slBrushBrightness, slBrushContrast,
                              slBrushBlur,   slBrushSharpen, slBrushSaturation};
    for (int i = 0; i < 7; ++i)
      if (brush[i]) brush[i]->SetValue(brush[i] == slBrushSoft ? softness(i + 1) : value(i + 1));
  }
  EnableEditZoom(true);
  TspSkinSlider* first = commandId == kRetoucheCommand ? slStampSize
                         : commandId == kRedEyeCommand ? slRedEyeSize
                                                       : slBrushSize;
  if (first && first->isVisible()) first->setFocus();
}

void TViewEditForm::StartRetouch() { StartPaintTool(kRetoucheCommand); }
void TViewEditForm::StartRedEye() { StartPaintTool(kRedEyeCommand); }
void TViewEditForm::StartBrush() { StartPaintTool(kBrushCommand); }

// Serves as first start and as restart. Apply calls it with true and Cancel with false while a
// crop is running; the argument decides whether the running command's work is kept when it stops.
void TViewEditForm::StartCrop(bool apply) {
  if (AnyToolOn()) {
    if (frameImageViewer) frameImageViewer->StopCommand(apply);
    // FCropOn is left out on purpose: the test below uses it to tell a restart from a first start.
    FRedEyeOn = FBrushOn = FRetouchOn = false;
  }
  if (FBeforeAfter) SetBeforeAfterView(false);
  ReleaseToneDropper();
  if (frameImageViewer) frameImageViewer->SetZoom(-1);
  UpdateNavigator(false);
  UpdateZoomControls();
  // A restart keeps the cursor saved at the first start, since the one showing now may belong to
  // the running crop.
  if (!FCropOn) FSavedEditorCursor = qint16(EditorCursorNumber());
  FCropOn = true;
  ShowToolPanel(pnlCrop, sbCrop);
  if (actFullScreen) actFullScreen->setEnabled(false);
  if (actAB) actAB->setEnabled(false);
  EnableRotate(false);
  const QVector<QVariant> values = StartToolCommand(kCropCommand);
  auto value = [&values](int position) { return position <= values.size() ? values[position - 1] : QVariant(0); };
  FSlidersFromEditor = true;
  // The values are the editor's own: each write is marked so its change handler neither mirrors nor sends it.
  FEditToSlider = false;
  // CropSideTyped lowers this flag at the first change it sees, so it is raised again before each
  // write. A write that changes nothing leaves it up, hence the explicit reset after the last one.
  FCropFromEditor = true;
  WriteNumber(eCropWidth, value(1).toInt());
  FCropFromEditor = true;
  WriteNumber(eCropHeight, value(2).toInt());
  FCropFromEditor = true;
  if (slCropAngle) slCropAngle->SetValue(value(3).toInt());
  // The slider's change handler normally writes this edit, but a slider that already shows the
  // angle raises no change.
  if (eCropAngle && slCropAngle) WriteNumber(eCropAngle, slCropAngle->Value());
  FCropFromEditor = false;
  if (cbProportional) cbProportional->SetChecked(value(7).toDouble() != 0);
  // The sides typed later follow this proportion until cbProportionalMouseUp takes a new one from
  // the rectangle.
  FCropAspect = CropGeometry::Aspect(value(1).toInt(), value(2).toInt());
  // Has to come after the angle is set, because ToolSliderChange enables Cancel on every change of
  // the crop slider.
  EnableCropCancel(false);
  EnableEditZoom(false);
  if (slCropAngle && slCropAngle->isVisible()) slCropAngle->setFocus();
  if (frameImageViewer) frameImageViewer->SetBeforeFromEditor(true);
}

// Ends whichever tool is running and does nothing if there is none, so callers need not check. The
// argument tells the viewer whether to keep the tool's work.
void TViewEditForm::StopTool(bool apply) {
  if (!AnyToolOn()) return;
  if (frameImageViewer) {
    frameImageViewer->StopCommand(apply);
    frameImageViewer->SetEditorCursor(FSavedEditorCursor);
  }
  // The stopped tool's panel goes away with it instead of lingering clipped below the buttons.
  for (TspSkinPanel* panel : {pnlRedEye, pnlRetouche, pnlBrush, pnlCrop})
    if (panel) panel->hide();
  if (roTools && pnlTools) roTools->setFixedHeight(pnlTools->height());
  // From here ToolOfSliderRuns answers false for every tool slider, so late slider changes are
  // neither shown in the edits nor sent.
  FRedEyeOn = FBrushOn = FRetouchOn = FCropOn = false;
  if (actFullScreen) actFullScreen->setEnabled(true);
  if (actAB) actAB->setEnabled(true);
  EnableRotate(true);
  for (TspSkinSpeedButton* b : {sbRedEye, sbRetouche, sbBrush, sbCrop})
    if (b) b->SetDown(false);
  EnableEditZoom(true);
  UpdateControls();
}

// Each of these four is a toggle: a running tool is stopped and applied, otherwise it is started.
// StartCrop gets true so that the work of another tool still running is kept.
void TViewEditForm::actRetoucheExecute(QObject*) { FRetouchOn ? StopTool(true) : StartRetouch(); }
void TViewEditForm::actRedEyeExecute(QObject*) { FRedEyeOn ? StopTool(true) : StartRedEye(); }
void TViewEditForm::actBrushExecute(QObject*) { FBrushOn ? StopTool(true) : StartBrush(); }
void TViewEditForm::actCropExecute(QObject*) { FCropOn ? StopTool(true) : StartCrop(true); }

// ---- Tool sliders and edits ----

void TViewEditForm::SendTool(const QVariant& value, int parameterId) {
  if (frameImageViewer) frameImageViewer->SetCommandParameter(value, parameterId, 1);
}

// Every slider not named here counts as a brush slider. A slider added for another tool needs its
// own line, or it would follow FBrushOn.
bool TViewEditForm::ToolOfSliderRuns(const TspSkinSlider* slider) const {
  if (slider == slRedEyeSize) return FRedEyeOn;
  if (slider == slStampSize || slider == slSoftness) return FRetouchOn;
  if (slider == slCropAngle) return FCropOn;
  return FBrushOn;
}

// The pairs are built from the fields at each call. The test of s keeps a null slider from
// matching a control that was never created.
TspSkinNumericEdit* TViewEditForm::ToolEditOf(const TspSkinSlider* slider) const {
  const QPair<TspSkinSlider*, TspSkinNumericEdit*> pairs[] = {
      {slRedEyeSize, eRedEyeSize},         {slStampSize, eStampSize},         {slSoftness, eSoftness},
      {slBrushSize, eBrushSize},           {slBrushSoft, eBrushSoft},         {slBrushBrightness, eBrushBrightness},
      {slBrushContrast, eBrushContrast},   {slBrushBlur, eBrushBlur},         {slBrushSharpen, eBrushSharpen},
      {slBrushSaturation, eBrushSaturation}, {slCropAngle, eCropAngle},
  };
  for (const auto& [s, e] : pairs)
    if (s && s == slider) return e;
  return nullptr;
}

// Handles every change of a tool slider, by the user or by code. The edit is always rewritten to
// match, while the editor hears of it only if the value did not come from there.
void TViewEditForm::ToolSliderChange(TspSkinSlider* slider) {
  if (!slider || !ToolOfSliderRuns(slider)) return;
  const int position = slider->Value();
  if (slider == slCropAngle) {
    if (!FCropFromEditor && !FSlidersFromEditor) SendTool(QVariant(position), kCropAngle);
    WriteNumber(eCropAngle, position);
    slider->update();
    // The flag covers a single change, so the next move by the user is sent. Cancel is enabled for
    // reported angles as well, since they too alter the crop.
    FCropFromEditor = false;
    EnableCropCancel(true);
    return;
  }
  const bool soft = slider == slSoftness || slider == slBrushSoft;
  // Brush softness is shown as a share of the slider's maximum, the other values as they are.
  WriteNumber(ToolEditOf(slider),
              slider == slBrushSoft ? SliderEditRules::Percent(position, slider->MaxValue()) : position);
  // Softness travels as hardness: a slider at 10 sends 90. StartPaintTool turns it back when it
  // reads the values. The parameter id is the slider's tag from the tables.
  if (!FSlidersFromEditor) SendTool(QVariant(soft ? 100 - position : position), slider->Tag);
  slider->update();
}

// The reverse of ToolEditOf, but only for the six edits wired to ToolEditKeyPress and
// ToolEditExit; the brush level edits give null.
TspSkinSlider* TViewEditForm::ToolSliderOf(const TspSkinNumericEdit* edit) const {
  const QPair<TspSkinNumericEdit*, TspSkinSlider*> pairs[] = {
      {eStampSize, slStampSize}, {eSoftness, slSoftness},   {eRedEyeSize, slRedEyeSize},
      {eBrushSize, slBrushSize}, {eBrushSoft, slBrushSoft}, {eCropAngle, slCropAngle},
  };
  for (const auto& [e, s] : pairs)
    if (e && e == edit) return s;
  return nullptr;
}

void TViewEditForm::ToolEditKeyPress(TspSkinNumericEdit* edit, QChar& Key) {
  TspSkinSlider* slider = ToolSliderOf(edit);
  if (Key != QChar(13) || !slider) return;
  // Fractions are cut off and the number is held to the slider's range: for the stamp size, 3
  // becomes 5 and 900 becomes 200. Setting the slider raises ToolSliderChange, which corrects the
  // edit and sends the value.
  const int typed = std::max(int(std::trunc(edit->Value())), slider->MinValue());
  if (!FSlidersFromEditor) slider->SetValue(std::min(typed, slider->MaxValue()));
}

// Leaving the edit without Enter drops the typed text: the edit goes back to what the slider
// holds.
void TViewEditForm::ToolEditExit(TspSkinNumericEdit* edit) {
  TspSkinSlider* slider = ToolSliderOf(edit);
  if (!slider) return;
  WriteNumber(edit, slider == slBrushSoft ? SliderEditRules::Percent(slider->Value(), slider->MaxValue())
                                          : slider->Value());
}

// ---- Editor to tool controls ----

bool TViewEditForm::PrintCommandRuns() const { return FPrintPreview; }

// The angle reaches its edit by way of the slider, whose change handler writes the number while a
// crop is running.
void TViewEditForm::frameImageViewerAngleChange(QObject*) {
  if (!frameImageViewer || !slCropAngle) return;
  // The flag keeps the report from going back to the editor; it never outlives this report, so a report no
  // handler consumed (no crop running, or an angle the slider already shows) cannot swallow the user's next change.
  FCropFromEditor = true;
  slCropAngle->SetValue(CropGeometry::SliderAngle(frameImageViewer->GetAngleValue()));
  FCropFromEditor = false;
}

// One report serves two uses: the crop edits while a crop is running, otherwise the print size
// edits while the print preview is on. In any other state it is ignored.
void TViewEditForm::CropSizeReported(bool width) {
  if (!frameImageViewer) return;
  const int value = width ? frameImageViewer->GetWidthValue() : frameImageViewer->GetHeightValue();
  if (FCropOn) {
    // Raised so that CropSideTyped does not take the number for typed text and recompute the other
    // side, which the editor reports by itself.
    FCropFromEditor = true;
    WriteNumber(width ? eCropWidth : eCropHeight, value);
    FCropFromEditor = false;
    EnableCropCancel(true);
  } else if (PrintCommandRuns()) {
    // The factor converts millimetres to inches: 254 shows as about 10. Any other unit shows the
    // whole number as reported.
    TspSkinNumericEdit* edit = width ? eWidth : eHeight;
    if (edit)
      edit->setText(FPrintUnit == QLatin1String("inches") ? edit->FormatValue(value * 0.0393700787)
                                                          : QString::number(value));
  }
}

void TViewEditForm::frameImageViewerWidthChange(QObject*) { CropSizeReported(true); }
void TViewEditForm::frameImageViewerHeightChange(QObject*) { CropSizeReported(false); }

// The five level reports all read the same GetLevelValue; only the slider passed in tells which
// level is meant. The flag keeps the value from going back to the editor and stays up afterwards.
void TViewEditForm::BrushLevelReported(TspSkinSlider* slider) {
  FSlidersFromEditor = true;
  if (FBrushOn && slider && frameImageViewer) slider->SetValue(frameImageViewer->GetLevelValue());
}

void TViewEditForm::frameImageViewerLevelChange(QObject*) { BrushLevelReported(slBrushBrightness); }
void TViewEditForm::frameImageViewerContrastLevelChange(QObject*) { BrushLevelReported(slBrushContrast); }
void TViewEditForm::frameImageViewerBlurLevelChange(QObject*) { BrushLevelReported(slBrushBlur); }
void TViewEditForm::frameImageViewerSharpenLevelChange(QObject*) { BrushLevelReported(slBrushSharpen); }
void TViewEditForm::frameImageViewerSaturationLevelChange(QObject*) { BrushLevelReported(slBrushSaturation); }

// ---- Crop size, proportion, Apply and Cancel ----

void TViewEditForm::CropSideTyped(bool width) {
  // Runs at every change of a crop side's text and fills in the other side, sending nothing. Each
  // of the two flags stands for one change made by code and is used up by it, so the next
  // keystroke is treated as typed.
  if (FCropFromEditor) {
    FCropFromEditor = false;
    return;
  }
  if (FEditToSlider) {
    FEditToSlider = false;
    return;
  }
  if (!eCropWidth || !eCropHeight || !cbProportional || !cbProportional->Checked()) return;
  const int w = int(eCropWidth->Value());
  const int h = int(eCropHeight->Value());
  // An emptied or zero side gives no proportion to work with, so the other side keeps its number
  // while the user is still typing.
  if (w <= 0 || h <= 0) return;
  const std::optional<int> other =
      width ? CropGeometry::HeightForWidth(w, FCropAspect) : CropGeometry::WidthForHeight(h, FCropAspect);
  if (!other) return;
  // Writing the other side raises this same handler for it. The flag ends the chain there; without
  // it width would set height, height would set width again, and rounding could alter the number
  // being typed.
  FEditToSlider = true;
  TspSkinNumericEdit* target = width ? eCropHeight : eCropWidth;
  if (target->Value() == *other && !target->text().isEmpty())
    FEditToSlider = false;  // the same text raises no change that would clear the flag
  else
    WriteNumber(target, *other);
}

void TViewEditForm::eCropWidthChange(QObject*) { CropSideTyped(true); }
void TViewEditForm::eCropHeightChange(QObject*) { CropSideTyped(false); }

int TViewEditForm::CropSideInRange(int value, int parameterId) const {
  if (!frameImageViewer) return value;
  QVariant current, maximum, minimum;
  frameImageViewer->GetCommandParameter(current, maximum, minimum, parameterId, 1);
  // A limit the viewer does not supply is skipped. With limits of 1 and 800, a typed 1000 becomes
  // 800 and 0 becomes 1. The minimum is applied last, so it wins if the two ever cross.
  if (maximum.isValid()) value = std::min(value, maximum.toInt());
  if (minimum.isValid()) value = std::max(value, minimum.toInt());
  return value;
}

void TViewEditForm::ShowCropSide(TspSkinNumericEdit* edit, int value) {
  // Writing the same text raises no change, so the flag would stay up and swallow the user's next
  // keystroke.
  if (edit->text() == QString::number(value)) return;
  FEditToSlider = true;  // the change handler takes it as ours and mirrors nothing
  WriteNumber(edit, value);
}

// Enter in a crop side sends it to the editor. The typed side is clipped, shown and sent first;
// the other one is then derived from the clipped number, not from the text, and clipped to its own
// limits.
void TViewEditForm::CropSideEntered(bool width) {
  EnableCropCancel(true);
  if (!FCropOn || !eCropWidth || !eCropHeight) return;
  TspSkinNumericEdit* typedEdit = width ? eCropWidth : eCropHeight;
  TspSkinNumericEdit* otherEdit = width ? eCropHeight : eCropWidth;
  const int typedId = width ? kCropWidth : kCropHeight, otherId = width ? kCropHeight : kCropWidth;
  if (!FCropFromEditor && !FSlidersFromEditor) {
    // The editor keeps the rectangle on the picture and tells nothing of a value it had to clip, so a side larger
    // than the picture (or below one pixel) is clipped here and shown as the rectangle will have it.
    const int typed = CropSideInRange(int(typedEdit->Value()), typedId);
    ShowCropSide(typedEdit, typed);
    SendTool(QVariant(typed), typedId);
    const std::optional<int> other =
        width ? CropGeometry::HeightForWidth(typed, FCropAspect) : CropGeometry::WidthForHeight(typed, FCropAspect);
    if (cbProportional && cbProportional->Checked() && other) {
      const int side = CropSideInRange(*other, otherId);
      SendTool(QVariant(side), otherId);
      ShowCropSide(otherEdit, side);
    }
  }
  // Lowered even when nothing was sent, so a flag left over from a report holds back one Enter at
  // most.
  FCropFromEditor = false;
}

// Only Enter, character 13, sends the size; other keys reach CropSideTyped through the change of
// text they cause.
void TViewEditForm::eCropWidthKeyPress(QObject*, QChar& Key) {
  if (Key == QChar(13)) CropSideEntered(true);
}

void TViewEditForm::eCropHeightKeyPress(QObject*, QChar& Key) {
  if (Key == QChar(13)) CropSideEntered(false);
}

void TViewEditForm::cbProportionalMouseUp(QObject*) {
  if (!FCropOn || !cbProportional) return;
  const bool on = cbProportional->Checked();
  // The editor keeps the rectangle in the proportions it has when the box is checked, which after a free drag are
  // no longer the picture's: the sides typed from then on follow the same proportions.
  if (on && frameImageViewer) {
    // Only the current sizes matter here; the limits are received because the call returns them as
    // well.
    QVariant width, height, maximum, minimum;
    frameImageViewer->GetCommandParameter(width, maximum, minimum, kCropWidth, 1);
    frameImageViewer->GetCommandParameter(height, maximum, minimum, kCropHeight, 1);
    const double aspect = CropGeometry::Aspect(width.toInt(), height.toInt());
    // A rectangle without a usable size gives no positive proportion, and the earlier one is kept.
    if (aspect > 0) FCropAspect = aspect;
  }
  // On is sent as -1.0 and off as 0.0, the same values sbApplyCropClick uses. StartCrop reads
  // anything other than 0 as on.
  SendTool(QVariant(on ? -1.0 : 0.0), kAspectTrack);
}

void TViewEditForm::EnableCropCancel(bool on) {
  // While the adjustments are off, the state given here is the one Cancel gets back with them.
  if (FCropButtonsHeld) FSavedCropCancelEnabled = on;
  else if (sbCropCancel) sbCropCancel->setEnabled(on);
}

// Applies the crop and at once begins a new one, so the tool stays open. Both sides are sent
// first, so a size typed without Enter counts too.
void TViewEditForm::sbApplyCropClick(QObject*) {
  if (FCropOn && eCropWidth && eCropHeight) {
    SendTool(QVariant(qint32(eCropWidth->Value())), kCropWidth);
    SendTool(QVariant(qint32(eCropHeight->Value())), kCropHeight);
    // Read before the restart, because StartCrop sets the box from the new command's values. The
    // state is then sent to the new command and put back on the box.
    const bool proportional = cbProportional && cbProportional->Checked();
    StartCrop(true);
    SendTool(QVariant(proportional ? -1.0 : 0.0), kAspectTrack);
    if (cbProportional) cbProportional->SetChecked(proportional);
  }
  EnableCropCancel(false);
}

// Drops the running crop and starts afresh; the tool itself stays open, unlike with StopTool.
void TViewEditForm::sbCropCancelClick(QObject*) {
  if (FCropOn) StartCrop(false);
  EnableCropCancel(false);
}

// The command's own verdict decides whether the work is kept: ok is passed on as StopTool's apply.
void TViewEditForm::frameImageViewercdCropCommandNeedRestart(QObject*, bool ok) {
  StopTool(ok);
  EnableCropCancel(false);
}

// Erase mode is sent as 1 and paint mode, in the next method, as 0. Both buttons are set
// explicitly, so exactly one is down whichever was clicked.
void TViewEditForm::sbEraseClick(QObject*) {
  if (sbErase) sbErase->SetDown(true);
  if (sbPaint) sbPaint->SetDown(false);
  SendTool(QVariant(1), kEraseMode);
}

void TViewEditForm::sbPaintClick(QObject*) {
  if (sbPaint) sbPaint->SetDown(true);
  if (sbErase) sbErase->SetDown(false);
  SendTool(QVariant(0), kEraseMode);
}
