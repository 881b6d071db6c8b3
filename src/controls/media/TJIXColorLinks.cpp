/*
 * Edits a set of display colours and manages the named schemes they are loaded from. m_colors is
 * the working copy: LoadPreset fills it from the store, ChangeColor replaces one entry, and
 * UpdateSwatches rebuilds the list's pictures and the preview from it. m_names and the combo box
 * hold the same scheme names, so code that adds or removes a scheme has to change both. The
 * constructor builds the children, then the dialogs, and draws last, because the drawing code uses
 * the widgets without checking them. The save, overwrite and warning dialogs run through Execute.
 */
#include "controls/media/TJIXColorLinks.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "controls/media/ColorSchemePreview.h"
#include "platform/skin/TspDataSkinPanelControl.h"
#include "platform/skin/TspDynamicSkinForm.h"
#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinColorDialog.h"
#include "platform/skin/TspSkinComboBox.h"
#include "platform/skin/TspSkinEdit.h"
#include "platform/skin/TspSkinListView.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinStdLabel.h"

const QString TJIXColorLinks::kEmptyNameWarning = QStringLiteral("Preset name can't be empty");
const QString TJIXColorLinks::kDefaultOverwriteWarning = QStringLiteral("The Default Preset cannot be overwritten.");
const QString TJIXColorLinks::kDefaultDeleteWarning = QStringLiteral("The default color scheme can not be deleted.");

namespace {

// Callers compare with kModalOk only, so Cancel (2) and a dialog closed by its window frame
// (QDialog::Rejected, 0) both count as a refusal.
constexpr int kModalOk = QDialog::Accepted;
constexpr int kModalCancel = 2;

TspSkinButton* Button(QWidget* parent, const QString& caption, const QRect& bounds) {
  auto* button = new TspSkinButton(parent);
  button->SetUseSkinSize(false);
  button->SetCaption(caption);
  button->setGeometry(bounds);
  return button;
}

// The scheme group: the skin's group box shows the caption in its caption strip; without one, the caption
// stands as a label at the top left, clear of the combo box, as a plain group box has it.
class SchemeGroup : public TspSkinPanel {
 public:
  explicit SchemeGroup(QWidget* parent) : TspSkinPanel(parent), m_label(new TspSkinStdLabel(this)) {
    SetSkinDataName(QStringLiteral("groupbox"));
    m_label->SetCaption(kCaption);
    m_label->SetAutoSize(true);
    m_label->move(9, 4);
    ChangeSkinData();
  }
  // Exactly one of the two captions shows: with a caption strip the panel draws it and the label
  // hides, while without a skin entry or with an empty strip the panel's caption is emptied and
  // the label appears. The constructor calls this once so that the choice is also made before any
  // skin is set.
  void ChangeSkinData() override {
    TspSkinPanel::ChangeSkinData();
    if (!m_label) return;
    const TspDataSkinPanelControl* entry = PanelEntry();
    const bool strip = entry && !entry->CaptionRect.IsEmpty();
    SetCaption(strip ? kCaption : QString());
    m_label->setVisible(!strip);
  }

 private:
  static inline const QString kCaption = QStringLiteral("Color Scheme");
  TspSkinStdLabel* m_label = nullptr;
};

QImage Swatch(TColor color) {
  QImage swatch(16, 16, QImage::Format_ARGB32);
  swatch.fill(Qt::transparent);
  QPainter painter(&swatch);
  // The fill covers pixels 1 to 13 on both axes. A one-pixel outline of a 12 by 12 rectangle
  // reaches from 1 to 13 as well, so the frame lies on the edge of the fill and the pixels around
  // it stay transparent.
  painter.fillRect(QRect(1, 1, 13, 13), ToQColor(color));
  painter.setPen(Qt::black);
  painter.drawRect(QRect(1, 1, 12, 12));
  return swatch;
}

}  // namespace

TJIXColorLinks::TJIXColorLinks(QWidget* parent)
    : TspSkinCustomControl(parent), m_colors(ColorSchemeStore::BuiltInColors()) {
  ExecuteDialog = [](QDialog* dialog) { return dialog->exec(); };
  // The size is set before BuildChildren, which gives the main panel the control's current
  // rectangle.
  resize(437, 257);
  BuildChildren();
  BuildDialogs();
  // Row i stands for m_colors[i]; ChangeColor uses the selected row directly as the index of the
  // colour.
  for (int i = 0; i < ColorSchemeStore::kElementCount; ++i)
    m_elementList->AddItem(QString::fromLatin1(ColorSchemeStore::Elements()[i].Caption), {}, i);
  UpdateSwatches();
}

