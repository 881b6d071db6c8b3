/*
 * Builds the adjustment sliders with their value boxes, connects their events and keeps slider,
 * box and image editor in step. The build pass turns each table row into a pair in
 * FAdjustmentPairs; the wiring pass and the lookups run over that list, so building comes before
 * wiring. A slider that moves goes through AdjustmentSliderChange and SliderChanged to the editor
 * and into its box, while a number confirmed with Enter goes through EditChanged to the slider. In
 * the other direction LoadSlidersFromEditor and frameImageViewerParamChange set the sliders from
 * the editor's values. FSlidersFromEditor keeps such values from being sent back as edits, and
 * FEditToSlider keeps a typed number from being overwritten by its own slider.
 */
#include "mainwindow/TViewEditForm.h"

#include "controls/jix/TJIXRollout.h"
#include "editing/ImageViewer.h"
#include "editing/WatermarkFrame.h"
#include "itemviews/OxbCollection.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/OxbStandardList.h"
#include "itemviews/OxbView.h"
#include "itemviews/layouts/OxbStackView.h"
#include "platform/skin/TspSkinPanel.h"
#include "mainwindow/AdjustmentSliderTable.h"
#include "mainwindow/SliderEditRules.h"
#include "platform/VirtualKeys.h"
#include "platform/skin/TspSkinNumericEdit.h"
#include "platform/skin/TspSkinSlider.h"
#include "platform/skin/TspSkinSpeedButton.h"
#include "platform/skin/TspSkinStdLabel.h"

#include <QApplication>
#include <QStyle>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The form's fields of the table's rows, in the table's order.
struct PairFields {
  // Pointers to members rather than to widgets: the table can then be constant and is applied to
  // the form being built with this->*.
  TspSkinSlider* TViewEditForm::*slider;
  TspSkinNumericEdit* TViewEditForm::*edit;
};

// Read with the same index as AdjustmentSliderTable::Rows() and kLabels, with the row count of
// that table as the limit. A row added, removed or moved there needs the same change at the same
// place here and in kLabels, or a slider ends up in another one's field.
const PairFields kPairFields[] = {
    {&TViewEditForm::slTemperature, &TViewEditForm::eTemperature},
    {&TViewEditForm::slTint, &TViewEditForm::eTint},
    {&TViewEditForm::slPickArea, &TViewEditForm::ePickArea},
    {&TViewEditForm::slBlacks, &TViewEditForm::eBlacks},
    {&TViewEditForm::slLight, &TViewEditForm::eLight},
    {&TViewEditForm::slExposure, &TViewEditForm::eExposure},
    {&TViewEditForm::slRecovery, &TViewEditForm::eRecovery},
    {&TViewEditForm::slSaturation, &TViewEditForm::eSaturation},
    {&TViewEditForm::slBrightness, &TViewEditForm::eBrightness},
    {&TViewEditForm::slContrast, &TViewEditForm::eContrast},
    {&TViewEditForm::slRed, &TViewEditForm::eRed},
    {&TViewEditForm::slGreen, &TViewEditForm::eGreen},
    {&TViewEditForm::slBlue, &TViewEditForm::eBlue},
    {&TViewEditForm::slSharpening, &TViewEditForm::eSharpLevel},
    {&TViewEditForm::slClarity, &TViewEditForm::eClarity},
    {&TViewEditForm::slVibrance, &TViewEditForm::eVibrance},
    {&TViewEditForm::slAmount, &TViewEditForm::eAmount},
    {&TViewEditForm::slMidpoint, &TViewEditForm::eMidpoint},
    {&TViewEditForm::slRoundness, &TViewEditForm::eRoundness},
    {&TViewEditForm::slFeather, &TViewEditForm::eFeather},
};

// The label beside each slider; the colour sliders have one at each end.
struct SliderLabels {
  // Goes into grid column 0, before the slider; an empty text makes no label.
  const char* left;
  // Goes into grid column 2, between the slider and its value box.
  const char* right;
};

// These are the English captions, which EditingCaption translates when the labels are made. The
// pick area, third in the list, has none.
const SliderLabels kLabels[] = {
    {"Temperature", ""}, {"Tint", ""},      {"", ""},           {"Blacks", ""},  {"Fill Light", ""},
    {"Exposure", ""},    {"Recovery", ""},  {"Saturation", ""}, {"Brightness", ""}, {"Contrast", ""},
    {"Cyan", "Red"},     {"Magenta", "Green"}, {"Yellow", "Blue"}, {"Blur", ""}, {"Clarity", ""},
    {"Vibrance", ""},    {"Amount", ""},    {"Midpoint", ""},   {"Roundness", ""}, {"Feather", ""},
};

