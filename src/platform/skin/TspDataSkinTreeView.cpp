/*
 * Describes a tree view's font keys and its background colour, white by default, to a visitor.
 */
#include "platform/skin/TspDataSkinTreeView.h"

TspDataSkinTreeView::TspDataSkinTreeView(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }

void TspDataSkinTreeView::DescribeOwnFields(SkinFieldVisitor& v) {
  TspSkinPackFontFields::Describe(v);
  v.Color(QStringLiteral("bgcolor"), BGColor, clWhite);
}
