/*
 * Models one clip on a track row and keeps two descriptions of it in step: positions on the axis
 * and pixel rectangles on the row. Setters go from positions to pixels through SetViewRect and
 * SetDrawRect, while a drag of an edge enters at SetDrawRect and converts back. Mouse input runs
 * Hover, MouseDown, MouseMove, MouseUp, with MouseOperation holding the current drag and
 * PendingChange what to report when it ends. Hover also decides EditPermission, so a press depends
 * on the move before it. Envelopes are owned here, get their rectangle from the clip's, and report
 * back through callbacks bound to it.
 */
#include "controls/timeline/TVEKSelection3.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "controls/skindata/TimelineSkinData.h"
#include "controls/timeline/TVEKLine3.h"
#include "controls/timeline/TimelineMath.h"
#include "shell/VEKGraphics.h"
#include "platform/skin/TspSkinControl.h"

using TimelineMath::Match;
using TimelineMath::Trunc;

TVEKSelection3::TVEKSelection3() {
  Kind = 2;
  SkinName = QStringLiteral("VEKSelection");
  // An empty rectangle whose Right is 0, so IsVisible answers false until the clip gets a real
  // place.
  DrawRect = TRect(0, -1, 0, -1);
  ViewRect = DrawRect;
}

TVEKSelection3::~TVEKSelection3() { ClearEnvelope(); }

// The cast is unchecked: Parent has to be a row or null, and callers test for null.
TVEKLine3* TVEKSelection3::Line() const { return static_cast<TVEKLine3*>(Parent); }

void TVEKSelection3::RowFullRepaint() {
  if (TVEKLine3* row = Line()) row->FullRepaint();
}

// ---- base overrides ---------------------------------------------------------------------------------------------

void TVEKSelection3::GetSkinData() {
  TVEKDrawItem3::GetSkinData();
  for (auto& envelope : Envelopes) envelope->GetSkinData();
}

QFont* TVEKSelection3::GetFont() {
  // The row's font is copied on the first request. From then on the clip has its own font, and a
  // later change of the row's font does not reach it.
  if (!m_ownFont) m_ownFont = std::make_unique<QFont>(Line() ? *Line()->GetFont() : Font);
  return m_ownFont.get();
}

void TVEKSelection3::SetFont(const QFont* font) {
  if (!m_ownFont) m_ownFont = std::make_unique<QFont>(Font);
  // Passing back the pointer that GetFont returned counts as no change, so a font edited in place
  // through it is not redrawn from here.
  if (!font || font == m_ownFont.get()) return;
  *m_ownFont = *font;
  RedrawMe();
}

void TVEKSelection3::SetSelected(bool value) {
  if (value == Selected) return;
  // Just the active envelope follows the clip's selection; the others are switched when
  // SetActiveEnvelopeIndex picks them.
  if (ActiveEnvelope) ActiveEnvelope->SetSelected(value);
  TVEKDrawItem3::SetSelected(value);
}

void TVEKSelection3::SetEnabled(bool value) {
  if (value == Enabled) return;
  TVEKDrawItem3::SetEnabled(value);
  for (auto& envelope : Envelopes) envelope->SetEnabled(value);
}

// A clip counts as visible while its right edge is past pixel 0 and its visible part does not
// start beyond the track area, which is the row's width less the head.
bool TVEKSelection3::IsVisible() {
  const TVEKLine3* row = Line();
  if (!Visible || (row && !row->Visible) || DrawRect.Right <= 0) return false;
  if (row && Param && ViewRect.Left > row->Width - Param->HeadWidth) return false;
  return true;
}

// ---- positions and fades ----------------------------------------------------------------------------------------

void TVEKSelection3::SetStartPos(double s) {
  // The comparison is exact, while SetViewRect compares with Match, so a tiny difference passes
  // here and may still leave the positions as they are.
  if (s == StartPos) return;
  SetViewRect(s, EndPos, true);
  RedrawMe();
}

void TVEKSelection3::SetEndPos(double e) {
  if (e == EndPos) return;
  SetViewRect(StartPos, e, true);
  RedrawMe();
}

void TVEKSelection3::SetPos(double s, double e) {
  if (s == StartPos && e == EndPos) return;
  SetViewRect(s, e, true);
  RedrawMe();
}

void TVEKSelection3::Move(double s) {
  // The length is kept: a clip at 4..9 moved to 10 ends at 10 + (9 - 4) = 15.
  SetViewRect(s, s + (EndPos - StartPos), true);
  RedrawMe();
}

