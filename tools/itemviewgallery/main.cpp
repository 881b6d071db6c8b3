// vek_itemviewgallery [--count N] [--screenshots <folder>]
// A thumbnail grid, a filmstrip, a list in groups of a hundred with expand buttons and a details list with
// resizable columns, over N generated pictures (3000 by default), sharing one selection, drawn by the standard
// list painter from the built-in skin. Scroll, select with the mouse and the keys, drag items between the views,
// collapse groups, drag the column dividers. With --screenshots it writes "grid.png", "filmstrip.png",
// "groupedlist.png" and "details.png" into the folder and quits.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPainter>
#include <QSplitter>
#include <QTextStream>
#include <memory>
#include <tuple>
#include <vector>

#include "controls/TSkinData.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/OxbGraphicContainer.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/OxbStandardGroupHeaderView.h"
#include "itemviews/OxbStandardGroups.h"
#include "itemviews/OxbStandardList.h"
#include "itemviews/layouts/OxbColumn.h"
#include "itemviews/layouts/OxbColumns.h"
#include "itemviews/layouts/OxbLineView.h"
#include "itemviews/layouts/OxbStackView.h"
#include "itemviews/layouts/OxbStandardListItemView.h"
#include "itemviews/layouts/OxbWrappedLineView.h"

namespace {

// Spreads the colours by stepping the hue 37 degrees and wrapping at 360, so index 10 gives 370 %
// 360 = 10; as 37 and 360 share no factor, 360 pictures in a row get different hues. The caller
// receives the container with a reference of its own and must give it up with Release, as Fill
// does.
OxbGraphicContainer* MakePicture(int index) {
  QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor::fromHsv((index * 37) % 360, 120, 220));
  QPainter painter(&image);
  painter.setPen(Qt::black);
  painter.drawText(image.rect(), Qt::AlignCenter, QString::number(index));
  auto* holder = new OxbBitmapContainer;
  holder->Bitmap().Assign(image);
  return holder;
}

// Hands the new items over to the collection, which AllowItemsDestroying lets delete them, so
// nothing here frees an item. The additions sit between BeginUpdate and EndUpdate, and the two
// calls must stay paired. A count of zero or less leaves the collection empty.
void Fill(OxbStandardListCollection& collection, int count) {
  collection.AllowItemsDestroying = true;
  collection.BeginUpdate();
  for (int i = 0; i < count; ++i) {
    // Pads the number to four digits: 7 becomes "Picture 0007.jpg", while 12345 keeps its five
    // digits.
    auto* item = new OxbStandardListItem(QStringLiteral("Picture %1.jpg").arg(i, 4, 10, QLatin1Char('0')));
    item->SetHint(QStringLiteral("Generated picture number %1").arg(i));
    // The order matches the Number and Colour columns that main adds after Name. The hue formula
    // repeats the one in MakePicture, so change both together or the text will name a different
    // colour from the picture.
    item->SetSubItems({QString::number(i), QColor::fromHsv((i * 37) % 360, 120, 220).name()});
    OxbGraphicContainer* picture = MakePicture(i);
    item->SetGraphicContainer(picture);
    // Gives up the reference from MakePicture, and so must come after the item has been handed the
    // picture.
    picture->Release();
    collection.Add(item);
  }
  collection.EndUpdate();
}

