#include "platform/skin/TspSkinLinkLabel.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QUrl>

#include "platform/skin/TspDataSkinPackTypes.h"

TspSkinLinkLabel::TspSkinLinkLabel(QWidget* parent) : TspSkinStdLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  // Without a skin no skin change ever comes to colour it.
  UpdateColors();
}

bool TspSkinLinkLabel::OpenURL(const QString& url) {
  const QUrl target(url.trimmed(), QUrl::StrictMode);
  const QString scheme = target.scheme().toLower();
  if (!target.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                            scheme != QLatin1String("mailto")))
    return false;
  return QDesktopServices::openUrl(target);
}

void TspSkinLinkLabel::Activate() {
  if (OnClick)
    OnClick(this);
  else if (!m_url.isEmpty())
    OpenURL(m_url);
}

// A link reads as a link: in the skin's link colour ("cHotLight") at rest, in the entry's colours while hot or
// disabled.
QColor TspSkinLinkLabel::TextColor() const {
  const QColor skinned = TspSkinStdLabel::TextColor();
  if (skinned.isValid() && (underMouse() || !isEnabled())) return skinned;
  if (SkinData() && SkinData()->HasColor(QStringLiteral("cHotLight")))
    return ToQColor(SkinData()->GetColor(QStringLiteral("cHotLight"), clBlue));
  return skinned.isValid() ? skinned : palette().color(QPalette::Link);
}

bool TspSkinLinkLabel::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave: {
      QFont f = font();
      f.setUnderline(event->type() == QEvent::Enter);
      setFont(f);
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton && rect().contains(mouse->position().toPoint())) {
        // The label's own click handling would raise OnClick; the link runs it here instead.
        HandleSkinEvent(event);
        Activate();
        return true;
      }
      break;
    }
    default:
      break;
  }
  return TspSkinStdLabel::event(event);
}

void TspSkinLinkLabel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Activate();
    return;
  }
  TspSkinStdLabel::keyPressEvent(event);
}