TJIXColorLinks::~TJIXColorLinks() = default;

void TJIXColorLinks::BuildChildren() {
  m_mainPanel = new TspSkinPanel(this);
  m_mainPanel->setGeometry(rect());

  auto* group = new SchemeGroup(m_mainPanel);
  group->setGeometry(2, 0, 428, 58);
  m_schemeBox = new TspSkinComboBox(group);
  m_schemeBox->SetStyle(spcbFixedStyle);
  m_schemeBox->SetUseSkinSize(false);
  m_schemeBox->setGeometry(9, 23, 236, 22);
  m_schemeBox->OnChange = [this](QObject*) { LoadPreset(); };
  auto* saveAs = Button(group, QStringLiteral("Save As..."), QRect(253, 21, 80, 25));
  // m_saveDialog does not exist yet at this point; the handler reads the member when clicked,
  // after BuildDialogs has set it. The name edit is emptied so that an earlier name is not offered
  // again.
  saveAs->OnClick = [this](QObject*) {
    m_nameEdit->SetText({});
    Execute(m_saveDialog);
  };
  Button(group, QStringLiteral("Delete"), QRect(340, 21, 80, 25))->OnClick = [this](QObject*) { DeletePreset(); };

  auto* listPanel = new TspSkinPanel(m_mainPanel);
  listPanel->SetSkinDataName(QStringLiteral("pressedpanel"));
  listPanel->setGeometry(2, 68, 176, 153);
  auto* listLayout = new QVBoxLayout(listPanel);
  m_elementList = new TspSkinListView(listPanel);
  m_elementList->SetViewStyle(vsReport);
  m_elementList->AddColumn(QStringLiteral("Display Elements"), 130);
  m_elementList->OnDblClick = [this](QObject*) { ChangeColor(); };
  listLayout->addWidget(m_elementList);
  m_swatches = new TspPNGImageList(this);
  m_swatches->SetSize(16, 16);
  m_elementList->SetSmallImages(m_swatches);

  Button(m_mainPanel, QStringLiteral("Change Color..."), QRect(1, 229, 177, 25))->OnClick = [this](QObject*) {
    ChangeColor();
  };
  m_previewImage = new QLabel(m_mainPanel);
  m_previewImage->setGeometry(189, 68, 241, 185);
  m_colorDialog = new TspSkinColorDialog(this);
}

// The dialog is a child of this control, which therefore deletes it. Callers place their widgets
// on the client, whose fixed size and the margin-free layout determine the dialog's size. The
// skinner is also recorded in m_skinners, through which SetSkinData reaches it later.
QDialog* TJIXColorLinks::MakeDialog(const QString& caption, int width, int height, QWidget** client,
                                    TspDynamicSkinForm** skinner) {
  auto* dialog = new QDialog(this);
  dialog->setWindowTitle(caption);
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  *client = new QWidget(dialog);
  (*client)->setFixedSize(width, height);
  layout->addWidget(*client);
  *skinner = new TspDynamicSkinForm(dialog);
  (*skinner)->SetBorderIcons(0);
  (*skinner)->SetSizeable(false);
  m_skinners << *skinner;
  return dialog;
}

