#pragma once

#include <QCursor>
#include <QHash>
#include <QPair>
#include <QString>

#include <optional>

// The class library's cursor numbers for the standard shapes. Numbers above 0 belong to the program's own cursors.
enum TCursor : int {
  crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
  crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11,
  crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18,
  crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22,
};

// The process-wide table number -> cursor. The standard numbers are always there; the program registers its own
// cursors under fixed numbers, loaded from resources. GUI thread only.
class CursorTable {
 public:
  static CursorTable& Instance();

  // The cursor of a number; the default arrow for a number nobody registered. Pictures are given at the device-pixel
  // ratio asked for, the screens' highest without one, so that they keep their size on a scaled desktop.
  QCursor Cursor(int number) const;
  QCursor Cursor(int number, qreal ratio) const;
  void SetCursor(int number, const QCursor& cursor);
  bool Contains(int number) const;
  // The number of one of the program's own cursors as this table gave it out, at any ratio; nullopt for a standard
  // shape or a picture the table did not make.
  std::optional<int> NumberOf(const QCursor& cursor) const;
  // A cursor of this table again at another ratio; any other cursor as it is.
  QCursor AtRatio(const QCursor& cursor, qreal ratio) const;

  // Loads ":/cursors/<resourceName>.png" and registers it under the number. The picture's text keys "HotX" and
  // "HotY" give the hot spot (the picture's centre without them). False, and nothing registered, when the
  // resource is missing.
  bool LoadFromResource(int number, const QString& resourceName);
  // Registers a number once for controls that share it: an already registered cursor stays, a missing resource
  // falls back to the standard shape.
  void LoadOnce(int number, const QString& resourceName, Qt::CursorShape fallback);

 private:
  CursorTable() = default;
  QHash<int, QCursor> m_ownCursors;
  // Each scaled picture is kept: the window system makes a new cursor of every new pixmap.
  mutable QHash<QPair<int, qreal>, QCursor> m_scaled;
};

// A picture cursor at a device-pixel ratio: its art, drawn for the ratio it carries, scaled smoothly to the ratio and
// its hot spot moved with it. Standard shapes come back as they are (the cursor theme scales them).
QCursor CursorAtRatio(const QCursor& cursor, qreal ratio);

// Sets a widget's cursor by number, as a control's Cursor property does, at the widget's device-pixel ratio. When the
// widget moves to a screen of another scale, the table's picture it still shows is made again at the new ratio.
class QWidget;
void SetWidgetCursor(QWidget* widget, int number);
