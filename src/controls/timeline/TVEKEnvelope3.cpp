/*
 * Evaluates, edits and paints a value curve laid over a clip. Points are kept in ascending x, as
 * positions from the clip's start, and Hub converts between these and pixels. Edits pass mostly
 * through SetValueX and SetValueY, which mark the curve for redrawing; a move can change a point's
 * index, and ActivePoint then carries the new one. SetDrawRect adapts the points to a new width,
 * as a trim when it falls between BeginExternChange and EndExternChange. Draw rebuilds the Bezier
 * samples, which evaluation and hit tests read afterwards.
 */
#include "controls/timeline/TVEKEnvelope3.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "controls/skindata/TimelineSkinData.h"
#include "controls/timeline/TimelineMath.h"
#include "platform/skin/TspSkinControl.h"

using TimelineMath::Match;
using TimelineMath::Trunc;

TVEKEnvelope3::TVEKEnvelope3(TVEKTLEnvelopeType type) {
  Type = type == etConstant ? etLine : etConstant;  // so that SetType sees a change
  SetSkinName(QStringLiteral("envelope"));
  EnvelopeBorderInPixel = true;
  TopEnvelopeBorder = 100;
  BottomEnvelopeBorder = 0;
  SetType(type);
}

// ---- properties -------------------------------------------------------------------------------------------------

void TVEKEnvelope3::RedrawMe(bool recalc) {
  NeedRedraw = true;
  // This assigns rather than adds, so passing false would cancel a rebuild still owed. Setters
  // that change only the look therefore pass the current Recalc back in.
  Recalc = recalc;
  if (OnRedraw) OnRedraw(this);
}

void TVEKEnvelope3::SetType(TVEKTLEnvelopeType value) {
  if (value == Type) return;
  Type = value;
  if (value != etBezier) FreeSamples();
  RedrawMe(true);
}

void TVEKEnvelope3::SetVisible(bool value) {
  Visible = value;
  RedrawMe(true);
}

void TVEKEnvelope3::SetMinY(double value) {
  MinY = value;
  RedrawMe(true);
}

void TVEKEnvelope3::SetMaxY(double value) {
  MaxY = value;
  RedrawMe(true);
}

void TVEKEnvelope3::SetEnabled(bool value) {
  if (value == Enabled) return;
  Enabled = value;
  RedrawMe(Recalc);
}

void TVEKEnvelope3::SetSelected(bool value) {
  if (value == Selected) return;
  Selected = value;
  RedrawMe(Recalc);
}

void TVEKEnvelope3::SetLineWidth(int value) {
  if (value <= 0 || value == LineWidth) return;
  LineWidth = value;
  RedrawMe(Recalc);
}

void TVEKEnvelope3::SetPointRadius(int value) {
  if (value <= 0 || value == PointRadius) return;
  PointRadius = value;
  RedrawMe(Recalc);
}

void TVEKEnvelope3::SetBounds(bool inPixels, int top, int bottom) {
  if (inPixels == EnvelopeBorderInPixel && top == TopEnvelopeBorder && bottom == BottomEnvelopeBorder) return;
  EnvelopeBorderInPixel = inPixels;
  BottomEnvelopeBorder = bottom;
  // Both borders are measured upwards from the clip's bottom, so top must not be the smaller: 10
  // and 40 become 41 and 40, a strip one pixel high.
  TopEnvelopeBorder = top < bottom ? bottom + 1 : top;
  RecalculateRect(Rect);
  RedrawMe(true);
}

void TVEKEnvelope3::RecalculateRect(TRect& rect) const {
  if (EnvelopeBorderInPixel) {
    rect.Top = ClipRect.Bottom - TopEnvelopeBorder;
    rect.Bottom = ClipRect.Bottom - BottomEnvelopeBorder;
  } else {
    // In percent mode a clip from 20 to 100 with borders 75 and 25 gives Top = 100 - 60 = 40 and
    // Bottom = 100 - 20 = 80. Left and Right are not touched in either mode.
    rect.Top = ClipRect.Bottom - MulDiv(TopEnvelopeBorder, ClipRect.Height(), 100);
    rect.Bottom = ClipRect.Bottom - MulDiv(BottomEnvelopeBorder, ClipRect.Height(), 100);
  }
}

void TVEKEnvelope3::SetSkinName(const QString& name) {
  if (name == SkinName) return;
  SkinName = name;
  RedrawMe(true);
}

void TVEKEnvelope3::GetSkinData() {
  SkinEntry = nullptr;
  TspSkinData* skin = Param && Param->Owner ? Param->Owner->SkinData() : nullptr;
  if (skin && !skin->Empty()) SkinEntry = skin->FindControl<TVEKEnvelopeSkinData>(SkinName);
}

void TVEKEnvelope3::Zoom() {
  // Tells SetDrawRect that the coming width change is a change of scale, so the points' positions
  // must stay. Draw clears the flag.
  Zooming = true;
  Recalc = true;
}

