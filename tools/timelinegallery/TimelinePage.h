#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace GalleryPages {

struct Page {
  QString Name;
  QString Title;
  std::function<void(QWidget* page)> Build;
};

// The timeline kit's rows: a group with two track rows, clips with fades and envelopes of every kind, and
// markers, editable with the mouse.
Page TimelinePage();

}  // namespace GalleryPages
