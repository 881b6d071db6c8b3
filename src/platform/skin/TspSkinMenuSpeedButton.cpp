/*
 * Splits a speed button into a face and an arrow strip at its right edge. TrackButtonRect is the
 * one source for that split: hit testing, the content area and both painting paths go by it, so
 * they agree at any button size. The base class paints the face first and the arrow is drawn over
 * it.
 */
#include "platform/skin/TspSkinMenuSpeedButton.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "platform/skin/TspDataSkinPackTypes.h"

namespace {

constexpr int kDefaultTrackWidth = 12;

}  // namespace

TspSkinMenuSpeedButton::TspSkinMenuSpeedButton(QWidget* parent) : TspSkinSpeedButton(parent) {
  SetSkinDataName(QStringLiteral("toolmenubutton"));
}

void TspSkinMenuSpeedButton::SetSkinMenu(QMenu* value) { m_menu = value; }

int TspSkinMenuSpeedButton::TrackWidth() const {
  const auto* entry = UsableEntry<TspDataSkinMenuButtonControl>();
  return entry && !entry->TrackButtonRect.IsEmpty() ? entry->TrackButtonRect.Width() : kDefaultTrackWidth;
}

QRect TspSkinMenuSpeedButton::TrackButtonRect() const {
  // Capped so that the strip never starts left of the button: 60 wide with a track of 12 gives a
  // strip at 48, while a button only 10 wide becomes all arrow.
  const int track = qMin(TrackWidth(), width());
  return QRect(width() - track, 0, track, height());
}

QRect TspSkinMenuSpeedButton::ContentRect() const { return rect().adjusted(0, 0, -TrackButtonRect().width(), 0); }

QSize TspSkinMenuSpeedButton::sizeHint() const {
  const QSize hint = TspSkinSpeedButton::sizeHint();
  // Adds the uncapped track width, because TrackButtonRect depends on the present width and would
  // shrink the hint of a narrow button.
  return QSize(hint.width() + TrackWidth(), hint.height());
}

void TspSkinMenuSpeedButton::TrackMenu() {
  if (!m_menu) return;
  // popup() returns at once, so the menu is still open when the caller goes on.
  m_menu->popup(mapToGlobal(QPoint(0, height())));
}

void TspSkinMenuSpeedButton::mousePressEvent(QMouseEvent* event) {
  // Such a press never reaches the base class, so it starts no click. Without a menu, the strip
  // behaves like the rest of the button.
  if (m_menu && isEnabled() && event->button() == Qt::LeftButton && TrackButtonRect().contains(event->pos())) {
    event->accept();
    TrackMenu();
    return;
  }
  TspSkinSpeedButton::mousePressEvent(event);
}

void TspSkinMenuSpeedButton::CreateControlSkinImage(QImage& image) {
  TspSkinSpeedButton::CreateControlSkinImage(image);
  const auto* entry = UsableEntry<TspDataSkinMenuButtonControl>();
  // An entry without arrow art still gets a visible arrow, drawn by hand.
  if (!entry || entry->TrackButtonRect.IsEmpty()) {
    QPainter p(&image);
    DrawArrow(p, palette().buttonText().color());
    return;
  }
  const TRect* art = &entry->TrackButtonRect;
  // Pressed wins over hot, and a state without art of its own falls through to the next, ending at
  // the normal art.
  if (DrawDown() && !entry->DownTrackButtonRect.IsEmpty())
    art = &entry->DownTrackButtonRect;
  else if (underMouse() && !entry->ActiveTrackButtonRect.IsEmpty())
    art = &entry->ActiveTrackButtonRect;
  // The arrow's art is made for a button of the skin's height. Stretched to a taller button its middle row, which
  // runs through the arrow, drew the arrow as a bar; the art keeps its height and is centred instead.
  const QRect track = TrackButtonRect();
  // Art 22 high in a strip of 30 keeps its 22 and starts 4 down; in a strip of 18 it is limited to
  // 18 and starts at the top.
  const int height = qMin(art->Height(), track.height());
  QPainter p(&image);
  DrawEntryPart(p, TRect::FromQRect(QRect(track.left(), track.top() + (track.height() - height) / 2, track.width(),
                                          height)),
                *art);
}

void TspSkinMenuSpeedButton::CreateControlDefaultImage(QImage& image) {
  TspSkinSpeedButton::CreateControlDefaultImage(image);
  QPainter p(&image);
  DrawArrow(p, isEnabled() ? DefaultColors().Text : DefaultColors().GrayText);
}

// A small triangle pointing down, centred in the arrow part.
void TspSkinMenuSpeedButton::DrawArrow(QPainter& painter, const QColor& color) const {
  const QRect track = TrackButtonRect();
  const QPoint centre = track.center();
  const QPolygon arrow({centre + QPoint(-3, -1), centre + QPoint(3, -1), centre + QPoint(0, 2)});
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(color);
  painter.setBrush(color);
  painter.drawPolygon(arrow);
}
