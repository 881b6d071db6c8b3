/*
 * A line edit that leaves typing and text drawing to Qt and puts its own picture underneath. Each
 * paint first shows the cached face, built from the skin entry or in the default look, and then
 * lets QLineEdit draw its text over it. UpdateTextLook() keeps margins and colours in step with
 * the entry, the focus and the button, so it has to run after a change of any of these. The
 * optional button is no widget of its own: ButtonRect() places it for drawing, for the text margin
 * and for the mouse handlers alike.
 */
#include "platform/skin/TspSkinCustomEdit.h"

#include <QContextMenuEvent>
#include <QHash>
#include <QPainter>

#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/TspDataSkinEditControl.h"
#include "platform/skin/TspSkinPopupMenu.h"

namespace {

constexpr int kDefaultButtonWidth = 18;
constexpr int kTextPadding = 2;

}  // namespace

TspSkinCustomEdit::TspSkinCustomEdit(QWidget* parent, const QString& defaultSkinDataName)
    : QLineEdit(parent), TspSkinnable(this, defaultSkinDataName) {
  // Qt's own frame would be painted over the face picture.
  setFrame(false);
  // The face depends on underMouse(), so entering and leaving must cause a repaint.
  setAttribute(Qt::WA_Hover);
  connect(this, &QLineEdit::textChanged, this, [this] { FireEvent(OnChange, this); });
  UpdateTextLook();
}

void TspSkinCustomEdit::SetButtonMode(bool value) {
  if (m_buttonMode == value) return;
  m_buttonMode = value;
  // The right text margin includes the button's width, so it changes with the mode.
  UpdateTextLook();
  RePaint();
}

void TspSkinCustomEdit::SetDrawFace(bool value) {
  if (m_drawFace == value) return;
  m_drawFace = value;
  UpdateTextLook();
  RePaint();
}

void TspSkinCustomEdit::SetUseSkinSize(bool value) {
  if (m_useSkinSize == value) return;
  m_useSkinSize = value;
  SetBounds(x(), y(), width(), height());
  updateGeometry();
}

const TspDataSkinEditControl* TspSkinCustomEdit::EditEntry() const { return UsableEntry<TspDataSkinEditControl>(); }

bool TspSkinCustomEdit::UseSkinImage() const { return EditEntry() != nullptr; }

void TspSkinCustomEdit::ChangeSkinData() {
  TspSkinnable::ChangeSkinData();
  ApplySkinFont(Entry<TspDataSkinEditControl>());
  UpdateTextLook();
}

// Only the height is ever fixed; the width stays the caller's. Without a usable entry, or with
// UseSkinSize off, both pass through unchanged.
void TspSkinCustomEdit::CalcSize(int&, int& height) {
  if (const TspDataSkinEditControl* entry = EditEntry(); entry && m_useSkinSize) height = entry->SkinRect.Height();
}

QSize TspSkinCustomEdit::sizeHint() const {
  QSize hint = QLineEdit::sizeHint();
  // Leaves at least 8 pixels beyond the font's height: a 16 pixel font asks for 24 or more.
  hint.setHeight(qMax(hint.height(), fontMetrics().height() + 8));
  return const_cast<TspSkinCustomEdit*>(this)->CalcSizeHint(hint);
}

// Right-aligned inside the entry's client rectangle, or one pixel inside the edit without an
// entry; empty when ButtonMode is off. In a default edit of 100 x 22 the area covers x 1 to 98, so
// the 18 pixel button starts at 98 + 1 - 18 = 81. The + 1 is there because QRect::right() is the
// last pixel inside, not the edge after it.
QRect TspSkinCustomEdit::ButtonRect() const {
  if (!m_buttonMode) return {};
  int w = kDefaultButtonWidth;
  QMargins inset(1, 1, 1, 1);
  if (const TspDataSkinEditControl* entry = EditEntry()) {
    if (!entry->ButtonRect.IsEmpty()) w = entry->ButtonRect.Width();
    const TRect& c = entry->ClRect;
    inset = QMargins(c.Left, c.Top, entry->SkinRect.Width() - c.Right, entry->SkinRect.Height() - c.Bottom);
  }
  const QRect area = rect().marginsRemoved(inset);
  return QRect(area.right() + 1 - w, area.top(), w, area.height());
}

