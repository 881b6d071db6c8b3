/*
 * Draws one picture at a zoom and centre set from outside, choosing for each paint the smallest
 * copy in memory that still has enough pixels. SetMediaData takes the picture and starts a chain
 * of halved copies on a one-thread pool; a staged frame begins with its preview, and paintEvent
 * asks for the whole picture once the zoom needs more. Worker results come back as queued calls on
 * the GUI thread, where the members are changed. m_pictureSerial ties a result to the picture it
 * was made for, so late ones are dropped. State changes ask for painting through Repaint, which
 * holds the request while AutoRefresh is off.
 */
#include "externals/imaging/widgets/ImageView.h"

#include "externals/imaging/core/RenderController.h"
#include "externals/imaging/media/MediaFrameImage.h"
#include "externals/imaging/media/StagedPictureFrame.h"
#include "platform/Color.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

#include <opencv2/imgproc.hpp>

namespace vek::editor {

namespace {

// Halves of the picture down to a screen's size: drawing from the copy just above the view's scale keeps
// shrinking cheap and free of aliasing.
std::vector<QImage> HalvedCopies(const QImage& picture) {
  std::vector<QImage> out;
  // RGB32 has four bytes per pixel, which the CV_8UC4 header laid over the image below relies on.
  QImage current = picture.convertToFormat(QImage::Format_RGB32);
  // Halving ends when both sides are at most 400 or either is at most 64: 1600 x 1200 gives 800 x
  // 600 and 400 x 300. A picture already that small gives an empty list.
  while (current.width() > 64 && current.height() > 64 && (current.width() > 400 || current.height() > 400)) {
    // The matrix borrows the pixels of current without copying, so current may be replaced only
    // after the resize has read them.
    const cv::Mat in(current.height(), current.width(), CV_8UC4, const_cast<uchar*>(current.constBits()),
                     size_t(current.bytesPerLine()));
    cv::Mat half;
    // Odd sizes round up, so 801 pixels become 401. INTER_AREA averages the pixels it merges,
    // which prevents moire.
    cv::resize(in, half, cv::Size((in.cols + 1) / 2, (in.rows + 1) / 2), 0, 0, cv::INTER_AREA);
    current = ImageFromBgra(half);
    out.push_back(current);
  }
  return out;
}

}  // namespace

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ivBeforeImage"));
  // Qt no longer clears the background, so paintEvent has to fill the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // With one thread the jobs run one after another, so the copies and the whole picture are not
  // worked on at the same time.
  m_pool.setMaxThreadCount(1);
  m_format.insert(formatBackColor1, int(RGB(0x45, 0x45, 0x45)));
  m_format.insert(formatBackColor2, int(RGB(0x45, 0x45, 0x45)));
  m_format.insert(formatWindowStyle, 0);
  m_format.insert(formatShowBorder, false);
}

ImageView::~ImageView() {
  ++m_pictureSerial;
  // The jobs use this to post their results, so the members must outlive them. Calls still posted
  // are discarded by Qt together with the object.
  m_pool.waitForDone();
}

bool ImageView::SetMediaData(const IVEKMediaDataPtr& media) {
  if (media && media == m_media) {
    Repaint();
    return true;
  }
  m_media = nullptr;
  m_staged.reset();
  m_wholeRequested = false;
  m_levels.clear();
  // From here on, results of jobs started for the previous picture no longer match and are
  // ignored.
  ++m_pictureSerial;
  QImage picture;
  if (auto staged = std::dynamic_pointer_cast<StagedPictureFrame>(media)) {
    const bool whole = staged->HasWhole();
    picture = whole ? staged->Whole() : staged->Preview();
    // The full size is used even while only the preview is held, so the centre and zoom keep their
    // meaning when the whole picture replaces it.
    m_pictureSize = staged->WholeSize();
    if (!whole) m_staged = staged;
  } else if (media) {
    picture = ImageFromFrame(media);
    m_pictureSize = picture.size();
  }
  m_picture = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
  if (m_picture.isNull()) {
    m_staged.reset();
    m_pictureSize = QSize();
  } else {
    // Set only on success: a frame that gave no picture is tried again when it is handed over
    // again.
    m_media = media;
    StartScaledCopies();
  }
  Repaint();
  return !m_picture.isNull();
}

