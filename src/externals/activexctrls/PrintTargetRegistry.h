#pragma once

#include <QtGlobal>

class QPainter;

// Printer device contexts travel to the editor as integer handles (the print command's "Printer" value). The
// print system opens the job and its painter (covering the whole sheet), registers the painter and passes the
// handle; the editor resolves it when the value arrives and draws the page with it. A handle that was never
// registered, or was released, resolves to null, so a stale or forged number draws nothing.
class PrintTargetRegistry {
 public:
  // A fresh non-zero handle for the painter; the caller keeps ownership and must Release before ending the job.
  static qint64 Register(QPainter* painter);
  static void Release(qint64 handle);
  static QPainter* Resolve(qint64 handle);
};
