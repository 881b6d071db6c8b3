/*
 * Builds three gallery pages out of the application's own controls and lists them for the gallery.
 * A builder receives an empty page widget, gives it a layout and fills it with controls parented
 * to that page, so Qt deletes them along with it. The demo values are computed or written in
 * place, and no file is read. Slider is the shared helper behind both the numeric page and the
 * rollout panels. The control types are registered during static initialization, before main runs.
 */
#include "ControlPages.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "controls/jix/TJIXEditTrackBar.h"
#include "controls/jix/TJIXGifView.h"
#include "controls/jix/TJIXProcessingIndicator.h"
#include "controls/jix/TJIXRollout.h"
#include "controls/jix/TJIXRolloutHolder.h"
#include "controls/jix/TJIXSimpleDiagram.h"
#include "controls/skindata/ControlSkinDataTypes.h"

namespace {

// The application's controls draw from entries of their own types, which the skin must know before it loads;
// the gallery loads its skin first thing in main.
const bool kTypesRegistered = (RegisterControlSkinDataTypes(), true);

// Two frames of 1 x 1 pixel, black and white: enough to see the view animate when scaled up.
QByteArray BlinkingGif() {
  const unsigned char bytes[] = {
      'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
      0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0,
      0x21, 0xF9, 4, 0, 30, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,
      0x21, 0xF9, 4, 0, 30, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0, 0x3B};
  // The length is passed explicitly because the data contains zero bytes, and a constructor
  // without a length would stop at the first of them. QByteArray copies the bytes, so the local
  // array may go out of scope.
  return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Sets the range before the value, so that a value such as -30 in -100..0 is applied with its
// final limits in place. The parent owns the returned bar.
TJIXEditTrackBar* Slider(QWidget* page, double min, double max, double value, double increment) {
  auto* bar = new TJIXEditTrackBar(page);
  bar->SaveBounds = true;
  bar->SetMinValue(min);
  bar->SetMaxValue(max);
  bar->SetIncrement(increment);
  bar->SetValue(value);
  bar->setMinimumWidth(200);
  return bar;
}

void Sliders(QWidget* page) {
  auto* grid = new QGridLayout(page);
  int row = 0;
  // Puts the caption and the control in the same row. `row` is captured by reference and moves on
  // in the second call, so after seven additions it is 7, the first unused row, which the stretch
  // at the end relies on.
  auto add = [&](const QString& caption, QWidget* w) {
    grid->addWidget(new QLabel(caption, page), row, 0);
    grid->addWidget(w, row++, 1);
  };
  add(QStringLiteral("Thumbnail size"), Slider(page, 150, 300, 210, 0));
  add(QStringLiteral("Zoom (steps of 1)"), Slider(page, 1, 6, 3, 1));
  auto* power = Slider(page, 0, 100, 10, 0);
  // The mode is switched after Slider has set the range and the value, so this bar starts from 10
  // in 0..100 like a linear one.
  power->SetLogariphmic(true);
  add(QStringLiteral("Power law, value 10"), power);
  auto* fromNull = Slider(page, -100, 0, -30, 0);
  fromNull->SetScaleFromNull(true);
  add(QStringLiteral("From the maximum end"), fromNull);
  auto* disabled = Slider(page, 0, 10, 4, 1);
  disabled->setEnabled(false);
  add(QStringLiteral("Disabled"), disabled);

  auto* spinner = new TJIXProcessingIndicator(page);
  spinner->setFixedSize(48, 48);
  spinner->SetDashColor(RGB(40, 110, 200));
  add(QStringLiteral("Busy indicator"), spinner);
  auto* gif = new TJIXGifView(page);
  gif->setFixedSize(29, 27);
  // Stretches the 1 x 1 frames over the 29 x 27 view. Unscaled, the blinking would be a single
  // pixel.
  gif->setScaledContents(true);
  gif->LoadFromData(BlinkingGif());
  add(QStringLiteral("GIF view"), gif);
  grid->setColumnStretch(1, 1);
  // The unused row below the last control takes the spare height, which keeps the rows above it
  // together at the top.
  grid->setRowStretch(row, 1);
}

void Chart(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  auto* chart = new TJIXSimpleDiagram(page);
  chart->setMinimumSize(520, 260);
  // Has to agree with the 256 values computed for each series below.
  chart->SetPointsCount(256);
  const struct {
    TColor color;
    TJIXDrawType type;
    double centre, spread;
  } curves[] = {{clRed, dtArea, 90, 40}, {clLime, dtArea, 130, 50}, {clBlue, dtArea, 170, 45}, {clWhite, dtLines, 130, 70}};
  for (const auto& c : curves) {
    int values[256];
    // A bell curve that peaks at 1000 where i equals the centre and drops to 1000/e at a distance
    // of one spread. For the red curve, i = 90 gives 1000 and i = 130 gives 367, because the cast
    // cuts off the fraction.
    for (int i = 0; i < 256; ++i) values[i] = int(1000 * std::exp(-std::pow((i - c.centre) / c.spread, 2)));
    TJIXDiagramSeries* series = chart->AddSeries();
    series->SetColor(c.color);
    series->SetDrawType(c.type);
    // The three areas overlap, so they are blended to let the ones behind show through. The white
    // line gets the same blend value but has blending switched off.
    series->SetAlphaBlend(c.type == dtArea);
    series->SetAlphaBlendValue(110);
    series->AddPoints(256, values);
  }
  layout->addWidget(chart);
  auto* bare = new TJIXSimpleDiagram(page);
  bare->setMinimumSize(520, 120);
  bare->XAxis.SetVisible(false);
  bare->YAxis.SetVisible(false);
  bare->SetPointsCount(64);
  int steps[64];
  // Runs 0, 7, 14, 21, 5, 12 and so on. As 7 and 23 have no common factor, the values 0 to 22 all
  // occur once before the pattern repeats at i = 23.
  for (int i = 0; i < 64; ++i) steps[i] = (i * 7) % 23;
  bare->AddSeries()->AddPoints(64, steps);
  // The layout has not placed the chart yet, so its size is given by hand before the section count
  // is set.
  bare->resize(520, 120);
  bare->SetSectionsCount(4);
  layout->addWidget(bare);
  layout->addStretch();
}

// Stacks five panels in one holder, with two sliders in each. The first has a bold header and the
// third starts rolled up, so both header looks and both states appear together.
void Rollouts(QWidget* page) {
  auto* layout = new QHBoxLayout(page);
  auto* holder = new TJIXRolloutHolder(page);
  holder->setMinimumSize(280, 360);
  holder->AutoScrollAfterExpand = true;
  const char* captions[] = {"Presets", "White Balance", "Tone Corrections", "Brightness/Contrast", "Detail"};
  int index = 0;
  for (const char* caption : captions) {
    auto* rollout = new TJIXRollout(holder);
    rollout->SetCaption(QLatin1String(caption));
    rollout->SetBoldHeader(index == 0);
    rollout->resize(260, 110);
    auto* inner = new QVBoxLayout(rollout);
    // Spreads the sliders over different positions: 0 to 40 here and 0 to 120 below, inside their
    // ranges for the five indices.
    inner->addWidget(Slider(rollout, -100, 100, 10 * index, 0));
    inner->addWidget(Slider(rollout, 0, 255, 30 * index, 1));
    // The panel joins the holder once it has its size and its contents. Rolling up comes
    // afterwards, when it already belongs to the holder.
    rollout->SetRolloutHolder(holder);
    if (index == 2) rollout->SetRollState(true);
    ++index;
  }
  layout->addWidget(holder);
  layout->addStretch();
}

}  // namespace

namespace ControlPages {

// Returns builder functions, not widgets, so nothing is constructed until a builder is called with
// a page. GalleryPages::All appends this list to its own.
QList<GalleryPages::Page> All() {
  return {{QStringLiteral("numeric"), QStringLiteral("Numeric sliders, busy indicator, GIF view"), Sliders},
          {QStringLiteral("chart"), QStringLiteral("Chart"), Chart},
          {QStringLiteral("rollouts"), QStringLiteral("Rollout panels"), Rollouts}};
}

}  // namespace ControlPages
