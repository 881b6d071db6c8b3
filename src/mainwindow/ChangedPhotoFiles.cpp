/*
 * Derives the names of all files belonging to one changed photo from its state file name, and
 * draws free numbers for new ones. Nothing here touches the disk; whether a number is in use is
 * answered by the caller's function.
 */
#include "mainwindow/ChangedPhotoFiles.h"

#include <QRandomGenerator>

namespace {

const QString kStateSuffix = QStringLiteral("_xml.xml");
const QString kStateStemSuffix = QStringLiteral("_xml");

// The stem of a state file name ("12_xml" of "12_xml.xml"); empty when the name is not a state file's.
QString StemOf(const QString& stateFile) {
  if (!stateFile.endsWith(kStateSuffix)) return {};
  // Drops only ".xml", so the pack and companion keep the "_xml" part: "12_xml.vekpack", but
  // "12_wtm.xml" through WithEnding.
  return stateFile.left(stateFile.size() - 4);
}

// The number part of a state file name with a new ending in place of "_xml.xml".
QString WithEnding(const QString& stateFile, const QString& ending) {
  if (!stateFile.endsWith(kStateSuffix)) return {};
  return stateFile.left(stateFile.size() - kStateSuffix.size()) + ending;
}

}  // namespace

ChangedPhotoFiles::NumberSource ChangedPhotoFiles::DefaultNumberSource() {
  // The upper bound is exclusive, hence the + 1 to make MaxNumber itself possible.
  return [] { return int(QRandomGenerator::global()->bounded(MaxNumber + 1)); };
}

QString ChangedPhotoFiles::StateFileName(int number) { return QString::number(number) + kStateSuffix; }

// Gives -1 for a foreign name, missing digits or a number out of range.
int ChangedPhotoFiles::NumberOf(const QString& stateFile) {
  const QString digits = WithEnding(stateFile, QString());
  bool ok = false;
  const int number = digits.toInt(&ok);
  return ok && number >= 0 && number <= MaxNumber ? number : -1;
}

QString ChangedPhotoFiles::PackFileName(const QString& stateFile) {
  const QString stem = StemOf(stateFile);
  return stem.isEmpty() ? QString() : stem + QStringLiteral(".vekpack");
}

QString ChangedPhotoFiles::CompanionFileName(const QString& stateFile) {
  const QString stem = StemOf(stateFile);
  return stem.isEmpty() ? QString() : stem + QStringLiteral(".iwe");
}

QString ChangedPhotoFiles::TextWatermarkFileName(const QString& stateFile) {
  return WithEnding(stateFile, QStringLiteral("_wtm.xml"));
}

QString ChangedPhotoFiles::ImageWatermarkFileName(const QString& stateFile) {
  return WithEnding(stateFile, QStringLiteral("_iwtm.xml"));
}

QStringList ChangedPhotoFiles::AllFileNames(const QString& stateFile) {
  if (StemOf(stateFile).isEmpty()) return {};
  return {stateFile, PackFileName(stateFile), CompanionFileName(stateFile), TextWatermarkFileName(stateFile),
          ImageWatermarkFileName(stateFile)};
}

int ChangedPhotoFiles::DrawFreeNumber(const NumberSource& source, const std::function<bool(int)>& taken) {
  constexpr int kRandomTries = 64;
  const auto draw = [&source] {
    const int number = source ? source() : 0;
    // Forcing a bad number to 0 keeps the remainder below within 0 to MaxNumber.
    return number >= 0 && number <= MaxNumber ? number : 0;
  };
  for (int attempt = 0; attempt < kRandomTries; ++attempt) {
    const int number = draw();
    if (!taken(number)) return number;
  }
  // When the random tries all hit used numbers, this walks the whole range once from a random
  // start, wrapping from MaxNumber to 0, so -1 means every number was taken. The result is not
  // reserved; the caller has to claim it before drawing again.
  const int start = draw();
  for (int step = 0; step <= MaxNumber; ++step) {
    const int number = (start + step) % (MaxNumber + 1);
    if (!taken(number)) return number;
  }
  return -1;
}
