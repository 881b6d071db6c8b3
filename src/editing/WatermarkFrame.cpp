/*
 * Builds the panel on which a text and an image watermark are set up, and turns its controls into
 * settings that FModel saves and loads. The constructor creates the controls, then captions them
 * and ties the number fields to the sliders and regulators they mirror. A change runs from a
 * control's handler to RaiseTextChange or RaiseImageChange, which tell the listener unless
 * FHeldEvents is above zero, as it is while a file is being applied. Colours take a second path as
 * well: their handlers write them straight into the model's text effect. Handlers may set other
 * controls and so set off further handlers, which is why the order of the calls matters in
 * loading, resetting and choosing a picture.
 */
#include "editing/WatermarkFrame.h"

#include "controls/TSkinData.h"
#include "dialogs/TFormMessageDlg.h"
#include "platform/i18n/TsiLang.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinCheckRadioBox.h"
#include "platform/skin/TspSkinColorButton.h"
#include "platform/skin/TspSkinColorDialog.h"
#include "platform/skin/TspSkinColors.h"
#include "platform/skin/TspSkinComboBox.h"
#include "platform/skin/TspSkinEdit.h"
#include "platform/skin/TspSkinFrameRegulator.h"
#include "platform/skin/TspSkinNumericEdit.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinSlider.h"
#include "platform/skin/TspSkinSpeedButton.h"
#include "platform/skin/TspSkinStdLabel.h"
#include "shell/DialogSizeMemory.h"
#include "shell/TLanguageData.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Gives null while there is no SkinData. Named passes that null on to the control, and
// RunPictureDialog tests for it before it takes any colours.
TspSkinData* GlobalSkin() { return SkinData ? SkinData->GlobalSkinData : nullptr; }

constexpr int kFieldWidth = 38;
constexpr int kRegulatorSide = 36;
constexpr int kStyleButtonSide = 24;
constexpr int kChangePathWidth = 64;

// The object name is more than a label: ApplyTexts builds the key of a control's caption from it.
// Renaming a control that has a caption therefore means renaming its key in EnglishTexts too.
template <class Control>
Control* Named(Control* control, const char* name) {
  control->setObjectName(QLatin1String(name));
  control->SetSkinData(GlobalSkin());
  return control;
}

TspSkinPanel* MakePanel(QWidget* parent, const char* name) {
  auto* panel = Named(new TspSkinPanel(parent), name);
  panel->SetBorderStyle(bvNone);
  return panel;
}

TspSkinStdLabel* MakeLabel(QWidget* parent, const char* name) { return Named(new TspSkinStdLabel(parent), name); }

// The radio look and behaviour are both switched by the flag. The two fill boxes are still set as
// a pair by the code that changes them, one on and the other off.
TspSkinCheckRadioBox* MakeCheck(QWidget* parent, const char* name, bool radio = false) {
  auto* box = Named(new TspSkinCheckRadioBox(parent), name);
  box->SetRadio(radio);
  if (radio) box->SetSkinDataName(QStringLiteral("radiobox"));
  return box;
}

// The value goes in after the range that has to hold it. Callers attach OnChange later, so this
// first value runs no handler of the panel.
TspSkinSlider* MakeSlider(QWidget* parent, const char* name, int maximum, int value) {
  auto* slider = Named(new TspSkinSlider(parent), name);
  slider->SetMinValue(0);
  slider->SetMaxValue(maximum);
  slider->SetValue(value);
  slider->setMinimumWidth(60);
  return slider;
}

// Whole numbers of up to four digits, centred, without arrow-key stepping.
TspSkinNumericEdit* MakeNumber(QWidget* parent, const char* name, int maximum, int value) {
  auto* field = Named(new TspSkinNumericEdit(parent), name);
  field->SetValueType(vtInteger);
  field->SetMinValue(0);
  field->SetMaxValue(maximum);
  field->SetSupportUpDownKeys(false);
  field->SetMaxLength(4);
  field->setAlignment(Qt::AlignCenter);
  field->setFixedWidth(kFieldWidth);
  field->SetValue(value);
  return field;
}

TspSkinSpeedButton* MakeSpeedButton(QWidget* parent, const char* name) {
  auto* button = Named(new TspSkinSpeedButton(parent), name);
  button->SetUseSkinSize(false);
  button->setFixedHeight(22);
  return button;
}

TspSkinColorButton* MakeColorButton(QWidget* parent, const char* name) {
  auto* button = Named(new TspSkinColorButton(parent), name);
  button->SetUseSkinSize(false);
  button->setFixedSize(34, 22);
  return button;
}

// There are 36 positions, 0 to 35, and one step stands for ten degrees. The last one is 35 * 10 =
// 350, which is why the angle fields are made with a maximum of 350.
TspSkinFrameRegulator* MakeRegulator(QWidget* parent, const char* name) {
  auto* regulator = Named(new TspSkinFrameRegulator(parent), name);
  regulator->SetRange(0, 35);
  regulator->setFixedSize(kRegulatorSide, kRegulatorSide);
  return regulator;
}

// The style buttons' pictures: a letter in the style it switches on.
QImage StyleGlyph(const QString& letter, void (*style)(QFont&)) {
  QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // The size is given in pixels, not points, so the letter fits the 14-pixel image whatever the
  // screen's resolution.
  QFont font(QStringLiteral("Times New Roman"));
  font.setPixelSize(13);
  // The style has to be applied before setFont below, because the painter keeps its own copy of
  // the font.
  style(font);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font);
  painter.setPen(QColor(230, 230, 230));
  painter.drawText(image.rect(), Qt::AlignCenter, letter);
  return image;
}

// The family names the font box offers: scalable fonts only, sorted without regard to case.
QStringList ScalableFontFamilies() {
  QStringList families;
  for (const QString& family : QFontDatabase::families()) {
    // Private families are those the system keeps for its own interface; Qt lists them, but they
    // are not meant to be offered to a user.
    if (!QFontDatabase::isScalable(family) || QFontDatabase::isPrivateFamily(family)) continue;
    // A family that several foundries make is listed once per foundry, as "Name [Foundry]": one entry does.
    const qsizetype foundry = family.indexOf(QLatin1String(" ["));
    // "Courier [Abc]" has " [" at index 7 and is cut to "Courier". The test is for more than 0, so
    // a name that began with the bracket would stay whole and not become empty.
    families.append(foundry > 0 ? family.left(foundry) : family);
  }
  // The order ignores case but removeDuplicates does not: "Arial" twice becomes one entry, while
  // "Arial" and "ARIAL" would both stay. It keeps the first of equal names and the order of the
  // rest, so the list is still sorted afterwards.
  std::sort(families.begin(), families.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  families.removeDuplicates();
  return families;
}

// Column 1 takes all the spare width, so the sliders and boxes placed there grow with the panel
// while the labels in column 0 and the number fields in column 2 keep their size.
QGridLayout* Grid(QWidget* page) {
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  grid->setColumnStretch(1, 1);
  return grid;
}

}  // namespace

