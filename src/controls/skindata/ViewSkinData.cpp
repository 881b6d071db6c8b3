/*
 * Holds the key tables of the tree views, the tree combo box, the relation view, the thumbnail
 * browser, the panel list, the tab control and the disk-space views. Each DescribeOwnFields passes
 * a visitor the key text, the member it belongs to and often a default for a section without that
 * key. The key texts are what skins contain, so renaming one makes existing skins fall back to the
 * default, while renaming a member alone does no harm. Two constructors then replace one default
 * each, so a fresh object can differ from one read from a section that lacks the key.
 */
#include "controls/skindata/ViewSkinData.h"

namespace {

// The transparent colour assumed for glyph pictures when a section names none. Four tables below
// share it, so a change here alters how skins without the key are read in all of them.
constexpr TColor kGlyphKeyColor = clFuchsia;

}  // namespace

void TJIXTreeViewSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  // These are names of other skin entries, held as text; the defaults stand in when a section does
  // not choose its own header or scroll bars.
  v.Text("SkinHeaderName", SkinHeaderName, "resizebutton");
  v.Text("SkinVScrollName", SkinVScrollName, "vscrollbar");
  v.Text("SkinHScrollName", SkinHScrollName, "hscrollbar");
  v.Color("LineColor", LineColor, clGray);
  v.Color("ActiveLineColor", ActiveLineColor, clInactiveCaptionText);
  v.Color("GridColor", GridColor, 0);
  v.Color("LevelDrawColor", LevelDrawColor, 0);
  // The key here is plain "Transparent", while the multi-column tree below uses "TransparentColor"
  // for the same default.
  v.Color("Transparent", Transparent, kGlyphKeyColor);
  v.Color("FontActiveColor", FontActiveColor, clBlue);
  v.Color("FontSelectedColor", FontSelectedColor, 0);
  v.Rect("Expand", Expand);
  v.Rect("NotExpand", NotExpand);
  v.Rect("SelectExpand", SelectExpand);
  v.Rect("SelectNotExpand", SelectNotExpand);
  v.Rect("NotChecked", NotChecked);
  v.Rect("AllChecked", AllChecked);
  v.Rect("Checked", Checked);
  v.Rect("ClickNotChecked", ClickNotChecked);
  v.Rect("ClickAllChecked", ClickAllChecked);
  v.Rect("ClickChecked", ClickChecked);
  v.Rect("ActiveNotChecked", ActiveNotChecked);
  v.Rect("ActiveAllChecked", ActiveAllChecked);
  v.Rect("ActiveChecked", ActiveChecked);
}

TJIXExtTreeViewSkinData::TJIXExtTreeViewSkinData(const QString& name) : TspSkinDataFields(name) {
  // This has to come before the assignment below, since it applies the table's defaults and would
  // put DisabledFontColor back to 0.
  InitialiseOwnFields();
  // A fresh object greys disabled items; a section without the key reads black.
  DisabledFontColor = clBtnShadow;
}

void TJIXExtTreeViewSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  DescribeSkinFont(v, SkinFontKeys::Prefixed({}), {FontName, FontStyle, FontHeight, FontColor});
  // The prefix keeps the root items' font keys apart from the plain ones in the same section. A
  // root font that is not given takes its own defaults, not the values of the item font above.
  DescribeSkinFont(v, SkinFontKeys::Prefixed("RootItem"), {RootItemFontName, RootItemFontStyle, RootItemFontHeight, RootItemFontColor});
  v.Text("SkinHeaderName", SkinHeaderName, "resizebutton");
  v.Text("SkinCheckBoxName", SkinCheckBoxName, "checkbox");
  v.Text("SkinVScrollName", SkinVScrollName, "vscrollbar");
  v.Text("SkinHScrollName", SkinHScrollName, "hscrollbar");
  v.Color("ItemColor", ItemColor, clWhite);
  v.Color("ItemSecondColor", ItemSecondColor, clGray);
  v.Color("ItemActiveColor", ItemActiveColor, clInactiveCaptionText);
  v.Color("GridColor", GridColor, 0);
  v.Color("LevelDrawColor", LevelDrawColor, 0);
  v.Color("TransparentColor", TransparentColor, kGlyphKeyColor);
  v.Color("ActiveFontColor", ActiveFontColor, clBlue);
  v.Color("SelectedFontColor", SelectedFontColor, 0);
  v.Color("DisabledFontColor", DisabledFontColor, 0);
  v.Rect("Expand", Expand);
  v.Rect("NotExpand", NotExpand);
}

