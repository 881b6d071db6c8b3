/*
 * Builds a skinned message box, fits it to its text and returns the result code of the button that
 * closed it. The layout comes from a Design record and the buttons from a table, so a subclass can
 * swap both and reuse the sizing code. The Show functions set options first, then text, kind and
 * buttons, because each step measures what the earlier ones left. LayoutControls places everything
 * from the present client size, while FitTextHeight and the button row may enlarge the box.
 * ExecuteMessageDlg finally runs the box or passes it to an installed answerer.
 */
#include "dialogs/TFormMessageDlg.h"

#include "controls/TSkinData.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/MessageIcons.h"
#include "platform/Color.h"
#include "platform/UrlOpener.h"
#include "platform/i18n/TsiLang.h"
#include "platform/skin/TspSkinBevel.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinCheckRadioBox.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinRichEdit.h"
#include "shell/TLanguageData.h"

#include <QApplication>
#include <QLabel>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>

TFormMessageDlg* FormMessageDlg = nullptr;

namespace {

// Held in a function so that it is constructed on first use, whatever the order in which other
// static objects start. An empty function means that boxes are really shown.
MessageDlgAnswerer& Answerer() {
  static MessageDlgAnswerer answerer;
  return answerer;
}

// Null as long as no SkinData exists; MakeTextEdit then takes its colours from the widget's
// palette.
TspSkinData* GlobalSkin() { return SkinData ? SkinData->GlobalSkinData : nullptr; }

}  // namespace

QHash<QString, QString> TFormMessageDlg::EnglishTexts() {
  return {{"IDS_0", "Don't show this message again"}, {"IDS_1", "OK"}, {"IDS_2", "Yes"}, {"IDS_3", "Yes to all"},
          {"IDS_4", "No"}, {"IDS_5", "No to all"}, {"IDS_6", "Cancel"}, {"IDS_7", "Abort"}, {"IDS_8", "Retry..."},
          {"IDS_9", "Ignore"}, {"IDS_10", "Help"}, {"IDS_11", "All"}, {"IDS_18", "Save"}, {"IDS_19", "Save all"},
          {"IDS_20", "Save as..."}, {"IDS_21", "Not save"}, {"IDS_22", "Open"}, {"IDS_23", "Open folder"},
          {"IDS_25", "Retry"}, {"IDS_33", "Warning"}, {"IDS_34", "Error"}, {"IDS_35", "Information"},
          {"IDS_36", "Confirmation"}};
}

namespace {

// Counts lines after wrapping, not paragraphs. The document must have been laid out before, since
// a block without lines in its layout adds nothing.
int LineCount(QTextDocument* document) {
  int lines = 0;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    lines += block.layout() ? block.layout()->lineCount() : 0;
  return lines;
}

// The main panel's 90 is the client height of 136 less the 42 for the button panel and the 4 for
// the bevel, the same sums LayoutControls makes. A changed height must keep that relation, or
// controls anchored to the bottom shift.
const TFormMessageDlg::Design kDesign{{307, 136}, 90, {64, 8, 235, 57}, {64, 71, 235, 18}, "checkbox"};

}  // namespace

// The order of the rows is the order of the buttons from left to right, and a caller's default
// button is an index into the row made from it. Moving an entry changes both.
const TMessageDlgButtonTable& TFormMessageDlg::ExtendedButtonTable() {
  static const TMessageDlgButtonTable table = {
      {mbOK, "IDS_1", mrOk},          {mbYes, "IDS_2", mrYes},         {mbYesToAll, "IDS_3", mrYesToAll},
      {mbNo, "IDS_4", mrNo},          {mbNoToAll, "IDS_5", mrNoToAll}, {mbSave, "IDS_18", mrSave},
      {mbSaveAll, "IDS_19", mrSaveAll}, {mbSaveAs, "IDS_20", mrSaveAs}, {mbNotSave, "IDS_21", mrNotSave},
      {mbOpen, "IDS_22", mrOpen},     {mbOpenFolder, "IDS_23", mrOpenFolder}, {mbAbort, "IDS_7", mrAbort},
      {mbRetry, "IDS_25", mrRetry},   {mbIgnore, "IDS_9", mrIgnore},   {mbHelp, "IDS_10", mrHelp},
      {mbAll, "IDS_11", mrAll},       {mbCancel, "IDS_6", mrCancel}};
  return table;
}

