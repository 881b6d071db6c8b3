/*
 * Ties a Qt widget to an entry of a skin and keeps the widget's picture in a cache. Setting the
 * skin data or the name leads to ChangeSkinData, which looks the entry's index up, marks the
 * picture stale and lets CalcSize adjust the widget. The next paint asks ControlImage for the
 * picture, which calls the skin or the default builder if the cached one no longer fits.
 * HandleSkinEvent marks the picture stale on state changes and passes input to the On... handlers,
 * which can swallow wheel and key events.
 */
#include "platform/skin/TspSkinnable.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/SkinDrawing.h"
#include "platform/skin/TspDataSkinCustomControl.h"
#include "platform/skin/TspSkinPackFontFields.h"

namespace {

// Slices for a picture part without stretch points of its own: its middle row and column stretch, so borders
// and corners keep their pixels.
TspSkinSlices MiddleSlices(int width, int height) {
  // For a width of 20 the left corner is at 9 and the right one at 10: column 9 stretches, with 9
  // columns kept to its left and 10 to its right.
  const TPoint lt((width - 1) / 2, (height - 1) / 2);
  return TspSkinSlices::FromCorners(lt, {lt.X + 1, lt.Y + 1});
}

// Only mouse events contribute held buttons; for key and wheel events the result comes from the
// modifiers alone.
TShiftState ShiftOf(const QInputEvent* e, bool doubleClick = false) {
  const auto* mouse = dynamic_cast<const QMouseEvent*>(e);
  return VirtualKeys::ShiftStateFrom(e->modifiers(), mouse ? mouse->buttons() : Qt::NoButton, doubleClick);
}

}  // namespace

TspSkinnable::TspSkinnable(QWidget* self, const QString& defaultSkinDataName)
    : m_self(self), m_skinDataName(defaultSkinDataName) {}

// m_skinData is a QPointer, so it reads as null when the skin data was destroyed first, and no
// call goes to a dead object.
TspSkinnable::~TspSkinnable() {
  if (m_skinData) m_skinData->RemoveClient(this);
}

void TspSkinnable::SetSkinData(TspSkinData* value) {
  if (m_skinData == value) return;
  // Leaves the old skin data before joining the new one, so this client is not left registered
  // with an object it no longer points to. ChangeSkinData runs for null too, which takes the
  // widget back to its default look.
  if (m_skinData) m_skinData->RemoveClient(this);
  m_skinData = value;
  if (value) value->AddClient(this);
  ChangeSkinData();
}

void TspSkinnable::SetSkinDataName(const QString& value) {
  if (m_skinDataName == value) return;
  m_skinDataName = value;
  ChangeSkinData();
}

// Resolves the index at each call, so no pointer to an entry is held here across a skin change.
TspDataSkinControl* TspSkinnable::SkinEntry() const { return m_skinData ? m_skinData->GetControl(FIndex) : nullptr; }

void TspSkinnable::BeforeChangeSkinData() {
  // The old skin's entries go away with it; nothing may draw from them until the new one is looked up.
  FIndex = -1;
  m_imageValid = false;
}

void TspSkinnable::ChangeSkinData() {
  // An index of -1 makes the widget draw without an entry. The lookup must come before CalcSize,
  // since an override may measure by the new entry.
  FIndex = m_skinData ? m_skinData->GetControlIndex(m_skinDataName) : -1;
  m_imageValid = false;
  int width = m_self->width(), height = m_self->height();
  // CalcSize changes the local copies through its reference parameters; the widget is resized only
  // if they came out different.
  CalcSize(width, height);
  if (QSize(width, height) != m_self->size()) m_self->resize(width, height);
  m_self->updateGeometry();
  m_self->update();
}

void TspSkinnable::RePaint() {
  m_imageValid = false;
  m_self->update();
}

void TspSkinnable::SetBounds(int left, int top, int width, int height) {
  CalcSize(width, height);
  // The limit to 0 comes after CalcSize, so it also covers a negative result from an override.
  m_self->setGeometry(left, top, qMax(0, width), qMax(0, height));
}

// A cast across to a sibling base class: it works for any widget that also derives from
// TspSkinnable and gives null for others and for a null widget.
TspSkinnable* TspSkinnable::Of(QWidget* widget) { return dynamic_cast<TspSkinnable*>(widget); }

void TspSkinnable::SetSkinDataOfTree(QWidget* root, TspSkinData* skinData) {
  if (!root) return;
  // findChildren searches all levels below root but leaves out root itself, so root is handled on
  // its own.
  if (TspSkinnable* skinnable = Of(root)) skinnable->SetSkinData(skinData);
  for (QWidget* child : root->findChildren<QWidget*>())
    if (TspSkinnable* skinnable = Of(child)) skinnable->SetSkinData(skinData);
}

