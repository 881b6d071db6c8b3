/*
 * Builds the gallery pages for the skinned controls and shows the pop-up windows that cannot sit
 * on a page. A page builder takes an empty widget, lays a grid over it and fills the rows with
 * controls owned by that page. The builders choose skin entries by name but set no skin
 * themselves, whereas ShowPopups passes the skin it is given to the windows it creates. All
 * returns the builders with an identifier and a title, followed by those of ControlPages.
 * ShowPopups works through its windows one at a time and hands each to the caller while it is
 * still alive.
 */
#include "GalleryPages.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "ControlPages.h"
#include "platform/skin/TspDynamicSkinForm.h"
#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinBevel.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinCheckRadioBox.h"
#include "platform/skin/TspSkinColorButton.h"
#include "platform/skin/TspSkinColorDialog.h"
#include "platform/skin/TspSkinColorDialogForm.h"
#include "platform/skin/TspSkinComboBox.h"
#include "platform/skin/TspSkinEdit.h"
#include "platform/skin/TspSkinExPanel.h"
#include "platform/skin/TspSkinHintWindow.h"
#include "platform/skin/TspSkinLinkLabel.h"
#include "platform/skin/TspSkinListView.h"
#include "platform/skin/TspSkinMaskEdit.h"
#include "platform/skin/TspSkinMemo.h"
#include "platform/skin/TspSkinNumericEdit.h"
#include "platform/skin/TspSkinPageControl.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinPopupMenu.h"
#include "platform/skin/TspSkinRichEdit.h"
#include "platform/skin/TspSkinScrollBar.h"
#include "platform/skin/TspSkinSlider.h"
#include "platform/skin/TspSkinSpeedButton.h"
#include "platform/skin/TspSkinSpinEdit.h"
#include "platform/skin/TspSkinSplitter.h"
#include "platform/skin/TspSkinStdLabel.h"
#include "platform/skin/TspSkinTabControl.h"
#include "platform/skin/TspSkinTreeView.h"
#include "platform/skin/TspSkinUpDown.h"

