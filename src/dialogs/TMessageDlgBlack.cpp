/*
 * Extends the message box with more standard buttons and a small note under the question. The base
 * class still does the sizing; this class joins in through its overrides, which supply the button
 * table, reserve height for the note and move the note up when it wraps. The note has to be set
 * before the question, so that fitting the question already leaves room for it.
 */
#include "dialogs/TMessageDlgBlack.h"

#include "dialogs/MessageIcons.h"
#include "platform/skin/TspSkinCheckRadioBox.h"
#include "platform/skin/TspSkinRichEdit.h"

#include <QApplication>
#include <QLabel>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

TMessageDlgBlack* MessageDlgBlack = nullptr;

namespace {

// Here too the panel height follows from the client height: 145 - 42 - 4 = 99.
const TFormMessageDlg::Design kBlackDesign{{307, 145}, 99, {61, 4, 238, 57}, {72, 60, 227, 18}, "checkbox_medium"};
// The note ends where the question does: at its stored width it reached past the box's own 307 pixels, and its
// text ran into the right edge.
const QRect kInfoLine{39, 78, 260, 19};
// Icon and note both end at 97, the icon as 81 + 16 and the note as 78 + 19.
const QRect kInfoPicture{17, 81, 16, 16};

}  // namespace

// Serves both for making the buttons and for finding clashing results in RefusesExtraButton, so a
// new entry takes effect in both.
const TMessageDlgButtonTable& TMessageDlgBlack::BlackButtonTable() {
  static const TMessageDlgButtonTable table = {
      {mbOK, "IDS_1", mrOk},           {mbYes, "IDS_2", mrYes},           {mbYesToAll, "IDS_3", mrYesToAll},
      {mbNo, "IDS_4", mrNo},           {mbNoToAll, "IDS_5", mrNoToAll},   {mbSave, "IDS_18", mrSave},
      {mbSaveAll, "IDS_19", mrSaveAll}, {mbSaveAs, "IDS_20", mrSaveAs},   {mbSaveTo, "IDS_15", mrSaveTo},
      {mbNotSave, "IDS_21", mrNotSave}, {mbOpen, "IDS_22", mrOpen},       {mbOpenFolder, "IDS_23", mrOpenFolder},
      {mbAbort, "IDS_7", mrAbort},     {mbRetry, "IDS_25", mrRetry},      {mbIgnore, "IDS_9", mrIgnore},
      {mbHelp, "IDS_10", mrHelp},      {mbAll, "IDS_11", mrAll},          {mbApply, "IDS_12", mrApply},
      {mbDiscard, "IDS_13", mrDiscard}, {mbAskMeLater, "IDS_14", mrAskMeLater}, {mbCancel, "IDS_6", mrCancel}};
  return table;
}

// insert replaces the value of an existing key, so the two Save captions override the base texts
// and the others are added.
QHash<QString, QString> TMessageDlgBlack::EnglishTexts() {
  QHash<QString, QString> texts = TFormMessageDlg::EnglishTexts();
  texts.insert("IDS_19", "Save All");
  texts.insert("IDS_20", "Save As...");
  texts.insert("IDS_12", "Apply");
  texts.insert("IDS_13", "Discard");
  texts.insert("IDS_14", "Ask Me Later");
  texts.insert("IDS_15", "Save To...");
  return texts;
}

TMessageDlgBlack::TMessageDlgBlack(QWidget* owner)
    : TFormMessageDlg(owner, kBlackDesign, "TMessageDlgBlack", EnglishTexts()),
      imgInfoLittle(new QLabel(Client)),
      edInfoMessage(MakeTextEdit(Client)) {
  setObjectName(QStringLiteral("MessageDlgBlack"));
  setWindowTitle(QStringLiteral("MessageDlgBlack"));
  imgInfoLittle->setPixmap(QPixmap::fromImage(MessageIcons::Picture(mtInformation, 16)));
  imgInfoLittle->hide();
  QFont small(QStringLiteral("Tahoma"));
  small.setPixelSize(9);
  edInfoMessage->setObjectName(QStringLiteral("edInfoMessage"));
  edInfoMessage->setFont(small);
  edInfoMessage->hide();
  Place(imgInfoLittle, kInfoPicture, false, true);
  Place(edInfoMessage, kInfoLine, true, true);
  // The layout run by the base constructor could not reach this class's override or the two
  // controls placed just above, so it is repeated here.
  LayoutControls();
}

