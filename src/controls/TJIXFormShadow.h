#pragma once

#include "platform/Geometry.h"
#include "platform/skin/TspSkinComponent.h"

#include <QImage>
#include <QPointer>
#include <QString>

class QTimer;
class QWidget;
class TspDynamicSkinForm;

// A soft drop shadow for a form: a separate frameless, translucent, click-through window around the form, drawn
// from a shadow picture of the skin and following the form as it moves, is resized, activated, shown, hidden,
// minimized or maximized. The form is followed without touching it: one application-wide event filter, shared by
// every shadow and installed by the first, routes the form's events to the shadow that the form's property
// "PROP_SHADOW_PTR" names.
//
// The picture is the skin entry `SkinDataName` (a form-shadow entry): its mask is "skinrect" of the entry's picture,
// its colours the entry's FormImageIndex picture. Without such an entry there is no picture and the shadow window
// stays hidden, while everything else still runs.
class TJIXFormShadow : public TspSkinComponent {
  Q_OBJECT
 public:
  enum UpdateAction { uaResized = 0, uaMoved = 1, uaDelayed = 2, uaActivated = 3, uaRefresh = 4 };
  static constexpr const char* kPropertyName = "PROP_SHADOW_PTR";

  explicit TJIXFormShadow(QWidget* owner);
  ~TJIXFormShadow() override;

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool value);
  bool HideOpaquePixels() const { return m_hideOpaquePixels; }
  void SetHideOpaquePixels(bool value);
  int Alpha() const { return m_alpha; }
  void SetAlpha(int value);
  QString SkinDataName() const { return m_skinDataName; }
  void SetSkinDataName(const QString& value);
  void SetSkinData(TspSkinData* value) override;
  void ChangeSkinData() override;

  // Pictures of the caller's own in place of the skin's; both must have the same size, else the skin's return.
  void SetShadowParam(const QImage& colour, const QImage& mask, TPoint leftTop, TPoint rightBottom, int leftSpacing,
                      int topSpacing, int rightSpacing, int bottomSpacing);

  QWidget* GetTargetForm() const;
  void UpdateShadow(int action);

  bool Initialized() const { return m_initialized; }
  bool FormHandled() const { return m_formHandled; }
  QWidget* ShadowWindow() const { return m_shadowWindow; }
  const QImage& PremultipliedImage() const { return m_premultiplied; }
  // Number of renders so far (moves only place the window).
  int RenderCount() const { return m_renderCount; }
  // True while some shadow is initialised: the shared event filter is in place.
  static bool HooksInstalled();

  // Colour and mask to shadow pixels: the mask's blue byte m is the opacity; with hideOpaque a mask of 255 gives a
  // clear pixel (the area under the form); alpha below 255 scales m by (m * alpha) >> 8; each colour byte becomes
  // (c * m) >> 8. Null unless both images have the same size.
  static QImage Premultiply(const QImage& colour, const QImage& mask, int alpha, bool hideOpaque);
  // The shadow picture stretched to w x h in nine slices: columns up to cornerColumn and rows up to cornerRow
  // (counted from the bottom) are copied, the far bands (farWidth - 1 columns at the right, farHeight - 1 rows at
  // the top) come from the picture's own edges, and the one column and row after the corner repeat in between.
  // The far bands win where the target is smaller than the picture. Null for an empty target or picture.
  static QImage Render(const QImage& premultiplied, int w, int h, int cornerColumn, int cornerRow, int farWidth,
                       int farHeight);

  // The event routing of the shared filter; true for events the shadow acted on.
  bool ProcessFormRetMessage(QObject* watched, QEvent* event);

 private:
  friend class TJIXFormShadowHook;

  void InitializeResources();
  void UpdateShadowData();
  bool Initialize();
  void Deinitialize();
  void HandleForm();
  void UnhandleForm();
  void ReleaseImages();

  QPointer<QWidget> m_form;
  bool m_initialized = false;
  bool m_enabled = true;
  bool m_formHandled = false;
  bool m_ownImages = false;
  bool m_hideOpaquePixels = true;
  int m_alpha = 255;
  int m_imageWidth = 0, m_imageHeight = 0;
  int m_leftSpacing = 0, m_topSpacing = 0, m_rightSpacing = 0, m_bottomSpacing = 0;
  int m_cornerColumn = 0, m_cornerRow = 0, m_farWidth = 0, m_farHeight = 0;
  int m_skinIndex = -1;
  int m_renderCount = 0;
  QString m_skinDataName = QStringLiteral("FormShadow");
  QPointer<TspDynamicSkinForm> m_skinForm;
  QPointer<QWidget> m_shadowWindow;
  QImage m_premultiplied;
  QImage m_colour;
  QImage m_mask;
  QTimer* m_updateTimer;
};
