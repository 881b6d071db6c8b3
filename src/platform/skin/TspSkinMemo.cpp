/*
 * Joins Qt's plain text editor to the skin: the control's own surface carries the frame picture,
 * while the viewport inside it holds the text on plain page colours. ApplyLook derives the inset,
 * font and colours from the entry and runs again whenever skin, focus or enabled state changes,
 * since the colours depend on all three.
 */
#include "platform/skin/TspSkinMemo.h"

#include <QEvent>
#include <QPainter>

#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/SkinScrollArea.h"
#include "platform/skin/TspDataSkinPackTypes.h"

TspSkinMemo::TspSkinMemo(QWidget* parent) : QPlainTextEdit(parent), TspSkinnable(this, QStringLiteral("memo")) {
  SkinScrollArea::InstallScrollBars(this);
  // Qt emits textChanged for setPlainText too, so SetLines and SetText come through here just as
  // typing does.
  connect(this, &QPlainTextEdit::textChanged, this, [this] { FireEvent(OnChange, this); });
  ApplyLook();
}

QStringList TspSkinMemo::Lines() const { return toPlainText().split(QLatin1Char('\n')); }

void TspSkinMemo::SetLines(const QStringList& lines) { setPlainText(lines.join(QLatin1Char('\n'))); }

void TspSkinMemo::SetSkinData(TspSkinData* value) {
  SkinScrollArea::SkinScrollBars(this, value, QString(), QString());
  TspSkinnable::SetSkinData(value);
}

void TspSkinMemo::ChangeSkinData() {
  TspSkinnable::ChangeSkinData();
  ApplyLook();
}

bool TspSkinMemo::UseSkinImage() const { return UsableEntry<TspDataSkinMemoControl>() != nullptr; }

void TspSkinMemo::ApplyLook() {
  const TspDataSkinMemoControl* entry = UsableEntry<TspDataSkinMemoControl>();
  ApplySkinFont(Entry<TspDataSkinMemoControl>());
  const TspSkinColors colors = DefaultColors();
  if (entry) {
    const TRect& c = entry->ClRect;
    // ClRect is measured inside SkinRect, so the right and bottom margins are what remains beyond
    // it: a picture 100 wide with c.Right at 96 gives a right margin of 4.
    SkinScrollArea::SetFrameInset(
        this, QMargins(c.Left, c.Top, entry->SkinRect.Width() - c.Right, entry->SkinRect.Height() - c.Bottom));
    // Disabled wins over focused, and focused over normal.
    const QColor back = ToQColor(!isEnabled() ? entry->DisabledBGColor : hasFocus() ? entry->ActiveBGColor : entry->BGColor);
    SkinScrollArea::SetPageColors(this, back, ToQColor(hasFocus() ? entry->ActiveFontColor : entry->FontColor),
                                  colors.Highlight, colors.HighlightText, ToQColor(entry->DisabledFontColor));
  } else {
    SkinScrollArea::SetFrameInset(this, QMargins(1, 1, 1, 1));
    // Without skin data the page keeps the colours it has.
    if (SkinData())
      SkinScrollArea::SetPageColors(this, colors.Window, colors.WindowText, colors.Highlight, colors.HighlightText,
                                    colors.GrayText);
  }
}

bool TspSkinMemo::event(QEvent* event) {
  if (HandleSkinEvent(event)) return true;
  switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::EnabledChange:
      ApplyLook();
      break;
    case QEvent::Paint: {
      QPainter painter(this);
      // The key tells the looks apart: focus is bit 0 and enabled bit 1, so a focused, enabled
      // memo asks for 3 and an unfocused one for 2. Returning here keeps Qt from painting its own
      // frame over the picture.
      painter.drawImage(0, 0, ControlImage(quint32(hasFocus()) | quint32(isEnabled()) << 1));
      return true;
    }
    default:
      break;
  }
  return QPlainTextEdit::event(event);
}

bool TspSkinMemo::viewportEvent(QEvent* event) {
  // Mouse input over the text arrives at the viewport and not at event(), so it is passed to the
  // skin handling from here.
  if (SkinScrollArea::IsPointerInput(event) && HandleSkinEvent(event)) return true;
  return QPlainTextEdit::viewportEvent(event);
}

void TspSkinMemo::CreateControlSkinImage(QImage& image) {
  const TspDataSkinMemoControl* entry = UsableEntry<TspDataSkinMemoControl>();
  QPainter p(&image);
  const TRect& frame = hasFocus() && !entry->ActiveSkinRect.IsEmpty() ? entry->ActiveSkinRect : entry->SkinRect;
  DrawEntryPart(p, TRect::FromQRect(rect()), frame);
}

void TspSkinMemo::CreateControlDefaultImage(QImage& image) {
  QPainter p(&image);
  SkinDefaultLook::Field(p, rect(), DefaultColors(), hasFocus(), isEnabled());
}
