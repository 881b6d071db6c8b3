/*
 * Builds sample pages for the tree view, the tree combo box and the image list view, with all
 * icons and pictures drawn in memory. TreePages returns them skinned for interactive use, while
 * WriteTreeScreenshots builds its own set for each look and saves it. FillPictures supplies the
 * same nodes to the tree and the combo box, and the fixed item numbers used afterwards depend on
 * its layout of four pictures per folder. The icon order in Icons must likewise match the image
 * indexes FillPictures assigns.
 */
#include "TreePages.h"

#include "controls/TSkinData.h"
#include "controls/files/TJIXExtTreeView.h"
#include "controls/files/TJIXImageListView.h"
#include "controls/files/TJIXPopupTreeView.h"
#include "controls/files/TJIXTreeComboBox.h"
#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinnable.h"

#include <QApplication>
#include <QPainter>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// Small folder and picture icons drawn here, so the pages need no files.
TspPNGImageList* Icons(QObject* owner) {
  auto* list = new TspPNGImageList(owner);
  list->SetSize(16, 16);
  const QColor colours[] = {QColor(230, 180, 60), QColor(90, 140, 210), QColor(120, 180, 90)};
  // Index 0 is the folder shape; 1 and 2 are the same picture shape in two colours. FillPictures
  // relies on this order.
  for (int i = 0; i < 3; ++i) {
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setPen(colours[i].darker(150));
    p.setBrush(colours[i]);
    if (i == 0) {
      p.drawRect(1, 4, 13, 10);
      p.drawRect(1, 2, 6, 2);
    } else {
      p.drawRect(2, 1, 11, 13);
      p.setBrush(Qt::white);
      p.drawEllipse(5, 5, 5, 5);
    }
    // The painter must be finished with the icon before it is handed to the list and goes out of
    // scope.
    p.end();
    list->Add(icon);
  }
  return list;
}

// Holidays and scans with their pictures, sizes and kinds.
void FillPictures(TJIXExtTreeViewNodes* items, bool withCells) {
  items->BeginUpdate();
  const char* folders[] = {"Holidays 2024", "Family", "Scans", "Panoramas"};
  // n runs on across the folders, from 0 to 15, so the names do not repeat: IMG_4100 up to
  // IMG_4205.
  int n = 0;
  for (const char* folder : folders) {
    TJIXExtTreeViewNode* f = items->AddChild(nullptr, folder);
    f->SetImageIndex(0);
    f->SetSelectedIndex(0);
    if (withCells) {
      // Sub-items fill the columns after the name in order, so the empty size is needed to put
      // "Folder" under Kind.
      f->SubItems().Add("");
      f->SubItems().Add("Folder");
    }
    for (int i = 0; i < 4; ++i, ++n) {
      TJIXExtTreeViewNode* p = items->AddChild(f, QString("IMG_%1.jpg").arg(4100 + n * 7));
      p->SetImageIndex(1 + n % 2);
      p->SetSelectedIndex(1 + n % 2);
      if (withCells) {
        // Sizes are made up from n, with the fraction padded to two digits: n = 3 gives "4.39 Mb"
        // and n = 8 gives "4.04 Mb".
        p->SubItems().Add(QString("%1.%2 Mb").arg(1 + n % 5).arg(n * 13 % 100, 2, 10, QLatin1Char('0')));
        p->SubItems().Add(n % 3 ? "JPEG picture" : "Camera RAW picture with a long kind name");
      }
    }
  }
  items->EndUpdate();
}

std::unique_ptr<TJIXExtTreeView> TreePage() {
  auto tree = std::make_unique<TJIXExtTreeView>();
  tree->setWindowTitle("Tree view");
  tree->resize(460, 300);
  tree->SetImages(Icons(tree.get()));
  tree->SetShowCheckBoxes(true);
  tree->SetShowGrid(true);
  tree->SetReadOnly(false);
  tree->SetMultiSelect(true);
  // Section 0 is set up without being added; the two AddSection calls supply sections 1 and 2.
  tree->SetSectionText(0, "Name");
  tree->SetSectionWidth(0, 210);
  tree->AddSection("Size");
  tree->SetSectionWidth(1, 70);
  tree->SetSectionTextAlign(1, taRightJustify);
  tree->AddSection("Kind");
  tree->SetSectionWidth(2, 150);
  FillPictures(tree->Items(), true);
  auto* items = tree->Items();
  // Each folder takes five places, itself and four pictures, so folders stand at 0, 5, 10 and 15.
  // Item 10 is "Scans", items 2 to 4 are holiday pictures and item 11 is the first scan. Changing
  // FillPictures shifts these numbers.
  items->GetItem(0)->Expand(false);
  items->GetItem(10)->Expand(false);
  items->GetItem(2)->SetChecked(csChecked);
  items->GetItem(3)->SetChecked(csChecked);
  items->GetItem(10)->SetChecked(csChecked);
  items->GetItem(4)->SetSelected(true);
  items->GetItem(11)->SetUseBGColor(true);
  items->GetItem(11)->SetBGColor(0xD0F0FF);
  tree->DragMode = TTreeDragMode::dmAutomatic;
  // Accepts only drags that start in this tree and hover over an unselected node. The null test
  // has to come before Selected(), as there may be no node under the pointer.
  tree->OnDragOver = [](QObject* self, QObject* source, int, int, TTreeDragState, TJIXExtTreeViewNode* node, bool& accept) {
    accept = source == self && node && !node->Selected();
  };
  tree->OnDragDrop = [](QObject* self, QObject*, int, int, TJIXExtTreeViewNode* node) {
    auto* t = static_cast<TJIXExtTreeView*>(self);
    // The target becomes the new parent; with nothing selected the drop does nothing.
    if (TJIXExtTreeViewNode* moved = t->GetSelected()) moved->MoveTo(node, naAddChild);
  };
  return tree;
}

