#pragma once

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <functional>

#include "controls/media/ColorSchemeStore.h"
#include "platform/skin/TspSkinCustomControl.h"
#include "platform/skin/TspSkinTypes.h"

class QLabel;
class TspDynamicSkinForm;
class TspPNGImageList;
class TspSkinButton;
class TspSkinColorDialog;
class TspSkinComboBox;
class TspSkinEdit;
class TspSkinListView;
class TspSkinPanel;
class TspSkinStdLabel;

// An editor of the colour scheme of a waveform display: the 14 display elements with a swatch each, a preview of
// a waveform view in the current colours, and named schemes kept in the registry (ColorSchemeStore) that the user
// picks in a combo box, saves under a name ("Save As...") or deletes. Colour changes live in the control until
// they are saved.
//
// The registry is first read when the control is shown or RegistryPath is set; both list the schemes again into
// the combo box and load the first one. Modal dialogs run through ExecuteDialog, which tests replace.
class TJIXColorLinks : public TspSkinCustomControl {
  Q_OBJECT
 public:
  static const QString kEmptyNameWarning;
  static const QString kDefaultOverwriteWarning;
  static const QString kDefaultDeleteWarning;

  explicit TJIXColorLinks(QWidget* parent = nullptr);
  ~TJIXColorLinks() override;

  QString RootKey() const { return m_store.RootKey(); }
  // "HKEY_CURRENT_USER" (the default) or "HKEY_LOCAL_MACHINE"; any other text is ignored.
  void SetRootKey(const QString& value);
  QString RegistryPath() const { return m_store.RegistryPath(); }
  void SetRegistryPath(const QString& value);
  TspSkinBorderStyle BorderStyle() const;
  void SetBorderStyle(TspSkinBorderStyle value);
  // None is ignored; otherwise every child, the dialogs and the colour dialog draw from it.
  void SetSkinData(TspSkinData* value) override;

  const ColorSchemeStore::Colors& Colors() const { return m_colors; }
  const QStringList& SchemeNames() const { return m_names; }

  void LoadPresets();
  void LoadPreset();
  void SavePreset();
  void DeletePreset();
  void ChangeColor();
  void UpdateSwatches();
  void ConfirmSave();
  void DrawPreview();

  // Shows a dialog modally and answers its result; by default QDialog::exec.
  std::function<int(QDialog* dialog)> ExecuteDialog;

  TspSkinComboBox* SchemeBox() const { return m_schemeBox; }
  TspSkinListView* ElementList() const { return m_elementList; }
  TspSkinColorDialog* ColorDialog() const { return m_colorDialog; }
  TspPNGImageList* Swatches() const { return m_swatches; }
  QDialog* SaveDialog() const { return m_saveDialog; }
  QDialog* OverwriteDialog() const { return m_overwriteDialog; }
  QDialog* WarningDialog() const { return m_warningDialog; }
  TspSkinEdit* NameEdit() const { return m_nameEdit; }
  // The warning dialog's text as last shown.
  QString WarningText() const;
  const QImage& PreviewPicture() const { return m_preview; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildChildren();
  void BuildDialogs();
  QDialog* MakeDialog(const QString& caption, int width, int height, QWidget** client, TspDynamicSkinForm** skinner);
  void RefreshSchemes();
  void SelectScheme(int index);
  void ShowWarning(const QString& text);
  int Execute(QDialog* dialog);

  ColorSchemeStore m_store;
  ColorSchemeStore::Colors m_colors;
  QStringList m_names;
  bool m_listed = false;
  QImage m_preview;

  TspSkinPanel* m_mainPanel = nullptr;
  TspSkinComboBox* m_schemeBox = nullptr;
  TspSkinListView* m_elementList = nullptr;
  QLabel* m_previewImage = nullptr;
  TspPNGImageList* m_swatches = nullptr;
  TspSkinColorDialog* m_colorDialog = nullptr;
  QDialog* m_saveDialog = nullptr;
  QDialog* m_overwriteDialog = nullptr;
  QDialog* m_warningDialog = nullptr;
  TspSkinEdit* m_nameEdit = nullptr;
  TspSkinStdLabel* m_warningLabel = nullptr;
  QList<TspDynamicSkinForm*> m_skinners;
};
