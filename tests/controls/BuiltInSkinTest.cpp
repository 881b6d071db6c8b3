#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

#include "controls/TSkinData.h"
#include "controls/skindata/OxbSkinData.h"
#include "controls/skindata/ViewSkinData.h"
#include "platform/skin/TspDataSkinPackTypes.h"
#include "platform/RegistryStore.h"

namespace {

// A registry folder of its own while the skin module is made, so that no stored skin choice applies.
struct OwnRegistryFolder {
  OwnRegistryFolder() { RegistryStore::SetFolder(registry.path()); }
  QTemporaryDir registry;
};

// The application's skin module as it loads the built-in skin.
struct BuiltInSkinModule : OwnRegistryFolder {
  BuiltInSkinModule() { RegistryStore::SetFolder({}); }
  TSkinData data;
};

struct EntryName {
  const char* Name;
  const char* Type;
};

// Every entry of the built-in skin with its type. Controls find their entries by these names, so an entry that
// goes missing or changes type silently turns a control to its default look.
const EntryName kBuiltInEntries[] = {
    {"button", "button"}, {"toolbutton", "button"}, {"resizebutton", "button"}, {"bigtoolbutton", "button"},
    {"resizetoolbutton", "button"}, {"vtracktoolbutton", "button"}, {"htracktoolbutton", "button"},
    {"combobutton", "button"}, {"menuitembutton", "button"}, {"listheader", "button"},
    {"spineditbutton", "button"}, {"AcorFirstButton", "button"}, {"AcorMidButton", "button"},
    {"AcorLastButton", "button"}, {"graytoolbarbutton", "button"}, {"blacktoolbarbutton", "button"},
    {"timeline_button", "button"}, {"rb_bigbutton", "button"}, {"rb_button", "button"}, {"button_bl", "button"},
    {"bedit_button", "button"}, {"leftArrowbutton", "button"}, {"rightArrowbutton", "button"},
    {"button_medium", "button"}, {"toolbutton_medium", "button"}, {"toolpanel", "panel"},
    {"panel_gradient", "panel"}, {"groupbox", "panel"}, {"statusbar", "panel"}, {"bigtoolpanel", "panel"},
    {"resizetoolpanel", "panel"}, {"groupbox2", "panel"}, {"panelinvert", "panel"}, {"flatpanel", "panel"},
    {"pressedpanel", "panel"}, {"graytoolbar", "panel"}, {"blacktoolbar", "panel"}, {"bmid_toolbar_bg", "panel"},
    {"bmid_toolbar", "panel"}, {"grouppanel", "panel"}, {"rb_groupbox", "panel"}, {"rb_panel", "panel"},
    {"tipspanel", "panel"}, {"navPanel", "panel"}, {"panel_middle", "panel"}, {"panel_dark", "panel"},
    {"panel_medium", "panel"}, {"panel", "panel"}, {"panel_control", "panel"}, {"checkbox", "checkradio"},
    {"radiobox", "checkradio"}, {"rb_checkbox", "checkradio"}, {"checkboxGray", "checkradio"},
    {"radiobox_medium", "checkradio"}, {"checkbox_medium", "checkradio"}, {"slider", "slider"},
    {"rb_slider", "slider"}, {"player_slider", "slider"}, {"sliderGrey", "slider"}, {"slider_medium", "slider"},
    {"slider_yellowblue_medium", "slider"}, {"slider_greenmagenta_medium", "slider"},
    {"slider_blackwhite_medium", "slider"}, {"slider_whiteblack_medium", "slider"},
    {"slider_blacks_medium", "slider"}, {"slider_contrast_medium", "slider"}, {"slider_A_medium", "slider"},
    {"slider_cyanred_medium", "slider"}, {"slider_magentagreen_medium", "slider"},
    {"slider_saturation_medium", "slider"}, {"slider_temperature_medium", "slider"},
    {"slider_A_yellowblue_medium", "slider"}, {"slider_A_greenmagenta_medium", "slider"},
    {"slider_A_blackwhite_medium", "slider"}, {"slider_A_whiteblack_medium", "slider"},
    {"slider_A_blacks_medium", "slider"}, {"slider_A_contrast_medium", "slider"},
    {"slider_A_cyanred_medium", "slider"}, {"slider_A_magentagreen_medium", "slider"},
    {"slider_A_saturation_medium", "slider"}, {"slider_A_temperature_medium", "slider"}, {"edit", "edit"},
    {"buttonedit", "edit"}, {"statusedit", "edit"}, {"statusbuttonedit", "edit"}, {"editGrey", "edit"},
    {"edit_medium", "edit"}, {"combobox", "combobox"}, {"captioncombobox", "combobox"},
    {"statuscombobox", "combobox"}, {"rb_combobox", "combobox"}, {"combobox_medium", "combobox"},
    {"listbox", "listbox"}, {"captionlistbox", "listbox"}, {"listboxcombo", "listbox"},
    {"listboxHitems", "listbox"}, {"checklistbox", "checklistbox"}, {"captionchecklistbox", "checklistbox"},
    {"tab", "tab"}, {"tabdown", "tab"}, {"pagedown", "tab"}, {"TabControl", "tab"}, {"rb_tab", "tab"},
    {"vupdown", "updown"}, {"hupdown", "updown"}, {"tabupdown", "updown"}, {"gauge", "gauge"},
    {"vgauge", "gauge"}, {"statusgauge", "gauge"}, {"splashgauge", "gauge"}, {"trackbar", "trackbar"},
    {"htrackbar", "trackbar"}, {"htrackbar_medium", "trackbar"}, {"hscrollbar", "scrollbar"},
    {"vscrollbar", "scrollbar"}, {"bothhscrollbar", "scrollbar"}, {"vsplitter", "splitter"},
    {"hsplitter", "splitter"}, {"label", "label"}, {"statuspanel", "label"}, {"stdlabel", "stdlabel"},
    {"rb_stdlabel", "stdlabel"}, {"stdlabel_medium", "stdlabel"}, {"toolmenubutton", "menubutton"},
    {"toolmenutrackbutton", "menubutton"}, {"bigtoolmenubutton", "menubutton"},
    {"bigtoolmenutrackbutton", "menubutton"}, {"spinedit", "spinedit"}, {"statusspinedit", "spinedit"},
    {"bevel", "bevel"}, {"bevelGray", "bevel"}, {"grid", "grid"}, {"memo", "memo"}, {"controlbar", "controlbar"},
    {"mainmenubar", "mainmenubar"}, {"scrollbox", "scrollbox"}, {"treeview", "treeview"},
    {"listview", "listview"}, {"richedit", "richedit"}, {"expanel", "expanel"}, {"expanel_whitebg", "expanel"},
    {"expanel_nopad", "expanel"}, {"JIXDiskInfoView", "diskinfoview"}, {"JIXDiscInfo", "diskinfo"},
    {"StoryBoard", "storyboard"}, {"JIXThumbnailItems", "thumbnailbrowser"},
    {"JIXThumbnailItemsMultiPage", "thumbnailbrowser"}, {"VEKSelection", "selection"}, {"VEKLine", "line"},
    {"VEKGroupLine", "groupline"}, {"VEKAudioSelection", "audioselection"}, {"VEKScaleSlider", "scaleslider"},
    {"VEKScaleSlider3", "scaleslider3"}, {"JIXMultyTrim", "multytrim"}, {"volume_player", "frameregulator"},
    {"volume_ac", "frameregulator"}, {"frameregulator", "frameregulator"},
    {"frameregulator_8", "frameregulator"}, {"VEKTimeline", "timeline"},
    {"JIXBoundlessSlider", "boundlessslider"}, {"JIXProgressBar", "boundlessslider"},
    {"JIXTreeView", "exttreeview"}, {"JIXExtTreeView", "jixtreeview"}, {"JIXTreeComboBox", "treecombobox"},
    {"JIXPanelListView", "panellistview"},
    {"JIXMaskSpin", "maskspin"}, {"rb_maskSpin", "maskspin"}, {"JIXSimpleDiagram", "simplediagram"},
    {"KaCollections", "oxbskindata"}, {"JIXEditTrackBar", "edittrackbar"},
};

}  // namespace

