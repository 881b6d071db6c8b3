/*
 * Turns button state into a painted image and clicks into OnClick and a dialog result. paintEvent
 * asks for the image under StateKey; the skin or default painter draws the face, then DrawContent
 * adds caption and glyph over it. Derived buttons change the look through the virtual DrawDown,
 * CurrentGlyph, ContentRect and StateKey, which both painters or paintEvent consult. Mouse,
 * keyboard and Esc presses all arrive through Qt's clicked signal at Click.
 */
#include "platform/skin/TspSkinButton.h"

#include <QDialog>
#include <QHash>
#include <QPainter>
#include <QShortcut>

#include "platform/skin/SkinButtonContent.h"
#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/TspDataSkinPackTypes.h"

TspSkinButton::TspSkinButton(QWidget* parent, const QString& defaultSkinDataName)
    : QPushButton(parent), TspSkinnable(this, defaultSkinDataName) {
  // Inside a QDialog a QPushButton is auto-default unless told otherwise, and would become the
  // default button on taking focus.
  setAutoDefault(false);
  connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

void TspSkinButton::Click() {
  FireEvent(OnClick, this);
  // ModalResult is read after OnClick, so a handler can still set it, or clear it to keep the
  // dialog open. The handler must not delete the button, whose members are used here.
  if (ModalResult != 0)
    if (auto* dialog = qobject_cast<QDialog*>(window())) dialog->done(ModalResult);
}

void TspSkinButton::SetCaption(const QString& value) {
  if (value == text()) return;
  setText(value);
  RePaint();
}

void TspSkinButton::SetUseSkinSize(bool value) {
  if (m_useSkinSize == value) return;
  m_useSkinSize = value;
  SetBounds(x(), y(), width(), height());
  updateGeometry();
}

void TspSkinButton::SetCancel(bool value) {
  if (value == Cancel()) return;
  if (!value) {
    delete m_cancel;
    m_cancel = nullptr;
    return;
  }
  // The shortcut's existence is the Cancel flag itself. Window context lets Esc work while another
  // control has the focus, and animateClick shows the press before it emits clicked.
  m_cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  m_cancel->setContext(Qt::WindowShortcut);
  connect(m_cancel, &QShortcut::activated, this, [this] {
    if (isEnabled() && isVisible()) animateClick();
  });
}

void TspSkinButton::SetGlyph(const QImage& value) {
  m_glyph = value;
  updateGeometry();
  RePaint();
}

void TspSkinButton::SetImageList(TspPNGImageList* value) {
  if (m_imageList == value) return;
  // Without this the former list would go on repainting the button. The list is not owned: the
  // QPointer turns null when it is destroyed, and CurrentGlyph then finds no picture.
  disconnect(m_imageListLink);
  m_imageList = value;
  if (value) m_imageListLink = connect(value, &TspPNGImageList::Changed, this, [this] { RePaint(); });
  updateGeometry();
  RePaint();
}

void TspSkinButton::SetImageIndex(int value) {
  if (m_imageIndex == value) return;
  m_imageIndex = value;
  updateGeometry();
  RePaint();
}

void TspSkinButton::SetLayout(TButtonLayout value) {
  m_layout = value;
  RePaint();
}

void TspSkinButton::SetSpacing(int value) {
  m_spacing = value;
  RePaint();
}

void TspSkinButton::SetMargin(int value) {
  m_margin = value;
  RePaint();
}

const TspDataSkinButtonControl* TspSkinButton::ButtonEntry() const { return UsableEntry<TspDataSkinButtonControl>(); }

bool TspSkinButton::UseSkinImage() const { return ButtonEntry() != nullptr; }

void TspSkinButton::ChangeSkinData() {
  TspSkinnable::ChangeSkinData();
  ApplySkinFont(Entry<TspDataSkinButtonControl>());
}

void TspSkinButton::CalcSize(int&, int& height) {
  // Only the height follows the skin; the width stays as the caller asked.
  if (const TspDataSkinButtonControl* entry = ButtonEntry(); entry && m_useSkinSize) height = entry->SkinRect.Height();
}

QSize TspSkinButton::sizeHint() const {
  const QImage glyph = CurrentGlyph();
  QSize content = SkinButtonContent::Size(fontMetrics(), text(), glyph.isNull() ? QSize() : glyph.size(), m_layout,
                                          m_spacing);
  // Room around the content with a minimum size: content of 40 x 20 gives 75 x 28, since 40 + 16
  // is below 75.
  QSize hint(qMax(75, content.width() + 16), qMax(23, content.height() + 8));
  return const_cast<TspSkinButton*>(this)->CalcSizeHint(hint);
}

QImage TspSkinButton::CurrentGlyph() const {
  if (!m_glyph.isNull()) return isEnabled() ? m_glyph : TspPNGImageList::DisabledLook(m_glyph);
  // A null image stands for no glyph, also when the index no longer fits a list that has shrunk.
  if (!m_imageList || m_imageIndex < 0 || m_imageIndex >= m_imageList->Count()) return {};
  QImage image(m_imageList->Width(), m_imageList->Height(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  m_imageList->Draw(p, 0, 0, m_imageIndex, isEnabled());
  return image;
}

quint32 TspSkinButton::StateKey() const {
  // These are the states the painters read. Glyph, layout, spacing and margin are not in the key,
  // so their setters must call RePaint; an override that draws from further state has to mix it
  // in.
  return quint32(qHashMulti(0, DrawDown(), underMouse(), hasFocus(), isEnabled(), isDefault(), text()));
}

bool TspSkinButton::event(QEvent* event) {
  if (HandleSkinEvent(event)) return true;
  return QPushButton::event(event);
}

void TspSkinButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, ControlImage(StateKey()));
}

void TspSkinButton::DrawContent(QPainter& painter, const QColor& color) const {
  painter.setFont(font());
  QRect area = ContentRect().adjusted(3, 2, -3, -2);
  if (DrawDown()) area.translate(0, 1);
  SkinButtonContent::Draw(painter, area, text(), CurrentGlyph(), m_layout, m_spacing, m_margin, color);
}

void TspSkinButton::CreateControlSkinImage(QImage& image) {
  const TspDataSkinButtonControl* entry = ButtonEntry();
  const TRect* art = &entry->SkinRect;
  TColor color = entry->FontColor;
  // A state without a picture of its own keeps both the normal picture and the normal text colour.
  // The order of the tests below is the priority: disabled, down, hot, then focused.
  auto use = [&](const TRect& state, TColor stateColor) {
    if (state.IsEmpty()) return false;
    art = &state;
    color = stateColor;
    return true;
  };
  if (!isEnabled())
    use(entry->DisabledSkinRect, entry->DisabledFontColor);
  else if (DrawDown())
    use(entry->DownSkinRect, entry->DownFontColor);
  else if (underMouse())
    use(entry->ActiveSkinRect, entry->ActiveFontColor);
  else if (hasFocus() || (isDefault() && !DrawFlat()))
    use(entry->FocusedSkinRect, entry->FocusedFontColor);
  // The exception to that rule: a disabled button without its own picture still takes the disabled
  // text colour over the normal picture.
  if (!isEnabled() && entry->DisabledSkinRect.IsEmpty()) color = entry->DisabledFontColor;
  QPainter p(&image);
  DrawEntryPart(p, TRect::FromQRect(rect()), *art);
  DrawContent(p, ToQColor(color));
}

void TspSkinButton::CreateControlDefaultImage(QImage& image) {
  QPainter p(&image);
  const TspSkinColors colors = DefaultColors();
  using SkinDefaultLook::FaceState;
  const FaceState state = !isEnabled() ? FaceState::Disabled
                          : DrawDown()  ? FaceState::Down
                          : underMouse() ? FaceState::Hot
                                         : FaceState::Normal;
  // A flat button shows a face only while hot or down; at rest or disabled just its content is
  // drawn.
  if (!DrawFlat() || state == FaceState::Down || state == FaceState::Hot)
    SkinDefaultLook::ButtonFace(p, rect(), colors, state, hasFocus());
  DrawContent(p, isEnabled() ? colors.Text : colors.GrayText);
}
