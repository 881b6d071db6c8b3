#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class TspDynamicSkinForm;
class TspSkinButton;
class TspSkinCustomEdit;
class TspSkinData;
class TspSkinStdLabel;

// A developer's window for checking the skin: drag the picker over any control of the application to see its
// class, name and skin entry; change the entry on the spot; load another skin file into the application's skin
// data. Created hidden; nothing in the program shows it.
class TTestForm : public QWidget {
  Q_OBJECT
 public:
  explicit TTestForm(TspSkinData* skinData, QWidget* parent = nullptr);

  // The message text for a control without a skin entry name: the system's own words.
  static const QString kNoSkinDataNameMessage;

  // Picks the control under a point of the screen, as a release of the picker there does.
  void PickAt(const QPoint& globalPos);
  QWidget* PickedControl() const { return m_picked; }
  // Loads a skin file into the skin data; a file that is not a usable skin leaves the skin as it was and says so.
  bool LoadSkinFile(const QString& fileName);

  void btnChangeSkinClick();
  void btnChangeClick();

  // Seams: the file chooser and the message box.
  std::function<QString(QWidget* parent)> ChooseSkinFile;
  std::function<void(QWidget* parent, const QString& text)> ShowMessage;

  QLabel* picker;
  TspSkinCustomEdit *edControlClassName, *edControlName, *edSkinDataName;
  TspSkinCustomEdit *edOxbViewSkinDataName, *edOxbItemViewSkinDataName;
  TspSkinButton *btnChangeSkin, *btnChange, *btnOxbViewChange, *btnOxbItemViewChange;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildParts();

  TspSkinData* m_skinData;
  TspDynamicSkinForm* m_skinForm;
  bool m_picking = false;
  QPointer<QWidget> m_picked;
};
