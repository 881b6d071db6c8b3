/*
 * Checks the marker list and the change callback it shares with its markers. The fixture's
 * callback stores each reported pointer, so a test can compare exactly what was reported and in
 * which order. A null entry stands for a change that isn't tied to one marker, such as a deletion.
 * Tests clear the stored reports after their setup, so that only the calls under test count.
 */
#include <gtest/gtest.h>

#include "controls/timeline/TVEKMarkers3.h"

namespace {

struct MarkersTest : ::testing::Test {
  MarkersTest() {
    markers.SetOnChange([this](TVEKMarker3* m) { reports.push_back(m); });
  }
  std::vector<double> Values() const {
    std::vector<double> values;
    for (const auto& m : markers.Markers) values.push_back(m->Value);
    return values;
  }
  TVEKMarkers3 markers;
  std::vector<TVEKMarker3*> reports;
};

}  // namespace

TEST_F(MarkersTest, MarkerReportsOnlyRealChanges) {
  TVEKMarker3* m = markers.AddMarker(5);
  EXPECT_EQ(reports, std::vector<TVEKMarker3*>{m});
  reports.clear();
  m->SetValue(5);
  m->SetCaption("");
  // Hint and Fixed are written as plain fields and bring no report.
  m->Hint = "not reported";
  m->Fixed = true;
  EXPECT_TRUE(reports.empty());
  m->SetValue(6);
  m->SetVisible(false);
  m->SetFullDraw(true);
  EXPECT_EQ(reports, (std::vector<TVEKMarker3*>{m, m, m}));
}

TEST_F(MarkersTest, InsertBeforeTheLastAppendsAndOutOfRangeDeletesAreSilent) {
  for (double v : {1, 2, 3}) markers.AddMarker(v);
  // The 9 lands behind the 3, not before it; at index 0 the insert does go in front.
  markers.InsertMarker(2, 9);  // count - 1: appended
  EXPECT_EQ(Values(), (std::vector<double>{1, 2, 3, 9}));
  markers.InsertMarker(0, 0);
  EXPECT_EQ(Values(), (std::vector<double>{0, 1, 2, 3, 9}));
  reports.clear();
  markers.DeleteMarker(5);
  markers.DeleteMarker(-1);
  EXPECT_TRUE(reports.empty());
  markers.DeleteMarker(0);
  EXPECT_EQ(reports, std::vector<TVEKMarker3*>{nullptr});
  // The target index counts after removal, so 1 ends up last, at index 3.
  markers.Move(0, 3);
  EXPECT_EQ(Values(), (std::vector<double>{2, 3, 9, 1}));
  EXPECT_EQ(markers.IndexOf(markers.GetMarker(3)), 3);
  EXPECT_EQ(markers.GetMarker(4), nullptr);
}

TEST_F(MarkersTest, ActiveMarkerChangeIsReportedOnce) {
  markers.SetActivedMarker(2);
  // Drops whatever the first change reported; only the two calls with -1 are judged, and the
  // repeated one is silent.
  reports.clear();
  markers.SetActivedMarker(-1);
  markers.SetActivedMarker(-1);
  EXPECT_EQ(reports, std::vector<TVEKMarker3*>{nullptr});
}

TEST(Markers, LateCallbackReachesOlderMarkers) {
  TVEKMarkers3 markers;
  TVEKMarker3* old = markers.AddMarker(1);
  std::vector<TVEKMarker3*> reports;
  markers.SetOnChange([&](TVEKMarker3* m) { reports.push_back(m); });
  // The marker was added before the callback was set and still reports through it.
  old->SetCaption("intro");
  EXPECT_EQ(reports, std::vector<TVEKMarker3*>{old});
  markers.Clear();
  EXPECT_EQ(markers.Count(), 0);
  EXPECT_EQ(reports.back(), nullptr);
}
