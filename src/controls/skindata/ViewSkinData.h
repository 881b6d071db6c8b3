#pragma once

// The skin data of the library's tree views, item lists, tab control and disk-space views. Small tables of keys,
// grouped here. TJIXTreeViewSkinData derives from the pack's tree view, so its type stays ahead of "treeview" in
// the type table. The type names "exttreeview" and "jixtreeview" are crossed against the class names on purpose:
// skins in use depend on it.

#include "controls/skindata/SkinDataGroups.h"
#include "platform/skin/TspDataSkinCustomControl.h"
#include "platform/skin/TspDataSkinTreeView.h"

// A tree view with header, scroll bars, node glyphs and check-box glyphs in three states ("exttreeview").
class TJIXTreeViewSkinData : public TspSkinDataFields<TJIXTreeViewSkinData, TspDataSkinTreeView> {
 public:
  explicit TJIXTreeViewSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  QString SkinHeaderName, SkinVScrollName, SkinHScrollName;
  TColor LineColor{}, ActiveLineColor{}, GridColor{}, LevelDrawColor{}, Transparent{}, FontActiveColor{},
      FontSelectedColor{};
  TRect Expand, NotExpand, SelectExpand, SelectNotExpand;
  TRect NotChecked, AllChecked, Checked;
  TRect ClickNotChecked, ClickAllChecked, ClickChecked;
  TRect ActiveNotChecked, ActiveAllChecked, ActiveChecked;
};

// The multi-column tree view, also the drop-down tree of the tree combo box ("jixtreeview").
class TJIXExtTreeViewSkinData : public TspSkinDataFields<TJIXExtTreeViewSkinData, TspDataSkinControl> {
 public:
  explicit TJIXExtTreeViewSkinData(const QString& name);
  void DescribeOwnFields(SkinFieldVisitor& v);

  QString FontName;
  TFontStyles FontStyle;
  int FontHeight = 12;
  TColor FontColor = clBlack;
  QString RootItemFontName;
  TFontStyles RootItemFontStyle;
  int RootItemFontHeight = 12;
  TColor RootItemFontColor = clBlack;
  QString SkinHeaderName, SkinCheckBoxName, SkinVScrollName, SkinHScrollName;
  TColor ItemColor{}, ItemSecondColor{}, ItemActiveColor{}, GridColor{}, LevelDrawColor{}, TransparentColor{};
  TColor ActiveFontColor{}, SelectedFontColor{}, DisabledFontColor{};
  TRect Expand, NotExpand;
};

// A combo box whose drop-down is a tree.
class TJIXTreeComboBoxSkinData : public TspSkinDataFields<TJIXTreeComboBoxSkinData, TspDataSkinControl> {
 public:
  explicit TJIXTreeComboBoxSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TPoint LTPoint, RBPoint;
  TRect FocusedSkinRect, DisabledSkinRect;
  QString SkinExtTreeViewName, SkinPanelName, SkinButtonName;
  QString FontName;
  TFontStyles FontStyle;
  int FontHeight = 12;
  TColor FontColor = clBlack;
  QString EmptyFontName;
  TFontStyles EmptyFontStyle;
  int EmptyFontHeight = 12;
  TColor EmptyFontColor = clBlack;
  int LeftOffset = 1;
  TRect TriangleSkinRect;
  TColor TriangleTransparentColor{};
};

// A relation view: four nine-part borders and a foot.
class TJIXRelationTVSkinData : public TspSkinDataFields<TJIXRelationTVSkinData, TspDataSkinCustomControl> {
 public:
  explicit TJIXRelationTVSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect LeftRect, LeftClRect;
  TPoint LTLPoint, RTLPoint, LBLPoint, RBLPoint;
  TRect TopRect, TopClRect;
  TPoint LTTPoint, RTTPoint, LBTPoint, RBTPoint;
  TRect RightRect, RightClRect;
  TPoint LTRPoint, RTRPoint, LBRPoint, RBRPoint;
  TRect BottomRect, BottomClRect;
  TPoint LTBPoint, RTBPoint, LBBPoint, RBBPoint;
  TRect FootRect;
  TColor TransparentColor{};
};

