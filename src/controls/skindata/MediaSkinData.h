#pragma once

// The skin data of media views: a storyboard, a video device view, a traffic graph and an audio transform
// display. Small tables of keys, grouped here; skins may carry such entries, so they load and save like every
// other type.

#include "controls/skindata/SkinDataGroups.h"
#include "platform/skin/TspDataSkinCustomControl.h"

// A storyboard: per state a frame, a transition and a caption picture, each with its stretched middle.
class TJIXStoryBoardSkinData : public TspSkinDataFields<TJIXStoryBoardSkinData, TspDataSkinCustomControl> {
 public:
  explicit TJIXStoryBoardSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect EmptyTransImage;
  // Per state (normal, "Act", "Sel", "Dis") a frame, a transition and a caption picture.
  TRect FrameRect, TransRect, CaptionRect;
  TPoint FrameLTPoint, FrameRBPoint, TransLTPoint, TransRBPoint, CaptionLTPoint, CaptionRBPoint;
  TRect ActFrameRect, ActTransRect, ActCaptionRect;
  TPoint ActFrameLTPoint, ActFrameRBPoint, ActTransLTPoint, ActTransRBPoint, ActCaptionLTPoint, ActCaptionRBPoint;
  TRect SelFrameRect, SelTransRect, SelCaptionRect;
  TPoint SelFrameLTPoint, SelFrameRBPoint, SelTransLTPoint, SelTransRBPoint, SelCaptionLTPoint, SelCaptionRBPoint;
  TRect DisFrameRect, DisTransRect, DisCaptionRect;
  TPoint DisFrameLTPoint, DisFrameRBPoint, DisTransLTPoint, DisTransRBPoint, DisCaptionLTPoint, DisCaptionRBPoint;
  QString TextFontName;
  TFontStyles TextFontStyle;
  int TextFontHeight = 14;
  TColor TextFontColor = clBlack;
  QString CaptionFontName;
  TFontStyles CaptionFontStyle;
  int CaptionFontHeight = 14;
  TColor CaptionFontColor = clBlack;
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
  QString FontName;
  TFontStyles FontStyle;
  int FontHeight = 14;
  TColor FontColor = clBlack;
};

// An audio transform display: four scales around the curve area, the waveforms before and after, the envelope
// and the grid.
class TJIXAudioTransformDisplaySkinData
    : public TspSkinDataFields<TJIXAudioTransformDisplaySkinData, TspDataSkinCustomControl> {
 public:
  explicit TJIXAudioTransformDisplaySkinData(const QString& name);
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect RectForScale;
  TRect LeftScaleRect;
  TPoint LSLTPoint, LSRPPoint;
  TRect RightScaleRect;
  TPoint RSLTPoint, RSRPPoint;
  TRect TopScaleRect;
  TPoint TSLTPoint, TSRPPoint;
  TRect BottomScaleRect;
  TPoint BSLTPoint, BSRPPoint;
  TColor BezierLineColor{}, WaveFormBorder{}, WaveForm{}, ResultWaveFormBorder{}, ResultWaveForm{};
  TColor EnvelopePointColor{}, EnvelopeLineColor{}, EnvelopeActivePointColor{};
  int EnvelopePointSize = 4, EnvelopeLineSize = 1;
  TColor GridLinesColor{}, CentralLineColor{}, GainColor{}, PostAmplifyColor{};
  QString FontName;
  TFontStyles FontStyle;
  int FontHeight = 12;
  TColor FontColor = clBlack;
};