// Differs from the extended table in more than length: Cancel comes before Abort, and Retry takes
// the caption IDS_8 with the dots instead of IDS_25.
const TMessageDlgButtonTable& TFormMessageDlg::ShortButtonTable() {
  static const TMessageDlgButtonTable table = {
      {mbOK, "IDS_1", mrOk},       {mbYes, "IDS_2", mrYes},      {mbYesToAll, "IDS_3", mrYesToAll},
      {mbNo, "IDS_4", mrNo},       {mbNoToAll, "IDS_5", mrNoToAll}, {mbCancel, "IDS_6", mrCancel},
      {mbAbort, "IDS_7", mrAbort}, {mbRetry, "IDS_8", mrRetry},  {mbIgnore, "IDS_9", mrIgnore},
      {mbHelp, "IDS_10", mrHelp},  {mbAll, "IDS_11", mrAll}};
  return table;
}

TFormMessageDlg::TFormMessageDlg(QWidget* owner) : TFormMessageDlg(owner, kDesign, "TFormMessageDlg", EnglishTexts()) {
  setObjectName(QStringLiteral("FormMessageDlg"));
}

// Siblings stack in the order they are made: pnlMain comes before the check box here and before
// edMsg in Build, so its filled background lies under both. The text inset is the client width the
// text does not use, 307 - 235 = 72 in the plain design, and stays constant while the box widens.
TFormMessageDlg::TFormMessageDlg(QWidget* owner, const Design& design, const char* translatorName,
                                 const QHash<QString, QString>& texts)
    : QDialog(owner),
      DynamicSkinForm(nullptr),
      Client(new QWidget(this)),
      Bevel(new TspSkinBevel(Client)),
      pnlMain(new QWidget(Client)),
      edMsg(nullptr),
      chbCheck(new TspSkinCheckRadioBox(Client)),
      Timer(new QTimer(this)),
      siLang1(new TsiLang(QLatin1String(translatorName), texts, LanguageData ? LanguageData->LangDispatcher : nullptr,
                          this)),
      imgConfirmation(new QLabel(pnlMain)),
      imgError(new QLabel(pnlMain)),
      imgInformation(new QLabel(pnlMain)),
      imgWarning(new QLabel(pnlMain)),
      pnlBtns(new TspSkinPanel(Client)),
      FormShadow(nullptr),
      m_design(design),
      m_textLeft(design.Message.left()),
      m_textWidthInset(design.ClientSize.width() - design.Message.width()) {
  Build(design);
}

// The buttons are also children of pnlBtns. Deleting them here, before the base destructor deletes
// the children, detaches each from its parent, so none is deleted twice.
TFormMessageDlg::~TFormMessageDlg() {
  for (TspSkinButton* button : m_buttons) delete button;
}

