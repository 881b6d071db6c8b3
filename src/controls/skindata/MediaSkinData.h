#pragma once

// The skin data of media views: a storyboard, a video device view, a traffic graph and an audio transform
// display. Small tables of keys, grouped here; skins may carry such entries, so they load and save like every
// other type.

#include "controls/skindata/SkinDataGroups.h"
#include "platform/skin/TspDataSkinCustomControl.h"

// A storyboard: per state a frame, a transition and a caption picture, each with its stretched middle.
class TJIXStoryBoardSkinData : public TspSkinDataFields<TJIXStoryBoardSkinData, TspDataSkinCustomControl> {
 public:
  struct StateLook {
    TSkinStretchRect Frame, Trans, Caption;
  };

  explicit TJIXStoryBoardSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect EmptyTransImage;
  StateLook Normal, Active, Selected, Disabled;
  TSkinFont TextFont, CaptionFont;
  TColor TransparentColor{};
};

// A video device: its picture, the screen inside it and the screen's aspect ratio.
class TJIXDeviceSkinData : public TspSkinDataFields<TJIXDeviceSkinData, TspDataSkinCustomControl> {
 public:
  explicit TJIXDeviceSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect DeviceRect, ScreenRect;
  int AspectX{}, AspectY{};
  TColor TransparentColor{};
};

// A traffic graph: caption font, axes and grid.
class TJIXTraffGraphicSkinData : public TspSkinDataFields<TJIXTraffGraphicSkinData, TspDataSkinCustomControl> {
 public:
  explicit TJIXTraffGraphicSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TColor AxisColor{};
  int AxisWidth = 1;
  TColor GridColor{};
  int GridWidth = 1;
  TSkinFont Font;
};

// An audio transform display: four scales around the curve area, the waveforms before and after, the envelope
// and the grid.
class TJIXAudioTransformDisplaySkinData
    : public TspSkinDataFields<TJIXAudioTransformDisplaySkinData, TspDataSkinCustomControl> {
 public:
  explicit TJIXAudioTransformDisplaySkinData(const QString& name);
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect RectForScale;
  TSkinStretchRect LeftScale, RightScale, TopScale, BottomScale;
  TColor BezierLineColor{}, WaveFormBorder{}, WaveForm{}, ResultWaveFormBorder{}, ResultWaveForm{};
  TColor EnvelopePointColor{}, EnvelopeLineColor{}, EnvelopeActivePointColor{};
  int EnvelopePointSize = 4, EnvelopeLineSize = 1;
  TColor GridLinesColor{}, CentralLineColor{}, GainColor{}, PostAmplifyColor{};
  TSkinFont Font;
};