namespace GalleryPages {

namespace {

TspSkinStdLabel* Label(const QString& text, QWidget* parent) {
  auto* label = new TspSkinStdLabel(parent);
  label->SetCaption(text);
  return label;
}

// Small pictures for the image lists: a few simple shapes in calm colours.
TspPNGImageList* Images(int size, QObject* owner) {
  // The owner is the Qt parent of the list, so callers keep no pointer for deletion. Shapes are
  // given as fractions of `size`, which lets the same code serve the 16 and the 32 pixel lists.
  auto* list = new TspPNGImageList(owner);
  list->SetSize(size, size);
  // Colours and shapes are paired by index, so the four colours, the loop limit and the switch
  // cases have to stay in step.
  const QColor colors[] = {QColor(0x5b, 0x9b, 0xd5), QColor(0xd8, 0xa4, 0x4c), QColor(0x6a, 0xb0, 0x6e), QColor(0xc0, 0x5a, 0x5a)};
  for (int i = 0; i < 4; ++i) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents. Without this fill, the area around the shape would show
    // random pixels.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colors[i]);
    // For size 16 this is a rectangle at (2.4, 3.2), 11.2 wide and 9.6 high. Antialiasing takes
    // care of the fractions.
    const QRectF r(size * 0.15, size * 0.2, size * 0.7, size * 0.6);
    switch (i) {
      case 0: p.drawRoundedRect(r, size * 0.08, size * 0.08); break;  // a folder-ish block
      case 1: p.drawEllipse(r); break;
      case 2: p.drawPolygon(QPolygonF() << QPointF(size / 2.0, size * 0.15) << QPointF(size * 0.85, size * 0.85) << QPointF(size * 0.15, size * 0.85)); break;
      default: p.drawRect(QRectF(size * 0.3, size * 0.3, size * 0.4, size * 0.4)); break;
    }
    list->Add(image);
  }
  return list;
}

// Lays out seven rows, with the caption in column 0 and the samples from column 1 on. `row` is
// moved on by hand between the groups, so a group added here needs its own increment.
void Buttons(QWidget* page) {
  auto* grid = new QGridLayout(page);
  grid->setSpacing(10);
  // One list serves both the glyph button and the speed buttons. It belongs to the page and so
  // lives as long as they do.
  auto* images = Images(16, page);
  int row = 0;
  grid->addWidget(Label(QStringLiteral("Buttons"), page), row, 0);
  const char* captions[] = {"&OK", "Default", "Disabled"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new TspSkinButton(page);
    button->SetCaption(QLatin1String(captions[i]));
    // Each sample shows one state: index 0 is plain, 1 is the default button and 2 is disabled.
    if (i == 1) button->SetDefault(true);
    button->setEnabled(i != 2);
    grid->addWidget(button, row, 1 + i);
  }
  // The second argument selects another skin entry for the same button class. This sample shares
  // the row of the three above it, in column 4.
  auto* glyph = new TspSkinButton(page, QStringLiteral("resizebutton"));
  glyph->SetCaption(QStringLiteral("With glyph"));
  glyph->SetImageList(images);
  glyph->SetImageIndex(1);
  grid->addWidget(glyph, row, 4);
  ++row;
  grid->addWidget(Label(QStringLiteral("Medium buttons"), page), row, 0);
  for (int i = 0; i < 2; ++i) {
    auto* button = new TspSkinButton(page, QStringLiteral("button_medium"));
    button->SetCaption(i == 0 ? QStringLiteral("Reset") : QStringLiteral("Auto"));
    grid->addWidget(button, row, 1 + i);
  }
  ++row;
  grid->addWidget(Label(QStringLiteral("Speed buttons"), page), row, 0);
  auto* strip = new QWidget(page);
  auto* stripLayout = new QHBoxLayout(strip);
  stripLayout->setContentsMargins(0, 0, 0, 0);
  // The four buttons use the pictures 0 to 3 of the list, which holds exactly four. They share
  // group index 1, and the first one starts pressed.
  for (int i = 0; i < 4; ++i) {
    auto* speed = new TspSkinSpeedButton(strip);
    speed->SetImageList(images);
    speed->SetImageIndex(i);
    speed->SetGroupIndex(1);
    speed->SetHint(QStringLiteral("Tool %1").arg(i + 1));
    speed->setFixedSize(28, 26);
    if (i == 0) speed->SetDown(true);
    stripLayout->addWidget(speed);
  }
  // Just the height is fixed here, so the width can follow the caption. The picture buttons have
  // both dimensions fixed.
  auto* captioned = new TspSkinSpeedButton(strip);
  captioned->SetCaption(QStringLiteral("Font"));
  captioned->setFixedHeight(26);
  stripLayout->addWidget(captioned);
  // The strip covers columns 1 to 3, so five small buttons do not widen a single column and push
  // the other rows apart.
  grid->addWidget(strip, row, 1, 1, 3);
  ++row;
  grid->addWidget(Label(QStringLiteral("Colour buttons"), page), row, 0);
  const TColor colors[] = {RGB(0x30, 0x30, 0x30), RGB(0xd8, 0x5c, 0x3c), RGB(0x5b, 0x9b, 0xd5)};
  for (int i = 0; i < 3; ++i) {
    auto* color = new TspSkinColorButton(page);
    color->SetColorValue(colors[i]);
    // The third button alone has a caption, to show a colour with text beside two without.
    if (i == 2) color->SetCaption(QStringLiteral("Stroke"));
    color->setFixedHeight(24);
    grid->addWidget(color, row, 1 + i);
  }
  ++row;
  grid->addWidget(Label(QStringLiteral("Check boxes"), page), row, 0);
  const char* checks[] = {"Enabled", "Keep original proportions", "Disabled"};
  for (int i = 0; i < 3; ++i) {
    auto* box = new TspSkinCheckRadioBox(page);
    box->SetCaption(QLatin1String(checks[i]));
    // Again one state per index: 0 is checked, 1 is unchecked and 2 is unchecked and disabled.
    box->SetChecked(i == 0);
    box->setEnabled(i != 2);
    grid->addWidget(box, row, 1 + i);
  }
  ++row;
  grid->addWidget(Label(QStringLiteral("Radio buttons"), page), row, 0);
  const char* radios[] = {"Color", "Gradient", "Off"};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new TspSkinCheckRadioBox(page);
    // The same class draws both kinds. This call turns a check box into a radio button, and it
    // comes before the caption and the checked state are set.
    radio->SetRadio(true);
    radio->SetCaption(QLatin1String(radios[i]));
    radio->SetChecked(i == 0);
    radio->setEnabled(i != 2);
    grid->addWidget(radio, row, 1 + i);
  }
  ++row;
  auto* medium = new TspSkinCheckRadioBox(page);
  medium->SetSkinDataName(QStringLiteral("checkbox_medium"));
  medium->SetCaption(QStringLiteral("Don't show this message again"));
  grid->addWidget(Label(QStringLiteral("Medium check box"), page), row, 0);
  grid->addWidget(medium, row, 1, 1, 3);
  // `row` still names the last used row, 6, because nothing increments it after the final group.
  // The stretch therefore goes to row + 1, unlike in Edits and Sliders, where `row` has already
  // moved past the end.
  grid->setRowStretch(row + 1, 1);
  // Columns 0 to 4 are in use, the last one by the glyph button. The empty column 5 absorbs the
  // spare width, so the samples are not pulled apart.
  grid->setColumnStretch(5, 1);
}