void TVEKSelection3::SetFadeIn(double value) {
  // A value that does not fit is refused, not clamped. With a length of 10 and FadeOut 4, a
  // fade-in of 7 is ignored because 7 > 6.
  if (value < 0 || value > EndPos - StartPos - FadeOut || value == FadeIn) return;
  FadeIn = value;
  FadeInPixels = Trunc(Hub(5, value));
  // The partner's setter would call back here; FadeGuard stops that and leaves the redraw to the
  // outer call. The partner still checks its own limit: at length 10 with both fades 2, setting 6
  // here leaves FadeOut at 2, since 6 > 10 - 6.
  if (FadesLinked && !FadeGuard) {
    FadeGuard = true;
    SetFadeOut(value);
    FadeGuard = false;
  }
  if (!FadeGuard) RedrawMe();
}

void TVEKSelection3::SetFadeOut(double value) {
  // Mirror of SetFadeIn: the limit is what the fade-in leaves of the length, and a value outside
  // it changes nothing.
  if (value < 0 || value > EndPos - StartPos - FadeIn || value == FadeOut) return;
  FadeOut = value;
  FadeOutPixels = Trunc(Hub(5, value));
  if (FadesLinked && !FadeGuard) {
    FadeGuard = true;
    SetFadeIn(value);
    FadeGuard = false;
  }
  if (!FadeGuard) RedrawMe();
}

void TVEKSelection3::SetFadeInFromScr(int px) {
  // Unlike SetFadeIn, a drag is clamped, so the grip stops where the other fade begins. With Width
  // 100 and FadeOutPixels 30 the fade-in ends at 70 at most.
  px = std::max(0, std::min(px, Width - FadeOutPixels));
  if (px == FadeInPixels) return;
  double value = Hub(7, px);
  // Bit 1 in the answer means the handler rewrote the fade and SendSelectionChanging has set it
  // already; applying the dragged value as well would undo that.
  if (!(SendSelectionChanging(scFadeIn, StartPos, EndPos, value, FadeOut, 1) & 1)) SetFadeIn(value);
  // Recorded for ReportPendingChange, which tells OnSelectionChange once when the mouse is
  // released.
  PendingChange = scFadeIn;
}

void TVEKSelection3::SetFadeOutFromScr(int px) {
  px = std::max(0, std::min(px, Width - FadeInPixels));
  if (px == FadeOutPixels) return;
  double value = Hub(7, px);
  // Here the edited fade is number 2, and bit 2 says that the handler's own value was applied.
  if (!(SendSelectionChanging(scFadeOut, StartPos, EndPos, FadeIn, value, 2) & 2)) SetFadeOut(value);
  PendingChange = scFadeOut;
}

void TVEKSelection3::SerFadeEnabled(bool value) {
  if (value == FadeEnabled) return;
  FadeEnabled = value;
  RedrawMe();
}

int TVEKSelection3::SendSelectionChanging(TVEKTLSelChanging type, double& SPos, double& EPos, double& FIN,
                                          double& FOUT, int editedFade) {
  if (!OnSelectionChangeing) return 0;
  // Callers often pass the members themselves by reference, so the handler works on copies, and
  // comparing those with the arguments shows what it rewrote.
  double s = SPos, e = EPos, fi = FIN, fo = FOUT;
  OnSelectionChangeing(Param ? Param->Sender : nullptr, type, Line(), this, s, e, fi, fo);
  int result = 0;
  // A linked pair follows the fade being edited when the handler rewrote both.
  if (!Match(fi, FIN) && !(editedFade == 2 && FadesLinked && !Match(fo, FOUT))) {
    SetFadeIn(fi);
    result |= 1;
    if (FadesLinked) {
      SetFadeOut(fi);
      result |= 2;
    }
  }
  if (!Match(fo, FOUT) && !(editedFade == 1 && FadesLinked && !Match(fi, FIN))) {
    SetFadeOut(fo);
    result |= 2;
    if (FadesLinked) {
      SetFadeIn(fo);
      result |= 1;
    }
  }
  // Below this point the handler has moved the clip. Bit 4 tells the caller so.
  if (Match(s, SPos) && Match(e, EPos)) return result;
  result |= 4;
  // For an edge change the new positions go back through the references, because SetViewRect is in
  // the middle of applying them and finishes the job.
  if (type == scStartPos || type == scEndPos) {
    SPos = s;
    EPos = e;
  } else {
    // Applied at once, without asking the handler about its own answer.
    TVEKTLSelectionChangingEvent handler = std::move(OnSelectionChangeing);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly;
    // SetViewRect then finds no handler and does not ask again.
    OnSelectionChangeing = nullptr;
    SetViewRect(s, e, true);
    OnSelectionChangeing = std::move(handler);
  }
  return result;
}

