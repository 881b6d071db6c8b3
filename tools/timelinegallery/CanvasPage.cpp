/*
 * Builds a stand-alone track canvas, fills it with generated clips and ties it to a vertical
 * scroll bar. CanvasHub and CanvasColor are installed as callbacks that answer the canvas's
 * numeric and colour queries with constants, since no ruler is attached to supply them. Callbacks
 * and styles are set first and Fill adds the rows last. Clip lengths and gaps are computed from
 * row and clip numbers, so repeated builds produce the same content.
 */
#include "CanvasPage.h"

#include <QHBoxLayout>

#include "controls/timeline/TVEKLineContainer3.h"
#include "platform/skin/TspSkinScrollBar.h"

namespace GalleryPages {

namespace {

// A ruler-less hub: one pixel per position unit from 0, positions 0 .. 3000, the play cursor at 420.
double CanvasHub(int code, double value) {
  switch (code) {
    case 3:
      if (value == 1) return 3000;
      if (value == 5) return 3000;
      if (value == 6 || value == 8) return 420;
      if (value == 9 || value == 10) return -1;
      if (value == -1) return 3;  // dotted cursor lines
      return 0;
    case 11: return value == 8 || value == 10 ? 1 : 0;  // the full play cursor and guide lines
    // Handing the value back unchanged is what gives the one-to-one scale: 420 in, 420 out.
    case 4: case 5: case 6: case 7: return value;
    default: return 0;
  }
}

TColor CanvasColor(int code, int) {
  switch (code) {
    case 0: return 0x0000E0;  // play cursor
    case 3: return 0x808080;  // guide lines
    case 6: return 0x504840;  // background
    case 7: return 0x30C0FF;  // drag rectangles
    default: return 0x00C000;
  }
}

void Fill(TVEKLineContainer3* canvas) {
  const QString groups[] = {QStringLiteral("Pictures"), QStringLiteral("Titles"), QStringLiteral("Sound")};
  std::vector<TVEKLine3*> lines;
  lines.push_back(canvas->AddLine());
  lines.back()->SetCaption(QStringLiteral("Master"));
  for (int g = 0; g < 3; ++g) {
    TVEKLineGroup3* group = canvas->AddGroup();
    group->SetCaption(groups[g]);
    group->TLTextAlign = alsLeftCenter;
    for (int i = 0; i < (g == 1 ? 3 : 4); ++i) {
      TVEKLine3* line = canvas->AddLine(group);
      line->SetCaption(QStringLiteral("%1 %2").arg(groups[g]).arg(i + 1));
      lines.push_back(line);
    }
  }
  // Counts on across rows: twelve rows of 25 clips make 300, and the second row begins with clip
  // 26.
  int made = 0;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    double start = 10 + 37 * double(row % 5);
    for (int k = 0; k < 25; ++k, ++made) {
      const double length = 60 + (k * 17 + row * 13) % 90;
      TVEKSelection3* clip = lines[row]->AddSelection();
      clip->SetPos(start, start + length);
      clip->SetFadeIn(length / 5);
      clip->SetFadeOut(length / 6);
      clip->SetCaption(QString::number(made + 1));
      clip->SetHint(QStringLiteral("Clip %1").arg(made + 1));
      // In row 0 the first clip has length 60 and covers 10 to 70, then a gap of 6 puts the next
      // at 76. Gaps cycle through 6, 24, 42 and 60, so clips of one row never overlap here.
      start += length + 6 + (k % 4) * 18;
    }
  }
  canvas->SetFixedLines(1);
  // The group number is converted first because groups and rows share one global numbering.
  canvas->CollapseExpand(canvas->GroupIndexToGlobalIndex(1), false);
  canvas->SetCaption(QStringLiteral("Track canvas"));
}

}  // namespace

Page CanvasPage() {
  return {QStringLiteral("canvas"), QStringLiteral("Track canvas"), [](QWidget* page) {
            auto* layout = new QHBoxLayout(page);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            auto* canvas = new TVEKLineContainer3(page);
            auto* bar = new TspSkinScrollBar(page);
            bar->setOrientation(Qt::Vertical);
            bar->SetSkinDataName(QStringLiteral("vscrollbar"));
            bar->SetSmallChange(20);
            layout->addWidget(canvas, 1);
            layout->addWidget(bar);
            canvas->Param->GetParentParametr = CanvasHub;
            canvas->Param->GetParentColor = CanvasColor;
            canvas->SetHeadStyle(lhtMouse);
            canvas->SetTLTextAlign(alsLeftTop);  // row names in the track's corner, clear of the clips' middle
            canvas->SetVScrollBar(bar);
            // The bar spans every row below the pinned area.
            canvas->OnLayoutChange = [canvas, bar](QObject*) {
              int bottom = 0;
              for (TVEKBaseLine3* row : canvas->Param->Items)
                if (canvas->ItemIsVisible(row)) bottom = std::max(bottom, row->DrawRect.Bottom);
              // Row rectangles move with scrolling, so the scroll position is added back to get
              // the full height: a lowest bottom of 300 at scroll 120 gives 420, hence a maximum
              // of 419. Without it the range would shrink while scrolling down.
              const int content = bottom + canvas->VScrollPos;
              bar->SetMax(std::max(0, content - 1));
              bar->SetPageSize(canvas->height());
            };
            Fill(canvas);
          }};
}

}  // namespace GalleryPages