// Works on a grid of four columns with fixed row numbers: panels in row 0, expandable panels in
// row 1, bevels and labels in row 2, and splitters in row 3. Wider samples span two columns.
void Panels(QWidget* page) {
  auto* grid = new QGridLayout(page);
  grid->setSpacing(10);
  const char* panels[] = {"panel", "panel_medium", "flatpanel", "groupbox"};
  for (int i = 0; i < 4; ++i) {
    auto* panel = new TspSkinPanel(page);
    panel->SetSkinDataName(QLatin1String(panels[i]));
    // The skin entry's name doubles as the caption, so a picture of the page tells which entry
    // drew which panel.
    panel->SetCaption(QLatin1String(panels[i]));
    if (i == 3) panel->SetAlignment(taLeftJustify);
    panel->setMinimumSize(140, 70);
    grid->addWidget(panel, 0, i);
  }
  auto* open = new TspSkinExPanel(page);
  open->SetCaption(QStringLiteral("White Balance"));
  // The layout is set on the panel itself, so its label and slider are children of the panel and
  // not of the page.
  auto* openLayout = new QVBoxLayout(open);
  openLayout->addWidget(Label(QStringLiteral("Temperature"), open));
  auto* slider = new TspSkinSlider(open);
  slider->SetSkinDataName(QStringLiteral("slider_temperature_medium"));
  // The limits are set before the value, since 20 is meant to be read against -100..100.
  slider->SetMinValue(-100);
  slider->SetMaxValue(100);
  slider->SetValue(20);
  openLayout->addWidget(slider);
  open->setMinimumSize(200, 90);
  grid->addWidget(open, 1, 0, 1, 2);
  auto* rolled = new TspSkinExPanel(page);
  rolled->SetCaption(QStringLiteral("Tone Corrections"));
  // The panel gets its open size first and is rolled up after that.
  rolled->resize(200, 90);
  rolled->SetRollState(true);
  // Aligned to the top so that the rolled panel keeps its own height. Without the alignment the
  // grid would stretch it to the height of the open panels in the same row.
  grid->addWidget(rolled, 1, 2, Qt::AlignTop);
  auto* noPad = new TspSkinExPanel(page);
  noPad->SetSkinDataName(QStringLiteral("expanel_nopad"));
  noPad->SetCaption(QStringLiteral("Folders"));
  noPad->SetShowRollButton(false);
  noPad->setMinimumSize(140, 90);
  grid->addWidget(noPad, 1, 3);

  // A plain widget with its own layout lets several small samples share one grid cell. The label
  // group below does the same.
  auto* lines = new QWidget(page);
  auto* linesLayout = new QVBoxLayout(lines);
  linesLayout->addWidget(Label(QStringLiteral("Bevels: top line, box"), lines));
  auto* topLine = new TspSkinBevel(lines);
  topLine->SetShape(bsTopLine);
  // A bevel of this shape is a single line, so a few pixels of height are enough. The box shape
  // below needs room for its four sides.
  topLine->setFixedHeight(4);
  linesLayout->addWidget(topLine);
  auto* box = new TspSkinBevel(lines);
  box->SetShape(bsBox);
  box->setFixedHeight(30);
  linesLayout->addWidget(box);
  grid->addWidget(lines, 2, 0, 1, 2);

  auto* labels = new QWidget(page);
  auto* labelsLayout = new QVBoxLayout(labels);
  labelsLayout->addWidget(Label(QStringLiteral("Standard label"), labels));
  auto* disabled = Label(QStringLiteral("Disabled label"), labels);
  disabled->setEnabled(false);
  labelsLayout->addWidget(disabled);
  auto* link = new TspSkinLinkLabel(labels);
  link->SetCaption(QStringLiteral("inches"));
  labelsLayout->addWidget(link);
  grid->addWidget(labels, 2, 2, 1, 2);

  // Qt::Horizontal sets the panes side by side with upright dividers between them, while the
  // second splitter stacks its panes. With three panes there are two dividers to drag, with two
  // panes there is one.
  auto* split = new TspSkinSplitter(Qt::Horizontal, page);
  for (const char* name : {"panel_dark", "panel", "panel_dark"}) {
    auto* pane = new TspSkinPanel(split);
    pane->SetSkinDataName(QLatin1String(name));
    pane->SetCaption(QLatin1String(name));
    // Panes are added in array order, which is their order from left to right.
    split->addWidget(pane);
  }
  split->setMinimumHeight(70);
  grid->addWidget(split, 3, 0, 1, 2);
  auto* hsplit = new TspSkinSplitter(Qt::Vertical, page);
  for (int i = 0; i < 2; ++i) {
    auto* pane = new TspSkinPanel(hsplit);
    pane->SetCaption(i == 0 ? QStringLiteral("above") : QStringLiteral("below"));
    hsplit->addWidget(pane);
  }
  hsplit->setMinimumHeight(70);
  grid->addWidget(hsplit, 3, 2, 1, 2);
}

