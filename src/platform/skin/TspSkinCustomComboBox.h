#pragma once

#include <QComboBox>
#include <functional>

#include "platform/skin/TspSkinTypes.h"
#include "platform/skin/TspSkinnable.h"

class QPainter;
class TspDataSkinComboBox;
class TspDataSkinListBox;

// The base of the pack's combo boxes (and of the in-house ones built on it), drawn from a combobox entry
// ("combobox" by default): the face hot while the mouse is over it, the drop button at its right in four states,
// the focused item's highlight, and a drop-down list drawn from the list-box entry the combo entry names
// ("listboxskin") with a skinned scroll bar. It is a QComboBox: the keys, the wheel and the popup are Qt's.
//
// Style spcbEditStyle has an edit field (typed text completes against the items), spcbFixedStyle only picks items.
// OnChange follows every change of the text by the user (typing or picking); OnClick follows a pick from the list.
// Setting ItemIndex or Text from code raises neither. OnDrawItem draws the face's item and OnListBoxDrawItem the
// list's rows instead of the skin when set. UseSkinSize gives the box its entry's height.
class TspSkinCustomComboBox : public QComboBox, public TspSkinnable {
  Q_OBJECT
 public:
  using TDrawItemEvent =
      std::function<void(QObject* Sender, QPainter& Canvas, int Index, const TRect& Rect, TOwnerDrawState State)>;

  explicit TspSkinCustomComboBox(QWidget* parent = nullptr);
  ~TspSkinCustomComboBox() override;

  TspComboBoxStyle Style() const { return isEditable() ? spcbEditStyle : spcbFixedStyle; }
  void SetStyle(TspComboBoxStyle value);
  QStringList Items() const;
  void SetItems(const QStringList& items);
  // Adds an item with an object of the caller's (the class library's Items.AddObject); returns its index.
  int AddItem(const QString& text, const QVariant& object = {});
  QVariant Object(int index) const { return itemData(index); }
  int ItemIndex() const { return currentIndex(); }
  void SetItemIndex(int value);
  QString Text() const { return currentText(); }
  void SetText(const QString& value);
  int DropDownCount() const { return maxVisibleItems(); }
  void SetDropDownCount(int value) { setMaxVisibleItems(qMax(1, value)); }
  bool UseSkinSize() const { return m_useSkinSize; }
  void SetUseSkinSize(bool value);
  // The list-box entry of the drop-down list, as the combo entry names it.
  QString ListBoxSkinDataName() const;

  void ChangeSkinData() override;
  void SetSkinData(TspSkinData* value) override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  void showPopup() override;
  void hidePopup() override;

  TNotifyEvent OnChange, OnClick;
  TDrawItemEvent OnDrawItem, OnListBoxDrawItem;

  // Where the face's item and the drop button are, in client coordinates.
  QRect ItemRect() const;
  QRect ButtonRect() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void CalcSize(int& width, int& height) override;
  bool UseSkinImage() const override;
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;

  const TspDataSkinComboBox* ComboEntry() const;
  const TspDataSkinListBox* ListEntry() const;

 private:
  void DrawItem(QPainter& painter, const QColor& color);
  void PlaceEditField();
  void StyleEditField();
  void StyleList();

  bool m_useSkinSize = true;
  bool m_popupShown = false;
  bool m_keepOpenOnRelease = false;  // the list was opened by a press on the drop button
  bool m_settingFromCode = false;
};
