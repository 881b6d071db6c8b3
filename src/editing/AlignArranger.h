#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

// How a control docks in its parent, as the class library's forms place their controls.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Docks the controls of one container by their alignment: the top ones first, then bottom, left, right, and the
// client one takes what is left; within a side, in the order they were registered (the first one outermost).
// Hidden controls take no room. Showing or hiding a control, or resizing the container, re-docks at once, so a
// caller that shows a scroll bar can read the shrunk size of its neighbour on the next line. Containers docked
// inside are re-docked in the same pass.
class AlignArranger : public QObject {
  Q_OBJECT
 public:
  explicit AlignArranger(QWidget* container);

  // Registers the control or changes its alignment, then re-docks.
  void SetAlign(QWidget* control, TAlign align);
  TAlign Align(const QWidget* control) const;
  void Arrange();

  // The arranger of a container, null when it has none.
  static AlignArranger* Of(const QWidget* container);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Docked {
    QPointer<QWidget> control;
    TAlign align;
  };

  QWidget* m_container;
  std::vector<Docked> m_controls;
  bool m_arranging = false;
};