void TVEKSelection3::SetViewRect(double s, double e, bool redraw) {
  if (Match(s, StartPos) && Match(e, EndPos)) return;
  // Outside an operation nothing is left to report. Within one, an unchanged start means the end
  // was dragged; if both ends moved, the change is recorded as scStartPos.
  if (MouseOperation == 0)
    PendingChange = scNone;
  else
    PendingChange = Match(s, StartPos) ? scEndPos : scStartPos;
  // Asks the handler during left-button drags. The right button is operation 5, and
  // BeginExternChange sets -1, so both skip the question.
  if (MouseOperation > 0 && MouseOperation != 5 && OnSelectionChangeing && (s != StartPos || e != EndPos)) {
    // SetDrawRect calls with redraw false because its pixels are already set. If the handler
    // rewrote the positions those pixels are out of date, so the rectangle has to be rebuilt.
    if (SendSelectionChanging(PendingChange, s, e, FadeIn, FadeOut, 1) & 4) redraw = true;
  }
  // Summed after the handler has run, since its answer may have changed the fades.
  const double fades = FadeIn + FadeOut;
  // A shrinking clip stops at the sum of its fades, and the dragged edge gives way. With fades of
  // 5 and a clip at 0..10, an end dragged to 3 becomes 5, and a start dragged to 8 becomes 10 - 5
  // = 5.
  if (e - s != EndPos - StartPos && e - s < fades) {
    if (Match(s, StartPos) || s <= e - fades) {
      if (!Match(e, EndPos) && e < s + fades) e = s + fades;
    } else {
      s = e - fades;
    }
  }
  StartPos = s;
  EndPos = e;
  // Last guard for FadeIn + FadeOut <= EndPos - StartPos, also when the length did not change and
  // the block above was skipped; the start gives way.
  if (EndPos - fades < StartPos) StartPos = EndPos - fades;
  if (redraw) {
    TRect rect = DrawRect;
    // Each edge is converted on its own, not as left plus width, so two clips that share a
    // position also share the pixel edge.
    rect.Left = Trunc(Hub(4, StartPos));
    rect.Right = Trunc(Hub(4, EndPos));
    // fromScreen is false, otherwise SetDrawRect would convert the truncated pixels back into
    // positions and lose precision.
    SetDrawRect(rect, false);
  }
}

// ---- layout -----------------------------------------------------------------------------------------------------

void TVEKSelection3::SetDrawRect(const TRect& rect, bool fromScreen) {
  if (rect == DrawRect) return;
  int side = 0;
  const bool widthChanged = rect.Width() != DrawRect.Width();
  const bool heightChanged = rect.Height() != DrawRect.Height();
  // A pure move keeps the painted pictures; the row just shows them elsewhere.
  if (!widthChanged && !heightChanged) {
    RowFullRepaint();
  } else {
    NeedRedraw = true;
    RowFullRepaint();
    if (heightChanged) SkinPicture = QImage();
    // Tells the envelopes which end moved: -1 when the left edge moved alone, 1 for other changes
    // of width.
    if (rect.Left != DrawRect.Left && rect.Right == DrawRect.Right)
      side = -1;
    else if (widthChanged)
      side = 1;
    Height = rect.Height();
    Width = rect.Width();
  }
  if (!ItemPicture.isNull() && ItemPicture.width() != Width) NeedRedraw = true;
  double s = StartPos, e = EndPos;
  if (fromScreen) {
    // Just the edge that moved is converted back. An untouched edge keeps its exact position:
    // without Param a start of 10.4 lies at pixel 10, and reading it back would turn it into 10.
    if (rect.Left != DrawRect.Left) s = Hub(6, rect.Left);
    if (rect.Right != DrawRect.Right) e = Hub(6, rect.Right);
  }
  const TRect oldView = ViewRect;
  DrawRect = rect;
  ViewEndPixel = Hub(4, Hub(3, 1.0));
  // ViewRect is DrawRect cut to the visible track area. A clip at -30..50 has a ViewRect of 0..50.
  TRect view = rect;
  if (view.Left < 0) view.Left = 0;
  if (ViewEndPixel > 0 && ViewEndPixel < view.Right) view.Right = Trunc(ViewEndPixel);
  // A clip cut by the area's edge shows a different part of itself after the change, so its
  // picture is painted anew even if the width stayed the same.
  if (view != oldView && view != DrawRect) NeedRedraw = true;
  ViewRect = view;
  if (view.Width() != oldView.Width()) {
    const bool viewChanging = Param && !Param->ViewChangeDone;
    // While the view is still changing, a picture that is wide enough is kept and DrawSkin cuts a
    // piece out of it, which saves rendering the skin at each step.
    if (!(viewChanging && SkinPicture.width() >= view.Width())) SkinPicture = QImage();
  }
  // Must precede SetViewRect, which stores s and e and would make both comparisons match. Side
  // survives just for a screen change that really moves a position.
  if (!(fromScreen && (!Match(s, StartPos) || !Match(e, EndPos)))) side = 0;
  if (fromScreen) SetViewRect(s, e, false);
  SetEnvelopeRect(side);
}

