#include "dialogs/TFormAbout.h"

#include "controls/TJIXDocumentView.h"
#include "controls/TSkinData.h"
#include "dialogs/DialogFrame.h"
#include "platform/UrlOpener.h"
#include "platform/i18n/TsiLang.h"
#include "platform/skin/TspSkinBevel.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinStdLabel.h"
#include "shell/TLanguageData.h"
#include "shell/VEKHelp.h"
#include "shell/VEKRegistry.h"
#include "shell/VEKShell.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QUrl>
#include <QWheelEvent>

TFormAbout* FormAbout = nullptr;

namespace {

constexpr QSize kClientSize{448, 255};

TspSkinData* GlobalSkin() { return SkinData ? SkinData->GlobalSkinData : nullptr; }

// Reads the running program's own file, so the texts in the box follow the version resource of the
// executable.
QString ProgramVersion(const char* key) {
  return VEKUTILS::GetVersionInfo(QCoreApplication::applicationFilePath(), QLatin1String(key));
}

// The dark ground the documents scroll over, made at the screens' own pixels so that its shading runs smoothly on a
// scaled screen; painted in view pixels.
QImage Background(bool black) {
  const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
  // At a ratio of 1.5 the image has 654 by 243 pixels. Setting the ratio before the painter starts
  // lets the drawing below keep using 436 by 162.
  QImage picture((QSizeF(436, 162) * ratio).toSize(), QImage::Format_RGB32);
  picture.setDevicePixelRatio(ratio);
  QPainter painter(&picture);
  QLinearGradient gradient(0, 0, 0, 162);
  gradient.setColorAt(0, black ? QColor(0x20, 0x20, 0x22) : QColor(0x3A, 0x46, 0x5A));
  gradient.setColorAt(1, black ? QColor(0x05, 0x05, 0x06) : QColor(0x16, 0x1C, 0x26));
  painter.fillRect(QRectF(0, 0, 436, 162), gradient);
  return picture;
}

}  // namespace

QHash<QString, QString> TFormAbout::EnglishTexts() {
  return {{"IDS_3", "Copyright (c) "},
          {"IDS_4", ". All rights reserved."},
          {"IDS_7", "Version "},
          {"IDS_8", "Please do not change the subject of your e-mail, as it was generated automatically to help our "
                    "support staff categorize your letter according to the subject used in order to answer it as "
                    "soon as possible."},
          {"IDS_12", "About "},
          {"IDS_13", "Help"},
          {"IDS_14", "E-mail"},
          {"btnLicense.Caption", "License"},
          {"btnCredits.Caption", "Credits"},
          {"btnClose.Caption", "Close"}};
}

// The object name is set here and not in the shared constructor, so a box built through the other
// one can carry its own.
TFormAbout::TFormAbout(QWidget* owner) : TFormAbout(owner, "TFormAbout", false) {
  setObjectName(QStringLiteral("FormAbout"));
}

// Does the work for both looks of the box; translatorName selects the set of translations, and
// black the dark picture and silver text. The skin form and the shadow stay null until Build has
// made them, and Build comes last because it uses every control created here.
TFormAbout::TFormAbout(QWidget* owner, const char* translatorName, bool black)
    : QDialog(owner),
      DynamicSkinForm(nullptr),
      Client(new QWidget(this)),
      Lang(new TsiLang(QLatin1String(translatorName), EnglishTexts(),
                       LanguageData ? LanguageData->LangDispatcher : nullptr, this)),
      FormShadow(nullptr) {
  btnHelp = new TspSkinButton(Client, QStringLiteral("resizebutton"));
  btnMail = new TspSkinButton(Client, QStringLiteral("resizebutton"));
  btnLicense = new TspSkinButton(Client, QStringLiteral("resizebutton"));
  btnCredits = new TspSkinButton(Client, QStringLiteral("resizebutton"));
  btnClose = new TspSkinButton(Client, QStringLiteral("resizebutton"));
  labVersion = new TspSkinStdLabel(Client);
  labCopyright = new TspSkinStdLabel(Client);
  Panel = new TspSkinPanel(Client);
  JIXDocumentView = new TJIXDocumentView(Panel);
  Bevel = new TspSkinBevel(Client);
  Build(black);
}

TFormAbout::~TFormAbout() = default;

QString TFormAbout::Text(const char* key) const { return Lang->GetTextOrDefault(QLatin1String(key)); }

