/*
 * Loads a skin from a stored block or from files on disk, answers lookups into it by index or
 * name, and writes it back out. Both loaders reduce their source to an ini text plus callbacks
 * that fetch file bytes and pictures, and hand these to LoadSkin. That one routine tells the
 * clients, empties the old content, fills pictures, colours, cursors and controls in turn, checks
 * the entries' references and tells the clients again. Clearing the skin takes the same path with
 * nothing to read. Pictures and cursors are addressed by their position in the ini lists, so those
 * positions have to survive every load and save.
 */
#include "platform/skin/TspSkinData.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

#include "platform/skin/SkinIniLayout.h"
#include "platform/skin/StoredSkinPrefetch.h"
#include "platform/skin/TspSkinDataClient.h"
#include "platform/skin/TspSkinDataTypeTable.h"

namespace {

// Skins hold small atlases; anything larger is damage or abuse, not artwork.
constexpr int kMaxPictureSide = 8192;

// The hot spot of cursor 2 is kept under "2.HotSpot", so the number must be the cursor's place in
// the file list both when reading and when writing.
QString HotSpotKey(int index) { return QString::number(index) + QLatin1String(".HotSpot"); }

bool SaveImage(const QImage& image, const QString& fileName) {
  if (image.isNull()) return true;  // nothing was there to keep
  // The first attempt picks the format from the file extension. When Qt cannot write that format,
  // PNG data goes under the same name, and DecodePicture still reads it because it looks at the
  // content.
  return image.save(fileName) || image.save(fileName, "PNG");
}

}  // namespace

QImage TspSkinData::DecodePicture(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // Skin pictures are nearly all PNG. Naming the format alone is not enough: a reader that may still detect
  // formats asks every image plugin whether it can read PNG, which loads all of them (and their codec libraries)
  // at start. With detection off, PNG goes straight to Qt's own reader.
  if (IsPng(bytes)) {
    reader.setFormat("png");
    reader.setAutoDetectImageFormat(false);
  }
  // The size comes from the picture's header, so an oversized picture is refused before memory for
  // its pixels is allocated. A side of 8192 passes, 8193 does not.
  const QSize size = reader.size();
  if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)) return {};
  const QImage image = reader.read();
  // Some formats cannot tell their size in advance, so the limit is tested again on the decoded
  // image.
  if (image.isNull() || image.width() > kMaxPictureSide || image.height() > kMaxPictureSide) return {};
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TspSkinData::TspSkinData(QObject* parent) : QObject(parent), m_types(&TspSkinDataTypeTable::Global()) {}

TspSkinData::~TspSkinData() {
  // Clients may still hold entries borrowed from this skin: let them drop them.
  if (m_clients.isEmpty()) return;
  // The order matters: clients release their entries while these still exist, then the content
  // goes, and the second call finds an empty skin in which lookups return null.
  NotifyBefore();
  ClearContent();
  m_empty = true;
  NotifyAfter();
}

// The table is borrowed and must outlive this object; null selects the global one, so m_types can
// be dereferenced without a test. Entries already loaded stay as they are, but the new table names
// them at the next save.
void TspSkinData::SetTypeTable(const TspSkinDataTypeTable* table) {
  m_types = table ? table : &TspSkinDataTypeTable::Global();
}

void TspSkinData::SetCompressedStoredSkin(TspCompressedStoredSkin* storedSkin) {
  m_storedSkin = storedSkin;
  if (storedSkin) LoadFromCompressedStoredSkin(*storedSkin);
}