// Nothing is registered by hand: the module brings every type its skin names (ctest runs each test in a
// process of its own, so no earlier test has filled the type table).
TEST(BuiltInSkin, LoadsWithExactlyItsEntriesEachWithItsTypeAndAPicture) {
  const BuiltInSkinModule module;
  const TspSkinData& skin = *module.data.GlobalSkinData;

  QStringList expected, loaded;
  for (const EntryName& entry : kBuiltInEntries)
    expected << QString::fromLatin1(entry.Name) + QLatin1Char(':') + QString::fromLatin1(entry.Type);
  for (const auto& entry : skin.CtrlList()) {
    loaded << entry->IDName + QLatin1Char(':') + skin.TypeTable().TypeNameOf(*entry);
    EXPECT_GE(entry->PictureIndex, 0) << entry->IDName.toStdString();
  }
  ASSERT_EQ(expected.size(), 170);
  expected.sort();
  loaded.sort();
  EXPECT_EQ(loaded, expected);
  EXPECT_EQ(skin.GetControlIndex("FormShadow"), -1);
  EXPECT_EQ(skin.GetControlIndex("FormNoShadow"), -1);
}

TEST(BuiltInSkin, TheItemViewEntryHoldsTheRectanglesOfTheViews) {
  const BuiltInSkinModule module;
  auto* kit = module.data.GlobalSkinData->FindControl<OxbSkinData>("KaCollections");
  ASSERT_TRUE(kit);
  // The view background keeps 7-pixel corners; the names run past one "RectNames" key.
  EXPECT_EQ(kit->GetRect("Views.Default.Background").Width(), 158);
  EXPECT_EQ(kit->GetRect("Views.Default.Background.Client"), TRect(7, 7, 151, 58));
  EXPECT_GT(kit->RectNames.size(), OxbSkinData::kRectNamesPiece);
  for (const char* name : {"ItemViews.Thumbnails.Background.Activated.T", "ItemViews.Thumbnails.BackgroundEdit.B",
                           "ItemViews.Presets.Background.Selected.Focused.Solid",
                           "ItemViews.Presets.BackgroundSecond.Solid", "ItemViews.Thumbnails.ImageItemEdge",
                           "SubControls.Common.ButtonDelete.Activated.Pressed.Solid",
                           "SubControls.Icons.ScrollButtonLeft.Disabled.Solid"})
    EXPECT_FALSE(kit->GetRect(name).IsEmpty()) << name;
}

