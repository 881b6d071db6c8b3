/*
 * Holds the view's zoom, fit flag and named properties in memory, and computes some answers on
 * reading: the zoom comes from fitZoom while fitting, the picture's size from the PictureSize
 * callback. The setters announce nothing, so a change reaches listeners only once Refresh is
 * called.
 */
#include "externals/imaging/core/ViewSettingsState.h"

#include <QColor>

namespace vek::editor {

ViewSettingsState::ViewSettingsState(QObject* parent) : IViewSettings(parent) {
  m_values.insert(QStringLiteral("BackClearColor"), QVariant(quint32(0xFF454545)));
  m_values.insert(QStringLiteral("ZoomToWindowHalf"), -1);
  m_values.insert(QStringLiteral("ZoomToFitOffsetPX"), 15.0);
  m_values.insert(QStringLiteral("ZoomToFitOffsetPY"), 15.0);
  m_values.insert(QStringLiteral("RullersType"), 1);
}

double ViewSettingsState::GetZoom() const { return m_fit ? fitZoom : m_zoom; }

void ViewSettingsState::SetZoom(double zoom) {
  // Zero, negative and NaN zooms fail this test and leave the previous value.
  if (zoom > 0) m_zoom = zoom;
}

void ViewSettingsState::SetProperty(const QString& name, const QVariant& value) {
  if (name == QLatin1String("BeginUpdate")) {
    ++m_updateDepth;
    return;
  }
  if (name == QLatin1String("EndUpdate")) {
    // An EndUpdate without a BeginUpdate leaves the depth at 0.
    if (m_updateDepth > 0) --m_updateDepth;
    return;
  }
  // Facts about the picture are answered, not stored.
  if (name == QLatin1String("ImageWidth") || name == QLatin1String("ImageHeight")) return;
  m_values.insert(name, value);
}

QVariant ViewSettingsState::GetProperty(const QString& name) const {
  if (name == QLatin1String("ImageWidth") || name == QLatin1String("ImageHeight")) {
    const QSize size = PictureSize ? PictureSize() : QSize();
    return name == QLatin1String("ImageWidth") ? size.width() : size.height();
  }
  return m_values.value(name);
}

}  // namespace vek::editor