// Groups of a hundred pictures each, captioned by their range.
std::vector<std::unique_ptr<OxbStandardGroup>> MakeGroups(OxbStandardListCollection& collection) {
  // The vector owns the groups, while the collection's list is given bare pointers. The caller
  // must therefore keep the vector for as long as the list is in use, and clear the list first.
  std::vector<std::unique_ptr<OxbStandardGroup>> groups;
  OxbStandardGroups* list = collection.StandardGroups();
  for (int first = 0; first < collection.GetCount(); first += 100) {
    auto group = std::make_unique<OxbStandardGroup>(list);
    // The last group may be short: with 250 items and first at 200, min(250, 300) - 1 gives 249,
    // so it holds 50 pictures.
    const int last = std::min(collection.GetCount(), first + 100) - 1;
    group->SetCaption(QStringLiteral("Pictures %1 to %2").arg(first).arg(last));
    for (int i = first; i <= last; ++i) group->Add(collection.GetItem(i));
    list->Add(group.get());
    groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace

// Locals die in reverse order of declaration, so the views and painters go before the window and
// its containers, and the groups go before the collection. The clean-up at the end exists because
// of that order.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({"count", "Number of generated pictures.", "N", "3000"});
  parser.addOption({"screenshots", "Write the views into a folder and quit.", "folder"});
  parser.process(app);

  TSkinData skin;
  OxbStandardListCollection collection;
  // toInt gives 0 for text that is not a number, so a bad --count opens an empty gallery.
  Fill(collection, parser.value("count").toInt());

  // Must follow Fill, because the groups are cut from the items already in the collection.
  auto groups = MakeGroups(collection);

  QSplitter window(Qt::Vertical);
  window.setWindowTitle(QStringLiteral("Item views"));
  auto* gridContainer = new OxbContainer(&window);
  auto* stripContainer = new OxbContainer(&window);
  auto* lists = new QSplitter(Qt::Horizontal, &window);
  auto* groupedContainer = new OxbContainer(lists);
  auto* detailsContainer = new OxbContainer(lists);
  // Qt::StrongFocus accepts focus by Tab and by click, so the keys can reach whichever view the
  // user picked.
  for (OxbContainer* container : {gridContainer, stripContainer, groupedContainer, detailsContainer})
    container->setFocusPolicy(Qt::StrongFocus);

  OxbWrappedLineView grid;
  grid.SetItemWidth(150);
  grid.SetItemHeight(150);
  grid.SetItemSpacing(1);
  grid.SetLineSpacing(1);
  grid.SetAutoSizeRange(30);
  grid.SetAutoSizeKind(OxbWrappedLineView::askResizeItemsProportional);
  grid.SetAllowShowDragInfo(true);
  OxbStandardListItemView gridPainter;
  gridPainter.SetLayout(OxbStandardListItemView::lThumbText);
  gridPainter.SetThumbAlignment(OxbStandardListItemView::taThumbTop);
  gridPainter.SetThumbSize(-80);
  gridPainter.SetCaptionAlignment(OxbStandardListItemView::taCenter);

  OxbLineView strip;
  strip.SetItemWidth(90);
  strip.SetItemHeight(90);
  strip.SetItemSpacing(2);
  strip.SetSkinPrefix(QStringLiteral("ThumbnailsLine"));
  OxbStandardListItemView stripPainter;
  stripPainter.SetLayout(OxbStandardListItemView::lThumb);

  OxbStackView grouped;
  grouped.SetItemHeight(24);
  grouped.SetLineSpacing(1);
  grouped.SetItemsOffsets({5, 5, 5, 5});
  grouped.SetShowInGroups(true);
  OxbStandardGroupHeaderView groupHeader;
  groupHeader.SetSkinDataName(QStringLiteral("KaCollections"));
  grouped.SetGroupHeaderView(&groupHeader);
  OxbStandardListItemView groupedPainter;
  groupedPainter.SetLayout(OxbStandardListItemView::lThumbText);
  groupedPainter.SetThumbSize(32);

  OxbStackView details;
  details.SetItemHeight(20);
  details.SetLineSpacing(0);
  details.SetUseColumns(true);
  details.SetShowColumnHeader(true);
  OxbColumns* columns = details.GetColumns();
  columns->AllowColumnsDestroying = true;
  // The tuples must all deduce to one type, here const char*, int and the alignment; writing a
  // width as 220.0 would stop the list from compiling.
  for (auto [caption, width, alignment] : {std::tuple{"Name", 220, taLeftJustify}, std::tuple{"Number", 80, taRightJustify},
                                           std::tuple{"Colour", 100, taCenter}}) {
    auto* column = new OxbColumn(QString::fromLatin1(caption));
    column->SetWidth(width);
    column->SetAlignment(alignment);
    column->SetMargin(4);
    columns->Add(column);
  }
  // A click on the sorted column turns the direction round; a click on another column moves the
  // sort there and leaves the direction as it was.
  columns->OnClick = [columns](QObject*, int index) {
    if (index == columns->SortedColumn()) columns->SetForwardSort(!columns->ForwardSort());
    else columns->SetSortedColumn(index);
  };
  OxbStandardListItemView detailsPainter;
  detailsPainter.SetLayout(OxbStandardListItemView::lColumns);
  detailsPainter.SetThumbSize(24);

  using Page = std::tuple<OxbContainer*, OxbView*, OxbItemView*>;
  // Page holds base-class pointers, which lets three kinds of view go through one loop. The
  // painters differ in layout and thumbnail size but share the skin names set here.
  for (auto [container, view, painter] : {Page{gridContainer, &grid, &gridPainter}, Page{stripContainer, &strip, &stripPainter},
                                          Page{groupedContainer, &grouped, &groupedPainter},
                                          Page{detailsContainer, &details, &detailsPainter}}) {
    container->SetView(view);
    container->SetItemView(painter);
    view->SetSkinDataName(QStringLiteral("KaCollections"));
    painter->SetSkinDataName(QStringLiteral("KaCollections"));
    painter->SetSkinPrefix(QStringLiteral("Thumbnails"));
    container->SetSkinData(skin.GlobalSkinData);
    container->SetCollection(&collection);
    view->GetSelectedItems()->SetGlobal(true);
    container->OnDragOver = [](QObject*, QObject*, int, int, TDragState, bool& accept) { accept = true; };
  }
  // Comes before the two Select calls of the screenshot branch, which need items 2 and 3 selected
  // together.
  collection.GetSelectedItems()->SetMultiSelect(true);
  // The widgets are already children of the splitter, and addWidget moves each to the end, which
  // fixes the order as grid, strip, lists. The three sizes below follow that order and add up to
  // the window height: 500 + 140 + 360 = 1000.
  window.addWidget(gridContainer);
  window.addWidget(stripContainer);
  window.addWidget(lists);
  window.resize(1100, 1000);
  window.setSizes({500, 140, 360});
  window.show();

  int result = 0;
  if (parser.isSet("screenshots")) {
    const QDir dir(parser.value("screenshots"));
    QDir().mkpath(dir.path());
    collection.GetSelectedItems()->Select(2);
    collection.GetSelectedItems()->Select(3);
    // Lets the pending show, layout and selection events run before the widgets are grabbed.
    QApplication::processEvents();
    QTextStream out(stdout);
    for (auto [name, widget] : {std::pair{"grid.png", static_cast<QWidget*>(gridContainer)},
                                std::pair{"filmstrip.png", static_cast<QWidget*>(stripContainer)},
                                std::pair{"groupedlist.png", static_cast<QWidget*>(groupedContainer)},
                                std::pair{"details.png", static_cast<QWidget*>(detailsContainer)}}) {
      const bool saved = widget->grab().save(dir.filePath(name));
      out << (saved ? "wrote " : "cannot write ") << dir.filePath(name) << "\n";
      // One failed save makes the exit code 1, and a later success does not reset it.
      result = saved ? result : 1;
    }
  } else {
    result = app.exec();
  }
  // Unhooks the containers while the views, painters and collection still exist; the containers
  // outlive the first two and would otherwise keep pointers to destroyed objects.
  for (OxbContainer* container : {gridContainer, stripContainer, groupedContainer, detailsContainer}) {
    container->SetCollection(nullptr);
    container->SetItemView(nullptr);
    container->SetView(nullptr);
  }
  // The list holds bare pointers into the groups vector, which is destroyed before the collection.
  collection.StandardGroups()->Clear();
  columns->Clear();  // the set leaves its columns to their maker; with AllowColumnsDestroying this deletes them
  return result;
}
