#pragma once

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include "controls/media/TJIXMessageObserver.h"
#include "platform/Geometry.h"
#include "platform/skin/TspSkinComponent.h"

enum FormFaderType { enBlend = 0, enBlur = 1, enTexture = 2 };

// Covers one control (Owner) with a borderless overlay window and fades it in (Show) and out (Hide): black over
// the control (enBlend), a blurred and darkened picture of the control (enBlur) or a grey striped texture
// (enTexture). While in use the overlay follows the control's size and position and stays right above its form;
// two message observers tell it when the control or its form is sized, moved, activated or shown.
//
// The blur is made from the control's own rendering, never from what the screen shows at its place, so other
// programs' windows never end up in the picture. The owner is held by a guarded pointer and its destruction
// releases it, so the fader never outlives the control it points at.
class TJIXFormFader : public TspSkinComponent {
  Q_OBJECT
 public:
  static constexpr int kInterval = 20;
  static constexpr int kBlendAlpha = 180;
  static constexpr int kBlurAlpha = 254;
  static constexpr int kTileSize = 40;

  explicit TJIXFormFader(QObject* owner = nullptr);
  ~TJIXFormFader() override;

  QWidget* Owner() const { return m_owner; }
  void SetOwner(QWidget* control);
  int FadeTime() const { return m_fadeTime; }
  // Negative times count as 0.
  void SetFadeTime(int milliseconds) { m_fadeTime = qMax(0, milliseconds); }
  FormFaderType FadeEffect() const { return m_fadeEffect; }
  void SetFadeEffect(FormFaderType value) { m_fadeEffect = value; }

  bool Initialize();
  void Show();
  void Hide();
  // The timer's tick, public so that tests step the fade by hand.
  void ProcessTimer();
  void DrawBackground();
  void LoadBackground();
  void CalcSize();
  // Moves the overlay's top-left corner to a point of the screen.
  void CalcPos(TPoint position);

  // The overlay window (null before SetOwner), its alpha (0..255), the picture it shows (null for black), and
  // the form the owner sits on.
  QWidget* Overlay() const { return m_overlay; }
  int AlphaValue() const { return m_alpha; }
  const QImage& Picture() const { return m_picture; }
  QWidget* OwnerForm() const { return m_form; }
  bool TimerActive() const { return m_timer && m_timer->isActive(); }
  bool Hiding() const { return m_hiding; }

  // The blur as the overlay shows it: the picture's pixels read as one bottom-up run, each byte averaged over
  // seven neighbours along the run and then across rows (in place, so earlier results feed later ones), and
  // everything darkened to 0.7. Pure, for tests.
  static QImage BlurAndDarken(const QImage& picture);
  // The 40 x 40 tile of diagonal grey stripes.
  static QImage BackgroundTile();

 private:
  void ProcessFormRetMessage(const TJIXMessageRetInfo* info);
  void ProcessFormRetMessageParent(const TJIXMessageRetInfo* info);
  void FollowOwner(bool rebuildTexture);
  void KeepAboveForm();
  void SetAlpha(int alpha);
  void SetPicture(const QImage& picture);
  void OwnerDestroyed();
  // FadeTime as a span the fade works over: at least 1 ms, so that a fade time of 0 is a single step.
  int FadeSpan() const { return qMax(m_fadeTime, 1); }

  QPointer<QWidget> m_owner;
  QPointer<QWidget> m_form;
  QPointer<QWidget> m_overlay;
  QMetaObject::Connection m_ownerGone;
  QTimer* m_timer = nullptr;
  TJIXMessageObserver* m_ownerObserver = nullptr;
  TJIXMessageObserver* m_formObserver = nullptr;
  QImage m_picture;
  int m_fadeTime = 300;
  FormFaderType m_fadeEffect = enBlend;
  QSize m_lastSize;
  bool m_hiding = true;
  int m_elapsed = 0;
  int m_targetAlpha = kBlurAlpha;
  double m_currentAlpha = 0;
  int m_alpha = 0;
};
