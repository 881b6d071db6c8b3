/*
 * Runs the frameless full-screen window: a navigation bar at the bottom, two thin strips, a pop-up
 * menu and a viewer that LayOut stretches over the rest. The constructor builds the parts first,
 * then fills in texts and sizes, and last puts the key filter on the whole widget tree. Child
 * events keep that filter and the layout in step as a viewer moves in or out. ShowModal chooses
 * the screen and enters the modal loop, and the show event then refreshes the close texts and the
 * layout through FormShow.
 */
#include "editing/FullScreenForm.h"

#include "controls/TSkinData.h"
#include "editing/ButtonPictures.h"
#include "platform/i18n/TsiLang.h"
#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/SkinButtonContent.h"
#include "platform/skin/TspSkinBevel.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinPopupMenu.h"
#include "platform/skin/TspSkinSpeedButton.h"
#include "platform/skin/TspSkinStdLabel.h"
#include "shell/TLanguageData.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

TfrmFullScreen* frmFullScreen = nullptr;

namespace {

// Null as long as there is no skin data; the constructor checks for that before it takes colours
// from the skin.
TspSkinData* GlobalSkin() { return SkinData ? SkinData->GlobalSkinData : nullptr; }

constexpr int kFloatingHeight = 39;
constexpr int kExtraHeight = 5;
constexpr int kLeftWidth = 153;
constexpr QRect kCloseBounds{14, 2, 136, 33};
// The room right of the close button inside the left panel, and the least room beside its caption and picture.
constexpr int kCloseGap = kLeftWidth - (kCloseBounds.x() + kCloseBounds.width());
constexpr int kCaptionPad = 12;
constexpr int kRightWidth = 67;
constexpr int kIconSide = ButtonPictures::kSide;

// The parent given here owns the panel, so the form never deletes it itself.
TspSkinPanel* MakePanel(QWidget* parent, const char* name) {
  auto* panel = new TspSkinPanel(parent);
  panel->setObjectName(QLatin1String(name));
  panel->SetSkinDataName(QStringLiteral("panel"));
  panel->SetSkinData(GlobalSkin());
  panel->SetBorderStyle(bvNone);
  return panel;
}

// The image is a position in the list, so it depends on the order in which the constructor adds
// the icons.
TspSkinSpeedButton* MakeButton(QWidget* parent, const char* name, const QRect& bounds, TspPNGImageList* images,
                               int image) {
  auto* button = new TspSkinSpeedButton(parent);
  button->setObjectName(QLatin1String(name));
  button->SetSkinData(GlobalSkin());
  button->SetUseSkinSize(false);
  button->SetFlat(true);
  button->setGeometry(bounds);
  button->SetImageList(images);
  button->SetImageIndex(image);
  return button;
}

}  // namespace

// The texts used when no translation is found, by key. "Next" is there twice because IDS_1 labels
// the button and IDS_6 the menu item, which lets a language word them differently.
QHash<QString, QString> TfrmFullScreen::EnglishTexts() {
  return {{"IDS_0", "Previous  "}, {"IDS_1", "Next"},         {"IDS_2", "Close Full Screen"}, {"IDS_3", "1 on screen"},
          {"IDS_4", "Rotate Left"}, {"IDS_5", "Rotate Right"}, {"IDS_6", "Next"},
          {"lbRotate.Caption", "Rotate"}, {"mnuPrevious.Caption", "Previous"}};
}

TfrmFullScreen::TfrmFullScreen(QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::FramelessWindowHint),
      ilFullScreenIcons(new TspPNGImageList(this)),
      siLang1(new TsiLang(QStringLiteral("TfrmFullScreen"), EnglishTexts(),
                          LanguageData ? LanguageData->LangDispatcher : nullptr, this)) {
  setObjectName(QStringLiteral("frmFullScreen"));
  setAutoFillBackground(true);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);
  ilFullScreenIcons->setObjectName(QStringLiteral("ilFullScreenIcons"));
  ilFullScreenIcons->SetSize(kIconSide, kIconSide);
  using namespace ButtonPictures;
  // The buttons ask for their pictures by position, so this order has to agree with imPrev,
  // imNext, imCCW, imCW and imFullScreenOut.
  for (const QImage& icon : {OneOnScreen(), Arrow(false), Arrow(true), Rotation(false), Rotation(true), FullScreenOut()})
    ilFullScreenIcons->Add(icon);
  if (TspSkinData* skin = GlobalSkin()) {
    QPalette face = palette();
    face.setColor(QPalette::Window, TspSkinColors::Of(skin, palette()).Face);
    setPalette(face);
  }

  // The bar, both strips and the menu have to exist before ApplyTexts: it sets the captions and
  // menu texts, and through FitCloseButton it reaches LayOut, which places the panels and the
  // strips.
  BuildNavigation();
  pnlExtraBottom = new QWidget(this);
  pnlExtraBottom->setObjectName(QStringLiteral("pnlExtraBottom"));
  pnlExtraBottom->hide();
  pnlExtraTop = new QWidget(this);
  pnlExtraTop->setObjectName(QStringLiteral("pnlExtraTop"));
  pnlExtraTop->setAccessibleName(QStringLiteral("pnlExtra"));
  pnlExtraTop->installEventFilter(this);
  BuildMenu();
  ApplyTexts();
  connect(siLang1, &TsiLang::ChangeLanguage, this, [this] { ApplyTexts(); });
  // Comes last so that the walk over the children meets the parts built above; widgets added later
  // are caught by their ChildAdded events.
  SwallowKeysOf(this);
  resize(800, 600);
}

