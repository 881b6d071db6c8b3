#pragma once

// The skin data of the timeline kit: the timeline, its rows and row groups, the clips on the rows, the envelope
// curves over clips and the time ruler with its zoom slider. Small tables of keys, grouped here. The clip classes
// share the clip keys of TVEKSelectionSkinData and must stay ahead of it in the type table, as they derive from
// it.

#include "controls/skindata/SkinDataGroups.h"
#include "platform/skin/TspDataSkinCustomControl.h"

class TVEKTimelineSkinData : public TspSkinDataFields<TVEKTimelineSkinData, TspDataSkinCustomControl> {
 public:
  explicit TVEKTimelineSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TColor CursorColor{}, MoveCursorColor{}, FullLineColor{}, MarkerColor{}, ActivedMarkerColor{},
      FixedMarkerColor{}, MoveRectColor{};
};

// An envelope curve over a clip: its line and its points, each enabled, disabled and selected.
class TVEKEnvelopeSkinData : public TspSkinDataFields<TVEKEnvelopeSkinData, TspDataSkinCustomControl> {
 public:
  explicit TVEKEnvelopeSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TColor LineColor{}, DisabledLineColor{}, SelectedLineColor{};
  TColor PointColor{}, DisabledPointColor{}, SelectedPointColor{};
};

// A clip on a row, and the base of the clip family. A class of the family writes its section only when its
// fields pass its check.
class TVEKSelectionSkinData : public TspSkinDataFields<TVEKSelectionSkinData, TspDataSkinCustomControl> {
 public:
  explicit TVEKSelectionSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);
  void SaveToFile(IniText& ini) override;
  // Every combination of values is a usable clip look, so the check passes; derived classes may narrow it.
  virtual bool CheckDataCorrect() const { return true; }

  TRect ActivedRect, DisabledRect;
  TColor FadeColor{}, SelectFadeColor{}, DisabledFadeColor{};
};

// An audio clip: closed, open to the left and open to the right, each a nine-part picture with selected and
// disabled variants, and the colour of its waveform.
class TVEKAudioSelectionSkinData : public TspSkinDataFields<TVEKAudioSelectionSkinData, TVEKSelectionSkinData> {
 public:
  explicit TVEKAudioSelectionSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect LeftOpenRect, LeftOpenClientRect, LeftOpenSelectedRect, LeftOpenDisabledRect;
  TRect ClosedRect, ClosedClientRect, ClosedSelectedRect, ClosedDisabledRect;
  TRect RightOpenRect, RightOpenClientRect, RightOpenSelectedRect, RightOpenDisabledRect;
  TPoint LTLOPoint, RTLOPoint, LBLOPoint, RBLOPoint;
  TPoint LTCPoint, RTCPoint, LBCPoint, RBCPoint;
  TPoint LTROPoint, RTROPoint, LBROPoint, RBROPoint;
  TColor WaveColor{};
};

// A row of the timeline: its header, its left and right edges in three states, and the offsets of its clips.
class TVEKLineSkinData : public TspSkinDataFields<TVEKLineSkinData, TVEKSelectionSkinData> {
 public:
  explicit TVEKLineSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect HeaderRect, HeaderClientRect, HeaderSelectedRect, HeaderDisabledRect;
  TPoint LTHPoint, RTHPoint, LBHPoint, RBHPoint;
  TRect LeftLineRect;
  TPoint LLLTPoint, LLRBPoint;
  TRect DisLeftLineRect, SelLeftLineRect;
  TRect RightLineRect;
  TPoint RLLTPoint, RLRBPoint;
  TRect DisRightLineRect, SelRightLineRect;
  int TopSelectionOffset{}, BottomSelectionOffset{}, DrawOffset{};
};

// A collapsible group header row, closed and open, each normal, selected and disabled.
class TVEKGroupLineSkinData : public TspSkinDataFields<TVEKGroupLineSkinData, TVEKSelectionSkinData> {
 public:
  explicit TVEKGroupLineSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect HeaderRect, HeaderSelectedRect, HeaderDisabledRect;
  TRect OpenHeaderRect, OpenHeaderSelectedRect, OpenHeaderDisabledRect;
  int DrawOffset{};
};

// The time ruler and zoom slider: three select areas, the cursors and markers, and the vertical places of the
// small pictures.
class TVEKScaleSliderSkinData3 : public TspSkinDataFields<TVEKScaleSliderSkinData3, TspDataSkinCustomControl> {
 public:
  explicit TVEKScaleSliderSkinData3(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect SelectAreaRect, ClSARect;
  TPoint LTSAPoint, RTSAPoint, LBSAPoint, RBSAPoint;
  TRect BigSelectAreaRect, ClBSRect;
  TPoint LTBSPoint, RTBSPoint, LBBSPoint, RBBSPoint;
  TRect CriticalSelectAreaRect, ClCSRect;
  TPoint LTCSPoint, RTCSPoint, LBCSPoint, RBCSPoint;
  TRect CriticalLabelRect;
  TRect CursorRect, SmallCursorRect;
  int YForSmallCursor{};
  TRect MoveCursorRect, SmallMoveCursorRect;
  int YForMoveCursor{};
  TRect MarkerRect, ActivedMarkerRect, FixedMarkerRect;
  int YForMarker{};
  TColor TransparentColor{};
};

// An older ruler with one select area; kept so that skins carrying it load and save unchanged.
class TVEKScaleSliderSkinData : public TspSkinDataFields<TVEKScaleSliderSkinData, TspDataSkinCustomControl> {
 public:
  explicit TVEKScaleSliderSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect SelectAreaRect, ClSARect;
  TPoint LTSAPoint, RTSAPoint, LBSAPoint, RBSAPoint;
  TRect CursorRect, MoveCursorRect, MarkerRect, ActivedMarkerRect, FixedMarkerRect;
  TColor TransparentColor{};
};
