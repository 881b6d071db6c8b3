#include "externals/imaging/core/WatermarkPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QPainterPathStroker>
#include <QXmlStreamReader>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/core/FileStamp.h"
#include "externals/imaging/pixels/WideBlur.h"

namespace vek::editor::WatermarkPainter {

namespace {

constexpr double Em = 25.0;  // the text is laid out at this pixel size, then scaled into its box

struct Attributes {
  QString element;
  QHash<QString, QString> values;

  QString Text(const char* name) const { return values.value(QString::fromLatin1(name)); }
  double Number(const char* name, double fallback = 0) const {
    bool ok = false;
    const double v = Text(name).trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : fallback;
  }
  // Colours and kinds; a number no integer holds is as unreadable as text (converting it would be undefined).
  qint64 Integer(const char* name) const {
    const double v = Number(name);
    return std::abs(v) <= double(0xFFFFFFFF) ? qint64(v) : 0;
  }
  bool Flag(const char* name) const {
    const QString t = Text(name).trimmed().toLower();
    return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("-1");
  }
  QColor Colour(const char* name, double alpha) const {
    const quint32 bgr = quint32(Integer(name));
    QColor c(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
  }
};

Attributes Parse(const QString& xml) {
  Attributes a;
  QXmlStreamReader reader(xml);
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement) {
      a.element = reader.name().toString();
      for (const QXmlStreamAttribute& attr : reader.attributes())
        a.values.insert(attr.name().toString(), attr.value().toString());
      break;
    }
  }
  if (reader.hasError() && a.element.isEmpty()) return {};
  return a;
}

QFont FontOf(const Attributes& a) {
  QFont font(a.Text("font-name").isEmpty() ? QStringLiteral("Sans") : a.Text("font-name"));
  font.setPixelSize(int(Em));
  font.setBold(a.Flag("font-bold"));
  font.setItalic(a.Flag("font-italic"));
  font.setUnderline(a.Flag("font-underline"));
  font.setStrikeOut(a.Flag("font-strikeout"));
  return font;
}

// The text's outline at em 25, with its layout box (trailing spaces count).
QPainterPath TextPath(const Attributes& a, QRectF& layout) {
  const QFont font = FontOf(a);
  const QFontMetricsF metrics(font);
  const QString text = a.Text("text");
  layout = QRectF(0, -metrics.ascent(), std::max(1.0, metrics.horizontalAdvance(text)), metrics.height());
  QPainterPath path;
  path.addText(0, 0, font, text);
  return path;
}

QMutex g_loaderLock;
PictureLoader& Loader() {
  // Through the decoder every opened picture takes: it reads every format we open, and it refuses the files whose
  // headers claim more pixels than their data can hold before anything is allocated for them.
  static PictureLoader loader = [](const QString& path) {
    DecodeOptions options;
    options.readMetadata = false;
    return DecodeDisplayImage(path, options);
  };
  return loader;
}

QImage LoadPicture(const QString& path) {
  // Renders happen again and again with the same watermark: keep the last picture decoded.
  static QMutex cacheLock;
  static FileStamp cachedStamp;
  static QImage cached;
  QMutexLocker locker(&cacheLock);
  const FileStamp stamp = FileStamp::Of(path);
  if (stamp != cachedStamp) {
    PictureLoader loader;
    {
      QMutexLocker l(&g_loaderLock);
      loader = Loader();
    }
    cached = path.isEmpty() ? QImage() : loader(path);
    cachedStamp = stamp;
  }
  return cached;
}

QRectF Centred(QSizeF size, QSizeF frame) {
  return QRectF((frame.width() - size.width()) / 2, (frame.height() - size.height()) / 2, size.width(), size.height());
}

void PaintText(QPainter& painter, const Attributes& a, const QRectF& box) {
  QRectF layout;
  const QPainterPath path = TextPath(a, layout);
  if (path.isEmpty()) return;
  const double scale = std::min(box.width() / layout.width(), box.height() / layout.height());
  if (!(scale > 0)) return;
  QTransform place;
  place.translate(box.center().x(), box.center().y());
  place.rotate(-a.Number("font-angle"));  // counter-clockwise on screen
  place.scale(scale, scale);
  place.translate(-layout.center().x(), -layout.center().y());
  const double alpha1 = a.Number("brush-alpha1", 255) / 255.0, alpha2 = a.Number("brush-alpha2", 255) / 255.0;

  if (a.Flag("shadow-visible")) {
    const QPointF offset(a.Number("shadow-distancex") * scale, a.Number("shadow-distancey") * scale);
    // Softness is 0 to 100 as the watermark settings read it; beyond, the blur's kernel outgrew the memory (or
    // its int size) and a stored 1e5 kept the painter busy for seconds on a thumbnail.
    const double sigma = std::clamp(a.Number("shadow-blursize"), 0.0, 100.0) / 100.0 * 0.25 * Em * scale;
    const QRect area = painter.device() ? QRect(0, 0, painter.device()->width(), painter.device()->height()) : QRect();
    const QTransform shadowPlace = place * QTransform::fromTranslate(offset.x(), offset.y());
    // A layer only where the shadow and its blur reach (three sigmas around its bounds), not one the size of the
    // picture: making, blurring and laying that over took most of a full-resolution render's time.
    const int reach = (sigma > 0.3 ? int(std::ceil(3.0 * sigma)) : 0) + 2;
    // The layer also holds the shadow within reach beyond the painted area: a strip of a picture being saved, or a
    // tile on screen, is blurred as the whole picture would be, without a seam where the strips meet.
    const QRect bounds = shadowPlace.map(path).boundingRect().toAlignedRect().adjusted(-reach, -reach, reach, reach) &
                         area.adjusted(-reach, -reach, reach, reach);
    if (!bounds.isEmpty()) {
      QImage layer(bounds.size(), QImage::Format_ARGB32_Premultiplied);
      layer.fill(Qt::transparent);
      {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(shadowPlace * QTransform::fromTranslate(-bounds.x(), -bounds.y()));
        p.fillPath(path, QColor(0, 0, 0, int(std::clamp(a.Number("shadow-alpha"), 0.0, 100.0) * 2.55)));
      }
      if (sigma > 0.3) {
        cv::Mat m(layer.height(), layer.width(), CV_8UC4, layer.bits(), size_t(layer.bytesPerLine()));
        WideGaussianBlur(m, sigma);
      }
      painter.drawImage(bounds.topLeft(), layer);
    }
  }

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setTransform(place, true);
  QBrush brush(a.Colour("brush-color1", alpha1));
  if (a.Integer("brush-type") == 1) {
    // Across the text's layout box at the gradient's angle (0: left to right).
    const double angle = a.Number("brush-gradient-angle") * M_PI / 180.0;
    const QPointF c = layout.center();
    const double reach =
        std::abs(std::cos(angle)) * layout.width() / 2 + std::abs(std::sin(angle)) * layout.height() / 2;
    const QPointF d(std::cos(angle) * reach, -std::sin(angle) * reach);
    QLinearGradient g(c - d, c + d);
    g.setColorAt(0, a.Colour("brush-color1", alpha1));
    g.setColorAt(1, a.Colour("brush-color2", alpha2));
    brush = QBrush(g);
  }
  painter.fillPath(path, brush);
  // The edge, like the softness above, is 0 to 100 as the settings read it: a stored 1e6 took seconds to stroke.
  const double edge = std::clamp(a.Number("edge-dist"), 0.0, 100.0);
  if (a.Flag("edge-visible") && edge > 0) {
    QPainterPathStroker stroker;
    stroker.setWidth(edge);
    painter.fillPath(stroker.createStroke(path), a.Colour("edge-color", alpha1));
  }
  painter.restore();
}

}  // namespace

