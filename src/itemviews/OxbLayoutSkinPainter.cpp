/*
 * Cuts the draw rectangle into cells and draws each one as soon as its extent is known. m_current
 * is the area still free, and each open row or column pushes onto m_stack the area to continue
 * with once it is closed. Calls must run from BeginLayout through matching Begin and End pairs,
 * with splits inside them, to EndLayout. m_cellCount numbers the drawn cells and picks the painter
 * from m_pool, so the same sequence of cells meets the same painters, and their caches, in the
 * next layout.
 */
#include "itemviews/OxbLayoutSkinPainter.h"

#include <QStringBuilder>

#include <cstdlib>

#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbSkinPainter.h"

OxbLayoutSkinPainter::OxbLayoutSkinPainter() = default;
OxbLayoutSkinPainter::~OxbLayoutSkinPainter() = default;

void OxbLayoutSkinPainter::ChangeSkinData() {
  for (auto& painter : m_pool) painter->ChangeSkinData();
}

void OxbLayoutSkinPainter::SetSkinData(TspSkinData* value) {
  if (value == m_skinData) return;
  m_skinData = value;
  // Painters created later take the stored value in DrawLayoutRect, so only the existing ones need
  // telling.
  for (auto& painter : m_pool) painter->SetSkinData(value);
}

void OxbLayoutSkinPainter::SetSkinDataName(const QString& value) {
  if (value == m_skinDataName) return;
  m_skinDataName = value;
  for (auto& painter : m_pool) painter->SetSkinDataName(value);
}

TRect OxbLayoutSkinPainter::LayoutRect() const { return m_layoutRect; }

bool OxbLayoutSkinPainter::BeginLayout(const QString& prefix, OxbDrawDescriptor* descriptor) {
  // Layouts do not nest: a second call before EndLayout is refused and leaves the running layout
  // untouched.
  if (m_inLayout || !descriptor) return false;
  m_inLayout = true;
  m_descriptor = descriptor;
  m_prefix = prefix;
  m_lastCell = {};
  m_lastClient = {};
  m_layoutRect = descriptor->DrawRect();
  m_current = m_layoutRect;
  // Only the counter restarts; the pool stays, so cell n gets painter n again.
  m_cellCount = 0;
  m_stack.clear();
  return true;
}

bool OxbLayoutSkinPainter::EndLayout() {
  if (!m_inLayout) return false;
  // What is still free becomes the last cell. This must happen before m_descriptor is cleared,
  // because DrawLayoutRect draws nothing without it. Rows and columns should be closed by now, as
  // areas waiting on the stack are not drawn.
  DrawLayoutRect(m_current);
  m_inLayout = false;
  // Painters beyond this layout's cell count are dropped together with their caches.
  if (int(m_pool.size()) > m_cellCount) m_pool.resize(size_t(m_cellCount));
  m_descriptor = nullptr;
  return true;
}

// Opens a row or column at the near edge for a positive extent, at the far edge for a negative
// one, and over the whole free area for 0. With a free height of 0 to 100, a row of 20 takes 0 to
// 20 and leaves 20 to 100, while -20 takes 80 to 100 and leaves 0 to 80. Larger extents are cut to
// the room there is. After a false result the caller must not call End, which could close an outer
// row or column of the same kind.
bool OxbLayoutSkinPainter::BeginAbs(int extent, Kind kind) {
  if (!m_inLayout || m_current.IsEmpty()) return false;
  const bool rows = kind == Row;
  const int size = rows ? m_current.Height() : m_current.Width();
  const int c = std::min(std::abs(extent), size);
  TRect part = m_current;
  TRect rest = m_current;
  if (extent >= 1) {
    if (rows) part.Bottom = part.Top + c, rest.Top = part.Bottom;
    else part.Right = part.Left + c, rest.Left = part.Right;
  } else if (extent < 0) {
    if (rows) part.Top = part.Bottom - c, rest.Bottom = part.Top;
    else part.Left = part.Right - c, rest.Right = part.Left;
  } else {
    // The row or column takes everything, so the remainder is an empty strip at the far edge.
    rest = rows ? TRect(m_current.Left, m_current.Bottom, m_current.Right, m_current.Bottom)
                : TRect(m_current.Right, m_current.Top, m_current.Right, m_current.Bottom);
  }
  m_stack.push_back({rest, kind});
  m_current = part;
  return true;
}

bool OxbLayoutSkinPainter::BeginRowAbs(int height) { return BeginAbs(height, Row); }
bool OxbLayoutSkinPainter::BeginColumnAbs(int width) { return BeginAbs(width, Column); }

bool OxbLayoutSkinPainter::BeginRowRel(float fraction) {
  if (!m_inLayout) return false;
  // The fraction is of the whole layout, not of the free area: 0.25 of a layout 200 high is 50,
  // even inside a smaller cell. The product is truncated, and a result of 0 takes the whole free
  // area.
  return BeginRowAbs(int(fraction * m_layoutRect.Height()));
}

bool OxbLayoutSkinPainter::BeginColumnRel(float fraction) {
  if (!m_inLayout) return false;
  return BeginColumnAbs(int(fraction * m_layoutRect.Width()));
}

bool OxbLayoutSkinPainter::End(Kind kind) {
  // Only the innermost open row or column can be closed, and only by the End of its own kind.
  if (!m_inLayout || m_stack.empty() || m_stack.back().Type != kind) return false;
  // What splits have left of the row or column is drawn as its last cell before the saved
  // remainder takes over.
  DrawLayoutRect(m_current);
  m_current = m_stack.back().Rect;
  m_stack.pop_back();
  return true;
}