// A whole-number box drops the fraction towards zero, so 2.9 becomes "2" and -2.9 becomes "-2"; a
// float box formats the value itself. A box that was not built is passed over.
void WriteNumber(TspSkinNumericEdit* edit, double value) {
  if (!edit) return;
  edit->setText(edit->ValueType() == vtFloat ? edit->FormatValue(value) : QString::number(qint64(value)));
}

// The width a value box needs to show `widest` whole: a right-aligned line edit scrolls a longer text, and the part
// it hides first is the sign ("-2.53" showed as "2.53").
int ValueBoxWidth(const TspSkinNumericEdit* edit, const QString& widest) {
  const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
  const QMargins margins = edit->textMargins();
  constexpr int kLineEditMargin = 2;  // QLineEdit's own space on each side of its text
  // For a text 30 pixels wide, a frame of 2 and no text margins this gives 30 + 4 + 0 + 4 + 1 = 39
  // pixels.
  return edit->fontMetrics().horizontalAdvance(widest) + 2 * frame + margins.left() + margins.right() +
         2 * kLineEditMargin + 1;
}

// Reaches direct children only and leaves the parent's own state alone, so a rollout can still be
// opened while its controls are off. Children that are not widgets, such as layouts, are skipped.
void SetChildrenEnabled(QWidget* parent, bool on) {
  if (!parent) return;
  for (QObject* child : parent->children())
    if (auto* widget = qobject_cast<QWidget*>(child)) widget->setEnabled(on);
}

}  // namespace

// The form's text of a caption in the active language; the English caption itself where no translation has one.
QString TViewEditForm::EditingCaption(const char* english) const {
  const QString translated = Text(QLatin1String(english));
  return translated.isEmpty() ? QString::fromLatin1(english) : translated;
}

// Takes the untranslated name that the slider table uses, compared exactly. Null comes back for an
// unknown name and also for a rollout the form does not have; callers skip both.
TJIXRollout* TViewEditForm::AdjustmentRollout(const QString& caption) const {
  const QPair<const char*, TJIXRollout*> rollouts[] = {
      {"White Balance", roWhiteBalance},         {"Tone Corrections", roToneCorrections},
      {"Brightness/Contrast", roBrightnessContrast}, {"Color Balance", roColorBalance},
      {"Detail", roDetail},                      {"Smart Corrections", roSmartCorrections},
      {"Vignettes", roVignettes},
  };
  for (const auto& [name, rollout] : rollouts)
    if (caption == QLatin1String(name)) return rollout;
  return nullptr;
}

void TViewEditForm::BuildEditRollouts() {
  BuildAdjustmentRollouts();
  BuildToolPanels();
  BuildViewControls();
  BuildWatermarkRollout();
  BuildNavigatorAndHistogram();
}

