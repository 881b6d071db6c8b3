#pragma once

#include <QFrame>
#include <QImage>
#include <QSize>
#include <functional>

#include "editing/KandraUtils.h"

class QLabel;
class TsiLang;
class TspSkinFrame;
class TspSkinPanel;

// A small picture of the whole image with a rectangle marking the part the image view shows. Dragging the
// rectangle tells the owner, which scrolls the view; the frame itself never touches the view. The frame sizes and
// centres itself in its parent, and follows the parent's size: give it a parent of its own, not a laid-out one.
class TNavigator : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kParentMargin = 15;
  static constexpr int kFrameExtra = 9;

  explicit TNavigator(QWidget* owner = nullptr);

  void SetThumbnail(const IVEKMediaDataPtr& media);
  // The picture itself, as the media conversion would deliver it; a null picture is the same as no media.
  void SetThumbnailImage(const QImage& picture);
  void SetViewRect(double left, double right, double top, double bottom);
  void GetViewRect(double& left, double& right, double& top, double& bottom) const;
  void DrawViewRect();
  void SetDragEnabled(bool enabled) { FDragEnabled = enabled; }

  // The size a picture is shown at in a parent of the given size: shrunk to fit the parent less its margin,
  // keeping the aspect, never enlarged.
  static QSize FitThumbnail(QSize picture, QSize parent);

  int ThumbnailWidth() const { return FThumbnailWidth; }
  int ThumbnailHeight() const { return FThumbnailHeight; }
  // The picture shown: the thumbnail with the view rectangle drawn in.
  QImage ShownImage() const { return FShown; }

  std::function<void(QObject* Sender)> OnViewRectChange;

  TspSkinPanel* pnlNavImage;
  QLabel* imNavigator;
  TspSkinFrame* sfNavigatorFrame;
  TsiLang* siLang1;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PressAt(QPoint point);
  void MoveTo(QPoint point);

  void RefitToParent();

  QImage FPicture;  // the picture last given, fitted again when the parent's size changes
  QImage FThumbnail;
  int FThumbnailWidth = 0, FThumbnailHeight = 0;
  double FRectLeft = 0, FRectRight = 0, FRectTop = 0, FRectBottom = 0;
  bool FDragging = false;
  int FLastX = 0, FLastY = 0;
  bool FDragEnabled = true;
  QImage FShown;
};
