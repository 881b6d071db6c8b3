#pragma once

#include "itemviews/OxbGroupHeaderView.h"

class OxbScButton;

// The ready-made header painter: the group's caption over a thin grey line, and an expand button at the band's
// right (or left) end that collapses or expands the group when clicked.
class OxbStandardGroupHeaderView : public OxbGroupHeaderView {
  Q_OBJECT
 public:
  static const QString IconExpandedPrefix;
  static const QString IconCollapsedPrefix;

  explicit OxbStandardGroupHeaderView(QObject* parent = nullptr);

  void DrawGroupHeader(OxbGroup* group, OxbDrawDescriptor* descriptor) override;
  bool ExpandButtonAtLeft() const { return m_expandButtonAtLeft; }
  virtual void SetExpandButtonAtLeft(bool value);
  // The first sub-control of the first layout when it is a button, else null.
  OxbScButton* GetExpandButton() const;

 protected:
  int SubControlsGetActiveLayoutAt(const TPoint& point, TRect& rect) override;
  void SubControlsOnEvent(OxbScEventDescription* description) override;

 private:
  bool m_expandButtonAtLeft = false;
};
