#pragma once

#include <QCursor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Color.h"
#include "platform/skin/IniText.h"
#include "platform/skin/TspCompressedStoredSkin.h"
#include "platform/skin/TspDataSkinControl.h"
#include "platform/skin/TspResourceStrData.h"
#include "platform/skin/TspSkinDataTypeTable.h"

class TspSkinDataClient;

// The skin every skinned window and control draws from: the skin's pictures, colour table and cursors, its
// control list (one skin-data object per entry, found by entry name) and its ini text, from which the pack's
// other pieces read their own sections. It loads a skin from a compressed stored skin or from an ini file with
// its pictures beside it. Around every load, and when the skin is cleared, it tells each registered client
// before and after the change.
//
// Faults in a skin cost only what is wrong: missing sections and keys give defaults, a picture that cannot be
// decoded stays an empty slot, and entry references to missing pictures or cursors or rectangles outside their
// picture fall back to their defaults. A skin that cannot be read at all leaves the empty skin, in which no entry
// exists and every control draws its default look.
class TspSkinData : public QObject {
  Q_OBJECT
 public:
  explicit TspSkinData(QObject* parent = nullptr);
  ~TspSkinData() override;

  // Settings of the pack's skinned forms; kept for the forms to read.
  bool SkinnableForm = true;
  bool EnableSkinEffects = true;
  int SkinIndex = 0;

  // Attaching a stored skin loads it (the empty skin when it cannot be read); detaching leaves the skin in place.
  TspCompressedStoredSkin* CompressedStoredSkin() const { return m_storedSkin; }
  void SetCompressedStoredSkin(TspCompressedStoredSkin* storedSkin);
  TspResourceStrData* ResourceStrData() const { return m_resourceStrData; }
  void SetResourceStrData(TspResourceStrData* data) { m_resourceStrData = data; }

  // The entry types the control list may name; the global table unless a test gives its own.
  // A skin picture as the skin keeps it (premultiplied), or a null image when it is unreadable or too large.
  static QImage DecodePicture(const QByteArray& bytes);
  // Whether the bytes are a PNG file, which nearly all skin pictures are.
  static bool IsPng(const QByteArray& bytes) { return bytes.startsWith("\x89PNG\r\n\x1a\n"); }

  void SetTypeTable(const TspSkinDataTypeTable* table);
  const TspSkinDataTypeTable& TypeTable() const { return *m_types; }

  // Takes a prefetch of the same bytes when one was started (StoredSkinPrefetch).
  bool LoadFromCompressedStoredSkin(const TspCompressedStoredSkin& storedSkin);
  // An ini file; the pictures and cursors it names are files in the same folder.
  bool LoadFromFile(const QString& iniFileName);
  // Writes the skin as an ini file with its pictures (PNG) and cursors beside it.
  bool SaveToFile(const QString& iniFileName);
  // Back to the empty skin.
  void ClearSkin();

  bool Empty() const { return m_empty; }
  bool Loading() const { return m_loading; }
  const IniText& SkinIni() const { return m_ini; }

  // The control list, in skin order; the skin data owns the objects, controls borrow them until the next change.
  const std::vector<std::unique_ptr<TspDataSkinControl>>& CtrlList() const { return m_ctrlList; }
  // The first entry whose name equals name exactly (letter case included), or -1.
  int GetControlIndex(const QString& name) const;
  TspDataSkinControl* GetControl(int index) const;
  TspDataSkinControl* FindControl(const QString& name) const { return GetControl(GetControlIndex(name)); }
  // The entry of a name when it is of class T (or derived from it); a control uses nothing else.
  template <class T>
  T* FindControl(const QString& name) const {
    return dynamic_cast<T*>(FindControl(name));
  }

  // The control list's section of an ini text: reading appends an object per entry of a known type, each
  // filled from its own section; writing replaces the section and every entry's own section.
  void ReadCtrls(const IniText& ini);
  void WriteCtrls(IniText& ini) const;
  // The objects of a control list as ReadCtrls makes them with these types; safe on any thread while the types
  // do not change.
  using ControlList = std::vector<std::unique_ptr<TspDataSkinControl>>;
  static ControlList ReadControls(const IniText& ini, const TspSkinDataTypeTable& types);

  int PictureCount() const { return int(m_pictures.size()); }
  // The picture at an index (premultiplied ARGB32), or a null image.
  QImage Picture(int index) const;
  QString PictureName(int index) const;

  // The colour table: colours by name, the name compared without regard to case.
  bool HasColor(const QString& name) const;
  TColor GetColor(const QString& name, TColor fallback) const;
  void SetColor(const QString& name, TColor color);

  int CursorCount() const { return int(m_cursors.size()); }
  // The cursor at an index; the arrow when there is none.
  QCursor Cursor(int index) const;

  void AddClient(TspSkinDataClient* client);
  void RemoveClient(TspSkinDataClient* client);

 private:
  struct NamedPicture {
    QString name;
    QImage image;
  };
  struct SkinCursor {
    QString name;
    QImage image;
    QPoint hotSpot;
  };
  using FileReader = std::function<QByteArray(const QString& name)>;
  using PictureReader = std::function<QImage(const QString& name)>;

  // Controls read beforehand from the same ini with this object's types stand in for reading them again.
  bool LoadSkin(bool readable, IniText ini, const FileReader& readFile, const PictureReader& readPicture,
                ControlList* readControls = nullptr);
  void ReadPictures(const PictureReader& readPicture);
  void ReadColors();
  void ReadCursors(const FileReader& readFile);
  void CheckEntryReferences();
  void ClearContent();
  void NotifyBefore();
  void NotifyAfter();

  QPointer<TspCompressedStoredSkin> m_storedSkin;
  QPointer<TspResourceStrData> m_resourceStrData;
  const TspSkinDataTypeTable* m_types;
  bool m_empty = true;
  bool m_loading = false;
  IniText m_ini;
  std::vector<std::unique_ptr<TspDataSkinControl>> m_ctrlList;
  QList<NamedPicture> m_pictures;
  QList<QPair<QString, TColor>> m_colors;
  QList<SkinCursor> m_cursors;
  QList<TspSkinDataClient*> m_clients;
};
