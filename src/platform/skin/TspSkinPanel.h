#pragma once

#include "platform/skin/TspSkinCustomControl.h"
#include "platform/skin/TspSkinTypes.h"

class TspDataSkinPanelControl;

// The pack's panel: a container drawn from a panel entry ("panel" by default): the entry's nine-slice face, its
// background picture tiled over the middle when it names one, and the caption, in a caption strip when the entry
// has one ("captionrect") or else placed in the middle by Alignment. Children go inside the borders: the panel's
// contents margins follow the entry's client rectangle (and the caption strip), so layouts keep off the frame.
// Without an entry it is a flat face with the edge BorderStyle asks for.
//
// A large panel (a window's centre, a viewer's frame) keeps no off-screen picture of itself: what covers it hides
// nearly all of it, so it draws straight to the screen only the part a paint exposes. Small panels repaint from
// their picture like every other skinned control. Both roads draw through DrawPanel.
class TspSkinPanel : public TspSkinCustomControl {
  Q_OBJECT
 public:
  explicit TspSkinPanel(QWidget* parent = nullptr);

  QString Caption() const { return m_caption; }
  void SetCaption(const QString& value);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment value);
  TspSkinBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TspSkinBorderStyle value);

  // The area inside the frame and below the caption strip, in client coordinates.
  TRect GetSkinClientRect() const;

  void ChangeSkinData() override;

  // A click of the left button: pressed and released inside the panel.
  TNotifyEvent OnClick;

 protected:
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  // The entry this panel draws from, if usable.
  const TspDataSkinPanelControl* PanelEntry() const;
  int CaptionStripHeight() const;
  void UpdateMargins();
  void DrawCaption(QPainter& painter, const QRect& area, const QColor& color) const;
  // The whole panel, face, frame and caption, from the entry when it is usable and in the plain look otherwise.
  virtual void DrawPanel(QPainter& painter);

 private:
  QString m_caption;
  TAlignment m_alignment = taCenter;
  TspSkinBorderStyle m_borderStyle = bvFrame;
  bool m_pressed = false;
};