// The thumbnail cells' buttons draw their faces and icons with per-pixel alpha: an icon laid over a button face
// leaves the face showing around its glyph, and a face's rounded corners let the cell show through. Pieces meant to
// be opaque keep their colour.
TEST(BuiltInSkin, TheItemViewEntryDrawsItsIconsAndFacesWithTheirTransparency) {
  const BuiltInSkinModule module;
  const TspSkinData& skin = *module.data.GlobalSkinData;
  auto* kit = skin.FindControl<OxbSkinData>("KaCollections");
  ASSERT_TRUE(kit);
  const QImage* rgba = kit->GetRgbaHdc(&skin);
  ASSERT_TRUE(rgba);
  const auto over = [rgba](const TRect& piece, const QColor& below) {
    QImage out(piece.Width(), piece.Height(), QImage::Format_ARGB32_Premultiplied);
    out.fill(below);
    QPainter p(&out);
    p.drawImage(0, 0, *rgba, piece.Left, piece.Top, piece.Width(), piece.Height());
    return out;
  };
  const QColor face(0x3a, 0x3c, 0x40);
  for (const char* state : {"", "Activated.", "Disabled."}) {
    const TRect icon = kit->GetRect(QStringLiteral("SubControls.Icons.ButtonIconAutoCorrect.%1Solid").arg(state));
    ASSERT_FALSE(icon.IsEmpty()) << state;
    const QImage drawn = over(icon, face);
    for (const QPoint corner : {QPoint(0, 0), QPoint(icon.Width() - 1, 0), QPoint(0, icon.Height() - 1),
                                QPoint(icon.Width() - 1, icon.Height() - 1)})
      EXPECT_EQ(drawn.pixel(corner), face.rgb()) << state;
    EXPECT_GT(qGray(drawn.pixel(icon.Width() / 2, icon.Height() / 2)), qGray(face.rgb()) + 40) << state;
  }
  const TRect button = kit->GetRect("SubControls.Common.ButtonRightRotate.Solid");
  EXPECT_LT(qAlpha(rgba->pixel(button.Left, button.Top)), 16);
  const QColor cell(0x80, 0x20, 0x20);
  const TRect view = kit->GetRect("Views.Default.Background");
  const QRgb inside = qUnpremultiply(skin.Picture(kit->PictureIndex).pixel(view.Left + 20, view.Top + 20));
  const QRgb drawn = over(view, cell).pixel(20, 20);
  for (const int shift : {0, 8, 16}) EXPECT_NEAR(int(drawn >> shift & 0xFF), int(inside >> shift & 0xFF), 1);
}

