#pragma once

#include <QtGlobal>

class QPagedPaintDevice;

// Printer device contexts travel to the editor as integer handles (the print command's "Printer" value). The print
// system registers the device it prepared and passes the handle; the editor resolves it when the value arrives.
// A handle that was never registered, or was released, resolves to null, so a stale or forged number draws nothing.
class PrintTargetRegistry {
 public:
  // A fresh non-zero handle for the device; the caller keeps ownership of the device.
  static qint64 Register(QPagedPaintDevice* device);
  static void Release(qint64 handle);
  static QPagedPaintDevice* Resolve(qint64 handle);
};