void TFormMessageDlg::Build(const Design& design) {
  setWindowTitle(QStringLiteral("MessageDlg"));
  const DialogFrame skinned = DialogFrame::Build(this, GlobalSkin());
  DynamicSkinForm = skinned.SkinForm;
  FormShadow = skinned.Shadow;

  Bevel->SetShape(bsTopLine);
  Bevel->SetSkinDataName(QStringLiteral("bevel"));
  Bevel->SetSkinData(GlobalSkin());
  pnlBtns->SetSkinDataName(QStringLiteral("panel"));
  pnlBtns->SetSkinData(GlobalSkin());
  chbCheck->setObjectName(QStringLiteral("chbCheck"));
  chbCheck->SetSkinDataName(QLatin1String(design.CheckSkinDataName));
  chbCheck->SetSkinData(GlobalSkin());
  chbCheck->SetCaption(Text("IDS_0"));
  chbCheck->hide();

  // The text lies on the form itself, in the window colour of the skin, and never takes the focus.
  edMsg = MakeTextEdit(Client);
  edMsg->setObjectName(QStringLiteral("edMsg"));
  // Filling uses the Window role, so that role gets the edit's Base colour and the text field
  // shows no edge against the panel.
  pnlMain->setAutoFillBackground(true);
  QPalette mainPalette = pnlMain->palette();
  mainPalette.setColor(QPalette::Window, edMsg->palette().color(QPalette::Base));
  pnlMain->setPalette(mainPalette);

  // Each picture is drawn when its kind is first shown: the forms are made at start-up, before the main window.
  for (QLabel* picture : {imgWarning, imgError, imgInformation, imgConfirmation}) {
    // The top of 21 centres 48 pixels in the designed height of 90: (90 - 48) / 2. LayoutControls
    // later keeps x and recomputes y.
    picture->setGeometry(7, 21, 48, 48);
    picture->hide();
  }
  Timer->setInterval(1000);
  connect(Timer, &QTimer::timeout, this, &TFormMessageDlg::TimerTimer);
  connect(siLang1, &TsiLang::ChangeLanguage, this, [this] {
    chbCheck->SetCaption(Text("IDS_0"));
    UpdateCaption();
  });

  Place(edMsg, design.Message, true, false);
  Place(chbCheck, design.Check, true, true);
  // The design gives the client area, so the frame's margins are added to get the outer size. The
  // limits below apply to the outer size: without margins the designed 136 is raised to the
  // minimum of 140.
  const QMargins frame = contentsMargins();
  resize(design.ClientSize + QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
  setMinimumSize(kMinWidth, kMinHeight);
  setMaximumSize(kMaxWidth, kMaxHeight);
  // Called from the constructor, this reaches only this class's version. A subclass that places
  // more controls has to lay out again in its own constructor.
  LayoutControls();
}

TspSkinRichEdit* TFormMessageDlg::MakeTextEdit(QWidget* parent) {
  TspSkinData* skin = GlobalSkin();
  const QColor window = skin ? ToQColor(skin->GetColor(QStringLiteral("cWindow"), clWindow)) : palette().base().color();
  const QColor text = skin ? ToQColor(skin->GetColor(QStringLiteral("cBtnText"), clBtnText)) : palette().text().color();
  auto* edit = new TspSkinRichEdit(parent);
  edit->SetSkinDataName(QString());
  edit->setFrameShape(QFrame::NoFrame);
  edit->SetReadOnly(true);
  edit->SetAutoURLDetect(true);
  edit->setFocusPolicy(Qt::NoFocus);
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit->viewport()->setCursor(Qt::ArrowCursor);
  QPalette colours = edit->palette();
  colours.setColor(QPalette::Base, window);
  colours.setColor(QPalette::Text, text);
  edit->setPalette(colours);
  // Qt's default document margin would otherwise be part of the height that FitTextHeight measures
  // and would narrow the line that SetMessageText compares with the text's width.
  edit->document()->setDocumentMargin(0);
  edit->OnLinkClick = [](QObject*, const QString& link, int, int) { OpenLink(link); };
  return edit;
}

bool TFormMessageDlg::OpenLink(const QString& link) {
  if (link.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) return UrlOpener::Open(QStringLiteral("http://") + link);
  if (!link.contains(QLatin1Char(':')) && link.contains(QLatin1Char('@')))
    return UrlOpener::Open(QStringLiteral("mailto:") + link);
  return UrlOpener::Open(link);
}

QString TFormMessageDlg::Text(const char* key) const { return siLang1->GetTextOrDefault(QLatin1String(key)); }

void TFormMessageDlg::Place(QWidget* widget, const QRect& design, bool anchorRight, bool anchorBottom) {
  m_anchored.push_back({widget, design, anchorRight, anchorBottom});
}

QSize TFormMessageDlg::ClientSize() const { return contentsRect().size(); }

// The layout is called directly because resize() sends no event when the size stays the same and
// delays it while the box is hidden. FitTextHeight reads the new widths right after this call.
void TFormMessageDlg::SetFormSize(QSize size) {
  resize(size.boundedTo(maximumSize()).expandedTo(minimumSize()));
  LayoutControls();
}

void TFormMessageDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutControls();
}

