#pragma once

#include <QDialog>
#include <QHash>
#include <QRect>
#include <vector>

class TJIXDocumentView;
class TJIXFormShadow;
class TsiLang;
class TspDynamicSkinForm;
class TspSkinBevel;
class TspSkinButton;
class TspSkinPanel;
class TspSkinStdLabel;

// The program's About box: the product name in the caption, version and copyright from the program's version
// block, the credits or the licence agreement scrolling like film credits, and the buttons Help, E-mail, License,
// Credits and Close.
class TFormAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAbout(QWidget* owner = nullptr);
  ~TFormAbout() override;

  // Each path is taken when it differs from the stored one and names an existing file; otherwise the stored one
  // stays.
  void SetDocumentPaths(const QString& creditsPath, const QString& licensePath);
  QString CreditsPath() const { return m_creditsPath; }
  QString LicensePath() const { return m_licensePath; }
  void UpdateTexts();
  void UpdateButtons();

  void btnCreditsClick();
  void btnLicenseClick();
  void btnHelpClick();
  void btnMailClick();
  void btnCloseClick();

  // The support mail: a new mail to the support address whose subject names the product and version, every
  // character that a URL cannot carry as it is percent-encoded.
  static QString SupportMailLink(const QString& address, const QString& productAndVersion, const QString& body);
  static QHash<QString, QString> EnglishTexts();

  TspSkinButton* btnHelp;
  TspSkinButton* btnMail;
  TspSkinButton* btnLicense;
  TspSkinButton* btnCredits;
  TspSkinButton* btnClose;
  TspDynamicSkinForm* DynamicSkinForm;
  QWidget* Client;
  TspSkinStdLabel* labVersion;
  TspSkinStdLabel* labCopyright;
  TspSkinPanel* Panel;
  TJIXDocumentView* JIXDocumentView;
  TspSkinBevel* Bevel;
  TsiLang* Lang;
  TJIXFormShadow* FormShadow;

 protected:
  TFormAbout(QWidget* owner, const char* translatorName, bool black);

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Build(bool black);
  void LayoutControls();
  void Place(QWidget* widget, const QRect& design, bool anchorLeft, bool anchorTop, bool anchorRight,
             bool anchorBottom);
  QString Text(const char* key) const;

  struct Anchored {
    QWidget* Widget;
    QRect Design;
    bool Left, Top, Right, Bottom;
  };
  std::vector<Anchored> m_anchored;
  QString m_creditsPath;
  QString m_licensePath;
};

extern TFormAbout* FormAbout;
