/*
 * Maps cursor numbers to cursors and keeps picture cursors at the right size for their screen.
 * Numbers up to 0 are standard shapes; positive ones are stored by SetCursor, scaled on first
 * request for a ratio and kept in m_scaled. SetWidgetCursor sets a cursor for the widget's ratio
 * and installs a shared event filter. When the widget changes screen, the filter finds the number
 * again from the shown picture and sets the copy for the new ratio.
 */
#include "platform/CursorTable.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <cmath>

namespace {

Qt::CursorShape StandardShape(int number) {
  switch (number) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: case crSQLWait: return Qt::WaitCursor;
    case crDrag: case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop: case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

// X11 takes a picture cursor's hot spot in the picture's own pixels, whatever ratio the picture carries; the other
// platforms take it in logical pixels, as the cursor keeps it.
bool HotSpotInDevicePixels() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Falls back to 1.0 when there is no application object to ask.
qreal ScreensRatio() { return qApp ? qApp->devicePixelRatio() : 1.0; }

}  // namespace

// The logical size stays the same while the pixels change: a picture of 32 pixels at ratio 1
// becomes 48 pixels at ratio 1.5. Standard shapes come back unchanged, as does any cursor for a
// ratio that is zero, negative or not a number.
QCursor CursorAtRatio(const QCursor& cursor, qreal ratio) {
  const QPixmap art = cursor.pixmap();
  if (cursor.shape() != Qt::BitmapCursor || art.isNull() || !(ratio > 0)) return cursor;
  const qreal artRatio = art.devicePixelRatio();
  // At least one pixel is kept each way, as a tiny ratio could otherwise round the size to zero.
  const QSize size(std::max(1, int(std::lround(art.width() * ratio / artRatio))),
                   std::max(1, int(std::lround(art.height() * ratio / artRatio))));
  QPixmap scaled = size == art.size() ? art : art.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  scaled.setDevicePixelRatio(ratio);
  const QPoint hot = cursor.hotSpot();
  // A hot spot at 10 with ratio 1.5 is passed as 15 on X11 and stays 10 elsewhere.
  const qreal toHot = HotSpotInDevicePixels() ? ratio : 1.0;
  return QCursor(scaled, int(std::lround(hot.x() * toHot)), int(std::lround(hot.y() * toHot)));
}

CursorTable& CursorTable::Instance() {
  static CursorTable table;
  return table;
}

QCursor CursorTable::Cursor(int number) const { return Cursor(number, ScreensRatio()); }

QCursor CursorTable::Cursor(int number, qreal ratio) const {
  if (number <= 0) return QCursor(StandardShape(number));
  const auto own = m_ownCursors.constFind(number);
  // A positive number that was never set shows the arrow.
  if (own == m_ownCursors.constEnd()) return QCursor(Qt::ArrowCursor);
  const QPair<int, qreal> key(number, ratio);
  auto scaled = m_scaled.constFind(key);
  // Keeping the scaled copy saves work and also lets NumberOf recognise the cursor later by its
  // picture.
  if (scaled == m_scaled.constEnd()) scaled = m_scaled.insert(key, CursorAtRatio(*own, ratio));
  return *scaled;
}

void CursorTable::SetCursor(int number, const QCursor& cursor) {
  m_ownCursors.insert(number, cursor);
  // Copies scaled from the previous picture would otherwise still be handed out for this number.
  m_scaled.removeIf([number](const auto& entry) { return entry.key().first == number; });
}

bool CursorTable::Contains(int number) const { return number <= 0 || m_ownCursors.contains(number); }

std::optional<int> CursorTable::NumberOf(const QCursor& cursor) const {
  if (cursor.shape() != Qt::BitmapCursor) return std::nullopt;
  // The cache key stays the same across copies of a pixmap, so a cursor read back from a widget
  // can be matched with the copy in m_scaled it came from.
  const qint64 picture = cursor.pixmap().cacheKey();
  for (auto it = m_scaled.constBegin(); it != m_scaled.constEnd(); ++it)
    if (it.value().pixmap().cacheKey() == picture) return it.key().first;
  return std::nullopt;
}

QCursor CursorTable::AtRatio(const QCursor& cursor, qreal ratio) const {
  const std::optional<int> number = NumberOf(cursor);
  // A cursor that did not come from the table is returned as it is.
  return number ? Cursor(*number, ratio) : cursor;
}

bool CursorTable::LoadFromResource(int number, const QString& resourceName) {
  const QImage picture(QStringLiteral(":/cursors/%1.png").arg(resourceName));
  if (picture.isNull()) return false;
  bool hasX = false, hasY = false;
  const int hotX = picture.text(QStringLiteral("HotX")).toInt(&hasX);
  const int hotY = picture.text(QStringLiteral("HotY")).toInt(&hasY);
  // The hot spot is read from the picture's text entries. A missing or unreadable one becomes -1,
  // which QCursor takes as the centre of the picture.
  SetCursor(number, QCursor(QPixmap::fromImage(picture), hasX ? hotX : -1, hasY ? hotY : -1));
  return true;
}

void CursorTable::LoadOnce(int number, const QString& resourceName, Qt::CursorShape fallback) {
  // The fallback is stored under the number, so a resource that failed to load is not tried again.
  // Numbers up to 0 count as present and are never loaded.
  if (!Contains(number) && !LoadFromResource(number, resourceName)) SetCursor(number, QCursor(fallback));
}

namespace {

// The window system shows a picture cursor at the pixels it was made with: after a move to a screen of another scale
// it would keep its old size until the control set it again.
class CursorRatioFollower : public QObject {
 public:
  using QObject::QObject;

  static CursorRatioFollower* Instance() {
    // The follower belongs to the application and goes with it; the QPointer then turns null
    // instead of dangling.
    static QPointer<CursorRatioFollower> follower;
    if (!follower && qApp) follower = new CursorRatioFollower(qApp);
    return follower;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ScreenChangeInternal && watched->isWidgetType())
      Follow(static_cast<QWidget*>(watched));
    // The event is only watched, so the widget still gets it.
    return false;
  }

 private:
  static void Follow(QWidget* widget) {
    // A cursor the widget only inherits, or one set since from elsewhere, is not the table's to replace.
    if (!widget->testAttribute(Qt::WA_SetCursor)) return;
    const QCursor shown = widget->cursor();
    const QCursor fresh = CursorTable::Instance().AtRatio(shown, widget->devicePixelRatioF());
    // Equal keys mean the same picture, either because the ratio did not change or because the
    // cursor is not the table's, and setting it again would be needless.
    if (fresh.pixmap().cacheKey() != shown.pixmap().cacheKey()) widget->setCursor(fresh);
  }
};

}  // namespace

void SetWidgetCursor(QWidget* widget, int number) {
  if (!widget) return;
  widget->setCursor(CursorTable::Instance().Cursor(number, widget->devicePixelRatioF()));
  // Qt drops an earlier installation of the same filter on the same object, so repeated calls do
  // not stack up.
  if (CursorRatioFollower* follower = CursorRatioFollower::Instance()) widget->installEventFilter(follower);
}
