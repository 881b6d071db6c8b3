/*
 * Converts between the fields of a shell item and the payload bytes that one item of an ID list
 * carries. The Make functions fill the fields and Encode writes them out. Reading goes through
 * Peek, which holds the validity checks; Decode only adds a copy of the name, so both accept
 * exactly the same items.
 */
#include "platform/shellnamespace/ShellItemData.h"

ShellItemData ShellItemData::MakePlace(PlaceKind place, const QByteArray& pathOrWord) {
  ShellItemData data;
  data.kind = Place;
  data.sub = place;
  data.name = pathOrWord;
  return data;
}

ShellItemData ShellItemData::MakeEntry(bool folder, const QByteArray& name, bool link) {
  ShellItemData data;
  data.kind = folder ? Folder : File;
  data.sub = EntryFlags(name, link);
  data.name = name;
  return data;
}

// A link named .cache gets 0x01 | 0x02 = 3, while a plain file a.txt gets 0.
quint8 ShellItemData::EntryFlags(QByteArrayView name, bool link) {
  return static_cast<quint8>((name.startsWith('.') ? HiddenFlag : 0) | (link ? LinkFlag : 0));
}

QByteArray ShellItemData::Encode() const {
  QByteArray payload;
  payload.reserve(name.size() + 3);
  payload.append(static_cast<char>(kind));
  payload.append(static_cast<char>(sub));
  payload.append(name);
  payload.append('\0');
  return payload;
}

std::optional<ShellItemData::View> ShellItemData::Peek(PCItemIDList item) {
  const int size = ItemIDs::ItemSize(item);
  // Two bytes precede the payload, which needs at least four: kind, sub, one byte of name and the
  // closing zero.
  if (size - 2 < 4) return std::nullopt;
  const char* payload = reinterpret_cast<const char*>(item) + 2;
  const qsizetype payloadSize = size - 2;
  if (payload[payloadSize - 1] != '\0') return std::nullopt;
  const auto kind = static_cast<quint8>(payload[0]);
  if (kind != Place && kind != Folder && kind != File) return std::nullopt;
  View view;
  view.kind = static_cast<Kind>(kind);
  view.sub = static_cast<quint8>(payload[1]);
  view.name = QByteArrayView(payload + 2, payloadSize - 3);
  if (view.name.isEmpty()) return std::nullopt;
  if (view.kind == Place && (view.sub < HomePlace || view.sub > VirtualPlace)) return std::nullopt;
  // One pass over the name: a large folder's items are read here several times each while it is listed.
  const bool entry = view.kind != Place;
  // A slash is refused in entry names only, since a place's name is itself a path.
  for (const char c : view.name)
    if (c == '\0' || (entry && c == '/')) return std::nullopt;
  if (entry && (view.name == "." || view.name == "..")) return std::nullopt;
  return view;
}

std::optional<ShellItemData> ShellItemData::Decode(PCItemIDList item) {
  const std::optional<View> view = Peek(item);
  if (!view) return std::nullopt;
  ShellItemData data;
  data.kind = view->kind;
  data.sub = view->sub;
  data.name = view->name.toByteArray();
  return data;
}