// Stacks eleven captioned editors, one per row. Where an editor has limits, a mask or a list of
// items, these are set before the content that depends on them.
void Edits(QWidget* page) {
  auto* grid = new QGridLayout(page);
  grid->setSpacing(8);
  int row = 0;
  // Places a caption and its editor in the current row and then moves on. `row` is captured by
  // reference, so it ends at 11, the first free row, and the final stretch uses it as it stands.
  auto add = [&](const QString& caption, QWidget* widget, int span = 1) {
    grid->addWidget(Label(caption, page), row, 0);
    grid->addWidget(widget, row, 1, 1, span);
    ++row;
  };
  auto* edit = new TspSkinEdit(page);
  edit->SetText(QStringLiteral("My preset"));
  add(QStringLiteral("Edit"), edit);
  auto* browse = new TspSkinEdit(page);
  browse->SetSkinDataName(QStringLiteral("buttonedit"));
  browse->SetButtonMode(true);
  browse->SetText(QStringLiteral("/home/photos/watermark.png"));
  // The field is closed to typing, which leaves the button as the way to change its text.
  browse->SetReadOnly(true);
  add(QStringLiteral("Button edit"), browse);
  auto* disabledEdit = new TspSkinEdit(page);
  disabledEdit->SetText(QStringLiteral("Disabled"));
  disabledEdit->setEnabled(false);
  add(QStringLiteral("Disabled edit"), disabledEdit);
  auto* mask = new TspSkinMaskEdit(page);
  // The mask goes in before the text. In the text 01:02:03.456 there is a digit at each 9 of the
  // mask, and the separators fall in the same places.
  mask->SetEditMask(QStringLiteral("99:99:99.999"));
  mask->SetText(QStringLiteral("01:02:03.456"));
  add(QStringLiteral("Mask edit"), mask);
  auto* numeric = new TspSkinNumericEdit(page);
  // The range must admit negative numbers before -25 is set.
  numeric->SetMinValue(-100);
  numeric->SetMaxValue(100);
  numeric->SetValue(-25);
  numeric->setAlignment(Qt::AlignCenter);
  // Column 1 stretches with the page, so without a limit this short number field would grow to the
  // full width.
  numeric->setMaximumWidth(60);
  add(QStringLiteral("Numeric edit"), numeric);
  auto* spin = new TspSkinSpinEdit(page);
  spin->SetMinValue(1);
  spin->SetMaxValue(9999);
  spin->SetValue(1);
  spin->setMaximumWidth(90);
  add(QStringLiteral("Spin edit"), spin);
  auto* updowns = new QWidget(page);
  auto* updownLayout = new QHBoxLayout(updowns);
  updownLayout->setContentsMargins(0, 0, 0, 0);
  auto* vertical = new TspSkinUpDown(updowns);
  // The control is fixed at the size it asks for, since the layout could otherwise stretch it.
  vertical->setFixedSize(vertical->sizeHint());
  auto* horizontal = new TspSkinUpDown(updowns);
  horizontal->SetOrientation(udHorizontal);
  // The hint is read after the orientation is set, because the control may ask for a different
  // size once it is turned.
  horizontal->setFixedSize(horizontal->sizeHint());
  updownLayout->addWidget(vertical);
  updownLayout->addWidget(horizontal);
  updownLayout->addStretch();
  add(QStringLiteral("Up-down"), updowns);
  auto* fixed = new TspSkinComboBox(page);
  fixed->SetStyle(spcbFixedStyle);
  fixed->SetItems({QStringLiteral("Book"), QStringLiteral("Album")});
  // The index refers to the list set just above, so the items have to come first. Index 0 is Book.
  fixed->SetItemIndex(0);
  add(QStringLiteral("Combo box"), fixed);
  auto* editable = new TspSkinComboBox(page);
  editable->SetItems({QStringLiteral("A4"), QStringLiteral("Letter"), QStringLiteral("10 x 15")});
  // This box is given its content as text, not by index, and the text matches the second item of
  // its list.
  editable->SetText(QStringLiteral("Letter"));
  add(QStringLiteral("Edit combo box"), editable);
  auto* memo = new TspSkinMemo(page);
  memo->SetLines({QStringLiteral("ISO 200"), QStringLiteral("35 mm"), QStringLiteral("f/8"), QStringLiteral("1/250 s")});
  memo->setMinimumHeight(70);
  add(QStringLiteral("Memo"), memo);
  auto* rich = new TspSkinRichEdit(page);
  // Detection is switched on before the text is set, so it is already active when the addresses
  // arrive.
  rich->SetAutoURLDetect(true);
  rich->SetReadOnly(true);
  rich->SetText(QStringLiteral("Read more at https://example.org/help or write to support@example.org."));
  rich->setMinimumHeight(50);
  add(QStringLiteral("Rich edit"), rich);
  grid->setColumnStretch(1, 1);
  // `row` already points past the last editor, so it needs no + 1 here.
  grid->setRowStretch(row, 1);
}

