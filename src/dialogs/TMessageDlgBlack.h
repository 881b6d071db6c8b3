#pragma once

#include "dialogs/TFormMessageDlg.h"

// The message box in the compact layout the main window asks about unsaved changes with: more button kinds (Apply,
// Discard, Ask Me Later, Save To...) and a second, smaller information line with a small icon under the question.
class TMessageDlgBlack : public TFormMessageDlg {
  Q_OBJECT
 public:
  explicit TMessageDlgBlack(QWidget* owner = nullptr);

  // Shows the note under the question; an empty note leaves no trace of the line.
  void SetInfoText(const QString& text);

  static const TMessageDlgButtonTable& BlackButtonTable();
  static QHash<QString, QString> EnglishTexts();

  QLabel* imgInfoLittle;
  TspSkinRichEdit* edInfoMessage;

 protected:
  const TMessageDlgButtonTable& ExtendedTable() const override { return BlackButtonTable(); }
  bool RefusesExtraButton(TMessageDlgButtons buttons, int result) const override;
  int ReservedBelowText() const override;
  void LayoutControls() override;

 private:
  // What the note needs beyond its one designed line at its present width: it grows upwards by that much.
  int InfoExtraHeight() const;
};

int ShowMessageDlgBlack(const QString& text, int kind, const QString& infoText, TMessageDlgButtons buttons,
                        TMessageDlgOptions* options = nullptr);

extern TMessageDlgBlack* MessageDlgBlack;
