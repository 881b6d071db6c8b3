#include "platform/CursorTable.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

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

}  // namespace

CursorTable& CursorTable::Instance() {
  static CursorTable table;
  return table;
}

QCursor CursorTable::Cursor(int number) const {
  if (number > 0) return m_ownCursors.value(number, QCursor(Qt::ArrowCursor));
  return QCursor(StandardShape(number));
}

void CursorTable::SetCursor(int number, const QCursor& cursor) { m_ownCursors.insert(number, cursor); }

bool CursorTable::Contains(int number) const { return number <= 0 || m_ownCursors.contains(number); }

bool CursorTable::LoadFromResource(int number, const QString& resourceName) {
  const QImage picture(QStringLiteral(":/cursors/%1.png").arg(resourceName));
  if (picture.isNull()) return false;
  bool hasX = false, hasY = false;
  const int hotX = picture.text(QStringLiteral("HotX")).toInt(&hasX);
  const int hotY = picture.text(QStringLiteral("HotY")).toInt(&hasY);
  SetCursor(number, QCursor(QPixmap::fromImage(picture), hasX ? hotX : -1, hasY ? hotY : -1));
  return true;
}

void CursorTable::LoadOnce(int number, const QString& resourceName, Qt::CursorShape fallback) {
  if (!Contains(number) && !LoadFromResource(number, resourceName)) SetCursor(number, QCursor(fallback));
}

void SetWidgetCursor(QWidget* widget, int number) {
  if (widget) widget->setCursor(CursorTable::Instance().Cursor(number));
}
