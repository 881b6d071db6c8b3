/*
 * Finds a name that is not taken by testing candidates one after another. For returns a free
 * target at once; otherwise it splits the path, takes over a counter already in the name and
 * counts up from it.
 */
#include "mainwindow/FreeFileName.h"

#include <QFileInfo>

namespace {

constexpr qint64 kMaxCounter = 10'000'000;

struct NameParts {
  QString folder;  // with its trailing "/", or empty
  QString base;
  QString extension;  // with its dot, or empty
};

NameParts Split(const QString& target) {
  NameParts parts;
  const int slash = target.lastIndexOf(QLatin1Char('/'));
  parts.folder = target.left(slash + 1);
  const QString name = target.mid(slash + 1);
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  // A dot in first place belongs to the base, so .name becomes .name_1.
  parts.base = dot > 0 ? name.left(dot) : name;
  parts.extension = dot > 0 ? name.mid(dot) : QString();
  return parts;
}

// Position of the "_" among the base's last three characters whose tail is a whole decimal number; -1 when there
// is none.
int CounterSeparator(const QString& base, qint64& counter) {
  // At most two digits fit behind the "_": a taken b_99 becomes b_100, but a taken b_100 becomes
  // b_100_1.
  const int from = qMax(0, int(base.size()) - 3);
  const int underscore = base.lastIndexOf(QLatin1Char('_'));
  if (underscore < from) return -1;
  const QString tail = base.mid(underscore + 1);
  bool ok = false;
  counter = tail.toLongLong(&ok);
  // toLongLong also takes a sign, so the tail must be ASCII digits alone.
  for (const QChar c : tail)
    if (!c.isDigit() || c.unicode() > 127) ok = false;
  return ok ? underscore : -1;
}

}  // namespace

QString FreeFileName::For(const QString& target, const ExistsTest& exists) {
  const ExistsTest test = exists ? exists : [](const QString& path) { return QFileInfo::exists(path); };
  if (!test(target)) return target;
  const NameParts parts = Split(target);
  qint64 counter = 0;
  const int separator = CounterSeparator(parts.base, counter);
  const QString stem = separator >= 0 ? parts.base.left(separator) : parts.base;
  // A rejected tail may have left its value here: for x_-5 counting would start from -5.
  if (separator < 0) counter = 0;
  for (qint64 step = 0; step < kMaxCounter; ++step) {
    ++counter;
    const QString candidate = parts.folder + stem + QLatin1Char('_') + QString::number(counter) + parts.extension;
    if (!test(candidate)) return candidate;
  }
  return {};
}