bool TspSkinData::LoadFromCompressedStoredSkin(const TspCompressedStoredSkin& storedSkin) {
  StoredSkinPrefetch::Unpacked unpacked;
  // A prefetch may bring parsed inis, decoded pictures and built controls along with the files.
  // Without one only the files are filled here, and the code below parses and decodes them itself.
  if (std::optional<StoredSkinPrefetch::Unpacked> prefetched = StoredSkinPrefetch::Take(storedSkin.CompressedData))
    unpacked = std::move(*prefetched);
  else
    unpacked.unpacked = storedSkin.Unpack(unpacked.files);
  const QList<StoredSkinFile>& files = unpacked.files;
  const StoredSkinFile* iniFile = nullptr;
  if (unpacked.unpacked) {
    // The ini is found without regard to letter case and the first match wins. If none matches,
    // LoadSkin is told the skin is unreadable and leaves the empty skin.
    for (const StoredSkinFile& file : files)
      if (!iniFile && file.Name.compare(storedSkin.FileName, Qt::CaseInsensitive) == 0) iniFile = &file;
  }
  IniText ini;
  ControlList* readControls = nullptr;
  if (iniFile && unpacked.inis.contains(iniFile->Name)) {
    ini = std::move(unpacked.inis[iniFile->Name]);
    const auto controls = unpacked.controls.find(iniFile->Name);
    // Prefetched controls are used only if they were built with this object's type table, since
    // another table could have created other classes for the same names.
    if (unpacked.types == m_types && controls != unpacked.controls.end()) readControls = &controls->second;
  } else if (iniFile) {
    ini.SetData(iniFile->Data);
  }
  auto readFile = [&files](const QString& name) {
    for (const StoredSkinFile& file : files)
      if (file.Name == name) return file.Data;
    return QByteArray();
  };
  auto readPicture = [&](const QString& name) {
    const auto decoded = unpacked.pictures.constFind(name);
    // A picture missing from the prefetch is decoded now. An unknown name gives empty bytes and so
    // a null image.
    return decoded != unpacked.pictures.cend() ? *decoded : DecodePicture(readFile(name));
  };
  return LoadSkin(iniFile != nullptr, std::move(ini), readFile, readPicture, readControls);
}

