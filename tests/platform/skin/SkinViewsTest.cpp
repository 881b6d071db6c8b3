/*
 * Checks the skinned tree and list views: their events, their selection and the colours they take
 * from the skin. The tree asks its owner before a node opens or closes, and an owner can use that
 * moment to add the children. The list shows one model through different Qt views, so the
 * selection has to survive a change of style. The skin is passed on to inner parts, such as the
 * tree's scroll bar and the list's header.
 */
#include <QListView>
#include <QTest>
#include <QTreeView>

#include "SkinWidgetTestSupport.h"
#include "platform/skin/TspSkinHeaderControl.h"
#include "platform/skin/TspSkinListView.h"
#include "platform/skin/TspSkinScrollBar.h"
#include "platform/skin/TspSkinTreeView.h"

namespace {

FixtureSkin& Skin() {
  // Colour numbers keep red in the low byte: 255 is red, 65280 green and 16711680 blue. Cell 60
  // frames the tree and cell 61 the list, while headerskin names the separate entry that draws the
  // list's header.
  static FixtureSkin skin({QStringLiteral("treeview:treeview"), QStringLiteral("listview:listview"),
                           QStringLiteral("listheader:button"), QStringLiteral("vscrollbar:scrollbar")},
                          QStringLiteral("[treeview]\npictureindex=0\n") + FixtureSkin::CellKey("skinrect", 60) +
                              QStringLiteral("bgcolor=255\nfontcolor=65280\n[listview]\npictureindex=0\n") +
                              FixtureSkin::CellKey("skinrect", 61) +
                              QStringLiteral("bgcolor=16711680\nselectedcolor=65280\nselectedfontcolor=255\n"
                                             "headerskin=listheader\n[listheader]\npictureindex=0\n") +
                              FixtureSkin::NineSlice(62) + QStringLiteral("[vscrollbar]\npictureindex=0\n") +
                              FixtureSkin::NineSlice(63));
  return skin;
}

}  // namespace

TEST(SkinTreeView, ExpandingCanBeRefusedOrFillANodeOnDemand) {
  TspSkinTreeView tree;
  // The last argument gives the node an expand button although it has no children yet, so a costly
  // level can be read when it is first opened.
  QStandardItem* root = tree.AddItem(nullptr, QStringLiteral("Desktop"), true);
  EXPECT_TRUE(tree.Items()->hasChildren(root->index()));  // a button before any child exists
  bool allow = false;
  tree.OnExpanding = [&](QObject*, QStandardItem* node, bool& Allow) {
    Allow = allow;
    // The row count check keeps a second expansion from adding the same child again.
    if (allow && node->rowCount() == 0) tree.AddItem(node, QStringLiteral("Pictures"));
  };
  QStringList expanded;
  tree.OnExpanded = [&](QObject*, QStandardItem* node) { expanded << node->text(); };
  tree.SetExpanded(root, true);
  EXPECT_FALSE(tree.Expanded(root));
  allow = true;
  tree.SetExpanded(root, true);
  EXPECT_TRUE(tree.Expanded(root));
  EXPECT_EQ(root->rowCount(), 1);
  // The refused attempt is missing here: OnExpanded follows only an expansion that took place.
  EXPECT_EQ(expanded, QStringList({QStringLiteral("Desktop")}));
  bool allowCollapse = false;
  tree.OnCollapsing = [&](QObject*, QStandardItem*, bool& Allow) { Allow = allowCollapse; };
  tree.SetExpanded(root, false);
  EXPECT_TRUE(tree.Expanded(root));

  // A node that turns out empty loses its button.
  QStandardItem* empty = tree.AddItem(nullptr, QStringLiteral("/media/card"), true);
  tree.OnExpanding = nullptr;
  // Nobody adds a child now, so the attempt itself reveals that the node is empty.
  tree.SetExpanded(empty, true);
  EXPECT_FALSE(tree.Items()->hasChildren(empty->index()));
}

