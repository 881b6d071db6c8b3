#pragma once

#include "platform/skin/TspDataSkinCustomControl.h"
#include "platform/skin/TspSkinPackFontFields.h"

// The skinned forms' frame, read from the skin's own section [FORM] (not an entry of the control list): the whole
// frame with its caption strip as one nine-slice picture whose client rectangle is the form's client area, the
// caption font, and the caption buttons in three states each.
class TspSkinFormData : public TspSkinDataFields<TspSkinFormData, TspDataSkinCustomControl>,
                        public TspSkinPackFontFields {
 public:
  static inline const QString kSection = QStringLiteral("FORM");

  TspSkinFormData() : TspSkinDataFields(kSection) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect InactiveSkinRect;
  // The caption strip runs from the frame's top down CaptionHeight pixels; its text starts CaptionLeftOffset from
  // the left and ends before the buttons.
  int CaptionHeight = 0, CaptionLeftOffset = 0;
  TColor InactiveFontColor = clGray;
  // The buttons' top, their distance from the right edge and the gap between them.
  int ButtonsTopOffset = 0, ButtonsRightOffset = 0, ButtonsSpacing = 0;
  TRect CloseButtonRect, ActiveCloseButtonRect, DownCloseButtonRect;
  TRect MaxButtonRect, ActiveMaxButtonRect, DownMaxButtonRect;
  TRect RestoreButtonRect, ActiveRestoreButtonRect, DownRestoreButtonRect;
  TRect MinButtonRect, ActiveMinButtonRect, DownMinButtonRect;
};