void TFormAbout::Build(bool black) {
  setWindowTitle(QStringLiteral("About"));
  // The frame comes first, since the margins read at the end of Build belong to the framed dialog.
  const DialogFrame skinned = DialogFrame::Build(this, GlobalSkin());
  DynamicSkinForm = skinned.SkinForm;
  FormShadow = skinned.Shadow;

  const struct {
    TspSkinButton* Button;
    int Left;
    const char* Name;
  } buttons[] = {{btnHelp, 10, "btnHelp"}, {btnMail, 97, "btnMail"}, {btnLicense, 184, "btnLicense"},
                 {btnCredits, 271, "btnCredits"}, {btnClose, 358, "btnClose"}};
  for (const auto& b : buttons) {
    b.Button->setObjectName(QLatin1String(b.Name));
    b.Button->SetUseSkinSize(false);
    b.Button->SetSkinData(GlobalSkin());
    // Tied to the right and bottom edges only, the buttons move with that corner and keep their
    // size.
    Place(b.Button, {b.Left, 222, 80, 23}, false, false, true, true);
  }
  btnHelp->setDefault(true);
  btnClose->SetCancel(true);
  btnHelp->OnClick = [this](QObject*) { btnHelpClick(); };
  btnMail->OnClick = [this](QObject*) { btnMailClick(); };
  btnLicense->OnClick = [this](QObject*) { btnLicenseClick(); };
  btnCredits->OnClick = [this](QObject*) { btnCreditsClick(); };
  btnClose->OnClick = [this](QObject*) { btnCloseClick(); };

  for (TspSkinStdLabel* label : {labVersion, labCopyright}) {
    label->SetSkinDataName(QStringLiteral("stdlabel"));
    label->SetAutoSize(true);
    if (black) label->SetSkinData(GlobalSkin());
  }
  labVersion->setObjectName(QStringLiteral("labVersion"));
  labCopyright->setObjectName(QStringLiteral("labCopyright"));
  Place(labVersion, {193, 173, 100, 14}, false, false, false, true);
  Place(labCopyright, {189, 189, 100, 14}, false, false, false, true);

  Panel->SetBorderStyle(bvFrame);
  Panel->SetSkinDataName(QStringLiteral("flatpanel"));
  Panel->SetSkinData(GlobalSkin());
  Place(Panel, {5, 5, 438, 164}, true, true, true, true);
  JIXDocumentView->SetMaxStep(30);
  JIXDocumentView->ScrollSpeed = 16;
  // The view takes the focus through the Tab key but not by a click.
  JIXDocumentView->setFocusPolicy(Qt::TabFocus);
  QFont documentFont(black ? QStringLiteral("Tahoma") : QStringLiteral("Arial"));
  documentFont.setPixelSize(12);
  JIXDocumentView->setFont(documentFont);
  // Silver on the black box's dark picture, black on the light one.
  JIXDocumentView->FontColor = black ? QColor(192, 192, 192) : QColor(Qt::black);
  JIXDocumentView->SetPictureBack(Background(black));

  Bevel->SetShape(bsBottomLine);
  Bevel->SetSkinDataName(QStringLiteral("bevel"));
  Bevel->SetSkinData(GlobalSkin());
  Place(Bevel, {0, 209, 449, 2}, true, false, true, true);

  // Keeps the captions right when the language changes while the box is open.
  connect(Lang, &TsiLang::ChangeLanguage, this, &TFormAbout::UpdateTexts);
  const QMargins frame = contentsMargins();
  // The design size describes the client area alone, so the frame's margins are added: margins of
  // 4 on every side give 456 by 263.
  setFixedSize(kClientSize + QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
  // Qt delays the resize event of a hidden window until it is shown, so the controls are placed
  // explicitly here.
  LayoutControls();
}

// Only records the widget, its rectangle in the 448 by 255 design and its edges; nothing moves
// until LayoutControls runs. A child of Client that is not recorded here gets no place from it.
void TFormAbout::Place(QWidget* widget, const QRect& design, bool anchorLeft, bool anchorTop, bool anchorRight,
                       bool anchorBottom) {
  m_anchored.push_back({widget, design, anchorLeft, anchorTop, anchorRight, anchorBottom});
}

// Always starts from the design rectangles and not from the current ones, so repeated calls cannot
// add up their shifts.
void TFormAbout::LayoutControls() {
  Client->setGeometry(contentsRect());
  const int dx = Client->width() - kClientSize.width();
  const int dy = Client->height() - kClientSize.height();
  for (const Anchored& a : m_anchored) {
    QRect r = a.Design;
    // Tied to both sides a control stretches, tied to the right alone it moves. With a client 458
    // wide, dx is 10: the panel grows from 438 to 448 and the Help button goes from 10 to 20.
    // Heights follow the same rule.
    if (a.Left && a.Right) r.setWidth(r.width() + dx);
    else if (a.Right) r.translate(dx, 0);
    if (a.Top && a.Bottom) r.setHeight(r.height() + dy);
    else if (a.Bottom) r.translate(0, dy);
    // The labels size themselves to their captions, so the design size must not be forced on them.
    if (a.Widget == labVersion || a.Widget == labCopyright) r.setSize(a.Widget->size());
    a.Widget->setGeometry(r);
  }
  // One pixel on each side is left for the panel's frame. At the design size this gives 436 by
  // 162, the size of the picture made by Background, so the three sizes must change together.
  JIXDocumentView->setGeometry(1, 1, Panel->width() - 2, Panel->height() - 2);
}

void TFormAbout::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutControls();
}