// The text sits in the entry's client rectangle, clear of the button; colours follow the entry's state colours.
void TspSkinCustomEdit::UpdateTextLook() {
  QMargins margins(kTextPadding + 1, 1, kTextPadding + 1, 1);
  QPalette pal = palette();
  // A filled base would let QLineEdit cover the face picture drawn before it.
  pal.setColor(QPalette::Base, Qt::transparent);
  if (const TspDataSkinEditControl* entry = EditEntry()) {
    const TRect& c = entry->ClRect;
    if (m_drawFace)
      margins = QMargins(c.Left + kTextPadding, c.Top, entry->SkinRect.Width() - c.Right + kTextPadding,
                         entry->SkinRect.Height() - c.Bottom);
    pal.setColor(QPalette::Active, QPalette::Text, ToQColor(entry->ActiveFontColor));
    // Qt picks the palette group by window, not by widget: an unfocused edit in the active window
    // still draws with the Active group. That is why the plain colour is copied into that group
    // below while the edit has no focus.
    pal.setColor(QPalette::Inactive, QPalette::Text, ToQColor(entry->FontColor));
    pal.setColor(QPalette::Disabled, QPalette::Text, ToQColor(entry->DisabledFontColor));
  } else {
    const TspSkinColors colors = DefaultColors();
    pal.setColor(QPalette::Active, QPalette::Text, colors.WindowText);
    pal.setColor(QPalette::Inactive, QPalette::Text, colors.WindowText);
    pal.setColor(QPalette::Disabled, QPalette::Text, colors.GrayText);
  }
  // The focused and unfocused states differ only in colour: give the inactive group the plain one.
  if (!hasFocus()) pal.setColor(QPalette::Active, QPalette::Text, pal.color(QPalette::Inactive, QPalette::Text));
  // Added last, on top of either set of margins. With a client rectangle ending 3 pixels before
  // the entry's right edge and a 16 pixel button, the right margin is 3 + 2 + 16 = 21.
  if (m_buttonMode) margins.setRight(margins.right() + ButtonRect().width());
  setTextMargins(margins);
  setPalette(pal);
}

bool TspSkinCustomEdit::event(QEvent* event) {
  if (HandleSkinEvent(event)) return true;
  // hasFocus() already gives the new state when these events arrive, so the colours can be chosen
  // before Qt handles them.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) UpdateTextLook();
  return QLineEdit::event(event);
}

void TspSkinCustomEdit::paintEvent(QPaintEvent* event) {
  if (m_drawFace) {
    QPainter painter(this);
    // Holds the states the image functions read. Another state read there must join the key, or
    // its change must call RePaint().
    const quint32 key = quint32(qHashMulti(0, hasFocus(), isEnabled(), underMouse(), m_buttonPressed, isReadOnly()));
    painter.drawImage(0, 0, ControlImage(key));
  }
  QLineEdit::paintEvent(event);
}

void TspSkinCustomEdit::mousePressEvent(QMouseEvent* event) {
  if (m_buttonMode && event->button() == Qt::LeftButton && ButtonRect().contains(event->position().toPoint())) {
    m_buttonPressed = true;
    RePaint();
    // QLineEdit must not see this press, or it would move the cursor and start a selection under
    // the button.
    return;
  }
  QLineEdit::mousePressEvent(event);
}

void TspSkinCustomEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (m_buttonPressed) {
    m_buttonPressed = false;
    RePaint();
    // A press counts as a click only if it is let go over the button; dragging off cancels it. The
    // flag is cleared first, so the handler finds the button up.
    if (ButtonRect().contains(event->position().toPoint())) FireEvent(OnButtonClick, this);
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TspSkinCustomEdit::mouseMoveEvent(QMouseEvent* event) {
  if (m_buttonMode) setCursor(ButtonRect().contains(event->position().toPoint()) ? Qt::ArrowCursor : Qt::IBeamCursor);
  // Moves during a button press are kept from QLineEdit, which would otherwise take them for a
  // selection drag.
  if (!m_buttonPressed) QLineEdit::mouseMoveEvent(event);
}

void TspSkinCustomEdit::contextMenuEvent(QContextMenuEvent* event) {
  // Gives the skin's text for the key, or the English one when there is no skin data or no string
  // table.
  auto caption = [this](const char* key, const char* english) {
    const QString fallback = QLatin1String(english);
    TspResourceStrData* strings = SkinData() ? SkinData()->ResourceStrData() : nullptr;
    return strings ? strings->GetResStr(QLatin1String(key), fallback) : fallback;
  };
  auto* menu = new TspSkinPopupMenu(this);
  // The menu outlives this function, so it deletes itself on closing. Its items are enabled by the
  // edit's state at this moment.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->SetSkinData(SkinData());
  const bool editable = !isReadOnly();
  menu->AddItem(caption("EDIT_UNDO", "Undo"), [this](QObject*) { undo(); })->setEnabled(editable && isUndoAvailable());
  menu->AddSeparator();
  menu->AddItem(caption("EDIT_CUT", "Cut"), [this](QObject*) { MenuCut(); })->setEnabled(editable && hasSelectedText());
  menu->AddItem(caption("EDIT_COPY", "Copy"), [this](QObject*) { copy(); })->setEnabled(hasSelectedText());
  menu->AddItem(caption("EDIT_PASTE", "Paste"), [this](QObject*) { MenuPaste(); })->setEnabled(editable);
  menu->AddItem(caption("EDIT_DELETE", "Delete"), [this](QObject*) { del(); })->setEnabled(editable && hasSelectedText());
  menu->AddSeparator();
  menu->AddItem(caption("EDIT_SELECTALL", "Select All"), [this](QObject*) { selectAll(); })->setEnabled(!text().isEmpty());
  menu->Popup(event->globalPos().x(), event->globalPos().y());
}

void TspSkinCustomEdit::CreateControlSkinImage(QImage& image) {
  const TspDataSkinEditControl* entry = EditEntry();
  QPainter p(&image);
  // An entry without a focused frame keeps its plain one.
  const TRect& frame = hasFocus() && !entry->ActiveSkinRect.IsEmpty() ? entry->ActiveSkinRect : entry->SkinRect;
  DrawEntryPart(p, TRect::FromQRect(rect()), frame);
  if (!m_buttonMode) return;
  // The first state that holds and has a picture wins: disabled, pressed, hot, plain. underMouse()
  // covers the whole edit, so the button is hot wherever the mouse is over the edit.
  const TRect& button = !isEnabled() && !entry->UnEnabledButtonRect.IsEmpty() ? entry->UnEnabledButtonRect
                        : m_buttonPressed && !entry->DownButtonRect.IsEmpty() ? entry->DownButtonRect
                        : underMouse() && !entry->ActiveButtonRect.IsEmpty()  ? entry->ActiveButtonRect
                                                                              : entry->ButtonRect;
  // An entry without button pictures still shows the button: an invisible one hides what the edit offers.
  if (button.IsEmpty())
    DrawDefaultButton(p);
  else
    DrawEntryPart(p, TRect::FromQRect(ButtonRect()), button);
}

void TspSkinCustomEdit::CreateControlDefaultImage(QImage& image) {
  QPainter p(&image);
  // A read-only edit gets the same look as a disabled one.
  SkinDefaultLook::Field(p, rect(), DefaultColors(), hasFocus(), isEnabled() && !isReadOnly());
  if (m_buttonMode) DrawDefaultButton(p);
}

void TspSkinCustomEdit::DrawDefaultButton(QPainter& p) const {
  const TspSkinColors colors = DefaultColors();
  const QRect button = ButtonRect();
  using SkinDefaultLook::FaceState;
  SkinDefaultLook::ButtonFace(p, button, colors, m_buttonPressed ? FaceState::Down : FaceState::Normal, false);
  p.setPen(colors.Text);
  p.drawText(button, Qt::AlignCenter, QStringLiteral("..."));
}