// Fills columns 0 to 2 from a table, with caption, slider and number field on each row, and uses
// column 3 for the upright sliders and the scroll bars. The two sides share the same grid rows, so
// changing the number of table rows also affects the height available to column 3.
void Sliders(QWidget* page) {
  auto* grid = new QGridLayout(page);
  grid->setSpacing(6);
  struct Row {
    const char* caption;
    const char* skin;
    int min, max, value;
  };
  // The ranges differ per row on purpose: some run evenly to both sides of zero and others start
  // at 0. The last two rows share a skin entry but not a range.
  const Row rows[] = {
      {"Temperature", "slider_temperature_medium", -100, 100, 15},
      {"Tint", "slider_greenmagenta_medium", -100, 100, -10},
      {"Blacks", "slider_blacks_medium", 0, 255, 30},
      {"Fill Light", "slider_blackwhite_medium", 0, 255, 60},
      {"Exposure (automatic)", "slider_A_blackwhite_medium", -4, 4, 1},
      {"Recovery", "slider_whiteblack_medium", 0, 255, 0},
      {"Saturation", "slider_saturation_medium", -100, 100, 25},
      {"Contrast", "slider_contrast_medium", -25, 25, 5},
      {"Cyan / Red", "slider_cyanred_medium", -50, 50, 10},
      {"Magenta / Green", "slider_magentagreen_medium", -50, 50, -5},
      {"Yellow / Blue", "slider_yellowblue_medium", -50, 50, 0},
      {"Amount", "slider_medium", -100, 100, 40},
      {"Feather", "slider_medium", 0, 100, 70},
  };
  int row = 0;
  for (const Row& r : rows) {
    auto* slider = new TspSkinSlider(page);
    slider->SetSkinDataName(QLatin1String(r.skin));
    // The limits come first, so that a value such as 255 in 0..255 is not measured against the
    // slider's initial range.
    slider->SetMinValue(r.min);
    slider->SetMaxValue(r.max);
    slider->SetValue(r.value);
    auto* value = new TspSkinNumericEdit(page);
    value->SetMinValue(-100);
    value->SetMaxValue(100);
    // Shows the value as a percentage of the maximum in integer arithmetic, which cuts towards
    // zero. Exposure 1 of 4 gives 25, Blacks 30 of 255 gives 11, and Magenta / Green -5 of 50
    // gives -10. Results stay within the field's -100..100 because the ranges are symmetric or
    // start at 0. The test for a zero maximum avoids a division by zero.
    value->SetValue(r.max ? r.value * 100 / r.max : 0);
    value->setAlignment(Qt::AlignCenter);
    value->setFixedWidth(44);
    grid->addWidget(Label(QLatin1String(r.caption), page), row, 0);
    grid->addWidget(slider, row, 1);
    grid->addWidget(value, row, 2);
    ++row;
  }
  auto* disabled = new TspSkinSlider(page);
  disabled->SetSkinDataName(QStringLiteral("slider_medium"));
  // No limits are set for this slider or the next one, so both show their value in the control's
  // default range.
  disabled->SetValue(50);
  disabled->setEnabled(false);
  grid->addWidget(Label(QStringLiteral("Disabled"), page), row, 0);
  // The caption above uses `row` unchanged, and the increment happens here. Swapping the two calls
  // would put them in different rows.
  grid->addWidget(disabled, row++, 1);
  auto* plain = new TspSkinSlider(page);
  plain->SetValue(30);
  grid->addWidget(Label(QStringLiteral("Slider"), page), row, 0);
  grid->addWidget(plain, row++, 1);

  // Groups the upright controls in one widget, so that their minimum height of 140 is spread over
  // several grid rows and does not inflate a single one.
  auto* side = new QWidget(page);
  auto* sideLayout = new QHBoxLayout(side);
  auto* vslider = new TspSkinSlider(side);
  vslider->SetVertical(true);
  vslider->SetValue(65);
  vslider->setMinimumHeight(140);
  sideLayout->addWidget(vslider);
  auto* vbar = new TspSkinScrollBar(sbVertical, side);
  vbar->SetRange(0, 1000, 300, 250);
  vbar->setMinimumHeight(140);
  sideLayout->addWidget(vbar);
  auto* vbarOff = new TspSkinScrollBar(sbVertical, side);
  vbarOff->SetRange(0, 100, 100, 0);
  vbarOff->setEnabled(false);
  vbarOff->setMinimumHeight(140);
  sideLayout->addWidget(vbarOff);
  // Covers rows 0 to 7 of column 3. The horizontal bars follow in rows 8 and 9, so the span and
  // these row numbers depend on each other.
  grid->addWidget(side, 0, 3, 8, 1);
  auto* hbar = new TspSkinScrollBar(sbHorizontal, page);
  hbar->SetRange(0, 500, 100, 120);
  grid->addWidget(hbar, 8, 3);
  auto* both = new TspSkinScrollBar(sbHorizontal, page);
  both->SetBoth(true);
  both->SetRange(0, 500, 200, 300);
  grid->addWidget(both, 9, 3);
  grid->setColumnStretch(1, 1);
  // Column 1 claims the spare width, so column 3 needs a minimum of its own to keep the horizontal
  // scroll bars at a usable length.
  grid->setColumnMinimumWidth(3, 160);
  grid->setRowStretch(row, 1);
}