void TViewEditForm::BuildAdjustmentRollouts() {
  // Filled as rows arrive, so afterwards it also tells which rollouts received sliders: the button
  // rows and the final sizing go by it.
  QHash<TJIXRollout*, QGridLayout*> grids;
  const std::vector<AdjustmentSliderRow>& rows = AdjustmentSliderTable::Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const AdjustmentSliderRow& row = rows[i];
    TJIXRollout* rollout = AdjustmentRollout(QLatin1String(row.rollout));
    // The skipped row still uses up its index, so the rows after it keep matching kPairFields and
    // kLabels.
    if (!rollout) continue;
    // A reference into the hash: a rollout met for the first time gives null here, and the grid
    // assigned below is thereby stored for its next row.
    QGridLayout*& grid = grids[rollout];
    if (!grid) {
      auto* column = new QVBoxLayout(rollout);
      column->setSpacing(2);
      grid = new QGridLayout;
      grid->setHorizontalSpacing(4);
      grid->setVerticalSpacing(1);
      // The slider's column takes all spare width; labels and value boxes keep their own.
      grid->setColumnStretch(1, 1);
      column->addLayout(grid);
    }
    auto* slider = new TspSkinSlider(rollout);
    slider->setObjectName(QLatin1String(row.slider));
    // The tag is also the editor's parameter number: SendBackground sends under it, and
    // SliderOfTag finds the slider by it.
    slider->Tag = row.tag;
    slider->SetSkinDataName(QLatin1String(row.skin));
    // The range goes in before the start value, so that the value meets this row's range and not
    // the one a new slider comes with.
    slider->SetMaxValue(row.maximum);
    slider->SetMinValue(row.minimum);
    slider->SetValue(row.start);
    // A step of 0 in the table means that the arrow keys are ignored, which WireAdjustmentHandlers
    // takes care of; the slider itself still gets a step of 1.
    slider->SetStep(row.arrowStep > 0 ? row.arrowStep : 1);
    slider->setFocusPolicy(Qt::StrongFocus);
    auto* edit = new TspSkinNumericEdit(rollout);
    edit->setObjectName(QLatin1String(row.edit));
    edit->setMaxLength(4);
    edit->setFixedWidth(40);
    edit->setAlignment(Qt::AlignRight);
    if (slider->objectName() == QLatin1String("slExposure")) {
      edit->SetValueType(vtFloat);
      edit->SetDecimal(2);
      edit->SetMinValue(-4);
      edit->SetMaxValue(4);
      // "-4.00" has five characters, one more than the other boxes allow.
      edit->setMaxLength(5);
      edit->SetIncrement(0.25);
      edit->SetSupportUpDownKeys(true);
    } else if (slider->objectName() == QLatin1String("slBrightness")) {
      edit->SetMinValue(-100);
      edit->SetMaxValue(100);
    } else if (slider->objectName() == QLatin1String("slPickArea")) {
      edit->SetMinValue(1);
      edit->SetMaxValue(9);
      edit->setMaxLength(1);
      // The pick area belongs to the tone dropper: EnableAdjustments turns the pair on only while
      // the dropper is down.
      slider->setEnabled(false);
      edit->setEnabled(false);
    }
    WriteNumber(edit, SliderEditRules::EditValue(row.scale, row.start, row.maximum));
    // The box shows the size of the area, not the slider position: position 3 stands for 2 * 3 - 1
    // = 5, the same pair of values that LoadSlidersFromEditor puts back.
    if (slider->objectName() == QLatin1String("slPickArea")) WriteNumber(edit, 5);
    // The named fields are needed beside the list, since the handlers tell special sliders apart
    // by comparing with them.
    this->*kPairFields[i].slider = slider;
    this->*kPairFields[i].edit = edit;
    FAdjustmentPairs.append({slider, edit});

    // Read once, before anything is added: the first label put in would already raise the count
    // and push the slider onto the next line. A new QGridLayout counts one row, so the first
    // slider stands in row 1 and row 0 stays empty.
    const int line = grid->rowCount();
    for (const auto& [caption, column] : {std::pair{kLabels[i].left, 0}, std::pair{kLabels[i].right, 2}}) {
      if (!caption[0]) continue;
      auto* label = new TspSkinStdLabel(rollout);
      label->SetCaption(EditingCaption(caption));
      grid->addWidget(label, line, column);
    }
    grid->addWidget(slider, line, 1);
    grid->addWidget(edit, line, 3);
  }
  FitValueBoxes();

  // The Auto, Reset, As Shot and dropper buttons below each rollout's sliders.
  auto button = [this](TJIXRollout* rollout, const char* name, const char* caption, bool toggle = false) {
    auto* b = new TspSkinSpeedButton(rollout);
    b->setObjectName(QLatin1String(name));
    b->SetCaption(EditingCaption(caption));
    // Measured from the translated caption, so a longer language widens the button instead of
    // cutting its text.
    b->setMinimumSize(b->fontMetrics().horizontalAdvance(b->Caption()) + 16, 22);
    if (toggle) {
      // A group of its own makes the button stay down after a click, and AllowAllUp lets a second
      // click release it.
      b->SetGroupIndex(2);
      b->SetAllowAllUp(true);
    }
    return b;
  };
  auto row = [&grids](TJIXRollout* rollout, std::initializer_list<TspSkinSpeedButton*> buttons) {
    // Without a grid no row was built for this rollout, and it has no column layout to append the
    // buttons to.
    if (!rollout || !grids.value(rollout)) return;
    auto* line = new QHBoxLayout;
    for (TspSkinSpeedButton* b : buttons) line->addWidget(b);
    line->addStretch();
    qobject_cast<QVBoxLayout*>(rollout->layout())->addLayout(line);
  };
  if (roWhiteBalance) {
    sbWBAuto = button(roWhiteBalance, "sbWBAuto", "Auto");
    sbWBAsShot = button(roWhiteBalance, "sbWBAsShot", "As Shot");
    sbToneDropper = button(roWhiteBalance, "sbToneDropper", "Tone Dropper", true);
    row(roWhiteBalance, {sbWBAuto, sbWBAsShot, sbToneDropper});
  }
  if (roToneCorrections) {
    sbToneAuto = button(roToneCorrections, "sbToneAuto", "Auto");
    sbToneReset = button(roToneCorrections, "sbToneReset", "Reset");
    row(roToneCorrections, {sbToneAuto, sbToneReset});
  }
  if (roBrightnessContrast) {
    sbContrastAuto = button(roBrightnessContrast, "sbContrastAuto", "Auto");
    sbContrastReset = button(roBrightnessContrast, "sbContrastReset", "Reset");
    row(roBrightnessContrast, {sbContrastAuto, sbContrastReset});
  }
  if (roColorBalance) {
    sbColorsReset = button(roColorBalance, "sbColorsReset", "Reset");
    row(roColorBalance, {sbColorsReset});
  }
  if (roDetail) {
    sbDetailReset = button(roDetail, "sbDetailReset", "Reset");
    row(roDetail, {sbDetailReset});
  }
  if (roSmartCorrections) {
    sbSmartReset = button(roSmartCorrections, "sbSmartReset", "Reset");
    row(roSmartCorrections, {sbSmartReset});
  }
  if (roVignettes) {
    sbVignettesReset = button(roVignettes, "sbVignettesReset", "Reset");
    row(roVignettes, {sbVignettesReset});
  }
  // Each rollout as tall as its content; only "White Balance" starts open.
  for (TJIXRollout* rollout : grids.keys()) {
    rollout->resize(rollout->width(), rollout->layout()->sizeHint().height());
    rollout->SetRollState(rollout != roWhiteBalance);
  }
}