// A number field with the control it mirrors: Enter sends the typed value there, leaving takes the control's value
// back. A regulator's field shows ten degrees per step.
struct TWatermark::NumberField {
  TspSkinNumericEdit* Field;
  // Each row of the table in WireNumberFields sets exactly one of Slider and Regulator.
  // eOpacityExit depends on it: with no slider it uses the regulator without testing it.
  TspSkinSlider* Slider;
  TspSkinFrameRegulator* Regulator;
  // Raised after Enter has moved the value, beside what the control's own change does.
  void (TWatermark::*AfterEnter)();
};

// The ".Caption" keys are an object name plus that ending, the form in which ApplyTexts asks for
// them. IDS_0 belongs to no control; btnChangePathClick fetches it by its key for a message.
QHash<QString, QString> TWatermark::EnglishTexts() {
  return {
      {"IDS_0", "The filepath is incorrect"},
      {"cbAddText.Caption", "Add Text:"},
      {"lbOpacity.Caption", "Opacity"},
      {"sbFont.Caption", "Font"},
      {"sbColor.Caption", "Color"},
      {"sbShadow.Caption", "Shadow"},
      {"sbStroke.Caption", "Stroke"},
      {"lbFontName.Caption", "Text"},
      {"lbFontStyle.Caption", "Style"},
      {"rbColor.Caption", "Color"},
      {"rbGradient.Caption", "Gradient"},
      {"lbColorAngle.Caption", "Angle"},
      {"cbShadowEnabled.Caption", "Enabled"},
      {"lbShadowDistance.Caption", "Distance"},
      {"lbShadowSoftness.Caption", "Softness"},
      {"lbShadowOpacity.Caption", "Opacity"},
      {"lbShadowAngle.Caption", "Angle"},
      {"cbStrokeEnabled.Caption", "Enabled"},
      {"lbStrokeColor.Caption", "Color"},
      {"lbStrokeThickness.Caption", "Thickness"},
      {"cbAddImage.Caption", "Add Image:"},
      {"btnChangePath.Caption", "Browse"},
      {"cbOriginalSize.Caption", "Keep original proportions"},
      {"lbImageOpacity.Caption", "Opacity"},
  };
}

// The list is built at the first call and lives as long as the program, so the reference stays
// valid. It decides what the file dialog shows; whether a chosen file is accepted is decided by
// FSupportedExtensions. The two lists are separate, so a new format has to be added to both.
const std::vector<TWatermark::FilterEntry>& TWatermark::PictureFilter() {
  static const std::vector<FilterEntry> filter = {
      {"All Supported Images",
       "*.bmp;*.ico;*.wmf;*.emf;*.jpg;*.jpeg;*.gif;*.png;*.tif;*.tiff;*.pcx;*.tga;*.ras;*.webp;*.heic;*.heif;*.avif;"
       "*.crw;*.cr2;*.raf;*.dng;*.mef;*.nef;*.orf;*.arw"},
      {"BMP (standard Windows Bitmap file format) ", "*.bmp"},
      {"ICO (standard Windows Icon file format)", "*.ico"},
      {"WMF (standard Windows Metafile format)", "*.wmf"},
      {"EMF (Enchanced Windows Metafile format)", "*.emf"},
      {"JPEG (Joint Photographic Expert Group file format)", "*.jpg;*.jpeg"},
      {"GIF (Graphics Interchange file format)", "*.gif"},
      {"PNG ( Portable Network Graphics File format)", "*.png"},
      {"TIFF (Tagged-Image file format)", "*.tiff"},
      {"PCX (ZSoft Painbrush file format)", "*.pcx"},
      {"TGA (Truevision Targa file format)", "*.tga"},
      {"RAS (Sun Raster Image file format)", "*.ras"},
      {"WebP (Web Picture file format)", "*.webp"},
      {"HEIF (High Efficiency Image File format: HEIC, AVIF)", "*.heic;*.heif;*.avif"},
      {"RAW", "*.crw;*.cr2;*.raf;*.dng;*.mef;*.nef;*.orf;*.arw"},
  };
  return filter;
}

QStringList TWatermark::PictureNameFilters() {
  QStringList filters;
  for (const FilterEntry& entry : PictureFilter())
    filters.append(QStringLiteral("%1 (%2)").arg(entry.Label, QString(entry.Masks).replace(u';', u' ')));
  return filters;
}

// The order of the build calls counts. BuildTextPanel creates the panel, opacity row and page
// buttons that BuildPages lays out. ApplyTexts and WireNumberFields reach for controls of all
// three builders, so they come after them.
TWatermark::TWatermark(QWidget* owner)
    : QFrame(owner),
      ColorDlg(new TspSkinColorDialog(this)),
      siLang1(new TsiLang(QStringLiteral("TWatermark"), EnglishTexts(),
                          LanguageData ? LanguageData->LangDispatcher : nullptr, this)),
      FSupportedExtensions({".jpg", ".jpeg", ".gif", ".bmp", ".png", ".ico", ".wmf", ".emf", ".tif", ".tiff", ".ras",
                            ".pcx", ".tga", ".webp", ".heic", ".heif", ".avif", ".crw", ".cr2", ".raf", ".dng", ".mef",
                            ".nef", ".pef", ".orf", ".arw", ".raw", ".sr2", ".rw2", ".dcr", ".kdc", ".bay", ".3fr",
                            ".rwl", ".mrw", ".x3f", ".erf"}) {
  setObjectName(QStringLiteral("Watermark"));
  ColorDlg->setObjectName(QStringLiteral("ColorDlg"));
  BuildTextPanel();
  BuildPages();
  BuildImagePanel();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(pnlWatermarkSettings);
  layout->addWidget(pnlImageWatermark);
  layout->addStretch();

  FillDefaults();
  ApplyTexts();
  // Passing this as the context ends the connection when the panel is destroyed, so the lambda
  // cannot run on a dead object.
  connect(siLang1, &TsiLang::ChangeLanguage, this, [this] { ApplyTexts(); });
  WireNumberFields();
  // All four pages lie in the same grid cell. Without this first call they would be shown on top
  // of each other.
  ShowPage(sbFont, pnlFont);
  // Both watermarks start off: everything that belongs to them is disabled until its "Add" box is checked.
  for (QWidget* control : pnlWatermarkSettings->findChildren<QWidget*>())
    if (control != cbAddText && !qobject_cast<TspSkinPanel*>(control)) control->setEnabled(false);
  // The "Add Image" box, the path and the browse button are left enabled, so a picture can be
  // chosen while the watermark is off. Choosing one then checks the box.
  for (QWidget* control : {static_cast<QWidget*>(cbOriginalSize), static_cast<QWidget*>(lbImageOpacity),
                           static_cast<QWidget*>(slImageOpacity), static_cast<QWidget*>(eImageOpacity)})
    control->setEnabled(false);
}

