/*
 * Checks that the file controls can be found by class name in a component registry and created
 * from there. Registration puts each name with its factory on a page, and Create looks the name up
 * and builds the object under the given parent. The second test covers the registry's own rules
 * with a dummy factory.
 */
#include "controls/files/FilesComponents.h"
#include "controls/files/TJIXListViewer.h"
#include "controls/files/TJIXThumbnailBrowser.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(FilesComponents, TheControlsAreOnTheLibraryPageAndCanBeMade) {
  ComponentRegistry registry;
  RegisterFilesComponents(registry);
  RegisterFilesComponents(registry);  // a second registration changes nothing
  EXPECT_EQ(registry.Pages(), QStringList({"JIXComponents"}));
  const QStringList classes = registry.Classes("JIXComponents");
  EXPECT_EQ(classes.count("TJIXListViewer"), 1);
  EXPECT_EQ(classes.count("TJIXThumbnailBrowser"), 1);
  for (const char* name : {"TJIXExtTreeView", "TJIXTreeComboBox", "TJIXImageListView", "TJIXShellChangeNotify",
                           "TJIXDirectoryComboBox", "TJIXDiskInfo", "TJIXDiskInfoView", "TJIXFileNameEdit"}) {
    EXPECT_EQ(classes.count(name), 1) << name;
  }

  // The created controls become children of this widget, which deletes them at the end of the
  // test.
  QWidget parent;
  QObject* browser = registry.Create("TJIXThumbnailBrowser", &parent);
  EXPECT_NE(dynamic_cast<TJIXThumbnailBrowser*>(browser), nullptr);
  EXPECT_EQ(browser->parent(), &parent);
  EXPECT_NE(dynamic_cast<TJIXListViewer*>(registry.Create("TJIXListViewer", &parent)), nullptr);
  // Going through the registry's own list also covers classes added to the page later.
  for (const QString& name : classes) {
    EXPECT_NE(registry.Create(name, &parent), nullptr) << name.toStdString();
  }
  EXPECT_EQ(registry.Create("TJIXNoSuchControl", &parent), nullptr);
}

TEST(ComponentRegistryRules, ClassNamesAreUniqueAcrossPagesAndKeepTheirOrder) {
  ComponentRegistry registry;
  // This factory only has to be non-null: the test never creates anything.
  auto make = [](QWidget* parent) -> QObject* { return new QWidget(parent); };
  EXPECT_TRUE(registry.RegisterComponent("B", "TSecond", make));
  EXPECT_TRUE(registry.RegisterComponent("A", "TFirst", make));
  EXPECT_TRUE(registry.RegisterComponent("B", "TThird", make));
  EXPECT_FALSE(registry.RegisterComponent("A", "TSecond", make));  // taken on page B
  EXPECT_FALSE(registry.RegisterComponent("A", "", make));
  EXPECT_FALSE(registry.RegisterComponent("A", "TNoFactory", nullptr));
  // Pages appear in order of first registration, not alphabetically, so B stays ahead of A.
  EXPECT_EQ(registry.Pages(), QStringList({"B", "A"}));
  EXPECT_EQ(registry.Classes("B"), QStringList({"TSecond", "TThird"}));
  EXPECT_EQ(registry.PageOf("TSecond"), "B");
  // A rejected registration must leave no trace of the name.
  EXPECT_FALSE(registry.Contains("TNoFactory"));
}

}  // namespace