bool OxbLayoutSkinPainter::EndRow() { return End(Row); }
bool OxbLayoutSkinPainter::EndColumn() { return End(Column); }

bool OxbLayoutSkinPainter::SplitAbs(int size) {
  if (!m_inLayout || m_current.IsEmpty() || size == 0 || m_stack.empty()) return false;
  // A column is split along its height and a row along its width. In a row 100 wide, 30 draws 0 to
  // 30 and leaves 30 to 100, while -30 draws 70 to 100.
  const bool acrossHeight = m_stack.back().Type == Column;
  const int extent = acrossHeight ? m_current.Height() : m_current.Width();
  const int c = std::min(std::abs(size), extent);
  TRect piece = m_current;
  TRect rest = m_current;
  if (acrossHeight) {
    if (size >= 1) piece.Bottom = piece.Top + c, rest.Top = piece.Bottom;
    else piece.Top = piece.Bottom - c, rest.Bottom = piece.Top;
  } else {
    if (size >= 1) piece.Right = piece.Left + c, rest.Left = piece.Right;
    else piece.Left = piece.Right - c, rest.Right = piece.Left;
  }
  // The piece is drawn while it is the current rectangle, then the rest takes over.
  m_current = piece;
  DrawLayoutRect(piece);
  m_current = rest;
  return true;
}

bool OxbLayoutSkinPainter::SplitRel(float fraction) {
  if (fraction == 0 || m_stack.empty() || !m_inLayout) return false;
  const bool acrossHeight = m_stack.back().Type == Column;
  // A fraction that truncates to 0 is refused by SplitAbs, so nothing is drawn.
  return SplitAbs(int(fraction * (acrossHeight ? m_layoutRect.Height() : m_layoutRect.Width())));
}

QString OxbLayoutSkinPainter::CellSuffix(const TRect& cell, const TRect& layout) {
  // Made once: every cell of a grid asks for one. Across: none (the whole width), left, right, centre; down: none,
  // top, bottom, middle.
  static const QString suffixes[4][4] = {
      {QStringLiteral("Solid"), QStringLiteral("T"), QStringLiteral("B"), QStringLiteral("M")},
      {QStringLiteral("L"), QStringLiteral("LT"), QStringLiteral("LB"), QStringLiteral("LM")},
      {QStringLiteral("R"), QStringLiteral("RT"), QStringLiteral("RB"), QStringLiteral("RM")},
      {QStringLiteral("C"), QStringLiteral("CT"), QStringLiteral("CB"), QStringLiteral("CM")}};
  // The comparisons are inclusive, so a cell reaching past an edge also counts as touching it. In
  // a layout of 90 by 30, a cell across 60 to 90 and down 0 to 10 touches right and top, giving
  // "RT"; one across 30 to 60 at full height gives "C".
  const bool left = cell.Left <= layout.Left;
  const bool right = cell.Right >= layout.Right;
  const bool top = cell.Top <= layout.Top;
  const bool bottom = cell.Bottom >= layout.Bottom;
  const int across = left && right ? 0 : left ? 1 : right ? 2 : 3;
  const int down = top && bottom ? 0 : top ? 1 : bottom ? 2 : 3;
  return suffixes[across][down];
}

void OxbLayoutSkinPainter::DrawLayoutRect(const TRect& cell) {
  // A layout that ran out of room draws nothing more.
  if (!m_descriptor || m_current.Width() == 0 || m_current.Height() == 0) return;
  if (m_prefix.trimmed().isEmpty()) {
    // Nothing to draw from, but callers still place their content in this cell, not in an earlier one.
    m_lastCell = cell;
    m_lastClient = cell;
    return;
  }
  // The count grows by one per drawn cell, so one new painter is always enough to make the index
  // below valid.
  if (int(m_pool.size()) <= m_cellCount) {
    auto painter = std::make_unique<OxbSkinPainter>();
    painter->SetSkinData(m_skinData);
    painter->SetSkinDataName(m_skinDataName);
    painter->SetCachingEnabled(true);
    m_pool.push_back(std::move(painter));
  }
  OxbSkinPainter& painter = *m_pool[size_t(m_cellCount)];
  // Prefixes "Grid" and "Grid." both give names such as "Grid.LT". The two concatenations have
  // different types under QStringBuilder, hence the explicit QString in both arms.
  const QString name = m_prefix.endsWith('.') ? QString(m_prefix % CellSuffix(cell, m_layoutRect))
                                              : QString(m_prefix % u'.' % CellSuffix(cell, m_layoutRect));
  m_lastRectName = name;
  painter.SetRectName(name);
  painter.SetRgbaModeEnabled(RgbaMode);
  painter.SetBlendAlphaFormat(BlendAlphaFormat);
  painter.SetBlendConstantAlpha(BlendConstantAlpha);
  m_lastCell = cell;
  m_lastClient = cell;
  // Without a skin entry the cell draws nothing, and saving and restoring the painter around nothing would cost
  // every cell of a grid more than its layout.
  if (painter.Entry()) {
    m_descriptor->PushState();
    m_descriptor->GetDrawRect() = cell;
    // The skin call may narrow the client rectangle; if it fails, the client is the full cell
    // again.
    if (!painter.DrawSkinRect(m_descriptor, &m_lastClient)) m_lastClient = cell;
    m_descriptor->PopState();
  }
  // A cell without a skin entry is counted too, which keeps later cells on their own painters.
  ++m_cellCount;
}
