#pragma once

#include <QHash>
#include <QWidget>

class QLabel;
class TsiLang;
class TspSkinData;
class TspSkinStdLabel;

// The frame over the main window's centre when there is nothing to show there. Its welcome content greets the
// user and offers two links (open a photo file, browse the photos); its empty-folder content is one line saying
// that the folder holds no photos. The window decides when the frame shows and which content; the frame lays its
// parts out and switches between the two.
class TFrameWelcomeScreen : public QWidget {
  Q_OBJECT
 public:
  static constexpr QSize kDesignSize{628, 438};

  explicit TFrameWelcomeScreen(QWidget* owner = nullptr);

  // Lays the parts out for the frame's size: the title, the links and the preview in a column around the centre,
  // the empty-folder line centred.
  void FrameResize(QObject* Sender = nullptr);
  // Switches between the welcome content (false) and the empty-folder line (true); the same value again does
  // nothing.
  void SetEmptyFolder(bool empty);
  bool EmptyFolder() const { return m_emptyFolder; }

  // Gives every label the skin's "stdlabel" colours.
  void SetSkinData(TspSkinData* skinData);
  static QHash<QString, QString> EnglishTexts();

  QLabel* imgBackground;
  QLabel* imgIcon;
  TspSkinStdLabel* lblWelcomeShadow;
  TspSkinStdLabel* lblWelcome;
  TspSkinStdLabel* lblDescription;
  TspSkinStdLabel* lblClickHere;
  TspSkinStdLabel* lblBrowse;
  QLabel* imgPreview;
  TspSkinStdLabel* lblEmptyFolder;
  TsiLang* siLang1;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ApplyTexts();
  QList<QWidget*> WelcomeParts() const;

  bool m_emptyFolder = false;
};
