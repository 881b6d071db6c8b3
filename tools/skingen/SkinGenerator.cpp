/*
 * Packs drawn pieces onto picture sheets while collecting the ini keys that describe them, then
 * writes both to a folder. Adding an entry or a global section finds or creates its sheet and sets
 * up a builder; a piece placed through the builder returns the rectangle that the keys then
 * record. Global sections and entries gather in two separate ini texts, merged only when the text
 * is asked for. A sheet's position in the list is its picture number, so sheets are only ever
 * appended. Add everything before calling Write, which saves what has been gathered so far.
 */
#include "SkinGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/Color.h"
#include "platform/SaveFileCommit.h"
#include "platform/skin/SkinIniLayout.h"

namespace {

// Pieces keep a transparent pixel between them, so a rectangle read one pixel too wide shows nothing foreign.
constexpr int kGap = 1;

const char* const kHeader =
    "; The program's built-in skin, written by tools/skingen: change the generator and run it, never this file.\n"
    "; Format and keys: src/platform/skin/README.md.\n\n";

void CopySection(const IniText& from, const QString& section, IniText& to) {
  for (const auto& [key, value] : from.ReadSectionValues(section)) to.WriteString(section, key, value);
}

}  // namespace

SkinSheet::SkinSheet(QString fileName, int width) : m_fileName(std::move(fileName)), m_width(width) { Grow(64); }

// Keeps a pointer to the source sheet, which must outlive this one. m_image stays null here,
// because Image computes the mask from the source.
SkinSheet::SkinSheet(QString fileName, const SkinSheet& alphaOf)
    : m_fileName(std::move(fileName)), m_alphaOf(&alphaOf), m_width(alphaOf.m_width) {}

void SkinSheet::Grow(int height) {
  if (!m_image.isNull() && m_image.height() >= height) return;
  // Doubling keeps the number of copies low: a need for 150 rows goes from 64 through 128 to 256.
  // Image cuts off the spare rows.
  int newHeight = qMax(64, m_image.isNull() ? 0 : m_image.height());
  while (newHeight < height) newHeight *= 2;
  QImage grown(m_width, newHeight, QImage::Format_ARGB32_Premultiplied);
  grown.fill(Qt::transparent);
  if (!m_image.isNull()) {
    QPainter p(&grown);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, m_image);
  }
  m_image = grown;
}