// The combo box stores only the names of its tree, panel and button entries; their looks are
// described in those entries. Its own pictures are the focused and disabled frames and the
// triangle.
void TJIXTreeComboBoxSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Point("LTPoint", LTPoint);
  v.Point("RBPoint", RBPoint);
  v.Rect("FocusedSkinRect", FocusedSkinRect);
  v.Rect("DisabledSkinRect", DisabledSkinRect);
  v.Text("SkinExtTreeViewName", SkinExtTreeViewName, "JIXExtTreeView");
  v.Text("SkinPanelName", SkinPanelName, "panel");
  v.Text("SkinButtonName", SkinButtonName, "button");
  DescribeSkinFont(v, SkinFontKeys::Prefixed({}), {FontName, FontStyle, FontHeight, FontColor});
  DescribeSkinFont(v, SkinFontKeys::Prefixed("Empty"), {EmptyFontName, EmptyFontStyle, EmptyFontHeight, EmptyFontColor});
  v.Integer("LeftOffset", LeftOffset, 1);
  v.Rect("TriangleSkinRect", TriangleSkinRect);
  v.Color("TriangleTransparentColor", TriangleTransparentColor, kGlyphKeyColor);
}

// The sides follow in the order left, top, right, bottom, each with a rectangle, a client
// rectangle and four corners. The names are easy to mix up: LBTPoint belongs to the top side and
// LTBPoint to the bottom one, and as both are points the compiler would accept a swap.
void TJIXRelationTVSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect("LeftRect", LeftRect);
  v.Rect("LeftClRect", LeftClRect);
  v.Point("LTLPoint", LTLPoint);
  v.Point("RTLPoint", RTLPoint);
  v.Point("LBLPoint", LBLPoint);
  v.Point("RBLPoint", RBLPoint);
  v.Rect("TopRect", TopRect);
  v.Rect("TopClRect", TopClRect);
  v.Point("LTTPoint", LTTPoint);
  v.Point("RTTPoint", RTTPoint);
  v.Point("LBTPoint", LBTPoint);
  v.Point("RBTPoint", RBTPoint);
  v.Rect("RightRect", RightRect);
  v.Rect("RightClRect", RightClRect);
  v.Point("LTRPoint", LTRPoint);
  v.Point("RTRPoint", RTRPoint);
  v.Point("LBRPoint", LBRPoint);
  v.Point("RBRPoint", RBRPoint);
  v.Rect("BottomRect", BottomRect);
  v.Rect("BottomClRect", BottomClRect);
  v.Point("LTBPoint", LTBPoint);
  v.Point("RTBPoint", RTBPoint);
  v.Point("LBBPoint", LBBPoint);
  v.Point("RBBPoint", RBBPoint);
  v.Rect("FootRect", FootRect);
  // Unlike the glyph colours elsewhere in these tables, an absent key here gives 0, not fuchsia.
  v.Color("TransparentColor", TransparentColor, 0);
}