void TVEKSelection3::SetEnvelopeRect(int side) {
  // Envelopes draw in the coordinates of the visible part, so the left side is negative when the
  // clip starts off screen: DrawRect -30..50 with ViewRect 0..50 gives -30..50.
  TRect rect(DrawRect.Left - ViewRect.Left, 0, DrawRect.Right - ViewRect.Left, DrawRect.Height());
  const bool idle = MouseOperation == 0;
  for (std::size_t i = 0; i < Envelopes.size(); ++i) {
    TVEKEnvelope3* envelope = Envelopes[i].get();
    // The inflation adds up, so the third envelope's rectangle carries the point radii of the
    // first two.
    if (i > 0) rect.Inflate(0, Envelopes[i - 1]->PointRadius);
    // A programmatic resize trims the envelopes at once; during a drag the trim stays open until it ends.
    if (idle && side != 0 && !Zooming) envelope->BeginExternChange(side == 1);
    envelope->SetDrawRect(rect);
    if (idle && !Zooming) envelope->EndExternChange();
    envelope->TopLimit = 0;
  }
}

void TVEKSelection3::Zoom() {
  const int left = Trunc(Hub(4, StartPos));
  const int right = Trunc(Hub(4, EndPos));
  // Both edges are truncated separately, so plain scrolling can change the width by one pixel:
  // 10.2..20.1 is 10 wide, and shifted by 0.85 it becomes 11..20, 9 wide. A larger difference is
  // taken as a real change of scale.
  if (std::abs(right - left - Width) > 1)
    for (auto& envelope : Envelopes) envelope->Zoom();
  const TRect oldView = ViewRect;
  // The flag keeps SetEnvelopeRect from treating the new pixel width as a resize that trims
  // envelopes.
  Zooming = true;
  SetDrawRect(TRect(left, DrawRect.Top, right, DrawRect.Bottom), false);
  Zooming = false;
  if (ViewRect != oldView && IsVisible() && (DrawRect.Left != ViewRect.Left || DrawRect.Right != ViewRect.Right))
    NeedRedraw = true;
  // Recomputed from the stored fades, so repeated zooming adds no rounding error.
  FadeInPixels = Trunc(Hub(5, FadeIn));
  FadeOutPixels = Trunc(Hub(5, FadeOut));
  if (NeedRedraw && Line()) Line()->NeedRedraw = true;
}

void TVEKSelection3::ReportPendingChange() {
  if (PendingChange == scBeginChange || PendingChange == scNone) return;
  // The handler runs before PendingChange is cleared, and the clearing makes sure that one change
  // is reported once.
  if (OnSelectionChange)
    OnSelectionChange(Param ? Param->Sender : nullptr, PendingChange, Line(), this, StartPos, EndPos, FadeIn, FadeOut);
  PendingChange = scNone;
}

void TVEKSelection3::BeginExternChange(bool endSide) {
  // A value of -1 marks a resize driven from outside: SetViewRect records the change without
  // asking the handler, and SetEnvelopeRect leaves the trims open. EndExternChange must follow, or
  // the clip stays in this state.
  MouseOperation = -1;
  SendSelectionChanging(scBeginChange, StartPos, EndPos, FadeIn, FadeOut, 1);
  for (auto& envelope : Envelopes) envelope->BeginExternChange(endSide);
  SendSelectionChanging(endSide ? scEndPos : scStartPos, StartPos, EndPos, FadeIn, FadeOut, 1);
}

void TVEKSelection3::EndExternChange() {
  MouseOperation = 0;
  ReportPendingChange();
  for (auto& envelope : Envelopes) envelope->EndExternChange();
  SendSelectionChanging(scEndChange, StartPos, EndPos, FadeIn, FadeOut, 1);
}

// Gives the clip's place shifted by the row head, the insets of the row and the canvas's own top;
// full also includes the parts scrolled out of view.
TRect TVEKSelection3::GetItemRect(bool full) {
  TRect rect = full ? DrawRect : ViewRect;
  const TVEKLine3* row = Line();
  if (!row) return rect;
  const int canvasTop = Param && Param->Owner ? static_cast<QWidget*>(Param->Owner)->y() : 0;
  rect.Top = row->DrawRect.Top + row->TopOffset + canvasTop;
  rect.Bottom = row->DrawRect.Bottom - row->BottomOffset + canvasTop;
  rect.Offset(row->HeadOffset + HeaderWidth, 0);
  return rect;
}