// The style letters need four fonts looked up and drawn: done when the panel is first painted, before its buttons
// are, not at every start of the program, which builds the panel folded away.
void TWatermark::paintEvent(QPaintEvent* event) {
  // The flag limits the drawing to the first paint. The lambdas capture nothing, which lets them
  // be passed as the plain function pointer StyleGlyph takes.
  if (!FStyleGlyphsDrawn) {
    FStyleGlyphsDrawn = true;
    sbBold->SetGlyph(StyleGlyph(QStringLiteral("B"), [](QFont& f) { f.setBold(true); }));
    sbItalic->SetGlyph(StyleGlyph(QStringLiteral("I"), [](QFont& f) { f.setItalic(true); }));
    sbUnderline->SetGlyph(StyleGlyph(QStringLiteral("U"), [](QFont& f) { f.setUnderline(true); }));
    sbStrikeOut->SetGlyph(StyleGlyph(QStringLiteral("S"), [](QFont& f) { f.setStrikeOut(true); }));
  }
  QFrame::paintEvent(event);
}

// Defaulted here and not in the class because NumberField gets its members in this file, and
// destroying FNumberFields needs the complete type. The controls are children of the panel, and Qt
// deletes them with it.
TWatermark::~TWatermark() = default;

// The handlers are attached last, after the controls have their first values, so filling them in
// raises no change.
void TWatermark::BuildTextPanel() {
  pnlWatermarkSettings = MakePanel(this, "pnlWatermarkSettings");
  cbAddText = MakeCheck(pnlWatermarkSettings, "cbAddText");
  eText = Named(new TspSkinEdit(pnlWatermarkSettings), "eText");
  // The starting text comes from a default-built settings object, so the panel and the settings
  // share one default.
  eText->SetText(TextWatermarkSettings().text);
  lbOpacity = MakeLabel(pnlWatermarkSettings, "lbOpacity");
  slOpacity = MakeSlider(pnlWatermarkSettings, "slOpacity", 100, 100);
  eOpacity = MakeNumber(pnlWatermarkSettings, "eOpacity", 100, 100);
  sbFont = MakeSpeedButton(pnlWatermarkSettings, "sbFont");
  sbColor = MakeSpeedButton(pnlWatermarkSettings, "sbColor");
  sbShadow = MakeSpeedButton(pnlWatermarkSettings, "sbShadow");
  sbStroke = MakeSpeedButton(pnlWatermarkSettings, "sbStroke");
  // A shared group index makes the page buttons exclude one another. The index 1 is taken by this;
  // the style buttons in BuildPages use 2 to 5.
  for (TspSkinSpeedButton* button : {sbFont, sbColor, sbShadow, sbStroke}) button->SetGroupIndex(1);
  sbFont->SetDown(true);

  cbAddText->OnClick = [this](QObject*) { cbAddTextClick(); };
  eText->OnChange = [this](QObject*) { eTextChange(); };
  slOpacity->OnChange = [this](QObject*) { slOpacityChange(); };
  sbFont->OnClick = [this](QObject*) { sbFontClick(); };
  sbColor->OnClick = [this](QObject*) { sbColorClick(); };
  sbShadow->OnClick = [this](QObject*) { sbShadowClick(); };
  sbStroke->OnClick = [this](QObject*) { sbStrokeClick(); };
}

