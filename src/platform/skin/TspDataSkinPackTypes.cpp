/*
 * Holds the key tables of the skin pack's entry types, pairing each type's own keys with its
 * fields and their defaults. The inherited DescribeFields runs the base's table first and then
 * this one, with a visitor that reads or writes. The shared item and font keys belong to separate
 * bases outside that chain, so the tables that need them call their Describe themselves. These
 * types do not keep unknown keys: a key missing from the tables is dropped on loading and is gone
 * from the section after a save.
 */
#include "platform/skin/TspDataSkinPackTypes.h"

namespace {

// Converts from Latin-1 and builds a new QString on each call, so keys must stay within that
// character set.
QString K(const char* key) { return QString::fromLatin1(key); }

}  // namespace

// The check-list box gets these keys through its list-box base and must not call this again, or
// they would be described twice.
void TspSkinItemFields::Describe(SkinFieldVisitor& v) {
  v.Rect(K("itemrect"), ItemRect);
  v.Rect(K("activeitemrect"), ActiveItemRect);
  v.Rect(K("focusitemrect"), FocusItemRect);
  v.Point(K("itemltpoint"), ItemLTPoint);
  v.Point(K("itemrbpoint"), ItemRBPoint);
  v.Rect(K("itemtextrect"), ItemTextRect);
}

// The normal look is the inherited skinrect, so only the disabled one is listed here, while the
// thumb has a rectangle for each of its four states.
void TspDataSkinSlider::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect(K("disabledskinrect"), DisabledSkinRect);
  v.Rect(K("trackarea"), TrackArea);
  v.Rect(K("thumbrect"), ThumbRect);
  v.Rect(K("activethumbrect"), ActiveThumbRect);
  v.Rect(K("downthumbrect"), DownThumbRect);
  v.Rect(K("disabledthumbrect"), DisabledThumbRect);
  v.Boolean(K("thumbtransparent"), ThumbTransparent);
  // Described whether or not the switch above is on, so a save keeps the colour even while the
  // switch is off.
  v.Color(K("thumbtransparentcolor"), ThumbTransparentColor, clBlack);
  v.Rect(K("progressrect"), ProgressRect);
  v.Point(K("progressltpoint"), ProgressLTPoint);
  v.Point(K("progressrbpoint"), ProgressRBPoint);
  v.Boolean(K("vertical"), Vertical);
  TspSkinPackFontFields::Describe(v);
  v.Color(K("disabledfontcolor"), DisabledFontColor, clBlack);
}

void TspDataSkinBevel::DescribeOwnFields(SkinFieldVisitor& v) {
  // The constructor applies the defaults given here after the header's initialisers, so a default
  // changed only in the header has no effect.
  v.Color(K("lightcolor"), LightColor, clWhite);
  v.Color(K("darkcolor"), DarkColor, clGray);
  v.Rect(K("dividerrect"), DividerRect);
  v.Rect(K("vertdividerrect"), VertDividerRect);
}

void TspDataSkinExPanelControl::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect(K("captionrect"), CaptionRect);
  v.Point(K("captionltpoint"), CaptionLTPoint);
  v.Point(K("captionrbpoint"), CaptionRBPoint);
  // A second frame for the rolled-up panel; the corner points and stretch switches exist only
  // once, in the inherited keys.
  v.Rect(K("rolledskinrect"), RolledSkinRect);
  v.Rect(K("rollbuttonrect"), RollButtonRect);
  v.Rect(K("activerollbuttonrect"), ActiveRollButtonRect);
  v.Rect(K("restorebuttonrect"), RestoreButtonRect);
  v.Rect(K("activerestorebuttonrect"), ActiveRestoreButtonRect);
  v.Boolean(K("buttonstransparent"), ButtonsTransparent);
  v.Color(K("buttonstransparentcolor"), ButtonsTransparentColor, clBlack);
  v.Integer(K("captionheight"), CaptionHeight, 0);
  TspSkinPackFontFields::Describe(v);
  v.Color(K("disabledfontcolor"), DisabledFontColor, clBlack);
}

// The menu button derives from this type, so a key added here appears in its sections too.
void TspDataSkinButtonControl::DescribeOwnFields(SkinFieldVisitor& v) {
  TspSkinPackFontFields::Describe(v);
  v.Rect(K("activeskinrect"), ActiveSkinRect);
  v.Color(K("activefontcolor"), ActiveFontColor, clBlack);
  v.Rect(K("downskinrect"), DownSkinRect);
  v.Color(K("downfontcolor"), DownFontColor, clBlack);
  v.Rect(K("disabledskinrect"), DisabledSkinRect);
  v.Color(K("disabledfontcolor"), DisabledFontColor, clBlack);
  v.Rect(K("focusedskinrect"), FocusedSkinRect);
  v.Color(K("focusedfontcolor"), FocusedFontColor, clBlack);
}