// Each picture is a rectangle followed by the two corner points of its stretched middle. In this
// first group the plain text picture also has a client rectangle, placed between the two.
void TJIXThumbnailBrowserData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect("PTItemRect", PTItemRect);
  v.Point("PTLTIPoint", PTLTIPoint);
  v.Point("PTRBIPoint", PTRBIPoint);
  v.Rect("PTSelectItemRect", PTSelectItemRect);
  v.Point("PTLTSIPoint", PTLTSIPoint);
  v.Point("PTRBSIPoint", PTRBSIPoint);
  v.Rect("PTActiveItemRect", PTActiveItemRect);
  v.Point("PTLTSAPoint", PTLTSAPoint);
  v.Point("PTRBSAPoint", PTRBSAPoint);
  v.Rect("PTTextRect", PTTextRect);
  v.Rect("PTTextClientRect", PTTextClientRect);
  v.Point("PTLTTPoint", PTLTTPoint);
  v.Point("PTRBTPoint", PTRBTPoint);
  v.Rect("PTSelectTextRect", PTSelectTextRect);
  v.Point("PTLTSTPoint", PTLTSTPoint);
  v.Point("PTRBSTPoint", PTRBSTPoint);
  v.Rect("PTActiveTextRect", PTActiveTextRect);
  v.Point("PTLTATPoint", PTLTATPoint);
  v.Point("PTRBATPoint", PTRBATPoint);

  // The same run of six pictures as above, but with no client rectangle for the text.
  v.Rect("PLItemRect", PLItemRect);
  v.Point("PLLTIPoint", PLLTIPoint);
  v.Point("PLRBIPoint", PLRBIPoint);
  v.Rect("PLSelectItemRect", PLSelectItemRect);
  v.Point("PLLTSIPoint", PLLTSIPoint);
  v.Point("PLRBSIPoint", PLRBSIPoint);
  v.Rect("PLActiveItemRect", PLActiveItemRect);
  v.Point("PLLTSAPoint", PLLTSAPoint);
  v.Point("PLRBSAPoint", PLRBSAPoint);
  v.Rect("PLTextRect", PLTextRect);
  v.Point("PLLTTPoint", PLLTTPoint);
  v.Point("PLRBTPoint", PLRBTPoint);
  v.Rect("PLSelectTextRect", PLSelectTextRect);
  v.Point("PLLTSTPoint", PLLTSTPoint);
  v.Point("PLRBSTPoint", PLRBSTPoint);
  v.Rect("PLActiveTextRect", PLActiveTextRect);
  v.Point("PLLTATPoint", PLLTATPoint);
  v.Point("PLRBATPoint", PLRBATPoint);

  // This group has no text pictures, and its client rectangle belongs to the item instead.
  v.Rect("PWIItemRect", PWIItemRect);
  v.Rect("PWIClientRect", PWIClientRect);
  v.Point("PWILTIPoint", PWILTIPoint);
  v.Point("PWIRBIPoint", PWIRBIPoint);
  v.Rect("PWISelectItemRect", PWISelectItemRect);
  v.Point("PWILTSIPoint", PWILTSIPoint);
  v.Point("PWIRBSIPoint", PWIRBSIPoint);
  v.Rect("PWIActiveItemRect", PWIActiveItemRect);
  v.Point("PWILTSAPoint", PWILTSAPoint);
  v.Point("PWIRBSAPoint", PWIRBSAPoint);
  v.Rect("ToInsertItemRect", ToInsertItemRect);
  v.Point("TIILTPoint", TIILTPoint);
  v.Point("TIIRBPoint", TIIRBPoint);

  // Height 14 is passed for all three fonts so that a section without the key agrees with the
  // members' starting value.
  DescribeSkinFont(v, SkinFontKeys::Prefixed("PT"), {PTFontName, PTFontStyle, PTFontHeight, PTFontColor}, 14);
  DescribeSkinFont(v, SkinFontKeys::Prefixed("PL"), {PLFontName, PLFontStyle, PLFontHeight, PLFontColor}, 14);
  // The second argument sets this font's keys apart from those of the other "PL" font, which would
  // otherwise be the same.
  DescribeSkinFont(v, SkinFontKeys::Prefixed("PL", "1"), {PLFontName1, PLFontStyle1, PLFontHeight1, PLFontColor1}, 14);
  v.Integer("FirstTextInterval", FirstTextInterval, 0);
  v.Integer("SecondTextInterval", SecondTextInterval, 0);
  // With neither key given, both buttons use the same entry, "button".
  v.Text("LeftButtonSkinDataName", LeftButtonSkinDataName, "button");
  v.Text("RightButtonSkinDataName", RightButtonSkinDataName, "button");
}