// The cached picture is reused when it is valid and both its size and its state key match. The
// returned reference is to the cache itself, so a later call can change what it shows.
const QImage& TspSkinnable::ControlImage(quint32 stateKey) {
  const qreal ratio = m_self->devicePixelRatioF();
  // The size is in device pixels: a widget of 100 x 30 at ratio 1.5 gets a picture of 150 x 45. A
  // move to a screen with another ratio therefore rebuilds it.
  const QSize size = m_self->size() * ratio;
  if (m_imageValid && m_image.size() == size && m_imageState == stateKey) return m_image;
  m_imageState = stateKey;
  if (m_image.size() != size) m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
  // With the ratio set on the image, the builders paint in widget coordinates.
  m_image.setDevicePixelRatio(ratio);
  // The buffer is kept when the size is unchanged, so the previous picture has to be wiped first.
  m_image.fill(Qt::transparent);
  // A widget with no area has a null image, which a QPainter cannot paint on.
  if (!m_image.isNull()) {
    if (UseSkinImage())
      CreateControlSkinImage(m_image);
    else
      CreateControlDefaultImage(m_image);
  }
  m_imageValid = true;
  return m_image;
}

// Uses one pixel per widget unit whatever the screen's ratio.
QImage TspSkinnable::RenderToImage() {
  QImage image(m_self->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  if (UseSkinImage())
    CreateControlSkinImage(image);
  else
    CreateControlDefaultImage(image);
  return image;
}

bool TspSkinnable::UseSkinImage() const { return UsableEntry<TspDataSkinCustomControl>() != nullptr; }

void TspSkinnable::CreateControlSkinImage(QImage& image) {
  const auto* entry = UsableEntry<TspDataSkinCustomControl>();
  // A derived class may override UseSkinImage with a test of its own, so the entry is checked
  // again here.
  if (!entry) return;
  QPainter p(&image);
  DrawEntryPart(p, TRect::FromQRect(m_self->rect()), entry->SkinRect);
}

void TspSkinnable::CreateControlDefaultImage(QImage& image) {
  QPainter p(&image);
  const TspSkinColors colors = DefaultColors();
  SkinDefaultLook::Panel(p, m_self->rect(), colors.Face, colors, SkinDefaultLook::Edge::None);
}

void TspSkinnable::CalcSize(int&, int&) {}

QSize TspSkinnable::CalcSizeHint(QSize hint) {
  int w = hint.width(), h = hint.height();
  CalcSize(w, h);
  return {w, h};
}

// Returning true means the event is used up, which only the wheel and key cases do; the others
// notify and let the widget go on.
bool TspSkinnable::HandleSkinEvent(QEvent* event) {
  QObject* sender = m_self;
  switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
      // Only marks the picture stale; no repaint is requested here, and the rebuild waits for the
      // next paint.
      m_imageValid = false;
      break;
    case QEvent::Resize:
      // A new size rebuilds the picture by itself (ControlImage compares sizes).
      FireEvent(OnResize, sender);
      break;
    case QEvent::Enter:
      m_imageValid = false;
      m_self->update();
      FireEvent(OnMouseEnter, sender);
      break;
    case QEvent::Leave:
      m_imageValid = false;
      m_self->update();
      FireEvent(OnMouseLeave, sender);
      break;
    case QEvent::FocusIn:
      m_imageValid = false;
      FireEvent(OnEnter, sender);
      break;
    case QEvent::FocusOut:
      m_imageValid = false;
      FireEvent(OnExit, sender);
      break;
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint pos = e->position().toPoint();
      FireEvent(OnMouseDown, sender, VirtualKeys::MouseButtonFrom(e->button()), ShiftOf(e), pos.x(), pos.y());
      break;
    }
    case QEvent::MouseButtonDblClick: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint pos = e->position().toPoint();
      // The class library reports the second press as a press with the double-click flag, then the double click.
      FireEvent(OnMouseDown, sender, VirtualKeys::MouseButtonFrom(e->button()), ShiftOf(e, true), pos.x(), pos.y());
      if (e->button() == Qt::LeftButton) FireEvent(OnDblClick, sender);
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint pos = e->position().toPoint();
      FireEvent(OnMouseUp, sender, VirtualKeys::MouseButtonFrom(e->button()), ShiftOf(e), pos.x(), pos.y());
      break;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint pos = e->position().toPoint();
      FireEvent(OnMouseMove, sender, ShiftOf(e), pos.x(), pos.y());
      break;
    }
    case QEvent::Wheel: {
      auto* e = static_cast<QWheelEvent*>(event);
      const int delta = e->angleDelta().y();
      const TMouseWheelUpDownEvent& handler = delta < 0 ? OnMouseWheelDown : OnMouseWheelUp;
      // A delta of 0, as in horizontal scrolling, would otherwise count as up.
      if (delta == 0 || !handler) break;
      bool handled = false;
      // The wheel handler gets screen coordinates, unlike the mouse handlers above, which get
      // positions inside the widget.
      handler(sender, ShiftOf(e), e->globalPosition().toPoint(), handled);
      if (handled) {
        e->accept();
        return true;
      }
      break;
    }
    case QEvent::KeyPress: {
      auto* e = static_cast<QKeyEvent*>(event);
      if (OnKeyDown) {
        int key = VirtualKeys::FromKeyEvent(*e);
        // 0 is what a handler sets to swallow the key, so a key that has no code is not offered to
        // it. A swallowed key does not reach OnKeyPress either.
        if (key != 0) {
          OnKeyDown(sender, key, ShiftOf(e));
          if (key == 0) return true;
        }
      }
      // Needs exactly one UTF-16 unit of text, so arrow keys and characters made of a surrogate
      // pair skip this handler.
      if (OnKeyPress && !m_resendingKey && e->text().size() == 1) {
        QChar ch = e->text().at(0);
        OnKeyPress(sender, ch);
        if (ch.isNull()) return true;
        if (ch != e->text().at(0)) {
          // A handler that changed the character: the widget gets the new one.
          QKeyEvent changed(QEvent::KeyPress, e->key(), e->modifiers(), QString(ch), e->isAutoRepeat(), e->count());
          // sendEvent delivers at once and comes back through this method; the flag keeps
          // OnKeyPress from being run on its own replacement. If "a" is changed to "A", the
          // original event is consumed and the widget handles just the "A".
          m_resendingKey = true;
          QCoreApplication::sendEvent(m_self, &changed);
          m_resendingKey = false;
          return true;
        }
      }
      break;
    }
    case QEvent::KeyRelease: {
      auto* e = static_cast<QKeyEvent*>(event);
      if (!OnKeyUp) break;
      int key = VirtualKeys::FromKeyEvent(*e);
      if (key == 0) break;
      OnKeyUp(sender, key, ShiftOf(e));
      if (key == 0) return true;
      break;
    }
    default:
      break;
  }
  return false;
}