// Shows the tree, the two list styles and the two kinds of tabs in two columns. The views get
// minimum sizes, so that their contents remain visible when the page is small.
void Views(QWidget* page) {
  auto* grid = new QGridLayout(page);
  grid->setSpacing(10);
  auto* tree = new TspSkinTreeView(page);
  // A null parent makes a top-level item. The returned item is kept because later items are hung
  // beneath it.
  QStandardItem* desktop = tree->AddItem(nullptr, QStringLiteral("Desktop"));
  QStandardItem* pictures = tree->AddItem(desktop, QStringLiteral("Pictures"));
  for (const char* name : {"2023 Iceland", "2024 Coast", "Portraits"}) tree->AddItem(pictures, QLatin1String(name));
  tree->AddItem(desktop, QStringLiteral("Documents"), true);
  tree->AddItem(nullptr, QStringLiteral("/media/card"), true);
  // Both levels are expanded once their children exist. If either stayed closed, the item selected
  // below would be hidden.
  tree->SetExpanded(desktop, true);
  tree->SetExpanded(pictures, true);
  // Children are counted from 0, so this selects the second name, 2024 Coast.
  tree->SetSelected(pictures->child(1));
  tree->setMinimumSize(180, 150);
  grid->addWidget(tree, 0, 0);

  auto* report = new TspSkinListView(page);
  report->SetViewStyle(vsReport);
  // The list view owns its picture list, so the two are deleted together.
  report->SetSmallImages(Images(16, report));
  report->AddColumn(QStringLiteral("Name"), 120);
  report->AddColumn(QStringLiteral("Size"), 60);
  report->AddColumn(QStringLiteral("Modified"), 90);
  const char* files[][3] = {{"IMG_0012.JPG", "4.1 MB", "2024-05-02"}, {"IMG_0013.CR2", "24 MB", "2024-05-02"},
                            {"IMG_0014.JPG", "3.9 MB", "2024-05-03"}};
  for (int i = 0; i < 3; ++i)
    report->AddItem(QLatin1String(files[i][0]), {QLatin1String(files[i][1]), QLatin1String(files[i][2])}, i);
  // Also counted from 0, so the middle file is selected.
  report->SetItemIndex(1);
  report->setMinimumSize(280, 150);
  grid->addWidget(report, 0, 1);

  auto* icons = new TspSkinListView(page);
  icons->SetLargeImages(Images(32, icons));
  icons->SetViewStyle(vsIcon);
  // The label counts from 1 and the picture from 0, so Item 1 shows picture 0. The empty list
  // means that there are no extra columns.
  for (int i = 0; i < 4; ++i) icons->AddItem(QStringLiteral("Item %1").arg(i + 1), {}, i);
  icons->SetItemIndex(2);
  icons->setMinimumSize(180, 130);
  grid->addWidget(icons, 1, 0);

  auto* tabs = new TspSkinTabControl(page);
  tabs->SetTabs({QStringLiteral("Browse"), QStringLiteral("Edit"), QStringLiteral("Print")});
  tabs->SetTabIndex(1);
  // The tab control has one client area, and its layout is set on the control itself. Switching
  // tabs does not bring up another widget, in contrast to the page control below.
  auto* tabLayout = new QVBoxLayout(tabs);
  tabLayout->addWidget(Label(QStringLiteral("The tab control's client area"), tabs));
  tabs->setMinimumSize(280, 110);
  grid->addWidget(tabs, 1, 1);

  auto* pages = new TspSkinPageControl(page);
  for (const char* caption : {"Font", "Color", "Shadow", "Stroke"}) {
    // AddPage returns a separate widget for each page, and the contents must be parented to that
    // sheet, not to the page control.
    QWidget* sheet = pages->AddPage(QLatin1String(caption));
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->addWidget(Label(QStringLiteral("Page: ") + QLatin1String(caption), sheet));
    sheetLayout->addStretch();
  }
  // Done after the loop, when the page with index 0 exists.
  pages->SetActivePageIndex(0);
  pages->setMinimumSize(280, 110);
  grid->addWidget(pages, 2, 1);
  grid->setRowStretch(3, 1);
}

}  // namespace