// The pointer handed out through comboOut belongs to the returned page and is valid only as long
// as that page lives.
std::unique_ptr<QWidget> ComboPage(TJIXTreeComboBox** comboOut) {
  auto page = std::make_unique<QWidget>();
  page->setWindowTitle("Tree combo box");
  page->resize(320, 60);
  auto* layout = new QVBoxLayout(page.get());
  auto* combo = new TJIXTreeComboBox(page.get());
  combo->setFixedHeight(22);
  combo->SetNoSelectString("Choose a picture...");
  combo->SetImages(Icons(combo));
  layout->addWidget(combo);
  layout->addStretch();
  FillPictures(combo->GetItems(), false);
  // Item 5 is the "Family" folder and item 7 its second picture, IMG_4135, so the selected node
  // lies in an expanded branch.
  combo->GetItems()->GetItem(5)->Expand(false);
  combo->GetTreeView()->SetSelected(combo->GetItems()->GetItem(7));
  *comboOut = combo;
  return page;
}

// Thirty generated pictures of many shapes, with captions.
std::unique_ptr<TJIXImageListView> ImageListPage() {
  auto view = std::make_unique<TJIXImageListView>();
  view->setWindowTitle("Image list view");
  view->resize(620, 420);
  view->SetItemWidth(100);
  view->SetItemHeight(96);
  view->CanMoveItem = true;
  const QSize shapes[] = {{640, 480}, {480, 640}, {900, 300}, {300, 300}, {40, 30}, {1024, 576}};
  for (int i = 0; i < 30; ++i) {
    QImage picture(shapes[i % 6], QImage::Format_RGB32);
    QPainter p(&picture);
    QLinearGradient gradient(0, 0, picture.width(), picture.height());
    gradient.setColorAt(0, QColor::fromHsv((i * 29) % 360, 150, 235));
    gradient.setColorAt(1, QColor::fromHsv((i * 29 + 140) % 360, 200, 110));
    p.fillRect(picture.rect(), gradient);
    p.end();
    // Every third caption is kept whole, the others are cut to 11 characters: i = 0 gives "Picture
    // 1 with a long caption", i = 1 gives "Picture 2 w".
    view->AddImage(picture, QString("Picture %1 with a long caption").arg(i + 1).left(i % 3 ? 11 : 40));
  }
  view->Items(1)->SetSelected(true);
  view->Items(2)->Hot = true;
  return view;
}

bool Save(const QImage& image, const QDir& dir, const QString& name) {
  const QString file = dir.filePath(QStringLiteral("files-%1.png").arg(name));
  if (image.save(file)) return true;
  QTextStream(stderr) << "cannot write " << file << "\n";
  return false;
}

}  // namespace

std::vector<std::unique_ptr<QWidget>> TreePages(TSkinData& skin) {
  std::vector<std::unique_ptr<QWidget>> pages;
  pages.push_back(TreePage());
  TJIXTreeComboBox* combo = nullptr;
  pages.push_back(ComboPage(&combo));
  pages.push_back(ImageListPage());
  for (auto& page : pages) TspSkinnable::SetSkinDataOfTree(page.get(), skin.GlobalSkinData);
  return pages;
}

bool WriteTreeScreenshots(const QDir& dir, TSkinData& skin) {
  bool ok = true;
  // The pages are built anew for each look, so the plain pass starts from controls that never
  // received skin data.
  for (bool skinned : {true, false}) {
    const QString look = skinned ? "skin" : "plain";
    auto tree = TreePage();
    if (skinned) TspSkinnable::SetSkinDataOfTree(tree.get(), skin.GlobalSkinData);
    tree->show();
    QApplication::processEvents();
    // &= still evaluates the right side after a failure, so one unwritable file does not stop the
    // remaining pictures.
    ok &= Save(tree->grab().toImage(), dir, "tree-" + look);

    TJIXTreeComboBox* combo = nullptr;
    auto page = ComboPage(&combo);
    if (skinned) TspSkinnable::SetSkinDataOfTree(page.get(), skin.GlobalSkinData);
    page->show();
    QApplication::processEvents();
    combo->SetSelected(combo->GetItems()->GetItem(7));
    // The page is already shown and its events processed, so the combo box has its final geometry
    // when the list drops down.
    combo->DropDown();
    QApplication::processEvents();
    // The popup is a window of its own: put the two pictures together as they stand on the screen.
    const QImage face = page->grab().toImage();
    const QImage popup = combo->Popup()->grab().toImage();
    // The summed heights always leave room for the popup, which starts at the combo's bottom edge
    // and covers the empty rest of the page. The combo is a direct child of the page, so its x and
    // y are already page coordinates.
    QImage both(std::max(face.width(), popup.width()), face.height() + popup.height(), QImage::Format_ARGB32);
    both.fill(Qt::white);
    QPainter p(&both);
    p.drawImage(0, 0, face);
    p.drawImage(combo->x(), combo->y() + combo->height(), popup);
    p.end();
    ok &= Save(both, dir, "treecombo-" + look);
    // The popup is closed before the page that holds the combo is destroyed at the end of the
    // pass.
    combo->CloseUp();

    auto images = ImageListPage();
    if (skinned) TspSkinnable::SetSkinDataOfTree(images.get(), skin.GlobalSkinData);
    images->show();
    QApplication::processEvents();
    ok &= Save(images->grab().toImage(), dir, "imagelist-" + look);
  }
  return ok;
}