// ---- envelopes --------------------------------------------------------------------------------------------------

void TVEKSelection3::ForwardEnvelopeEvent(const TVEKTLEnvelopePointEvent& event, TVEKEnvelope3* envelope, int index) {
  if (event) event(Param ? Param->Sender : nullptr, Line(), this, envelope, index);
}

void TVEKSelection3::SetEvent(TVEKEnvelope3* envelope) {
  envelope->Param = Param;
  // The callbacks hold a bare pointer to the clip, which is sound because the clip owns the
  // envelope. They read the clip's event members when fired, so a handler assigned later is found.
  envelope->OnRedraw = [this](TVEKEnvelope3*) { RedrawMe(); };
  envelope->OnAddPoint = [this](QObject*, TVEKLine3*, TVEKSelection3*, TVEKEnvelope3* env, int index) {
    ForwardEnvelopeEvent(OnAddEnvelopePoint, env, index);
  };
  envelope->OnDeletePoint = [this](QObject*, TVEKLine3*, TVEKSelection3*, TVEKEnvelope3* env, int index) {
    ForwardEnvelopeEvent(OnDeleteEnvelopePoint, env, index);
  };
  envelope->OnChangePoint = [this](QObject*, TVEKLine3*, TVEKSelection3*, TVEKEnvelope3* env, int index) {
    ForwardEnvelopeEvent(OnChangeEnvelopePoint, env, index);
  };
  if (Param) envelope->SetBounds(Param->EnvelopeBorderInPixel, Param->TopEnvelopeBorder, Param->BottomEnvelopeBorder);
}

void TVEKSelection3::SetEvents() {
  for (auto& envelope : Envelopes) SetEvent(envelope.get());
}

TVEKEnvelope3* TVEKSelection3::AddEnvelope(TVEKTLEnvelopeType type, double startValue, double endValue) {
  auto envelope = std::make_unique<TVEKEnvelope3>(type);
  TVEKEnvelope3* added = envelope.get();
  SetEvent(added);
  added->AddPoint(0, startValue);
  // Point positions count from the clip's start: a clip at 20..50 gets points at 0 and 30.
  added->AddPoint(EndPos - StartPos, endValue);
  Envelopes.push_back(std::move(envelope));
  SetEnvelopeRect(0);
  SetActiveEnvelopeIndex(GetEnvelopeCount() - 1);
  return added;
}

void TVEKSelection3::DeleteEnvelope(int i) {
  if (i < 0 || i >= GetEnvelopeCount()) return;
  // Compared before the erase, which destroys the object that ActiveEnvelope points to.
  const bool wasActive = Envelopes[i].get() == ActiveEnvelope;
  Envelopes.erase(Envelopes.begin() + i);
  if (wasActive) {
    // The drag's target is gone, so a point or line drag ends here.
    if (MouseOperation == 3 || MouseOperation == 4) MouseOperation = 0;
    // Both are reset first: SetActiveEnvelopeIndex would otherwise deselect the destroyed
    // envelope, or return early on an equal index. Deleting the active last one of three then
    // activates index min(2, 1) = 1.
    ActiveEnvelope = nullptr;
    ActiveEnvelopeIndex = -1;
    if (!Envelopes.empty()) SetActiveEnvelopeIndex(std::min(i, GetEnvelopeCount() - 1));
  } else if (ActiveEnvelopeIndex > i) {
    --ActiveEnvelopeIndex;
  }
  if (HitEnvelopeIndex >= GetEnvelopeCount()) HitEnvelopeIndex = -1;
  RedrawMe();
}

void TVEKSelection3::ClearEnvelope() {
  while (!Envelopes.empty()) Envelopes.pop_back();
  ActiveEnvelope = nullptr;
  ActiveEnvelopeIndex = -1;
  HitEnvelopeIndex = -1;
}

TVEKEnvelope3* TVEKSelection3::GetEnvelope(int i) const {
  return i >= 0 && i < GetEnvelopeCount() ? Envelopes[i].get() : nullptr;
}

void TVEKSelection3::SetActiveEnvelopeIndex(int i) {
  // An index out of range is ignored, so passing -1 does not clear the active envelope.
  if (i == ActiveEnvelopeIndex || i < 0 || i >= GetEnvelopeCount()) return;
  if (ActiveEnvelope) ActiveEnvelope->SetSelected(false);
  ActiveEnvelopeIndex = i;
  ActiveEnvelope = Envelopes[i].get();
  ActiveEnvelope->SetSelected(Selected);
}