void ImageView::StartScaledCopies() {
  const quint64 serial = m_pictureSerial;
  const QImage picture = m_picture;
  m_pool.start([this, serial, picture] {
    std::vector<QImage> copies = HalvedCopies(picture);
    QMetaObject::invokeMethod(this, [this, serial, copies = std::move(copies)] {
      if (serial != m_pictureSerial) return;  // another picture came meanwhile
      // The whole picture may have come first: the copies of the smaller one it replaced go below what it has.
      for (const QImage& c : copies) m_levels.push_back({c, double(c.width()) / m_pictureSize.width()});
      std::sort(m_levels.begin(), m_levels.end(), [](const Level& a, const Level& b) { return a.scale > b.scale; });
      Repaint();
    }, Qt::QueuedConnection);
  });
}

// Every paint that is short of pixels calls this; m_wholeRequested lets only the first call
// through until SetMediaData brings another picture.
void ImageView::RequestWholePicture() {
  if (!m_staged || m_wholeRequested) return;
  m_wholeRequested = true;
  const quint64 serial = m_pictureSerial;
  const std::shared_ptr<StagedPictureFrame> staged = m_staged;
  if (staged->WholeNeedsGuiThread()) {
    // Queued although this is already the GUI thread, because the request comes from inside
    // paintEvent and the fetch must not run in the middle of a paint.
    QMetaObject::invokeMethod(this, [this, serial, staged] {
      if (serial == m_pictureSerial) AcceptWholePicture(serial, staged->Whole());
    }, Qt::QueuedConnection);
    return;
  }
  m_pool.start([this, serial, staged] {
    // Converting here keeps that work off the GUI thread; the same conversion in
    // AcceptWholePicture then finds nothing to do.
    const QImage whole = staged->Whole().convertToFormat(QImage::Format_RGB32);
    QMetaObject::invokeMethod(this, [this, serial, whole] { AcceptWholePicture(serial, whole); },
                              Qt::QueuedConnection);
  });
}

void ImageView::AcceptWholePicture(quint64 serial, const QImage& whole) {
  if (serial != m_pictureSerial || whole.size() != m_pictureSize) return;
  // The copy that stood in, and the copies made of it, serve the smaller zooms from now on.
  m_levels.push_back({m_picture, double(m_picture.width()) / m_pictureSize.width()});
  std::sort(m_levels.begin(), m_levels.end(), [](const Level& a, const Level& b) { return a.scale > b.scale; });
  m_picture = whole.convertToFormat(QImage::Format_RGB32);
  // An empty m_staged is what marks the whole picture as present, both for HasWholePicture and for
  // later requests.
  m_staged.reset();
  Repaint();
}

