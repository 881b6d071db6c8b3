#pragma once

#include <QString>
#include <functional>

class TVEKMarker3;
using TVEKMarkerChangeEvent = std::function<void(TVEKMarker3* Marker)>;

// A named position on the time axis. The setters report a real change through OnChange (copied from the list);
// Hint and Fixed are plain fields that report nothing.
class TVEKMarker3 {
 public:
  void SetValue(double value);
  void SetCaption(const QString& value);
  void SetVisible(bool value);
  void SetFullDraw(bool value);

  double Value = 0.0;
  QString Hint;
  QString Caption;
  bool Fixed = false;
  bool Visible = true;
  bool FullDraw = false;
  TVEKMarkerChangeEvent OnChange;

 private:
  void Changed();
};