void TfrmFullScreen::BuildNavigation() {
  pnlFloatingNavigation = MakePanel(this, "pnlFloatingNavigation");
  pnlNavigating = MakePanel(pnlFloatingNavigation, "pnlNavigating");
  pnlNavigating->resize(379, 37);
  sbPrevImage = MakeButton(pnlNavigating, "sbPrevImage", {3, 2, 100, 33}, ilFullScreenIcons, imPrev);
  sbPrevImage->SetLayout(blGlyphRight);
  sbPrevImage->SetSpacing(5);
  sbNextImage = MakeButton(pnlNavigating, "sbNextImage", {110, 2, 100, 33}, ilFullScreenIcons, imNext);
  sbNextImage->SetLayout(blGlyphLeft);
  sbNextImage->SetSpacing(5);
  spSkinBevel1 = new TspSkinBevel(pnlNavigating);
  spSkinBevel1->setObjectName(QStringLiteral("spSkinBevel1"));
  spSkinBevel1->SetSkinData(GlobalSkin());
  spSkinBevel1->setGeometry(215, 8, 2, 25);
  sbRotateCCW = MakeButton(pnlNavigating, "sbRotateCCW", {223, 2, 30, 33}, ilFullScreenIcons, imCCW);
  sbRotateCCW->SetSpacing(1);
  sbRotateCW = MakeButton(pnlNavigating, "sbRotateCW", {329, 2, 30, 33}, ilFullScreenIcons, imCW);
  sbRotateCW->SetSpacing(1);
  // Gets no geometry here, because ApplyTexts places it once the width of its caption is known.
  lbRotate = new TspSkinStdLabel(pnlNavigating);
  lbRotate->setObjectName(QStringLiteral("lbRotate"));
  lbRotate->SetSkinData(GlobalSkin());
  lbRotate->setAlignment(Qt::AlignCenter);

  pnlLeft = MakePanel(pnlFloatingNavigation, "pnlLeft");
  sbSingle = MakeButton(pnlLeft, "sbSingle", kCloseBounds, ilFullScreenIcons, imFullScreenOut);
  sbSingle->SetLayout(blGlyphLeft);
  sbSingle->SetSpacing(5);
  pnlRight = MakePanel(pnlFloatingNavigation, "pnlRight");
}

// The items start without text, and ApplyTexts names them by their position in the menu. Adding,
// removing or moving an entry or a separator shifts those positions, so the mi constants have to
// follow.
void TfrmFullScreen::BuildMenu() {
  pmFullScreenMenu = new TspSkinPopupMenu(this);
  pmFullScreenMenu->setObjectName(QStringLiteral("pmFullScreenMenu"));
  pmFullScreenMenu->SetSkinData(GlobalSkin());
  pmFullScreenMenu->setDefaultAction(pmFullScreenMenu->AddItem({}));
  pmFullScreenMenu->AddSeparator();
  pmFullScreenMenu->AddItem({});
  pmFullScreenMenu->AddItem({});
  pmFullScreenMenu->AddSeparator();
  pmFullScreenMenu->AddItem({});
  pmFullScreenMenu->AddItem({});
}

