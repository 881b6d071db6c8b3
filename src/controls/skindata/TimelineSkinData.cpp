/*
 * Holds the key tables of the timeline, envelope, clip, row and ruler classes. Each
 * DescribeOwnFields hands a visitor the key, the member and, for colours and integers, a default;
 * the same list serves reading and writing, so a field left out of it is neither loaded nor saved.
 * The order of the calls is the order of the keys. Most tables are the same in both directions,
 * but the newer ruler moves its cursor keys when writing, and the clip family puts a check in
 * front of saving.
 */
#include "controls/skindata/TimelineSkinData.h"

// An absent colour key reads as 0, which is black and also what the members start with.
void TVEKTimelineSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Color("CursorColor", CursorColor, 0);
  v.Color("MoveCursorColor", MoveCursorColor, 0);
  v.Color("FullLineColor", FullLineColor, 0);
  v.Color("MarkerColor", MarkerColor, 0);
  v.Color("ActivedMarkerColor", ActivedMarkerColor, 0);
  v.Color("FixedMarkerColor", FixedMarkerColor, 0);
  v.Color("MoveRectColor", MoveRectColor, 0);
}

// There is no fallback between states: a section that gives only LineColor still reads 0 for the
// disabled and selected lines.
void TVEKEnvelopeSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Color("LineColor", LineColor, 0);
  v.Color("DisabledLineColor", DisabledLineColor, 0);
  v.Color("SelectedLineColor", SelectedLineColor, 0);
  v.Color("PointColor", PointColor, 0);
  v.Color("DisabledPointColor", DisabledPointColor, 0);
  v.Color("SelectedPointColor", SelectedPointColor, 0);
}

void TVEKSelectionSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect("ActivedRect", ActivedRect);
  v.Rect("DisabledRect", DisabledRect);
  v.Color("FadeColor", FadeColor, 0);
  v.Color("SelectFadeColor", SelectFadeColor, 0);
  v.Color("DisabledFadeColor", DisabledFadeColor, 0);
}

// When the check fails, nothing is written and the caller gets no sign of it. CheckDataCorrect is
// virtual, so an override in a derived class decides here as well.
void TVEKSelectionSkinData::SaveToFile(IniText& ini) {
  if (CheckDataCorrect()) TspSkinDataFields::SaveToFile(ini);
}

// All twelve rectangles come before the twelve corner points. The fade colours and the two plain
// clip rectangles are not repeated here, as they belong to the base clip class.
void TVEKAudioSelectionSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect("LeftOpenRect", LeftOpenRect);
  v.Rect("LeftOpenClientRect", LeftOpenClientRect);
  v.Rect("LeftOpenSelectedRect", LeftOpenSelectedRect);
  v.Rect("LeftOpenDisabledRect", LeftOpenDisabledRect);
  v.Rect("ClosedRect", ClosedRect);
  v.Rect("ClosedClientRect", ClosedClientRect);
  v.Rect("ClosedSelectedRect", ClosedSelectedRect);
  v.Rect("ClosedDisabledRect", ClosedDisabledRect);
  v.Rect("RightOpenRect", RightOpenRect);
  v.Rect("RightOpenClientRect", RightOpenClientRect);
  v.Rect("RightOpenSelectedRect", RightOpenSelectedRect);
  v.Rect("RightOpenDisabledRect", RightOpenDisabledRect);
  v.Point("LTLOPoint", LTLOPoint);
  v.Point("RTLOPoint", RTLOPoint);
  v.Point("LBLOPoint", LBLOPoint);
  v.Point("RBLOPoint", RBLOPoint);
  v.Point("LTCPoint", LTCPoint);
  v.Point("RTCPoint", RTCPoint);
  v.Point("LBCPoint", LBCPoint);
  v.Point("RBCPoint", RBCPoint);
  v.Point("LTROPoint", LTROPoint);
  v.Point("RTROPoint", RTROPoint);
  v.Point("LBROPoint", LBROPoint);
  v.Point("RBROPoint", RBROPoint);
  v.Color("WaveColor", WaveColor, 0);
}

// Only the plain left and right edges are followed by a pair of corner points; the disabled and
// selected edges have a rectangle alone.
void TVEKLineSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect("HeaderRect", HeaderRect);
  v.Rect("HeaderClientRect", HeaderClientRect);
  v.Rect("HeaderSelectedRect", HeaderSelectedRect);
  v.Rect("HeaderDisabledRect", HeaderDisabledRect);
  v.Point("LTHPoint", LTHPoint);
  v.Point("RTHPoint", RTHPoint);
  v.Point("LBHPoint", LBHPoint);
  v.Point("RBHPoint", RBHPoint);
  v.Rect("LeftLineRect", LeftLineRect);
  v.Point("LLLTPoint", LLLTPoint);
  v.Point("LLRBPoint", LLRBPoint);
  v.Rect("DisLeftLineRect", DisLeftLineRect);
  v.Rect("SelLeftLineRect", SelLeftLineRect);
  v.Rect("RightLineRect", RightLineRect);
  v.Point("RLLTPoint", RLLTPoint);
  v.Point("RLRBPoint", RLRBPoint);
  v.Rect("DisRightLineRect", DisRightLineRect);
  v.Rect("SelRightLineRect", SelRightLineRect);
  v.Integer("TopSelectionOffset", TopSelectionOffset, 0);
  v.Integer("BottomSelectionOffset", BottomSelectionOffset, 0);
  v.Integer("DrawOffset", DrawOffset, 0);
}