void ImageView::WaitForScaledCopies() {
  m_pool.waitForDone();
  // Finished jobs have only posted their results; this delivers them now, along with a whole
  // picture queued for the GUI thread.
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

ViewGeometry ImageView::Geometry() const {
  ViewGeometry::Input in;
  in.viewport = QRectF(rect());
  in.picture = QSizeF(m_pictureSize);
  in.fit = false;
  in.zoom = m_zoom;
  in.deviceRatio = devicePixelRatioF();
  in.centre = m_centre;
  return ViewGeometry::Compute(in);
}

void ImageView::ShrinkToFit() {
  if (m_picture.isNull()) return;
  const double ratio = devicePixelRatioF();
  m_zoom = ViewGeometry::FitZoom(QSizeF(m_pictureSize), QSizeF(size()), 1.0 / ratio) * ratio;
  m_centre = QPointF(m_pictureSize.width() / 2.0, m_pictureSize.height() / 2.0);
  Repaint();
}

void ImageView::Refresh() {
  m_pendingRepaint = false;
  update();
}

// Held requests collapse into one flag, so many changes made with AutoRefresh off cost a single
// update when it is turned on.
void ImageView::Repaint() {
  if (m_autoRefresh) update();
  else m_pendingRepaint = true;
}

void ImageView::SetAdditionalParam(const QString& name, const QVariant& value) {
  if (name == QLatin1String("CustomizeScheme")) {
    m_darkScheme = value.toInt() == 1;
    Repaint();
  }
}

// A value that does not convert to a number leaves the centre or zoom as it was. Unknown ids
// return without a repaint.
void ImageView::SetProperty(int id, const QVariant& value) {
  bool ok = false;
  switch (id) {
    case viewCenterX: {
      const double v = value.toDouble(&ok);
      if (ok) m_centre.setX(v);
      break;
    }
    case viewCenterY: {
      const double v = value.toDouble(&ok);
      if (ok) m_centre.setY(v);
      break;
    }
    case viewZoom: {
      const double v = value.toDouble(&ok);
      if (ok && v > 0) m_zoom = v;
      break;
    }
    case AutoRefresh:
      m_autoRefresh = value.toBool();
      if (m_autoRefresh && m_pendingRepaint) Refresh();
      return;
    case formatShowBorder: case formatWindowStyle: case formatBackColor1: case formatBackColor2:
      m_format.insert(id, value);
      break;
    default:
      return;
  }
  Repaint();
}

QVariant ImageView::GetProperty(int id) const {
  switch (id) {
    case viewCenterX: return m_centre.x();
    case viewCenterY: return m_centre.y();
    case viewZoom: return m_zoom;
    case AutoRefresh: return m_autoRefresh;
    default: return m_format.value(id);
  }
}

QColor ImageView::BackColor(int id) const { return ToQColor(TColor(m_format.value(id).toLongLong())); }

void ImageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (m_format.value(formatWindowStyle).toInt() == 1) {
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, BackColor(formatBackColor1));
    g.setColorAt(1, BackColor(formatBackColor2));
    painter.fillRect(rect(), g);
  } else {
    painter.fillRect(rect(), BackColor(formatBackColor1));
  }
  const ViewGeometry g = Geometry();
  if (g.IsValid()) {
    const QRectF target = g.PictureRect();
    const double needed = g.Zoom();  // device pixels per picture pixel
    // The smallest copy that still has at least the pixels the view needs.
    const QImage* source = &m_picture;
    double k = double(m_picture.width()) / m_pictureSize.width();  // pixels of the source per picture pixel
    // The tolerance absorbs the rounding of a preview made at the view's size: 1333 of 4000 pixels
    // is 0.33325, just under a zoom of 1/3, and must not trigger a fetch.
    if (k < needed * 0.999) RequestWholePicture();
    // With needed at 0.3 and copies at 0.5 and 0.25, the 0.5 copy is taken; the other would have
    // to be enlarged.
    for (const Level& level : m_levels)
      if (level.scale >= needed && level.scale < k) {
        source = &level.image;
        k = level.scale;
      }
    const QRectF visible = target & QRectF(rect());
    if (!visible.isEmpty()) {
      const QRectF inPicture = g.ToPicture(visible);
      // Widened to whole source pixels and cut to the image. The drawing call maps this same
      // widened rectangle back to the view, so the picture does not shift by fractions of a pixel
      // while panning.
      const QRect from = QRectF(inPicture.topLeft() * k, inPicture.size() * k).toAlignedRect() & source->rect();
      // Smoothing a large picture down to a small view costs more than the view's whole budget: until the smaller
      // copies are there, draw it plainly. A smaller copy standing in for the whole picture is smoothed up.
      const double shrink = needed / k;
      // At a zoom of 0.3 the full picture alone is drawn plainly, while a 0.5 copy gives a shrink
      // of 0.6 and is smoothed. An enlarged whole picture is not smoothed, so its pixels stay
      // sharp squares.
      const bool smooth = shrink < 1.0 ? (source != &m_picture || shrink >= 0.5) : (m_staged && shrink > 1.0);
      painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
      painter.drawImage(g.ToView(QRectF(QPointF(from.topLeft()) / k, QSizeF(from.size()) / k)), *source, from);
    }
  }
  if (m_format.value(formatShowBorder).toBool()) {
    painter.setPen(m_darkScheme ? QColor(0x2a, 0x2a, 0x2a) : palette().color(QPalette::Mid));
    // A one-pixel pen draws the right and bottom lines just past the rectangle, hence one less
    // each way.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

}  // namespace vek::editor