// One width for every value box, so that they stay in a column: the widest of their widest values, at least 40.
void TViewEditForm::FitValueBoxes() {
  int width = 40;
  for (const auto& [slider, edit] : FAdjustmentPairs) {
    // The minimum is taken as the widest value because it carries the sign: "-4.00" for exposure.
    // Each box is also measured with "-100", which covers those whose minimum was not set while
    // building.
    const QString widest = edit->ValueType() == vtFloat ? edit->FormatValue(edit->MinValue())
                                                         : QString::number(qint64(edit->MinValue()));
    width = std::max({width, ValueBoxWidth(edit, widest), ValueBoxWidth(edit, QStringLiteral("-100"))});
  }
  // A second pass, since the common width is known only after the last box was measured.
  for (const auto& [slider, edit] : FAdjustmentPairs) edit->setFixedWidth(width);
}

// Needs the controls that BuildEditRollouts makes; with an empty pair list the adjustment controls
// would get no handlers.
void TViewEditForm::WireEditHandlers() {
  WireAdjustmentHandlers();
  WireCorrectionHandlers();
  WireToolHandlers();
  WireViewHandlers();
  WireWatermarkHandlers();
  WirePanelHandlers();
  WireFullScreenHandlers();
}

void TViewEditForm::WireAdjustmentHandlers() {
  for (const auto& [slider, edit] : FAdjustmentPairs) {
    // Plain copies for the lambdas below: before C++20 the names of a structured binding cannot be
    // captured.
    TspSkinSlider* s = slider;
    TspSkinNumericEdit* e = edit;
    const AdjustmentSliderRow* row = AdjustmentSliderTable::ByTag(s->Tag);
    s->OnChange = [this, s](QObject*) { AdjustmentSliderChange(s); };
    // A press on the slider or its box marks what follows as the user's change, so it is sent to
    // the editor again.
    s->OnMouseDown = [this](QObject* sender, TMouseButton, TShiftState, int, int) { AdjustControlMouseDown(sender); };
    e->OnMouseDown = s->OnMouseDown;
    e->OnExit = [this, e](QObject*) { AdjustmentEditExit(e); };
    if (e == ePickArea)
      e->OnKeyPress = [this](QObject* sender, QChar& key) { ePickAreaKeyPress(sender, key); };
    else
      e->OnKeyPress = [this, e](QObject*, QChar& key) { AdjustmentEditKeyPress(e, key); };
    if (row && row->arrowStep == 0) {
      // The arrow keys leave the sliders without a step alone.
      s->OnKeyDown = [](QObject*, int& key, TShiftState) {
        if (key == VK_LEFT || key == VK_RIGHT) key = 0;
      };
    }
    if (row && row->ctrlWheel) {
      s->OnMouseWheelDown = [this](QObject* sender, TShiftState shift, const QPoint&, bool& handled) {
        // SliderWheel takes no slider or shift argument and reads both from these fields, so they
        // are set before the call. Its result goes back as handled, and a wheel turn without Ctrl
        // stays unhandled.
        FCurrentSlider = qobject_cast<TspSkinSlider*>(sender);
        FWheelShift = shift;
        handled = SliderWheel(0);
      };
      s->OnMouseWheelUp = [this](QObject* sender, TShiftState shift, const QPoint&, bool& handled) {
        FCurrentSlider = qobject_cast<TspSkinSlider*>(sender);
        FWheelShift = shift;
        handled = SliderWheel(1);
      };
    }
  }
  // The vignette edits share the level handlers with the brush's.
  for (TspSkinNumericEdit* e : {eAmount, eMidpoint, eRoundness, eFeather}) {
    // Runs after the loop above because it replaces the exit and key handlers that loop gave these
    // four boxes; their mouse handler stays.
    if (!e) continue;
    e->OnExit = [this](QObject* sender) { LevelEditExit(sender); };
    e->OnKeyPress = [this](QObject* sender, QChar& key) { LevelEditKeyPress(sender, key); };
  }
}

TspSkinSlider* TViewEditForm::SliderOfTag(int tag) const {
  for (const auto& [slider, edit] : FAdjustmentPairs)
    if (slider->Tag == tag) return slider;
  return nullptr;
}

