#pragma once

#include <QCollatorSortKey>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <vector>

// Names in the order people sort them: each name is cut into runs of digits and runs of the rest; runs of digits
// compare by their value ("file2" before "file10"), every other pair of runs by the collator without regard to
// case; a name that is a prefix of the other comes first.
//
// Made for ordering a whole folder at once. The collator is asked once per distinct run of letters (a folder of
// "IMG_0001.jpg" ... has two: "IMG_" and ".jpg"), which then compare as ranks; a run of digits meets the collator
// only when it is compared with a run of letters. Comparing two names allocates nothing.
//
//   NaturalNameOrder order;
//   for (const QString& name : names) order.Add(name);
//   order.Prepare();
//   std::sort(indices.begin(), indices.end(), [&](int a, int b) { return order.Compare(a, b) < 0; });
//
// One thread at a time.
class NaturalNameOrder {
 public:
  void Reserve(qsizetype names, qsizetype characters);
  // The name's number is the count of names added before it.
  void Add(QStringView name);
  void Add(QLatin1StringView name);
  // Ranks the runs; called once, after the last Add and before the first Compare.
  void Prepare();
  // -1, 0 or 1.
  int Compare(int first, int second) const;
  // A number for names of the common shape "letters, then a number of up to twelve digits, ..." ("IMG_0042.jpg"),
  // 0 for other names. Where two names both have one and they differ, they order as Compare orders the names;
  // equal numbers say nothing. Sorting by them first spares most of a photo folder's comparisons.
  quint64 QuickKey(int name) const;
  int Count() const { return int(m_names.size()); }

  // The order of two names on their own.
  static int CompareNames(QStringView first, QStringView second);

 private:
  struct Run {
    quint32 start = 0;  // in m_text
    quint32 size = 0;
    quint32 zeros = 0;  // leading zeros of a run of digits, left out of its value
    bool digits = false;
    // Where the run falls among the ranked runs of letters: 2 * rank + 1 for a run equal to that rank, 2 * rank
    // for one just before it. Known up front for letters; found on first need for digits (-1 till then).
    mutable qint32 position = -1;
  };
  struct Name {
    quint32 firstRun = 0;
    quint32 runCount = 0;
  };

  void CutRuns(qsizetype start);
  QStringView RunText(const Run& run) const { return QStringView(m_text).mid(run.start, run.size); }
  int CompareRuns(const Run& a, const Run& b) const;
  qint32 PositionOf(const Run& run) const;

  QString m_text;  // every name, one after another
  std::vector<Name> m_names;
  std::vector<Run> m_runs;
  std::vector<QCollatorSortKey> m_rankKeys;  // one key of each rank, in rank order
};