// Works from the bottom up: at a client height of 136 the buttons start at 94, the bevel at 90,
// and the main panel takes the 90 above. The other controls start from their design places each
// time, so repeated calls do not add up shifts.
void TFormMessageDlg::LayoutControls() {
  const QSize client = ClientSize();
  Client->setGeometry(contentsRect());
  const int buttonsTop = client.height() - 42;
  pnlBtns->setGeometry(0, buttonsTop, client.width(), 42);
  Bevel->setGeometry(0, buttonsTop - 4, client.width(), 4);
  pnlMain->setGeometry(0, 0, client.width(), buttonsTop - 4);
  const int dx = client.width() - m_design.ClientSize.width();
  const int dy = pnlMain->height() - m_design.MainHeight;
  for (const Anchored& a : m_anchored) {
    QRect r = a.Design;
    if (a.Right) r.setWidth(r.width() + dx);
    if (a.Bottom) r.moveTop(r.top() + dy);
    // The text keeps the top and height FitTextHeight gave it; only its left edge and width follow
    // the box. Using the design rectangle would undo the vertical centring at every resize.
    if (a.Widget == edMsg) r = QRect(m_textLeft, edMsg->y(), client.width() - m_textWidthInset, edMsg->height());
    a.Widget->setGeometry(r);
  }
  for (QLabel* picture : {imgWarning, imgError, imgInformation, imgConfirmation})
    picture->move(picture->x(), (pnlMain->height() - picture->height()) / 2);
  LayoutButtons();
}

// isVisibleTo also answers true for a shown check box while the box itself is still hidden, which
// is when the text is fitted.
int TFormMessageDlg::ReservedBelowText() const { return chbCheck->isVisibleTo(this) ? chbCheck->height() : 0; }