// Knows the adjustment pairs only. For a brush slider it returns null, which is why
// LevelEditKeyPress sets the current pair itself.
TspSkinNumericEdit* TViewEditForm::EditOfSlider(const TspSkinSlider* slider) const {
  for (const auto& [s, edit] : FAdjustmentPairs)
    if (s == slider) return edit;
  return nullptr;
}

void TViewEditForm::SendBackground(int value, int parameterId) {
  if (frameImageViewer) frameImageViewer->SetCommandParameter(QVariant(value), parameterId, 0);
}

// The current pair must be set first, as SliderChanged works on it. The four sliders compared here
// are those with an automatic value, whose skin depends on the new position.
void TViewEditForm::AdjustmentSliderChange(TspSkinSlider* slider) {
  FCurrentSlider = slider;
  FCurrentEdit = EditOfSlider(slider);
  SliderChanged();
  if (slider == slBrightness || slider == slContrast || slider == slExposure || slider == slSaturation)
    ChooseAutomaticSkin(slider);
}

void TViewEditForm::SliderChanged() {
  if (!FCurrentEdit || !FCurrentSlider) return;
  const AdjustmentSliderRow* row = AdjustmentSliderTable::ByTag(FCurrentSlider->Tag);
  const int position = FCurrentSlider->Value();
  // The pick area goes by FLoadingPickArea instead of FSlidersFromEditor. Positions 1 to 5 are
  // sent as the odd sizes 1, 3, 5, 7 and 9.
  if (FCurrentSlider == slPickArea) {
    // The reload puts the pick area back to its start without telling the editor: that would be a change of the
    // picture's edit nobody made. The dropper sends it when it goes down.
    if (!FLoadingPickArea) SendBackground(2 * position - 1, FCurrentSlider->Tag);
  } else if (!FSlidersFromEditor) {
    // A value that came from the editor is not returned to it: that would count as a new change of
    // the picture.
    SendBackground(position, FCurrentSlider->Tag);
  }
  // The move came from a typed number, which the box already shows. Writing it again from the
  // rounded position could alter what the user typed; EditChanged clears the preset selection in
  // this case.
  if (FEditToSlider) {
    FEditToSlider = false;
    return;
  }
  if (row) WriteNumber(FCurrentEdit, SliderEditRules::EditValue(row->scale, position, FCurrentSlider->MaxValue()));
  FCurrentSlider->update();
  FCurrentEdit->update();
  // While a preset is being applied its own slider moves must not deselect it.
  if (!FApplyingPreset) ClearPresetSelection();
}

void TViewEditForm::EditChanged() {
  if (!FCurrentEdit || !FCurrentSlider) return;
  // The full value the typed number is measured against: 100 for boxes that show percent, 4 for
  // exposure, whose box runs from -4 to 4, and the slider's own maximum for the two brush boxes
  // that hold the raw position.
  int scale = 100;
  if (FCurrentSlider == slExposure)
    scale = 4;
  else if (FCurrentSlider == slBrushContrast || FCurrentSlider == slBrushBrightness)
    scale = FCurrentSlider->MaxValue();
  const SliderEditRules::Typed typed = SliderEditRules::FromTyped(FCurrentEdit->Value(), scale,
                                                                  FCurrentSlider->MinValue(),
                                                                  FCurrentSlider->MaxValue());
  // Set only when the box has to show another number than the typed one.
  if (typed.rewrite) WriteNumber(FCurrentEdit, *typed.rewrite);
  FEditToSlider = true;
  // After a reload the typed number does not move the slider until a mouse press, a Ctrl wheel
  // turn or an arrow step has cleared FSlidersFromEditor.
  if (!FSlidersFromEditor) FCurrentSlider->SetValue(typed.position);
  // SliderChanged clears the flag too, but it does not run when the slider already stood at this
  // position. Left set, the flag would keep the next drag from updating the box.
  FEditToSlider = false;
  if (!FApplyingPreset) ClearPresetSelection();
}

// Acts on Enter (13) alone. The slider is cleared before the search, so a box outside the pairs
// makes EditChanged return at once instead of moving the slider used before.
void TViewEditForm::AdjustmentEditKeyPress(TspSkinNumericEdit* edit, QChar& Key) {
  if (Key != QChar(13)) return;
  FCurrentEdit = edit;
  FCurrentSlider = nullptr;
  for (const auto& [slider, e] : FAdjustmentPairs)
    if (e == edit) FCurrentSlider = slider;
  EditChanged();
}

void TViewEditForm::ePickAreaKeyPress(QObject*, QChar& Key) {
  if (Key != QChar(13) || !slPickArea || !ePickArea) return;
  // The reverse of 2 * position - 1: a typed 5 gives 3 and 9 gives 5. An even 4 gives 2.5, cut to
  // 2, which stands for size 3.
  slPickArea->SetValue(int(std::trunc((ePickArea->Value() + 1) * 0.5)));
}

