/*
 * Lists the keys an edit field adds to the nine-slice ones, which the inherited DescribeFields has
 * already handled by then.
 */
#include "platform/skin/TspDataSkinEditControl.h"

TspDataSkinEditControl::TspDataSkinEditControl(const QString& name) : TspSkinDataFields(name) {
  InitialiseOwnFields();
}

void TspDataSkinEditControl::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect(QStringLiteral("activeskinrect"), ActiveSkinRect);
  // The font fields are a second base that DescribeFields does not reach; without this call their
  // keys would be neither loaded nor saved.
  TspSkinPackFontFields::Describe(v);
  v.Color(QStringLiteral("disabledfontcolor"), DisabledFontColor, clBlack);
  v.Color(QStringLiteral("defaultfontcolor"), DefaultFontColor, clBlack);
  v.Color(QStringLiteral("activefontcolor"), ActiveFontColor, clBlack);
  v.Rect(QStringLiteral("buttonrect"), ButtonRect);
  v.Rect(QStringLiteral("activebuttonrect"), ActiveButtonRect);
  v.Rect(QStringLiteral("downbuttonrect"), DownButtonRect);
  v.Rect(QStringLiteral("unenabledbuttonrect"), UnEnabledButtonRect);
  v.Text(QStringLiteral("ButtonSkin"), ButtonSkin);
}