void TWatermark::BuildPages() {
  // This row and the page buttons' row have no owner until the layout "top" takes them at the end
  // of the method. Their controls are already children of pnlWatermarkSettings.
  auto* opacityRow = new QHBoxLayout;
  opacityRow->addWidget(lbOpacity);
  opacityRow->addWidget(slOpacity, 1);
  opacityRow->addWidget(eOpacity);
  auto* pageButtons = new QHBoxLayout;
  pageButtons->setSpacing(2);
  for (TspSkinSpeedButton* button : {sbFont, sbColor, sbShadow, sbStroke}) pageButtons->addWidget(button, 1);

  pnlFont = MakePanel(pnlWatermarkSettings, "pnlFont");
  lbFontName = MakeLabel(pnlFont, "lbFontName");
  cbFontName = Named(new TspSkinComboBox(pnlFont), "cbFontName");
  cbFontName->SetStyle(spcbEditStyle);
  cbFontName->SetItems(ScalableFontFamilies());
  lbFontStyle = MakeLabel(pnlFont, "lbFontStyle");
  sbBold = MakeSpeedButton(pnlFont, "sbBold");
  sbItalic = MakeSpeedButton(pnlFont, "sbItalic");
  sbUnderline = MakeSpeedButton(pnlFont, "sbUnderline");
  sbStrikeOut = MakeSpeedButton(pnlFont, "sbStrikeOut");
  // Counting starts at 2 because the page buttons are group 1. The loop hands out 2, 3, 4 and 5,
  // so pressing one style button does not release another.
  int group = 2;
  auto* styles = new QHBoxLayout;
  styles->setSpacing(2);
  for (TspSkinSpeedButton* button : {sbBold, sbItalic, sbUnderline, sbStrikeOut}) {
    // Each is a group of its own that may be all up: a toggle.
    button->SetGroupIndex(group++);
    button->SetAllowAllUp(true);
    button->setFixedWidth(kStyleButtonSide);
    button->OnClick = [this](QObject*) { eTextChange(); };
    styles->addWidget(button);
  }
  styles->addStretch();
  auto* font = Grid(pnlFont);
  font->addWidget(lbFontName, 0, 0);
  font->addWidget(cbFontName, 0, 1);
  font->addWidget(lbFontStyle, 1, 0);
  font->addLayout(styles, 1, 1);
  font->setRowStretch(2, 1);
  cbFontName->OnChange = [this](QObject*) { eTextChange(); };
  // This match ignores case. findText gives -1 when the font is not there, and the first family in
  // the sorted list is taken instead. OnChange is already attached, but eTextChange passes nothing
  // on while the text watermark is off.
  const int arial = cbFontName->findText(QStringLiteral("Arial"), Qt::MatchFixedString);
  cbFontName->SetItemIndex(arial >= 0 ? arial : 0);

  pnlColor = MakePanel(pnlWatermarkSettings, "pnlColor");
  rbColor = MakeCheck(pnlColor, "rbColor", true);
  rbGradient = MakeCheck(pnlColor, "rbGradient", true);
  // A solid fill is the starting choice. TextSettings derives the gradient flag from this box
  // alone, so it has to be in step with rbGradient from the start.
  rbColor->SetChecked(true);
  sbWatermarkColor = MakeColorButton(pnlColor, "sbWatermarkColor");
  sbGradient1Color = MakeColorButton(pnlColor, "sbGradient1Color");
  sbGradient2Color = MakeColorButton(pnlColor, "sbGradient2Color");
  lbColorAngle = MakeLabel(pnlColor, "lbColorAngle");
  regAngle = MakeRegulator(pnlColor, "regAngle");
  eColorAngle = MakeNumber(pnlColor, "eColorAngle", 350, 0);
  auto* color = Grid(pnlColor);
  color->addWidget(rbColor, 0, 0);
  color->addWidget(sbWatermarkColor, 0, 1, Qt::AlignLeft);
  color->addWidget(rbGradient, 1, 0);
  auto* gradientColors = new QHBoxLayout;
  gradientColors->addWidget(sbGradient1Color);
  gradientColors->addWidget(sbGradient2Color);
  gradientColors->addStretch();
  color->addLayout(gradientColors, 1, 1);
  auto* angle = new QHBoxLayout;
  angle->addWidget(regAngle);
  angle->addWidget(eColorAngle);
  angle->addStretch();
  color->addWidget(lbColorAngle, 2, 0);
  color->addLayout(angle, 2, 1);
  color->setRowStretch(3, 1);
  rbColor->OnClick = [this](QObject*) { rbColorClick(); };
  rbGradient->OnClick = [this](QObject*) { rbGradientClick(); };
  regAngle->OnChange = [this](QObject*) { regAngleChange(); };
  sbWatermarkColor->OnChangeColor = [this](QObject*) { sbWatermarkColorChangeColor(); };
  sbGradient1Color->OnChangeColor = [this](QObject*) { sbGradient1ColorChangeColor(); };
  sbGradient2Color->OnChangeColor = [this](QObject*) { sbGradient2ColorChangeColor(); };

  pnlShadow = MakePanel(pnlWatermarkSettings, "pnlShadow");
  cbShadowEnabled = MakeCheck(pnlShadow, "cbShadowEnabled");
  lbShadowDistance = MakeLabel(pnlShadow, "lbShadowDistance");
  slShadowDistance = MakeSlider(pnlShadow, "slShadowDistance", 50, 0);
  eShadowDistance = MakeNumber(pnlShadow, "eShadowDistance", 100, 0);
  lbShadowSoftness = MakeLabel(pnlShadow, "lbShadowSoftness");
  slShadowSoftness = MakeSlider(pnlShadow, "slShadowSoftness", 100, 0);
  eShadowSoftness = MakeNumber(pnlShadow, "eShadowSoftness", 100, 0);
  lbShadowOpacity = MakeLabel(pnlShadow, "lbShadowOpacity");
  slShadowOpacity = MakeSlider(pnlShadow, "slShadowOpacity", 100, 100);
  eShadowOpacity = MakeNumber(pnlShadow, "eShadowOpacity", 100, 100);
  lbShadowAngle = MakeLabel(pnlShadow, "lbShadowAngle");
  regShadowAngle = MakeRegulator(pnlShadow, "regShadowAngle");
  eShadowAngle = MakeNumber(pnlShadow, "eShadowAngle", 350, 0);
  auto* shadow = Grid(pnlShadow);
  shadow->addWidget(cbShadowEnabled, 0, 0, 1, 3);
  // One table keeps each label, slider and number field together, so the loop can give the three
  // the same grid row.
  const std::tuple<TspSkinStdLabel*, TspSkinSlider*, TspSkinNumericEdit*> rows[] = {
      {lbShadowDistance, slShadowDistance, eShadowDistance},
      {lbShadowSoftness, slShadowSoftness, eShadowSoftness},
      {lbShadowOpacity, slShadowOpacity, eShadowOpacity}};
  // Row 0 holds the check box. The loop fills rows 1 to 3 and leaves row at 4 for the angle; the
  // stretch then goes to row 5 and pushes everything up.
  int row = 1;
  for (const auto& [label, slider, field] : rows) {
    shadow->addWidget(label, row, 0);
    shadow->addWidget(slider, row, 1);
    shadow->addWidget(field, row, 2);
    ++row;
  }
  shadow->addWidget(lbShadowAngle, row, 0);
  shadow->addWidget(regShadowAngle, row, 1, Qt::AlignLeft);
  shadow->addWidget(eShadowAngle, row, 2);
  shadow->setRowStretch(row + 1, 1);
  cbShadowEnabled->OnClick = [this](QObject*) { eTextChange(); };
  slShadowDistance->OnChange = [this](QObject*) { slShadowDistanceChange(); };
  slShadowSoftness->OnChange = [this](QObject*) { slShadowSoftnessChange(); };
  slShadowOpacity->OnChange = [this](QObject*) { slShadowOpacityChange(); };
  regShadowAngle->OnChange = [this](QObject*) { regShadowAngleChange(); };

  pnlStroke = MakePanel(pnlWatermarkSettings, "pnlStroke");
  cbStrokeEnabled = MakeCheck(pnlStroke, "cbStrokeEnabled");
  lbStrokeColor = MakeLabel(pnlStroke, "lbStrokeColor");
  sbStrokeColor = MakeColorButton(pnlStroke, "sbStrokeColor");
  lbStrokeThickness = MakeLabel(pnlStroke, "lbStrokeThickness");
  slThickness = MakeSlider(pnlStroke, "slThickness", 100, 0);
  eThickness = MakeNumber(pnlStroke, "eThickness", 100, 0);
  auto* stroke = Grid(pnlStroke);
  stroke->addWidget(cbStrokeEnabled, 0, 0, 1, 3);
  stroke->addWidget(lbStrokeColor, 1, 0);
  stroke->addWidget(sbStrokeColor, 1, 1, Qt::AlignLeft);
  stroke->addWidget(lbStrokeThickness, 2, 0);
  stroke->addWidget(slThickness, 2, 1);
  stroke->addWidget(eThickness, 2, 2);
  stroke->setRowStretch(3, 1);
  cbStrokeEnabled->OnClick = [this](QObject*) { eTextChange(); };
  slThickness->OnChange = [this](QObject*) { slThicknessChange(); };
  sbStrokeColor->OnChangeColor = [this](QObject*) { sbStrokeColorChangeColor(); };

  // The four colour buttons share one click handler, so each lambda captures its own button. A
  // click only chooses the colour; what the colour does is left to the button's OnChangeColor.
  for (TspSkinColorButton* button : {sbWatermarkColor, sbGradient1Color, sbGradient2Color, sbStrokeColor})
    button->OnClick = [this, button](QObject*) { sbStrokeColorClick(button); };

  // The pages share one place under the page buttons; the tallest sets its height.
  auto* pages = new QGridLayout;
  for (TspSkinPanel* page : {pnlFont, pnlColor, pnlShadow, pnlStroke}) pages->addWidget(page, 0, 0);
  // A layout ignores hidden widgets, so without this minimum the panel would change height with
  // the page shown. pnlShadow has five rows, more than the other pages, and its layout must be
  // filled before its size is asked for.
  pages->setRowMinimumHeight(0, pnlShadow->sizeHint().height());
  auto* top = new QVBoxLayout(pnlWatermarkSettings);
  top->setContentsMargins(4, 4, 4, 4);
  top->setSpacing(4);
  top->addWidget(cbAddText);
  top->addWidget(eText);
  top->addLayout(opacityRow);
  top->addLayout(pageButtons);
  top->addLayout(pages);
}