// Leaving a box does not apply its number, which takes Enter. The row's exit rule compares the box
// with the slider and may put a number back into the box; the slider never moves here. The row is
// found by the object name given while building.
void TViewEditForm::AdjustmentEditExit(TspSkinNumericEdit* edit) {
  const AdjustmentSliderRow* row = AdjustmentSliderTable::ByEdit(edit->objectName());
  TspSkinSlider* slider = row ? SliderOfTag(row->tag) : nullptr;
  if (!slider) return;
  const std::optional<double> written =
      SliderEditRules::ExitValue(row->exitRule, slider->Value(), slider->MaxValue(), edit->Value());
  if (written) WriteNumber(edit, *written);
}

// The level edits of the brush and the vignettes: brightness and contrast of the brush compare the raw position,
// the others the percent of the maximum.
void TViewEditForm::LevelEditExit(QObject* Sender) {
  auto* edit = qobject_cast<TspSkinNumericEdit*>(Sender);
  TspSkinSlider* slider = LevelSliderOf(edit);
  if (!edit || !slider) return;
  const bool raw = slider == slBrushBrightness || slider == slBrushContrast;
  const int a = raw ? slider->Value() : SliderEditRules::Percent(slider->Value(), slider->MaxValue());
  const std::optional<double> written = SliderEditRules::OneStepExit(a, int(edit->Value()));
  if (written) WriteNumber(edit, *written);
}

void TViewEditForm::LevelEditKeyPress(QObject* Sender, QChar& Key) {
  if (Key != QChar(13)) return;
  auto* edit = qobject_cast<TspSkinNumericEdit*>(Sender);
  TspSkinSlider* slider = LevelSliderOf(edit);
  if (!slider) return;
  FEditToSlider = true;
  // EditChanged works on the current pair, so both fields are set before it is called.
  FCurrentSlider = slider;
  FCurrentEdit = edit;
  EditChanged();
}

TspSkinSlider* TViewEditForm::LevelSliderOf(const QObject* edit) const {
  const QPair<TspSkinNumericEdit*, TspSkinSlider*> pairs[] = {
      {eBrushBrightness, slBrushBrightness}, {eBrushContrast, slBrushContrast},
      {eBrushBlur, slBrushBlur},             {eBrushSharpen, slBrushSharpen},
      {eBrushSaturation, slBrushSaturation}, {eAmount, slAmount},
      {eMidpoint, slMidpoint},               {eRoundness, slRoundness},
      {eFeather, slFeather},
  };
  // A box that was not built is null in this list; without the first test a null argument would
  // match it.
  for (const auto& [e, s] : pairs)
    if (e && e == edit) return s;
  return nullptr;
}

void TViewEditForm::AdjustControlMouseDown(QObject*) { FSlidersFromEditor = false; }

// Direction 0 lowers and any other raises, by 2 positions: from 40 to 38 or to 42. False leaves
// the wheel turn to others, such as a scrolling panel.
bool TViewEditForm::SliderWheel(int direction) {
  // Ctrl counts when either the event or the keyboard state reports it. The stored shift state is
  // then cleared, so it cannot serve a later turn.
  const bool ctrl = (FWheelShift & ssCtrl) || (QApplication::keyboardModifiers() & Qt::ControlModifier);
  FWheelShift = 0;
  if (!ctrl || !FCurrentSlider) return false;
  FSlidersFromEditor = false;
  FCurrentSlider->SetValue(FCurrentSlider->Value() + (direction == 0 ? -2 : 2));
  return true;
}

// Moves the slider that has the focus, down for direction 0 and up for 1. True tells the caller
// that the key was used, false that it may go elsewhere.
bool TViewEditForm::StepFocusedSlider(int direction) {
  QWidget* active = QApplication::focusWidget();
  TspSkinnable* skinnable = active ? TspSkinnable::Of(active) : nullptr;
  if (!skinnable) return false;
  FSlidersFromEditor = false;
  const int tag = skinnable->Tag;
  // Controls with this tag use up the arrow without moving anything.
  if (tag == AdjustmentSliderTable::kSwallowedArrowTag) return true;
  TspSkinSlider* slider = nullptr;
  int step = 0;
  if (const AdjustmentSliderRow* row = AdjustmentSliderTable::ByTag(tag); row && row->arrowStep > 0) {
    slider = SliderOfTag(tag);
    step = row->arrowStep;
  } else {
    // The tool sliders are not among the adjustment pairs, so they are found by object name, and
    // they move by 1.
    for (const AdjustmentSliderTable::ToolStep& tool : AdjustmentSliderTable::ToolSteps())
      if (tool.tag == tag) slider = findChild<TspSkinSlider*>(QLatin1String(tool.slider));
    step = 1;
  }
  if (!slider) return false;
  if (direction == 0) slider->SetValue(slider->Value() - step);
  if (direction == 1) slider->SetValue(slider->Value() + step);
  return true;
}

