#include "platform/shellnamespace/NaturalNameOrder.h"

#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

TEST(NaturalNameOrder, ComparesDigitRunsByValueAndTheRestWithoutCase) {
  struct Case {
    const char* first;
    const char* second;
    int order;
  };
  const Case cases[] = {
      {"file2.jpg", "file10.jpg", -1},   // by value, not by character
      {"File1.jpg", "file2.jpg", -1},    // case plays no part
      {"IMG.JPG", "img.jpg", 0},
      {"img007.jpg", "IMG7.jpg", 0},     // leading zeros add nothing to the value
      {"x1y", "x01z", -1},               // equal values: the next run decides
      {"0", "00", 0},
      {"abc", "abcd", -1},               // a prefix first
      {"photo", "photo 2", -1},
      {"a1", "ab", -1},                  // digits before letters
      {"2024 trip", "Beach", -1},
      {"", "a", -1},
  };
  for (const Case& c : cases) {
    const QString first = QString::fromLatin1(c.first), second = QString::fromLatin1(c.second);
    EXPECT_EQ(NaturalNameOrder::CompareNames(first, second), c.order) << c.first << " / " << c.second;
    EXPECT_EQ(NaturalNameOrder::CompareNames(second, first), -c.order) << c.second << " / " << c.first;
  }
}

// Ranked once for the whole set, the runs must order names exactly as comparing each pair on its own does, also
// where runs of digits meet runs of letters and where the letters differ only in case.
TEST(NaturalNameOrder, OrderOfAWholeSetAgreesWithPairwiseComparison) {
  QStringList names = {"IMG_0010.jpg", "IMG_2.jpg",  "img_2.JPG", "IMG_.jpg", "IMG_10a.jpg", "IMG_10b.jpg",
                       "2.jpg",        "10.jpg",     "a.jpg",     "A10.jpg",  "a9.jpg",      "Zeta",
                       "zeta 1",       "résumé.txt", "resume.txt", "-x",      "x-",          "",
                       "IMG_0010.JPG", "Ω7",         "ω07",      "IMG_99999999999999.jpg", "IMG_100000000000.jpg"};
  QRandomGenerator random(3);
  std::shuffle(names.begin(), names.end(), random);
  NaturalNameOrder order;
  for (const QString& name : names) order.Add(name);
  order.Prepare();
  ASSERT_EQ(order.Count(), names.size());
  for (int i = 0; i < names.size(); ++i)
    for (int j = 0; j < names.size(); ++j)
      EXPECT_EQ(order.Compare(i, j), NaturalNameOrder::CompareNames(names[i], names[j]))
          << qPrintable(names[i]) << " / " << qPrintable(names[j]);

  // The quick keys, where both names have one and they differ, agree with the full comparison.
  int keyed = 0;
  for (int i = 0; i < names.size(); ++i) {
    keyed += order.QuickKey(i) != 0;
    for (int j = 0; j < names.size(); ++j) {
      const quint64 a = order.QuickKey(i), b = order.QuickKey(j);
      if (a && b && a != b) {
        EXPECT_EQ(a < b ? -1 : 1, order.Compare(i, j)) << qPrintable(names[i]) << " / " << qPrintable(names[j]);
      }
    }
  }
  EXPECT_GE(keyed, 8);  // IMG_..., a9, A10, zeta 1, Ω7, ω07

  std::vector<int> sorted(size_t(names.size()));
  std::iota(sorted.begin(), sorted.end(), 0);
  std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) { return order.Compare(a, b) < 0; });
  QStringList inOrder;
  for (int index : sorted) inOrder << names[index];
  const QStringList expectedStart = {"", "-x", "2.jpg", "10.jpg"};
  EXPECT_EQ(inOrder.mid(0, 4), expectedStart);
  EXPECT_LT(inOrder.indexOf("IMG_2.jpg"), inOrder.indexOf("IMG_0010.jpg"));
  EXPECT_LT(inOrder.indexOf("a9.jpg"), inOrder.indexOf("A10.jpg"));
}

}  // namespace