void TWatermark::BuildImagePanel() {
  pnlImageWatermark = MakePanel(this, "pnlImageWatermark");
  cbAddImage = MakeCheck(pnlImageWatermark, "cbAddImage");
  eImage = Named(new TspSkinEdit(pnlImageWatermark), "eImage");
  // Nobody can type a path here. It arrives through SetText, from btnChangePathClick after the
  // extension check or from LoadImageWatermark.
  eImage->SetReadOnly(true);
  btnChangePath = Named(new TspSkinButton(pnlImageWatermark), "btnChangePath");
  btnChangePath->SetUseSkinSize(false);
  btnChangePath->setFixedSize(kChangePathWidth, 22);
  cbOriginalSize = MakeCheck(pnlImageWatermark, "cbOriginalSize");
  lbImageOpacity = MakeLabel(pnlImageWatermark, "lbImageOpacity");
  slImageOpacity = MakeSlider(pnlImageWatermark, "slImageOpacity", 100, 100);
  eImageOpacity = MakeNumber(pnlImageWatermark, "eImageOpacity", 100, 100);
  auto* grid = Grid(pnlImageWatermark);
  grid->addWidget(cbAddImage, 0, 0, 1, 3);
  auto* path = new QHBoxLayout;
  path->addWidget(eImage, 1);
  path->addWidget(btnChangePath);
  grid->addLayout(path, 1, 0, 1, 3);
  grid->addWidget(cbOriginalSize, 2, 0, 1, 3);
  grid->addWidget(lbImageOpacity, 3, 0);
  grid->addWidget(slImageOpacity, 3, 1);
  grid->addWidget(eImageOpacity, 3, 2);
  cbAddImage->OnClick = [this](QObject*) { cbAddImageClick(); };
  eImage->OnChange = [this](QObject*) { eImageChange(); };
  btnChangePath->OnClick = [this](QObject*) { btnChangePathClick(); };
  cbOriginalSize->OnClick = [this](QObject*) { cbOriginalSizeClick(); };
  slImageOpacity->OnChange = [this](QObject*) { slImageOpacityChange(); };
}

// Runs at construction and again at each language change, so the browse button's width is worked
// out anew for each language. A caption 40 pixels wide needs 52 and keeps the button at 64; one of
// 70 pixels widens it to 82.
void TWatermark::ApplyTexts() {
  // Callers pass the data of a temporary byte array. It lives until the full call has ended, by
  // which time the key has been built from it.
  const auto text = [this](const char* control) {
    return siLang1->GetTextOrDefault(QLatin1String(control) + QStringLiteral(".Caption"));
  };
  for (TspSkinCheckRadioBox* box :
       {cbAddText, rbColor, rbGradient, cbShadowEnabled, cbStrokeEnabled, cbAddImage, cbOriginalSize})
    box->SetCaption(text(box->objectName().toLatin1().constData()));
  for (TspSkinStdLabel* label : {lbOpacity, lbFontName, lbFontStyle, lbColorAngle, lbShadowDistance, lbShadowSoftness,
                                 lbShadowOpacity, lbShadowAngle, lbStrokeColor, lbStrokeThickness, lbImageOpacity})
    label->SetCaption(text(label->objectName().toLatin1().constData()));
  // The casts bring the speed buttons to the type they share with btnChangePath, because a braced
  // list in a loop must have a single element type.
  for (TspSkinButton* button : {static_cast<TspSkinButton*>(sbFont), static_cast<TspSkinButton*>(sbColor),
                                static_cast<TspSkinButton*>(sbShadow), static_cast<TspSkinButton*>(sbStroke),
                                btnChangePath})
    button->SetCaption(text(button->objectName().toLatin1().constData()));
  // The path edit beside it gives way to a caption longer than the English one ("Durchsuchen").
  btnChangePath->setFixedWidth(
      std::max(kChangePathWidth, btnChangePath->fontMetrics().horizontalAdvance(btnChangePath->Caption()) + 12));
}

void TWatermark::WireNumberFields() {
  // The two opacity rows name a method for AfterEnter, so Enter raises a change there even when
  // the slider already stood at the typed value. The other rows leave it to the handler of their
  // slider or regulator.
  FNumberFields = {
      {eOpacity, slOpacity, nullptr, &TWatermark::RaiseTextChange},
      {eImageOpacity, slImageOpacity, nullptr, &TWatermark::RaiseImageChange},
      {eShadowDistance, slShadowDistance, nullptr, nullptr},
      {eShadowSoftness, slShadowSoftness, nullptr, nullptr},
      {eShadowOpacity, slShadowOpacity, nullptr, nullptr},
      {eThickness, slThickness, nullptr, nullptr},
      {eShadowAngle, nullptr, regShadowAngle, nullptr},
      {eColorAngle, nullptr, regAngle, nullptr},
  };
  // The lambdas keep the field and look up its row when they run, so they hold no reference into
  // FNumberFields.
  for (const NumberField& number : FNumberFields) {
    TspSkinNumericEdit* field = number.Field;
    field->OnKeyPress = [this, field](QObject*, QChar& key) { eOpacityKeyPress(field, key); };
    field->OnExit = [this, field](QObject*) { eOpacityExit(field); };
  }
}

// Gives null for a field that is not in the table, and both callers test for that.
const TWatermark::NumberField* TWatermark::NumberFieldOf(const TspSkinNumericEdit* field) const {
  for (const NumberField& number : FNumberFields)
    if (number.Field == field) return &number;
  return nullptr;
}

void TWatermark::eOpacityKeyPress(TspSkinNumericEdit* field, QChar& key) {
  const NumberField* number = NumberFieldOf(field);
  // Character 13 is the carriage return that Enter sends. Any other key leaves the slider or
  // regulator alone, so a half-typed number has no effect on the watermark.
  if (!number || key != QChar(13)) return;
  const int typed = int(std::trunc(field->Value()));
  if (number->Slider) number->Slider->SetValue(typed);
  // Degrees are cut down to whole steps: 275 gives 27.5 and so step 27. The regulator's change
  // handler then writes 27 * 10 back, and the field shows 270.
  if (number->Regulator) number->Regulator->SetValue(int(std::trunc(typed * 0.1)));
  if (number->AfterEnter) (this->*number->AfterEnter)();
}

// Leaving drops whatever was typed and not confirmed with Enter.
void TWatermark::eOpacityExit(TspSkinNumericEdit* field) {
  // After Enter this puts back the same value, since the control has taken it over. A regulator at
  // step 27 fills its field with 270.
  if (const NumberField* number = NumberFieldOf(field))
    field->SetValue(number->Slider ? number->Slider->Value() : number->Regulator->Value() * 10);
}

// A callback set here takes the place of the built-in dialog: RunColorDialog and RunPictureDialog
// try it first and fall back to their own when it is empty.
void TWatermark::SetDialogs(Dialogs dialogs) { FDialogs = std::move(dialogs); }

void TWatermark::FillDefaults() { FModel.FillDefaults(); }

// FHeldEvents is a counter and not a flag, so holds may be nested. It silences text and image
// events alike, and each increment needs its decrement before events flow again.
void TWatermark::RaiseTextChange() {
  if (FHeldEvents == 0) FireEvent(OnTextWatermarkChange, this);
}

void TWatermark::RaiseImageChange() {
  if (FHeldEvents == 0) FireEvent(OnImageWatermarkChange, this);
}

// Checking a box runs its click handler. The test keeps that from happening again for a box that
// is already on.
void TWatermark::CheckIfUnchecked(TspSkinCheckRadioBox* box) {
  if (!box->Checked()) box->SetChecked(true);
}

