/*
 * Paints a named rectangle of a skin picture into a draw rectangle whose border margins keep their
 * skin size. The skin data and the entry name resolve to m_entry, and the rectangle name then
 * selects the area and its client part; until these are set, DrawSkinRect draws nothing and
 * returns false. DrawSkinRect checks the input and sets the clip, and DrawPicture paints directly
 * or through m_cache. Setters drop the cached image when a value it may depend on changes.
 */
#include "itemviews/OxbSkinPainter.h"

#include <QPainter>

#include "controls/skindata/OxbSkinData.h"
#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbSkinPainting.h"
#include "platform/skin/TspSkinData.h"

// The entry is cleared first, so a missing name or a control of another type leaves null and not
// the old entry. SetSkinData ignores an unchanged pointer, so changes inside the same skin object
// are picked up only by calling this.
void OxbSkinPainter::ChangeSkinData() {
  m_entry = nullptr;
  if (m_skinData && !m_skinDataName.isEmpty())
    m_entry = dynamic_cast<OxbSkinData*>(m_skinData->FindControl(m_skinDataName));
  m_cache = QImage();
}

void OxbSkinPainter::SetSkinData(TspSkinData* value) {
  if (value == m_skinData) return;
  m_skinData = value;
  ChangeSkinData();
}

void OxbSkinPainter::SetSkinDataName(const QString& value) {
  if (value == m_skinDataName) return;
  m_skinDataName = value;
  ChangeSkinData();
}

TRect OxbSkinPainter::GetSkinRect() const {
  return m_entry && !m_rectName.isEmpty() ? m_entry->GetRect(m_rectName) : TRect();
}

// The client rectangle is relative to the top left of the skin rectangle: with a skin width of 20
// and a client right of 16, the right margin is 4.
TRect OxbSkinPainter::GetClRect() const {
  return m_entry && !m_rectName.isEmpty() ? m_entry->GetRect(m_rectName + QStringLiteral(".Client")) : TRect();
}

// The inverse of the client calculation in DrawSkinRect. For a 20x20 skin rectangle with client
// (3,3,16,17), the client (10,10,50,30) gives the draw rectangle (7,7,54,33).
TRect OxbSkinPainter::ClientToDrawRect(const TRect& client) const {
  if (!m_entry || m_rectName.isEmpty()) return {};
  const TRect s = GetSkinRect();
  const TRect cl = GetClRect();
  return {client.Left - cl.Left, client.Top - cl.Top, client.Right + (s.Width() - cl.Right),
          client.Bottom + (s.Height() - cl.Bottom)};
}

void OxbSkinPainter::SetRectName(const QString& value) {
  if (value == m_rectName) return;
  m_rectName = value;
  m_cache = QImage();
}

void OxbSkinPainter::SetDrawClientEnabled(bool value) {
  if (value == m_drawClient) return;
  m_drawClient = value;
  m_cache = QImage();
}

void OxbSkinPainter::SetCachingEnabled(bool value) {
  if (value == m_caching) return;
  m_caching = value;
  // Switching caching on builds nothing yet; the next draw does.
  if (!value) m_cache = QImage();
}

void OxbSkinPainter::SetRgbaModeEnabled(bool value) {
  if (value == m_rgbaMode) return;
  m_rgbaMode = value;
  m_cache = QImage();
}

void OxbSkinPainter::SetBlendAlphaFormat(int value) {
  if (value == m_alphaFormat) return;
  m_alphaFormat = value;
  // Blend values are used only with an rgba picture, so outside that mode the image can stay.
  if (m_rgbaMode) m_cache = QImage();
}

void OxbSkinPainter::SetBlendConstantAlpha(int value) {
  if (value == m_constantAlpha) return;
  m_constantAlpha = value;
  if (m_rgbaMode) m_cache = QImage();
}

// Null sends the drawing down the plain picture path.
const QImage* OxbSkinPainter::RgbaPicture() const {
  if (!m_entry || !m_entry->RgbaSupport || !m_rgbaMode || !m_skinData) return nullptr;
  return m_entry->GetRgbaHdc(m_skinData);
}

QImage OxbSkinPainter::EntryPicture() const {
  return m_entry && m_skinData ? m_skinData->Picture(m_entry->PictureIndex) : QImage();
}

