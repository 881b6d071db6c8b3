#pragma once

#include <memory>
#include <vector>

#include "controls/timeline/TVEKMarker3.h"

// An owning list of markers with an active marker. OnChange is copied into every marker; the list reports itself
// with a null marker when a marker is deleted, the list is cleared or the active marker changes.
class TVEKMarkers3 {
 public:
  TVEKMarkers3() = default;
  ~TVEKMarkers3();
  TVEKMarkers3(const TVEKMarkers3&) = delete;
  TVEKMarkers3& operator=(const TVEKMarkers3&) = delete;

  TVEKMarker3* AddMarker(double value);
  // An index outside 0 .. count - 2 appends.
  TVEKMarker3* InsertMarker(int i, double value);
  void DeleteMarker(int i);
  void Move(int from, int to);
  // Searched from the end; -1 when absent.
  int IndexOf(const TVEKMarker3* marker) const;
  void Clear();
  TVEKMarker3* GetMarker(int i) const;
  int Count() const { return int(Markers.size()); }
  // Kept as given: an index that names no marker means none is active.
  void SetActivedMarker(int i);
  void SetOnChange(const TVEKMarkerChangeEvent& callback);

  std::vector<std::unique_ptr<TVEKMarker3>> Markers;
  TVEKMarkerChangeEvent OnChange;
  int ActivedMarker = -1;
  bool ShowHint = false;

 private:
  TVEKMarker3* NewMarker(double value);
  void Changed(TVEKMarker3* marker);
};
