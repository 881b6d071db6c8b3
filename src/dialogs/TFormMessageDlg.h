#pragma once

#include "dialogs/MessageDlgTypes.h"

#include <QDialog>
#include <QRect>
#include <functional>
#include <vector>

class QLabel;
class QTimer;
class TJIXFormShadow;
class TsiLang;
class TspDynamicSkinForm;
class TspSkinBevel;
class TspSkinButton;
class TspSkinCheckRadioBox;
class TspSkinPanel;
class TspSkinRichEdit;

// The skinned message box: a text that may hold links, an icon of its kind, a caption naming the kind, a centred
// row of buttons built from a button set, and optionally a "Don't show this message again" check box and a
// countdown that closes the box by itself with Cancel. Each question makes a fresh box (ShowMessageDlg,
// ShowMessageDlgEx). The box sizes itself to its text within 280 x 140 and 640 x 480.
class TFormMessageDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMinWidth = 280, kMaxWidth = 640, kMinHeight = 140, kMaxHeight = 480;
  // The least button width; a caption that needs more widens every button of the row alike.
  static constexpr int kButtonWidth = 80, kButtonHeight = 23, kButtonPitch = 87, kGap = 7;
  static constexpr double kAspect = 1.96875;

  // The stored layout of a box: client size, the main panel's height, the text's and the check box's places.
  struct Design {
    QSize ClientSize;
    int MainHeight;
    QRect Message;
    QRect Check;
    const char* CheckSkinDataName;
  };

  explicit TFormMessageDlg(QWidget* owner = nullptr);
  ~TFormMessageDlg() override;

  void SetMessageText(const QString& text);
  void SetKind(int kind);
  void SetTimeout(int seconds);
  void CreateButtons(TMsgDlgButtons buttons);
  void CreateButtonsEx(TMessageDlgButtons buttons, const QStringList* extraButtons, int defaultButton);
  void UpdateCaption();
  // The check box and the countdown a caller asked for.
  void ApplyOptions(const TMessageDlgOptions* options);
  // Esc and the window's close answer Cancel, as the class library's modal forms do.
  void reject() override { done(mrCancel); }
  // One tick of the countdown (the timer calls it every second).
  void TimerTimer();

  int Kind() const { return m_kind; }
  int Seconds() const { return m_seconds; }
  const std::vector<TspSkinButton*>& ButtonList() const { return m_buttons; }
  QString MessageText() const { return m_text; }
  QString Text(const char* key) const;
  // Opens a link of the text: web addresses as they are or with "http://", mail addresses with "mailto:".
  static bool OpenLink(const QString& link);

  // The button tables in creation order: the extended set's and the class library's 16-bit set's.
  static const TMessageDlgButtonTable& ExtendedButtonTable();
  static const TMessageDlgButtonTable& ShortButtonTable();
  static QHash<QString, QString> EnglishTexts();

  TspDynamicSkinForm* DynamicSkinForm;
  QWidget* Client;
  TspSkinBevel* Bevel;
  QWidget* pnlMain;
  TspSkinRichEdit* edMsg;
  TspSkinCheckRadioBox* chbCheck;
  QTimer* Timer;
  TsiLang* siLang1;
  QLabel* imgConfirmation;
  QLabel* imgError;
  QLabel* imgInformation;
  QLabel* imgWarning;
  TspSkinPanel* pnlBtns;
  TJIXFormShadow* FormShadow;

 protected:
  TFormMessageDlg(QWidget* owner, const Design& design, const char* translatorName, const QHash<QString, QString>& texts);

  virtual const TMessageDlgButtonTable& ExtendedTable() const { return ExtendedButtonTable(); }
  // Extra buttons whose results a standard button of the set already answers are left out.
  virtual bool RefusesExtraButton(TMessageDlgButtons buttons, int result) const;
  // Height the text must leave free below it inside the main panel (the check box when shown).
  virtual int ReservedBelowText() const;

  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Sets the outer size within the limits and lays the controls out again.
  void SetFormSize(QSize size);
  virtual void LayoutControls();
  void FitTextHeight();
  // A plain rich edit in the window's colours whose addresses are links that open through the URL opener.
  TspSkinRichEdit* MakeTextEdit(QWidget* parent);
  QSize ClientSize() const;
  void Place(QWidget* widget, const QRect& design, bool anchorRight, bool anchorBottom);

 private:
  void Build(const Design& design);
  void CreateButtonsFrom(const TMessageDlgButtonTable& table, TMessageDlgButtons buttons,
                         const QStringList* extraButtons, int defaultButton);
  void LayoutButtons();
  int ButtonPitch() const { return m_buttonWidth + kGap; }

  struct Anchored {
    QWidget* Widget;
    QRect Design;
    bool Right;
    bool Bottom;
  };
  Design m_design;
  std::vector<Anchored> m_anchored;
  std::vector<TspSkinButton*> m_buttons;
  int m_buttonWidth = kButtonWidth;
  int m_kind = mtCustom;
  int m_seconds = 0;
  QString m_text;
  int m_textLeft;
  int m_textWidthInset;
};

// Answers boxes without showing them: the answer gets the built box and gives its result. Installed for the life
// of a ScopedMessageDlgAnswerer; tests of every window that asks questions use it.
using MessageDlgAnswerer = std::function<int(TFormMessageDlg& box)>;

class ScopedMessageDlgAnswerer {
 public:
  explicit ScopedMessageDlgAnswerer(MessageDlgAnswerer answerer);
  ~ScopedMessageDlgAnswerer();
  ScopedMessageDlgAnswerer(const ScopedMessageDlgAnswerer&) = delete;
  ScopedMessageDlgAnswerer& operator=(const ScopedMessageDlgAnswerer&) = delete;

 private:
  MessageDlgAnswerer m_previous;
};

// Shows a built box modally, or hands it to the installed answerer; the result.
int ExecuteMessageDlg(TFormMessageDlg& box);

int ShowMessageDlg(const QString& text, int kind, TMsgDlgButtons buttons);
int ShowMessageDlgEx(const QString& text, int kind, TMessageDlgButtons buttons,
                     TMessageDlgOptions* options = nullptr);

// The box created at start-up (never shown) while it lives.
extern TFormMessageDlg* FormMessageDlg;