bool TspSkinData::LoadFromFile(const QString& iniFileName) {
  IniText ini;
  const bool readable = ini.LoadFromFile(iniFileName);
  const QDir folder = QFileInfo(iniFileName).absoluteDir();
  auto readFile = [folder](const QString& name) {
    // A name that is not a plain file name is treated like a missing file: it yields no bytes, and
    // its slot stays in the list with a null image.
    if (!SkinIniLayout::IsPlainFileName(name)) return QByteArray();
    QFile file(folder.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  return LoadSkin(readable, std::move(ini), readFile, [&readFile](const QString& name) {
    return DecodePicture(readFile(name));
  });
}

bool TspSkinData::SaveToFile(const QString& iniFileName) {
  // Working on a copy keeps the loaded ini unchanged and carries sections that are not rewritten
  // below into the saved file.
  IniText ini = m_ini;
  const QDir folder = QFileInfo(iniFileName).absoluteDir();
  bool ok = true;

  // SaveImage stands left of && so that one failed picture does not stop the others from being
  // written; the failure still reaches the return value.
  QStringList pictureNames;
  for (const NamedPicture& picture : m_pictures) {
    pictureNames << picture.name;
    if (SkinIniLayout::IsPlainFileName(picture.name))
      ok = SaveImage(picture.image, folder.filePath(picture.name)) && ok;
  }
  SkinIniLayout::WriteFileList(ini, SkinIniLayout::kPictures, pictureNames);

  // Erasing first drops colours that are no longer in the table.
  ini.EraseSection(SkinIniLayout::kColors);
  for (const auto& [name, color] : m_colors) ini.WriteInteger(SkinIniLayout::kColors, name, color);

  QStringList cursorNames;
  for (const SkinCursor& cursor : m_cursors) cursorNames << cursor.name;
  SkinIniLayout::WriteFileList(ini, SkinIniLayout::kCursors, cursorNames);
  for (int i = 0; i < m_cursors.size(); ++i) {
    ini.WritePoint(SkinIniLayout::kCursors, HotSpotKey(i), TPoint::FromQPoint(m_cursors[i].hotSpot));
    if (SkinIniLayout::IsPlainFileName(m_cursors[i].name))
      ok = SaveImage(m_cursors[i].image, folder.filePath(m_cursors[i].name)) && ok;
  }

  WriteCtrls(ini);
  return ini.SaveToFile(iniFileName) && ok;
}

// The empty callbacks are acceptable because LoadSkin does not call them when readable is false.
void TspSkinData::ClearSkin() { LoadSkin(false, IniText(), {}, {}); }

bool TspSkinData::LoadSkin(bool readable, IniText ini, const FileReader& readFile,
                           const PictureReader& readPicture, ControlList* readControls) {
  // Clients are told before anything is touched, so they still see the old skin. The loading flag
  // is down again before the second call, so they then look up entries in a finished skin.
  NotifyBefore();
  m_loading = true;
  ClearContent();
  if (readable) {
    m_ini = std::move(ini);
    ReadPictures(readPicture);
    ReadColors();
    ReadCursors(readFile);
    if (readControls)
      m_ctrlList = std::move(*readControls);
    else
      ReadCtrls(m_ini);  // last, as entries may refer to everything above
    // This needs the final picture and cursor lists, and it runs for prefetched controls as well
    // as for those read here.
    CheckEntryReferences();
  }
  m_empty = !readable;
  m_loading = false;
  NotifyAfter();
  return readable;
}

void TspSkinData::ClearContent() {
  m_ctrlList.clear();
  m_pictures.clear();
  m_colors.clear();
  m_cursors.clear();
  m_ini.Clear();
}

void TspSkinData::ReadPictures(const PictureReader& readPicture) {
  // An undecodable picture is appended too. If picture 1 of 3 were dropped, entries that refer to
  // index 2 would find nothing.
  for (const QString& name : SkinIniLayout::ReadFileList(m_ini, SkinIniLayout::kPictures))
    m_pictures.append({name, readPicture(name)});
}

void TspSkinData::ReadColors() {
  for (const auto& [name, text] : m_ini.ReadSectionValues(SkinIniLayout::kColors)) {
    int color = 0;
    // Text that is not a number is skipped. Of two names that differ only in case, the later value
    // wins and the first spelling is kept.
    if (IniText::ParseInteger(text, color)) SetColor(name, color);
  }
}

void TspSkinData::ReadCursors(const FileReader& readFile) {
  const QStringList names = SkinIniLayout::ReadFileList(m_ini, SkinIniLayout::kCursors);
  for (int i = 0; i < names.size(); ++i) {
    const TPoint hot = m_ini.ReadPoint(SkinIniLayout::kCursors, HotSpotKey(i));
    m_cursors.append({names[i], DecodePicture(readFile(names[i])), hot.ToQPoint()});
  }
}

void TspSkinData::CheckEntryReferences() {
  TspSkinReferences refs;
  for (const NamedPicture& picture : m_pictures) refs.PictureSizes << picture.image.size();
  refs.CursorCount = int(m_cursors.size());
  for (const auto& entry : m_ctrlList) entry->CheckReferences(refs);
}

void TspSkinData::ReadCtrls(const IniText& ini) {
  for (std::unique_ptr<TspDataSkinControl>& entry : ReadControls(ini, *m_types)) m_ctrlList.push_back(std::move(entry));
}

TspSkinData::ControlList TspSkinData::ReadControls(const IniText& ini, const TspSkinDataTypeTable& types) {
  ControlList controls;
  const QString& section = SkinIniLayout::kControls;
  // A negative or huge count in a damaged ini is pulled into the range from 0 to kMaxListCount.
  const int count = qBound(0, ini.ReadInteger(section, SkinIniLayout::kCount, 0), SkinIniLayout::kMaxListCount);
  for (int i = 0; i < count; ++i) {
    const QString value = ini.ReadString(section, QString::number(i), QString());
    // A value such as "ok:button" splits at the first colon into entry name "ok" and type
    // "button". Missing numbers, values without a colon and unknown types are passed over, so an
    // entry's index in the list can be lower than its number in the ini.
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    if (colon < 0) continue;
    std::unique_ptr<TspDataSkinControl> entry = types.Create(value.mid(colon + 1), value.left(colon));
    if (!entry) continue;
    entry->LoadFromFile(ini);
    controls.push_back(std::move(entry));
  }
  return controls;
}

void TspSkinData::WriteCtrls(IniText& ini) const {
  const QString& section = SkinIniLayout::kControls;
  ini.EraseSection(section);
  ini.WriteInteger(section, SkinIniLayout::kCount, int(m_ctrlList.size()));
  // Entries are numbered afresh from 0, which closes gaps left by entries skipped at reading.
  for (size_t i = 0; i < m_ctrlList.size(); ++i) {
    TspDataSkinControl& entry = *m_ctrlList[i];
    ini.WriteString(section, QString::number(i), entry.IDName + QLatin1Char(':') + m_types->TypeNameOf(entry));
    entry.SaveToFile(ini);
  }
}

int TspSkinData::GetControlIndex(const QString& name) const {
  for (size_t i = 0; i < m_ctrlList.size(); ++i)
    if (m_ctrlList[i]->IDName == name) return int(i);
  return -1;
}

// The range test also covers the -1 of GetControlIndex, which lets FindControl chain the two calls
// and get null for an unknown name.
TspDataSkinControl* TspSkinData::GetControl(int index) const {
  return index >= 0 && size_t(index) < m_ctrlList.size() ? m_ctrlList[index].get() : nullptr;
}

QImage TspSkinData::Picture(int index) const {
  return index >= 0 && index < m_pictures.size() ? m_pictures[index].image : QImage();
}

QString TspSkinData::PictureName(int index) const {
  return index >= 0 && index < m_pictures.size() ? m_pictures[index].name : QString();
}

bool TspSkinData::HasColor(const QString& name) const {
  for (const auto& entry : m_colors)
    if (entry.first.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

TColor TspSkinData::GetColor(const QString& name, TColor fallback) const {
  for (const auto& [colorName, color] : m_colors)
    if (colorName.compare(name, Qt::CaseInsensitive) == 0) return color;
  return fallback;
}

void TspSkinData::SetColor(const QString& name, TColor color) {
  for (auto& entry : m_colors)
    if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
      entry.second = color;
      return;
    }
  m_colors.append({name, color});
}

QCursor TspSkinData::Cursor(int index) const {
  if (index < 0 || index >= m_cursors.size() || m_cursors[index].image.isNull()) return QCursor(Qt::ArrowCursor);
  const SkinCursor& cursor = m_cursors[index];
  return QCursor(QPixmap::fromImage(cursor.image), cursor.hotSpot.x(), cursor.hotSpot.y());
}

void TspSkinData::AddClient(TspSkinDataClient* client) {
  // A client added twice is kept once, so it gets one call per round and a single RemoveClient is
  // enough.
  if (client && !m_clients.contains(client)) m_clients.append(client);
}

void TspSkinData::RemoveClient(TspSkinDataClient* client) { m_clients.removeAll(client); }

// Clients may register or leave while being told (a control that hides a child, a form that closes), so each
// round works on a snapshot and skips those that left in the meantime.
void TspSkinData::NotifyBefore() {
  // A client that registers during this round is not called in it, but NotifyAfter takes its own
  // snapshot and will include it.
  const QList<TspSkinDataClient*> clients = m_clients;
  for (TspSkinDataClient* client : clients)
    if (m_clients.contains(client)) client->BeforeChangeSkinData();
}

void TspSkinData::NotifyAfter() {
  const QList<TspSkinDataClient*> clients = m_clients;
  for (TspSkinDataClient* client : clients)
    if (m_clients.contains(client)) client->ChangeSkinData();
}