// The item colours and entry names repeat the multi-column tree's keys and defaults, but the
// classes are not related, so a default changed there must be changed here too if they are to stay
// alike. There is no horizontal scroll bar key.
void TJIXPanelListViewSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Text("SkinHeaderName", SkinHeaderName, "resizebutton");
  v.Text("SkinCheckBoxName", SkinCheckBoxName, "checkbox");
  v.Text("SkinVScrollName", SkinVScrollName, "vscrollbar");
  DescribeSkinFont(v, SkinFontKeys::Prefixed({}), {FontName, FontStyle, FontHeight, FontColor});
  v.Color("ItemColor", ItemColor, clWhite);
  v.Color("ItemSecondColor", ItemSecondColor, clGray);
  v.Color("ItemActiveColor", ItemActiveColor, clInactiveCaptionText);
  v.Color("GridColor", GridColor, 0);
}

void TJIXTabControlSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  DescribeSkinFont(v, SkinFontKeys::Prefixed({}), {FontName, FontStyle, FontHeight, FontColor});
  // Without their keys the selected tab's text is white and the active tab's is black.
  v.Color("SelectedFontColor", SelectedFontColor, clWhite);
  v.Color("ActivedFontColor", ActivedFontColor, 0);
  v.Rect("TabRect", TabRect);
  v.Rect("ActiveTabRect", ActiveTabRect);
  v.Rect("FocusTabRect", FocusTabRect);
  v.Rect("TabRectClient", TabRectClient);
  v.Rect("TabsBackgroundRect", TabsBackgroundRect);
  v.Rect("TabsBackgroundRectClient", TabsBackgroundRectClient);
  v.Rect("ContentRect", ContentRect);
  v.Rect("ContentRectClient", ContentRectClient);
  v.Rect("CloseButtonRect", CloseButtonRect);
  v.Rect("CloseButtonActiveRect", CloseButtonActiveRect);
  v.Rect("CloseButtonDownRect", CloseButtonDownRect);
  // The flag and the colour below are independent keys: the colour is read and written even when
  // the flag is off.
  v.Boolean("ButtonTransparent", ButtonTransparent);
  v.Color("ButtonTransparentColor", ButtonTransparentColor, kGlyphKeyColor);
  v.Integer("ButtonOffsetX", ButtonOffsetX, 2);
  v.Integer("ButtonOffsetY", ButtonOffsetY, 2);
  v.Rect("InsertTabDeviderRect", InsertTabDeviderRect);
  // The only entry name in these tables that is given no default.
  v.Text("ScrollButtonSkinName", ScrollButtonSkinName);
  v.Color("UnderTabsLineColor", UnderTabsLineColor, clGray);
}

TJIXDiskInfoSkinData::TJIXDiskInfoSkinData(const QString& name) : TspSkinDataFields(name) {
  // The order matters: the table's default height is 14, so setting 12 before this call would be
  // lost.
  InitialiseOwnFields();
  // A fresh object has the usual height; a section without the key reads the bar's larger default.
  FontHeight = 12;
}

void TJIXDiskInfoSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  // The font keys are spelt out in lower case here instead of being built from a prefix. They pair
  // with the members by position: name, style, height, colour. Reading a section without
  // "fontheight" turns a fresh object's 12 into 14.
  DescribeSkinFont(v, {"fontname", "fontstyle", "fontheight", "fontcolor"}, {FontName, FontStyle, FontHeight, FontColor}, 14);
  v.Rect("UsedLRect", UsedLRect);
  v.Rect("UsedMRect", UsedMRect);
  v.Rect("UsedRRect", UsedRRect);
  v.Rect("FreeLRect", FreeLRect);
  v.Rect("FreeMRect", FreeMRect);
  v.Rect("FreeRRect", FreeRRect);
  v.Rect("RemainingLRect", RemainingLRect);
  v.Rect("RemainingMRect", RemainingMRect);
  v.Rect("RemainingRRect", RemainingRRect);
  v.Rect("LegendUsedRect", LegendUsedRect);
  v.Rect("LegendFreeRect", LegendFreeRect);
  v.Rect("LegendRemainingRect", LegendRemainingRect);
}

// The pie knows only free and used space; it has no remaining part and no legend marks, unlike the
// bar.
void TJIXDiskInfoViewSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect("FreeRect", FreeRect);
  v.Rect("UsedRect", UsedRect);
}
