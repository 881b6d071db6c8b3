#pragma once

#include <QMenu>
#include <QPointer>

#include "platform/skin/TspSkinDataClient.h"
#include "platform/skin/TspSkinData.h"
#include "platform/Events.h"

class TspSkinMenuStyle;

// The pack's popup menu: a QMenu drawn from the skin's [POPUPMENU] section (Qt's own look without it). Items are
// QActions; the helpers add them the class library's way: an item with its click handler (the action is the
// handler's Sender), a check item that toggles itself on a click when AutoCheck is on, a radio item that belongs
// to the exclusive group of its GroupIndex, and submenus that share the menu's skin. Popup shows the menu at a
// screen point, raising OnPopup first; PopupComponent tells handlers which control the menu was shown for.
class TspSkinPopupMenu : public QMenu, public TspSkinDataClient {
  Q_OBJECT
 public:
  explicit TspSkinPopupMenu(QWidget* parent = nullptr);
  ~TspSkinPopupMenu() override;

  TspSkinData* SkinData() const { return m_skinData; }
  void SetSkinData(TspSkinData* value);
  void ChangeSkinData() override;

  QAction* AddItem(const QString& caption, TNotifyEvent onClick = {});
  QAction* AddCheckItem(const QString& caption, bool checked, bool autoCheck, TNotifyEvent onClick = {});
  QAction* AddRadioItem(const QString& caption, int groupIndex, bool checked, TNotifyEvent onClick = {});
  QAction* AddSeparator() { return addSeparator(); }
  TspSkinPopupMenu* AddSubMenu(const QString& caption);

  void Popup(int x, int y);
  bool AutoPopup = true;
  QPointer<QObject> PopupComponent;
  TNotifyEvent OnPopup;

 private:
  QPointer<TspSkinData> m_skinData;
  TspSkinMenuStyle* m_style;
  QList<QPointer<TspSkinPopupMenu>> m_subMenus;
};
