/*
 * Puts the skin's hint colours and font into QToolTip's program-wide palette and font, and puts
 * back the values saved at construction when the skin has no usable hint or the object is
 * destroyed.
 */
#include "platform/skin/TspSkinToolTips.h"

#include <QToolTip>
#include <memory>

#include "platform/Color.h"
#include "platform/skin/SkinSections.h"
#include "platform/skin/TspDataSkinPackTypes.h"
#include "platform/skin/TspSkinData.h"

TspSkinToolTips::TspSkinToolTips(TspSkinData* skin, QObject* parent)
    : QObject(parent), m_skin(skin), m_ownPalette(QToolTip::palette()), m_ownFont(QToolTip::font()) {
  if (!m_skin) return;
  m_skin->AddClient(this);
  ChangeSkinData();
}

TspSkinToolTips::~TspSkinToolTips() {
  if (m_skin) m_skin->RemoveClient(this);
  Restore();
}

void TspSkinToolTips::ChangeSkinData() {
  auto hint = std::make_unique<TspDataSkinLabelControl>(SkinSections::kHint);
  const QImage picture = SkinSections::Read(m_skin, *hint) ? m_skin->Picture(hint->PictureIndex) : QImage();
  const QRect art = hint->SkinRect.ToQRect();
  // The ground colour is one pixel from the centre of the art, so the art must lie wholly inside
  // the picture.
  if (picture.isNull() || art.isEmpty() || !picture.rect().contains(art)) {
    Restore();
    return;
  }
  // Starts from the saved palette, not the present one, so nothing of an earlier skin remains.
  QPalette look = m_ownPalette;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    look.setColor(group, QPalette::ToolTipBase, picture.pixelColor(art.center()));
    look.setColor(group, QPalette::ToolTipText, ToQColor(hint->FontColor));
  }
  QToolTip::setPalette(look);
  QToolTip::setFont(hint->Font());
}

void TspSkinToolTips::Restore() {
  QToolTip::setPalette(m_ownPalette);
  QToolTip::setFont(m_ownFont);
}
