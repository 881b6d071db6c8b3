#include "controls/skindata/MediaSkinData.h"

void TJIXStoryBoardSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect("EmptyTransImage", EmptyTransImage);
  const struct {
    const char* prefix;
    StateLook& look;
  } states[] = {{"", Normal}, {"Act", Active}, {"Sel", Selected}, {"Dis", Disabled}};
  for (const auto& [prefix, look] : states) {
    const QString p = QLatin1String(prefix);
    const std::pair<const char*, TSkinStretchRect&> parts[] = {
        {"Frame", look.Frame}, {"Trans", look.Trans}, {"Caption", look.Caption}};
    for (const auto& [part, rect] : parts) {
      const QString key = p + QLatin1String(part);
      DescribeStretchRect(v, rect, key + QLatin1String("Rect"), key + QLatin1String("LTPoint"),
                          key + QLatin1String("RBPoint"));
    }
  }
  DescribeSkinFont(v, SkinFontKeys::Prefixed("Text"), TextFont, 14);
  DescribeSkinFont(v, SkinFontKeys::Prefixed("Caption"), CaptionFont, 14);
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
  DescribeSkinFont(v, SkinFontKeys::Prefixed({}), Font, 14, clBlack, SkinFontWriteOrder::StyleFirst);
  v.Color("AxisColor", AxisColor, clGreen);
  v.Integer("AxisWidth", AxisWidth, 1);
  v.Color("GridColor", GridColor, clGray);
  v.Integer("GridWidth", GridWidth, 1);
}

TJIXAudioTransformDisplaySkinData::TJIXAudioTransformDisplaySkinData(const QString& name)
    : TspSkinDataFields(name) {
  InitialiseOwnFields();
  // A fresh object shows coloured curves; a section replaces every one of them, with black for missing keys.
  BezierLineColor = WaveFormBorder = WaveForm = clGreen;
  ResultWaveFormBorder = ResultWaveForm = clBlue;
  EnvelopePointColor = EnvelopeLineColor = EnvelopeActivePointColor = clRed;
  PostAmplifyColor = clGray;
}

void TJIXAudioTransformDisplaySkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect("RectForScale", RectForScale);
  DescribeStretchRect(v, LeftScale, "LeftScaleRect", "LSLTPoint", "LSRPPoint");
  DescribeStretchRect(v, RightScale, "RightScaleRect", "RSLTPoint", "RSRPPoint");
  DescribeStretchRect(v, TopScale, "TopScaleRect", "TSLTPoint", "TSRPPoint");
  DescribeStretchRect(v, BottomScale, "BottomScaleRect", "BSLTPoint", "BSRPPoint");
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
  DescribeSkinFont(v, SkinFontKeys::Prefixed({}), Font);
}
