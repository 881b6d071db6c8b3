#pragma once

#include <QSplitter>

#include "platform/skin/TspSkinTypes.h"
#include "platform/skin/TspSkinnable.h"

class TspDataSkinSplitterControl;

// The pack's splitter: a QSplitter whose handles are drawn from a splitter entry ("vsplitter" for a bar between
// side-by-side panes, "hsplitter" for one between stacked panes): the entry's face along the bar with its gripper
// in the middle, or a plain bar without an entry. Dragging a handle resizes the panes on both sides, live with
// ResizeStyle rsUpdate, on release with the others (a line shows the new place meanwhile). No pane gets smaller
// than MinSize by dragging; with AutoSnap a pane dragged below it snaps shut instead, and dragging the handle out
// again reopens it. OnMoved follows every move.
class TspSkinSplitter : public QSplitter, public TspSkinnable {
  Q_OBJECT
 public:
  explicit TspSkinSplitter(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

  TResizeStyle ResizeStyle() const { return m_resizeStyle; }
  void SetResizeStyle(TResizeStyle value);
  bool AutoSnap() const { return m_autoSnap; }
  void SetAutoSnap(bool value);
  int MinSize() const { return m_minSize; }
  void SetMinSize(int value) { m_minSize = qMax(0, value); }
  bool Beveled() const { return m_beveled; }
  void SetBeveled(bool value);
  void SetOrientation(Qt::Orientation value);

  void ChangeSkinData() override;

  // Where handle `index` may move to, after MinSize and AutoSnap.
  int AllowedPosition(int index, int requested) const;
  // Draws one handle (called by the handles).
  void PaintHandle(QPainter& painter, const QRect& rect, bool hot) const;
  // The line that shows where a closed resize will put the handle; -1 hides it.
  void ShowMoveLine(int position) { setRubberBand(position); }

  TNotifyEvent OnMoved;

 protected:
  QSplitterHandle* createHandle() override;
  bool event(QEvent* event) override;

 private:
  const TspDataSkinSplitterControl* SplitterEntry() const;
  void RepaintHandles();

  TResizeStyle m_resizeStyle = rsPattern;
  bool m_autoSnap = true;
  int m_minSize = 30;
  bool m_beveled = false;
};