TVEKEnvelope3* TVEKSelection3::GetEnvelopeByCoordinate(int x, int y, int& firstPoint, int& secondPoint) {
  firstPoint = secondPoint = -1;
  // HitTest also stores HitEnvelopeIndex, which the next line relies on.
  const int hit = HitTest(TPoint(x + DrawRect.Left, y + DrawRect.Top));
  TVEKEnvelope3* envelope = hit == 2003 || hit == 2004 ? GetEnvelope(HitEnvelopeIndex) : nullptr;
  if (!envelope) return nullptr;
  if (hit == 2003) {
    firstPoint = secondPoint = envelope->HitPoint;
  } else {
    // A hit on a line yields the points at both of its ends: if FindIndex answers 3, they are 2
    // and 3.
    secondPoint = envelope->FindIndex(x, false);
    firstPoint = secondPoint - 1;
  }
  return envelope;
}

void TVEKSelection3::SendMouseUpToEnv() {
  if (ActiveEnvelope) ActiveEnvelope->SendMouseEvent();
}

// ---- mouse ------------------------------------------------------------------------------------------------------

int TVEKSelection3::HitTest(TPoint point, TVEKDrawItem3*) {
  // Results are 1000 for outside, 2000 for the body, 2001 and 2002 for the fade grips, 2003 for an
  // envelope point and 2004 for an envelope line. MouseDown subtracts 2000 to get the operation.
  if (!IsVisible() || !ViewRect.Contains(point)) return 1000;
  const TPoint local(point.X - ViewRect.Left, point.Y - ViewRect.Top);
  // Envelopes are asked before the fades, and the lowest index that is hit wins.
  for (int i = 0; i < GetEnvelopeCount(); ++i) {
    const int hit = Envelopes[i]->HitTest(local);
    if (hit > 0) {
      HitEnvelopeIndex = i;
      return hit;
    }
  }
  if (!FadeEnabled) return 2000;
  const int fadeInEnd = DrawRect.Left + FadeInPixels;
  // The grip is six pixels wide on the inner side of the fade: with the left edge at 100 and 20
  // fade pixels it covers 120..125. A zero fade still has its grip at the clip's edge and can be
  // pulled out from there.
  if (fadeInEnd - 1 < point.X && point.X < fadeInEnd + 6) return 2001;
  const int fadeOutStart = DrawRect.Right - FadeOutPixels;
  if (fadeOutStart - 6 < point.X && point.X < fadeOutStart + 1) return 2002;
  return 2000;
}

int TVEKSelection3::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (!Enabled) {
    MouseOperation = 0;
    return 0;
  }
  if (button == TMouseButton::mbRight) {
    MouseOperation = 5;
    return 5;
  }
  const int hit = HitTest(TPoint(x, y));
  MouseOperation = hit >= 2000 ? hit - 2000 : 0;
  // The caller learns what was hit, even if the operation below is cancelled or turned into a
  // point drag.
  const int decided = MouseOperation;
  if ((MouseOperation == 3 || MouseOperation == 4) && HitEnvelopeIndex != ActiveEnvelopeIndex) {
    if (ActiveEnvelope) ActiveEnvelope->SetSelected(false);
    SetActiveEnvelopeIndex(HitEnvelopeIndex);
    if (ActiveEnvelope) ActiveEnvelope->SetSelected(true);
  }
  // Set by the last Hover. A refused press still reports its hit and may already have switched the
  // active envelope, but starts no drag.
  if (!EditPermission) {
    MouseOperation = 0;
    return decided;
  }
  const int localX = x - ViewRect.Left, localY = y - ViewRect.Top;
  if (MouseOperation == 4 && ActiveEnvelope) {
    const bool canAdd = ActiveEnvelope->Type == etPolyline || ActiveEnvelope->Type == etBezier;
    if (!(shift & ssCtrl)) {
      ActiveEnvelope->StartMoveLine(localX, localY);
    } else if (canAdd) {
      // Ctrl on a line adds a point and continues as a point drag, so the new point follows the
      // mouse at once.
      MouseOperation = 3;
      ActiveEnvelope->InternalAddPointByCoordinate(localX, localY);
    }
  } else if (MouseOperation == 1 || MouseOperation == 2) {
    SendSelectionChanging(scBeginChange, StartPos, EndPos, FadeIn, FadeOut, 1);
    if (MouseOperation == 1)
      SendSelectionChanging(scFadeIn, StartPos, EndPos, FadeIn, FadeOut, 1);
    else
      SendSelectionChanging(scFadeOut, StartPos, EndPos, FadeIn, FadeOut, 2);
  }
  return decided;
}