void OxbSkinPainter::BuildCache(const TSize& size, const QImage* rgba) {
  const TRect s = GetSkinRect();
  const TRect c = GetClRect();
  const TRect target(0, 0, size.cx, size.cy);
  m_cache = QImage(size.cx, size.cy, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, so areas the skin does not cover must be made transparent
  // first.
  m_cache.fill(Qt::transparent);
  QPainter painter(&m_cache);
  // The copy blend leaves the constant alpha out of the cached image, because DrawPicture applies
  // it as opacity; using it here too would fade the picture twice.
  if (rgba)
    OxbCreateSkinImage(painter, *rgba, s, c.TopLeft(), c.BottomRight(), target, OxbBlend::CopyBlend());
  else
    OxbDrawSkinRect(EntryPicture(), painter, target, s, c.TopLeft(), c.BottomRight());
}

void OxbSkinPainter::DrawPicture(OxbDrawDescriptor* descriptor, const QImage* rgba) {
  QPainter& painter = *descriptor->Painter();
  const TRect& d = descriptor->DrawRect();
  const TRect s = GetSkinRect();
  const TRect c = GetClRect();
  const OxbBlend blend{false, m_constantAlpha, m_alphaFormat != 0};
  if (m_caching) {
    // The cache fits one size only, so drawing alternately at two sizes rebuilds it each time.
    if (m_cache.isNull() || m_cache.size() != d.Size().ToQSize()) BuildCache(d.Size(), rgba);
    painter.save();
    if (rgba) {
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
      painter.setOpacity(m_constantAlpha / 255.0);
    }
    painter.drawImage(d.Left, d.Top, m_cache);
    painter.restore();
    return;
  }
  if (rgba) {
    // Moves the lower right client corner with the target size. A 20x20 skin drawn at 100x30 grows
    // by (80,10), so corner (16,17) becomes (96,27) and the margins stay 4 and 3.
    const TPoint grow(d.Width() - s.Width(), d.Height() - s.Height());
    OxbCreateSkinImage(painter, *rgba, s, c.TopLeft(), c.BottomRight(), d, c.TopLeft(), c.BottomRight() + grow,
                       m_drawClient, true, true, true, true, true, spstFull, blend);
  } else {
    OxbDrawSkinRect(EntryPicture(), painter, d, s, c, c.TopLeft(), TPoint(c.Right, c.Top),
                    TPoint(c.Left, c.Bottom), c.BottomRight(), m_drawClient);
  }
}

// On false nothing was painted and clientOut is left untouched, so the caller needs its own
// fallback rectangle.
bool OxbSkinPainter::DrawSkinRect(OxbDrawDescriptor* descriptor, TRect* clientOut) {
  if (!descriptor || !descriptor->Bitmap() || !descriptor->Painter() || descriptor->DrawRect().IsEmpty() ||
      !m_skinData || !m_entry)
    return false;
  const TRect s = GetSkinRect();
  const TRect c = GetClRect();
  if (s.IsEmpty() || c.IsEmpty()) return false;
  const TRect& d = descriptor->DrawRect();
  // With a 20x20 skin rectangle, client (3,3,16,17) and draw rectangle (10,10,110,40), this gives
  // (13,13,106,37).
  const TRect destClient(d.Left + c.Left, d.Top + c.Top, d.Right - (s.Width() - c.Right),
                         d.Bottom - (s.Height() - c.Bottom));
  const QImage* rgba = RgbaPicture();
  if (!m_drawClient) {
    descriptor->PushState();
    QPainter& painter = *descriptor->Painter();
    // The client is cut out of the current clip, so limits set by the caller still hold. Without a
    // clip the whole bitmap is the starting region, as there must be something to subtract from.
    // This also covers the cached path, where the image includes the client.
    QRegion clip = painter.hasClipping() ? painter.clipRegion() : QRegion(descriptor->Bitmap()->rect());
    painter.setClipRegion(clip.subtracted(QRegion(destClient.ToQRect())));
  }
  DrawPicture(descriptor, rgba);
  if (!m_drawClient) descriptor->PopState();
  if (clientOut) *clientOut = destClient;
  return true;
}
