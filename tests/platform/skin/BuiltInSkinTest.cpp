/*
 * Loads the skin built into the program and checks that the entries looked up by name exist, have
 * the expected class and carry artwork. Both tests share one loaded skin through BuiltIn(). The
 * first walks a table of names and type checks; the second reads sections into freshly made
 * objects, then inspects the fields that were filled in.
 */
#include <functional>

#include "SkinWidgetTestSupport.h"
#include "platform/skin/SkinSections.h"
#include "platform/skin/TspCompressedStoredSkin.h"
#include "platform/skin/TspDataSkinEditControl.h"
#include "platform/skin/TspDataSkinPackTypes.h"
#include "platform/skin/TspDataSkinPanelControl.h"
#include "platform/skin/TspDataSkinTreeView.h"
#include "platform/skin/TspSkinFormData.h"
#include "platform/skin/TspSkinPopupMenuData.h"

namespace {

const TspSkinData& BuiltIn() {
  // The statics are initialised in this order on the first call, so the skin is loaded once and
  // later calls reuse it. The && skips the second step when the first fails.
  static TspCompressedStoredSkin stored;
  static TspSkinData skin;
  static const bool loaded = stored.LoadBuiltIn() && skin.LoadFromCompressedStoredSkin(stored);
  // This runs on every call, so a failed load is reported in each test that uses the skin. It has
  // to be an EXPECT: an ASSERT returns without a value, which a function returning a reference
  // cannot do.
  EXPECT_TRUE(loaded);
  return skin;
}

template <class T>
bool IsA(const TspDataSkinControl* entry) {
  // The cast also succeeds for classes derived from T, so a row may name a base class. A null
  // entry gives false.
  return dynamic_cast<const T*>(entry) != nullptr;
}

struct Expected {
  const char* name;
  // Holds one instantiation of IsA, which lets a plain table row carry a type to test for at run
  // time.
  std::function<bool(const TspDataSkinControl*)> isA;
};

}  // namespace

// Every entry the pack's widgets look for by default, and every pack entry the program's windows name, exists in
// the built-in skin with the class its widget draws from, and has artwork to draw.
TEST(BuiltInSkin, HoldsEveryEntryTheWidgetsAndWindowsName) {
  const Expected expected[] = {
      {"button", IsA<TspDataSkinButtonControl>},       {"resizebutton", IsA<TspDataSkinButtonControl>},
      {"button_medium", IsA<TspDataSkinButtonControl>}, {"toolbutton", IsA<TspDataSkinButtonControl>},
      {"listheader", IsA<TspDataSkinButtonControl>},   {"panel", IsA<TspDataSkinPanelControl>},
      {"panel_medium", IsA<TspDataSkinPanelControl>},  {"flatpanel", IsA<TspDataSkinPanelControl>},
      {"expanel", IsA<TspDataSkinExPanelControl>},     {"expanel_nopad", IsA<TspDataSkinExPanelControl>},
      {"vscrollbar", IsA<TspDataSkinScrollBarControl>}, {"hscrollbar", IsA<TspDataSkinScrollBarControl>},
      {"bothhscrollbar", IsA<TspDataSkinScrollBarControl>}, {"bevel", IsA<TspDataSkinBevel>},
      {"stdlabel", IsA<TspDataSkinStdLabelControl>},   {"checkbox", IsA<TspDataSkinCheckRadioControl>},
      {"checkbox_medium", IsA<TspDataSkinCheckRadioControl>}, {"radiobox", IsA<TspDataSkinCheckRadioControl>},
      {"combobox", IsA<TspDataSkinComboBox>},          {"listboxcombo", IsA<TspDataSkinListBox>},
      {"vsplitter", IsA<TspDataSkinSplitterControl>},  {"hsplitter", IsA<TspDataSkinSplitterControl>},
      {"edit", IsA<TspDataSkinEditControl>},           {"buttonedit", IsA<TspDataSkinEditControl>},
      {"spinedit", IsA<TspDataSkinSpinEditControl>},   {"vupdown", IsA<TspDataSkinUpDownControl>},
      {"hupdown", IsA<TspDataSkinUpDownControl>},      {"slider", IsA<TspDataSkinSlider>},
      {"slider_medium", IsA<TspDataSkinSlider>},       {"tab", IsA<TspDataSkinTabControl>},
      {"treeview", IsA<TspDataSkinTreeView>},          {"listview", IsA<TspDataSkinListView>},
      {"richedit", IsA<TspDataSkinRichEdit>},          {"memo", IsA<TspDataSkinMemoControl>},
  };
  const TspSkinData& skin = BuiltIn();
  for (const Expected& e : expected) {
    const TspDataSkinControl* entry = skin.FindControl(QLatin1String(e.name));
    // Stops the test here, because the checks below dereference the entry.
    ASSERT_NE(entry, nullptr) << e.name;
    EXPECT_TRUE(e.isA(entry)) << e.name;
    // Each entry refers to its artwork by index; an index that leads to no picture shows up as a
    // null one.
    EXPECT_FALSE(skin.Picture(entry->PictureIndex).isNull()) << e.name;
    // Labels, bevels and check marks draw without a face picture.
    if (!IsA<TspDataSkinStdLabelControl>(entry) && !IsA<TspDataSkinBevel>(entry) &&
        !IsA<TspDataSkinCheckRadioControl>(entry)) {
      EXPECT_FALSE(entry->SkinRect.IsEmpty()) << e.name;
    }
  }
  // The adjustment sliders, each in its normal and its automatic-value look.
  for (const char* track : {"yellowblue", "greenmagenta", "blackwhite", "whiteblack", "blacks", "contrast", "cyanred",
                            "magentagreen", "saturation", "temperature"})
    for (const QString& name : {QStringLiteral("slider_%1_medium"), QStringLiteral("slider_A_%1_medium")})
      EXPECT_NE(skin.FindControl<TspDataSkinSlider>(name.arg(QLatin1String(track))), nullptr) << track;
}

TEST(BuiltInSkin, HasTheFormHintAndMenuSectionsAndNoShadowEntries) {
  const TspSkinData& skin = BuiltIn();
  TspSkinFormData form;
  TspSkinPopupMenuData menu;
  // Unlike the form and menu objects, this general label class is told which section to read.
  TspDataSkinLabelControl hint(SkinSections::kHint);
  // The list type is spelled out because the three pointers have different types and no common one
  // could be deduced.
  for (TspDataSkinControl* section : std::initializer_list<TspDataSkinControl*>{&form, &menu, &hint}) {
    ASSERT_TRUE(SkinSections::Read(&skin, *section)) << section->IDName.toStdString();
    EXPECT_FALSE(section->SkinRect.IsEmpty()) << section->IDName.toStdString();
  }
  // These fields are filled by the Read calls in the loop above, so the checks must stay after it.
  EXPECT_FALSE(form.CloseButtonRect.IsEmpty());
  EXPECT_GT(form.CaptionHeight, 0);
  EXPECT_GT(menu.ItemHeight, 0);
  // No form of the program shows a shadow: the skin has no entry for one.
  EXPECT_EQ(skin.FindControl(QStringLiteral("FormShadow")), nullptr);
  EXPECT_EQ(skin.FindControl(QStringLiteral("FormNoShadow")), nullptr);
}
