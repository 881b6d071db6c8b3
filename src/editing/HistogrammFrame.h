#pragma once

#include <QFrame>
#include <QHash>

#include "platform/Color.h"

class TJIXSimpleDiagram;
class TsiLang;
class TspSkinButton;
class TspSkinFrame;
class TspSkinPanel;
class TspSkinStdLabel;

// The histogram of the picture being edited. Collapsed it is one plain chart that expands on a click; expanded it
// shows four tonal sections with a grid, names the section under the pointer and shows the value the main window
// drags there. A line under the chart gives the photo's exposure data. The main window fills the series.
class THistogramm : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kBottomHeight = 17;

  explicit THistogramm(QWidget* owner = nullptr);

  void AddSeries(const int* values, int count, TColor color, unsigned char alpha);
  void ClearSeries();
  void SetMaxValue(long value);
  void ShowSections(bool show);
  void SetShowGrid(bool show);
  void pnlHistogrammClick();
  void sbHideClick();
  int GetActiveSection() const;
  int GetSectionWidth(int index) const;
  void SetEffectText(const QString& text);
  void SetValueText(const QString& text);
  void SetRotateOnClick(bool rotate) { FRotateOnClick = rotate; }
  void SetPhotoInfo(const QString& iso, const QString& focalLength, const QString& fNumber,
                    const QString& exposureTime);
  void sdHistogrammChangeActiveSection(int index);
  void sdHistogrammClick();

  static QHash<QString, QString> EnglishTexts();

  TspSkinFrame* sfHistogrammFrame;
  TspSkinPanel* pnlHistogramm;
  TJIXSimpleDiagram* sdHistogramm;
  TspSkinPanel* pnlBottom;
  TspSkinStdLabel* lbEffect;
  TspSkinStdLabel* lbValue;
  TspSkinButton* sbHide;
  TsiLang* siLang1;
  TspSkinPanel* pnlPhotoInfo;
  TspSkinStdLabel* lbISO;
  TspSkinStdLabel* lbFocalLength;
  TspSkinStdLabel* lbFNumber;
  TspSkinStdLabel* lbExposureTime;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CentreHideButton();
  void LayOutBottom();

  int FExpandedSectionsCount = 4;
  bool FRotateOnClick = true;
};
