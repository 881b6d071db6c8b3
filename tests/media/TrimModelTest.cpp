/*
 * Checks the data behind a trim bar: a list of selections with start, end and fades, and a list of
 * markers. A record changed through its setters reports through the callback of the list that owns
 * it, and the tests count those reports to tell real changes from refused or repeated values.
 * Records keep their address while the list shifts them, so a test can hold a raw pointer until
 * the record is deleted.
 */
#include <gtest/gtest.h>

#include <array>

#include "controls/media/TJIXMTMarkers.h"
#include "controls/media/TJIXMTSelections.h"

namespace {

using Positions = std::array<int, 4>;  // start, end, fade-in, fade-out

Positions Of(const TJIXMTSelection& s) { return {s.StartPos, s.EndPos, s.FadeIn, s.FadeOut}; }

struct TrimModelTest : ::testing::Test {
  TrimModelTest() { selections.OnChange = [this] { ++listChanges; }; }
  TJIXMTSelection* Add(bool fades, Positions p) {
    // The flag goes on the list before Insert, because a new record takes its FadeEnabled from
    // there. The reset at the end drops the reports caused by building the record, so a test
    // counts from zero.
    selections.SetUseFade(fades);
    TJIXMTSelection* s = selections.Insert(selections.GetCount());
    s->SetPositions(p[0], p[1], p[2], p[3]);
    listChanges = 0;
    return s;
  }
  TJIXMTSelections selections;
  int listChanges = 0;
};

}  // namespace