// ---- points -----------------------------------------------------------------------------------------------------

double TVEKEnvelope3::GetValueX(int i) const { return i >= 0 && i < GetCountNew() ? Points[i].x : 0.0; }

double TVEKEnvelope3::GetValueY(int i) const { return i >= 0 && i < GetCountNew() ? Points[i].y : 0.0; }

TVEKPoint TVEKEnvelope3::GetValue(int i) const { return {GetValueX(i), GetValueY(i)}; }

void TVEKEnvelope3::SetValueX(int i, double x) {
  const int count = GetCountNew();
  if (i < 0 || i >= count) return;
  const bool mustMove = (i > 0 && Points[i - 1].x > x) || (i < count - 1 && Points[i + 1].x < x);
  // A point landing exactly on its left neighbour is pushed one unit further, so that the two keep
  // distinct positions.
  if (i > 0 && Points[i - 1].x == x) x += 1.0;
  int index = i;
  if (mustMove) {
    // The search still sees the point at its old place, so a target behind it drops by one after
    // the erase. With x at 0, 10, 20, 30, moving point 1 to 25 finds k = 3 and inserts at 2,
    // giving 0, 20, 25, 30.
    const int k = FindIndex(x, true);
    if (k != i) {
      const TVEKPoint point = Points[i];
      Points.erase(Points.begin() + i);
      index = k > i ? k - 1 : k;
      Points.insert(Points.begin() + index, point);
      if (ChangeSide != 0) {
        // The anchor keeps naming the same point when the moved one crosses it.
        if (Anchor == i)
          Anchor = index;
        else if (i < Anchor && index >= Anchor)
          --Anchor;
        else if (i > Anchor && index <= Anchor)
          ++Anchor;
      }
    }
  }
  Points[index].x = x;
  ActivePoint = index;
  RedrawMe(true);
}

void TVEKEnvelope3::SetValueY(int i, double y) {
  if (i < 0 || i >= GetCountNew()) return;
  Points[i].y = y;
  RedrawMe(true);
}

void TVEKEnvelope3::SetValue(int i, const TVEKPoint& point) {
  SetValueX(i, point.x);
  // The position goes first because it may move the point; ActivePoint is where it ended up.
  SetValueY(ActivePoint, point.y);
}

bool TVEKEnvelope3::IsTwoPointFixed() const {
  return GetCountNew() == 2 && (Type == etConstant || Type == etLine);
}

int TVEKEnvelope3::AddPoint(double x, double y) {
  // A constant or a line is defined by its two points and takes no more.
  if (IsTwoPointFixed()) return -1;
  // At an equal position the new point goes in front of the existing one: adding at 50 to 0, 50,
  // 100 gives index 1 and moves the old point to 2. BeginExternChange relies on this.
  const int index = FindIndex(x, true);
  Points.insert(Points.begin() + index, TVEKPoint(x, y));
  SetValueX(index, x);
  SetValueY(ActivePoint, y);
  RedrawMe(true);
  return ActivePoint;
}

void TVEKEnvelope3::FirePointEvent(const TVEKTLEnvelopePointEvent& event, int index) {
  if (event) event(nullptr, nullptr, nullptr, this, index);
}

void TVEKEnvelope3::DeletePoint(int i) {
  if (i < 0 || i >= GetCountNew()) return;
  // The event comes before the erase, so a handler can still read the point at this index.
  FirePointEvent(OnDeletePoint, i);
  // Keeps Anchor on the same point. The loop in EndExternChange that deletes in front of the
  // anchor also ends through this decrement.
  if (i < Anchor) --Anchor;
  Points.erase(Points.begin() + i);
  RedrawMe(true);
}

void TVEKEnvelope3::Clear() {
  if (Points.size() > 2) Points.erase(Points.begin() + 1, Points.end() - 1);
  // The middle of the range: half the range alone lies outside it whenever MinY is not 0.
  const double middle = MinY + (MaxY - MinY) * 0.5;
  for (TVEKPoint& point : Points) point.y = middle;
  RedrawMe(true);
}

// ---- evaluation -------------------------------------------------------------------------------------------------

int TVEKEnvelope3::FindIndex(double x, bool asValue) {
  // The result is the index of the first point at or after x, and the point count when x lies
  // behind them all: for 0, 10, 20, an x of 10 gives 1, 15 gives 2 and 25 gives 3.
  const int count = GetCountNew();
  if (count == 0) return 0;
  if (!asValue) x = Hub(7, x);
  if (Points[0].x >= x) return 0;
  int k = 1;
  while (k < count && !(Points[k - 1].x < x && x <= Points[k].x)) ++k;
  // Exactly on a point there is no segment to widen, so the resize mark is dropped before
  // GetCurrentValue reads it.
  if (k < count && Match(x, Points[k].x) && ResizeDirection != 0) ResizeDirection = 0;
  return k;
}

