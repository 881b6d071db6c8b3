#pragma once

#include <memory>

#include "TimelineFixture.h"
#include "controls/timeline/TVEKLineContainer3.h"

// A track canvas of 800 x 400 pixels bound to a fake hub at one pixel per position unit (view 0 .. 1000). Rows
// start with the canvas's defaults: head 81 pixels, lines 60 and groups 20 pixels high.
struct CanvasFixture {
  FakeHub Hub;
  std::unique_ptr<TVEKLineContainer3> Canvas = std::make_unique<TVEKLineContainer3>();

  CanvasFixture() {
    Canvas->resize(800, 400);
    Canvas->Param->GetParentParametr = [this](int code, double value) { return Hub.Answer(code, value); };
  }

  TVEKLine3* Line(TVEKLineGroup3* group = nullptr) { return Canvas->AddLine(group); }
  TVEKSelection3* Clip(TVEKLine3* line, double start, double end) {
    TVEKSelection3* clip = line->AddSelection();
    clip->SetPos(start, end);
    return clip;
  }
  int Top(const TVEKBaseLine3* row) const { return row->DrawRect.Top; }
  // A press, a path of moves and a release with the left button, in canvas coordinates.
  void Drag(TPoint from, std::initializer_list<TPoint> path) {
    Canvas->MouseDown(TMouseButton::mbLeft, ssLeft, from.X, from.Y);
    TPoint last = from;
    for (TPoint p : path) {
      Canvas->MouseMove(ssLeft, p.X, p.Y);
      last = p;
    }
    Canvas->MouseUp(TMouseButton::mbLeft, 0, last.X, last.Y);
  }
};