// Runs once from the constructor and again at a change of language, so whatever depends on the
// length of a caption is measured here anew.
void TfrmFullScreen::ApplyTexts() {
  const auto text = [this](const char* key) { return siLang1->GetTextOrDefault(QLatin1String(key)); };
  sbPrevImage->SetCaption(text("IDS_0"));
  sbNextImage->SetCaption(text("IDS_1"));
  sbSingle->SetCaption(text("IDS_2"));
  // Has to follow the new caption, which it measures.
  FitCloseButton();
  lbRotate->SetCaption(text("lbRotate.Caption"));
  // The turn buttons show only a picture; their hints name the turn as the pop-up menu does.
  sbRotateCCW->SetHint(text("IDS_4"));
  sbRotateCW->SetHint(text("IDS_5"));
  // Centred where the design puts it, widened into the gap between the two turn buttons when the font needs it.
  const int captionWidth = std::clamp(lbRotate->fontMetrics().horizontalAdvance(lbRotate->Caption()) + 2, 33, 74);
  // The caption is centred on 272 + 16 = 288. A text 50 wide gives a label of 52 starting at 262;
  // the least width, 33, starts at 272.
  lbRotate->setGeometry(272 + 33 / 2 - captionWidth / 2, 13, captionWidth, 13);
  const std::pair<int, const char*> items[] = {{miCloseFullScreen, "IDS_2"}, {miRotateLeft, "IDS_4"},
                                               {miRotateRight, "IDS_5"}, {miPrevious, "mnuPrevious.Caption"},
                                               {miNext, "IDS_6"}};
  for (const auto& [index, key] : items) MenuItem(index)->setText(text(key));
}

// Null for a position outside the menu.
QAction* TfrmFullScreen::MenuItem(int index) const {
  const QList<QAction*> items = pmFullScreenMenu->actions();
  return index >= 0 && index < items.size() ? items.at(index) : nullptr;
}

// Takes the full area of the screen, not the part left free by task bars. Without a window, or
// when it has no screen, the primary screen serves; with no screen at all the result is empty.
QRect TfrmFullScreen::ScreenAreaOf(QWidget* window) {
  QScreen* screen = window ? window->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect();
}

// The given window only decides on which screen the form opens. Flag and geometry are set before
// exec shows the form, because changing a window flag hides a window that is already visible, and
// the geometry puts the form on the right screen before it fills it. Gives back the result of the
// dialog.
int TfrmFullScreen::ShowModal(QWidget* window) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setGeometry(ScreenAreaOf(window));
  setWindowState(windowState() | Qt::WindowFullScreen);
  return exec();
}

void TfrmFullScreen::FormShow() {
  const QString close = siLang1->GetTextOrDefault(QStringLiteral("IDS_2"));
  sbSingle->SetCaption(close);
  FitCloseButton();
  if (QAction* item = MenuItem(miCloseFullScreen)) item->setText(close);
  // Shown before LayOut, which starts the viewer 5 pixels lower only while this strip counts as
  // visible.
  pnlExtraTop->show();
  LayOut();
}

// The design fits "Close Full Screen"; a longer caption ("Quitter le plein écran") widens the button and its panel
// instead of running under the picture, and the navigation keeps to the middle of the room left.
void TfrmFullScreen::FitCloseButton() {
  const QSize glyph(ilFullScreenIcons->Width(), ilFullScreenIcons->Height());
  const QSize content = SkinButtonContent::Size(sbSingle->fontMetrics(), sbSingle->Caption(), glyph,
                                                sbSingle->Layout(), sbSingle->Spacing());
  // A content 110 wide needs 122 and keeps the design's 136. One of 140 gives a button of 152, and
  // LayOut then widens the left panel from 153 to 14 + 152 + 3 = 169.
  sbSingle->resize(std::max(kCloseBounds.width(), content.width() + kCaptionPad), kCloseBounds.height());
  // The left panel follows the button's width, and the place of the navigation follows the
  // panel's.
  LayOut();
}

void TfrmFullScreen::FormClose() { sbSingle->RePaint(); }

void TfrmFullScreen::pnlExtraTopMouseEnter() {
  // An Enter event that comes while the form is hidden is not passed on.
  if (isVisible()) FireEvent(OnExtraTopMouseEnter, this);
}

void TfrmFullScreen::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TfrmFullScreen::closeEvent(QCloseEvent* event) {
  FormClose();
  QDialog::closeEvent(event);
}

void TfrmFullScreen::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayOut();
}

void TfrmFullScreen::contextMenuEvent(QContextMenuEvent* event) { pmFullScreenMenu->popup(event->globalPos()); }