TEST_F(TrimModelTest, SettersKeepTheOrderAndReportOnlyChanges) {
  struct Case {
    const char* name;
    bool fades;
    void (TJIXMTSelection::*setter)(int);
    int value;
    Positions expected;
  };
  const Positions start{0, 10, 3, 7};
  // With fades, the start may move up to the fade-in: 3 is taken and 4 is refused. Without fades
  // its limit is the end, and the fade-in moves along with it, so 5 gives {5, 10, 5, 7}.
  const Case cases[] = {
      {"start past fade-in", true, &TJIXMTSelection::SetStartPos, 4, start},
      {"start up to fade-in", true, &TJIXMTSelection::SetStartPos, 3, {3, 10, 3, 7}},
      {"start without fades carries fade-in", false, &TJIXMTSelection::SetStartPos, 5, {5, 10, 5, 7}},
      {"start without fades past end", false, &TJIXMTSelection::SetStartPos, 11, start},
      {"end before fade-out", true, &TJIXMTSelection::SetEndPos, 6, start},
      {"end without fades carries fade-out", false, &TJIXMTSelection::SetEndPos, 2, {0, 2, 3, 2}},
      {"fade-in without fades", false, &TJIXMTSelection::SetFadeIn, 2, start},
      {"fade-in below start is not checked", true, &TJIXMTSelection::SetFadeIn, -5, {0, 10, -5, 7}},
      {"fade-in past fade-out", true, &TJIXMTSelection::SetFadeIn, 8, start},
      {"fade-out below fade-in", true, &TJIXMTSelection::SetFadeOut, 2, start},
      {"fade-out past end is not checked", true, &TJIXMTSelection::SetFadeOut, 12, {0, 10, 3, 12}},
      {"unchanged", true, &TJIXMTSelection::SetEndPos, 10, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJIXMTSelection s;
    // The positions are set before OnChange is hooked up, so the count holds the tested setter's
    // report alone.
    s.SetPositions(start[0], start[1], start[2], start[3]);
    s.FadeEnabled = c.fades;
    int reports = 0;
    s.OnChange = [&] { ++reports; };
    (s.*c.setter)(c.value);
    EXPECT_EQ(Of(s), c.expected);
    // A refused value and an unchanged one both leave the record equal to start, and both must
    // stay silent.
    EXPECT_EQ(reports, Of(s) == start ? 0 : 1);
  }
}

TEST_F(TrimModelTest, SetPositionsChecksTheWholeChainAndAlwaysReports) {
  TJIXMTSelection s;
  int reports = 0;
  s.OnChange = [&] { ++reports; };
  // Refused because the fade-in at 25 lies past both the fade-out at 15 and the end at 20. Fades
  // that touch the edges, as in the next calls, pass.
  EXPECT_FALSE(s.SetPositions(10, 20, 25, 15));
  EXPECT_EQ(reports, 0);
  EXPECT_TRUE(s.SetPositions(10, 20, 10, 20));
  EXPECT_TRUE(s.SetPositions(10, 20, 10, 20));
  EXPECT_EQ(reports, 2);
}

TEST_F(TrimModelTest, SplitDividesTheFadesByWhereTheCutFalls) {
  struct Case {
    int value;
    Positions first;
    Positions second;
  };
  // A cut at 10 falls before the fade-in at 20, so the first part's fades collapse onto the cut
  // while the second part keeps 20 and 80. At 90 the second part's fades collapse instead, and at
  // 50 each part keeps one fade and gets the other at the cut.
  const Case cases[] = {
      {50, {0, 50, 20, 50}, {50, 100, 50, 80}},
      {10, {0, 10, 10, 10}, {10, 100, 20, 80}},
      {90, {0, 90, 20, 80}, {90, 100, 90, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    selections.Clear();
    TJIXMTSelection* original = Add(true, {0, 100, 20, 80});
    ASSERT_TRUE(selections.Split(0, c.value));
    ASSERT_EQ(selections.GetCount(), 2);
    EXPECT_EQ(Of(*selections.GetSelection(0)), c.first);
    EXPECT_EQ(selections.GetSelection(1), original);  // the original record moves up and keeps its pointer
    EXPECT_EQ(Of(*original), c.second);
    EXPECT_GT(listChanges, 0);  // the repaint request fires
  }
  // Record 1 is left over from the last case and spans 90 to 100, so 100 tries a cut on its own
  // end and the other three lie outside it.
  for (int outside : {0, 100, -3, 140}) {
    EXPECT_FALSE(selections.Split(1, outside));
  }
  EXPECT_FALSE(selections.Split(5, 50));
  EXPECT_EQ(selections.GetCount(), 2);
}

TEST_F(TrimModelTest, SplitWithoutFadesKeepsFadesOnTheEdges) {
  Add(false, {0, 100, 0, 100});
  ASSERT_TRUE(selections.Split(0, 30));
  EXPECT_EQ(Of(*selections.GetSelection(0)), (Positions{0, 30, 0, 30}));
  EXPECT_EQ(Of(*selections.GetSelection(1)), (Positions{30, 100, 30, 100}));
}

TEST_F(TrimModelTest, ListHandsOutRecordsByIndexAndRefusesBadIndexes) {
  int recordChanges = 0;
  selections.OnChange = [&] { ++recordChanges; };
  EXPECT_EQ(selections.Insert(1), nullptr);  // past the end: refused instead of raising
  EXPECT_EQ(selections.Insert(-1), nullptr);
  EXPECT_EQ(recordChanges, 0);
  TJIXMTSelection* a = selections.Insert(0);
  TJIXMTSelection* b = selections.Insert(0);
  EXPECT_EQ(recordChanges, 2);
  EXPECT_EQ(selections.GetSelection(0), b);
  EXPECT_EQ(selections.GetSelection(1), a);
  EXPECT_EQ(selections.GetSelection(-1), nullptr);
  EXPECT_EQ(selections.GetSelection(2), nullptr);
  a->SetPositions(1, 2, 1, 2);  // records report through the list's callback
  EXPECT_EQ(recordChanges, 3);
  selections.Delete(7);
  EXPECT_EQ(recordChanges, 3);
  selections.Delete(0);
  EXPECT_EQ(selections.GetSelection(0), a);
  selections.Clear();
  EXPECT_EQ(selections.GetCount(), 0);
  // Delete(0) brought the count to 4 and Clear to 5; the refused Delete(7) added nothing.
  EXPECT_EQ(recordChanges, 5);
}

TEST_F(TrimModelTest, UseFadeReachesEveryRecordWithoutMovingOrReporting) {
  TJIXMTSelection* s = Add(false, {5, 50, 5, 50});
  int reports = 0;
  // Hooking the record as well as the list catches a report sent by either.
  s->OnChange = [&] { ++reports; };
  selections.SetUseFade(true);
  EXPECT_TRUE(s->FadeEnabled);
  EXPECT_EQ(Of(*s), (Positions{5, 50, 5, 50}));
  EXPECT_EQ(reports + listChanges, 0);
  EXPECT_TRUE(selections.Insert(1)->FadeEnabled);
}

TEST(TrimMarkersTest, MarkersReportRealChangesThroughTheListCallback) {
  TJIXMTMarkers markers;
  int changes = 0;
  markers.OnChange = [&] { ++changes; };
  EXPECT_EQ(markers.Insert(2), nullptr);
  TJIXMTMarker* m = markers.Insert(0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Value, 0);
  EXPECT_FALSE(m->Fixed);
  m->SetValue(0);
  m->SetFixed(false);
  // The one report is from Insert; setting the values a marker already has adds nothing.
  EXPECT_EQ(changes, 1);
  m->SetValue(40);
  m->SetFixed(true);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(markers.GetMarker(0), m);
  EXPECT_EQ(markers.GetMarker(1), nullptr);
  markers.Delete(0);
  EXPECT_EQ(markers.GetCount(), 0);
  EXPECT_EQ(changes, 4);
}
