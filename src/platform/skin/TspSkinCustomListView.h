#pragma once

#include <QPointer>

#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinCustomControl.h"
#include "platform/skin/TspSkinTypes.h"

class QAbstractItemModel;
class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QStackedLayout;
class QTreeView;
class TspDataSkinListView;
class TspSkinHeaderControl;

// The base of the pack's list views ("listview" by default), for any item model: one model shown as icons, small
// icons, a list or a report with columns (ViewStyle), all styles sharing one selection. The frame is the entry's
// "skinrect" (stretched by its middle row and column; the items sit one pixel inside it), the page its background
// colour, items its font and font colour, selected items its selected colours; the report's header draws from the
// button entry the list entry names ("headerskin"), and the scroll bars are skinned. Keys and mouse are those of
// Qt's list and tree views.
//
// OnChange follows a change of the focused item (ItemIndex, the row, -1 for none), OnSelectItem each item that
// becomes selected or unselected, OnColumnClick a click on a column header, OnDblClick a double click on an item.
class TspSkinCustomListView : public TspSkinCustomControl {
  Q_OBJECT
 public:
  using TSelectItemEvent = std::function<void(QObject* Sender, int Item, bool Selected)>;
  using TColumnEvent = std::function<void(QObject* Sender, int Column)>;

  explicit TspSkinCustomListView(QWidget* parent = nullptr);

  QAbstractItemModel* Model() const { return m_model; }
  void SetModel(QAbstractItemModel* model);
  TViewStyle ViewStyle() const { return m_viewStyle; }
  void SetViewStyle(TViewStyle value);
  bool MultiSelect() const { return m_multiSelect; }
  void SetMultiSelect(bool value);
  int ItemIndex() const;
  void SetItemIndex(int value);
  QList<int> SelectedItems() const;
  TspPNGImageList* SmallImages() const { return m_smallImages; }
  void SetSmallImages(TspPNGImageList* value);
  TspPNGImageList* LargeImages() const { return m_largeImages; }
  void SetLargeImages(TspPNGImageList* value);

  // The view showing the current style, and the report's header.
  QAbstractItemView* CurrentView() const;
  TspSkinHeaderControl* Header() const { return m_header; }

  void SetSkinData(TspSkinData* value) override;
  void ChangeSkinData() override;

  TNotifyEvent OnChange;
  TSelectItemEvent OnSelectItem;
  TColumnEvent OnColumnClick;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;
  void ApplyLook();
  void ApplyIconSize();
  // The image lists or the style changed: item pictures may need another list.
  virtual void ImagesChanged() {}

 private:
  void ConnectSelection();

  QPointer<QAbstractItemModel> m_model;
  QListView* m_list;
  QTreeView* m_report;
  TspSkinHeaderControl* m_header;
  QStackedLayout* m_stack;
  QPointer<TspPNGImageList> m_smallImages, m_largeImages;
  TViewStyle m_viewStyle = vsIcon;
  bool m_multiSelect = false;
};