// HeaderRect, its two variants and DrawOffset have the same key names as in the row class, but the
// two classes are siblings, so these are separate members and a change to one table does not reach
// the other.
void TVEKGroupLineSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect("HeaderRect", HeaderRect);
  v.Rect("HeaderSelectedRect", HeaderSelectedRect);
  v.Rect("HeaderDisabledRect", HeaderDisabledRect);
  v.Rect("OpenHeaderRect", OpenHeaderRect);
  v.Rect("OpenHeaderSelectedRect", OpenHeaderSelectedRect);
  v.Rect("OpenHeaderDisabledRect", OpenHeaderDisabledRect);
  v.Integer("DrawOffset", DrawOffset, 0);
}

void TVEKScaleSliderSkinData3::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect("SelectAreaRect", SelectAreaRect);
  v.Rect("ClSARect", ClSARect);
  v.Point("LTSAPoint", LTSAPoint);
  v.Point("RTSAPoint", RTSAPoint);
  v.Point("LBSAPoint", LBSAPoint);
  v.Point("RBSAPoint", RBSAPoint);
  // Skins of this ruler have always carried the small cursor right after the first select area; the reading
  // order follows the key table.
  auto cursors = [&] {
    // These three keys are kept in one lambda so that both places below share one list and cannot
    // drift apart.
    v.Rect("CursorRect", CursorRect);
    v.Rect("SmallCursorRect", SmallCursorRect);
    v.Integer("YForSmallCursor", YForSmallCursor, 0);
  };
  // When writing, CursorRect is the seventh key, straight after the six of the first select area.
  if (v.Writing()) cursors();
  v.Rect("BigSelectAreaRect", BigSelectAreaRect);
  v.Rect("ClBSRect", ClBSRect);
  v.Point("LTBSPoint", LTBSPoint);
  v.Point("RTBSPoint", RTBSPoint);
  v.Point("LBBSPoint", LBBSPoint);
  v.Point("RBBSPoint", RBBSPoint);
  v.Rect("CriticalSelectAreaRect", CriticalSelectAreaRect);
  v.Rect("ClCSRect", ClCSRect);
  v.Point("LTCSPoint", LTCSPoint);
  v.Point("RTCSPoint", RTCSPoint);
  v.Point("LBCSPoint", LBCSPoint);
  v.Point("RBCSPoint", RBCSPoint);
  v.Rect("CriticalLabelRect", CriticalLabelRect);
  // A visitor that is not writing meets CursorRect as the twentieth key, after three areas of six
  // keys and the critical label. The two conditions are opposites, so the cursor keys are visited
  // once in a pass.
  if (!v.Writing()) cursors();
  v.Rect("MoveCursorRect", MoveCursorRect);
  v.Rect("SmallMoveCursorRect", SmallMoveCursorRect);
  v.Integer("YForMoveCursor", YForMoveCursor, 0);
  v.Rect("MarkerRect", MarkerRect);
  v.Rect("ActivedMarkerRect", ActivedMarkerRect);
  v.Rect("FixedMarkerRect", FixedMarkerRect);
  v.Integer("YForMarker", YForMarker, 0);
  v.Color("TransparentColor", TransparentColor, 0);
}

// These keys are a subset of the newer ruler's, without the small cursors, the other two areas and
// the vertical places. The cursor keys stay in one position whichever way the visitor goes.
void TVEKScaleSliderSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect("SelectAreaRect", SelectAreaRect);
  v.Rect("ClSARect", ClSARect);
  v.Point("LTSAPoint", LTSAPoint);
  v.Point("RTSAPoint", RTSAPoint);
  v.Point("LBSAPoint", LBSAPoint);
  v.Point("RBSAPoint", RBSAPoint);
  v.Rect("CursorRect", CursorRect);
  v.Rect("MoveCursorRect", MoveCursorRect);
  v.Rect("MarkerRect", MarkerRect);
  v.Rect("ActivedMarkerRect", ActivedMarkerRect);
  v.Rect("FixedMarkerRect", FixedMarkerRect);
  v.Color("TransparentColor", TransparentColor, 0);
}