// Shows by its skin whether a slider stands at the automatic value: with an automatic exposure of
// 30, position 30 gets the automatic skin and 31 the plain one. Rows without an automatic skin are
// left alone.
void TViewEditForm::ChooseAutomaticSkin(TspSkinSlider* slider, bool requireRange) {
  const AdjustmentSliderRow* row = slider ? AdjustmentSliderTable::ByTag(slider->Tag) : nullptr;
  if (!row || !row->automaticSkin[0]) return;
  // Stands for "no automatic value"; LoadSlidersFromEditor resets the four fields to the same
  // number.
  int automatic = 500;
  if (slider == slExposure) automatic = FAutoExposure;
  if (slider == slSaturation) automatic = FAutoSaturation;
  if (slider == slBrightness) automatic = FAutoBrightness;
  if (slider == slContrast) automatic = FAutoContrast;
  // With requireRange the slider's maximum must also reach the automatic value, which matters
  // after a reload has changed the ranges.
  const bool atAutomatic = slider->Value() == automatic && (!requireRange || slider->MaxValue() >= automatic);
  const QString skin = QLatin1String(atAutomatic ? row->automaticSkin : row->skin);
  if (slider->SkinDataName() != skin) slider->SetSkinDataName(skin);
}

void TViewEditForm::ClearPresetSelection() {
  if (oxbPresetsCollection)
    if (OxbSelectedItems* selected = oxbPresetsCollection->GetSelectedItems()) selected->Clear();
  if (oxbsvPresets)
    if (OxbSelectedItems* selected = oxbsvPresets->GetSelectedItems()) selected->SetFocusedItemIndex(-1);
}

void TViewEditForm::LoadSlidersFromEditor() {
  // Automatic values belong to the edit state shown before, so they are forgotten before the
  // sliders are set again.
  FAutoExposure = FAutoSaturation = FAutoBrightness = FAutoContrast = 500;
  // Raised before the first slider moves and still up on return: the sliders show the editor's
  // values until the user touches one.
  FSlidersFromEditor = true;
  for (int id : AdjustmentSliderTable::ReloadOrder()) {
    TspSkinSlider* slider = SliderOfTag(id);
    const AdjustmentSliderRow* row = AdjustmentSliderTable::ByTag(id);
    if (!slider || !row) continue;
    // The slider's own state is the starting value, so without a viewer it keeps its position and
    // range.
    QVariant value = slider->Value(), maximum = slider->MaxValue(), minimum = slider->MinValue();
    if (frameImageViewer) frameImageViewer->GetCommandParameter(value, maximum, minimum, id, 0);
    const SliderEditRules::Range range =
        SliderEditRules::SliderRange(row->halvedRange, minimum.toInt(), maximum.toInt(), value.toInt());
    // Range before position, since the new value may lie outside the old range.
    slider->SetMaxValue(range.maximum);
    slider->SetMinValue(range.minimum);
    slider->SetValue(value.toInt());
    // A new range shows the same position as another percent without a change event.
    WriteNumber(EditOfSlider(slider), SliderEditRules::EditValue(row->scale, slider->Value(), slider->MaxValue()));
  }
  EnableCropCancel(false);
  ClearPresetSelection();
  const bool undo = frameImageViewer && frameImageViewer->GetUndoDepth() > 0;
  const bool redo = frameImageViewer && frameImageViewer->GetRedoDepth() > 0;
  if (actUndo) actUndo->setEnabled(undo);
  if (sbUndo) sbUndo->setEnabled(undo);
  if (actRedo) actRedo->setEnabled(redo);
  if (sbRedo) sbRedo->setEnabled(redo);
  if (frameImageViewer) frameImageViewer->SetBeforeFromEditor(false);
  if (slPickArea) {
    FLoadingPickArea = true;
    // Position 3 is size 5. The box is written separately below because a slider already at 3
    // brings no change event.
    slPickArea->SetValue(3);
    FLoadingPickArea = false;
    if (ePickArea) WriteNumber(ePickArea, 5);
  }
  // Comes last, as the comparison needs the final positions and ranges.
  for (TspSkinSlider* slider : {slExposure, slSaturation, slBrightness, slContrast}) ChooseAutomaticSkin(slider, true);
}