TRect SkinSheet::Place(int width, int height, const std::function<void(QPainter&, const QRectF&)>& draw) {
  width = qBound(1, width, m_width);
  height = qMax(1, height);
  // Starts a new row when the piece no longer fits. On a 512-wide sheet, twenty pieces of 24 x 20
  // bring m_x to 500; the next would end at 524, so it goes to x 0, y 21. The width was clamped
  // above, so a piece fits an empty row.
  if (m_x + width > m_width) {
    m_x = 0;
    m_y += m_rowHeight + kGap;
    m_rowHeight = 0;
  }
  const TRect placed = TRect::FromBounds(m_x, m_y, width, height);
  // Must come before the painter is opened, since growing replaces m_image.
  Grow(placed.Bottom);
  {
    QPainter p(&m_image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Set before translate, so it is in sheet coordinates. It keeps strokes and soft edges that
    // overrun the piece off its neighbours, as long as draw sets no wider clip.
    p.setClipRect(placed.ToQRect());
    p.translate(placed.Left, placed.Top);
    draw(p, QRectF(0, 0, width, height));
  }
  m_x += width + kGap;
  m_rowHeight = qMax(m_rowHeight, height);
  m_usedHeight = qMax(m_usedHeight, placed.Bottom);
  return placed;
}

QImage SkinSheet::Image() const {
  // At least one row is kept, so a sheet without pieces still gives a picture.
  if (!m_alphaOf) return m_image.copy(0, 0, m_width, qMax(1, m_usedHeight));
  // Taken when written, so that pieces placed on the sheet after the mask was asked for are in it too.
  const QImage source = m_alphaOf->Image();
  QImage mask(source.size(), QImage::Format_RGB32);
  for (int y = 0; y < source.height(); ++y) {
    const QRgb* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    QRgb* to = reinterpret_cast<QRgb*>(mask.scanLine(y));
    // Alpha 128 becomes the opaque grey (128, 128, 128). Premultiplied pixels hold alpha
    // unchanged, so no conversion is needed.
    for (int x = 0; x < source.width(); ++x) to[x] = qRgb(qAlpha(from[x]), qAlpha(from[x]), qAlpha(from[x]));
  }
  return mask;
}

void SkinSectionBuilder::Color(const QString& key, const QColor& color) { Int(key, FromQColor(color)); }

void SkinSectionBuilder::Font(const QString& name, int height, TFontStyles style, const QColor& color) {
  Text(QStringLiteral("fontname"), name);
  Int(QStringLiteral("fontheight"), height);
  Text(QStringLiteral("fontstyle"), FontStylesToText(style));
  Color(QStringLiteral("fontcolor"), color);
}

void SkinSectionBuilder::NineSlice(const TRect& skinRect, int left, int top, int right, int bottom, bool tile) {
  // skinrect is in sheet coordinates, while the points and clientrect count from the piece's own
  // corner. A 24 x 20 piece with margins of 4 gets corners (4,4), (20,4), (4,16) and (20,16).
  // Opposite margins must not add up to more than the piece's size, or the corners cross.
  const int w = skinRect.Width(), h = skinRect.Height();
  Rect(QStringLiteral("skinrect"), skinRect);
  Point(QStringLiteral("lefttoppoint"), {left, top});
  Point(QStringLiteral("righttoppoint"), {w - right, top});
  Point(QStringLiteral("leftbottompoint"), {left, h - bottom});
  Point(QStringLiteral("rightbottompoint"), {w - right, h - bottom});
  Rect(QStringLiteral("clientrect"), {left, top, w - right, h - bottom});
  for (const char* key : {"leftstretch", "topstretch", "rightstretch", "bottomstretch", "stretcheffect"})
    Bool(QLatin1String(key), !tile);
  Int(QStringLiteral("stretchtype"), 0);
}

SkinEntryBuilder::SkinEntryBuilder(IniText& ini, const QString& section, SkinSheet& sheet, int pictureIndex,
                                   std::function<int()> maskPictureIndex)
    : SkinSectionBuilder(ini, section),
      m_sheet(sheet),
      m_pictureIndex(pictureIndex),
      m_maskPictureIndex(std::move(maskPictureIndex)) {
  Int(QStringLiteral("pictureindex"), pictureIndex);
}

SkinGenerator::SkinGenerator(int sheetWidth) : m_sheetWidth(sheetWidth) {}

SkinSheet& SkinGenerator::Sheet(const QString& fileName, int* index) {
  for (size_t i = 0; i < m_sheets.size(); ++i)
    if (m_sheets[i]->FileName() == fileName) {
      *index = int(i);
      // The reference stays valid when later sheets are added, because the vector holds pointers
      // and the sheets themselves do not move. Builders and mask sheets rely on this.
      return *m_sheets[i];
    }
  m_sheets.push_back(std::make_unique<SkinSheet>(fileName, m_sheetWidth));
  *index = int(m_sheets.size() - 1);
  return *m_sheets.back();
}

int SkinGenerator::MaskSheetIndex(const SkinSheet& sheet) {
  // "pack.png" gives "pack_mask.png". The name is the lookup key, so further requests for the same
  // sheet's mask return the same index.
  const QString name = QFileInfo(sheet.FileName()).completeBaseName() + QStringLiteral("_mask.png");
  for (size_t i = 0; i < m_sheets.size(); ++i)
    if (m_sheets[i]->FileName() == name) return int(i);
  m_sheets.push_back(std::make_unique<SkinSheet>(name, sheet));
  return int(m_sheets.size() - 1);
}

void SkinGenerator::AddEntry(const QString& sheet, const SkinEntryRow& row) {
  int index = 0;
  SkinSheet& target = Sheet(sheet, &index);
  // The mask sheet is created only if Build asks for it. row.Name doubles as the section name, so
  // it must be unique: two rows sharing it would write into one section.
  SkinEntryBuilder builder(m_entries, row.Name, target, index, [this, &target] { return MaskSheetIndex(target); });
  row.Build(builder);
  m_entryNames << row.Name;
  m_entryTypes << row.Type;
}

void SkinGenerator::AddEntries(const QString& sheet, const std::vector<SkinEntryRow>& rows) {
  for (const SkinEntryRow& row : rows) AddEntry(sheet, row);
}

SkinEntryBuilder& SkinGenerator::GlobalSection(const QString& section, const QString& sheet) {
  int index = 0;
  SkinSheet& target = Sheet(sheet, &index);
  // The generator keeps the builder, so the returned reference lasts as long as the generator
  // does. No mask function is passed, so MaskPictureIndex gives -1 here.
  m_globalBuilders.push_back(std::make_unique<SkinEntryBuilder>(m_globals, section, target, index));
  return *m_globalBuilders.back();
}

SkinSectionBuilder& SkinGenerator::Colors() {
  if (!m_colors) m_colors = std::make_unique<SkinSectionBuilder>(m_globals, SkinIniLayout::kColors);
  return *m_colors;
}

QString SkinGenerator::IniText() const {
  ::IniText out;
  QStringList pictures;
  for (const auto& sheet : m_sheets) pictures << sheet->FileName();
  SkinIniLayout::WriteFileList(out, SkinIniLayout::kPictures, pictures);
  CopySection(m_globals, SkinIniLayout::kColors, out);
  SkinIniLayout::WriteFileList(out, SkinIniLayout::kCursors, {});
  SkinIniLayout::WriteFileList(out, SkinIniLayout::kControls, {});
  // Names and types are parallel lists filled together by AddEntry; the first entry might read
  // 0=button_medium:button.
  for (int i = 0; i < m_entryNames.size(); ++i)
    out.WriteString(SkinIniLayout::kControls, QString::number(i), m_entryNames[i] + QLatin1Char(':') + m_entryTypes[i]);
  out.WriteInteger(SkinIniLayout::kControls, SkinIniLayout::kCount, int(m_entryNames.size()));
  // The colours were copied ahead of the file lists, so they are skipped here.
  for (const QString& section : m_globals.ReadSections())
    if (section != SkinIniLayout::kColors) CopySection(m_globals, section, out);
  for (const QString& section : m_entries.ReadSections()) CopySection(m_entries, section, out);
  return QLatin1String(kHeader) + out.Text();
}

bool SkinGenerator::Write(const QString& folder, QString* error) const {
  auto fail = [error](const QString& what) {
    if (error) *error = what;
    return false;
  };
  if (!QDir().mkpath(folder)) return fail(QStringLiteral("cannot make ") + folder);
  const QDir dir(folder);
  for (const auto& sheet : m_sheets) {
    QSaveFile file(dir.filePath(sheet->FileName()));
    // If encoding fails, the commit is not reached and QSaveFile discards its temporary file,
    // leaving an earlier picture in place. Sheets already committed in this loop stay.
    if (!file.open(QIODevice::WriteOnly) || !sheet->Image().save(&file, "PNG") || !CommitSaveFile(file))
      return fail(QStringLiteral("cannot write ") + sheet->FileName());
  }
  // Written last, so the ini text is replaced only after the pictures it names have been saved.
  if (!WriteFileAtomically(dir.filePath(QStringLiteral("skin.ini")), IniText().toUtf8()))
    return fail(QStringLiteral("cannot write skin.ini"));
  return true;
}