void TJIXColorLinks::BuildDialogs() {
  // Both are reused: each MakeDialog call overwrites them, so a dialog's widgets have to be
  // created before the next call.
  QWidget* client = nullptr;
  TspDynamicSkinForm* skinner = nullptr;

  m_saveDialog = MakeDialog(QStringLiteral("Save Color Scheme"), 336, 72, &client, &skinner);
  auto* prompt = new TspSkinStdLabel(client);
  prompt->SetCaption(QStringLiteral("Save Color Scheme as:"));
  prompt->SetAutoSize(true);
  prompt->move(10, 7);
  m_nameEdit = new TspSkinEdit(client);
  m_nameEdit->setGeometry(10, 28, 225, m_nameEdit->sizeHint().height());
  auto* ok = Button(client, QStringLiteral("Ok"), QRect(245, 9, 80, 25));
  ok->SetDefault(true);  // Enter in the name edit saves
  // This button gets no ModalResult, because ConfirmSave decides whether the dialog closes; a
  // refused name leaves it open for another try.
  ok->OnClick = [this](QObject*) { ConfirmSave(); };
  auto* cancel = Button(client, QStringLiteral("Cancel"), QRect(245, 39, 80, 25));
  cancel->SetCancel(true);
  cancel->ModalResult = kModalCancel;

  m_overwriteDialog = MakeDialog(QStringLiteral("Warning!"), 200, 97, &client, &skinner);
  auto* question = new TspSkinStdLabel(client);
  question->SetCaption(QStringLiteral("The preset name already exists. \nOverwrite existing preset?"));
  question->setGeometry(7, 5, 184, 52);
  question->setAlignment(Qt::AlignCenter);
  question->setWordWrap(true);
  Button(client, QStringLiteral("Ok"), QRect(15, 62, 80, 25))->ModalResult = kModalOk;
  auto* no = Button(client, QStringLiteral("Cancel"), QRect(105, 62, 80, 25));
  no->ModalResult = kModalCancel;
  no->SetCancel(true);

  m_warningDialog = MakeDialog(QStringLiteral("Warning!"), 200, 97, &client, &skinner);
  m_warningLabel = new TspSkinStdLabel(client);
  m_warningLabel->setGeometry(7, 5, 184, 52);
  m_warningLabel->setAlignment(Qt::AlignCenter);
  m_warningLabel->setWordWrap(true);
  auto* close = Button(client, QStringLiteral("Ok"), QRect(60, 64, 80, 25));
  close->ModalResult = kModalOk;
  close->SetCancel(true);
}

void TJIXColorLinks::SetSkinData(TspSkinData* value) {
  if (!value) return;
  TspSkinCustomControl::SetSkinData(value);
  // The search is recursive and the dialogs are children of this control, so the widgets inside
  // them are reached too. Widgets that are not skinnable are passed over.
  for (QWidget* child : findChildren<QWidget*>())
    if (TspSkinnable* skinnable = TspSkinnable::Of(child)) skinnable->SetSkinData(value);
  for (TspDynamicSkinForm* skinner : m_skinners) skinner->SetSkinData(value);
  m_colorDialog->SetSkinData(value);
}

TspSkinBorderStyle TJIXColorLinks::BorderStyle() const { return m_mainPanel->BorderStyle(); }
void TJIXColorLinks::SetBorderStyle(TspSkinBorderStyle value) { m_mainPanel->SetBorderStyle(value); }

// Changes only the store. The schemes are not listed again here, so set the root key before the
// registry path, whose setter does list them.
void TJIXColorLinks::SetRootKey(const QString& value) { m_store.SetRootKey(value); }

void TJIXColorLinks::SetRegistryPath(const QString& value) {
  m_store.SetRegistryPath(value);
  RefreshSchemes();
}

void TJIXColorLinks::showEvent(QShowEvent* event) {
  TspSkinCustomControl::showEvent(event);
  // Only a control not yet listed reads the registry here; hiding and showing it again keeps the
  // selected scheme and unsaved colours.
  if (!m_listed) RefreshSchemes();
}

void TJIXColorLinks::resizeEvent(QResizeEvent* event) {
  TspSkinCustomControl::resizeEvent(event);
  // The panel is still null if a resize arrives before BuildChildren has run.
  if (m_mainPanel) m_mainPanel->setGeometry(rect());
}

// Lists the schemes into the combo box afresh and loads the first, whenever the registry is first read or the
// path changes, so the box never shows another path's schemes.
void TJIXColorLinks::RefreshSchemes() {
  // Set here and not in showEvent, so that a path set before the first show is not followed by a
  // second reading.
  m_listed = true;
  LoadPresets();
  m_schemeBox->SetItems(m_names);
  SelectScheme(0);
}

void TJIXColorLinks::SelectScheme(int index) {
  m_schemeBox->SetItemIndex(index);
  LoadPreset();  // setting the box's item from code raises no event of its own
}

// Refills m_names only; RefreshSchemes is what hands the names to the combo box.
void TJIXColorLinks::LoadPresets() { m_names = m_store.ListSchemes(m_colors); }

void TJIXColorLinks::LoadPreset() {
  const int index = m_schemeBox->ItemIndex();
  // Loading replaces unsaved changes in m_colors. With nothing selected the index is -1 and the
  // colours stay, but the swatches and preview are still redrawn.
  if (index >= 0) m_store.Load(m_schemeBox->itemText(index), m_colors);
  UpdateSwatches();
}

