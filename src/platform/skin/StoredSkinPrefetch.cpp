/*
 * Unpacks and decodes one stored skin on a background thread and hands the result over once. Start
 * launches the work and puts its future in the single global slot; Take empties the slot and waits
 * on the future. The mutex guards only the slot, so neither the decoding nor the wait for it runs
 * under the lock.
 */
#include "platform/skin/StoredSkinPrefetch.h"

#include <future>
#include <mutex>

#include "platform/skin/TspSkinData.h"

namespace {

struct Prefetch {
  QByteArray stored;
  std::future<StoredSkinPrefetch::Unpacked> result;
};

std::mutex g_mutex;
Prefetch g_prefetch;

StoredSkinPrefetch::Unpacked UnpackAndDecode(const QByteArray& stored, const TspSkinDataTypeTable* types) {
  StoredSkinPrefetch::Unpacked out;
  out.types = types;
  out.unpacked = StoredSkinArchive::Unpack(stored, out.files);
  if (!out.unpacked) return out;
  for (const StoredSkinFile& file : out.files) {
    if (TspSkinData::IsPng(file.Data)) {
      out.pictures.insert(file.Name, TspSkinData::DecodePicture(file.Data));
    } else if (file.Name.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive)) {
      IniText ini;
      ini.SetData(file.Data);
      if (types) out.controls[file.Name] = TspSkinData::ReadControls(ini, *types);
      out.inis.insert(file.Name, std::move(ini));
    }
  }
  return out;
}

}  // namespace

void StoredSkinPrefetch::Start(const QByteArray& stored, const TspSkinDataTypeTable* types) {
  Prefetch next{stored, std::async(std::launch::async, [stored, types] { return UnpackAndDecode(stored, types); })};
  // Declared before the lock so that it is destroyed after it: destroying a future from std::async
  // waits for its thread, which must not happen with the mutex held.
  Prefetch replaced;
  std::lock_guard lock(g_mutex);
  replaced = std::move(g_prefetch);
  g_prefetch = std::move(next);
}

std::optional<StoredSkinPrefetch::Unpacked> StoredSkinPrefetch::Take(const QByteArray& stored) {
  Prefetch taken;
  {
    std::lock_guard lock(g_mutex);
    if (!g_prefetch.result.valid()) return std::nullopt;
    taken = std::move(g_prefetch);
    g_prefetch = Prefetch();
  }
  // Other bytes than those started drop the result, though destroying it still waits for the
  // thread.
  if (taken.stored != stored) return std::nullopt;
  return taken.result.get();
}