TEST(SkinTreeView, ReportsTheSelectedNodeAndTakesTheSkinsPage) {
  TspSkinTreeView tree;
  QStandardItem* a = tree.AddItem(nullptr, QStringLiteral("a"));
  QStandardItem* b = tree.AddItem(nullptr, QStringLiteral("b"));
  QStandardItem* selected = nullptr;
  tree.OnChange = [&](QObject*, QStandardItem* node) { selected = node; };
  tree.SetSelected(b);
  // Selecting a node from code raises OnChange too, unlike the tabbed controls, which stay silent
  // when code switches them.
  EXPECT_EQ(selected, b);
  EXPECT_EQ(tree.Selected(), b);
  tree.resize(120, 80);
  tree.show();
  tree.setFocus();
  QTest::keyClick(&tree, Qt::Key_Up);
  EXPECT_EQ(selected, a);

  tree.SetSkinData(&Skin().Skin);
  EXPECT_EQ(tree.palette().color(QPalette::Base), QColor(255, 0, 0));
  EXPECT_EQ(tree.palette().color(QPalette::Text), QColor(0, 255, 0));
  EXPECT_EQ(Pixel(tree, 0, 0), FixtureSkin::Cell(60));  // the frame
  auto* bar = qobject_cast<TspSkinScrollBar*>(tree.verticalScrollBar());
  ASSERT_NE(bar, nullptr);
  // The tree supplies its own skinned scroll bar and has to hand it the same skin.
  EXPECT_EQ(bar->SkinData(), &Skin().Skin);
}

TEST(SkinListView, AllStylesShareOneSelection) {
  TspSkinListView list;
  list.AddColumn(QStringLiteral("Name"), 120);
  list.AddColumn(QStringLiteral("Size"), 60);
  // The texts in the second argument fill the columns after the first, so item 2 has "2 MB" in
  // column 1.
  for (int i = 0; i < 5; ++i) list.AddItem(QStringLiteral("IMG_%1").arg(i), {QStringLiteral("%1 MB").arg(i)});
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.Items()->item(2, 1)->text(), QStringLiteral("2 MB"));
  QList<QPair<int, bool>> selections;
  int changes = 0;
  list.OnSelectItem = [&](QObject*, int item, bool selected) { selections.append({item, selected}); };
  list.OnChange = [&](QObject*) { ++changes; };
  list.SetItemIndex(2);
  EXPECT_EQ(list.ItemIndex(), 2);
  EXPECT_EQ(changes, 1);
  // Nothing was selected before, so there is one selecting event and no deselecting one.
  EXPECT_EQ(selections, (QList<QPair<int, bool>>{{2, true}}));
  list.SetViewStyle(vsReport);
  EXPECT_NE(qobject_cast<QTreeView*>(list.CurrentView()), nullptr);
  // The new view takes over the current item, and the key press below moves on from it, from 2 to
  // 3.
  EXPECT_EQ(list.ItemIndex(), 2);
  list.resize(300, 150);
  list.show();
  list.CurrentView()->setFocus();
  QTest::keyClick(list.CurrentView(), Qt::Key_Down);
  EXPECT_EQ(list.ItemIndex(), 3);
  list.SetViewStyle(vsList);
  EXPECT_NE(qobject_cast<QListView*>(list.CurrentView()), nullptr);
  EXPECT_EQ(list.SelectedItems(), QList<int>({3}));

  list.SetMultiSelect(true);
  list.SetItemIndex(0);
  QTest::keyClick(list.CurrentView(), Qt::Key_Down, Qt::ShiftModifier);
  // SetItemIndex(0) drops the earlier selection of item 3 and becomes the start from which
  // Shift+Down extends to item 1.
  EXPECT_EQ(list.SelectedItems(), QList<int>({0, 1}));
}

TEST(SkinListView, TheSkinGivesPageSelectionAndHeader) {
  TspSkinListView list;
  list.AddColumn(QStringLiteral("Name"));
  list.SetSkinData(&Skin().Skin);
  // The style changes after the skin is set, so the report view must receive the skin's colours as
  // well.
  list.SetViewStyle(vsReport);
  EXPECT_EQ(list.CurrentView()->palette().color(QPalette::Base), QColor(0, 0, 255));
  EXPECT_EQ(list.CurrentView()->palette().color(QPalette::Highlight), QColor(0, 255, 0));
  EXPECT_EQ(list.Header()->SkinDataName(), QStringLiteral("listheader"));
  list.resize(200, 100);
  // The corner belongs to the frame around the inner view, which the list paints itself from cell
  // 61.
  EXPECT_EQ(Pixel(list, 0, 0), FixtureSkin::Cell(61));
  int clicked = -1;
  list.OnColumnClick = [&](QObject*, int column) { clicked = column; };
  list.show();
  // The click goes to the header's viewport, because that is the widget on which a Qt header view
  // receives the mouse.
  QTest::mouseClick(list.Header()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
  EXPECT_EQ(clicked, 0);
}