void TJIXColorLinks::SavePreset() {
  const QString saved = m_store.Save(m_nameEdit->Text(), m_colors);
  // An empty result means nothing was saved, so neither list changes.
  if (saved.isEmpty()) return;
  // The name the store returned is looked up, not the text typed. An overwritten scheme is already
  // listed and gets no second entry; a new one goes to the end of both lists and is selected,
  // which loads it back from the store.
  if (ColorSchemeStore::IndexOfName(m_schemeBox->Items(), saved) < 0) {
    m_names << saved;
    m_schemeBox->AddItem(saved);
    SelectScheme(m_schemeBox->count() - 1);
  }
  UpdateSwatches();
}

// The checks run from the name alone to the question for the user, and each early return leaves
// the save dialog open with the typed text. The warning and overwrite dialogs open while the save
// dialog is still running.
void TJIXColorLinks::ConfirmSave() {
  const QString name = ColorSchemeStore::SanitizeName(m_nameEdit->Text());
  if (name.isEmpty()) {
    ShowWarning(kEmptyNameWarning);
    return;
  }
  // The registry knows no case: "default color scheme" is the default scheme's key too.
  if (ColorSchemeStore::IsDefaultName(name)) {
    ShowWarning(kDefaultOverwriteWarning);
    return;
  }
  // The overwrite question is asked only if the name is already listed, since the left side of the
  // condition is tested first.
  if (ColorSchemeStore::IndexOfName(m_schemeBox->Items(), name) >= 0 && Execute(m_overwriteDialog) != kModalOk)
    return;
  SavePreset();
  m_saveDialog->accept();
}

void TJIXColorLinks::DeletePreset() {
  const int index = m_schemeBox->ItemIndex();
  if (index < 0) return;
  const QString name = m_schemeBox->itemText(index);
  if (ColorSchemeStore::IsDefaultName(name)) {
    ShowWarning(kDefaultDeleteWarning);
    return;
  }
  // The store goes first: if it refuses, both lists still show the scheme.
  if (!m_store.Delete(name)) return;
  // The name was copied before the removals, and m_names is searched for it instead of taking the
  // combo box's index.
  m_names.removeAt(ColorSchemeStore::IndexOfName(m_names, name));
  m_schemeBox->removeItem(index);
  SelectScheme(0);
}

void TJIXColorLinks::ChangeColor() {
  const int element = m_elementList->ItemIndex();
  // No selected row gives -1, which would otherwise index outside m_colors.
  if (element < 0 || element >= ColorSchemeStore::kElementCount) return;
  m_colorDialog->Color = m_colors[element];
  // A cancelled dialog leaves m_colors untouched; an accepted colour stays in the control until
  // SavePreset stores it.
  if (!m_colorDialog->Execute(this)) return;
  m_colors[element] = ColorToRGB(m_colorDialog->Color);
  UpdateSwatches();
  // Going through -1 makes the second call a change of selection and not a repeat of the current
  // index.
  m_elementList->SetItemIndex(-1);
  m_elementList->SetItemIndex(element);
}

// Rebuilds the whole image list in the order of m_colors, so picture i belongs to element i again:
// after a change to element 3, its new swatch is once more at index 3.
void TJIXColorLinks::UpdateSwatches() {
  m_swatches->Clear();
  for (const TColor color : m_colors) m_swatches->Add(Swatch(color));
  m_elementList->SetSmallImages(m_swatches);  // the list takes the pictures in anew
  DrawPreview();
}

void TJIXColorLinks::DrawPreview() {
  // A new image at the label's current size is made for each drawing and kept in m_preview, from
  // where PreviewPicture returns it.
  m_preview = QImage(m_previewImage->size(), QImage::Format_RGB32);
  ColorSchemePreview::Draw(m_preview, m_colors);
  m_previewImage->setPixmap(QPixmap::fromImage(m_preview));
}

// The label keeps the text after the dialog closes, which is what WarningText reads.
void TJIXColorLinks::ShowWarning(const QString& text) {
  m_warningLabel->SetCaption(text);
  Execute(m_warningDialog);
}

QString TJIXColorLinks::WarningText() const { return m_warningLabel->Caption(); }

// Falls back to the dialog's own exec if ExecuteDialog has been emptied, since calling an empty
// std::function throws.
int TJIXColorLinks::Execute(QDialog* dialog) { return ExecuteDialog ? ExecuteDialog(dialog) : dialog->exec(); }