// The button's keys have already been described through the base; repeating one here would read
// and write it twice.
void TspDataSkinMenuButtonControl::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect(K("trackbuttonrect"), TrackButtonRect);
  v.Rect(K("activetrackbuttonrect"), ActiveTrackButtonRect);
  v.Rect(K("downtrackbuttonrect"), DownTrackButtonRect);
}

void TspDataSkinCheckRadioControl::DescribeOwnFields(SkinFieldVisitor& v) {
  TspSkinPackFontFields::Describe(v);
  v.Rect(K("activeskinrect"), ActiveSkinRect);
  v.Color(K("activefontcolor"), ActiveFontColor, clBlack);
  v.Color(K("disabledfontcolor"), DisabledFontColor, clBlack);
  // Checked and unchecked in three looks, normal, active and disabled, make six image rectangles.
  v.Rect(K("checkimagerect"), CheckImageRect);
  v.Rect(K("uncheckimagerect"), UnCheckImageRect);
  v.Rect(K("activecheckimagerect"), ActiveCheckImageRect);
  v.Rect(K("activeuncheckimagerect"), ActiveUnCheckImageRect);
  v.Rect(K("disabledcheckimagerect"), DisabledCheckImageRect);
  v.Rect(K("disableduncheckimagerect"), DisabledUnCheckImageRect);
  v.Boolean(K("imagestransparent"), ImagesTransparent);
  v.Color(K("imagestransparentcolor"), ImagesTransparentColor, clBlack);
}

void TspDataSkinGaugeControl::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect(K("progressarea"), ProgressArea);
  // The slider has progress keys of the same names, but the two types share no code for them, so
  // renaming a key here leaves the slider's as it is.
  v.Rect(K("progressrect"), ProgressRect);
  v.Point(K("progressltpoint"), ProgressLTPoint);
  v.Point(K("progressrbpoint"), ProgressRBPoint);
  v.Integer(K("beginoffset"), BeginOffset, 0);
  v.Integer(K("endoffset"), EndOffset, 0);
  v.Boolean(K("vertical"), Vertical);
  TspSkinPackFontFields::Describe(v);
}

void TspDataSkinSplitterControl::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect(K("gripperrect"), GripperRect);
  v.Boolean(K("grippertransparent"), GripperTransparent);
  v.Color(K("grippertransparentcolor"), GripperTransparentColor, clBlack);
}

void TspDataSkinLabelControl::DescribeOwnFields(SkinFieldVisitor& v) {
  TspSkinPackFontFields::Describe(v);
  v.Color(K("disabledfontcolor"), DisabledFontColor, clBlack);
}

// Built on the plain entry, so nine-slice keys such as clientrect in a section of this type are
// dropped on loading.
void TspDataSkinStdLabelControl::DescribeOwnFields(SkinFieldVisitor& v) {
  TspSkinPackFontFields::Describe(v);
  v.Color(K("activefontcolor"), ActiveFontColor, clBlack);
  v.Color(K("disabledfontcolor"), DisabledFontColor, clBlack);
}

// Two buttons in four states make eight rectangles, each with a key of its own.
void TspDataSkinUpDownControl::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect(K("upbuttonrect"), UpButtonRect);
  v.Rect(K("activeupbuttonrect"), ActiveUpButtonRect);
  v.Rect(K("pressedupbuttonrect"), PressedUpButtonRect);
  v.Rect(K("disabledupbuttonrect"), DisabledUpButtonRect);
  v.Rect(K("downbuttonrect"), DownButtonRect);
  v.Rect(K("activedownbuttonrect"), ActiveDownButtonRect);
  v.Rect(K("presseddownbuttonrect"), PressedDownButtonRect);
  v.Rect(K("disableddownbuttonrect"), DisabledDownButtonRect);
  v.Boolean(K("buttonstransparent"), ButtonsTransparent);
  v.Color(K("buttonstransparentcolor"), ButtonsTransparentColor, clBlack);
}

void TspDataSkinTabControl::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect(K("tabrect"), TabRect);
  v.Rect(K("activetabrect"), ActiveTabRect);
  v.Rect(K("focustabrect"), FocusTabRect);
  v.Rect(K("mouseintabrect"), MouseInTabRect);
  v.Point(K("tabltpoint"), TabLTPoint);
  v.Point(K("tabrbpoint"), TabRBPoint);
  TspSkinPackFontFields::Describe(v);
  v.Color(K("activefontcolor"), ActiveFontColor, clBlack);
  v.Color(K("focusfontcolor"), FocusFontColor, clBlack);
  v.Color(K("mouseinfontcolor"), MouseInFontColor, clBlack);
  // The value for a section without this key. The spin edit has the same key with a different
  // default, "vupdown".
  v.Text(K("updownskin"), UpDownSkin, K("tabupdown"));
}

