#pragma once

#include <QHeaderView>

#include "platform/skin/TspSkinnable.h"

// The pack's header control: a QHeaderView whose sections are drawn from a button entry ("resizebutton" by
// default; list views give it their "headerskin"): normal, hot under the mouse and down while pressed, with the
// entry's text colours and a sort arrow on the sorted column. Resizing, moving and clicking sections are Qt's;
// OnSectionClick follows a click on a section.
class TspSkinHeaderControl : public QHeaderView, public TspSkinnable {
  Q_OBJECT
 public:
  using TSectionEvent = std::function<void(QObject* Sender, int Section)>;

  explicit TspSkinHeaderControl(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

  void ChangeSkinData() override;
  QSize sizeHint() const override;

  TSectionEvent OnSectionClick;

 protected:
  bool event(QEvent* event) override;
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  bool viewportEvent(QEvent* event) override;
};
