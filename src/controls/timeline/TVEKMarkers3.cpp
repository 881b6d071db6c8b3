/*
 * Keeps the markers in an owning vector and passes changes on through one callback that the list
 * and its markers share. NewMarker hands the callback to later markers and SetOnChange to existing
 * ones, so both report alike.
 */
#include "controls/timeline/TVEKMarkers3.h"

TVEKMarkers3::~TVEKMarkers3() {
  // Emptied first, so that Clear does not report to a host that may be going away itself.
  OnChange = nullptr;
  Clear();
}

void TVEKMarkers3::Changed(TVEKMarker3* marker) {
  if (OnChange) OnChange(marker);
}

TVEKMarker3* TVEKMarkers3::NewMarker(double value) {
  auto* marker = new TVEKMarker3;
  marker->Value = value;  // before the callback is copied: a new marker reports nothing itself
  marker->OnChange = OnChange;
  return marker;
}

TVEKMarker3* TVEKMarkers3::AddMarker(double value) {
  TVEKMarker3* marker = NewMarker(value);
  Markers.emplace_back(marker);
  Changed(marker);
  return marker;
}

TVEKMarker3* TVEKMarkers3::InsertMarker(int i, double value) {
  if (i < 0 || i >= Count() - 1) return AddMarker(value);
  TVEKMarker3* marker = NewMarker(value);
  Markers.emplace(Markers.begin() + i, marker);
  Changed(marker);
  return marker;
}

void TVEKMarkers3::DeleteMarker(int i) {
  if (i < 0 || i >= Count()) return;
  Markers.erase(Markers.begin() + i);
  Changed(nullptr);
}

void TVEKMarkers3::Move(int from, int to) {
  if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to) return;
  std::unique_ptr<TVEKMarker3> marker = std::move(Markers[from]);
  Markers.erase(Markers.begin() + from);
  // The target counts in the list after the removal: moving 0 to 2 in A B C D gives B C A D. The
  // order changes without a report.
  Markers.insert(Markers.begin() + to, std::move(marker));
}

int TVEKMarkers3::IndexOf(const TVEKMarker3* marker) const {
  for (int i = Count() - 1; i >= 0; --i)
    if (Markers[i].get() == marker) return i;
  return -1;
}

void TVEKMarkers3::Clear() {
  while (!Markers.empty()) Markers.pop_back();
  Changed(nullptr);
}

TVEKMarker3* TVEKMarkers3::GetMarker(int i) const { return i >= 0 && i < Count() ? Markers[i].get() : nullptr; }

void TVEKMarkers3::SetActivedMarker(int i) {
  if (i == ActivedMarker) return;
  ActivedMarker = i;
  Changed(nullptr);
}

void TVEKMarkers3::SetOnChange(const TVEKMarkerChangeEvent& callback) {
  OnChange = callback;
  for (int i = Count() - 1; i >= 0; --i) Markers[i]->OnChange = callback;
}
