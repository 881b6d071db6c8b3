#pragma once

#include "externals/activexctrls/VEKMediaCore3.h"
#include "externals/imaging/widgets/ViewGeometry.h"

#include <QHash>
#include <QImage>
#include <QThreadPool>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <vector>

class StagedPictureFrame;

namespace vek::editor {

// The before view: shows one picture (the unedited one) at the zoom and centre the host sets, and nothing else;
// panning and zooming by mouse are the host's. The host drives it by the numbered properties below, in the same
// units as the editor's view settings (view pixels per picture pixel; picture pixels), so both views of a compare
// layout show matching parts of the picture. ShrinkToFit fits the picture by the same rule as the editor's fit.
//
// Repaints are held while AutoRefresh is false. The picture arrives as a media frame; a smaller copy for views
// below 100 % is made on a worker thread, the full picture standing in until it is there. A staged frame brings
// only a copy at the view's size: the whole picture is asked for once a zoom needs more pixels than the copy has,
// the copy standing in meanwhile. The same frame given again keeps everything made of it. GUI thread only.
class ImageView : public QWidget {
  Q_OBJECT
 public:
  enum Property : int {
    viewCenterX = 501,
    viewCenterY = 502,
    viewZoom = 503,
    formatShowBorder = 511,
    formatWindowStyle = 512,  // 0 plain formatBackColor1; 1 a gradient to formatBackColor2 downwards
    formatBackColor1 = 532,   // colours as 0x00BBGGRR
    formatBackColor2 = 533,
    AutoRefresh = 56000,
  };

  explicit ImageView(QWidget* parent = nullptr);
  ~ImageView() override;

  // Shows the picture of a frame (any colour space the media objects convert); false, showing nothing, for a
  // null object or one that is not a frame.
  bool SetMediaData(const IVEKMediaDataPtr& media);
  // Fits the picture into the control (never enlarged) about its middle.
  void ShrinkToFit();
  void Refresh();
  // "CustomizeScheme" 1: the application's dark colours for the border.
  void SetAdditionalParam(const QString& name, const QVariant& value);

  void SetProperty(int id, const QVariant& value);
  QVariant GetProperty(int id) const;
  double GetViewCenterX() const { return m_centre.x(); }
  double GetViewCenterY() const { return m_centre.y(); }
  double GetViewZoom() const { return m_zoom; }
  void SetViewCenterX(double x) { SetProperty(viewCenterX, x); }
  void SetViewCenterY(double y) { SetProperty(viewCenterY, y); }
  void SetViewZoom(double zoom) { SetProperty(viewZoom, zoom); }
  bool GetAutoRefresh() const { return m_autoRefresh; }
  void SetAutoRefresh(bool on) { SetProperty(AutoRefresh, on); }

  // The largest copy of the picture at hand (the picture itself once it is there).
  QImage Picture() const { return m_picture; }
  // The picture's own size, in the units of the centre and the zoom.
  QSize PictureSize() const { return m_pictureSize; }
  // The whole picture is at hand (not only a smaller copy of a staged frame).
  bool HasWholePicture() const { return !m_picture.isNull() && !m_staged; }
  ViewGeometry Geometry() const;
  // Waits for the smaller copies and the whole picture under way (tests).
  void WaitForScaledCopies();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Level {
    QImage image;
    double scale = 1.0;  // pixels of this copy per picture pixel
  };
  void StartScaledCopies();
  // Fetches the whole picture of a staged frame, on the worker or (for a frame whose source is the editor) later
  // on this thread.
  void RequestWholePicture();
  void AcceptWholePicture(quint64 serial, const QImage& whole);
  void Repaint();
  QColor BackColor(int id) const;

  IVEKMediaDataPtr m_media;  // the frame shown
  std::shared_ptr<StagedPictureFrame> m_staged;  // while only its smaller copy is at hand
  bool m_wholeRequested = false;
  QSize m_pictureSize;
  QImage m_picture;
  std::vector<Level> m_levels;  // smaller copies, largest first, made on a worker
  quint64 m_pictureSerial = 0;
  QPointF m_centre;
  double m_zoom = 1.0;
  bool m_autoRefresh = true;
  bool m_pendingRepaint = false;
  bool m_darkScheme = false;
  QHash<int, QVariant> m_format;
  QThreadPool m_pool;
};

}  // namespace vek::editor