double TVEKEnvelope3::GetCurrentValue(double x, bool asValue) {
  if (Points.empty()) return 0;
  // With asValue, x is a position and the result a value. Without it, x is in pixels from
  // Rect.Left and the result is a pixel row in the same coordinates as Rect.
  switch (Type) {
    case etConstant:
      return asValue ? Points[0].y : EnvelopeToPoint(Points[0].y);
    case etLine:
      return LineValueBetweenPoint(0, 1, x, asValue);
    default:
      break;
  }
  // Until samples exist, a Bezier curve is read as straight lines between its points.
  if (Type == etBezier && GetCountNew() >= 3 && !SampleX.empty() && !SampleY.empty() && SampleCount > 0)
    return BezierValueBetweenPoint(x, asValue);
  const int k = FindIndex(x, asValue);
  // Reading thus overwrites ActivePoint, which is why Draw saves and restores it.
  ActivePoint = ResizeDirection == 1 ? k - 1 : k;
  // While the clip's end is dragged the segment spans the point that follows the edge, so the curve reads as it
  // was before that point was placed.
  return LineValueBetweenPoint(ActivePoint - 1, ResizeDirection != 0 ? ActivePoint + 1 : ActivePoint, x, asValue);
}

double TVEKEnvelope3::LineValueBetweenPoint(int i, int j, double x, bool asValue) {
  const int count = GetCountNew();
  if (count == 0) return 0;
  if (i > j) std::swap(i, j);
  auto result = [&](double y) { return asValue ? y : EnvelopeToPoint(y); };
  // Outside the points the curve runs flat, at the first or the last value.
  if (i < 0) return result(Points[0].y);
  if (j >= count) return result(Points[count - 1].y);
  // Pixels are turned into positions before they are compared with the points' positions.
  if (!asValue) x = Hub(7, x);
  if (Match(x, Points[i].x)) return result(Points[i].y);
  if (Match(x, Points[j].x)) return result(Points[j].y);
  const double x1 = Points[i].x, y1 = Points[i].y;
  double x2 = Points[j].x, y2 = Points[j].y;
  // While a line is being trimmed its stored end may already have moved, so the slope comes from
  // the end saved by BeginExternChange: from (0, 0) to a saved (100, 50), x = 60 gives 30.
  if (Type == etLine && ChangeSide != 0) {
    x2 = SavedEndX;
    y2 = SavedEndY;
  }
  if (x2 == x1) return result(y1);
  return result(((y2 - y1) * x + y1 * x2 - x1 * y2) / (x2 - x1));
}

void TVEKEnvelope3::FreeSamples() {
  SampleX.clear();
  SampleY.clear();
  SampleX.shrink_to_fit();
  SampleY.shrink_to_fit();
}

