// The timeline's parameter hub and colour callback: every numeric question and colour of the rows, clips, the canvas
// and the ruler is answered here by code.

#include <cstring>

#include "controls/skindata/TimelineSkinData.h"
#include "controls/timeline/TVEKTimeLine3.h"
#include "controls/timeline/TimelineMath.h"
#include "shell/VEKGraphics.h"

using TimelineMath::Trunc;

namespace {

// The ruler's marker at index, or null.
const TVEKMarker3* RulerMarker(const TVEKScaleSlider3& ruler, int index) { return ruler.Markers()->GetMarker(index); }

}  // namespace

double TVEKTimeLine3::GetParentParametr(TVEKTLIntParam3 code, double value) {
  // Echoing keeps conversions neutral: code 4 with 120 gives 120. It also applies to counts and
  // commands, so without a ruler code 0 returns the argument and code 11 runs nothing.
  if (!m_scale) return value;
  const TVEKScaleSlider3& ruler = *m_scale;
  switch (code) {
    case 0:
      return m_canvas->GuideMarkers.Count();
    case 1: {
      const TVEKMarker3* guide = m_canvas->GuideMarkers.GetMarker(Trunc(value));
      // While the canvas mode is mmNone a guide reads as absent, even if the index is good.
      return guide && m_canvas->Mode != mmNone ? guide->Value : -1;
    }
    case 2:
      return ruler.Markers()->Count() + 10;
    case 3:
      return RulerQuery(value);
    case 4:
      return ruler.PosToPixel(false, value);
    case 5:
      return ruler.dPosTodPixel(value);
    case 6:
      return ruler.PixelToPos(Trunc(value), false);
    case 7:
      return ruler.dPixelTodPos(Trunc(value));
    case 8:
      // Must be set before the call below, which would otherwise run with the old flag. The -1
      // returned carries no information.
      HeadLayoutDirty = true;
      IsHeadChange();
      return -1;
    case 11:
      return Command(Trunc(value), value);
    case 13: {
      const TVEKMarker3* marker = RulerMarker(ruler, Trunc(value));
      return marker && marker->Visible ? marker->Value : -1;
    }
    case 14:
      return PaintSkinBackground() ? 1 : 0;
    case 15: {
      const bool toCursor = Param().AlignToCursor;
      // The flag lives in the canvas's shared parameter block, so it is switched off just for this
      // search and restored before returning; leaving it off would change the user's setting.
      Param().AlignToCursor = false;
      m_canvas->FindAlign(nullptr, value, true, 0);
      Param().AlignToCursor = toCursor;
      return value;
    }
    case 16: {
      const TVEKMarker3* marker = RulerMarker(ruler, Trunc(value));
      // Unlike code 13, this does not test Visible, so a hidden marker can still answer 1.
      return marker && marker->FullDraw ? 1 : 0;
    }
    default:
      return -1;
  }
}

double TVEKTimeLine3::RulerQuery(double value) const {
  const TVEKScaleSlider3& ruler = *m_scale;
  auto px = [&ruler](double pos) { return double(ruler.PosToPixel(false, pos)); };
  // The negative codes are exact: -5.5 is a position, not the visibility question.
  if (value > -10) {
    if (value == -5) return ruler.isVisible() ? 1 : 0;
    if (value == -4) return ruler.isEnabled() ? 1 : 0;
    if (value == -3) return px(ruler.StartView());
    if (value == -2) return px(ruler.EndView());
    if (value == -1) return ruler.CursorStyle();
  }
  const int query = Trunc(value);
  // The sign is tested on the untruncated value, so -0.5 is converted as a position and not taken
  // for query 0.
  if (value < 0) return px(value);
  switch (query) {
    case 0:
      return ruler.StartView();
    case 1:
      return ruler.EndView();
    case 2:
      return px(ruler.MinPos());
    case 3:
      return px(ruler.MaxPos());
    case 4:
      return ruler.MinPos();
    case 5:
      return ruler.MaxPos();
    case 6:
      return px(ruler.SelectPos());
    case 7:
      // -1 tells the caller that the ruler is not moving its cursor.
      return ruler.MoveCursorMode ? ruler.MoveCursorPos() : -1;
    case 8:
      return ruler.SelectPos();
    case 9:
      return ruler.MinCursorPos();
    case 10:
      return ruler.MaxCursorPos();
    default: {
      // Query 13 asks for marker 3. A missing or hidden marker gives -1 instead of a pixel.
      const TVEKMarker3* marker = RulerMarker(ruler, query - 10);
      return marker && marker->Visible ? px(marker->Value) : -1;
    }
  }
}

