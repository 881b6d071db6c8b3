/*
 * Loads, looks up and saves a table of named rectangles, and merges a picture with its mask into
 * one image with alpha. Loading joins the pieces of the name list, reads two rectangles per name
 * and sorts the table, so that lookups can search it by halving. Adding a rectangle later drops
 * the sorted state, and lookups then scan from the front. Sorting and both kinds of lookup must
 * use the same name comparison, or existing names would not be found.
 */
#include "controls/skindata/OxbSkinData.h"

#include <algorithm>

#include "platform/skin/IniText.h"
#include "platform/skin/TspSkinData.h"

namespace {

const QString kRectNamesKey = QStringLiteral("RectNames");
const QString kClientSuffix = QStringLiteral(".Client");

// Rectangle names compare with ASCII letters folded and every other character as it stands.
int CompareNames(const QString& a, const QString& b) {
  const qsizetype n = qMin(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    char16_t ca = a[i].unicode(), cb = b[i].unicode();
    // Folding goes to upper case, which decides where characters between the two letter ranges
    // sort: "a_" comes after "ab", because '_' (0x5F) is greater than 'B' (0x42).
    if (ca >= 'a' && ca <= 'z') ca -= 'a' - 'A';
    if (cb >= 'a' && cb <= 'z') cb -= 'a' - 'A';
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Blanks and control characters around a name are not part of it.
QString TrimControls(const QString& text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && text[begin].unicode() <= ' ') ++begin;
  while (end > begin && text[end - 1].unicode() <= ' ') --end;
  return text.mid(begin, end - begin);
}

// Only blanks separate names; runs of them give no empty names.
QStringList SplitRectNames(const QString& text) {
  QStringList names;
  for (const QString& piece : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString name = TrimControls(piece);
    // A piece made only of tabs or line breaks survives the split at blanks and is empty only
    // after trimming.
    if (!name.isEmpty()) names << name;
  }
  return names;
}

// Premultiplies by 255 so that a fully opaque mask leaves the picture unchanged.
uchar Premultiply(int channel, int alpha) { return uchar((channel * alpha + 127) / 255); }

}  // namespace

OxbSkinData::OxbSkinData(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }

void OxbSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  SkinFontGroup(v, QStringLiteral("Font"), FontName, FontStyle, FontHeight, FontColor, QStringLiteral("Arial"), 12,
                clBlack);
  v.Boolean(QStringLiteral("RgbaSupport"), RgbaSupport);
}

void OxbSkinData::LoadFromFile(const IniText& ini) {
  TspSkinDataFields::LoadFromFile(ini);
  ReadRects(ini);
}

void OxbSkinData::ReadRects(const IniText& ini) {
  // A repeated load replaces the table instead of appending to it.
  ClearRects();
  RectNames = ini.ReadString(IDName, kRectNamesKey, QString());
  // Reading ends at the first missing or empty piece, so the numbering must have no gaps. The
  // pieces are joined before splitting, because a name may continue in the next one.
  for (int n = 1;; ++n) {
    const QString piece = ini.ReadString(IDName, kRectNamesKey + QString::number(n), QString());
    if (piece.isEmpty()) break;
    RectNames += piece;
  }
  for (const QString& name : SplitRectNames(RectNames))
    AddRect(name, ini.ReadRect(IDName, name), ini.ReadRect(IDName, name + kClientSuffix));
  // A stable sort keeps equal names in file order, so the binary search finds the same first
  // duplicate as the scan would.
  std::stable_sort(m_rects.begin(), m_rects.end(), [](const OxbItemViewRectInfo& a, const OxbItemViewRectInfo& b) {
    return CompareNames(a.Name, b.Name) < 0;
  });
  // Set only after the sort, since each AddRect above may have cleared it.
  m_sorted = true;
}

void OxbSkinData::SaveToFile(IniText& ini) {
  TspSkinDataFields::SaveToFile(ini);
  QStringList names;
  for (const OxbItemViewRectInfo& info : m_rects) {
    ini.WriteRect(IDName, info.Name, info.Rect);
    ini.WriteRect(IDName, info.Name + kClientSuffix, info.ClientRect);
    names << info.Name;
  }
  // The list is rebuilt from the table, so text assigned to RectNames from outside does not reach
  // the file.
  RectNames = names.join(QLatin1Char(' '));
  WriteRectNames(ini);
}

