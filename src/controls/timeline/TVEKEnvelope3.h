#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "controls/timeline/TVEKTimeLineParam3.h"
#include "platform/Geometry.h"

class QPainter;
class TVEKLine3;
class TVEKEnvelopeSkinData;

// One point of an envelope: x is the offset from the clip's start in position units, y the value.
struct TVEKPoint {
  double x = 0;
  double y = 0;
  TVEKPoint() = default;
  TVEKPoint(double px, double py) : x(px), y(py) {}
};

enum TVEKTLEnvelopeType : std::uint8_t { etConstant = 0, etLine = 1, etPolyline = 2, etBezier = 3 };

using TVEKTLEnvelopePointEvent = std::function<void(QObject* Sender, TVEKLine3* Line, TVEKSelection3* Selection,
                                                    TVEKEnvelope3* Envelope, int PointIndex)>;
using TVEKTLEnvelopeRedrawEvent = std::function<void(TVEKEnvelope3* Sender)>;

// A value curve over one clip: points sorted by x between the clip's start (x 0) and its length, values between
// MinY (the curve's bottom) and MaxY (its top). It answers the value at any x by one of four curve kinds, converts
// between values and pixels of the clip's picture, follows the clip's edges when the clip is trimmed, and is
// edited with the mouse through its clip. Lengths along x go through the parameter hub (code 5 positions to
// pixels, code 7 back); without a hub they pass unchanged.
class TVEKEnvelope3 {
 public:
  explicit TVEKEnvelope3(TVEKTLEnvelopeType type);
  TVEKEnvelope3(const TVEKEnvelope3&) = delete;
  TVEKEnvelope3& operator=(const TVEKEnvelope3&) = delete;

  // Properties.
  void SetType(TVEKTLEnvelopeType value);
  void SetVisible(bool value);
  void SetMinY(double value);
  void SetMaxY(double value);
  void SetEnabled(bool value);
  void SetSelected(bool value);
  void SetLineWidth(int value);
  void SetPointRadius(int value);
  void SetBounds(bool inPixels, int top, int bottom);
  void SetEnvelopeBorderInPixel(bool value) { SetBounds(value, TopEnvelopeBorder, BottomEnvelopeBorder); }
  void SetTopEnvelopeBorder(int value) { SetBounds(EnvelopeBorderInPixel, value, BottomEnvelopeBorder); }
  void SetBottomEnvelopeBorder(int value) { SetBounds(EnvelopeBorderInPixel, TopEnvelopeBorder, value); }
  void SetSkinName(const QString& name);
  void GetSkinData();
  void RedrawMe(bool recalc);
  void Zoom();

  // Points.
  int GetCountNew() const { return int(Points.size()); }
  double GetValueX(int i) const;
  double GetValueY(int i) const;
  TVEKPoint GetValue(int i) const;
  void SetValueX(int i, double x);
  void SetValueY(int i, double y);
  void SetValue(int i, const TVEKPoint& point);
  int AddPoint(double x, double y);
  void DeletePoint(int i);
  void Clear();

  // Evaluation: as value, x is in position units and the answer a value; else x is a pixel offset from Rect's
  // left and the answer a pixel y.
  int FindIndex(double x, bool asValue);
  double GetCurrentValue(double x, bool asValue);
  double GetEnvelopeValue(double x) { return GetCurrentValue(x, true); }
  double LineValueBetweenPoint(int i, int j, double x, bool asValue);
  double BezierValueBetweenPoint(double x, bool asValue);
  int CreateBezierArray();
  void StartReadEnv();
  void EndReadEnv();

  // Conversions between values and pixels of the clip's picture.
  double EnvelopeToPoint(double y) const;
  double PointToEnvelope(double py) const;
  int EnvelopeLenToPointLen(double len) const;
  int PointLenToEnvelopeLen(int n) const;

  // Layout and trimming with the clip.
  void SetDrawRect(const TRect& rect);
  void RecalculateRect(TRect& rect) const;
  void BeginExternChange(bool endSide);
  void EndExternChange();

  // Mouse editing; coordinates in the clip picture's pixels.
  int HitTest(TPoint point);
  int AddPointByCoordinate(int x, int y);
  int InternalAddPointByCoordinate(int x, int y);
  int SetPointValueByCoordinate(int i, int x, int y);
  void StartMoveLine(int x, int y);
  void MoveLine(int x, int y);
  void EndMoveLine() {}
  void SendMouseEvent();

  void Draw(QPainter* graphics, int offset);

  bool NeedRedraw = true;
  bool Visible = true;
  bool Enabled = true;
  bool Selected = false;
  bool Zooming = false;
  bool Recalc = true;
  bool Reading = false;
  bool EnvelopeBorderInPixel = true;
  int TopEnvelopeBorder = 100;
  int BottomEnvelopeBorder = 0;
  int LineDragState = 0;
  int ReadCursor = 0;
  int TopLimit = 0;
  int ResizeDirection = 0;
  int HitPoint = -1;
  int Anchor = -1;
  int ActivePoint = -1;
  int ChangeSide = 0;
  int SampleCount = 0;
  int SamplesPerSegment = 32;
  int LineWidth = 2;
  int PointRadius = 3;
  int SavedEndX = 0;
  // No grab until StartMoveLine: a segment drag without one moves nothing.
  int GrabFirstY = 0, GrabMouseY = 0, GrabSecondY = 0, GrabIndex = -1;
  int FirstChanged = -1, SecondChanged = -1;
  double MinY = 0.0;
  double MaxY = 1.0;
  double SavedEndY = 0;
  double VisibleLeft = 0, VisibleRight = 0;
  TRect Rect;
  TRect ClipRect;
  TVEKTLEnvelopeType Type = etConstant;
  TVEKTimeLineParam3* Param = nullptr;
  std::vector<TVEKPoint> Points;
  std::vector<double> SampleX, SampleY;
  QString SkinName;
  TVEKEnvelopeSkinData* SkinEntry = nullptr;
  TVEKTLEnvelopePointEvent OnAddPoint, OnDeletePoint, OnChangePoint;
  TVEKTLEnvelopeRedrawEvent OnRedraw;

 private:
  double Hub(TVEKTLIntParam3 code, double value) const { return Param ? Param->Hub(code, value) : value; }
  bool HubBound() const { return Param && Param->HubBound(); }
  bool IsTwoPointFixed() const;
  void FirePointEvent(const TVEKTLEnvelopePointEvent& event, int index);
  void FreeSamples();
  void TrimEnd(const TRect& oldRect);
  void TrimStart(const TRect& oldRect);
  void FollowWidthChange();
  double FormerValue(double x);
  int HitCurve(double px, int y, int pointTol);
  void DrawSamples(QPainter& graphics);
  void DrawPolyline(QPainter& graphics, int first);
  void DrawPoints(QPainter& graphics, int first);
};
