#include "controls/skindata/ViewSkinData.h"

namespace {

constexpr TColor kGlyphKeyColor = clFuchsia;

}  // namespace

void TJIXTreeViewSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Text("SkinHeaderName", SkinHeaderName, "resizebutton");
  v.Text("SkinVScrollName", SkinVScrollName, "vscrollbar");
  v.Text("SkinHScrollName", SkinHScrollName, "hscrollbar");
  v.Color("LineColor", LineColor, clGray);
  v.Color("ActiveLineColor", ActiveLineColor, clInactiveCaptionText);
  v.Color("GridColor", GridColor, 0);
  v.Color("LevelDrawColor", LevelDrawColor, 0);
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
  InitialiseOwnFields();
  // A fresh object greys disabled items; a section without the key reads black.
  DisabledFontColor = clBtnShadow;
}

void TJIXExtTreeViewSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  DescribeSkinFont(v, SkinFontKeys::Prefixed({}), Font);
  DescribeSkinFont(v, SkinFontKeys::Prefixed("RootItem"), RootItemFont);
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

void TJIXTreeComboBoxSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Point("LTPoint", LTPoint);
  v.Point("RBPoint", RBPoint);
  v.Rect("FocusedSkinRect", FocusedSkinRect);
  v.Rect("DisabledSkinRect", DisabledSkinRect);
  v.Text("SkinExtTreeViewName", SkinExtTreeViewName, "JIXExtTreeView");
  v.Text("SkinPanelName", SkinPanelName, "panel");
  v.Text("SkinButtonName", SkinButtonName, "button");
  DescribeSkinFont(v, SkinFontKeys::Prefixed({}), Font);
  DescribeSkinFont(v, SkinFontKeys::Prefixed("Empty"), EmptyFont);
  v.Integer("LeftOffset", LeftOffset, 1);
  v.Rect("TriangleSkinRect", TriangleSkinRect);
  v.Color("TriangleTransparentColor", TriangleTransparentColor, kGlyphKeyColor);
}

void TJIXRelationTVSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  DescribeNinePart(v, Left, "LeftRect", "LeftClRect", "LTLPoint", "RTLPoint", "LBLPoint", "RBLPoint");
  DescribeNinePart(v, Top, "TopRect", "TopClRect", "LTTPoint", "RTTPoint", "LBTPoint", "RBTPoint");
  DescribeNinePart(v, Right, "RightRect", "RightClRect", "LTRPoint", "RTRPoint", "LBRPoint", "RBRPoint");
  DescribeNinePart(v, Bottom, "BottomRect", "BottomClRect", "LTBPoint", "RTBPoint", "LBBPoint", "RBBPoint");
  v.Rect("FootRect", FootRect);
  v.Color("TransparentColor", TransparentColor, 0);
}

