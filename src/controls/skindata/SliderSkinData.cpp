/*
 * Lists the skin values of slider-like and button controls for a visitor that either fills the
 * fields or writes them out. Each value is described once, with the fallback for a missing key
 * beside it where the type takes one. A new field has to be added to its class's list to be loaded
 * and saved at all. A picture index needs a second step as well, in CheckReferences.
 */
#include "controls/skindata/SliderSkinData.h"

void TJIXMultyTrimSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect("SmallButtonRect", SmallButtonRect);
  v.Rect("ActiveSmallButtonRect", ActiveSmallButtonRect);
  v.Integer("YForThumb", YForThumb, 0);
  v.Rect("ResizeBorderRect", ResizeBorderRect);
  v.Rect("SelectionRect", SelectionRect);
  // One Cl rectangle and four corner points follow the selection rectangle; the same set returns
  // for the fade and, with ZM in the keys, for ZoomMoveRect.
  v.Rect("ClSelRect", ClSelRect);
  v.Point("LTSelPoint", LTSelPoint);
  v.Point("RTSelPoint", RTSelPoint);
  v.Point("LBSelPoint", LBSelPoint);
  v.Point("RBSelPoint", RBSelPoint);
  v.Rect("FadeRect", FadeRect);
  v.Rect("ClFadeRect", ClFadeRect);
  v.Point("LTFadePoint", LTFadePoint);
  v.Point("RTFadePoint", RTFadePoint);
  v.Point("LBFadePoint", LBFadePoint);
  v.Point("RBFadePoint", RBFadePoint);
  v.Rect("LeftBoundaryRect", LeftBoundaryRect);
  v.Rect("RightBoundaryRect", RightBoundaryRect);
  v.Integer("YForBoundaryRect", YForBoundaryRect, 0);
  v.Integer("InternalSelectionMouseInterval", InternalSelectionMouseInterval, 0);
  v.Integer("ExternalSelectionMouseInterval", ExternalSelectionMouseInterval, 0);
  v.Rect("LeftFadeRect", LeftFadeRect);
  v.Rect("RightFadeRect", RightFadeRect);
  v.Integer("YForFadeRect", YForFadeRect, 0);
  v.Rect("ZoomRectLeft", ZoomRectLeft);
  v.Rect("ZoomRectRight", ZoomRectRight);
  v.Rect("ZoomMoveRect", ZoomMoveRect);
  v.Integer("YForChangeZoomArea", YForChangeZoomArea, 0);
  v.Rect("ClZMRect", ClZMRect);
  v.Point("LTZMPoint", LTZMPoint);
  v.Point("RTZMPoint", RTZMPoint);
  v.Point("LBZMPoint", LBZMPoint);
  v.Point("RBZMPoint", RBZMPoint);
  v.Rect("MarkerRect", MarkerRect);
  v.Rect("ActiveMarkerRect", ActiveMarkerRect);
  v.Rect("FixedMarkerRect", FixedMarkerRect);
  v.Integer("YForMarker", YForMarker, 0);
  v.Color("TriangleColor", TriangleColor, 0);
  v.Color("TriangleBorderColor", TriangleBorderColor, 0);
  v.Color("TransparentColor", TransparentColor, 0);
  v.Integer("YBetweenScale", YBetweenScale, 0);
}

void TJIXBoundlessSliderSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect("ThumbRect", ThumbRect);
  v.Point("ThumbLT", ThumbLT);
  v.Point("ThumbRB", ThumbRB);
  v.Rect("ProgressArea", ProgressArea);
}

void TVEKSliderSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  // The fallback is -1, not 0, because 0 is a usable picture index and a missing key must mean no
  // picture.
  v.Integer("MaskButtonPicture", MaskButtonPicture, -1);
  v.Rect("LeftTrackFrame", LeftTrackFrame);
  v.Rect("RightTrackFrame", RightTrackFrame);
  v.Rect("ButtonRect", ButtonRect);
  v.Rect("DisabledLeftTrackFrame", DisabledLeftTrackFrame);
  v.Rect("DisabledRightTrackFrame", DisabledRightTrackFrame);
  v.Rect("DisabledButtonRect", DisabledButtonRect);
  v.Integer("FrameSize", FrameSize, 0);
  // Here too -1 keeps a missing key distinct from a stored 0, unlike FrameSize, where both give 0.
  v.Integer("OrientationType", OrientationType, -1);
}

void TVEKSliderSkinData::CheckReferences(const TspSkinReferences& refs) {
  // The base class handles its own references first; it cannot know the index added by this class.
  TspSkinDataFields::CheckReferences(refs);
  // To the visitor this field is a plain integer, so it has to be passed on here by hand to be
  // checked as a picture index.
  refs.FixPictureIndex(MaskButtonPicture);
}

void TJIXMaskSpinSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  // An entry that lacks these keys still ends up with usable text: "vupdown" here and
  // "resizebutton" below.
  v.Text("SkinUpDownName", SkinUpDownName, "vupdown");
  v.Text("SkinButtonName", SkinButtonName, "resizebutton");
}

void TActionButtonSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  // The three texts share one fallback, so an entry that names none of them gets "button" for all
  // three.
  v.Text("LeftButton", LeftButton, "button");
  v.Text("CentralButton", CentralButton, "button");
  v.Text("RightButton", RightButton, "button");
  v.Rect("LeftScrollButton", LeftScrollButton);
  v.Rect("LeftScrollButtonPos", LeftScrollButtonPos);
  v.Rect("RightScrollButton", RightScrollButton);
  v.Rect("RightScrollButtonPos", RightScrollButtonPos);
}
