#pragma once

#include <QCursor>
#include <QFont>
#include <QImage>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

#include "controls/jix/TJIXDiagramAxis.h"
#include "controls/jix/TJIXDiagramSeries.h"
#include "platform/skin/TspSkinCustomControl.h"

enum TSectionTrackState { tsTrackBegin, tsTrackMove, tsTrackEnd };

// The chart: integer series over PointsCount points, with an X axis numbering the points, a Y axis showing the
// range, a grid along the labels, and the plot divided into sections whose borders the user drags. The section
// under the pointer is the active one and is filled in its own colour. Grid and series are drawn into a cached
// plot picture only when something they show changed; hovering and dragging only put it back together with the
// axes, labels and borders. Colours and the label font come from the "JIXSimpleDiagram" entry when there is one.
class TJIXSimpleDiagram : public TspSkinCustomControl {
  Q_OBJECT
 public:
  explicit TJIXSimpleDiagram(QWidget* parent = nullptr);
  ~TJIXSimpleDiagram() override;

  static constexpr int kMinSectionWidth = 10;
  static constexpr int kLabelGap = 4;
  static constexpr int kBorderGrabDistance = 5;

  // Series, in drawing order (the first at the back).
  TJIXDiagramSeries* AddSeries();
  TJIXDiagramSeries* InsertSeries(int index);
  bool MoveSeries(int from, int to);
  bool DeleteSeries(int index);
  void ClearSeries();
  TJIXDiagramSeries* GetSeries(int index) const;
  int GetSeriesCount() const { return int(m_series.size()); }

  int SectionsCount() const { return m_sectionsCount; }
  void SetSectionsCount(int n);
  int GetSectionWidth(int i) const;
  int GetSectionsWidth() const;
  void SetSectionWidth(int i, int w);
  int ActiveSection() const { return m_activeSection; }
  int HoveredBorder() const { return m_hoveredBorder; }
  int DraggedBorder() const { return m_draggedBorder; }

  bool CanSectionsResize = true;
  bool ShowGrid() const { return m_showGrid; }
  void SetShowGrid(bool value);
  bool AutoScale() const { return m_autoScale; }
  void SetAutoScale(bool value);
  long Min() const { return m_min; }
  void SetMin(long value);
  long Max() const { return m_max; }
  void SetMax(long value);
  int PointsCount() const { return m_pointsCount; }
  void SetPointsCount(int n);
  Qt::PenStyle AxisPenStyle() const { return m_axisPenStyle; }
  void SetAxisPenStyle(Qt::PenStyle value);
  int DiagramOffset() const { return m_diagramOffset; }
  void SetDiagramOffset(int n);

  TRect ComponentRect() const { return m_component; }
  TRect PlotRect() const { return m_plot; }
  int GetDiagramWidth() const { return m_plot.Width(); }
  int GetDiagramHeight() const { return m_plot.Height(); }
  void SetDiagramWidth(int w);
  void SetDiagramHeight(int h);
  // Whether the cached plot picture will be drawn again at the next paint.
  bool PlotImageDirty() const { return m_plotDirty; }

  TJIXDiagramAxis XAxis, YAxis;

  // The six colours, the skin's when there is an entry.
  TColor BGColor = clBlack, AxisColor = clYellow, LabelColor = clWhite, GridColor = clGray;
  TColor ActiveSectionColor = RGB(50, 50, 50), LineSectionColor = clSilver;

  std::function<void(QObject* Sender, int SectionIndex, int SectionWidth, TSectionTrackState State)> OnSectionTrack;
  std::function<void(QObject* Sender, int Index)> OnChangeActiveSection;

  void ChangeSkinData() override;
  void ResizeComponent();
  void ChangeDiagramRect();

 protected:
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;
  void DrawItems(QPainter& painter);

  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void MarkDirty();
  void FitSections();
  void SetActiveSection(int index);
  void UpdateHover(int x, int y);
  void SetSizeCursor(bool on);
  int SectionLeft(int i) const;
  int YLabelStep(int n) const;
  void DrawLabels(QPainter& painter, int th);
  void BuildPlotImage();
  void DrawSeries(QPainter& painter, const TJIXDiagramSeries& series, int width, int height) const;

  std::vector<std::unique_ptr<TJIXDiagramSeries>> m_series;
  int m_sectionsCount = 1;
  QVector<int> m_sectionWidths;
  int m_pointsCount = 1;
  bool m_showGrid = true;
  bool m_autoScale = true;
  TRect m_component, m_plot;
  long m_min = 0, m_max = 1;
  bool m_plotDirty = true;
  int m_dragStartX = 0, m_dragStartWidth = 0;
  int m_hoveredBorder = -1, m_activeSection = -1, m_draggedBorder = -1;
  QCursor m_savedCursor;
  bool m_sizeCursor = false;
  Qt::PenStyle m_axisPenStyle = Qt::DotLine;
  int m_diagramOffset = 5;
  QImage m_plotImage;
  QFont m_labelFont;
};
