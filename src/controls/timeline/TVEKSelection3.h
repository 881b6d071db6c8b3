#pragma once

#include <memory>
#include <vector>

#include "controls/timeline/TVEKDrawItem3.h"
#include "controls/timeline/TVEKEnvelope3.h"

class TVEKLine3;

using TVEKTLSelectionChangeEvent =
    std::function<void(QObject* Sender, TVEKTLSelChanging ChangeType, TVEKLine3* Line, TVEKSelection3* Selection,
                       double SPos, double EPos, double FIN, double FOUT)>;
using TVEKTLSelectionChangingEvent =
    std::function<void(QObject* Sender, TVEKTLSelChanging ChangeType, TVEKLine3* Line, TVEKSelection3* Selection,
                       double& SPos, double& EPos, double& FIN, double& FOUT)>;

// A clip on a track row: a range of positions with a fade-in and a fade-out, carrying envelopes, one of them
// active. Every change of the positions or fades passes OnSelectionChangeing, which may rewrite the values before
// they apply; SetViewRect is the one place where the positions change. The row owns the clip, places it (DrawRect
// relative to the row's track area) and routes the mouse to it. Invariant: 0 <= FadeIn, 0 <= FadeOut and
// FadeIn + FadeOut <= EndPos - StartPos.
class TVEKSelection3 : public TVEKDrawItem3 {
 public:
  TVEKSelection3();
  ~TVEKSelection3() override;

  // Base overrides.
  void GetSkinData() override;
  QFont* GetFont() override;
  void SetSelected(bool value) override;
  void SetEnabled(bool value) override;
  void SetFont(const QFont* font) override;
  bool IsVisible() override;
  int HitTest(TPoint point, TVEKDrawItem3* item = nullptr) override;
  void Zoom() override;
  void SetDrawRect(const TRect& rect, bool fromScreen) override;
  int MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  int MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  int MouseMove(TShiftState shift, int x, int y, const TVEKTLTryChangeCursorEvent& onTryChangeCursor,
                bool& accept) override;
  bool DblClick(TPoint point) override;
  TRect GetRectForPaint() override;
  void DrawItem(QImage& bitmap, QPainter& graphics) override;
  void DrawInternalArea(QImage& bitmap, QPainter& graphics, const TRect& rect) override;
  void DrawAfterEvent(QImage& bitmap, QPainter& graphics) override;
  void DrawBitmap(QPainter& graphics, const TRect& rect) override;

  // The clip's own operations.
  virtual TRect GetItemRect(bool full);
  virtual void SetEnvelopeRect(int side);
  virtual void BeginExternChange(bool endSide);
  virtual void EndExternChange();
  virtual void SetViewRect(double s, double e, bool redraw);
  virtual void SetEvent(TVEKEnvelope3* envelope);
  virtual void SetEvents();

  // Positions and fades.
  void SetStartPos(double s);
  void SetEndPos(double e);
  void SetPos(double s, double e);
  void Move(double s);
  void SetFadeIn(double value);
  void SetFadeOut(double value);
  void SetFadeInFromScr(int px);
  void SetFadeOutFromScr(int px);
  void SerFadeEnabled(bool value);
  int GetWidth() const { return DrawRect.Width(); }
  void SetHeaderWidth(int value) { HeaderWidth = value; }
  // The change protocol: bits 1 fade-in set, 2 fade-out set, 4 positions changed.
  int SendSelectionChanging(TVEKTLSelChanging type, double& SPos, double& EPos, double& FIN, double& FOUT,
                            int editedFade);

  // Envelopes.
  TVEKEnvelope3* AddEnvelope(TVEKTLEnvelopeType type, double startValue, double endValue);
  void DeleteEnvelope(int i);
  void ClearEnvelope();
  int GetEnvelopeCount() const { return int(Envelopes.size()); }
  TVEKEnvelope3* GetEnvelope(int i) const;
  void SetActiveEnvelopeIndex(int i);
  // x and y relative to DrawRect's left-top.
  TVEKEnvelope3* GetEnvelopeByCoordinate(int x, int y, int& firstPoint, int& secondPoint);
  void SendMouseUpToEnv();

  TVEKLine3* Line() const;

  int AlignKey = 0;
  int AlignGroupKey = 0;
  bool Zooming = false;
  bool FadeEnabled = true;
  bool FadesLinked = false;
  bool FadeGuard = false;
  float Transparent = 0.5f;
  int FadeInPixels = 0;
  int FadeOutPixels = 0;
  int HeaderWidth = 0;
  TVEKTLSelChanging PendingChange = scNone;
  double FadeIn = 0;
  double FadeOut = 0;
  double StartPos = 0;
  double EndPos = 0;
  int ActiveEnvelopeIndex = -1;
  int HitEnvelopeIndex = -1;
  std::vector<std::unique_ptr<TVEKEnvelope3>> Envelopes;
  TVEKEnvelope3* ActiveEnvelope = nullptr;
  TVEKTLSelectionChangeEvent OnSelectionChange;
  TVEKTLSelectionChangingEvent OnSelectionChangeing;
  TVEKTLEnvelopePointEvent OnAddEnvelopePoint, OnDeleteEnvelopePoint, OnChangeEnvelopePoint;

 private:
  double Hub(TVEKTLIntParam3 code, double value) const { return Param ? Param->Hub(code, value) : value; }
  void RowFullRepaint();
  void ReportPendingChange();
  void ForwardEnvelopeEvent(const TVEKTLEnvelopePointEvent& event, TVEKEnvelope3* envelope, int index);
  void Hover(int x, int y, const TVEKTLTryChangeCursorEvent& onTryChangeCursor, bool& accept);
  bool DrawSkin(QImage& bitmap, QPainter& graphics, const TRect& r);

  std::unique_ptr<QFont> m_ownFont;
};