double TVEKTimeLine3::Command(int command, double value) {
  TVEKLineContainer3& c = *m_canvas;
  switch (command) {
    case 0:
      c.BeginUpdate();
      return 0;
    case 1:
      c.EndUpdate();
      return 0;
    case 2:
      MoveCursorMode = true;
      c.BeginMoveCursor();
      return 0;
    case 3:
      MoveCursorMode = false;
      c.EndMoveCursor();
      return 0;
    case 4:
      return 0;
    case 5:
      // With a full cursor the canvas is invalidated before the new cursor is drawn; command 6
      // draws without this step.
      if (m_fullCursor) c.InvalidateTL(false);
      c.DrawMoveCursor(m_scale->MoveCursorPos());
      return 0;
    case 6:
      c.DrawMoveCursor(m_scale->MoveCursorPos());
      return 0;
    case 7:
      return AlignInterval;
    case 8:
      return m_fullCursor ? 1 : 0;
    case 10:
      return m_fullSelBound ? 1 : 0;
    default:
      // A number with no case is a position to align: 250.7 selects 250, matches nothing, and goes
      // on whole to code 15.
      return GetParentParametr(15, value);
  }
}

// Paints the control's skin picture, stretched to the canvas, as the background of the canvas's row picture.
bool TVEKTimeLine3::PaintSkinBackground() {
  const TVEKTimelineSkinData* skin = TimelineSkin();
  QImage& target = m_canvas->ItemsBitmap;
  // Returns before anything is written, so the canvas picture stays as it was.
  if (!skin || Picture(skin->PictureIndex).isNull() || target.isNull()) return false;
  if (HeadSkinCache.size() != target.size() || HeadSkinCache.format() != target.format()) {
    // A new QImage has undefined pixels, hence the fill before painting. Going from 800x300 to
    // 800x320 rebuilds the cache, while repeated requests at one size reuse it. Equal size and
    // format are also what let the loop below copy whole rows.
    HeadSkinCache = QImage(target.size(), target.format());
    HeadSkinCache.fill(Qt::transparent);
    QPainter painter(&HeadSkinCache);
    DrawEntryPart(painter, TRect(0, 0, target.width(), target.height()), skin->SkinRect);
  }
  // The canvas asks while its own painter is open on the picture, so the rows are copied, not painted.
  for (int y = 0; y < target.height(); ++y)
    std::memcpy(target.scanLine(y), HeadSkinCache.constScanLine(y), std::size_t(target.bytesPerLine()));
  return true;
}

// Works without a ruler, unlike the numeric questions; just the marker colour needs one. The index
// matters for code 4 alone, and a code with no case gives clNone.
TColor TVEKTimeLine3::GetParentColor(TVEKTLIntColorParam3 code, int index) {
  const TVEKTimelineSkinData* skin = TimelineSkin();
  switch (code) {
    case 0:
      return skin ? skin->CursorColor : clGreen;
    case 1:
      return skin ? skin->MoveCursorColor : clGreen;
    case 3:
      return skin ? skin->FullLineColor : clGreen;
    case 4: {
      const TVEKMarkers3* markers = m_scale ? m_scale->Markers() : nullptr;
      const TVEKMarker3* marker = markers ? markers->GetMarker(index) : nullptr;
      // No ruler, no marker list or a bad index all end here and take the shaded face colour of
      // code 6.
      if (!marker) return GetParentColor(6, 0);
      // Tested before Fixed, so a marker that is both active and fixed gets the active colour.
      if (index == markers->ActivedMarker) return skin ? skin->ActivedMarkerColor : clRed;
      if (marker->Fixed) return skin ? skin->FixedMarkerColor : clBlue;
      return skin ? skin->MarkerColor : clGreen;
    }
    case 6: {
      // clBtnFace names a system colour, so it is resolved to real channels before they are
      // shifted.
      const TColor face = skin ? FromQColor(DefaultColors().Face) : ColorToRGB(clBtnFace);
      return VEKUTILS::ColorChannelsChange(face, -25);
    }
    case 7:
      return skin ? skin->MoveRectColor : clBtnShadow;
    default:
      return clNone;
  }
}
