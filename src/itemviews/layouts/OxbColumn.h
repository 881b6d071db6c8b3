#pragma once

#include <QString>
#include <cstdint>

#include "itemviews/OxbEventDescription.h"
#include "platform/Geometry.h"
#include "platform/skin/TspSkinTypes.h"

class OxbColumns;
class QPainter;

// Draws a column's text in a cell: shortened with an ellipsis when it does not fit beside the margin (a centred
// text has none), placed by the alignment, vertically centred and clipped to the cell, in the painter's pen.
void OxbDrawColumnText(QPainter& painter, const TRect& cell, const QString& text, TAlignment alignment, int margin);

// One column of a column set changed.
class OxbColumnChangeEventDesc : public OxbEventDescription {
 public:
  enum OxbChangeKind : std::uint8_t { ckWidth = 0, ckVisible = 1, ckCaption = 2, ckAlignment = 3, ckMargin = 4 };
  OxbColumnChangeEventDesc(int index, OxbChangeKind kind) : Index(index), Kind(kind) {}
  int Index;
  OxbChangeKind Kind;
};

// A column of a stack view's details list: its width, header caption and how the caption sits. Changes report
// through the column set to the view. A column belongs to whoever created it unless a destroying set deletes it.
class OxbColumn {
 public:
  OxbColumn() = default;
  explicit OxbColumn(const QString& caption) : m_caption(caption) {}
  virtual ~OxbColumn() = default;
  OxbColumn(const OxbColumn&) = delete;
  OxbColumn& operator=(const OxbColumn&) = delete;

  virtual int GetIndex() const;
  virtual void SetOwner(OxbColumns* owner);
  virtual void SetWidth(int value);
  virtual void SetCaption(const QString& value);
  virtual void SetAlignment(TAlignment value);
  virtual void SetMargin(int value);
  virtual void SetVisible(bool value);
  virtual void ColumnChanged(OxbEventDescription* description);

  OxbColumns* Owner() const { return m_owner; }
  int Width() const { return m_width; }
  const QString& Caption() const { return m_caption; }
  TAlignment Alignment() const { return m_alignment; }
  int Margin() const { return m_margin; }
  bool Visible() const { return m_visible; }

  // Kept with the column for the program that uses the view; nothing here reads them.
  int Tag = 0;
  QString Hint;

 private:
  void Raise(OxbColumnChangeEventDesc::OxbChangeKind kind);

  OxbColumns* m_owner = nullptr;
  int m_width = 50;
  QString m_caption;
  TAlignment m_alignment = taLeftJustify;
  int m_margin = 0;
  bool m_visible = true;
};