// Takes over a parameter that the editor changed by itself. The editor reports one name and value,
// so a partner value, such as contrast beside brightness or tint beside temperature, is read
// separately.
void TViewEditForm::frameImageViewerParamChange(QObject*) {
  if (!frameImageViewer) return;
  const CommandManagerNamespace::CommandManager* names = frameImageViewer->GetCommandManager();
  const QString name = frameImageViewer->FLastParamName;
  const int value = frameImageViewer->FLastParamValue;
  // The report carries a name, not a number, so each known number is turned into its name for the
  // comparison; an empty name matches none.
  auto is = [&](int id) { return !name.isEmpty() && name == names->GetParameterName(id); };
  auto readBackground = [this](int id, int fallback) {
    QVariant v = fallback, mx, mn;
    frameImageViewer->GetCommandParameter(v, mx, mn, id, 0);
    return v.toInt();
  };
  if (is(29)) {
    FSlidersFromEditor = true;
    // The automatic value is read back from the slider rather than taken from the report, so it is
    // the position the slider really took and can be compared with later ones.
    if (slExposure) slExposure->SetValue(value), FAutoExposure = slExposure->Value();
  } else if (is(22)) {
    FSlidersFromEditor = true;
    if (slSaturation) slSaturation->SetValue(value), FAutoSaturation = slSaturation->Value();
  } else if (is(14)) {
    FSlidersFromEditor = true;
    if (slBrightness) slBrightness->SetValue(value), FAutoBrightness = slBrightness->Value();
    if (slContrast) {
      slContrast->SetValue(readBackground(15, slContrast->Value()));
      FAutoContrast = slContrast->Value();
    }
  } else if (is(68)) {
    QVariant y = 0, mx, mn;
    frameImageViewer->GetCommandParameter(y, mx, mn, 69, 1);
    const bool inches = FPrintUnit == QLatin1String("inches");
    // Millimetres to inches: 100 becomes about 3.937. Any other unit shows the value as it comes.
    const double factor = inches ? 0.0393700787 : 1.0;
    if (eLeft) WriteNumber(eLeft, value * factor);
    if (eTop) WriteNumber(eTop, y.toDouble() * factor);
  } else if (is(24)) {
    // Raised just for these two moves and lowered again below, so numbers typed afterwards reach
    // the editor without a mouse press first.
    FSlidersFromEditor = true;
    if (slTemperature) slTemperature->SetValue(value);
    if (slTint) slTint->SetValue(readBackground(58, slTint->Value()));
    FSlidersFromEditor = false;
  }
}

// The crop buttons get back what they had before they went off, once. Enabling what was on already (every refresh
// of the window, every idle editor does) gave back stale states or enabled both, so Cancel came on again after
// Apply with nothing to cancel; disabling twice kept the disabled states.
void TViewEditForm::HoldCropButtons(bool on, bool applyWasEnabled, bool cancelWasEnabled) {
  // Off twice and then on, starting with Apply enabled: the first call saves true, the second
  // arrives with false because the button is already off and is ignored, and the third gives true
  // back.
  if (!on && !FCropButtonsHeld) {
    FSavedApplyCropEnabled = applyWasEnabled;
    FSavedCropCancelEnabled = cancelWasEnabled;
    FCropButtonsHeld = true;
  }
  // Remembered before the flag is cleared, since the lines below choose between the saved and the
  // passed states by it.
  const bool held = FCropButtonsHeld;
  if (on) FCropButtonsHeld = false;
  if (sbApplyCrop) sbApplyCrop->setEnabled(on && (held ? FSavedApplyCropEnabled : applyWasEnabled));
  if (sbCropCancel) sbCropCancel->setEnabled(on && (held ? FSavedCropCancelEnabled : cancelWasEnabled));
}

void TViewEditForm::EnableAdjustments(bool on) {
  // The crop buttons stand in the crop panel, whose children all take the state below; theirs is kept apart.
  const bool applyWasEnabled = sbApplyCrop && sbApplyCrop->isEnabled();
  // Both states have to be read before the panel loop below, which overwrites them.
  const bool cancelWasEnabled = sbCropCancel && sbCropCancel->isEnabled();
  for (QWidget* rollout : std::initializer_list<QWidget*>{roBrightnessContrast, roToneCorrections, roColorBalance,
                                                          roDetail, roSmartCorrections, roVignettes, roWhiteBalance,
                                                          roPresets})
    SetChildrenEnabled(rollout, on);
  // The loop above switched every child of the rollouts alike, the pick area pair included, so
  // that pair is set again by the dropper's state.
  const bool pickArea = on && ToneDropperDown();
  if (slPickArea) slPickArea->setEnabled(pickArea);
  if (ePickArea) ePickArea->setEnabled(pickArea);
  for (QWidget* button : std::initializer_list<QWidget*>{sbRedEye, sbRetouche, sbBrush, sbCrop})
    if (button) button->setEnabled(on);
  for (QWidget* panel : std::initializer_list<QWidget*>{pnlRedEye, pnlRetouche, pnlBrush, pnlCrop})
    SetChildrenEnabled(panel, on);
  // Has to follow the panel loop, which has just given both crop buttons the general state.
  HoldCropButtons(on, applyWasEnabled, cancelWasEnabled);
  SetChildrenEnabled(frameWatermark, on);
  EnableEditZoom(on);
  // The print rollouts keep the edits that Center image and Scaled to fit media lock.
  EnablePrintControls(on);
}
