/*
 * Lets a developer drag a crosshair picture onto a widget of the running application and then
 * shows that widget's class name, object name and skin entry name. The event filter on the picture
 * follows press, move and release; the release hands the screen position to PickAt, which keeps
 * the widget in m_picked and enables the Change button if the widget is skinnable. btnChangeClick
 * later writes the edited entry name back to m_picked. Separately, a chosen skin file is tried on
 * a temporary TspSkinData before it goes into the shared m_skinData.
 */
#include "controls/jix/TTestForm.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

#include "platform/skin/TspDynamicSkinForm.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinCustomEdit.h"
#include "platform/skin/TspSkinData.h"
#include "platform/skin/TspSkinStdLabel.h"
#include "platform/skin/TspSkinnable.h"
#include "shell/DialogSizeMemory.h"

const QString TTestForm::kNoSkinDataNameMessage = QStringLiteral(
    "Обнаруженный элемент управления не имеет свойства SkinDataName. Возможно его нет в списке доступных. Вы "
    "можете его добавить в модуль: TestSkinData");

namespace {

QPixmap PickerPicture() {
  QPixmap pixmap(32, 32);
  // A new QPixmap starts with undefined content, so without this fill the crosshair would stand on
  // random pixels.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(220, 220, 220), 2));
  p.drawEllipse(QPointF(16, 16), 10, 10);
  p.drawLine(16, 2, 16, 30);
  p.drawLine(2, 16, 30, 16);
  return pixmap;
}

// Qt's own inner parts of a widget (a scroll area's viewport, a spin box's line edit) stand for the widget.
QWidget* OwnerOfInnerPart(QWidget* widget) {
  // Climbs through the parents while the widget is not skinnable and its object name starts with
  // "qt_". A viewport named qt_scrollarea_viewport thus yields its scroll area if that is
  // skinnable. If the climb ends at a widget that is not, the starting widget is returned, so the
  // form reports what really lay under the pointer.
  QWidget* w = widget;
  while (w && !TspSkinnable::Of(w) && w->objectName().startsWith(QLatin1String("qt_")) && w->parentWidget())
    w = w->parentWidget();
  return TspSkinnable::Of(w) ? w : widget;
}

}  // namespace

TTestForm::TTestForm(TspSkinData* skinData, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_skinData(skinData),
      m_skinForm(new TspDynamicSkinForm(this)) {
  setObjectName(QStringLiteral("TestForm"));
  setWindowTitle(QStringLiteral("TestForm"));
  ChooseSkinFile = [](QWidget* owner) {
    QFileDialog dialog(owner, QString(), QString(), QStringLiteral("Ini files (*.ini)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Cancelling gives an empty string, as value(0) does for an empty list; btnChangeSkinClick
    // takes either as nothing chosen.
    if (DialogSizeMemory(QStringLiteral("SkinFile")).Exec(dialog) != QDialog::Accepted) return QString();
    return dialog.selectedFiles().value(0);
  };
  ShowMessage = [](QWidget* owner, const QString& text) { QMessageBox::information(owner, QString(), text); };
  BuildParts();
  m_skinForm->SetSkinData(skinData);
  // Comes after BuildParts, so that the labels, edits and buttons are already children of the form
  // when the skin data is handed to its tree.
  TspSkinnable::SetSkinDataOfTree(this, skinData);
}

void TTestForm::BuildParts() {
  auto* grid = new QGridLayout(this);
  picker = new QLabel(this);
  picker->setObjectName(QStringLiteral("picker"));
  picker->setFixedSize(32, 32);
  picker->setPixmap(PickerPicture());
  picker->installEventFilter(this);
  grid->addWidget(picker, 0, 0, 1, 3);

  auto addRow = [&](int row, const QString& caption, const QString& name, bool readOnly) {
    auto* label = new TspSkinStdLabel(this);
    label->SetCaption(caption);
    auto* edit = new TspSkinCustomEdit(this);
    edit->setObjectName(name);
    edit->SetReadOnly(readOnly);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return std::pair{label, edit};
  };
  edControlClassName = addRow(1, QStringLiteral("Control class name :"), QStringLiteral("edControlClassName"), true).second;
  edControlName = addRow(2, QStringLiteral("Control Name :"), QStringLiteral("edControlName"), true).second;
  edSkinDataName = addRow(3, QStringLiteral("Control SkinDataName :"), QStringLiteral("edSkinDataName"), false).second;
  // Unlike the rows above, these two keep the label as well, so that caption and field can be
  // hidden together below.
  auto [oxbViewLabel, oxbView] =
      addRow(4, QStringLiteral("OxbView SkinDataName :"), QStringLiteral("edOxbViewSkinDataName"), false);
  auto [oxbItemLabel, oxbItem] =
      addRow(5, QStringLiteral("OxbItemView SkinDataName :"), QStringLiteral("edOxbItemViewSkinDataName"), false);
  edOxbViewSkinDataName = oxbView;
  edOxbItemViewSkinDataName = oxbItem;

  auto makeButton = [&](const QString& caption, const QString& name) {
    auto* button = new TspSkinButton(this);
    button->setObjectName(name);
    button->SetCaption(caption);
    return button;
  };
  btnChange = makeButton(QStringLiteral("Change"), QStringLiteral("btnChange"));
  // Stays disabled until PickAt finds a skinnable control, since until then there is no entry name
  // to change.
  btnChange->setEnabled(false);
  btnOxbViewChange = makeButton(QStringLiteral("Change"), QStringLiteral("btnOxbViewChange"));
  btnOxbItemViewChange = makeButton(QStringLiteral("Change"), QStringLiteral("btnOxbItemViewChange"));
  btnChangeSkin = makeButton(QStringLiteral("Change Skin"), QStringLiteral("btnChangeSkin"));
  grid->addWidget(btnChange, 3, 2);
  grid->addWidget(btnOxbViewChange, 4, 2);
  grid->addWidget(btnOxbItemViewChange, 5, 2);
  grid->addWidget(btnChangeSkin, 6, 0, 1, 3);
  // The item-view fields serve item-view containers, which live above this library: they stay hidden.
  for (QWidget* w : std::initializer_list<QWidget*>{oxbViewLabel, oxbView, oxbItemLabel, oxbItem, btnOxbViewChange,
                                                    btnOxbItemViewChange})
    w->hide();
  btnChange->OnClick = [this](QObject*) { btnChangeClick(); };
  btnChangeSkin->OnClick = [this](QObject*) { btnChangeSkinClick(); };
}

// A left press starts the pick. Qt then sends the moves and the release to the picture wherever
// the pointer goes, because the pressed widget holds the mouse. Moves and releases without such a
// press are passed on unhandled.
bool TTestForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched != picker) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      m_picking = true;
      setCursor(Qt::CrossCursor);
      return true;
    case QEvent::MouseMove:
      // Out of the way of the controls below, while keeping the pointer grab a hidden window would lose.
      if (m_picking) setWindowOpacity(0.0);
      return m_picking;
    case QEvent::MouseButtonRelease:
      if (!m_picking) return false;
      PickAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      return true;
    default:
      return false;
  }
}