// --- Pages -------------------------------------------------------------------------------------------------------

void TWatermark::ShowPage(TspSkinSpeedButton* button, TspSkinPanel* page) {
  // The button is pressed here too, because the constructor shows a page without any click.
  button->SetDown(true);
  for (TspSkinPanel* other : {pnlFont, pnlColor, pnlShadow, pnlStroke}) other->setVisible(other == page);
  // The angle controls depend on the fill and on the watermark being on, so their state is worked
  // out again whenever the colour page is shown.
  if (page == pnlColor) UpdateAngleEnabling();
}

void TWatermark::sbFontClick() { ShowPage(sbFont, pnlFont); }
void TWatermark::sbColorClick() { ShowPage(sbColor, pnlColor); }
void TWatermark::sbShadowClick() { ShowPage(sbShadow, pnlShadow); }
void TWatermark::sbStrokeClick() { ShowPage(sbStroke, pnlStroke); }

// The gradient's angle means something only for a gradient fill of a text watermark that is on.
void TWatermark::UpdateAngleEnabling() {
  // Both conditions are needed: with the watermark off, a checked gradient box must not bring the
  // angle controls to life.
  const bool on = FTextWatermarkOn && rbGradient->Checked();
  for (QWidget* control : {static_cast<QWidget*>(lbColorAngle), static_cast<QWidget*>(regAngle),
                           static_cast<QWidget*>(eColorAngle)})
    control->setEnabled(on);
}

// --- Switching the watermarks on and off -------------------------------------------------------------------------

void TWatermark::SetTextWatermarkEnabled(bool on) {
  // The flag is set here as well as in the box's click handler, so it is right even if the box
  // already has this state and its handler does not run.
  FTextWatermarkOn = on;
  cbAddText->SetChecked(on);
}

void TWatermark::SetImageWatermarkEnabled(bool on) {
  FImageWatermarkOn = on;
  cbAddImage->SetChecked(on);
}

void TWatermark::cbAddTextClick() {
  // The flag has to be updated first, because the loops, UpdateAngleEnabling and the listener's
  // reading of TextSettings depend on it.
  FTextWatermarkOn = cbAddText->Checked();
  for (QWidget* control : {static_cast<QWidget*>(eText), static_cast<QWidget*>(lbOpacity),
                           static_cast<QWidget*>(slOpacity), static_cast<QWidget*>(eOpacity),
                           static_cast<QWidget*>(sbFont), static_cast<QWidget*>(sbColor),
                           static_cast<QWidget*>(sbShadow), static_cast<QWidget*>(sbStroke)})
    control->setEnabled(FTextWatermarkOn);
  // Only the controls on the pages are switched, not the pages themselves. Qt keeps the children
  // of a disabled widget disabled, so a disabled page would hold back whatever is enabled on it.
  for (TspSkinPanel* page : {pnlFont, pnlColor, pnlShadow, pnlStroke})
    for (QWidget* control : page->findChildren<QWidget*>()) control->setEnabled(FTextWatermarkOn);
  // Must follow the loop, which has just enabled the angle controls along with the rest. With a
  // solid fill they are switched off again here.
  UpdateAngleEnabling();
  // Calls RaiseTextChange and not eTextChange, which would swallow the event when the watermark
  // has just been turned off.
  RaiseTextChange();
}

void TWatermark::cbAddImageClick() {
  FImageWatermarkOn = cbAddImage->Checked();
  // Turning the watermark on without a picture asks for one. FChoosingPicture is set while
  // btnChangePathClick checks the box itself, at a moment when the path may still be empty;
  // without it the dialog would open a second time.
  if (FImageWatermarkOn && !FChoosingPicture && eImage->Text().isEmpty()) btnChangePathClick();
  // The flag may have changed since it was set above. If the dialog was cancelled,
  // btnChangePathClick has unchecked the box and this handler has already run once more, so the
  // controls end up disabled.
  for (QWidget* control : {static_cast<QWidget*>(cbOriginalSize), static_cast<QWidget*>(lbImageOpacity),
                           static_cast<QWidget*>(slImageOpacity), static_cast<QWidget*>(eImageOpacity)})
    control->setEnabled(FImageWatermarkOn);
  RaiseImageChange();
}

// --- The picture -------------------------------------------------------------------------------------------------

bool TWatermark::IsImageFileSupported(const QString& path) const {
  // Looks at the name alone, not at the contents: "photo.JPG" gives ".jpg" and passes. A dot in a
  // folder name does not mislead it, since "/a.b/photo" gives ".b/photo", which is not in the
  // list.
  const qsizetype dot = path.lastIndexOf(u'.');
  if (dot < 0) return false;
  return FSupportedExtensions.contains(path.mid(dot).toLower());
}

void TWatermark::btnChangePathClick() {
  QString fileName;
  // The program's own path is passed as the starting point, so the dialog opens in the program's
  // folder.
  if (!RunPictureDialog(QCoreApplication::applicationFilePath(), fileName)) {
    // Cancelling leaves an earlier picture and its watermark as they were. The box is unchecked
    // only if there is no path at all, because the watermark would have nothing to show.
    if (eImage->Text().isEmpty()) cbAddImage->SetChecked(false);
    FChoosingPicture = false;
    return;
  }
  if (!IsImageFileSupported(fileName)) {
    // A refused file turns the watermark off and is not stored; eImage keeps the path it had.
    ShowMessageDlgEx(siLang1->GetTextOrDefault(QStringLiteral("IDS_0")), mtInformation, Buttons({mbOK}));
    cbAddImage->SetChecked(false);
    return;
  }
  FChoosingPicture = true;
  CheckIfUnchecked(cbAddImage);
  FChoosingPicture = false;
  // The path is stored after the box has been checked, so the change that eImageChange raises
  // finds the watermark switched on and the new path in place.
  eImage->SetText(fileName);
}

// The tool tip carries the whole path, which the narrow field may not have room for. It is updated
// even while events are held.
void TWatermark::eImageChange() {
  RaiseImageChange();
  eImage->setToolTip(eImage->Text());
}

// This option has an event of its own and is not part of ImageSettings. The event does not look at
// FHeldEvents.
void TWatermark::cbOriginalSizeClick() { FireEvent(OnKeepProportionsChange, this); }

void TWatermark::slImageOpacityChange() {
  eImageOpacity->SetValue(slImageOpacity->Value());
  RaiseImageChange();
}

// --- The text's controls -----------------------------------------------------------------------------------------

void TWatermark::eTextChange() {
  // Shared by the controls that have no number field, such as the text, the font and the style
  // buttons. While the watermark is off their new state just stays in the controls; cbAddTextClick
  // raises a change once it is turned on.
  if (FTextWatermarkOn) RaiseTextChange();
}

void TWatermark::slOpacityChange() {
  eOpacity->SetValue(slOpacity->Value());
  RaiseTextChange();
}