void TFormMessageDlg::FitTextHeight() {
  // The text asks for the height of its content; a text that does not fit grows the box by half of what is missing,
  // at least twice as wide as high, until it fits or the box reaches its limits.
  int requested = 0;
  for (int step = 0; step < 32; ++step) {
    edMsg->document()->setTextWidth(edMsg->width());
    requested = int(std::ceil(edMsg->document()->size().height()));
    // While growing, 20 pixels are kept free around the text. Without margins or check box, an
    // outer height of 140 leaves a panel of 94; a text of 150 misses 76, so the height becomes 178
    // and the width at least int(178 * 1.96875) = 350. The wider text may wrap into fewer lines,
    // hence the new measurement in each round.
    const int missing = requested - (pnlMain->height() - ReservedBelowText() - 20);
    if (missing <= 0) break;
    const QSize before = size();
    const int height = before.height() + missing / 2;
    SetFormSize({std::max(before.width(), int(height * kAspect)), height});
    // Nothing changes once both limits are reached, or when one missing pixel halves to 0 and the
    // width already suffices.
    if (size() == before) break;
  }
  // The final placing may use the 20 spare pixels too, so a scroll bar appears only when the text
  // exceeds the whole room. A text of 80 in a room of 94 starts at 7.
  const int room = pnlMain->height() - ReservedBelowText();
  const int height = std::min(requested, room);
  edMsg->setVerticalScrollBarPolicy(requested > room ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  edMsg->setGeometry(edMsg->x(), (room - height) / 2, edMsg->width(), std::max(height, 1));
}

void TFormMessageDlg::SetMessageText(const QString& text) {
  m_text = text;
  edMsg->SetText(text);
  edMsg->document()->setTextWidth(edMsg->width());
  edMsg->document()->size();  // lays the text out, so its lines can be counted
  if (LineCount(edMsg->document()) == 1) {
    const int lineWidth = fontMetrics().horizontalAdvance(text);
    // A one-line text pulls the box to its own width plus a gap. For a line of 100 in a field of
    // 235, d is 128, so the width falls by 128 and the height by 65, and SetFormSize stops both at
    // the minimum. A negative d widens the box.
    const int d = edMsg->width() - (lineWidth + kGap);
    SetFormSize({width() - d, height() - int(d / kAspect)});
  }
  FitTextHeight();
}

// The kinds 0 to 3 index this array and the caption keys in UpdateCaption, so the two orders must
// agree. Another value means no picture: the text moves left to 14 with an inset of 28 and is
// fitted again, which is why the text has to be set first.
void TFormMessageDlg::SetKind(int kind) {
  QLabel* pictures[] = {imgWarning, imgError, imgInformation, imgConfirmation};
  for (QLabel* picture : pictures) picture->hide();
  if (kind >= 0 && kind <= 3) {
    m_kind = kind;
    QLabel* picture = pictures[kind];
    if (picture->pixmap().isNull()) picture->setPixmap(QPixmap::fromImage(MessageIcons::Picture(kind, 48)));
    picture->move(picture->x(), (pnlMain->height() - picture->height()) / 2);
    picture->show();
  } else {
    m_kind = mtCustom;
    m_textLeft = 2 * kGap;
    m_textWidthInset = 4 * kGap;
    LayoutControls();
    FitTextHeight();
  }
  UpdateCaption();
}

// The caption is composed anew each time, so the seconds replace the previous ones, as in "Warning
// (5)" and then "Warning (4)".
void TFormMessageDlg::UpdateCaption() {
  static const char* const keys[] = {"IDS_33", "IDS_34", "IDS_35", "IDS_36"};
  QString caption = m_kind >= 0 && m_kind <= 3 ? Text(keys[m_kind]) : QApplication::applicationDisplayName();
  if (m_seconds > 0) caption += QStringLiteral(" (%1)").arg(m_seconds);
  setWindowTitle(caption);
}

// Only stores the seconds and shows them; the timer starts in showEvent. Zero or less means no
// countdown.
void TFormMessageDlg::SetTimeout(int seconds) {
  m_seconds = seconds;
  UpdateCaption();
}

// A countdown of 3 shows 2 and 1 on the first ticks and ends with Cancel on the third. The caption
// update after done() then drops the number.
void TFormMessageDlg::TimerTimer() {
  --m_seconds;
  if (m_seconds <= 0) {
    Timer->stop();
    done(mrCancel);
  }
  UpdateCaption();
}

void TFormMessageDlg::CreateButtons(TMsgDlgButtons buttons) { CreateButtonsFrom(ShortButtonTable(), buttons, nullptr, 0); }

// ExtendedTable is virtual, so a subclass offers its own buttons through this same path.
void TFormMessageDlg::CreateButtonsEx(TMessageDlgButtons buttons, const QStringList* extraButtons, int defaultButton) {
  CreateButtonsFrom(ExtendedTable(), buttons, extraButtons, defaultButton);
}

bool TFormMessageDlg::RefusesExtraButton(TMessageDlgButtons, int) const { return false; }

// Makes the standard buttons in table order, then the extra ones. An extra button's result comes
// from its place in the caller's list, so refusing one does not renumber those after it. Buttons
// are appended to the row, so this is called once for each box.
void TFormMessageDlg::CreateButtonsFrom(const TMessageDlgButtonTable& table, TMessageDlgButtons buttons,
                                        const QStringList* extraButtons, int defaultButton) {
  auto add = [this](const QString& caption, int result) {
    auto* button = new TspSkinButton(pnlBtns, QStringLiteral("resizebutton"));
    button->SetCaption(caption);
    button->Tag = result;
    m_buttons.push_back(button);
  };
  for (const TMessageDlgButtonDef& def : table)
    if (buttons & (TMessageDlgButtons(1) << def.Bit)) add(Text(def.CaptionKey), def.Result);
  if (extraButtons)
    for (int i = 0; i < extraButtons->size(); ++i)
      if (!RefusesExtraButton(buttons, mrExtraButton + i)) add(extraButtons->at(i), mrExtraButton + i);
  // One width for the whole row; a caption in a longer language or a larger font widens it rather than being cut.
  m_buttonWidth = kButtonWidth;
  // Two passes are needed, since the common width is known only after every caption has been
  // measured.
  for (TspSkinButton* button : m_buttons) {
    button->SetUseSkinSize(false);
    button->SetSkinData(GlobalSkin());
    m_buttonWidth = std::max(m_buttonWidth, button->sizeHint().width());
  }
  for (TspSkinButton* button : m_buttons) {
    button->resize(m_buttonWidth, kButtonHeight);
    button->setFocusPolicy(Qt::StrongFocus);
    button->OnClick = [this, button](QObject*) { done(button->Tag); };
    button->show();
  }
  if (!m_buttons.empty()) {
    // The index counts the buttons actually made, extra ones included; one outside the row falls
    // back to the first.
    const int index = defaultButton < 0 || defaultButton >= int(m_buttons.size()) ? 0 : defaultButton;
    m_buttons[index]->setFocus();
    m_buttons[index]->setDefault(true);
  }
  // Three buttons of the least width need 7 + 3 * 87 = 268 and fit the designed 307; four need
  // 355, so the box grows by 48.
  const int needed = kGap + ButtonPitch() * int(m_buttons.size());
  if (ClientSize().width() < needed) SetFormSize({width() + needed - ClientSize().width(), height()});
  LayoutButtons();
}

// Centres the row by halving what is left over. With three buttons in 307 pixels, 39 are free, so
// they start at 26, 113 and 200.
void TFormMessageDlg::LayoutButtons() {
  const int count = int(m_buttons.size());
  const int pitch = ButtonPitch();
  const int free = pnlBtns->width() - (kGap + pitch * count);
  for (int i = 0; i < count; ++i)
    m_buttons[i]->move(free / 2 + pitch * i + kGap, (pnlBtns->height() - kButtonHeight) / 2);
}

void TFormMessageDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_seconds > 0) Timer->start();
  edMsg->viewport()->update();
}

