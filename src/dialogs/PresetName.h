#pragma once

#include <QDialog>
#include <QHash>

class TsiLang;
class TspDynamicSkinForm;
class TspSkinButton;
class TspSkinEdit;

// The small dialog in which the user names a new adjustment preset. The name becomes the preset's file name in the
// per-user presets folder, so the dialog refuses every name that a file cannot carry there: separators and the
// characters other systems reserve, blanks and points, control characters and the reserved device names. The
// form is created once at start-up and reused; the text typed last stays in the edit.
class TfrmPresetName : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxLength = 100;

  explicit TfrmPresetName(QWidget* owner = nullptr);

  // The name accepted by the last successful Ok; empty after a refusal.
  QString GetPresetName() const { return m_presetName; }
  // Ok: an empty name keeps the dialog open silently, a refused one with a message; a good one closes it with OK.
  void btnOkClick();
  // Esc and the window's close answer Cancel, as the Cancel button does.
  void reject() override;
  // Whether a preset file may carry the name (an empty name may not).
  static bool IsValidPresetName(const QString& name);
  static QHash<QString, QString> EnglishTexts();

  TspDynamicSkinForm* DynamicSkinForm;
  TspSkinEdit* ePresetName;
  TspSkinButton* btnOk;
  TspSkinButton* btnCancel;
  TsiLang* siLang1;

 private:
  QString m_presetName;
};

extern TfrmPresetName* frmPresetName;
