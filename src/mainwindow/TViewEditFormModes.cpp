#include "mainwindow/TViewEditForm.h"

namespace {
constexpr int kCaptionNameLimit = 50;
}

QString TViewEditForm::CaptionFor(const QString& fileName, const QString& productTitle, bool* cut) {
  if (cut) *cut = false;
  if (fileName.isEmpty()) return productTitle;
  QString name = fileName;
  if (name.size() > kCaptionNameLimit) {
    name = name.left(kCaptionNameLimit) + QStringLiteral("...");
    if (cut) *cut = true;
  }
  return name + QStringLiteral("  -  ") + productTitle;
}
