// vek_itemviewgallery [--count N] [--screenshots <folder>]
// A thumbnail grid and a filmstrip over N generated pictures (3000 by default), sharing one selection, drawn by
// the standard list painter from the built-in skin. Scroll, select with the mouse and the keys, drag items
// between the two views. With --screenshots it writes "grid.png" and "filmstrip.png" into the folder and quits.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPainter>
#include <QSplitter>
#include <QTextStream>

#include "controls/TSkinData.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/OxbGraphicContainer.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/OxbStandardList.h"
#include "itemviews/layouts/OxbLineView.h"
#include "itemviews/layouts/OxbStandardListItemView.h"
#include "itemviews/layouts/OxbWrappedLineView.h"

namespace {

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

void Fill(OxbStandardListCollection& collection, int count) {
  collection.AllowItemsDestroying = true;
  collection.BeginUpdate();
  for (int i = 0; i < count; ++i) {
    auto* item = new OxbStandardListItem(QStringLiteral("Picture %1.jpg").arg(i, 4, 10, QLatin1Char('0')));
    item->SetHint(QStringLiteral("Generated picture number %1").arg(i));
    OxbGraphicContainer* picture = MakePicture(i);
    item->SetGraphicContainer(picture);
    picture->Release();
    collection.Add(item);
  }
  collection.EndUpdate();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({"count", "Number of generated pictures.", "N", "3000"});
  parser.addOption({"screenshots", "Write the views into a folder and quit.", "folder"});
  parser.process(app);

  TSkinData skin;
  OxbStandardListCollection collection;
  Fill(collection, parser.value("count").toInt());

  QSplitter window(Qt::Vertical);
  window.setWindowTitle(QStringLiteral("Item views"));
  auto* gridContainer = new OxbContainer(&window);
  auto* stripContainer = new OxbContainer(&window);
  gridContainer->setFocusPolicy(Qt::StrongFocus);
  stripContainer->setFocusPolicy(Qt::StrongFocus);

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

  for (auto [container, view, painter] : {std::tuple<OxbContainer*, OxbView*, OxbItemView*>{gridContainer, &grid, &gridPainter},
                                          std::tuple<OxbContainer*, OxbView*, OxbItemView*>{stripContainer, &strip, &stripPainter}}) {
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
  collection.GetSelectedItems()->SetMultiSelect(true);
  window.addWidget(gridContainer);
  window.addWidget(stripContainer);
  window.resize(1100, 800);
  window.setSizes({620, 140});
  window.show();

  int result = 0;
  if (parser.isSet("screenshots")) {
    const QDir dir(parser.value("screenshots"));
    QDir().mkpath(dir.path());
    collection.GetSelectedItems()->Select(2);
    collection.GetSelectedItems()->Select(3);
    QApplication::processEvents();
    QTextStream out(stdout);
    for (auto [name, widget] : {std::pair{"grid.png", static_cast<QWidget*>(gridContainer)},
                                std::pair{"filmstrip.png", static_cast<QWidget*>(stripContainer)}}) {
      const bool saved = widget->grab().save(dir.filePath(name));
      out << (saved ? "wrote " : "cannot write ") << dir.filePath(name) << "\n";
      result = saved ? result : 1;
    }
  } else {
    result = app.exec();
  }
  for (OxbContainer* container : {gridContainer, stripContainer}) {
    container->SetCollection(nullptr);
    container->SetItemView(nullptr);
    container->SetView(nullptr);
  }
  return result;
}