int TVEKSelection3::MouseMove(TShiftState, int x, int y, const TVEKTLTryChangeCursorEvent& onTryChangeCursor,
                              bool& accept) {
  const int localX = x - ViewRect.Left, localY = y - ViewRect.Top;
  switch (MouseOperation) {
    case 0:
      Hover(x, y, onTryChangeCursor, accept);
      break;
    case 1:
      SetFadeInFromScr(x - DrawRect.Left);
      break;
    case 2:
      SetFadeOutFromScr(DrawRect.Right - x);
      break;
    case 3:
      if (ActiveEnvelope && ActiveEnvelope->SetPointValueByCoordinate(ActiveEnvelope->HitPoint, localX, localY) == -1)
        MouseOperation = 0;
      break;
    case 4:
      if (!ActiveEnvelope) break;
      // A constant envelope stays level because both end points get the same height.
      if (ActiveEnvelope->Type == etConstant) {
        ActiveEnvelope->SetPointValueByCoordinate(0, 0, localY);
        ActiveEnvelope->SetPointValueByCoordinate(1, Width, localY);
      } else {
        ActiveEnvelope->MoveLine(localX, localY);
      }
      break;
    default:
      SetOwnerCursor(crDefault);
      break;
  }
  return MouseOperation;
}

void TVEKSelection3::Hover(int x, int y, const TVEKTLTryChangeCursorEvent& onTryChangeCursor, bool& accept) {
  const int hit = HitTest(TPoint(x, y));
  TVEKTLTryChangeCursor kind;
  int cursor;
  switch (hit) {
    case 2000: kind = tcSelectionBody; cursor = 15; break;
    case 2001: kind = tcFadeIn; cursor = 23; break;
    case 2002: kind = tcFadeOut; cursor = 24; break;
    case 2003: kind = tcEnvelopePoint; cursor = 29; break;
    case 2004: kind = tcEnvelopeLine; cursor = 22; break;
    // Off the clip, permission is withdrawn, so a press without a new accepted hover edits
    // nothing.
    default:
      EditPermission = false;
      SetOwnerCursor(crDefault);
      return;
  }
  TVEKTLCursorItem item = static_cast<TVEKDrawItem3*>(this);
  if (hit >= 2003) item = GetEnvelope(HitEnvelopeIndex);
  // Accept goes in with the caller's value and the handler may change it; without a handler that
  // value stands.
  if (onTryChangeCursor) onTryChangeCursor(Param ? Param->Sender : nullptr, item, kind, accept);
  EditPermission = accept;
  if (accept)
    SetOwnerCursor(cursor);
  else if (hit == 2000 && OwnerCursor() != crDefault)
    SetOwnerCursor(crDefault);
}

int TVEKSelection3::MouseUp(TMouseButton, TShiftState, int, int) {
  if (MouseOperation == 3 || MouseOperation == 4) SendMouseUpToEnv();
  if (MouseOperation == 1 || MouseOperation == 2) SendSelectionChanging(scEndChange, StartPos, EndPos, FadeIn, FadeOut, 1);
  ReportPendingChange();
  // Cleared last, because the steps above still test which operation is ending.
  MouseOperation = 0;
  return 0;
}

bool TVEKSelection3::DblClick(TPoint point) {
  // Ends the operation begun by the press that is part of the double click, so a following move
  // does not go on dragging.
  MouseOperation = 0;
  if (!DrawRect.Contains(point)) return false;
  TVEKEnvelope3* envelope = nullptr;
  if (HitTest(point) == 2004 && EditPermission) envelope = GetEnvelope(HitEnvelopeIndex);
  if (envelope)
    envelope->InternalAddPointByCoordinate(point.X - ViewRect.Left, point.Y - ViewRect.Top);
  else if (Param && Param->OnDblClick)
    Param->OnDblClick(Param->Sender, this, 0);
  return true;
}

// ---- painting ---------------------------------------------------------------------------------------------------

TRect TVEKSelection3::GetRectForPaint() {
  TRect rect = ViewRect;
  rect.Offset(HeaderWidth, 0);
  return rect;
}

void TVEKSelection3::DrawItem(QImage& bitmap, QPainter& graphics) {
  if (!DefaultDraw) return;
  const TRect r(0, 0, ViewSize(bitmap).width(), ViewSize(bitmap).height());
  // DrawSkin can also succeed without a picture, when the skin entry defines no area; then neither
  // the default face nor the caption is painted.
  if (!DrawSkin(bitmap, graphics, r)) {
    TColor face = clBtnFace;
    if (Enabled && Selected) face = VEKUTILS::ColorChannelsChange(face, 30);
    graphics.fillRect(r.ToQRect(), ToQColor(face));
    DrawEdgeRect(graphics, clBtnShadow, true, r);
  } else if (SkinPicture.isNull()) {
    return;  // the entry has no picture for the clip
  }
  DrawAlignText(&graphics, Caption, r, GetFont(), TLTextAlign, ToQColor(clBtnText));
  DrawInternalArea(bitmap, graphics, r);
}