// Keeps the answerer found here so that nested scopes put back the outer one when they end.
ScopedMessageDlgAnswerer::ScopedMessageDlgAnswerer(MessageDlgAnswerer answerer)
    : m_previous(std::exchange(Answerer(), std::move(answerer))) {}

ScopedMessageDlgAnswerer::~ScopedMessageDlgAnswerer() { Answerer() = std::move(m_previous); }

// With an answerer the box is never shown, so its countdown does not start either.
int ExecuteMessageDlg(TFormMessageDlg& box) {
  if (Answerer()) return Answerer()(box);
  return box.exec();
}

// Has to run before the text is set, because a visible check box takes height from the text.
void TFormMessageDlg::ApplyOptions(const TMessageDlgOptions* options) {
  if (!options) return;
  if (options->ShowCheck) {
    if (!options->CheckCaption.isEmpty()) chbCheck->SetCaption(options->CheckCaption);
    chbCheck->SetChecked(options->Checked);
    chbCheck->show();
  }
  if (options->UseCountdown) SetTimeout(options->Seconds);
}

int ShowMessageDlg(const QString& text, int kind, TMsgDlgButtons buttons) {
  TFormMessageDlg box(QApplication::activeWindow());
  box.SetMessageText(text);
  box.SetKind(kind);
  box.CreateButtons(buttons);
  return ExecuteMessageDlg(box);
}

int ShowMessageDlgEx(const QString& text, int kind, TMessageDlgButtons buttons, TMessageDlgOptions* options) {
  TFormMessageDlg box(QApplication::activeWindow());
  box.ApplyOptions(options);
  box.SetMessageText(text);
  box.SetKind(kind);
  box.CreateButtonsEx(buttons, options && options->ExtraButtons ? &*options->ExtraButtons : nullptr,
                      options ? options->DefaultButton : 0);
  const int result = ExecuteMessageDlg(box);
  // The tick is handed back whatever the result, Cancel included, so the caller decides whether it
  // counts.
  if (options) options->Checked = box.chbCheck->Checked();
  return result;
}