// The parts stack as the class library aligns them: the navigation panel at the bottom with the spare bottom
// strip above it, the top strip at the top, and whatever else the form holds (the viewer) in between.
void TfrmFullScreen::LayOut() {
  // On a form 1080 high the bar starts at 1041. With the bottom strip visible the limit moves up
  // to 1036, and with the top strip visible the viewer takes the rows from 5 on, 1031 in height.
  int bottom = height() - kFloatingHeight;
  pnlFloatingNavigation->setGeometry(0, bottom, width(), kFloatingHeight);
  pnlLeft->setGeometry(0, 0, std::max(kLeftWidth, sbSingle->x() + sbSingle->width() + kCloseGap), kFloatingHeight);
  pnlRight->setGeometry(width() - kRightWidth, 0, kRightWidth, kFloatingHeight);
  // Asks whether the strip would show together with the form, so the layout also comes out right
  // before the form itself is visible.
  if (pnlExtraBottom->isVisibleTo(this)) {
    bottom -= kExtraHeight;
    pnlExtraBottom->setGeometry(0, bottom, width(), kExtraHeight);
  }
  const int top = pnlExtraTop->isVisibleTo(this) ? kExtraHeight : 0;
  pnlExtraTop->setGeometry(0, 0, width(), kExtraHeight);
  // Direct children that are neither windows nor one of the three fixed parts get the same area,
  // so two viewers held at once would cover each other. The image list is no widget and the menu
  // is a window; both are passed over.
  for (QObject* child : children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget->isWindow() || widget == pnlFloatingNavigation || widget == pnlExtraBottom ||
        widget == pnlExtraTop)
      continue;
    widget->setGeometry(0, top, width(), std::max(0, bottom - top));
  }
  CentreNavigating();
}

// In the middle of the room between the left and right panels, each half rounded towards zero.
void TfrmFullScreen::CentreNavigating() {
  // With a form 1920 wide and side panels of 153 and 67 the room is 1700, and the navigation, 379
  // wide, starts at 153 + 850 - 189 = 814.
  const int room = pnlFloatingNavigation->width() - pnlLeft->width() - pnlRight->width();
  pnlNavigating->move(pnlLeft->width() + room / 2 - pnlNavigating->width() / 2, 1);
  // In a form too narrow for the three panels they overlap; this keeps the navigation buttons on
  // top.
  pnlNavigating->raise();
}

// Every key press counts as a handled shortcut: an accepted override keeps the form's shortcuts from firing, and
// the key itself then goes nowhere.
bool TfrmFullScreen::FormShortCut(QEvent* event) {
  // Escape is caught here too, so it does not reach QDialog, which would close the form on it.
  // Other kinds of event are left untouched.
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
      event->accept();
      return true;
    default:
      return false;
  }
}

// Goes down the whole tree of widgets, since a key event is sent to the focused widget and not to
// the form. Qt keeps one entry per filter object, so a widget reached twice is still filtered
// once.
void TfrmFullScreen::SwallowKeysOf(QObject* object) {
  if (!object->isWidgetType()) return;
  object->installEventFilter(this);
  for (QObject* child : object->children()) SwallowKeysOf(child);
}

// A widget taken out of the form (the viewer going back to the main window) gets its keys again.
void TfrmFullScreen::ReleaseKeysOf(QObject* object) {
  if (!object->isWidgetType()) return;
  object->removeEventFilter(this);
  for (QObject* child : object->children()) ReleaseKeysOf(child);
}

bool TfrmFullScreen::event(QEvent* event) {
  if (FormShortCut(event)) return true;
  // The form's own children are handled here, those of deeper widgets in eventFilter.
  if (event->type() == QEvent::ChildAdded) {
    QObject* child = static_cast<QChildEvent*>(event)->child();
    SwallowKeysOf(child);
    // Queued because the child may still be under construction when this event arrives; by the
    // time the call runs it is complete and can be given its geometry.
    if (child->isWidgetType()) QMetaObject::invokeMethod(this, [this] { LayOut(); }, Qt::QueuedConnection);
  } else if (event->type() == QEvent::ChildRemoved) {
    ReleaseKeysOf(static_cast<QChildEvent*>(event)->child());
  }
  return QDialog::event(event);
}

bool TfrmFullScreen::eventFilter(QObject* watched, QEvent* event) {
  // A window of its own that the form owns (a message box, the pop-up menu) answers its keys itself.
  if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this && FormShortCut(event))
    return true;
  // Widgets can gain children long after they joined the form, so the filter is extended to these
  // as they appear and taken off as they leave. The form's own child events are skipped, since the
  // event method deals with them and lays out as well.
  if (watched != this && event->type() == QEvent::ChildAdded) SwallowKeysOf(static_cast<QChildEvent*>(event)->child());
  if (watched != this && event->type() == QEvent::ChildRemoved)
    ReleaseKeysOf(static_cast<QChildEvent*>(event)->child());
  // The strip is a plain QWidget, so its Enter event is picked up here rather than in a class of
  // its own.
  if (watched == pnlExtraTop && event->type() == QEvent::Enter) pnlExtraTopMouseEnter();
  return QDialog::eventFilter(watched, event);
}
