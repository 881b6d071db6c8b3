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
  data.sub = static_cast<quint8>((name.startsWith('.') ? HiddenFlag : 0) | (link ? LinkFlag : 0));
  data.name = name;
  return data;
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

std::optional<ShellItemData> ShellItemData::Decode(PCItemIDList item) {
  const QByteArray payload = ItemIDs::Payload(item);
  if (payload.size() < 4 || payload.back() != '\0') return std::nullopt;
  const auto kind = static_cast<quint8>(payload[0]);
  if (kind != Place && kind != Folder && kind != File) return std::nullopt;
  ShellItemData data;
  data.kind = static_cast<Kind>(kind);
  data.sub = static_cast<quint8>(payload[1]);
  data.name = payload.mid(2, payload.size() - 3);
  if (data.name.isEmpty() || data.name.contains('\0')) return std::nullopt;
  if (data.kind == Place && (data.sub < HomePlace || data.sub > VirtualPlace)) return std::nullopt;
  if (data.kind != Place && (data.name.contains('/') || data.name == "." || data.name == "..")) return std::nullopt;
  return data;
}
