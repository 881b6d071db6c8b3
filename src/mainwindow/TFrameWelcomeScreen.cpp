/*
 * Builds and lays out a start page from child labels and pictures drawn in code. The constructor
 * creates the children, sets fonts and first captions, then calls ApplyTexts, which also runs on
 * each language change. New texts, a new skin or a new frame size all end in FrameResize, which
 * recomputes the positions from the labels' current sizes. SetEmptyFolder swaps the welcome parts
 * for a single message and leaves the positions as they are.
 */
#include "mainwindow/TFrameWelcomeScreen.h"

#include "platform/i18n/TsiLang.h"
#include "platform/skin/TspSkinStdLabel.h"
#include "shell/TLanguageData.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// A label of the frame: the skin's "stdlabel" colours when the skin has them, its design colour otherwise. The
// title's shadow keeps its black whatever the skin says.
class WelcomeLabel : public TspSkinStdLabel {
 public:
  WelcomeLabel(QWidget* parent, QColor designColor, bool fixedColor)
      : TspSkinStdLabel(parent), m_designColor(designColor), m_fixedColor(fixedColor) {
    // Called here rather than relied on from the base constructor, where a virtual call would not
    // yet reach this class's TextColor.
    UpdateColors();
  }

 protected:
  QColor TextColor() const override {
    if (m_fixedColor) return m_designColor;
    const QColor skinColor = TspSkinStdLabel::TextColor();
    return skinColor.isValid() ? skinColor : m_designColor;
  }

 private:
  QColor m_designColor;
  bool m_fixedColor;
};

QFont WelcomeFont(int pixelSize, bool underline = false) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(pixelSize);
  font.setUnderline(underline);
  return font;
}

// A caption of the class library: "&&" shows one ampersand, a single '&' marks the accelerator and is not shown.
QString ShownCaption(const QString& caption) {
  QString shown;
  shown.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption.at(i) == QLatin1Char('&')) {
      // A pair is used up in one round: "drag && drop" gives "drag & drop", and "&Open" gives
      // "Open". A single ampersand at the very end is dropped.
      if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) shown += QLatin1Char('&');
      ++i;
      if (i < caption.size() && caption.at(i) != QLatin1Char('&')) shown += caption.at(i);
      continue;
    }
    shown += caption.at(i);
  }
  return shown;
}

QPixmap BackgroundPicture() {
  // RGB32 has no alpha, so the picture covers the frame fully, as the opaque paint attribute
  // requires.
  QImage picture(TFrameWelcomeScreen::kDesignSize, QImage::Format_RGB32);
  QPainter painter(&picture);
  QLinearGradient ground(0, 0, 0, picture.height());
  ground.setColorAt(0.0, QColor(58, 62, 68));
  ground.setColorAt(0.55, QColor(34, 37, 41));
  ground.setColorAt(1.0, QColor(20, 22, 25));
  painter.fillRect(picture.rect(), ground);
  QRadialGradient glow(picture.width() / 2.0, picture.height() * 0.42, picture.width() * 0.55);
  glow.setColorAt(0.0, QColor(255, 255, 255, 34));
  glow.setColorAt(1.0, QColor(255, 255, 255, 0));
  painter.fillRect(picture.rect(), glow);
  return QPixmap::fromImage(picture);
}