// False without a usable skin entry.
bool TVEKSelection3::DrawSkin(QImage& bitmap, QPainter& graphics, const TRect& r) {
  auto* entry = SkinEntry<TVEKSelectionSkinData>();
  TspSkinData* skin = OwnerSkin();
  if (!entry || !skin || skin->Picture(entry->PictureIndex).isNull()) return false;
  if (!SkinPicture.isNull()) {
    const int pictureWidth = ViewSize(SkinPicture).width();
    const bool cutLeft = DrawRect.Left < ViewRect.Left && ViewRect.Width() < pictureWidth;
    // A clip cut at the left shows the right end of its kept picture: 200 pixels wide with 150
    // visible, the source starts at 50.
    const int sourceX = cutLeft ? pictureWidth - ViewRect.Width() : 0;
    const qreal ratio = SkinPicture.devicePixelRatio();  // the source rectangle is in the picture's own pixels
    graphics.drawImage(r.ToQRectF(), SkinPicture, QRectF(sourceX * ratio, 0, r.Width() * ratio, r.Height() * ratio));
    return true;
  }
  TRect source = entry->SkinRect;
  if (!Enabled && !entry->DisabledRect.IsEmpty())
    source = entry->DisabledRect;
  else if (Selected && !entry->ActivedRect.IsEmpty())
    source = entry->ActivedRect;
  if (entry->SkinRect.IsEmpty()) return true;
  DrawSkinRect(skin->Picture(entry->PictureIndex), graphics, r, source, entry->ClRect, entry->LTPoint,
               entry->RTPoint, entry->LBPoint, entry->RBPoint);
  // Copied before the caption and the fade lines are drawn, so the kept picture holds just the
  // background and can be reused with other text or fades.
  SkinPicture = bitmap.copy();  // r is the whole picture
  return true;
}

void TVEKSelection3::DrawInternalArea(QImage&, QPainter& graphics, const TRect& r) {
  if (!FadeEnabled) return;
  TColor color = clBtnShadow;
  if (auto* entry = SkinEntry<TVEKSelectionSkinData>())
    color = !Enabled ? entry->DisabledFadeColor : Selected ? entry->SelectFadeColor : entry->FadeColor;
  graphics.save();
  graphics.setBrush(ToQColor(color));
  // Shifted by the part cut off at the left: with DrawRect.Left -30 and ViewRect.Left 0, a fade of
  // 50 pixels ends at 20, while one of 20 ends at -10 and is skipped.
  const int fadeInX = r.Left + FadeInPixels + DrawRect.Left - ViewRect.Left;
  if (FadeInPixels > 0 && r.Left < fadeInX && fadeInX < r.Right)
    DrawDotVertLineRect(&graphics, fadeInX, r.Top, ViewRect.Bottom, 0);
  // The right edge is exclusive, hence the -1: a clip at 0..100 with a fade of 20 pixels gets its
  // line at 79.
  const int fadeOutX = r.Left + DrawRect.Right - ViewRect.Left - FadeOutPixels - 1;
  if (FadeOutPixels > 0 && r.Left < fadeOutX && fadeOutX < r.Right)
    DrawDotVertLineRect(&graphics, fadeOutX, r.Top, ViewRect.Bottom, 0);
  graphics.restore();
}

void TVEKSelection3::DrawAfterEvent(QImage&, QPainter& graphics) {
  if (Envelopes.empty()) return;
  graphics.setRenderHint(QPainter::Antialiasing);
  for (auto& envelope : Envelopes) envelope->Draw(&graphics, 0);
}

void TVEKSelection3::DrawBitmap(QPainter& graphics, const TRect& rect) {
  const TVEKLine3* row = Line();
  // On a row with spInsertIn the clip is painted translucent, with the opacity set inside save and
  // restore so that it does not affect later drawing.
  if (row && row->Superposition == spInsertIn && Transparent != 1.0f && !ItemPicture.isNull()) {
    graphics.save();
    graphics.setOpacity(Transparent);
    graphics.drawImage(rect.Left, rect.Top, ItemPicture);
    graphics.restore();
    return;
  }
  TVEKDrawItem3::DrawBitmap(graphics, rect);
}
