/*
 * Maps type names in a skin's control list to the classes that represent them, in both directions.
 * The ordered list decides which name an object is written under, while the hash gives the
 * position of a name in that list for reading. The hash stores positions, so it has to be rebuilt
 * whenever an insertion shifts the list.
 */
#include "platform/skin/TspSkinDataTypeTable.h"

#include "platform/skin/TspDataSkinPackTypes.h"
#include "platform/skin/TspDataSkinPanelControl.h"
#include "platform/skin/TspDataSkinTrackBarControl.h"
#include "platform/skin/TspDataSkinTreeView.h"

TspSkinDataTypeTable::TspSkinDataTypeTable() {
  // The order is part of the behaviour: TypeNameOf takes the first class that fits, so moving a
  // line can change the name under which derived objects are saved.
  m_types = {
      Of<TspDataSkinSlider>(QStringLiteral("slider")),
      Of<TspDataSkinBevel>(QStringLiteral("bevel")),
      Of<TspDataSkinPanelControl>(QStringLiteral("panel")),
      Of<TspDataSkinExPanelControl>(QStringLiteral("expanel")),
      Of<TspDataSkinMenuButtonControl>(QStringLiteral("menubutton")),
      Of<TspDataSkinButtonControl>(QStringLiteral("button")),
      Of<TspDataSkinCheckRadioControl>(QStringLiteral("checkradio")),
      Of<TspDataSkinGaugeControl>(QStringLiteral("gauge")),
      Of<TspDataSkinSplitterControl>(QStringLiteral("splitter")),
      Of<TspDataSkinTrackBarControl>(QStringLiteral("trackbar")),
      Of<TspDataSkinLabelControl>(QStringLiteral("label")),
      Of<TspDataSkinStdLabelControl>(QStringLiteral("stdlabel")),
      Of<TspDataSkinBitLabelControl>(QStringLiteral("bitlabel")),
      Of<TspDataSkinFrameRegulator>(QStringLiteral("frameregulator")),
      Of<TspDataSkinFrameGauge>(QStringLiteral("framegauge")),
      Of<TspDataSkinAnimateControl>(QStringLiteral("animate")),
      Of<TspDataSkinUpDownControl>(QStringLiteral("updown")),
      Of<TspDataSkinSwitchControl>(QStringLiteral("switch")),
      Of<TspDataSkinGridControl>(QStringLiteral("grid")),
      Of<TspDataSkinTabControl>(QStringLiteral("tab")),
      Of<TspDataSkinMainMenuBar>(QStringLiteral("mainmenubar")),
      Of<TspDataSkinControlBar>(QStringLiteral("controlbar")),
      Of<TspDataSkinMemoControl>(QStringLiteral("memo")),
      Of<TspDataSkinEditControl>(QStringLiteral("edit")),
      Of<TspDataSkinCheckListBox>(QStringLiteral("checklistbox")),
      Of<TspDataSkinListBox>(QStringLiteral("listbox")),
      Of<TspDataSkinComboBox>(QStringLiteral("combobox")),
      Of<TspDataSkinScrollBarControl>(QStringLiteral("scrollbar")),
      Of<TspDataSkinSpinEditControl>(QStringLiteral("spinedit")),
      Of<TspDataSkinScrollBoxControl>(QStringLiteral("scrollbox")),
      Of<TspDataSkinTreeView>(QStringLiteral("treeview")),
      Of<TspDataSkinListView>(QStringLiteral("listview")),
      Of<TspDataSkinRichEdit>(QStringLiteral("richedit")),
  };
  RebuildIndex();
}

TspSkinDataTypeTable& TspSkinDataTypeTable::Global() {
  // The table is built on first use and is shared and changeable, so an Add on it affects every
  // skin data object that uses it.
  static TspSkinDataTypeTable table;
  return table;
}

void TspSkinDataTypeTable::RebuildIndex() {
  m_index.clear();
  for (qsizetype i = 0; i < m_types.size(); ++i) m_index.insert(m_types[i].Name, i);
}

void TspSkinDataTypeTable::Add(Type type, const QString& before) {
  // An incomplete type is ignored, because calling an empty factory or test later would throw.
  if (type.Name.isEmpty() || !type.Create || !type.IsA) return;
  const auto existing = m_index.constFind(type.Name);
  if (existing != m_index.constEnd()) {
    // Replacing keeps name and position, so the index stays valid; before is not looked at in this
    // case.
    m_types[*existing] = std::move(type);
    return;
  }
  // With the pack's own table, adding before "panel" finds position 2, puts the new type there and
  // moves panel to 3. An unknown name falls back to the end of the list.
  const qsizetype at = m_index.value(before, m_types.size());
  m_types.insert(before.isEmpty() ? m_types.size() : at, std::move(type));
  RebuildIndex();
}

std::unique_ptr<TspDataSkinControl> TspSkinDataTypeTable::Create(const QString& typeName,
                                                                  const QString& entryName) const {
  const auto it = m_index.constFind(typeName);
  // Null tells the control list reader to skip the entry, so a skin naming an unknown type still
  // loads.
  if (it == m_index.constEnd()) return nullptr;
  return m_types[*it].Create(entryName);
}

QString TspSkinDataTypeTable::TypeNameOf(const TspDataSkinControl& object) const {
  // The test is a dynamic_cast for types made by Of, so a base class also accepts objects of its
  // derived classes.
  for (const Type& type : m_types)
    if (type.IsA(object)) return type.Name;
  return {};
}

QStringList TspSkinDataTypeTable::Names() const {
  QStringList names;
  for (const Type& type : m_types) names << type.Name;
  return names;
}