void TJIXThumbnailBrowserData::DescribeOwnFields(SkinFieldVisitor& v) {
  DescribeStretchRect(v, PT.Item, "PTItemRect", "PTLTIPoint", "PTRBIPoint");
  DescribeStretchRect(v, PT.SelectItem, "PTSelectItemRect", "PTLTSIPoint", "PTRBSIPoint");
  DescribeStretchRect(v, PT.ActiveItem, "PTActiveItemRect", "PTLTSAPoint", "PTRBSAPoint");
  v.Rect("PTTextRect", PT.Text.Rect);
  v.Rect("PTTextClientRect", PTTextClientRect);
  v.Point("PTLTTPoint", PT.Text.LT);
  v.Point("PTRBTPoint", PT.Text.RB);
  DescribeStretchRect(v, PT.SelectText, "PTSelectTextRect", "PTLTSTPoint", "PTRBSTPoint");
  DescribeStretchRect(v, PT.ActiveText, "PTActiveTextRect", "PTLTATPoint", "PTRBATPoint");

  DescribeStretchRect(v, PL.Item, "PLItemRect", "PLLTIPoint", "PLRBIPoint");
  DescribeStretchRect(v, PL.SelectItem, "PLSelectItemRect", "PLLTSIPoint", "PLRBSIPoint");
  DescribeStretchRect(v, PL.ActiveItem, "PLActiveItemRect", "PLLTSAPoint", "PLRBSAPoint");
  DescribeStretchRect(v, PL.Text, "PLTextRect", "PLLTTPoint", "PLRBTPoint");
  DescribeStretchRect(v, PL.SelectText, "PLSelectTextRect", "PLLTSTPoint", "PLRBSTPoint");
  DescribeStretchRect(v, PL.ActiveText, "PLActiveTextRect", "PLLTATPoint", "PLRBATPoint");

  v.Rect("PWIItemRect", PWIItem.Rect);
  v.Rect("PWIClientRect", PWIClientRect);
  v.Point("PWILTIPoint", PWIItem.LT);
  v.Point("PWIRBIPoint", PWIItem.RB);
  DescribeStretchRect(v, PWISelectItem, "PWISelectItemRect", "PWILTSIPoint", "PWIRBSIPoint");
  DescribeStretchRect(v, PWIActiveItem, "PWIActiveItemRect", "PWILTSAPoint", "PWIRBSAPoint");
  DescribeStretchRect(v, ToInsertItem, "ToInsertItemRect", "TIILTPoint", "TIIRBPoint");

  DescribeSkinFont(v, SkinFontKeys::Prefixed("PT"), PTFont, 14);
  DescribeSkinFont(v, SkinFontKeys::Prefixed("PL"), PLFont, 14);
  DescribeSkinFont(v, SkinFontKeys::Prefixed("PL", "1"), PLFont1, 14);
  v.Integer("FirstTextInterval", FirstTextInterval, 0);
  v.Integer("SecondTextInterval", SecondTextInterval, 0);
  v.Text("LeftButtonSkinDataName", LeftButtonSkinDataName, "button");
  v.Text("RightButtonSkinDataName", RightButtonSkinDataName, "button");
}

void TJIXPanelListViewSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Text("SkinHeaderName", SkinHeaderName, "resizebutton");
  v.Text("SkinCheckBoxName", SkinCheckBoxName, "checkbox");
  v.Text("SkinVScrollName", SkinVScrollName, "vscrollbar");
  DescribeSkinFont(v, SkinFontKeys::Prefixed({}), Font);
  v.Color("ItemColor", ItemColor, clWhite);
  v.Color("ItemSecondColor", ItemSecondColor, clGray);
  v.Color("ItemActiveColor", ItemActiveColor, clInactiveCaptionText);
  v.Color("GridColor", GridColor, 0);
}

void TJIXTabControlSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  DescribeSkinFont(v, SkinFontKeys::Prefixed({}), Font);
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
  v.Boolean("ButtonTransparent", ButtonTransparent);
  v.Color("ButtonTransparentColor", ButtonTransparentColor, kGlyphKeyColor);
  v.Integer("ButtonOffsetX", ButtonOffsetX, 2);
  v.Integer("ButtonOffsetY", ButtonOffsetY, 2);
  v.Rect("InsertTabDeviderRect", InsertTabDeviderRect);
  v.Text("ScrollButtonSkinName", ScrollButtonSkinName);
  v.Color("UnderTabsLineColor", UnderTabsLineColor, clGray);
}

TJIXDiskInfoSkinData::TJIXDiskInfoSkinData(const QString& name) : TspSkinDataFields(name) {
  InitialiseOwnFields();
  // A fresh object has the usual height; a section without the key reads the bar's larger default.
  Font.Height = 12;
}

void TJIXDiskInfoSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  DescribeSkinFont(v, {"fontname", "fontstyle", "fontheight", "fontcolor"}, Font, 14);
  v.Rect("UsedLRect", Used.L);
  v.Rect("UsedMRect", Used.M);
  v.Rect("UsedRRect", Used.R);
  v.Rect("FreeLRect", Free.L);
  v.Rect("FreeMRect", Free.M);
  v.Rect("FreeRRect", Free.R);
  v.Rect("RemainingLRect", Remaining.L);
  v.Rect("RemainingMRect", Remaining.M);
  v.Rect("RemainingRRect", Remaining.R);
  v.Rect("LegendUsedRect", LegendUsedRect);
  v.Rect("LegendFreeRect", LegendFreeRect);
  v.Rect("LegendRemainingRect", LegendRemainingRect);
}

void TJIXDiskInfoViewSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect("FreeRect", FreeRect);
  v.Rect("UsedRect", UsedRect);
}