void TTestForm::PickAt(const QPoint& globalPos) {
  // The old result goes first, so a point with no widget of this application under it leaves empty
  // fields and a disabled Change button.
  m_picked = nullptr;
  edControlClassName->clear();
  edControlName->clear();
  edSkinDataName->clear();
  btnChange->setEnabled(false);

  // Has to be read before hide(), after which isVisible() is false.
  const bool wasVisible = isVisible();
  hide();  // the form itself is never what is picked
  QWidget* found = QApplication::widgetAt(globalPos);
  if (found) {
    m_picked = OwnerOfInnerPart(found);
    // A class declared without Q_OBJECT shows up here under the name of its nearest base that has
    // it.
    edControlClassName->SetText(QString::fromLatin1(m_picked->metaObject()->className()));
    edControlName->SetText(m_picked->objectName());
    if (TspSkinnable* skinnable = TspSkinnable::Of(m_picked)) {
      edSkinDataName->SetText(skinnable->SkinDataName());
      btnChange->setEnabled(true);
    } else if (ShowMessage) {
      ShowMessage(this, kNoSkinDataNameMessage);
    }
  }
  unsetCursor();
  setWindowOpacity(1.0);
  // A drag ends with the form shown again, while a direct call on a hidden form leaves it hidden.
  // m_picking is part of this test and is therefore cleared after it.
  if (wasVisible || m_picking) show();
  m_picking = false;
}

void TTestForm::btnChangeClick() {
  // m_picked is a QPointer and turns null when the picked widget is destroyed, so a late click
  // does nothing.
  TspSkinnable* skinnable = m_picked ? TspSkinnable::Of(m_picked) : nullptr;
  if (!skinnable) return;
  skinnable->SetSkinDataName(edSkinDataName->Text());
  skinnable->RePaint();
}

void TTestForm::btnChangeSkinClick() {
  const QString fileName = ChooseSkinFile ? ChooseSkinFile(this) : QString();
  if (!fileName.isEmpty()) LoadSkinFile(fileName);
}

// Tried on a skin data of its own first: a file without a picture or an entry would turn every window plain.
bool TTestForm::LoadSkinFile(const QString& fileName) {
  TspSkinData trial;
  trial.SetTypeTable(&m_skinData->TypeTable());
  // The tests run from left to right and stop at the first failure, so Picture(0) is asked for
  // only when there is at least one picture.
  const bool usable = trial.LoadFromFile(fileName) && trial.PictureCount() > 0 && !trial.CtrlList().empty() &&
                      !trial.Picture(0).isNull();
  if (!usable) {
    if (ShowMessage) ShowMessage(this, QStringLiteral("\"%1\" is not a skin that can be loaded.").arg(fileName));
    return false;
  }
  // Reads the file a second time, now into the shared data, and returns the result of this second
  // load.
  return m_skinData->LoadFromFile(fileName);
}