// The frame, font and button keys come from the edit table, which runs first.
void TspDataSkinMemoControl::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Color(K("bgcolor"), BGColor, clWhite);
  v.Color(K("activebgcolor"), ActiveBGColor, clWhite);
  v.Color(K("disabledbgcolor"), DisabledBGColor, clWhite);
}

void TspDataSkinListBox::DescribeOwnFields(SkinFieldVisitor& v) {
  TspSkinItemFields::Describe(v);
  TspSkinPackFontFields::Describe(v);
  v.Color(K("activefontcolor"), ActiveFontColor, clBlack);
  v.Color(K("focusfontcolor"), FocusFontColor, clBlack);
  v.Color(K("bgcolor"), BGColor, clWhite);
  // The two bars have separate keys and defaults, so a skin may name one and leave the other at
  // its default.
  v.Text(K("vscrollbarskin"), VScrollBarSkin, K("vscrollbar"));
  v.Text(K("hscrollbarskin"), HScrollBarSkin, K("hscrollbar"));
}

// Only the two check images are added; the item and font keys come from the list box.
void TspDataSkinCheckListBox::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect(K("checkimagerect"), CheckImageRect);
  v.Rect(K("uncheckimagerect"), UnCheckImageRect);
}

void TspDataSkinComboBox::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect(K("activeskinrect"), ActiveSkinRect);
  TspSkinItemFields::Describe(v);
  TspSkinPackFontFields::Describe(v);
  v.Color(K("activefontcolor"), ActiveFontColor, clBlack);
  v.Color(K("focusfontcolor"), FocusFontColor, clBlack);
  v.Color(K("disabledfontcolor"), DisabledFontColor, clBlack);
  // The same four button keys as in the edit, which is not a base of this type, so a change to
  // them must be made in both tables.
  v.Rect(K("buttonrect"), ButtonRect);
  v.Rect(K("activebuttonrect"), ActiveButtonRect);
  v.Rect(K("downbuttonrect"), DownButtonRect);
  v.Rect(K("unenabledbuttonrect"), UnEnabledButtonRect);
  v.Text(K("listboxskin"), ListBoxSkin, K("listboxcombo"));
}

// The up, down and thumb parts have three states each, nine rectangles in all, with no disabled
// state, unlike the up-down control.
void TspDataSkinScrollBarControl::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect(K("trackarea"), TrackArea);
  v.Rect(K("upbuttonrect"), UpButtonRect);
  v.Rect(K("activeupbuttonrect"), ActiveUpButtonRect);
  v.Rect(K("pressedupbuttonrect"), PressedUpButtonRect);
  v.Rect(K("downbuttonrect"), DownButtonRect);
  v.Rect(K("activedownbuttonrect"), ActiveDownButtonRect);
  v.Rect(K("presseddownbuttonrect"), PressedDownButtonRect);
  v.Rect(K("thumbrect"), ThumbRect);
  v.Rect(K("activethumbrect"), ActiveThumbRect);
  v.Rect(K("pressedthumbrect"), PressedThumbRect);
  v.Integer(K("thumboffset1"), ThumbOffset1, 0);
  v.Integer(K("thumboffset2"), ThumbOffset2, 0);
  v.Boolean(K("thumbtransparent"), ThumbTransparent);
  v.Color(K("thumbtransparentcolor"), ThumbTransparentColor, clBlack);
}

// Does not derive from the edit, so the keys the two have in common are listed again here.
void TspDataSkinSpinEditControl::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect(K("activeskinrect"), ActiveSkinRect);
  TspSkinPackFontFields::Describe(v);
  v.Color(K("activefontcolor"), ActiveFontColor, clBlack);
  v.Color(K("disabledfontcolor"), DisabledFontColor, clBlack);
  v.Text(K("updownskin"), UpDownSkin, K("vupdown"));
}

void TspDataSkinListView::DescribeOwnFields(SkinFieldVisitor& v) {
  TspSkinPackFontFields::Describe(v);
  v.Color(K("bgcolor"), BGColor, clWhite);
  // The selection defaults to white text on navy, so a skin that sets only one of these two
  // colours is combined with the default of the other.
  v.Color(K("selectedcolor"), SelectedColor, clNavy);
  v.Color(K("selectedfontcolor"), SelectedFontColor, clWhite);
  v.Text(K("headerskin"), HeaderSkin, K("resizebutton"));
}

// The frame keys come from the nine-slice base; this table adds the text font and two colours.
void TspDataSkinRichEdit::DescribeOwnFields(SkinFieldVisitor& v) {
  TspSkinPackFontFields::Describe(v);
  v.Color(K("bgcolor"), BGColor, clWhite);
  v.Color(K("linkcolor"), LinkColor, clBlue);
}