int TVEKEnvelope3::CreateBezierArray() {
  FreeSamples();
  const int count = GetCountNew();
  if (count <= 2 || SamplesPerSegment <= 1) return 0;
  // Each inner point contributes one piece, and the two end points are added as they are: 5 points
  // with 10 samples per piece make 3 * 10 + 2 = 32.
  const std::size_t total = std::size_t(count - 2) * std::size_t(SamplesPerSegment) + 2;
  std::vector<double> xs, ys;
  try {
    xs.reserve(total);
    ys.reserve(total);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  std::vector<QPointF> pixels;
  pixels.reserve(count);
  // Sampling works in pixels, x from the rectangle's left and y as an absolute row, so a change of
  // scale or height calls for new samples.
  for (const TVEKPoint& point : Points) pixels.emplace_back(Hub(5, point.x), EnvelopeToPoint(point.y));
  xs.push_back(pixels.front().x());
  ys.push_back(pixels.front().y());
  auto lerp = [](const QPointF& a, const QPointF& b, double t) { return a + (b - a) * t; };
  for (int k = 1; k <= count - 2; ++k) {
    // The piece runs from the midpoint before the point to the midpoint after it, with both
    // control points on the point itself. Neighbouring pieces so meet at midpoints, and the curve
    // is drawn towards inner points without having to touch them: for (0, 0), (10, 20), (20, 0) it
    // peaks at (10, 17.5).
    const QPointF b0 = (pixels[k - 1] + pixels[k]) / 2, b1 = pixels[k], b2 = pixels[k],
                  b3 = (pixels[k] + pixels[k + 1]) / 2;
    for (int m = 0; m < SamplesPerSegment; ++m) {
      // t covers 0 to 1 inclusive, which needs at least two samples per piece; the check at the
      // top keeps the divisor from being 0.
      const double t = double(m) / (SamplesPerSegment - 1);
      // Repeated linear blending of the four control points, three to two to one, yields the point
      // of the cubic curve at t.
      const QPointF c0 = lerp(b0, b1, t), c1 = lerp(b1, b2, t), c2 = lerp(b2, b3, t);
      const QPointF d0 = lerp(c0, c1, t), d1 = lerp(c1, c2, t);
      const QPointF sample = lerp(d0, d1, t);
      xs.push_back(sample.x());
      ys.push_back(sample.y());
    }
  }
  xs.push_back(pixels.back().x());
  ys.push_back(pixels.back().y());
  SampleX = std::move(xs);
  SampleY = std::move(ys);
  return int(SampleX.size());
}

double TVEKEnvelope3::BezierValueBetweenPoint(double x, bool asValue) {
  if (asValue) x = Hub(5, x);
  const int count = std::min<int>(SampleCount, int(std::min(SampleX.size(), SampleY.size())));
  bool found = false;
  double result = 0;
  // Between StartReadEnv and EndReadEnv the search resumes at the segment found last, so a run of
  // reads need not start over. The positions must then not decrease, as an earlier x would no
  // longer be found.
  for (int i = Reading ? std::max(ReadCursor, 0) : 0; i < count && !found; ++i) {
    if (i > 0 && Match(x, SampleX[i - 1])) {
      result = SampleY[i - 1];
      found = true;
    } else if (Match(x, SampleX[i])) {
      result = SampleY[i];
      found = true;
    } else if (i > 0 && SampleX[i - 1] <= x && x < SampleX[i]) {
      if (Reading) ReadCursor = i;
      // The half-open test above guarantees x1 < x2, so the division holds even where adjoining
      // pieces repeat a sample; equal positions are caught by Match.
      const double x1 = SampleX[i - 1], y1 = SampleY[i - 1], x2 = SampleX[i], y2 = SampleY[i];
      result = ((y2 - y1) * x + y1 * x2 - x1 * y2) / (x2 - x1);
      found = true;
    }
  }
  if (!found) return 0;
  // Cutting to a whole pixel row first means that values read back this way change in steps of one
  // row.
  return asValue ? PointToEnvelope(Trunc(result)) : result;
}

void TVEKEnvelope3::StartReadEnv() {
  Reading = true;
  ReadCursor = 0;
}

void TVEKEnvelope3::EndReadEnv() {
  Reading = false;
  ReadCursor = 0;
}

// ---- conversions ------------------------------------------------------------------------------------------------
// A flat value range or a curve rectangle without height would divide by zero: the curve then lies on the
// rectangle's bottom and every pixel reads as MinY.

double TVEKEnvelope3::EnvelopeToPoint(double y) const {
  const double range = MaxY - MinY;
  if (range == 0) return Rect.Bottom;
  // With Rect from 40 to 80 and values 0 to 100, y = 25 gives 80 - 25 * 40 / 100 = 70.
  // PointToEnvelope turns 70 back into 25.
  return Rect.Bottom + (MinY - y) * (Rect.Bottom - Rect.Top) / range;
}

double TVEKEnvelope3::PointToEnvelope(double py) const {
  const int height = Rect.Bottom - Rect.Top;
  if (height == 0) return MinY;
  return MinY + (Rect.Bottom - py) * (MaxY - MinY) / height;
}

int TVEKEnvelope3::EnvelopeLenToPointLen(double len) const {
  // Lengths are differences, so neither MinY nor the rectangle's place enters: 25 of a range of
  // 100 over 40 pixels is 10 pixels.
  return MulDiv(Trunc(len), Rect.Height(), Trunc(MaxY - MinY));
}

int TVEKEnvelope3::PointLenToEnvelopeLen(int n) const { return MulDiv(n, Trunc(MaxY - MinY), Rect.Height()); }

// ---- layout and trimming ----------------------------------------------------------------------------------------

void TVEKEnvelope3::SetDrawRect(const TRect& rect) {
  ClipRect = rect;
  TRect newRect = rect;
  RecalculateRect(newRect);
  if (HubBound()) {
    VisibleLeft = Hub(4, std::max(Hub(3, 0.0), Hub(6, newRect.Left)));
    VisibleRight = Hub(4, std::min(Hub(3, 1.0), Hub(6, newRect.Right)));
  } else {
    VisibleLeft = newRect.Left;
    VisibleRight = newRect.Right;
  }
  // A move without a change of size leaves the points as they are and asks for no redraw.
  if (newRect.Width() == Rect.Width() && newRect.Height() == Rect.Height()) {
    Rect = newRect;
    return;
  }
  NeedRedraw = true;
  const TRect oldRect = Rect;
  Rect = newRect;
  const bool heightChanged = newRect.Height() != oldRect.Height();
  // Positions depend on the width alone, so a change of height only calls for new samples. After a
  // zoom the points already fit.
  if (newRect.Width() == oldRect.Width() || Zooming || Points.empty()) {
    if (heightChanged) Recalc = true;
    return;
  }
  // Inside a trim bracket only the dragged edge's point moves, and points cut off stay in the list
  // until EndExternChange. Outside a bracket the points are fitted at once.
  if (ChangeSide == 1)
    TrimEnd(oldRect);
  else if (ChangeSide == -1)
    TrimStart(oldRect);
  else
    FollowWidthChange();
}

void TVEKEnvelope3::TrimEnd(const TRect& oldRect) {
  const double newEnd = Hub(7, Rect.Width());
  ResizeDirection = Rect.Width() > oldRect.Width() ? 1 : -1;
  const int last = GetCountNew() - 1;
  double y;
  // Dragged past the former end, the curve continues flat at the last value.
  if (newEnd >= Points[last].x) {
    y = Points[last].y;
    Recalc = true;
  } else if (Anchor == last && last > 0 && Points[last - 1].x <= newEnd) {
    y = Points[last - 1].y;
    Recalc = true;
  } else {
    y = FormerValue(newEnd);
  }
  // The value is set while Anchor is still the right index; setting the position may move the
  // point, and ActivePoint then gives the new Anchor.
  SetValueY(Anchor, y);
  SetValueX(Anchor, newEnd);
  ResizeDirection = 0;
  Anchor = ActivePoint;
}

void TVEKEnvelope3::TrimStart(const TRect& oldRect) {
  // Positive when the clip gets shorter: from width 100 to 70 the new start lies at the position
  // of 30 pixels in the old curve.
  const double moved = Hub(7, oldRect.Width() - Rect.Width());
  double y;
  // The start was pulled out beyond the first point, so the added stretch takes that point's
  // value.
  if (Anchor != 0 && moved <= Points[0].x)
    y = Points[0].y;
  else if (Anchor == 0 && GetCountNew() > 1 && Points[1].x >= moved)
    y = Points[1].y;
  else
    y = FormerValue(moved);
  SetValueY(Anchor, y);
  SetValueX(Anchor, moved);
  // Positions count from the clip's start, so all points shift back by the trimmed length. With
  // the edge at 30, points at 0, 30, 50, 100 become -30, 0, 20, 70; the negative one is kept in
  // case the edge is dragged back.
  const int shift = Trunc(moved);
  for (TVEKPoint& point : Points) point.x -= shift;
  ResizeDirection = 0;
  Anchor = ActivePoint;
}

// The value the curve had before the edge point was placed: the anchor lies on that curve, so leaving it out
// gives the former curve however far the edge jumped in one step.
double TVEKEnvelope3::FormerValue(double x) {
  // Sampled curves are read from the samples, so taking the anchor out of the points would not
  // change their result.
  const bool sampled = Type == etBezier && SampleCount > 0 && !SampleX.empty();
  if (Type == etConstant || Type == etLine || sampled || Anchor < 0 || Anchor >= GetCountNew() ||
      GetCountNew() <= 2)
    return GetEnvelopeValue(x);
  const TVEKPoint anchorPoint = Points[Anchor];
  const int direction = ResizeDirection;
  Points.erase(Points.begin() + Anchor);
  // The widened segment of GetCurrentValue steps over the edge point, which is out of the list
  // here, so the plain segment is the right one.
  ResizeDirection = 0;
  const double value = GetEnvelopeValue(x);
  ResizeDirection = direction;
  Points.insert(Points.begin() + Anchor, anchorPoint);
  return value;
}

// A width change that is neither a zoom nor a trim bracketed by the clip: the curve keeps every point inside the
// new length and ends at it (at the curve's value there when the clip got shorter, flat when it got longer).
void TVEKEnvelope3::FollowWidthChange() {
  const double newEnd = Hub(7, Rect.Width());
  const int last = GetCountNew() - 1;
  // Differences of less than two pixels are taken as rounding and leave the points alone.
  if (last > 0 && Hub(5, Trunc(std::fabs(Points[last].x - newEnd))) >= 2) {
    if (newEnd < Points[last].x) {
      // Read before any point goes, since the erased ones shape the curve here. Shortening 0, 40,
      // 80, 100 to 60 takes the value at 60, drops 80 and moves the last point to 60.
      const double endValue = GetEnvelopeValue(newEnd);
      while (GetCountNew() > 2 && Points[GetCountNew() - 2].x >= newEnd) Points.erase(Points.end() - 2);
      Points.back().y = endValue;
    }
    // When the clip got longer this is the only change: the last point slides out with its value
    // and stretches the last segment.
    Points.back().x = newEnd;
  }
  Recalc = true;
}

void TVEKEnvelope3::BeginExternChange(bool endSide) {
  if (Points.empty()) return;
  if (endSide) {
    ChangeSide = 1;
    Anchor = GetCountNew() - 1;
    SavedEndY = Points[Anchor].y;
    SavedEndX = Trunc(Points[Anchor].x);
    // The copy lands in front of the old last point, so Anchor names the copy and the original
    // remains as a record of the former end. A constant or line of two points gets no copy, and
    // Anchor stays on its last point.
    AddPoint(Points[Anchor].x, Points[Anchor].y);
    FirePointEvent(OnAddPoint, GetCountNew() - 1);
  } else {
    ChangeSide = -1;
    Anchor = 1;
    SavedEndY = Points[0].y;
    SavedEndX = Trunc(Points[0].x);
    // Here the copy follows the original, so the anchor at 1 moves while point 0 keeps the former
    // start.
    Points.insert(Points.begin() + 1, Points[0]);
    FirePointEvent(OnAddPoint, 1);
  }
}

void TVEKEnvelope3::EndExternChange() {
  if (ChangeSide == 0) return;
  // Only now are the points beyond the trimmed edge deleted, each with its event. Until then the
  // user can drag the edge back and recover the curve.
  if (ChangeSide == 1) {
    while (Anchor >= 0 && GetCountNew() - 1 > Anchor) DeletePoint(GetCountNew() - 1);
  } else {
    while (Anchor > 0) DeletePoint(Anchor - 1);
    // TrimStart shifts by whole units, which can leave the first point a fraction off zero.
    if (!Points.empty()) Points[0].x = 0;
  }
  FirePointEvent(OnChangePoint, Anchor);
  ChangeSide = 0;
}

// ---- hit test and mouse editing ---------------------------------------------------------------------------------

int TVEKEnvelope3::HitTest(TPoint point) {
  if (!Visible || Points.empty()) return -1;
  // Thin lines and small points can still be hit within 3 pixels. The answer is 2003 on a point,
  // with HitPoint naming it, 2004 on the curve and -1 elsewhere.
  const int lineTol = std::max(LineWidth, 3);
  const int pointTol = std::max(PointRadius, 3);
  const int x = point.X - Rect.Left;
  const double px = Hub(7, x);
  const double xTol = Hub(7, PointRadius);
  auto nearY = [&](double value, int tol) { return std::fabs(point.Y - EnvelopeToPoint(value)) <= tol; };
  double reference;
  if (Type == etConstant) {
    reference = Points[0].y;
  } else if (Type == etLine) {
    // Close to either edge a line offers its end point or nothing; in between, only the line
    // itself.
    if (x <= pointTol || x >= Rect.Width() - pointTol) {
      HitPoint = x > pointTol ? std::min(1, GetCountNew() - 1) : 0;
      return nearY(Points[HitPoint].y, pointTol) ? 2003 : -1;
    }
    reference = LineValueBetweenPoint(0, 1, px, true);
  } else {
    // Holds when the mouse is to the right of every point, where the curve is flat.
    reference = Points.back().y;
    for (int k = 0; k < GetCountNew(); ++k) {
      if (std::fabs(px - Points[k].x) <= xTol) {
        if (nearY(Points[k].y, pointTol)) {
          HitPoint = k;
          return 2003;
        }
        // Two points at one position form a vertical step, which can be hit at any height between
        // them.
        if (k > 0 && Match(Points[k - 1].x, Points[k].x)) {
          const double y1 = EnvelopeToPoint(Points[k - 1].y), y2 = EnvelopeToPoint(Points[k].y);
          if (point.Y >= std::min(y1, y2) - pointTol && point.Y <= std::max(y1, y2) + pointTol) return 2004;
        }
      } else if (px < Points[k].x) {
        const bool smooth = Type == etBezier && GetCountNew() >= 3 && SampleCount > 0 && !SampleX.empty();
        reference = smooth ? BezierValueBetweenPoint(px, true) : LineValueBetweenPoint(k - 1, k, px, true);
        break;
      }
    }
  }
  return nearY(reference, lineTol) ? 2004 : -1;
}

int TVEKEnvelope3::AddPointByCoordinate(int x, int y) { return InternalAddPointByCoordinate(x + Rect.Left, y + Rect.Top); }

int TVEKEnvelope3::InternalAddPointByCoordinate(int x, int y) {
  if (IsTwoPointFixed()) return -1;
  const int tol = std::max(LineWidth, 3);
  if (!(Rect.Top - tol < y && y < Rect.Bottom + tol && Rect.Left <= x && x <= Rect.Right)) return -1;
  // The blank point is out of order until SetValueX places it. That searches only if the last real
  // point lies behind x, so a place is found before the blank is reached.
  Points.emplace_back();
  SetValueX(GetCountNew() - 1, Hub(7, x - Rect.Left));
  SetValueY(ActivePoint, PointToEnvelope(y));
  HitPoint = ActivePoint;
  RedrawMe(true);
  FirePointEvent(OnAddPoint, HitPoint);
  // Clears what an earlier drag recorded, so that SendMouseEvent does not report it again.
  FirstChanged = SecondChanged = -1;
  LineDragState = 0;
  return HitPoint;
}

int TVEKEnvelope3::SetPointValueByCoordinate(int i, int x, int y) {
  const int last = GetCountNew() - 1;
  if (i < 0 || i > last) return -1;
  ActivePoint = i;
  const int dx = x - Rect.Left;
  const bool inner = i > 0 && i < last;
  // End points stay on the clip's ends, and inner ones at least one unit from their neighbours:
  // between 20 and 50 the range is 21 to 49. A drag therefore cannot reorder points.
  double newX;
  if (i == 0)
    newX = 0;
  else if (i == last)
    newX = Hub(7, Rect.Width());
  else
    newX = std::min(std::max(Hub(7, dx), Points[i - 1].x + 1.0), Points[i + 1].x - 1.0);
  int newY = y;
  // End points are held within the value range and cannot be dragged out of the curve.
  if (!inner) {
    const double value = PointToEnvelope(y);
    if (value < MinY) newY = Rect.Bottom;
    if (value > MaxY) newY = Rect.Top;
  } else {
    // An inner point may leave the rectangle by up to 10 pixels and is held at the border; further
    // out it is deleted, and -1 tells the caller so. With both limits at 40, y = 32 is drawn back
    // to 40 and y = 29 deletes. A smaller TopLimit widens the upper margin.
    const int topLimit = std::min(TopLimit, Rect.Top);
    bool outside = dx < -10 || dx > Rect.Width() + 10;
    if (y < Rect.Top) {
      if (y >= topLimit - 10)
        newY = Rect.Top;
      else
        outside = true;
    } else if (y > Rect.Bottom) {
      if (y <= Rect.Bottom + 10)
        newY = Rect.Bottom;
      else
        outside = true;
    }
    if (outside) {
      DeletePoint(i);
      return -1;
    }
  }
  if (Type != etConstant && Type != etLine) SetValueX(i, newX);
  SetValueY(ActivePoint, PointToEnvelope(newY));
  // Remembers up to two touched points, which SendMouseEvent reports when the drag is over.
  if (FirstChanged == -1)
    FirstChanged = ActivePoint;
  else if (ActivePoint != FirstChanged)
    SecondChanged = ActivePoint;
  RedrawMe(true);
  return i;
}

void TVEKEnvelope3::StartMoveLine(int x, int y) {
  const int last = GetCountNew() - 1;
  if (last < 1) return;
  // A grab before the first or after the last point takes the outermost segment.
  GrabIndex = std::clamp(FindIndex(x - Rect.Left, false), 1, last);
  // MoveLine measures each step from these starting rows rather than from the current values, so
  // rounding does not add up over a long drag.
  GrabFirstY = Trunc(EnvelopeToPoint(Points[GrabIndex - 1].y));
  GrabSecondY = Trunc(EnvelopeToPoint(Points[GrabIndex].y));
  GrabMouseY = y;
  FirstChanged = GrabIndex - 1;
  SecondChanged = GrabIndex;
  LineDragState = 1;
}

void TVEKEnvelope3::MoveLine(int, int y) {
  if (GrabIndex < 1 || GrabIndex >= GetCountNew()) return;
  int dy = y - GrabMouseY;
  const int upper = std::min(GrabFirstY, GrabSecondY), lower = std::max(GrabFirstY, GrabSecondY);
  // Limiting the shared offset, not each end, keeps the slope: in a rectangle from 40 to 80, ends
  // at 50 and 60 moved by -20 get -10 and stop at 40 and 50.
  if (upper + dy < Rect.Top) dy = Rect.Top - upper;
  if (lower + dy > Rect.Bottom) dy = Rect.Bottom - lower;
  SetValueY(GrabIndex - 1, PointToEnvelope(GrabFirstY + dy));
  SetValueY(GrabIndex, PointToEnvelope(GrabSecondY + dy));
  LineDragState = 2;
}

void TVEKEnvelope3::SendMouseEvent() {
  // State 1 means the line was grabbed but not moved, so there is no change to report.
  if (LineDragState != 1) {
    if (FirstChanged >= 0 && FirstChanged < GetCountNew()) FirePointEvent(OnChangePoint, FirstChanged);
    if (SecondChanged >= 0 && SecondChanged < GetCountNew()) FirePointEvent(OnChangePoint, SecondChanged);
    FirstChanged = SecondChanged = -1;
  }
  LineDragState = 0;
  GrabIndex = -1;
}

// ---- painting ---------------------------------------------------------------------------------------------------

void TVEKEnvelope3::Draw(QPainter* graphics, int) {
  if (!Visible || !graphics || GetCountNew() < 2) return;
  GetSkinData();
  TColor lineColor, pointColor;
  if (!Enabled) {
    lineColor = SkinEntry ? SkinEntry->DisabledLineColor : clBtnFace;
    pointColor = SkinEntry ? SkinEntry->DisabledPointColor : clBtnFace;
  } else if (!Selected) {
    lineColor = SkinEntry ? SkinEntry->LineColor : clGreen;
    pointColor = SkinEntry ? SkinEntry->PointColor : clGreen;
  } else {
    lineColor = SkinEntry ? SkinEntry->SelectedLineColor : clRed;
    pointColor = SkinEntry ? SkinEntry->SelectedPointColor : clRed;
  }
  Zooming = false;
  // In a start trim the points before the anchor are already cut off from view, though still in
  // the list.
  const int first = ChangeSide == -1 ? std::clamp(Anchor, 0, GetCountNew() - 1) : 0;
  const int savedActive = ActivePoint;
  graphics->save();
  QColor pen = ToQColor(lineColor);
  pen.setAlpha(255);
  graphics->setPen(QPen(pen, LineWidth));
  graphics->setBrush(Qt::NoBrush);
  if (Type == etBezier && GetCountNew() >= 3) {
    // During an end trim the samples of the untrimmed curve are kept, because FormerValue reads
    // them. Once the anchor is the last point, the curve has been extended and needs new ones.
    const bool keepOld = ChangeSide == 1 && Anchor != GetCountNew() - 1 && !SampleX.empty();
    if ((Recalc || SampleX.empty() || SampleY.empty()) && !keepOld) SampleCount = CreateBezierArray();
    DrawSamples(*graphics);
    Recalc = false;
  } else {
    // A count of 0 makes GetCurrentValue and HitTest use straight segments, whatever samples are
    // left.
    SampleCount = 0;
    DrawPolyline(*graphics, first);
  }
  if (Selected) {
    graphics->setPen(Qt::NoPen);
    graphics->setBrush(ToQColor(pointColor));
    DrawPoints(*graphics, first);
  }
  graphics->restore();
  ActivePoint = savedActive;
}

void TVEKEnvelope3::DrawSamples(QPainter& graphics) {
  const int count = std::min<int>(SampleCount, int(SampleX.size()));
  QPolygonF line;
  // Samples left of the visible part are skipped below, so the line starts with the curve's height
  // at the visible edge; the right edge is closed in the same way.
  if (Rect.Left < 0) line << QPointF(VisibleLeft, BezierValueBetweenPoint(VisibleLeft - Rect.Left, false));
  for (int i = 0; i < count; ++i) {
    const double x = Rect.Left + SampleX[i];
    if (x < VisibleLeft) continue;
    if (x > VisibleRight) break;
    line << QPointF(x, SampleY[i]);
  }
  if (count > 0 && Rect.Left + SampleX[count - 1] >= VisibleRight)
    line << QPointF(VisibleRight, BezierValueBetweenPoint(VisibleRight - Rect.Left, false));
  graphics.drawPolyline(line);
}

void TVEKEnvelope3::DrawPolyline(QPainter& graphics, int first) {
  auto curveAt = [&](double px) { return GetCurrentValue(px - Rect.Left, false); };
  QPolygonF line;
  bool started = false;
  for (int k = first; k < GetCountNew(); ++k) {
    const double x = Trunc(Rect.Left + Hub(5, Points[k].x));
    const double y = Trunc(EnvelopeToPoint(Points[k].y));
    if (x < VisibleLeft) continue;
    if (!started) {
      started = true;
      // Points to the left were skipped, so the line enters at the curve's height on the visible
      // edge instead of starting at the first visible point.
      if (k > first) line << QPointF(VisibleLeft, curveAt(VisibleLeft));
    }
    if (x > VisibleRight + PointRadius) {
      // The first point clearly beyond the right edge ends the line, cut at the curve's height
      // there. One within PointRadius of the edge is drawn on it.
      line << QPointF(VisibleRight, curveAt(VisibleRight));
      break;
    }
    line << QPointF(std::min(x, VisibleRight), y);
  }
  graphics.drawPolyline(line);
}

void TVEKEnvelope3::DrawPoints(QPainter& graphics, int first) {
  const int last = GetCountNew() - 1;
  const double r = PointRadius;
  for (int k = first; k <= last; ++k) {
    const double x = Trunc(Rect.Left + Hub(5, Points[k].x));
    const double y = Trunc(EnvelopeToPoint(Points[k].y));
    if (x > VisibleRight + PointRadius) break;
    if (x < VisibleLeft - PointRadius) continue;
    const QRectF disc(x - r, y - r, 2 * r, 2 * r);
    // Angles are in sixteenths of a degree, counted from three o'clock, and a negative span runs
    // clockwise. The first point so shows its right half and the last its left, both facing into
    // the curve.
    if (k == first)
      graphics.drawPie(disc, 90 * 16, -180 * 16);
    else if (k == last)
      graphics.drawPie(disc, 90 * 16, 180 * 16);
    else
      graphics.drawEllipse(disc);
  }
}
