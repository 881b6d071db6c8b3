#pragma once

#include <QDialog>
#include <QList>

#include "platform/Color.h"

class TspDynamicSkinForm;
class TspSkinButton;
class TspSkinData;
class TspSkinEdit;
class TspSkinSpinEdit;
class TspSkinStdLabel;

// The colour dialog's window, made of the pack's skinned widgets on a skinned form: the basic colours (48), the
// custom colours (16) with "Add to Custom Colors", a hue and saturation field with a value bar, the colour in
// red, green and blue, in hue, saturation and value and as "#RRGGBB", a preview, and OK and Cancel. Every part
// follows every other: picking a swatch, dragging in the field or typing a number moves them all. Its texts come
// from the skin's text list when it has one.
class TspSkinColorDialogForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kBasicCount = 48;
  static constexpr int kCustomCount = 16;

  explicit TspSkinColorDialogForm(TspSkinData* skin, QWidget* parent = nullptr);

  QColor Color() const { return m_color; }
  void SetColor(const QColor& color);
  QList<TColor> CustomColors() const;
  void SetCustomColors(const QList<TColor>& colors);
  static QColor BasicColor(int index);

  // The parts, for the program and for tests.
  void PickBasic(int index);
  void PickCustom(int index);
  // Stores the current colour in the selected custom swatch and selects the next one.
  void AddCustomColor();
  TspSkinButton* OkButton() const { return m_ok; }
  TspSkinButton* CancelButton() const { return m_cancel; }
  TspSkinSpinEdit* RedEdit() const { return m_rgb[0]; }
  TspSkinEdit* HexEdit() const { return m_hex; }

 private:
  void Build(TspSkinData* skin);
  void Show(const QColor& color, QObject* source);
  QString Text(const char* key, const char* english) const;

  TspSkinData* m_skin;
  TspDynamicSkinForm* m_skinForm;
  QColor m_color = Qt::black;
  QList<QColor> m_custom;
  int m_customSelected = 0;
  QWidget* m_basicGrid = nullptr;
  QWidget* m_customGrid = nullptr;
  QWidget* m_field = nullptr;
  QWidget* m_valueBar = nullptr;
  QWidget* m_preview = nullptr;
  TspSkinSpinEdit* m_rgb[3] = {};
  TspSkinSpinEdit* m_hsv[3] = {};
  TspSkinEdit* m_hex = nullptr;
  TspSkinButton* m_ok = nullptr;
  TspSkinButton* m_cancel = nullptr;
  bool m_updating = false;
};
