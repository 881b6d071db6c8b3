#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;
class TspSkinData;

// The gallery's pages: each fills a widget with every skinned widget of one kind, in the states worth seeing
// (normal, focused, checked, disabled, rolled up, ...). The same pages serve the skinned and the default look.
namespace GalleryPages {

struct Page {
  QString Name;
  QString Title;
  std::function<void(QWidget* page)> Build;
};

QList<Page> All();

// The windows that pop up (hint window, popup menu, colour dialog, a skinned dialog) for the screenshot mode:
// each is built for the given skin, shown, and handed to `take` before it closes.
void ShowPopups(TspSkinData* skin, const std::function<void(const QString& name, QWidget* window)>& take);

}  // namespace GalleryPages
