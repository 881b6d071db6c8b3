#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>

class QAbstractScrollArea;
class QEvent;
class QWidget;
class TspSkinData;

// What the skinned views, memos and rich edits share as scroll areas: skinned scroll bars that follow the
// view's skin, and the palette of the view's page (background, text, selection). The frame itself is drawn by the
// widget over its own area; its insets become the scroll area's contents margins, so the viewport and the bars
// sit inside it.
namespace SkinScrollArea {

// Keeps the viewport and the bars inset inside the frame the widget draws. A scroll area's contents margins belong
// to its QFrame, which sets them anew on every style change; its frame width stays, so the inset is a plain frame
// of that width (the smallest of the four insets), which the widget paints over with its own.
void SetFrameInset(QAbstractScrollArea* area, const QMargins& insets);
// Gives the area two TspSkinScrollBar of its own.
void InstallScrollBars(QAbstractScrollArea* area);
// The bars' skin data and entry names ("vscrollbar" and "hscrollbar" when a name is empty).
void SkinScrollBars(QAbstractScrollArea* area, TspSkinData* skin, const QString& vertical, const QString& horizontal);
// The page's colours: background, text, selection fill and selected text (invalid colours keep the palette's).
void SetPageColors(QWidget* area, const QColor& background, const QColor& text, const QColor& highlight,
                   const QColor& highlightedText, const QColor& disabledText);
// Presses, releases, double clicks, moves and the wheel: the viewport input the control's own mouse events see
// before the view acts on it.
bool IsPointerInput(const QEvent* event);

}  // namespace SkinScrollArea
