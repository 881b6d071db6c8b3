#pragma once

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "platform/Geometry.h"

class OxbDrawDescriptor;
class OxbSkinPainter;
#include "platform/skin/TspSkinData.h"

// Lays out skin cells inside the descriptor's draw rectangle with a stack of rows and columns, and draws each
// cell from the rectangle named prefix + a suffix that says which outer edges the cell touches ("Solid", "L",
// "CT", ...). Its per-cell painters, and so their caches, are kept from one layout to the next in drawing order.
class OxbLayoutSkinPainter {
 public:
  OxbLayoutSkinPainter();
  virtual ~OxbLayoutSkinPainter();

  virtual void ChangeSkinData();
  virtual bool BeginLayout(const QString& prefix, OxbDrawDescriptor* descriptor);
  virtual bool EndLayout();
  virtual bool BeginRowAbs(int height);
  virtual bool BeginRowRel(float fraction);
  virtual bool EndRow();
  virtual bool BeginColumnAbs(int width);
  virtual bool BeginColumnRel(float fraction);
  virtual bool EndColumn();
  virtual bool SplitAbs(int size);
  virtual bool SplitRel(float fraction);
  virtual void ChangePrefix(const QString& prefix) { m_prefix = prefix; }
  virtual void SetSkinData(TspSkinData* value);
  virtual void SetSkinDataName(const QString& value);
  virtual void DrawLayoutRect(const TRect& cell);

  // The suffix of a cell by the edges of the layout rectangle it reaches.
  static QString CellSuffix(const TRect& cell, const TRect& layout);

  const TRect& LastCellRect() const { return m_lastCell; }
  const TRect& LastCellClientRect() const { return m_lastClient; }
  // The name the last drawn cell was looked up by.
  const QString& LastRectName() const { return m_lastRectName; }
  int PoolSize() const { return int(m_pool.size()); }

  bool RgbaMode = false;
  int BlendAlphaFormat = 1;
  int BlendConstantAlpha = 255;

 private:
  enum Kind : unsigned char { Row = 0, Column = 1 };
  struct Remainder {
    TRect Rect;
    Kind Type;
  };
  bool BeginAbs(int extent, Kind kind);
  bool End(Kind kind);
  TRect LayoutRect() const;

  QString m_prefix;
  QPointer<TspSkinData> m_skinData;
  QString m_skinDataName;
  int m_cellCount = 0;
  bool m_inLayout = false;
  OxbDrawDescriptor* m_descriptor = nullptr;
  TRect m_layoutRect;
  TRect m_lastCell;
  TRect m_lastClient;
  TRect m_current;
  QString m_lastRectName;
  std::vector<Remainder> m_stack;
  std::vector<std::unique_ptr<OxbSkinPainter>> m_pool;
};
