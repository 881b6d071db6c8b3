/*
 * Gives a QSplitter skinned handles and its own drag rules. A handle turns mouse movement into a
 * wanted position, has the splitter's AllowedPosition apply the size limits, and then either moves
 * the panes at once or keeps the position and shows a line until the button is released. For
 * painting, each handle passes its painter and hover state to the splitter's PaintHandle, which
 * looks up the skin entry and falls back to a plain panel.
 */
#include "platform/skin/TspSkinSplitter.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/SkinDrawing.h"
#include "platform/skin/TspDataSkinPackTypes.h"

namespace {

// The name describes the bar, not the arrangement: Qt::Horizontal puts panes side by side, so the
// bar between them is vertical.
QString DefaultName(Qt::Orientation orientation) {
  return orientation == Qt::Horizontal ? QStringLiteral("vsplitter") : QStringLiteral("hsplitter");
}

class SkinSplitterHandle : public QSplitterHandle {
 public:
  SkinSplitterHandle(Qt::Orientation orientation, TspSkinSplitter* splitter) : QSplitterHandle(orientation, splitter) {
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    static_cast<TspSkinSplitter*>(splitter())->PaintHandle(painter, rect(), underMouse());
  }
  bool event(QEvent* event) override {
    // The hover state is read from underMouse while painting, so entering and leaving must each
    // cause a repaint.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) update();
    return QSplitterHandle::event(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    // Remembers where inside the bar it was grabbed; without this offset the bar's leading edge
    // would jump to the mouse when a drag starts.
    if (event->button() == Qt::LeftButton) m_grab = Along(event->position().toPoint());
    QSplitterHandle::mousePressEvent(event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!(event->buttons() & Qt::LeftButton)) return;
    auto* owner = static_cast<TspSkinSplitter*>(splitter());
    const int index = owner->indexOf(this);
    // The handle itself moves during a live drag, so the position is measured in splitter
    // coordinates. With the bar grabbed at 2 and the mouse now at 120, the requested position is
    // 118.
    const QPoint inSplitter = mapTo(owner, event->position().toPoint());
    const int requested = Along(inSplitter) - m_grab;
    const int allowed = owner->AllowedPosition(index, requested);
    if (opaqueResize()) {
      moveSplitter(allowed);
    } else {
      m_pending = allowed;
      setRubberBand(allowed);
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Position 0 is a valid target (a first pane snapped shut), so -1 is the value that means no
    // move is pending, as after a press without a drag.
    if (event->button() == Qt::LeftButton && !opaqueResize() && m_pending >= 0) {
      setRubberBand(-1);
      moveSplitter(m_pending);
    }
    m_pending = -1;
  }

 private:
  // QSplitter::setRubberBand is protected, so the handle reaches it through the splitter's public
  // ShowMoveLine.
  void setRubberBand(int pos) { static_cast<TspSkinSplitter*>(splitter())->ShowMoveLine(pos); }
  int Along(const QPoint& p) const { return orientation() == Qt::Horizontal ? p.x() : p.y(); }

  int m_grab = 0;
  int m_pending = -1;
};

}  // namespace

TspSkinSplitter::TspSkinSplitter(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent), TspSkinnable(this, DefaultName(orientation)) {
  setHandleWidth(5);
  // This flag and the next must agree with the initial m_resizeStyle and m_autoSnap; later the
  // setters keep each pair together.
  setOpaqueResize(false);
  setChildrenCollapsible(true);
  connect(this, &QSplitter::splitterMoved, this, [this] { FireEvent(OnMoved, this); });
}

void TspSkinSplitter::SetResizeStyle(TResizeStyle value) {
  m_resizeStyle = value;
  setOpaqueResize(value == rsUpdate);
}

void TspSkinSplitter::SetAutoSnap(bool value) {
  m_autoSnap = value;
  // QSplitter holds a pane at its minimum size unless it is collapsible, so snapping shut needs
  // this flag as well as AllowedPosition.
  setChildrenCollapsible(value);
}

void TspSkinSplitter::SetBeveled(bool value) {
  m_beveled = value;
  RepaintHandles();
}

void TspSkinSplitter::SetOrientation(Qt::Orientation value) {
  if (value == orientation()) return;
  // Compared before the orientation changes, since the default name depends on it. A name the
  // program chose itself is kept.
  const bool defaultName = SkinDataName() == DefaultName(orientation());
  setOrientation(value);
  if (defaultName) SetSkinDataName(DefaultName(value));
}

const TspDataSkinSplitterControl* TspSkinSplitter::SplitterEntry() const {
  return UsableEntry<TspDataSkinSplitterControl>();
}

void TspSkinSplitter::ChangeSkinData() {
  TspSkinnable::ChangeSkinData();
  RepaintHandles();
}

void TspSkinSplitter::RepaintHandles() {
  // Handles are widgets of their own, so each one is updated separately.
  for (int i = 0; i < count(); ++i)
    if (QSplitterHandle* h = handle(i)) h->update();
}

QSplitterHandle* TspSkinSplitter::createHandle() { return new SkinSplitterHandle(orientation(), this); }

bool TspSkinSplitter::event(QEvent* event) {
  if (HandleSkinEvent(event)) return true;
  return QSplitter::event(event);
}

int TspSkinSplitter::AllowedPosition(int index, int requested) const {
  if (index <= 0 || index >= count()) return requested;
  const bool horizontal = orientation() == Qt::Horizontal;
  auto start = [&](QWidget* w) { return horizontal ? w->x() : w->y(); };
  auto end = [&](QWidget* w) { return horizontal ? w->geometry().right() + 1 : w->geometry().bottom() + 1; };
  // The handle sits between the pane before it and the pane after it.
  QWidget* before = widget(index - 1);
  QWidget* after = widget(index);
  const int low = start(before);
  const int high = end(after) - handleWidth();
  // With low 0, high 200 and MinSize 30, a request for 20 gives 30, one for 10 (under half of
  // MinSize) snaps to 0, and one for 190 snaps to 200. Without AutoSnap the last two give 30 and
  // 170. The inner qMin and qMax keep the result between low and high when both panes together are
  // narrower than MinSize.
  int pos = qBound(low, requested, qMax(low, high));
  if (pos - low < m_minSize) pos = m_autoSnap && pos - low < m_minSize / 2 ? low : qMin(low + m_minSize, high);
  if (high - pos < m_minSize) pos = m_autoSnap && high - pos < m_minSize / 2 ? high : qMax(high - m_minSize, low);
  return pos;
}

void TspSkinSplitter::PaintHandle(QPainter& painter, const QRect& rect, bool hot) const {
  if (const TspDataSkinSplitterControl* entry = SplitterEntry()) {
    const QImage picture = Picture(entry->PictureIndex);
    DrawPart(painter, picture, entry, TRect::FromQRect(rect), entry->SkinRect);
    if (!entry->GripperRect.IsEmpty()) {
      if (entry->GripperTransparent) {
        // The gripper keeps its own size and is centred on the bar, with its key colour left out.
        const TRect& g = entry->GripperRect;
        const QRect target(rect.center().x() - g.Width() / 2, rect.center().y() - g.Height() / 2, g.Width(), g.Height());
        TransparentBlt(painter, TRect::FromQRect(target), picture, g, entry->GripperTransparentColor);
      } else {
        DrawGlyph(painter, picture, rect, entry->GripperRect);
      }
    }
    if (hot) painter.fillRect(rect, QColor(255, 255, 255, 18));
    return;
  }
  const TspSkinColors colors = DefaultColors();
  SkinDefaultLook::Panel(painter, rect, hot ? colors.Face.lighter(110) : colors.Face, colors,
                         m_beveled ? SkinDefaultLook::Edge::Raised : SkinDefaultLook::Edge::None);
}
