#pragma once

#include <QTreeView>

#include "platform/skin/TspSkinnable.h"

class TspDataSkinTreeView;

// The base of the pack's tree views ("treeview" by default), for any item model: the frame from the entry's
// "skinrect" (stretched by its middle row and column; the view sits one pixel inside it), the page in the entry's
// background colour, items in its font and font colour, the selection in the skin's highlight colours, and skinned
// scroll bars. It is a QTreeView: keys, mouse, expanding and selection are Qt's. Without an entry it keeps its
// palette and font and draws a plain frame.
class TspSkinCustomTreeView : public QTreeView, public TspSkinnable {
  Q_OBJECT
 public:
  explicit TspSkinCustomTreeView(QWidget* parent = nullptr);

  bool ShowRoot() const { return rootIsDecorated(); }
  void SetShowRoot(bool value) { setRootIsDecorated(value); }
  bool HotTrack() const { return m_hotTrack; }
  void SetHotTrack(bool value);
  // The height of every row in pixels; 0 leaves each row the height its item delegate asks for. A delegate of
  // its own on the view honours it through ItemHeightOf.
  int ItemHeight() const { return m_itemHeight; }
  void SetItemHeight(int value);
  static int ItemHeightOf(const QWidget* view);
  bool ReadOnly() const { return editTriggers() == NoEditTriggers; }
  void SetReadOnly(bool value) { setEditTriggers(value ? NoEditTriggers : EditKeyPressed | SelectedClicked); }

  void SetSkinData(TspSkinData* value) override;
  void ChangeSkinData() override;

 protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;
  // Page colours and font of the entry; a list view widens this with its own keys.
  virtual void ApplyPageLook();

 private:
  bool m_hotTrack = false;
  int m_itemHeight = 0;
};
