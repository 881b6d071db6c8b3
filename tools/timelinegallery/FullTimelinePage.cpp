/*
 * Builds two gallery pages: a full timeline driven by a ruler, and three rulers on their own in
 * different styles. For the timeline, the ruler gets its range, areas and markers before SetScale
 * attaches it, and then groups and rows are added and filled by FillRow. One row counter runs
 * through all the groups and into the last, ungrouped row, so each row gets its own clip pattern
 * and caption prefix.
 */
#include "FullTimelinePage.h"

#include <QVBoxLayout>
#include <QWidget>

#include "controls/timeline/TVEKTimeLine3.h"
#include "platform/skin/TspSkinButton.h"

namespace GalleryPages {

namespace {

// Axis positions are in milliseconds.
constexpr double kMinute = 60000;

// Clips one after another along a row with small gaps; lengths and gaps vary with a fixed recipe, so every run shows
// the same timeline.
void FillRow(TVEKLine3* line, int row, double axisEnd) {
  double at = 1000.0 * (row % 5);
  // Stopping 4000 before the end means that even a last clip cut off at axisEnd stays longer than
  // 4000. The fades use the uncut length, but at most take 2000 + 1600 = 3600, so they still fit.
  for (int n = 0; at < axisEnd - 4000; ++n) {
    // Lengths run from 4000 to 16000 and gaps from 0 to 1500, so neighbours may touch but not
    // overlap. Row 1, for example, starts at 1000 with length 7000 and gap 500, which puts its
    // second clip at 8500.
    const double length = 4000 + 1000.0 * ((n * 7 + row * 3) % 13);
    const double gap = 500.0 * ((n * 5 + row) % 4);
    TVEKSelection3* clip = line->AddSelection();
    clip->SetPos(at, std::min(at + length, axisEnd));
    clip->SetFadeIn(length / 8);
    clip->SetFadeOut(length / 10);
    clip->SetCaption(QStringLiteral("%1.%2").arg(row + 1).arg(n + 1));
    clip->TLTextAlign = alsLeftTop;
    // Every sixth clip gets an envelope, alternating by kind: Bezier for n = 0, 12, 24 and line
    // for n = 6, 18, 30.
    if (n % 6 == 0) clip->AddEnvelope(n % 12 == 0 ? etBezier : etLine, 0.4, 0.8);
    at += length + gap;
  }
}

void Build(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* timeline = new TVEKTimeLine3(page);
  auto* ruler = new TVEKScaleSlider3(page);
  const double axisEnd = 10 * kMinute;
  ruler->SetMaxPos(axisEnd);
  ruler->SetViewRange(0, 3 * kMinute);
  ruler->SetSelectPos(40000);
  // Areas as a disc's capacity would show them: what fits for sure, what fits at a push, and the overrun.
  ruler->SetSmallAreaSize(95000);
  ruler->SetCriticalPos(150000);
  ruler->SetBigAreaSize(170000);
  ruler->Markers()->ShowHint = true;
  const struct {
    double at;
    const char* caption;
    bool fixed;
  } markers[] = {{15000, "Intro", false}, {75000, "Chorus", false}, {150000, "Cut", true}};
  for (const auto& m : markers) {
    TVEKMarker3* marker = ruler->Markers()->AddMarker(m.at);
    marker->SetCaption(QLatin1String(m.caption));
    marker->Hint = QLatin1String(m.caption);
    marker->Fixed = m.fixed;
  }
  ruler->Markers()->SetActivedMarker(1);
  // Only the timeline is put into the layout below; the ruler reaches it through this call.
  timeline->SetScale(ruler);
  timeline->SetLineHeight(36);
  timeline->SetGroupHeight(20);
  timeline->AlignInterval = 8;
  timeline->SetButtonHint({QStringLiteral("Zoom in"), QStringLiteral("Zoom out"), QStringLiteral("Whole timeline")});
  const QString glyphs[] = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("[ ]")};
  // Glyphs follow the same order as the hints above: zoom in, zoom out, whole timeline.
  for (int i = 0; i < 3; ++i) timeline->Buttons()[i]->SetCaption(glyphs[i]);

  const struct {
    const char* name;
    int lines;
  } groups[] = {{"Video", 4}, {"Audio", 4}, {"Effects", 3}};
  int row = 0;
  for (const auto& g : groups) {
    TVEKLineGroup3* group = timeline->AddGroup();
    group->SetCaption(QLatin1String(g.name));
    for (int i = 0; i < g.lines; ++i, ++row) {
      TVEKLine3* line = timeline->AddLine(group);
      line->SetCaption(QStringLiteral("%1 %2").arg(QLatin1String(g.name)).arg(i + 1));
      FillRow(line, row, axisEnd);
    }
  }
  TVEKLine3* titles = timeline->AddLine();
  titles->SetCaption(QStringLiteral("Titles"));
  // After the loop row is 11, so this row's clips are captioned from 12.1.
  FillRow(titles, row, axisEnd);
  // Must come after the rows are filled, since it reaches for an existing clip. A clip and its gap
  // take at most 17500, so every row has well over three.
  timeline->GetLines(1)->GetSelection(2)->SetSelected(true);
  layout->addWidget(timeline);
}

void BuildRulers(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  auto add = [&](long scaleType, bool ticksAtTop, const QString& unit) {
    auto* ruler = new TVEKScaleSlider3(page);
    ruler->setFixedHeight(30);
    ruler->SetScaleType(scaleType);
    ruler->SetMainScaleTicks(ticksAtTop);
    ruler->SetStringAddition(unit);
    ruler->SetSelectPos(2400);
    ruler->SetSmallAreaSize(3000);
    ruler->SetCriticalPos(6000);
    ruler->SetBigAreaSize(7000);
    ruler->Markers()->AddMarker(1200)->SetCaption(QStringLiteral("A"));
    ruler->Markers()->AddMarker(5000)->Fixed = true;
    layout->addWidget(ruler);
    return ruler;
  };
  add(1, true, {});
  add(0, false, QStringLiteral(" f"));
  TVEKScaleSlider3* moving = add(1, true, {});
  moving->SetThumbType(ttTop);
  moving->BeginMoveCursor();
  moving->DrawMoveCursor(4200);
  // The visible range is chosen to contain the move cursor at 4200 as well as the selected
  // position 2400 and both markers.
  moving->SetViewRange(1000, 5000);
  layout->addStretch();
}

}  // namespace

Page RulerPage() { return {QStringLiteral("ruler"), QStringLiteral("Time rulers"), BuildRulers}; }

Page FullTimelinePage() { return {QStringLiteral("fulltimeline"), QStringLiteral("Timeline"), Build}; }

}  // namespace GalleryPages