// The thumbnail cells' rotate buttons have no icon: each face carries its own arrow, at the buttons' size so that
// the arrow is not stretched, and differs from the other's and from a plain button's.
TEST(BuiltInSkin, EachRotateButtonOfTheThumbnailsHasAFaceOfItsOwn) {
  const BuiltInSkinModule module;
  auto* kit = module.data.GlobalSkinData->FindControl<OxbSkinData>("KaCollections");
  ASSERT_TRUE(kit);
  for (const char* state : {"", "Activated.", "Activated.Pressed.", "Pressed.", "Disabled."}) {
    const QString suffix = QLatin1String(state) + QStringLiteral("Solid");
    const TRect right = kit->GetRect("SubControls.Common.ButtonRightRotate." + suffix);
    const TRect left = kit->GetRect("SubControls.Common.ButtonLeftRotate." + suffix);
    EXPECT_EQ(right.Width(), 26) << state;
    EXPECT_EQ(right.Height(), 22) << state;
    EXPECT_NE(right, left) << state;
    EXPECT_NE(right, kit->GetRect("SubControls.Common.DefaultButton." + suffix)) << state;
  }
}

// The tree, its combo box and the disk views find what they draw with in the built-in skin rather than falling back
// to their plain looks.
TEST(BuiltInSkin, TheTreeAndDiskEntriesHoldWhatTheirControlsDrawWith) {
  const BuiltInSkinModule module;
  TspSkinData& skin = *module.data.GlobalSkinData;

  auto* tree = skin.FindControl<TJIXExtTreeViewSkinData>("JIXExtTreeView");
  ASSERT_TRUE(tree);
  // Alternate rows differ from the rows by a shade, not by the class default's grey.
  EXPECT_NE(tree->ItemSecondColor, tree->ItemColor);
  for (int shift : {0, 8, 16}) {
    const int row = (tree->ItemColor >> shift) & 0xFF, second = (tree->ItemSecondColor >> shift) & 0xFF;
    EXPECT_LE(std::abs(row - second), 12) << shift;
  }
  EXPECT_FALSE(tree->Expand.IsEmpty());
  EXPECT_EQ(tree->Expand.Width(), tree->NotExpand.Width());
  EXPECT_TRUE(skin.FindControl<TspDataSkinButtonControl>(tree->SkinHeaderName));
  EXPECT_TRUE(skin.FindControl<TspDataSkinCheckRadioControl>(tree->SkinCheckBoxName));

  auto* combo = skin.FindControl<TJIXTreeComboBoxSkinData>("JIXTreeComboBox");
  ASSERT_TRUE(combo);
  EXPECT_EQ(skin.FindControl<TJIXExtTreeViewSkinData>(combo->SkinExtTreeViewName), tree);
  EXPECT_TRUE(skin.FindControl<TspDataSkinButtonControl>(combo->SkinButtonName));
  EXPECT_FALSE(combo->TriangleSkinRect.IsEmpty());

  // The bar's pieces are drawn at their own height, and the legend starts below the entry's height.
  auto* bar = skin.FindControl<TJIXDiskInfoSkinData>("JIXDiscInfo");
  ASSERT_TRUE(bar);
  for (const TRect& piece : {bar->UsedLRect, bar->UsedMRect, bar->UsedRRect, bar->FreeLRect, bar->FreeMRect,
                             bar->FreeRRect, bar->RemainingLRect, bar->RemainingMRect, bar->RemainingRRect})
    EXPECT_EQ(piece.Height(), bar->SkinRect.Height());
  for (const TRect& mark : {bar->LegendUsedRect, bar->LegendFreeRect, bar->LegendRemainingRect})
    EXPECT_FALSE(mark.IsEmpty());

  // The pie copies the used picture at the free picture's size.
  auto* pie = skin.FindControl<TJIXDiskInfoViewSkinData>("JIXDiskInfoView");
  ASSERT_TRUE(pie);
  EXPECT_FALSE(pie->FreeRect.IsEmpty());
  EXPECT_EQ(pie->UsedRect.ToQRect().size(), pie->FreeRect.ToQRect().size());
}
