#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "itemviews/OxbAnimation.h"
#include "itemviews/OxbSubControlsHost.h"
#include "platform/Geometry.h"
#include "platform/VirtualKeys.h"

class OxbContainer;
class OxbDragControlObject;
class OxbDrawDescriptor;
class OxbInvalidateInfo;
class OxbItem;
class OxbView;
#include "platform/skin/TspSkinData.h"

// The five display states, by bit, of items and sub-controls.
enum OxbState : unsigned {
  osSelected = 1u << 0,
  osFocused = 1u << 1,
  osActivated = 1u << 2,
  osDisabled = 1u << 3,
  osPressed = 1u << 4,
};
using OxbStateFlags = unsigned;

// "Selected.", "Focused.", "Activated.", "Disabled.", "Pressed." for the states present, in that order.
QString OxbStateToNamePrefix(OxbStateFlags states);

// Control characters and blanks at both ends removed, as the class library's Trim does.
QString OxbTrimmedText(const QString& text);

// The abstract item painter: draws one item into the rectangle the view chose and takes part in item-level
// behaviour (hit test, cursor, mouse and keys, hints, drag and drop, sub-controls inside items). Concrete painters
// override DrawItem and the hooks they need; the base supplies the wiring and neutral defaults.
class OxbItemView : public QObject, public OxbSubControlsHost {
  Q_OBJECT
 public:
  using OxbItemStateFlags = OxbStateFlags;

  static const QString GlobalSkinPrefix;
  static const QString DefaultSkinPrefix;

  explicit OxbItemView(QObject* parent = nullptr);
  ~OxbItemView() override;

  virtual void DrawItem(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags states) = 0;
  virtual bool ItemHitTest(int X, int Y, OxbItem* item, const TRect& itemRect);
  virtual int GetCursorAt(int X, int Y, bool& handled);

  TspSkinData* SkinData() const;
  virtual void SetSkinData(TspSkinData* value);
  const QString& SkinDataName() const { return m_skinDataName; }
  virtual void SetSkinDataName(const QString& value);
  virtual void ChangeSkinData();
  OxbContainer* Container() const { return m_container; }
  virtual void SetContainer(OxbContainer* value);
  const QString& SkinPrefix() const { return m_skinPrefix; }
  virtual void SetSkinPrefix(const QString& value);
  int Cursor() const { return m_cursor; }
  virtual void SetCursor(int value);
  virtual void SetFocused();
  virtual void RestoreFocus();
  void SetCapture() override;
  void ReleaseCapture() override;
  virtual bool Invalidate(OxbInvalidateInfo* info = nullptr);

  virtual void MouseClick(TMouseButton, TShiftState, int, int) {}
  virtual void KeyDown(int, bool&) {}
  virtual void KeyUp(int, bool&) {}
  virtual void KeyPress(int, bool&) {}
  virtual void OnKillFocus() {}
  virtual void OnSelectionChanged() {}
  virtual void OnViewIdle() {}
  virtual void OnViewIdleReset() {}
  virtual void OnStartDrag(OxbDragControlObject*) {}
  virtual void OnEndDrag(QObject*, int, int) {}
  virtual void OnDragDrop(QObject*, int, int) {}
  virtual void OnDragOver(QObject*, int, int, int, bool) {}
  virtual QString GetHintText(int, int) { return {}; }
  virtual void DoShowHint(int X, int Y);
  virtual void DoHideHint();
  virtual TSize GetDraggedItemsWindowSize(int) { return {}; }
  // Paints the dragged-items window; may lower alpha (255 on entry).
  virtual void DrawDragInfo(OxbDrawDescriptor*, bool, int&, const TRect&, int) {}

  OxbAnimationConnector& AnimationConnector() { return *m_connector; }
  // The view of the container, or null.
  OxbView* View() const;

 protected:
  void SubControlsInvalidate() override { Invalidate(nullptr); }
  void SubControlsSetCursor() override { RefreshCursor(); }
  // Re-evaluates the view's cursor at the pointer when nobody holds the mouse.
  void RefreshCursor();

 private:
  QPointer<TspSkinData> m_skinData;
  QString m_skinDataName;
  QString m_skinPrefix;
  int m_cursor = 0;
  OxbContainer* m_container = nullptr;
  std::unique_ptr<OxbAnimationConnector> m_connector;
};