// Showing the note before the box is visible is enough for isVisibleTo, so the fitting that
// follows already counts it. An empty note needs no new fitting.
void TMessageDlgBlack::SetInfoText(const QString& text) {
  edInfoMessage->SetText(text);
  edInfoMessage->setVisible(!text.isEmpty());
  imgInfoLittle->setVisible(!text.isEmpty());
  if (!text.isEmpty()) FitTextHeight();
}

// Only a button that is in the set blocks a result. Without Apply among the buttons, an extra
// button with the same number is made as usual.
bool TMessageDlgBlack::RefusesExtraButton(TMessageDlgButtons buttons, int result) const {
  // Extra buttons number their results from 20, so the second to fifth would answer like Apply, Discard, Ask Me
  // Later or Save To: with such a button in the set the caller could not tell the two apart.
  for (const TMessageDlgButtonDef& def : BlackButtonTable())
    if (def.Result == result && (buttons & (TMessageDlgButtons(1) << def.Bit))) return true;
  return false;
}

// The note takes everything from its top to the panel's end, 99 - 78 = 21, plus its growth and the
// check box when that is shown.
int TMessageDlgBlack::ReservedBelowText() const {
  const int info = edInfoMessage && edInfoMessage->isVisibleTo(this) ? kBlackDesign.MainHeight - kInfoLine.top() : 0;
  return TFormMessageDlg::ReservedBelowText() + info + InfoExtraHeight();
}

// A note that wraps to a height of 30 needs 30 - 19 = 11 more pixels; one that fits its line, or
// is hidden, needs none. The answer depends on the note's present width, so the width must be set
// first.
int TMessageDlgBlack::InfoExtraHeight() const {
  if (!edInfoMessage || !edInfoMessage->isVisibleTo(this)) return 0;
  // The designed line holds the note in the designed font; in the fonts at hand it may wrap.
  QTextDocument* note = edInfoMessage->document();
  note->setTextWidth(edInfoMessage->width());
  return std::max(0, int(std::ceil(note->size().height())) - kInfoLine.height());
}

void TMessageDlgBlack::LayoutControls() {
  // The base goes first: it sets the note's new width, which the measurement needs, and returns
  // both controls to their designed places, so the shift below does not build up over repeated
  // layouts.
  TFormMessageDlg::LayoutControls();
  const int extra = InfoExtraHeight();
  if (extra == 0) return;
  // Only the top edge moves, so the note's bottom keeps its distance from the panel's end; the
  // icon moves along to stay beside the first line.
  edInfoMessage->setGeometry(edInfoMessage->geometry().adjusted(0, -extra, 0, 0));
  imgInfoLittle->move(imgInfoLittle->x(), imgInfoLittle->y() - extra);
}

// Options and note come before the question because both take height from it, and the buttons come
// last because a long row may still widen the box.
int ShowMessageDlgBlack(const QString& text, int kind, const QString& infoText, TMessageDlgButtons buttons,
                        TMessageDlgOptions* options) {
  TMessageDlgBlack box(QApplication::activeWindow());
  box.ApplyOptions(options);
  box.SetInfoText(infoText);
  box.SetMessageText(text);
  box.SetKind(kind);
  box.CreateButtonsEx(buttons, options && options->ExtraButtons ? &*options->ExtraButtons : nullptr,
                      options ? options->DefaultButton : 0);
  const int result = ExecuteMessageDlg(box);
  if (options) options->Checked = box.chbCheck->Checked();
  return result;
}
