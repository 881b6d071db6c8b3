#pragma once

// The skin data of the multi-selection trim bar, the boundless slider, the masked spin edit, an older slider
// and the split action button. Small tables of keys, grouped here. The trim bar derives from the pack's track
// bar and the spin edit from its edit field, so their types stay ahead of "trackbar" and "edit" in the type
// table.

#include "controls/skindata/SkinDataGroups.h"
#include "platform/skin/TspDataSkinEditControl.h"
#include "platform/skin/TspDataSkinPanelControl.h"
#include "platform/skin/TspDataSkinTrackBarControl.h"

// The trim bar: the track bar's back and thumb, then selections with their fades, boundaries, zoom handles,
// markers and the vertical places of the small pictures.
class TJIXMultyTrimSkinData : public TspSkinDataFields<TJIXMultyTrimSkinData, TspDataSkinTrackBarControl> {
 public:
  explicit TJIXMultyTrimSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect SmallButtonRect;
  int YForThumb{};
  TRect ActiveSmallButtonRect;
  TRect ResizeBorderRect;
  TRect SelectionRect, ClSelRect;
  TPoint LTSelPoint, RTSelPoint, LBSelPoint, RBSelPoint;
  TRect FadeRect, ClFadeRect;
  TPoint LTFadePoint, RTFadePoint, LBFadePoint, RBFadePoint;
  TRect LeftBoundaryRect, RightBoundaryRect;
  int YForBoundaryRect{};
  int InternalSelectionMouseInterval{}, ExternalSelectionMouseInterval{};
  TRect LeftFadeRect, RightFadeRect;
  int YForFadeRect{};
  TRect ZoomRectLeft, ZoomRectRight;
  // The zoom move picture; its client rectangle and corners follow YForChangeZoomArea in the section.
  TRect ZoomMoveRect;
  int YForChangeZoomArea{};
  TRect ClZMRect;
  TPoint LTZMPoint, RTZMPoint, LBZMPoint, RBZMPoint;
  TRect MarkerRect, ActiveMarkerRect, FixedMarkerRect;
  int YForMarker{};
  TColor TriangleColor{}, TriangleBorderColor{}, TransparentColor{};
  int YBetweenScale{};
};

// The marquee and the progress bar: a running thumb with its stretched middle, and the progress fill.
class TJIXBoundlessSliderSkinData
    : public TspSkinDataFields<TJIXBoundlessSliderSkinData, TspDataSkinCustomControl> {
 public:
  explicit TJIXBoundlessSliderSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect ThumbRect;
  TPoint ThumbLT, ThumbRB;
  TRect ProgressArea;
};

// An older slider: the track on either side of the button, each enabled and disabled, with a mask picture of
// its own for the button.
class TVEKSliderSkinData : public TspSkinDataFields<TVEKSliderSkinData, TspDataSkinCustomControl> {
 public:
  explicit TVEKSliderSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);
  void CheckReferences(const TspSkinReferences& refs) override;

  int MaskButtonPicture = -1;
  TRect LeftTrackFrame, RightTrackFrame, ButtonRect;
  TRect DisabledLeftTrackFrame, DisabledRightTrackFrame, DisabledButtonRect;
  int FrameSize = 0;
  int OrientationType = -1;  // -1: not given
};

// The time-code spin edit: the pack's edit field with the entries of its up-down buttons and of its button.
class TJIXMaskSpinSkinData : public TspSkinDataFields<TJIXMaskSpinSkinData, TspDataSkinEditControl> {
 public:
  explicit TJIXMaskSpinSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  QString SkinUpDownName, SkinButtonName;
};

// A strip of action buttons on a panel, with scroll buttons at its ends. It has no type name of its own: the
// control list writes it as a panel.
class TActionButtonSkinData : public TspSkinDataFields<TActionButtonSkinData, TspDataSkinPanelControl> {
 public:
  explicit TActionButtonSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  QString LeftButton, CentralButton, RightButton;
  TRect LeftScrollButton, LeftScrollButtonPos, RightScrollButton, RightScrollButtonPos;
};