void SetPictureLoader(PictureLoader loader) {
  QMutexLocker l(&g_loaderLock);
  Loader() = std::move(loader);
}

QRectF TextBox(const WatermarkSet& set, QSizeF frame) {
  if (!set.textBox.isEmpty())
    return QRectF(set.textBox.x() * frame.width(), set.textBox.y() * frame.height(),
                  set.textBox.width() * frame.width(), set.textBox.height() * frame.height());
  double proportions = set.textProportions;
  if (!(proportions > 0)) {
    QRectF layout;
    TextPath(Parse(set.textXml), layout);
    proportions = layout.width() / layout.height();
  }
  const double w = frame.width() * 0.5;
  return Centred(QSizeF(w, w / proportions), frame);
}

QRectF ImageBox(const WatermarkSet& set, QSizeF frame) {
  if (!set.imageBox.isEmpty())
    return QRectF(set.imageBox.x() * frame.width(), set.imageBox.y() * frame.height(),
                  set.imageBox.width() * frame.width(), set.imageBox.height() * frame.height());
  const QImage picture = LoadPicture(Parse(set.imageXml).Text("filepath"));
  if (picture.isNull()) return Centred(frame * 0.5, frame);
  QSizeF size = picture.size();
  if (size.width() > frame.width() || size.height() > frame.height()) size.scale(frame, Qt::KeepAspectRatio);
  return Centred(size, frame);
}

void Paint(QImage& image, const WatermarkSet& set, QSizeF frame) {
  PaintRegion(image, set, frame, QRectF(QPointF(), frame));
}

void PaintRegion(QImage& image, const WatermarkSet& set, QSizeF frame, const QRectF& region) {
  if (set.IsEmpty() || image.isNull() || frame.isEmpty() || region.isEmpty()) return;
  const double kx = image.width() / region.width(), ky = image.height() / region.height();
  auto toImage = [&](const QRectF& r) {
    return QRectF((r.x() - region.x()) * kx, (r.y() - region.y()) * ky, r.width() * kx, r.height() * ky);
  };
  QPainter painter(&image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!set.imageXml.isEmpty()) {
    const Attributes a = Parse(set.imageXml);
    const QImage picture = LoadPicture(a.Text("filepath"));
    if (a.element == QLatin1String("ImagePaint-DrawImageFromFile") && !picture.isNull()) {
      painter.setOpacity(std::clamp(a.Number("alpha", 255) / 255.0, 0.0, 1.0));
      painter.drawImage(toImage(ImageBox(set, frame)), picture);
      painter.setOpacity(1.0);
    }
  }
  if (!set.textXml.isEmpty()) {
    const Attributes a = Parse(set.textXml);
    if (a.element == QLatin1String("ImagePaint-DrawAnimatedText")) PaintText(painter, a, toImage(TextBox(set, frame)));
  }
}

}  // namespace vek::editor::WatermarkPainter
