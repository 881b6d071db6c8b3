/*
 * Splits each name into runs of digits and runs of other characters, turns the other runs into
 * ranks, and compares names run by run as integers. The Add overloads copy every name into one
 * buffer and CutRuns records its runs as offsets there. Prepare then has the collator rank the
 * distinct runs of letters, so it has to come between the last Add and the first Compare or
 * QuickKey. PositionOf fills in a digit run's position on first need, even from const methods, so
 * comparing also writes to the runs.
 */
#include "platform/shellnamespace/NaturalNameOrder.h"

#include <QCollator>
#include <QHash>

#include <algorithm>
#include <numeric>

namespace {

// Each thread builds its own collator on first use, so orders on different threads share no
// collator and need no lock.
QCollator& Collator() {
  thread_local QCollator collator = [] {
    QCollator c;
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return collator;
}

// Case is folded before the collator sees a run: the collator of the C locale compares code units and pays no
// heed to its case setting, and folding changes nothing for the others.
QCollatorSortKey KeyOf(QStringView run) { return Collator().sortKey(run.toString().toCaseFolded()); }

// Digits beyond ASCII form digit runs too; the plain range test just spares the Unicode lookup for
// common characters.
bool IsDigit(char16_t c) { return c < 0x80 ? (c >= u'0' && c <= u'9') : QChar::isDigit(c); }

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

}  // namespace

void NaturalNameOrder::Reserve(qsizetype names, qsizetype characters) {
  m_names.reserve(size_t(names));
  m_runs.reserve(size_t(names) * 3);
  m_text.reserve(characters);
}

void NaturalNameOrder::Add(QStringView name) {
  const qsizetype start = m_text.size();
  m_text.append(name);
  CutRuns(start);
}

void NaturalNameOrder::Add(QLatin1StringView name) {
  const qsizetype start = m_text.size();
  m_text.append(name);
  CutRuns(start);
}

// Cuts the text from start to the buffer's end. "a007b" gives three runs: "a", "007" with two
// leading zeros, and "b". An empty name gets no runs, so it sorts before every name that has one.
void NaturalNameOrder::CutRuns(qsizetype start) {
  const QStringView name = QStringView(m_text).mid(start);
  Name entry;
  entry.firstRun = quint32(m_runs.size());
  for (qsizetype i = 0; i < name.size();) {
    const bool digits = IsDigit(name[i].unicode());
    qsizetype end = i + 1;
    while (end < name.size() && IsDigit(name[end].unicode()) == digits) ++end;
    Run run;
    // An offset rather than a pointer, so it still holds when a later Add makes the buffer move.
    run.start = quint32(start + i);
    run.size = quint32(end - i);
    run.digits = digits;
    // The count stops one short of the run's end so that a run of zeros keeps a digit: "000" has
    // size 3 and zeros 2, leaving "0".
    if (digits)
      while (run.zeros + 1 < run.size && name[i + run.zeros] == u'0') ++run.zeros;
    m_runs.push_back(run);
    i = end;
  }
  entry.runCount = quint32(m_runs.size()) - entry.firstRun;
  m_names.push_back(entry);
}

// A run's position serves twice here: first as the number of its distinct text, then as 2 * rank +
// 1. For "b1", "a1", "B2" the texts b, a, B are numbered 0, 1, 2; a gets rank 0 and both b and B
// rank 1, so the positions end as 3, 1 and 3.
void NaturalNameOrder::Prepare() {
  // Each distinct run of letters once, numbered as first seen. Names of one folder mostly repeat the runs of the
  // name before them, so that run is tried before the table.
  QHash<QStringView, qint32> ids;
  std::vector<QStringView> distinct;
  const Name* previous = nullptr;
  for (const Name& name : m_names) {
    for (quint32 k = 0; k < name.runCount; ++k) {
      Run& run = m_runs[name.firstRun + k];
      if (run.digits) continue;
      const QStringView text = RunText(run);
      if (previous && k < previous->runCount) {
        const Run& before = m_runs[previous->firstRun + k];
        if (!before.digits && RunText(before) == text) {
          // The previous name has been through this loop already, so its position is a finished
          // number that can be copied.
          run.position = before.position;
          continue;
        }
      }
      const auto found = ids.constFind(text);
      if (found != ids.constEnd()) {
        run.position = found.value();
      } else {
        run.position = qint32(distinct.size());
        ids.insert(text, run.position);
        distinct.push_back(text);
      }
    }
    previous = &name;
  }
  // Ranked by the collator; runs it takes for equal share a rank.
  std::vector<QCollatorSortKey> keys;
  keys.reserve(distinct.size());
  for (QStringView text : distinct) keys.push_back(KeyOf(text));
  std::vector<qint32> byKey(distinct.size());
  std::iota(byKey.begin(), byKey.end(), 0);
  std::stable_sort(byKey.begin(), byKey.end(), [&](qint32 a, qint32 b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
  std::vector<qint32> rankOf(distinct.size());
  m_rankKeys.clear();
  for (size_t i = 0; i < byKey.size(); ++i) {
    const QCollatorSortKey& key = keys[size_t(byKey[i])];
    if (m_rankKeys.empty() || m_rankKeys.back().compare(key) != 0) m_rankKeys.push_back(key);
    rankOf[size_t(byKey[i])] = qint32(m_rankKeys.size()) - 1;
  }
  for (Run& run : m_runs)
    if (!run.digits) run.position = 2 * rankOf[size_t(run.position)] + 1;
}

// The binary search relies on Prepare having left the rank keys in ascending order. If a digit run
// falls between ranks 0 and 1, the search stops at 1 and gives position 2, between their positions
// 1 and 3.
qint32 NaturalNameOrder::PositionOf(const Run& run) const {
  if (run.position >= 0) return run.position;
  const QCollatorSortKey key = KeyOf(RunText(run));
  const auto at = std::lower_bound(m_rankKeys.begin(), m_rankKeys.end(), key,
                                   [](const QCollatorSortKey& rank, const QCollatorSortKey& k) { return rank.compare(k) < 0; });
  const qint32 rank = qint32(at - m_rankKeys.begin());
  run.position = at != m_rankKeys.end() && at->compare(key) == 0 ? 2 * rank + 1 : 2 * rank;
  return run.position;
}

int NaturalNameOrder::CompareRuns(const Run& a, const Run& b) const {
  if (a.digits && b.digits) {
    // With leading zeros gone, the longer number is the larger, so no value is computed and no
    // length can overflow: "007" against "12" is one digit against two.
    const quint32 sizeA = a.size - a.zeros, sizeB = b.size - b.zeros;
    if (sizeA != sizeB) return sizeA < sizeB ? -1 : 1;
    const QChar* textA = m_text.constData() + a.start + a.zeros;
    const QChar* textB = m_text.constData() + b.start + b.zeros;
    for (quint32 i = 0; i < sizeA; ++i)
      if (textA[i] != textB[i]) return textA[i].unicode() < textB[i].unicode() ? -1 : 1;
    return 0;
  }
  const qint32 positionA = a.digits ? PositionOf(a) : a.position;
  const qint32 positionB = b.digits ? PositionOf(b) : b.position;
  return positionA < positionB ? -1 : (positionA > positionB ? 1 : 0);
}

// A result of 0 does not mean equal text: "A1" and "a01" compare equal, so a caller that needs a
// strict order must break the tie itself.
int NaturalNameOrder::Compare(int first, int second) const {
  const Name& a = m_names[size_t(first)];
  const Name& b = m_names[size_t(second)];
  const quint32 common = std::min(a.runCount, b.runCount);
  for (quint32 k = 0; k < common; ++k) {
    const int order = CompareRuns(m_runs[a.firstRun + k], m_runs[b.firstRun + k]);
    if (order != 0) return order;
  }
  return Sign(int(a.runCount) - int(b.runCount));
}

quint64 NaturalNameOrder::QuickKey(int index) const {
  const Name& name = m_names[size_t(index)];
  if (name.runCount < 2) return 0;
  const Run& letters = m_runs[name.firstRun];
  const Run& number = m_runs[name.firstRun + 1];
  constexpr quint32 kMaxDigits = 12;  // below 2^40
  // The position must fit the 20 bits above the number, and a longer number would spill into them.
  if (letters.digits || letters.position >= (1 << 20) || number.size - number.zeros > kMaxDigits) return 0;
  quint64 value = 0;
  for (QChar c : RunText(number)) {
    if (c < u'0' || c > u'9') return 0;  // other digits compare by their code, not by this value
    value = value * 10 + quint64(c.unicode() - u'0');
  }
  // Bit 62 keeps a real key from being 0, the position starts at bit 40 and the value fills the
  // bits below. Letters at position 3 followed by "0042" give 2^62 + 3 * 2^40 + 42. Bit 63 stays
  // clear for the caller.
  return (quint64(1) << 62) | (quint64(letters.position) << 40) | value;
}

int NaturalNameOrder::CompareNames(QStringView first, QStringView second) {
  NaturalNameOrder order;
  order.Add(first);
  order.Add(second);
  order.Prepare();
  return order.Compare(0, 1);
}