// Drawn at the screens' own pixels, so that the drawing stays sharp on a scaled screen; painted in view pixels.
QImage DrawingSurface(QSize viewSize) {
  const qreal ratio = qApp->devicePixelRatio();
  // A 55 x 55 view at ratio 2 gets 110 x 110 pixels; with the ratio set on the image, the painter
  // still works in 55 x 55 coordinates.
  QImage picture((QSizeF(viewSize) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(ratio);
  // QImage leaves new pixels uninitialised, so the parts no shape covers must be cleared first.
  picture.fill(Qt::transparent);
  return picture;
}

// A camera from simple shapes, painted back to front: body, top, lens, and a highlight without the
// outline pen the others keep.
QPixmap IconPicture() {
  QImage picture = DrawingSurface(QSize(55, 55));
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient body(0, 0, 0, 55);
  body.setColorAt(0.0, QColor(96, 170, 214));
  body.setColorAt(1.0, QColor(24, 92, 150));
  painter.setPen(QPen(QColor(230, 236, 240), 2));
  painter.setBrush(body);
  painter.drawRoundedRect(QRectF(2, 10, 51, 40), 7, 7);
  painter.drawRoundedRect(QRectF(17, 4, 21, 9), 3, 3);
  painter.setBrush(QColor(24, 28, 32));
  painter.drawEllipse(QPointF(27.5, 30), 12, 12);
  painter.setBrush(QColor(120, 190, 230));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPointF(24, 26.5), 3.5, 3.5);
  return QPixmap::fromImage(picture);
}

// Three small photographs side by side, the middle one raised: what the program is for.
QPixmap PreviewPicture() {
  QImage picture = DrawingSurface(QSize(300, 110));
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor skies[3] = {QColor(110, 160, 210), QColor(236, 160, 90), QColor(90, 130, 170)};
  const QColor hills[3] = {QColor(70, 120, 60), QColor(120, 80, 50), QColor(50, 90, 80)};
  for (int i = 0; i < 3; ++i) {
    // Frames start at x = 8, 106 and 204, which leaves gaps of 10; the last one's shadow ends at
    // 295, inside the 300 wide surface.
    const QRectF frame(8 + i * 98, i == 1 ? 4 : 18, 88, 70);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawRect(frame.translated(3, 4));
    painter.setBrush(QColor(245, 245, 245));
    painter.drawRect(frame);
    const QRectF photo = frame.adjusted(5, 5, -5, -5);
    QLinearGradient sky(photo.topLeft(), photo.bottomLeft());
    sky.setColorAt(0.0, skies[i].lighter(130));
    sky.setColorAt(1.0, skies[i]);
    painter.fillRect(photo, sky);
    QPainterPath hill(QPointF(photo.left(), photo.bottom()));
    // The curve's points are fractions of the photo's size, so the hill follows the frame if that
    // changes; the two steps after it close the shape along the bottom.
    hill.cubicTo(photo.left() + photo.width() * 0.3, photo.top() + photo.height() * 0.35,
                 photo.left() + photo.width() * 0.6, photo.bottom() - photo.height() * 0.1, photo.right(),
                 photo.top() + photo.height() * 0.55);
    hill.lineTo(photo.bottomRight());
    hill.closeSubpath();
    painter.fillPath(hill, hills[i]);
  }
  return QPixmap::fromImage(picture);
}

}  // namespace

// Keys are object names followed by ".Caption", as ApplyTexts builds them, so renaming a label
// means renaming its key. ShownCaption turns the doubled ampersand into one.
QHash<QString, QString> TFrameWelcomeScreen::EnglishTexts() {
  return {{"lblWelcome.Caption", "Welcome to VEK Kandra 2.0"},
          {"lblWelcomeShadow.Caption", "Welcome to VEK Kandra 2.0"},
          {"lblDescription.Caption", "To start you must do one of two actions."},
          {"lblClickHere.Caption", "Click to open or drag && drop files here"},
          {"lblBrowse.Caption", "Click to browse your files"},
          {"lblEmptyFolder.Caption", "There are no photo files in this directory"}};
}

// Each child widget is given this frame as parent, so Qt deletes them with it. Without
// LanguageData at this moment the translator gets a null dispatcher.
TFrameWelcomeScreen::TFrameWelcomeScreen(QWidget* owner)
    : QWidget(owner),
      imgBackground(new QLabel(this)),
      imgIcon(new QLabel(this)),
      lblWelcomeShadow(new WelcomeLabel(this, Qt::black, true)),
      lblWelcome(new WelcomeLabel(this, Qt::white, false)),
      lblDescription(new WelcomeLabel(this, Qt::white, false)),
      lblClickHere(new WelcomeLabel(this, Qt::white, false)),
      lblBrowse(new WelcomeLabel(this, Qt::white, false)),
      imgPreview(new QLabel(this)),
      lblEmptyFolder(new WelcomeLabel(this, Qt::white, false)),
      siLang1(new TsiLang(QStringLiteral("frameWelcome"), EnglishTexts(),
                          LanguageData ? LanguageData->LangDispatcher : nullptr, this)) {
  setObjectName(QStringLiteral("frameWelcome"));
  // The background picture covers the whole frame, so nothing is erased under it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(kDesignSize);

  imgBackground->setObjectName(QStringLiteral("imgBackground"));
  // Stretches the background, drawn once at the design size, over the whole frame, so a resize
  // needs no new drawing.
  imgBackground->setScaledContents(true);
  imgBackground->setAlignment(Qt::AlignCenter);
  imgBackground->lower();
  imgIcon->setObjectName(QStringLiteral("imgIcon"));
  imgIcon->setPixmap(IconPicture());
  imgIcon->adjustSize();
  imgPreview->setObjectName(QStringLiteral("imgPreview"));
  imgPreview->setPixmap(PreviewPicture());
  imgPreview->adjustSize();

  struct LabelLook {
    TspSkinStdLabel* label;
    const char* name;
    int pixelSize;
    bool link;
    const char* resourceCaption;
  };
  // These captions are only the first ones: ApplyTexts replaces them before the constructor ends.
  const LabelLook looks[] = {
      {lblWelcomeShadow, "lblWelcomeShadow", 29, false, "Welcome to VEK Kandra 2.0"},
      {lblWelcome, "lblWelcome", 29, false, "Welcome to VEK Kandra 2.0"},
      {lblDescription, "lblDescription", 13, false, "To start perform one of two actions:"},
      {lblClickHere, "lblClickHere", 21, true, "Open photo file"},
      {lblBrowse, "lblBrowse", 21, true, "Browse your photos"},
      {lblEmptyFolder, "lblEmptyFolder", 21, false, "There are no image files in this directory"},
  };
  for (const LabelLook& look : looks) {
    look.label->setObjectName(QLatin1String(look.name));
    look.label->SetUseSkinFont(false);
    look.label->setFont(WelcomeFont(look.pixelSize, look.link));
    look.label->SetAutoSize(true);
    look.label->SetCaption(QLatin1String(look.resourceCaption));
    if (look.link) look.label->setCursor(Qt::PointingHandCursor);
  }
  // The shadow sits at the same x one pixel higher, so the title must be stacked over it.
  lblWelcome->raise();
  // SetEmptyFolder acts only on a change, so the starting state has to be set here.
  lblEmptyFolder->hide();

  ApplyTexts();
  connect(siLang1, &TsiLang::ChangeLanguage, this, [this] { ApplyTexts(); });
  FrameResize(this);
}

