#pragma once

// What the thumbnail cells of the browsed folder show, for the window's tests.

#include "SavingFormHost.h"
#include "itemviews/OxbGraphicContainer.h"
#include "itemviews/TGraphic.h"
#include "itemviews/layouts/OxbPhotoFileCollection.h"
#include "itemviews/layouts/OxbPhotoFileItem.h"

#include <QFileInfo>
#include <QImage>

inline OxbPhotoFileItem* ItemOf(const SavingFormHost& host, const QString& path) {
  OxbPhotoFileCollection* photos = host.form->MainFileCollection;
  const int index = photos->IndexOf(QFileInfo(path).fileName());
  return index >= 0 ? dynamic_cast<OxbPhotoFileItem*>(photos->GetItem(index)) : nullptr;
}

inline double MeanGrey(const QImage& image) {
  double sum = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) sum += qGray(image.pixel(x, y));
  return sum / (double(image.width()) * image.height());
}

inline double MeanGrey(const QString& path) { return MeanGrey(QImage(path)); }

// The mean grey of the picture a cell shows; -1 while it shows none.
inline double CellGrey(OxbPhotoFileItem* item) {
  TGraphic* graphic = item && item->GraphicContainer() ? item->GraphicContainer()->GetGraphic() : nullptr;
  if (const auto* gdiplus = dynamic_cast<TGdiplusGraphic*>(graphic); gdiplus && gdiplus->GdiplusBitmap())
    return MeanGrey(*gdiplus->GdiplusBitmap());
  if (const auto* bitmap = dynamic_cast<TBitmapGraphic*>(graphic)) return MeanGrey(bitmap->Image());
  return -1;
}