// The regulator counts in steps and its field in degrees, so step 9 is shown as 90.
void TWatermark::regAngleChange() {
  RaiseTextChange();
  eColorAngle->SetValue(regAngle->Value() * 10);
}

void TWatermark::regShadowAngleChange() {
  RaiseTextChange();
  eShadowAngle->SetValue(regShadowAngle->Value() * 10);
  CheckIfUnchecked(cbShadowEnabled);
}

void TWatermark::slShadowDistanceChange() {
  eShadowDistance->SetValue(slShadowDistance->Value());
  // With the text watermark off, the number field still follows the slider, but no event goes out
  // and the shadow box is left alone.
  if (!FTextWatermarkOn) return;
  RaiseTextChange();
  // Moving the slider is taken as a wish for a shadow. Checking the box runs eTextChange, so the
  // listener hears of a second change, this time with the shadow on.
  CheckIfUnchecked(cbShadowEnabled);
}

void TWatermark::slShadowSoftnessChange() {
  eShadowSoftness->SetValue(slShadowSoftness->Value());
  if (!FTextWatermarkOn) return;
  RaiseTextChange();
  CheckIfUnchecked(cbShadowEnabled);
}

void TWatermark::slShadowOpacityChange() {
  eShadowOpacity->SetValue(slShadowOpacity->Value());
  if (!FTextWatermarkOn) return;
  RaiseTextChange();
  CheckIfUnchecked(cbShadowEnabled);
}

// Unlike the shadow sliders, this does not look at FTextWatermarkOn, so setting the value from
// code can check the stroke box too. ApplyTextSettings and ResetSettings therefore set that box
// after the slider.
void TWatermark::slThicknessChange() {
  eThickness->SetValue(slThickness->Value());
  RaiseTextChange();
  CheckIfUnchecked(cbStrokeEnabled);
}

void TWatermark::sbStrokeColorChangeColor() {
  // ColorToRGB replaces a system colour by its actual value, and the mask keeps the 24 colour
  // bits. The effect is updated before the event, so a listener that draws from the model finds
  // the new colour.
  FModel.GetTextEffect().SetPropertyValue("edge-color", int(ColorToRGB(sbStrokeColor->ColorValue()) & 0xFFFFFF));
  RaiseTextChange();
  CheckIfUnchecked(cbStrokeEnabled);
}

void TWatermark::sbWatermarkColorChangeColor() {
  // The solid colour and the first gradient colour share the property brush-color1; of the two,
  // the one set last stands.
  FModel.GetTextEffect().SetPropertyValue("brush-color1", int(ColorToRGB(sbWatermarkColor->ColorValue()) & 0xFFFFFF));
  RaiseTextChange();
  // Picking a solid colour also selects the solid fill. The test avoids setting the boxes, and
  // running their handlers, when that fill is already chosen.
  if (!rbColor->Checked()) {
    rbColor->SetChecked(true);
    rbGradient->SetChecked(false);
  }
}

void TWatermark::sbGradient1ColorChangeColor() {
  FModel.GetTextEffect().SetPropertyValue("brush-color1", int(ColorToRGB(sbGradient1Color->ColorValue()) & 0xFFFFFF));
  RaiseTextChange();
  // The reverse of the solid colour's case: picking either gradient colour switches the fill to
  // the gradient.
  if (!rbGradient->Checked()) {
    rbColor->SetChecked(false);
    rbGradient->SetChecked(true);
  }
}

void TWatermark::sbGradient2ColorChangeColor() {
  FModel.GetTextEffect().SetPropertyValue("brush-color2", int(ColorToRGB(sbGradient2Color->ColorValue()) & 0xFFFFFF));
  RaiseTextChange();
  if (!rbGradient->Checked()) {
    rbColor->SetChecked(false);
    rbGradient->SetChecked(true);
  }
}

void TWatermark::rbColorClick() {
  // Nothing needs doing while the watermark is off, because cbAddTextClick works out the angle
  // controls and raises a change when it is turned on.
  if (!FTextWatermarkOn) return;
  UpdateAngleEnabling();
  RaiseTextChange();
}

void TWatermark::rbGradientClick() { rbColorClick(); }

void TWatermark::sbStrokeColorClick(TspSkinColorButton* button) {
  TColor color = button->ColorValue();
  // Cancelling leaves the button's colour alone, so no change is raised.
  if (!RunColorDialog(color)) return;
  // Let the area the dialog covered repaint before the watermark is drawn again.
  QCoreApplication::processEvents();
  // Setting the colour runs the button's OnChangeColor handler, and that is what updates the model
  // and tells the listener.
  button->SetColorValue(color);
}

// --- Dialogs -----------------------------------------------------------------------------------------------------

bool TWatermark::RunColorDialog(TColor& color) {
  if (FDialogs.ChooseColor) return FDialogs.ChooseColor(color);
  // The dialog opens on the button's present colour. The caller's variable is written only after
  // the dialog has been accepted.
  ColorDlg->Color = color;
  if (!ColorDlg->Execute(this)) return false;
  color = ColorDlg->Color;
  return true;
}

bool TWatermark::RunPictureDialog(const QString& initialPath, QString& fileName) {
  if (FDialogs.ChoosePicture) return FDialogs.ChoosePicture(initialPath, fileName);
  // The dialog is made at the first use and kept as a child of the panel. Its filters and its
  // palette are therefore set once, with the skin in force at that moment.
  if (!odWatermarkPath) {
    odWatermarkPath = new QFileDialog(this);
    odWatermarkPath->setObjectName(QStringLiteral("odWatermarkPath"));
    odWatermarkPath->setFileMode(QFileDialog::ExistingFile);
    odWatermarkPath->setAcceptMode(QFileDialog::AcceptOpen);
    // The system's own dialog would ignore the palette set below, so Qt's dialog is used.
    odWatermarkPath->setOption(QFileDialog::DontUseNativeDialog);
    odWatermarkPath->setNameFilters(PictureNameFilters());
    odWatermarkPath->setSizeGripEnabled(true);
    // The skin has no file dialog of its own: the dialog at least takes the skin's colours.
    if (TspSkinData* skin = GlobalSkin()) {
      const TspSkinColors colors = TspSkinColors::Of(skin, odWatermarkPath->palette());
      QPalette look = odWatermarkPath->palette();
      look.setColor(QPalette::Window, colors.Face);
      look.setColor(QPalette::Button, colors.Face);
      look.setColor(QPalette::WindowText, colors.Text);
      look.setColor(QPalette::ButtonText, colors.Text);
      look.setColor(QPalette::Base, colors.Window);
      look.setColor(QPalette::Text, colors.WindowText);
      look.setColor(QPalette::Highlight, colors.Highlight);
      look.setColor(QPalette::HighlightedText, colors.HighlightText);
      odWatermarkPath->setPalette(look);
    }
  }
  // Set on every call, so each choice starts in the given folder and not where the last one ended.
  // absolutePath drops the file name: "/opt/app/tool" gives "/opt/app".
  odWatermarkPath->setDirectory(QFileInfo(initialPath).absolutePath());
  // Accepting without a selected file counts as cancelling. In both cases fileName stays as the
  // caller passed it.
  if (DialogSizeMemory(QStringLiteral("WatermarkPicture")).Exec(*odWatermarkPath) != QDialog::Accepted ||
      odWatermarkPath->selectedFiles().isEmpty())
    return false;
  fileName = odWatermarkPath->selectedFiles().first();
  return true;
}

