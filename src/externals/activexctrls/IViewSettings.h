#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// How the editor shows the picture: zoom, centre, margins, rulers, and read-only facts such as the picture's size
// ("ImageWidth", "ImageHeight"). Settings take effect at Refresh.
class IViewSettings : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  virtual void Refresh() = 0;
  virtual void SetZoomToWindow(bool fit) = 0;
  virtual double GetZoom() const = 0;
  virtual void SetZoom(double zoom) = 0;
  virtual void SetProperty(const QString& name, const QVariant& value) = 0;
  virtual QVariant GetProperty(const QString& name) const = 0;
  // Numbered properties exist for completeness; the host uses the named ones.
  virtual void SetPropertyById(int id, const QVariant& value) = 0;
  virtual QVariant GetPropertyById(int id) const = 0;
};
