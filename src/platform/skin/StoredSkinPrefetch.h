#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <map>
#include <optional>

#include "platform/skin/IniText.h"
#include "platform/skin/TspDataSkinControl.h"

class TspSkinDataTypeTable;
#include "platform/skin/StoredSkinArchive.h"

// A stored skin unpacked, with its PNG pictures decoded and its ini texts parsed, on a thread of its own ahead of the load that needs it.
// The program starts one for its built-in skin before its application object exists, so that the decoding runs
// beside the connection to the display instead of after it on the GUI thread.
class StoredSkinPrefetch {
 public:
  struct Unpacked {
    bool unpacked = false;
    QList<StoredSkinFile> files;
    QHash<QString, QImage> pictures;  // by file name, as TspSkinData decodes them
    QHash<QString, IniText> inis;     // the files named "*.ini", by file name
    // With types given to Start: each ini's control list read with them, by file name.
    const TspSkinDataTypeTable* types = nullptr;
    std::map<QString, std::vector<std::unique_ptr<TspDataSkinControl>>> controls;
  };

  // Starts on these bytes; a prefetch not yet taken is replaced. With types, the control lists are read too:
  // the types must not change until the prefetch is taken.
  static void Start(const QByteArray& stored, const TspSkinDataTypeTable* types = nullptr);
  // The result for exactly these bytes (waiting for it if need be), once; nothing when no prefetch of them was
  // started. Any prefetch is used up by the first call, whichever bytes it names.
  static std::optional<Unpacked> Take(const QByteArray& stored);
};
