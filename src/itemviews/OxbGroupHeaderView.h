#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "itemviews/OxbSubControlsHost.h"
#include "platform/Geometry.h"
#include "platform/VirtualKeys.h"
#include "platform/skin/TspSkinData.h"

class OxbDrawDescriptor;
class OxbGroup;
class OxbGroupedView;
class OxbInvalidateInfo;

// The painter of group header bands: the layout asks it to draw each visible header, and the grouped view hands it
// the mouse, keys, hints and cursor over the bands. It hosts sub-control layouts placed on the header under the
// point. It and its view refer to each other; each side's setter keeps the pair consistent.
class OxbGroupHeaderView : public QObject, public OxbSubControlsHost {
  Q_OBJECT
 public:
  static const QString GlobalSkinPrefix;
  static const QString DefaultSkinPrefix;

  explicit OxbGroupHeaderView(QObject* parent = nullptr);
  ~OxbGroupHeaderView() override;

  virtual void DrawGroupHeader(OxbGroup* group, OxbDrawDescriptor* descriptor) = 0;
  virtual bool GroupHitTest(int X, int Y, const TRect& rect, OxbGroup* group);
  virtual int GetCursorAt(int X, int Y, bool& handled);
  const QString& SkinPrefix() const { return m_skinPrefix; }
  virtual void SetSkinPrefix(const QString& value);
  int Cursor() const { return m_cursor; }
  virtual void SetCursor(int value);
  virtual void SetFocused();
  virtual void RestoreFocus();
  void SetCapture() override;
  void ReleaseCapture() override;
  virtual void Invalidate(OxbInvalidateInfo* info);
  virtual void KeyDown(int, bool&) {}
  virtual void KeyUp(int, bool&) {}
  virtual void KeyPress(int, bool&) {}
  TspSkinData* SkinData() const { return m_skinData; }
  virtual void SetSkinData(TspSkinData* value);
  const QString& SkinDataName() const { return m_skinDataName; }
  virtual void SetSkinDataName(const QString& value);
  virtual void ChangeSkinData();
  OxbGroupedView* View() const;
  virtual void SetView(OxbGroupedView* value);
  virtual void OnKillFocus() {}
  virtual QString GetHintText(int, int) { return {}; }
  virtual void DoShowHint(int X, int Y);

 protected:
  void SubControlsInvalidate() override { Invalidate(nullptr); }
  void SubControlsSetCursor() override { RefreshCursor(); }

 private:
  // Re-evaluates the view's cursor at the pointer unless something holds the mouse.
  void RefreshCursor();

  QPointer<OxbGroupedView> m_view;
  QString m_skinDataName;
  QString m_skinPrefix;
  int m_cursor = 0;
  QPointer<TspSkinData> m_skinData;
};