// --- Settings, saving and reading back ---------------------------------------------------------------------------

TextWatermarkSettings TWatermark::TextSettings() const {
  TextWatermarkSettings s;
  s.enabled = FTextWatermarkOn;
  s.text = eText->Text();
  // Opacity, like the shadow's sliders and the thickness below, is read from the slider and not
  // from its number field. A number typed but not confirmed with Enter is therefore not part of
  // the settings.
  s.opacity = slOpacity->Value();
  s.fontName = cbFontName->Text();
  s.bold = sbBold->Down();
  s.italic = sbItalic->Down();
  s.underline = sbUnderline->Down();
  s.strikeOut = sbStrikeOut->Down();
  // The fill has two states, and the gradient is simply the case in which rbColor is not checked.
  s.gradient = !rbColor->Checked();
  s.color = sbWatermarkColor->ColorValue();
  s.gradient1Color = sbGradient1Color->ColorValue();
  s.gradient2Color = sbGradient2Color->ColorValue();
  s.gradientAngleStep = regAngle->Value();
  s.shadowEnabled = cbShadowEnabled->Checked();
  // The shadow's angle is carried twice: here as a step from 0 to 35, and on the next line in
  // degrees as its number field shows it.
  s.shadowAngleStep = regShadowAngle->Value();
  s.shadowAngle = int(std::trunc(eShadowAngle->Value()));
  s.shadowDistance = slShadowDistance->Value();
  s.shadowSoftness = slShadowSoftness->Value();
  s.shadowOpacity = slShadowOpacity->Value();
  s.strokeEnabled = cbStrokeEnabled->Checked();
  s.strokeColor = sbStrokeColor->ColorValue();
  s.thickness = slThickness->Value();
  return s;
}

ImageWatermarkSettings TWatermark::ImageSettings() const {
  return {FImageWatermarkOn, eImage->Text(), slImageOpacity->Value()};
}

// Saving hands the model a fresh snapshot of the controls; whatever is on the panel at this moment
// is what gets written.
bool TWatermark::SaveTextWatermark(const QString& path) { return FModel.SaveTextWatermark(path, TextSettings()); }

bool TWatermark::SaveImageWatermark(const QString& path) { return FModel.SaveImageWatermark(path, ImageSettings()); }

void TWatermark::ApplyTextSettings(const TextWatermarkSettings& s) {
  // The setters run the usual handlers, which bring the number fields and the model's colours up
  // to date. LoadTextWatermark holds the events around this call, so the listener does not hear of
  // each single step.
  eText->SetText(s.text);
  slOpacity->SetValue(s.opacity);
  cbFontName->SetText(s.fontName);
  sbBold->SetDown(s.bold);
  sbItalic->SetDown(s.italic);
  sbUnderline->SetDown(s.underline);
  sbStrikeOut->SetDown(s.strikeOut);
  // Only the fill in use is restored; the colours of the other one stay as they are on the panel.
  // In both branches the boxes are set before the colours, so the colour handlers find the right
  // fill already chosen.
  if (s.gradient) {
    regAngle->SetValue(s.gradientAngleStep);
    rbGradient->SetChecked(true);
    rbColor->SetChecked(false);
    sbGradient1Color->SetColorValue(s.gradient1Color);
    sbGradient2Color->SetColorValue(s.gradient2Color);
  } else {
    rbColor->SetChecked(true);
    rbGradient->SetChecked(false);
    sbWatermarkColor->SetColorValue(s.color);
  }
  cbShadowEnabled->SetChecked(s.shadowEnabled);
  regShadowAngle->SetValue(s.shadowAngleStep);
  slShadowDistance->SetValue(s.shadowDistance);
  slShadowSoftness->SetValue(s.shadowSoftness);
  slShadowOpacity->SetValue(s.shadowOpacity);
  cbStrokeEnabled->SetChecked(s.strokeEnabled);
  sbStrokeColor->SetColorValue(s.strokeColor);
  slThickness->SetValue(s.thickness);
  // The angle, the colour and the sliders above check their box on the way; the file's own word stands.
  cbShadowEnabled->SetChecked(s.shadowEnabled);
  cbStrokeEnabled->SetChecked(s.strokeEnabled);
}

bool TWatermark::LoadTextWatermark(const QString& path) {
  // Starts from the present state of the panel, so a value the model leaves untouched keeps its
  // current setting. If loading fails, no control has been changed yet.
  TextWatermarkSettings settings = TextSettings();
  if (!FModel.LoadTextWatermark(path, settings)) return false;
  ++FHeldEvents;
  ApplyTextSettings(settings);
  --FHeldEvents;
  // Done after the hold has been released, so the event from cbAddTextClick gets through and the
  // listener sees the loaded settings as a whole.
  cbAddText->SetChecked(true);
  return true;
}

bool TWatermark::LoadImageWatermark(const QString& path) {
  ImageWatermarkSettings settings = ImageSettings();
  if (!FModel.LoadImageWatermark(path, settings)) return false;
  // The path and the opacity would each raise an event of their own. During the hold their
  // handlers still update the tool tip and the number field.
  ++FHeldEvents;
  eImage->SetText(settings.path);
  slImageOpacity->SetValue(settings.opacity);
  --FHeldEvents;
  // The path is set already, so checking the box asks for no file.
  cbAddImage->SetChecked(true);
  return true;
}

// --- Reset -------------------------------------------------------------------------------------------------------

void TWatermark::ResetSettings() {
  // Goes back to plain values one control at a time and without holding events, so a change may be
  // raised on the way for each of them. The text, the picture's path and the two "Add" boxes are
  // left as they are.
  slImageOpacity->SetValue(100);
  slOpacity->SetValue(100);
  for (TspSkinColorButton* button : {sbWatermarkColor, sbGradient1Color, sbGradient2Color})
    button->SetColorValue(clBlack);
  // Has to follow the colours: setting a gradient colour can switch the fill to the gradient, and
  // these two lines put the solid fill back.
  rbColor->SetChecked(true);
  rbGradient->SetChecked(false);
  regAngle->SetValue(0);
  cbFontName->SetItemIndex(0);
  for (TspSkinSpeedButton* button : {sbBold, sbItalic, sbStrikeOut, sbUnderline}) button->SetDown(false);
  cbOriginalSize->SetChecked(false);
  regShadowAngle->SetValue(0);
  slShadowDistance->SetValue(0);
  slShadowOpacity->SetValue(100);
  slShadowSoftness->SetValue(0);
  sbStrokeColor->SetColorValue(clBlack);
  slThickness->SetValue(0);
  // These two boxes come last because the regulator, the sliders and the stroke colour above can
  // check them on the way.
  cbShadowEnabled->SetChecked(false);
  cbStrokeEnabled->SetChecked(false);
}