void TFrameWelcomeScreen::ApplyTexts() {
  for (TspSkinStdLabel* label : {lblWelcome, lblWelcomeShadow, lblDescription, lblClickHere, lblBrowse, lblEmptyFolder})
    label->SetCaption(ShownCaption(siLang1->GetTextOrDefault(label->objectName() + QStringLiteral(".Caption"))));
  // New captions change the label sizes that the layout is computed from.
  FrameResize(this);
}

void TFrameWelcomeScreen::SetSkinData(TspSkinData* skinData) {
  for (TspSkinStdLabel* label : {lblWelcome, lblWelcomeShadow, lblDescription, lblClickHere, lblBrowse, lblEmptyFolder})
    label->SetSkinData(skinData);
  FrameResize(this);
}

QList<QWidget*> TFrameWelcomeScreen::WelcomeParts() const {
  // The background is left out because it stays visible in both states.
  return {lblWelcome, lblWelcomeShadow, imgIcon, lblDescription, lblClickHere, lblBrowse, imgPreview};
}

void TFrameWelcomeScreen::SetEmptyFolder(bool empty) {
  if (empty == m_emptyFolder) return;
  m_emptyFolder = empty;
  for (QWidget* part : WelcomeParts()) part->setVisible(!empty);
  lblEmptyFolder->setVisible(empty);
}

void TFrameWelcomeScreen::FrameResize(QObject*) {
  const int w = width();
  const int h = height();
  imgBackground->setGeometry(rect());
  // The 40 moves the title 20 right of centre to make room for the icon: a frame 800 wide with a
  // title of 400 gives x = 220, and a 55 wide icon goes to 135.
  const int x = (w - lblWelcome->width() + 40) / 2;
  const int y = h / 2 - lblWelcome->height() - lblClickHere->height() - lblBrowse->height() - lblDescription->height();
  lblWelcome->move(x, y - 53);
  lblWelcomeShadow->move(x, y - 54);
  imgIcon->move(x - imgIcon->width() - 30, y + lblWelcome->height() / 2 - imgIcon->height() / 2 - 53);
  // QRect's bottom() is the last row inside, so + 1 gives the first row below and the rest is the
  // gap. The labels form a chain: each reads where the one above was just moved to, so the order
  // of these moves matters.
  lblDescription->move(x, lblWelcome->geometry().bottom() + 1 + 3);
  lblClickHere->move(x + 10, lblDescription->geometry().bottom() + 1 + 30);
  lblBrowse->move(x + 10, lblClickHere->geometry().bottom() + 1 + 20);
  imgPreview->move(x, h / 2 + 40);
  lblEmptyFolder->move((w - lblEmptyFolder->width()) / 2, (h - lblEmptyFolder->height()) / 2);
}

// The gradients are drawn when the frame is first painted, before its background picture is, not at every start:
// a picture was last open, or a folder is shown, far more often than the welcome.
void TFrameWelcomeScreen::paintEvent(QPaintEvent* event) {
  // An unset pixmap marks the first paint; later ones find it filled.
  if (imgBackground->pixmap().isNull()) imgBackground->setPixmap(BackgroundPicture());
  QWidget::paintEvent(event);
}

void TFrameWelcomeScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FrameResize(this);
}
