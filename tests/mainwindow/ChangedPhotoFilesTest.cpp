/*
 * Pins down three parts that the store of changed photos rests on: the file names derived from one
 * state file name, the drawing of a free number for a new name, and the insertion-ordered map from
 * photo to state file. The number is the link between the first two, since one number yields a
 * whole set of file names and must not be shared by two photos. The cases need neither a window
 * nor files on disk.
 */
#include "mainwindow/ChangedPhotoFiles.h"
#include "mainwindow/CMap.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(ChangedPhotoFiles, NamesComeFromTheStateFileNameAlone) {
  const QString state = ChangedPhotoFiles::StateFileName(417);
  EXPECT_EQ(state, "417_xml.xml");
  EXPECT_EQ(ChangedPhotoFiles::NumberOf(state), 417);
  EXPECT_EQ(ChangedPhotoFiles::AllFileNames(state),
            QStringList({"417_xml.xml", "417_xml.vekpack", "417_xml.iwe", "417_wtm.xml", "417_iwtm.xml"}));
  // A refused name gives -1, never 0. 40000_xml.xml has the right form and is refused for its
  // number alone.
  for (const char* foreign : {"", "notes.xml", "12_wtm.xml", "x_xml.xml", "40000_xml.xml"}) {
    EXPECT_EQ(ChangedPhotoFiles::NumberOf(QString::fromLatin1(foreign)), -1) << foreign;
  }
  EXPECT_TRUE(ChangedPhotoFiles::AllFileNames("notes.xml").isEmpty());
}

TEST(ChangedPhotoFiles, ANewNumberNeverMeetsATakenOneEvenFromAStuckSource) {
  // A source that keeps giving the first entry's number: the draw still ends, with a free number.
  const QSet<int> taken{5, 6, 7};
  const int number = ChangedPhotoFiles::DrawFreeNumber([] { return 5; }, [&](int n) { return taken.contains(n); });
  EXPECT_EQ(number, 8);

  int calls = 0;
  // 6 and 7 are taken, and the answer is 9, not 8: the source is asked again before the draw
  // counts on by itself. The array holds three numbers, so a fourth call would read past its end.
  const int sequence[] = {6, 7, 9};
  EXPECT_EQ(ChangedPhotoFiles::DrawFreeNumber([&] { return sequence[calls++]; },
                                              [&](int n) { return taken.contains(n); }),
            9);

  EXPECT_EQ(ChangedPhotoFiles::DrawFreeNumber([] { return 0; }, [](int) { return true; }), -1);
  // Numbers out of range from a source are pulled into it.
  const int pulled = ChangedPhotoFiles::DrawFreeNumber([] { return 99999; }, [](int) { return false; });
  EXPECT_GE(pulled, 0);
  EXPECT_LE(pulled, ChangedPhotoFiles::MaxNumber);
}

TEST(CMap, KeepsInsertionOrderAndComparesKeysExactly) {
  Templates::CMap<QString, TempPaths> map;
  EXPECT_TRUE(map.Add("/p/A.jpg", {"1_xml.xml"}));
  EXPECT_TRUE(map.Add("/p/a.jpg", {"2_xml.xml"}));
  EXPECT_TRUE(map.Add("/p/b.jpg", {"3_xml.xml"}));
  EXPECT_FALSE(map.Add("/p/a.jpg", {"4_xml.xml"}));
  EXPECT_EQ(map.GetCount(), 3);
  EXPECT_TRUE(map.Remove("/p/A.jpg"));
  EXPECT_FALSE(map.Remove("/p/A.jpg"));
  EXPECT_EQ(map.Keys(), QStringList({"/p/a.jpg", "/p/b.jpg"}));
  TempPaths found;
  EXPECT_TRUE(map.Lookup("/p/b.jpg", found));
  EXPECT_EQ(found.StateFile, "3_xml.xml");
}
