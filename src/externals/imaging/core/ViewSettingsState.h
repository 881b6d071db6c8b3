#pragma once

#include <QHash>
#include <functional>

#include "externals/activexctrls/IViewSettings.h"

namespace vek::editor {

// The view settings as plain state: zoom, fit, named and numbered properties, and the read-only facts the editor
// answers ("ImageWidth", "ImageHeight", the effective zoom while fitting). The widget that draws the picture reads
// this state on Refresh; without a widget (headless use, tests) it simply holds the values.
class ViewSettingsState : public IViewSettings {
  Q_OBJECT
 public:
  explicit ViewSettingsState(QObject* parent = nullptr);

  void Refresh() override { emit Refreshed(); }
  void SetZoomToWindow(bool fit) override { m_fit = fit; }
  double GetZoom() const override;
  void SetZoom(double zoom) override;
  void SetProperty(const QString& name, const QVariant& value) override;
  QVariant GetProperty(const QString& name) const override;
  void SetPropertyById(int id, const QVariant& value) override { m_numbered.insert(id, value); }
  QVariant GetPropertyById(int id) const override { return m_numbered.value(id); }

  bool IsFitting() const { return m_fit; }
  int UpdateDepth() const { return m_updateDepth; }

  // The picture's current size in pixels (0 x 0 without a picture).
  std::function<QSize()> PictureSize;
  // The zoom in force while fitting (set by the widget that knows its own size).
  double fitZoom = 1.0;

 signals:
  void Refreshed();

 private:
  bool m_fit = false;
  double m_zoom = 1.0;
  int m_updateDepth = 0;
  QHash<QString, QVariant> m_values;
  QHash<int, QVariant> m_numbered;
};

}  // namespace vek::editor