void OxbSkinData::WriteRectNames(IniText& ini) const {
  ini.WriteString(IDName, kRectNamesKey, RectNames.left(kRectNamesPiece));
  int n = 1;
  // A list of 5000 characters gives 2047 under "RectNames", 2047 under "RectNames1" and 906 under
  // "RectNames2".
  for (qsizetype at = kRectNamesPiece; at < RectNames.size(); at += kRectNamesPiece, ++n)
    ini.WriteString(IDName, kRectNamesKey + QString::number(n), RectNames.mid(at, kRectNamesPiece));
}

void OxbSkinData::AddRect(const QString& name, const TRect& rect, const TRect& clientRect) {
  m_rects.push_back({name, rect, clientRect});
  // A single entry is in order by itself; from the second on the order is unknown and no longer
  // relied on.
  m_sorted = m_rects.size() < 2;
}

TRect OxbSkinData::GetRect(const QString& name) const {
  QString key = name;
  // The suffix is matched in exact case, and a name that consists of nothing but the suffix is
  // looked up as an ordinary name.
  const bool client = key.size() > kClientSuffix.size() && key.endsWith(kClientSuffix);
  if (client) key.chop(kClientSuffix.size());
  auto answer = [client](const OxbItemViewRectInfo& info) { return client ? info.ClientRect : info.Rect; };

  if (!m_sorted) {
    for (const OxbItemViewRectInfo& info : m_rects)
      if (CompareNames(info.Name, key) == 0) return answer(info);
    return {};
  }
  const auto it = std::lower_bound(m_rects.begin(), m_rects.end(), key,
                                   [](const OxbItemViewRectInfo& info, const QString& wanted) {
                                     return CompareNames(info.Name, wanted) < 0;
                                   });
  // The search returns the first entry not less than the key, which may be a different name, so
  // equality still has to be tested.
  if (it != m_rects.end() && CompareNames(it->Name, key) == 0) return answer(*it);
  return {};
}

void OxbSkinData::ClearRects() {
  m_rects.clear();
  m_sorted = true;
}

const QImage* OxbSkinData::GetRgbaHdc(const TspSkinData* sd) {
  // An index of -1 means no picture. A failed attempt leaves m_rgba null, so the next call tries
  // again.
  if (m_rgba.isNull() && RgbaSupport && sd && PictureIndex != -1 && MaskPictureIndex != -1) {
    // The picture's own colours: a picture that carries alpha of its own is held premultiplied, and weighting
    // those values by the mask again would darken every partly transparent pixel.
    const QImage picture = sd->Picture(PictureIndex).convertToFormat(QImage::Format_ARGB32);
    const QImage mask = sd->Picture(MaskPictureIndex).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!picture.isNull() && !mask.isNull() && picture.size() == mask.size()) {
      QImage rgba(picture.size(), QImage::Format_ARGB32_Premultiplied);
      for (int y = 0; y < picture.height(); ++y) {
        const QRgb* source = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const QRgb* alpha = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        QRgb* target = reinterpret_cast<QRgb*>(rgba.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
          const int a = qBlue(alpha[x]);
          // Adding 127 before the division rounds to nearest: channel 200 under alpha 128 gives
          // 25727 / 255 = 100. The result cannot exceed the alpha, as the premultiplied format
          // requires.
          target[x] = qRgba(Premultiply(qRed(source[x]), a), Premultiply(qGreen(source[x]), a),
                            Premultiply(qBlue(source[x]), a), a);
        }
      }
      m_rgba = rgba;
    }
  }
  // The pointer refers to the member image, so it must not outlive this object and the caller must
  // not delete it.
  return m_rgba.isNull() ? nullptr : &m_rgba;
}

QFont OxbSkinData::Font() const { return MakeSkinFont(FontName, FontHeight, FontStyle); }