// Puts the five pages of this file in front of the three from ControlPages. Both files have a
// builder called Sliders. They do not clash because each sits in an unnamed namespace, and their
// page identifiers differ too.
QList<Page> All() {
  return QList<Page>{{QStringLiteral("buttons"), QStringLiteral("Buttons and check boxes"), Buttons},
          {QStringLiteral("panels"), QStringLiteral("Panels, labels and splitters"), Panels},
          {QStringLiteral("edits"), QStringLiteral("Edits and combo boxes"), Edits},
          {QStringLiteral("sliders"), QStringLiteral("Sliders and scroll bars"), Sliders},
          {QStringLiteral("views"), QStringLiteral("Views and tabs"), Views}} +
         ControlPages::All();
}

// Each window lives in a block of its own and is gone before the next one appears, so they never
// overlap in a picture. `take` has to finish with the pointer before it returns.
void ShowPopups(TspSkinData* skin, const std::function<void(const QString& name, QWidget* window)>& take) {
  {
    TspSkinHintWindow hint;
    hint.SetSkinData(skin);
    const QString text = QStringLiteral("Drag to change the value; double click resets it.");
    // The rectangle is computed from the text with 240 as the width limit, after the skin is set,
    // so that the measurement can take the skin into account.
    TRect rect = hint.CalcHintRect(240, text);
    // Moves the rectangle 100 to the right and 100 down without changing its size.
    rect.Offset(100, 100);
    hint.ActivateHint(rect, text);
    QApplication::processEvents();
    take(QStringLiteral("hint"), &hint);
    hint.ReleaseHandle();
  }
  {
    TspSkinPopupMenu menu;
    menu.SetSkinData(skin);
    // In Qt menu texts, the part after the tab is shown as the shortcut, and the ampersand marks
    // the access key.
    menu.AddItem(QStringLiteral("&Open\tCtrl+O"));
    menu.AddItem(QStringLiteral("Open &Recent"))->setEnabled(false);
    menu.AddSeparator();
    menu.AddCheckItem(QStringLiteral("Show &Filmstrip"), true, true);
    // The two radio items share group 1, and the first of them is the checked one.
    menu.AddRadioItem(QStringLiteral("Fit to Window"), 1, true);
    menu.AddRadioItem(QStringLiteral("Actual Pixels"), 1, false);
    TspSkinPopupMenu* sub = menu.AddSubMenu(QStringLiteral("&Sort By"));
    sub->AddItem(QStringLiteral("Name"));
    menu.AddSeparator();
    menu.AddItem(QStringLiteral("E&xit"));
    // The menu is filled completely before it opens, and it has to stay open while the lines below
    // highlight an entry and take the picture.
    menu.Popup(100, 100);
    // Highlights the first entry, so that the picture also shows the active look. first() must not
    // be called on an empty list, hence the test.
    if (!menu.actions().isEmpty()) menu.setActiveAction(menu.actions().first());
    QApplication::processEvents();
    take(QStringLiteral("popupmenu"), &menu);
    menu.close();
  }
  {
    TspSkinColorDialog dialog;
    dialog.SetSkinData(skin);
    dialog.Color = RGB(0xd8, 0x7c, 0x3c);
    dialog.OnShow = [&](TspSkinColorDialogForm* form) {
      // Execute runs the dialog until it is closed, so the picture has to be taken from inside it.
      // The zero timer fires once control is back in the event loop, after the form has been
      // shown, and reject() then lets Execute return. Giving `form` as context cancels the call if
      // the form is destroyed earlier. `take` may be captured by reference because this function
      // is still running.
      QTimer::singleShot(0, form, [form, &take] {
        take(QStringLiteral("colordialog"), form);
        form->reject();
      });
    };
    dialog.Execute();
  }
  {
    // A message box built the way the program's are: text, a bevel, a button row on a panel, a skinned frame.
    QWidget box;
    box.setWindowTitle(QStringLiteral("Confirmation"));
    auto* form = new TspDynamicSkinForm(&box);
    form->SetBorderIcons(biSystemMenu);
    form->SetSizeable(false);
    auto* layout = new QVBoxLayout(&box);
    // The outer layout has no margins, so the bevel and the button panel reach the window's edges.
    // The message and the check box bring margins of their own.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The question mark beside the text, both kept clear of the caption and the frame.
    auto* message = new QHBoxLayout;
    message->setContentsMargins(12, 12, 12, 4);
    message->setSpacing(12);
    auto* icon = new QLabel(&box);
    icon->setPixmap(box.style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    // The icon stays level with the first line of text and is not centred against the taller text
    // field.
    icon->setAlignment(Qt::AlignTop);
    message->addWidget(icon);
    auto* text = new TspSkinRichEdit(&box);
    text->SetSkinDataName(QString());
    text->SetAutoURLDetect(true);
    text->SetReadOnly(true);
    text->SetText(QStringLiteral("Save the changes to IMG_0012.JPG before opening another picture?\nSee https://example.org/help"));
    text->setFixedHeight(60);
    // The stretch factor gives the text the width that the icon leaves over.
    message->addWidget(text, 1);
    layout->addLayout(message);
    auto* check = new TspSkinCheckRadioBox(&box);
    check->SetCaption(QStringLiteral("Don't show this message again"));
    auto* checkRow = new QHBoxLayout;
    checkRow->setContentsMargins(8, 4, 8, 4);
    checkRow->addWidget(check);
    layout->addLayout(checkRow);
    auto* bevel = new TspSkinBevel(&box);
    bevel->SetShape(bsTopLine);
    bevel->setFixedHeight(4);
    layout->addWidget(bevel);
    auto* buttons = new TspSkinPanel(&box);
    buttons->setFixedHeight(42);
    auto* row = new QHBoxLayout(buttons);
    // This stretch and its counterpart after the loop share the spare width equally, which centres
    // the buttons.
    row->addStretch();
    for (const char* caption : {"Save As...", "Not save", "Ask Me Later", "Cancel"}) {
      auto* button = new TspSkinButton(buttons, QStringLiteral("resizebutton"));
      // The size from the skin is switched off, so the minimum width of 80 and the height of 23
      // set below take effect.
      button->SetUseSkinSize(false);
      button->SetCaption(QLatin1String(caption));
      button->setMinimumWidth(80);
      button->setFixedHeight(23);
      row->addWidget(button);
    }
    row->addStretch();
    layout->addWidget(buttons);
    form->SetSkinData(skin);
    // Applied after the children have been created, because a walk over the tree reaches just the
    // widgets that exist by then. Controls added later would need the skin set separately.
    TspSkinnable::SetSkinDataOfTree(&box, skin);
    box.resize(420, 190);
    box.show();
    // Lets the window be laid out and painted before it is handed over.
    QApplication::processEvents();
    take(QStringLiteral("messagebox"), &box);
  }
}

}  // namespace GalleryPages