// The thumbnail browser and the image list view. Each view style has its item and text pictures in three
// states (normal, selected, active); "PT" serves the styles with the text below the picture, "PL" those with
// the text beside it, "PWI" the preview without information.
class TJIXThumbnailBrowserData : public TspSkinDataFields<TJIXThumbnailBrowserData, TspDataSkinCustomControl> {
 public:
  explicit TJIXThumbnailBrowserData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  // Cells with captions on top (PT) and on the left (PL): item and caption frames, normal, selected and hot.
  TRect PTItemRect;
  TPoint PTLTIPoint, PTRBIPoint;
  TRect PTSelectItemRect;
  TPoint PTLTSIPoint, PTRBSIPoint;
  TRect PTActiveItemRect;
  TPoint PTLTSAPoint, PTRBSAPoint;
  TRect PTTextRect;
  TPoint PTLTTPoint, PTRBTPoint;
  TRect PTTextClientRect;
  TRect PTSelectTextRect;
  TPoint PTLTSTPoint, PTRBSTPoint;
  TRect PTActiveTextRect;
  TPoint PTLTATPoint, PTRBATPoint;
  TRect PLItemRect;
  TPoint PLLTIPoint, PLRBIPoint;
  TRect PLSelectItemRect;
  TPoint PLLTSIPoint, PLRBSIPoint;
  TRect PLActiveItemRect;
  TPoint PLLTSAPoint, PLRBSAPoint;
  TRect PLTextRect;
  TPoint PLLTTPoint, PLRBTPoint;
  TRect PLSelectTextRect;
  TPoint PLLTSTPoint, PLRBSTPoint;
  TRect PLActiveTextRect;
  TPoint PLLTATPoint, PLRBATPoint;
  // Cells without captions, and the item strip's insertion mark.
  TRect PWIItemRect;
  TPoint PWILTIPoint, PWIRBIPoint;
  TRect PWIClientRect;
  TRect PWISelectItemRect;
  TPoint PWILTSIPoint, PWIRBSIPoint;
  TRect PWIActiveItemRect;
  TPoint PWILTSAPoint, PWIRBSAPoint;
  TRect ToInsertItemRect;
  TPoint TIILTPoint, TIIRBPoint;
  QString PTFontName;
  TFontStyles PTFontStyle;
  int PTFontHeight = 14;
  TColor PTFontColor = clBlack;
  QString PLFontName;
  TFontStyles PLFontStyle;
  int PLFontHeight = 14;
  TColor PLFontColor = clBlack;
  QString PLFontName1;
  TFontStyles PLFontStyle1;
  int PLFontHeight1 = 14;
  TColor PLFontColor1 = clBlack;
  int FirstTextInterval{}, SecondTextInterval{};
  QString LeftButtonSkinDataName, RightButtonSkinDataName;
};

// A list view of panels.
class TJIXPanelListViewSkinData : public TspSkinDataFields<TJIXPanelListViewSkinData, TspDataSkinCustomControl> {
 public:
  explicit TJIXPanelListViewSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  QString SkinHeaderName, SkinCheckBoxName, SkinVScrollName;
  QString FontName;
  TFontStyles FontStyle;
  int FontHeight = 12;
  TColor FontColor = clBlack;
  TColor ItemColor{}, ItemSecondColor{}, ItemActiveColor{}, GridColor{};
};

// A tab control with close buttons on its tabs.
class TJIXTabControlSkinData : public TspSkinDataFields<TJIXTabControlSkinData, TspDataSkinCustomControl> {
 public:
  explicit TJIXTabControlSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  QString FontName;
  TFontStyles FontStyle;
  int FontHeight = 12;
  TColor FontColor = clBlack;
  TColor SelectedFontColor{}, ActivedFontColor{};
  TRect TabRect, ActiveTabRect, FocusTabRect, TabRectClient;
  TRect TabsBackgroundRect, TabsBackgroundRectClient, ContentRect, ContentRectClient;
  TRect CloseButtonRect, CloseButtonActiveRect, CloseButtonDownRect;
  bool ButtonTransparent = false;
  TColor ButtonTransparentColor{};
  int ButtonOffsetX = 2, ButtonOffsetY = 2;
  TRect InsertTabDeviderRect;
  QString ScrollButtonSkinName;
  TColor UnderTabsLineColor{};
};

// The disk-space bar: the used, free and remaining segments, each a left end, a middle and a right end, and
// their legend marks.
class TJIXDiskInfoSkinData : public TspSkinDataFields<TJIXDiskInfoSkinData, TspDataSkinCustomControl> {
 public:
  explicit TJIXDiskInfoSkinData(const QString& name);
  void DescribeOwnFields(SkinFieldVisitor& v);

  QString FontName;
  TFontStyles FontStyle;
  int FontHeight = 12;
  TColor FontColor = clBlack;
  // Left end, middle and right end of each segment of the bar.
  TRect UsedLRect, UsedMRect, UsedRRect;
  TRect FreeLRect, FreeMRect, FreeRRect;
  TRect RemainingLRect, RemainingMRect, RemainingRRect;
  TRect LegendUsedRect, LegendFreeRect, LegendRemainingRect;
};

// The percentage pie of disk space.
class TJIXDiskInfoViewSkinData : public TspSkinDataFields<TJIXDiskInfoViewSkinData, TspDataSkinCustomControl> {
 public:
  explicit TJIXDiskInfoViewSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect FreeRect, UsedRect;
};
