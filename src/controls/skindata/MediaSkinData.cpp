/*
 * Declares the skin values of four media controls as lists of key, field and fallback that are
 * handed to a visitor. The visitor decides whether a call fills the field or writes it out, so one
 * list serves loading and saving and the two cannot drift apart. A key string is the name stored
 * in a skin, so after a change to it existing entries would yield the fallback. Colours and
 * integers pass that fallback explicitly, while rectangles and points pass none.
 */
#include "controls/skindata/MediaSkinData.h"

void TJIXStoryBoardSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect("EmptyTransImage", EmptyTransImage);
  using Self = TJIXStoryBoardSkinData;
  struct Picture {
    const char* key;
    TRect Self::*rect;
    TPoint Self::*lt;
    TPoint Self::*rb;
  };
  // The rows hold pointers to members, not addresses inside one object, so a single static table
  // serves all instances. Each row must pair its key with the three fields of the same name: the
  // compiler cannot notice two swapped fields of equal type.
  static const Picture pictures[] = {
      {"Frame", &Self::FrameRect, &Self::FrameLTPoint, &Self::FrameRBPoint},
      {"Trans", &Self::TransRect, &Self::TransLTPoint, &Self::TransRBPoint},
      {"Caption", &Self::CaptionRect, &Self::CaptionLTPoint, &Self::CaptionRBPoint},
      {"ActFrame", &Self::ActFrameRect, &Self::ActFrameLTPoint, &Self::ActFrameRBPoint},
      {"ActTrans", &Self::ActTransRect, &Self::ActTransLTPoint, &Self::ActTransRBPoint},
      {"ActCaption", &Self::ActCaptionRect, &Self::ActCaptionLTPoint, &Self::ActCaptionRBPoint},
      {"SelFrame", &Self::SelFrameRect, &Self::SelFrameLTPoint, &Self::SelFrameRBPoint},
      {"SelTrans", &Self::SelTransRect, &Self::SelTransLTPoint, &Self::SelTransRBPoint},
      {"SelCaption", &Self::SelCaptionRect, &Self::SelCaptionLTPoint, &Self::SelCaptionRBPoint},
      {"DisFrame", &Self::DisFrameRect, &Self::DisFrameLTPoint, &Self::DisFrameRBPoint},
      {"DisTrans", &Self::DisTransRect, &Self::DisTransLTPoint, &Self::DisTransRBPoint},
      {"DisCaption", &Self::DisCaptionRect, &Self::DisCaptionLTPoint, &Self::DisCaptionRBPoint},
  };
  for (const Picture& picture : pictures) {
    // The row "ActFrame" yields the keys "ActFrameRect", "ActFrameLTPoint" and "ActFrameRBPoint".
    const QString key = QLatin1String(picture.key);
    v.Rect(key + QLatin1String("Rect"), this->*picture.rect);
    v.Point(key + QLatin1String("LTPoint"), this->*picture.lt);
    v.Point(key + QLatin1String("RBPoint"), this->*picture.rb);
  }
  // The height 14 has to be passed because the helper's own default is 12; it equals the initial
  // value of the field in the class.
  DescribeSkinFont(v, SkinFontKeys::Prefixed("Text"), {TextFontName, TextFontStyle, TextFontHeight, TextFontColor},
                   14);
  DescribeSkinFont(v, SkinFontKeys::Prefixed("Caption"),
                   {CaptionFontName, CaptionFontStyle, CaptionFontHeight, CaptionFontColor}, 14);
  v.Color("TransparentColor", TransparentColor, 0);
}

void TJIXDeviceSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect("DeviceRect", DeviceRect);
  v.Rect("ScreenRect", ScreenRect);
  v.Integer("AspectX", AspectX, 0);
  v.Integer("AspectY", AspectY, 0);
  v.Color("TransparentColor", TransparentColor, 0);
}

void TJIXTraffGraphicSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  // The one class whose font is written in reading order.
  DescribeSkinFont(v, SkinFontKeys::Prefixed({}), {FontName, FontStyle, FontHeight, FontColor}, 14, clBlack,
                   SkinFontWriteOrder::StyleFirst);
  // A missing AxisColor gives green and a missing GridColor grey, where the colours of the other
  // classes here that are listed directly fall back to 0.
  v.Color("AxisColor", AxisColor, clGreen);
  v.Integer("AxisWidth", AxisWidth, 1);
  v.Color("GridColor", GridColor, clGray);
  v.Integer("GridWidth", GridWidth, 1);
}

TJIXAudioTransformDisplaySkinData::TJIXAudioTransformDisplaySkinData(const QString& name)
    : TspSkinDataFields(name) {
  // Has to run before the colour assignments, so that nothing it stores in those fields can
  // replace the starting colours.
  InitialiseOwnFields();
  // A fresh object shows coloured curves; a section replaces every one of them, with black for missing keys.
  BezierLineColor = WaveFormBorder = WaveForm = clGreen;
  ResultWaveFormBorder = ResultWaveForm = clBlue;
  EnvelopePointColor = EnvelopeLineColor = EnvelopeActivePointColor = clRed;
  PostAmplifyColor = clGray;
}

void TJIXAudioTransformDisplaySkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect("RectForScale", RectForScale);
  v.Rect("LeftScaleRect", LeftScaleRect);
  v.Point("LSLTPoint", LSLTPoint);
  // The second point of each scale is keyed with RP, not with RB as in the storyboard; the key
  // must keep this spelling to match stored entries.
  v.Point("LSRPPoint", LSRPPoint);
  v.Rect("RightScaleRect", RightScaleRect);
  v.Point("RSLTPoint", RSLTPoint);
  v.Point("RSRPPoint", RSRPPoint);
  v.Rect("TopScaleRect", TopScaleRect);
  v.Point("TSLTPoint", TSLTPoint);
  v.Point("TSRPPoint", TSRPPoint);
  v.Rect("BottomScaleRect", BottomScaleRect);
  v.Point("BSLTPoint", BSLTPoint);
  v.Point("BSRPPoint", BSRPPoint);
  v.Color("BezierLineColor", BezierLineColor, 0);
  v.Color("WaveFormBorder", WaveFormBorder, 0);
  v.Color("WaveForm", WaveForm, 0);
  v.Color("ResultWaveFormBorder", ResultWaveFormBorder, 0);
  v.Color("ResultWaveForm", ResultWaveForm, 0);
  v.Color("EnvelopePointColor", EnvelopePointColor, 0);
  v.Color("EnvelopeLineColor", EnvelopeLineColor, 0);
  v.Color("EnvelopeActivePointColor", EnvelopeActivePointColor, 0);
  v.Integer("EnvelopePointSize", EnvelopePointSize, 4);
  v.Integer("EnvelopeLineSize", EnvelopeLineSize, 1);
  v.Color("GridLinesColor", GridLinesColor, 0);
  v.Color("CentralLineColor", CentralLineColor, 0);
  v.Color("GainColor", GainColor, 0);
  v.Color("PostAmplifyColor", PostAmplifyColor, 0);
  DescribeSkinFont(v, SkinFontKeys::Prefixed({}), {FontName, FontStyle, FontHeight, FontColor});
}