// A path is taken over only if its file exists; otherwise the earlier one stays. The buttons are
// not touched here, as showEvent brings them up to date.
void TFormAbout::SetDocumentPaths(const QString& creditsPath, const QString& licensePath) {
  if (creditsPath != m_creditsPath && VEKUTILS::FileExists(creditsPath) == 1) m_creditsPath = creditsPath;
  if (licensePath != m_licensePath && VEKUTILS::FileExists(licensePath) == 1) m_licensePath = licensePath;
}

void TFormAbout::UpdateTexts() {
  labCopyright->SetCaption(Text("IDS_3") + QLatin1Char(' ') + ProgramVersion("LegalCopyright") + Text("IDS_4"));
  labVersion->SetCaption(Text("IDS_7") + QLatin1Char(' ') + ProgramVersion("FileVersion"));
  for (TspSkinStdLabel* label : {labCopyright, labVersion}) {
    // The new caption changes the width, so the label is resized before it is centred: 120 wide in
    // a client of 448, it starts at 224 - 60 = 164.
    label->adjustSize();
    label->move(Client->width() / 2 - label->width() / 2, label->y());
  }
  setWindowTitle(Text("IDS_12") + ProgramVersion("ProductName"));
  btnHelp->SetCaption(Text("IDS_13"));
  btnMail->SetCaption(Text("IDS_14"));
  btnLicense->SetCaption(Text("btnLicense.Caption"));
  btnCredits->SetCaption(Text("btnCredits.Caption"));
  btnClose->SetCaption(Text("btnClose.Caption"));
}

// Checks the files anew, so a document or help file that has vanished since the paths were set
// disables its button.
void TFormAbout::UpdateButtons() {
  btnCredits->setEnabled(VEKUTILS::FileExists(m_creditsPath) == 1);
  btnLicense->setEnabled(VEKUTILS::FileExists(m_licensePath) == 1);
  btnHelp->setEnabled(VEKUTILS::FileExists(VEKHelp::GetPath()) == 1);
}

// The button states must be fresh before the document is chosen, because they tell which files
// exist. Credits go before the licence, and with neither the view is disabled.
void TFormAbout::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  UpdateTexts();
  UpdateButtons();
  JIXDocumentView->setEnabled(true);
  if (btnCredits->isEnabled()) {
    JIXDocumentView->FileName = m_creditsPath;
    JIXDocumentView->Execute();
  } else if (btnLicense->isEnabled()) {
    JIXDocumentView->FileName = m_licensePath;
    JIXDocumentView->Execute();
  } else {
    JIXDocumentView->setEnabled(false);
  }
}

void TFormAbout::btnCreditsClick() {
  // The running document is paused before its file name is replaced, and Execute then starts the
  // new one.
  JIXDocumentView->Pause();
  JIXDocumentView->FileName = m_creditsPath;
  JIXDocumentView->Execute();
}

void TFormAbout::btnLicenseClick() {
  // A view disabled by showEvent is enabled when there is a licence path; in the other cases it is
  // paused before the file name changes.
  if (JIXDocumentView->isEnabled() || m_licensePath.isEmpty()) JIXDocumentView->Pause();
  else JIXDocumentView->setEnabled(true);
  JIXDocumentView->FileName = m_licensePath;
  JIXDocumentView->Execute();
}

void TFormAbout::btnHelpClick() { VEKHelp::Show(QString()); }

// Builds a mailto link whose parts are percent-encoded one by one, leaving only "@" readable
// besides the unreserved characters. A blank becomes %20 and "&" becomes %26, so text in the body
// cannot start another field of the link.
QString TFormAbout::SupportMailLink(const QString& address, const QString& productAndVersion, const QString& body) {
  const auto encoded = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text, "@")); };
  return QStringLiteral("mailto:") + encoded(QStringLiteral("MORVANE Support<%1>").arg(address)) +
         QStringLiteral("?Subject=") + encoded(QStringLiteral("question Morvane %1 ").arg(productAndVersion)) +
         QStringLiteral("&body=") + encoded(body);
}

void TFormAbout::btnMailClick() {
  // The support address can be set for the whole machine in the registry; the built-in one is
  // passed as the default.
  const QString address = VEKRegistry(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\MORVANE\\Kandra\\"))
                              .ReadString(QStringLiteral("SupportMail"), QStringLiteral("support@morvane.com"));
  const QString product = ProgramVersion("ProductName") + QLatin1Char(' ') + ProgramVersion("FileVersion");
  UrlOpener::Open(SupportMailLink(address, product, Text("IDS_8")));
}

// Goes through close so that closeEvent runs and stops the document.
void TFormAbout::btnCloseClick() { close(); }

void TFormAbout::closeEvent(QCloseEvent* event) {
  // Scrolling is stopped before the base class handles the closing, so it does not go on behind a
  // hidden box.
  JIXDocumentView->Stop();
  QDialog::closeEvent(event);
}

void TFormAbout::wheelEvent(QWheelEvent* event) {
  // The wheel changes the scrolling speed instead of the position; one notch of a common mouse
  // gives 120 or -120. Accepting the event keeps it from reaching the owner window.
  JIXDocumentView->UpdateScrollSpeedOnMouseWheel(event->angleDelta().y());
  event->accept();
}