QImage TspSkinnable::Picture(int index) const { return m_skinData ? m_skinData->Picture(index) : QImage(); }

// The widgets set roles of their own palette to what they draw (an edit's base turns transparent over its face),
// so the plain look takes its colours from the palette they inherit instead.
TspSkinColors TspSkinnable::DefaultColors() const {
  const QWidget* parent = m_self->parentWidget();
  return TspSkinColors::Of(m_skinData, parent ? parent->palette() : QApplication::palette(m_self));
}

void TspSkinnable::DrawEntryPart(QPainter& painter, const TRect& dest, const TRect& source) const {
  const TspDataSkinControl* entry = SkinEntry();
  if (entry) DrawPart(painter, Picture(entry->PictureIndex), entry, dest, source);
}

void TspSkinnable::DrawEntryGlyph(QPainter& painter, const QRect& dest, const TRect& source) const {
  const TspDataSkinControl* entry = SkinEntry();
  if (entry) DrawGlyph(painter, Picture(entry->PictureIndex), dest, source);
}

void TspSkinnable::DrawPart(QPainter& painter, const QImage& picture, const TspDataSkinControl* data,
                            const TRect& dest, const TRect& source) {
  if (picture.isNull() || source.IsEmpty() || dest.IsEmpty()) return;
  const auto* custom = dynamic_cast<const TspDataSkinCustomControl*>(data);
  // The entry's slices are measured for its skin rectangle, so they suit only a source of the same
  // size, such as another state's picture of the whole control.
  if (custom && custom->SkinRect.Size() == source.Size() && custom->Slices().FitsIn(source.Width(), source.Height())) {
    DrawSkinPicture(painter, dest, picture, source, custom->Slices(), custom->Stretch());
    return;
  }
  DrawSkinPicture(painter, dest, picture, source, MiddleSlices(source.Width(), source.Height()));
}

void TspSkinnable::DrawGlyph(QPainter& painter, const QImage& picture, const QRect& dest, const TRect& source) {
  if (picture.isNull() || source.IsEmpty() || dest.isEmpty()) return;
  QSize size(source.Width(), source.Height());
  // Scales down only: a 40 x 20 glyph in a 20 x 20 area becomes 20 x 10 and is placed 5 pixels
  // from the top.
  if (size.width() > dest.width() || size.height() > dest.height()) size.scale(dest.size(), Qt::KeepAspectRatio);
  const QRect target(dest.left() + (dest.width() - size.width()) / 2, dest.top() + (dest.height() - size.height()) / 2,
                     size.width(), size.height());
  if (size == QSize(source.Width(), source.Height())) {
    // At its own size a glyph is only scaled by the screen: smoothed up there rather than shown in blocks of pixels,
    // from a copy of its part, since smoothing inside the skin picture would pull in its neighbours' pixels.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture.copy(source.ToQRect()));
    painter.restore();
    return;
  }
  DrawSkinPicture(painter, TRect::FromQRect(target), picture, source, MiddleSlices(source.Width(), source.Height()));
}

// The widget's own font is saved once, before the first skin font. Going from one skin font to
// another therefore does not overwrite it, and a null font or a cleared UseSkinFont puts it back.
void TspSkinnable::ApplySkinFont(const TspSkinPackFontFields* font) {
  if (font && UseSkinFont) {
    if (!m_ownFontSaved) {
      m_ownFont = m_self->font();
      m_ownFontSaved = true;
    }
    m_self->setFont(font->Font());
  } else if (m_ownFontSaved) {
    m_self->setFont(m_ownFont);
    m_ownFontSaved = false;
  }
}
