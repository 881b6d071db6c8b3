/*
 * Pairs the skin keys of a track bar with its fields, so that one list of calls on a visitor
 * defines names, types and the colour's default.
 */
#include "platform/skin/TspDataSkinTrackBarControl.h"

TspDataSkinTrackBarControl::TspDataSkinTrackBarControl(const QString& name) : TspSkinDataFields(name) {
  InitialiseOwnFields();
}

void TspDataSkinTrackBarControl::DescribeOwnFields(SkinFieldVisitor& v) {
  // Only the active and disabled backs are described here; the normal one is not among this
  // class's own fields.
  v.Rect(QStringLiteral("activeskinrect"), ActiveSkinRect);
  // Written with this spelling; keys match without regard to case, so it reads "disableskinrect" as well.
  v.Rect(QStringLiteral("disableSkinRect"), DisableSkinRect);
  v.Rect(QStringLiteral("trackarea"), TrackArea);
  v.Rect(QStringLiteral("buttonrect"), ButtonRect);
  v.Rect(QStringLiteral("activebuttonrect"), ActiveButtonRect);
  v.Rect(QStringLiteral("disablebuttonrect"), DisableButtonRect);
  v.Boolean(QStringLiteral("vertical"), Vertical);
  v.Boolean(QStringLiteral("buttontransparent"), ButtonTransparent);
  v.Color(QStringLiteral("buttontransparentcolor"), ButtonTransparentColor, clBlack);
}
