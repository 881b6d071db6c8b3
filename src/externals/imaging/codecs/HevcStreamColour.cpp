#include "externals/imaging/codecs/HevcStreamColour.h"

#include "externals/imaging/codecs/ByteReader.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace vek {
namespace {

// A metadata box holds item locations and properties: kilobytes, tens of them for a picture of many tiles.
constexpr qint64 kMaxMetaBytes = qint64(16) << 20;
// Boxes before the metadata box: the file type, now and then a free box.
constexpr int kMaxBoxesBeforeMeta = 64;
constexpr int kSpsNalType = 33;
// H.265 allows at most 16 pictures in a reference set and 64 sets in a parameter set.
constexpr int kMaxDeltaPocs = 16;
constexpr int kMaxRefPicSets = 64;

constexpr std::uint32_t FourCc(const char (&name)[5]) {
  return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
         std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

// Reads the bits of a parameter set's payload, most significant first. Reads past the end give 0 and fail.
class BitReader {
 public:
  explicit BitReader(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
  bool Ok() const { return m_ok; }
  std::uint32_t Bits(int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 1 | Bit();
    return value;
  }
  bool Flag() { return Bit() != 0; }
  // Exp-Golomb codes; longer than 32 bits is damage.
  std::uint32_t Ue() {
    int zeros = 0;
    while (m_ok && Bit() == 0)
      if (++zeros > 31) m_ok = false;
    if (!m_ok) return 0;
    return std::uint32_t((std::uint64_t(1) << zeros) - 1 + Bits(zeros));
  }
  void Se() { Ue(); }
  void Skip(int count) {
    for (int i = 0; i < count; ++i) Bit();
  }

 private:
  std::uint32_t Bit() {
    if (m_position >= m_bytes.size() * 8) {
      m_ok = false;
      return 0;
    }
    const std::uint32_t bit = m_bytes[m_position / 8] >> (7 - m_position % 8) & 1u;
    ++m_position;
    return bit;
  }
  std::vector<std::uint8_t> m_bytes;
  std::size_t m_position = 0;
  bool m_ok = true;
};

// The payload of a unit without the bytes that keep start codes out of it (00 00 03 → 00 00).
std::vector<std::uint8_t> Unescaped(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> out;
  out.reserve(size);
  int zeros = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (zeros >= 2 && data[i] == 3) {
      zeros = 0;
      continue;
    }
    zeros = data[i] == 0 ? zeros + 1 : 0;
    out.push_back(data[i]);
  }
  return out;
}

void SkipProfileTierLevel(BitReader& in, int subLayers) {
  in.Skip(88);  // the general profile
  in.Skip(8);   // the general level
  std::array<bool, 8> profile{}, level{};
  for (int i = 0; i < subLayers; ++i) {
    profile[std::size_t(i)] = in.Flag();
    level[std::size_t(i)] = in.Flag();
  }
  if (subLayers > 0) in.Skip(2 * (8 - subLayers));
  for (int i = 0; i < subLayers; ++i) {
    if (profile[std::size_t(i)]) in.Skip(88);
    if (level[std::size_t(i)]) in.Skip(8);
  }
}

void SkipScalingLists(BitReader& in) {
  for (int size = 0; size < 4; ++size) {
    for (int matrix = 0; matrix < 6; matrix += size == 3 ? 3 : 1) {
      if (!in.Flag()) {
        in.Ue();
        continue;
      }
      const int coefficients = std::min(64, 1 << (4 + (size << 1)));
      if (size > 1) in.Se();
      for (int i = 0; i < coefficients && in.Ok(); ++i) in.Se();
    }
  }
}

// The short-term reference picture sets: each may be predicted from the one before, so the number of pictures in
// every set is followed (H.265 7.4.8).
struct RefPicSet {
  std::vector<int> negative, positive;  // delta POCs
};

bool SkipRefPicSets(BitReader& in, int count) {
  std::vector<RefPicSet> sets;
  for (int index = 0; index < count; ++index) {
    RefPicSet set;
    if (index != 0 && in.Flag()) {
      const RefPicSet& ref = sets.back();
      const int sign = in.Flag() ? -1 : 1;
      const int deltaRps = sign * int(std::min<std::uint32_t>(in.Ue(), 1u << 15) + 1);
      const std::size_t refCount = ref.negative.size() + ref.positive.size();
      std::vector<bool> used(refCount + 1), useDelta(refCount + 1, true);
      for (std::size_t j = 0; j <= refCount; ++j) {
        used[j] = in.Flag();
        if (!used[j]) useDelta[j] = in.Flag();
      }
      // Every picture of the reference set shifted by deltaRps, and the reference picture itself.
      const auto take = [&](int delta, std::size_t j) {
        if (useDelta[j] && delta != 0) (delta < 0 ? set.negative : set.positive).push_back(delta);
      };
      for (std::size_t j = 0; j < ref.negative.size(); ++j) take(ref.negative[j] + deltaRps, j);
      for (std::size_t j = 0; j < ref.positive.size(); ++j) take(ref.positive[j] + deltaRps, ref.negative.size() + j);
      take(deltaRps, refCount);
    } else {
      const std::uint32_t negatives = in.Ue(), positives = in.Ue();
      if (negatives > kMaxDeltaPocs || positives > kMaxDeltaPocs) return false;
      int poc = 0;
      for (std::uint32_t i = 0; i < negatives; ++i) {
        poc -= int(std::min<std::uint32_t>(in.Ue(), 1u << 15) + 1);
        in.Flag();
        set.negative.push_back(poc);
      }
      poc = 0;
      for (std::uint32_t i = 0; i < positives; ++i) {
        poc += int(std::min<std::uint32_t>(in.Ue(), 1u << 15) + 1);
        in.Flag();
        set.positive.push_back(poc);
      }
    }
    if (!in.Ok() || set.negative.size() + set.positive.size() > kMaxDeltaPocs) return false;
    sets.push_back(std::move(set));
  }
  return true;
}

// A sequence parameter set (H.265 7.3.2.2) read as far as its colour description.
std::optional<HevcStreamColour> ColourOfSps(const std::uint8_t* nal, std::size_t size) {
  BitReader in(Unescaped(nal, size));
  in.Skip(16);  // the unit's header
  in.Skip(4);   // the video parameter set's id
  const int subLayers = int(in.Bits(3));
  in.Skip(1);
  SkipProfileTierLevel(in, subLayers);
  in.Ue();  // the set's id
  if (in.Ue() == 3) in.Skip(1);  // the chroma format; 4:4:4 says whether its planes are coded apart
  in.Ue(), in.Ue();              // width, height
  if (in.Flag())
    for (int i = 0; i < 4; ++i) in.Ue();  // the conformance window
  in.Ue(), in.Ue();                       // bit depths
  const std::uint32_t pocBits = in.Ue() + 4;
  const bool everySubLayer = in.Flag();
  for (int i = everySubLayer ? 0 : subLayers; i <= subLayers; ++i) in.Ue(), in.Ue(), in.Ue();
  for (int i = 0; i < 6; ++i) in.Ue();  // block and transform sizes, hierarchy depths
  if (in.Flag() && in.Flag()) SkipScalingLists(in);
  in.Skip(2);  // asymmetric motion partitions, sample adaptive offset
  if (in.Flag()) {  // pulse code modulation
    in.Skip(8);
    in.Ue(), in.Ue();
    in.Skip(1);
  }
  const std::uint32_t refPicSets = in.Ue();
  if (!in.Ok() || pocBits > 16 || refPicSets > kMaxRefPicSets || !SkipRefPicSets(in, int(refPicSets))) return {};
  if (in.Flag()) {  // long-term reference pictures
    const std::uint32_t longTerm = in.Ue();
    if (longTerm > 32) return {};
    for (std::uint32_t i = 0; i < longTerm; ++i) in.Skip(int(pocBits) + 1);
  }
  in.Skip(2);  // temporal motion vector prediction, strong intra smoothing
  if (!in.Flag()) return {};  // no usability information
  if (in.Flag() && in.Bits(8) == 255) in.Skip(32);  // the sample aspect ratio
  if (in.Flag()) in.Skip(1);                         // overscan
  if (!in.Flag()) return {};                         // no video signal type
  in.Skip(3);
  HevcStreamColour colour;
  colour.fullRange = in.Flag();
  if (!in.Flag()) return {};  // no colour description
  colour.primaries = int(in.Bits(8));
  colour.transfer = int(in.Bits(8));
  colour.matrix = int(in.Bits(8));
  if (!in.Ok()) return {};
  return colour;
}

struct Box {
  std::uint32_t type = 0;
  const std::uint8_t* data = nullptr;  // the payload
  std::size_t size = 0;
};

// The boxes inside `size` bytes at `data`; a box that runs past the end ends the list.
std::vector<Box> BoxesIn(const std::uint8_t* data, std::size_t size) {
  std::vector<Box> boxes;
  std::size_t at = 0;
  while (size - at >= 8) {
    ByteReader in(data + at, size - at);
    std::uint64_t length = in.U32Be();
    const std::uint32_t type = in.U32Be();
    std::size_t header = 8;
    if (length == 1) {
      length = std::uint64_t(in.U32Be()) << 32 | in.U32Be();
      header = 16;
    } else if (length == 0) {
      length = size - at;
    }
    if (!in.Ok() || length < header || length > size - at) break;
    boxes.push_back({type, data + at + header, std::size_t(length) - header});
    at += std::size_t(length);
  }
  return boxes;
}

const Box* Find(const std::vector<Box>& boxes, std::uint32_t type) {
  for (const Box& box : boxes)
    if (box.type == type) return &box;
  return nullptr;
}

// The file's metadata box (a full box: its payload after the version and flags); empty when there is none in reach.
QByteArray MetaBox(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  qint64 at = 0;
  for (int i = 0; i < kMaxBoxesBeforeMeta && file.seek(at); ++i) {
    const QByteArray head = file.read(16);
    ByteReader in(head);
    quint64 length = in.U32Be();
    const std::uint32_t type = in.U32Be();
    qint64 header = 8;
    if (length == 1) {
      length = quint64(in.U32Be()) << 32 | in.U32Be();
      header = 16;
    } else if (length == 0) {
      length = quint64(file.size() - at);
    }
    if (!in.Ok() || length < quint64(header) || length > quint64(file.size() - at)) return {};
    if (type == FourCc("meta")) {
      if (qint64(length) > kMaxMetaBytes || !file.seek(at + header + 4)) return {};
      return file.read(qint64(length) - header - 4);
    }
    at += qint64(length);
  }
  return {};
}

// Item ids of version 0 boxes are 16 bits, of later versions 32.
std::uint32_t ItemId(ByteReader& in, int version) { return version == 0 ? in.U16Be() : in.U32Be(); }

// The properties (1-based, as the associations count them) associated with `item`.
std::vector<int> PropertiesOf(const Box& ipma, std::uint32_t item) {
  ByteReader in(ipma.data, ipma.size);
  const int version = in.U8();
  in.Skip(2);
  const bool wide = (in.U8() & 1) != 0;
  const std::uint32_t entries = in.U32Be();
  for (std::uint32_t e = 0; e < entries && in.Ok(); ++e) {
    const std::uint32_t id = version < 1 ? in.U16Be() : in.U32Be();
    const int count = in.U8();
    std::vector<int> properties;
    for (int i = 0; i < count; ++i) properties.push_back(wide ? in.U16Be() & 0x7FFF : in.U8() & 0x7F);
    if (id == item && in.Ok()) return properties;
  }
  return {};
}

// The first picture a derived picture (a grid of tiles) is made of; 0 when there is none.
std::uint32_t FirstTileOf(const Box* iref, std::uint32_t item) {
  if (!iref || iref->size < 4) return 0;
  const int version = iref->data[0];
  for (const Box& reference : BoxesIn(iref->data + 4, iref->size - 4)) {
    ByteReader in(reference.data, reference.size);
    const std::uint32_t from = ItemId(in, version);
    const int count = in.U16Be();
    const std::uint32_t first = ItemId(in, version);
    if (reference.type == FourCc("dimg") && from == item && count > 0 && in.Ok()) return first;
  }
  return 0;
}

QByteArray ConfigurationOf(const std::vector<Box>& properties, const Box& ipma, std::uint32_t item) {
  for (const int index : PropertiesOf(ipma, item)) {
    if (index < 1 || std::size_t(index) > properties.size()) continue;
    const Box& property = properties[std::size_t(index) - 1];
    if (property.type == FourCc("hvcC"))
      return QByteArray(reinterpret_cast<const char*>(property.data), qsizetype(property.size));
  }
  return {};
}

}  // namespace

std::optional<HevcStreamColour> HevcStreamColour::OfConfiguration(const QByteArray& hvcC) {
  ByteReader in(hvcC);
  in.Skip(22);
  const int arrays = in.U8();
  for (int a = 0; a < arrays && in.Ok(); ++a) {
    const int type = in.U8() & 0x3F;
    const int units = in.U16Be();
    for (int u = 0; u < units && in.Ok(); ++u) {
      const std::size_t length = in.U16Be();
      const std::uint8_t* unit = in.Current();
      in.Skip(length);
      if (in.Ok() && type == kSpsNalType) return ColourOfSps(unit, length);
    }
  }
  return {};
}

std::optional<HevcStreamColour> HevcStreamColour::OfPrimaryPicture(const QString& path) {
  const QByteArray meta = MetaBox(path);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(meta.constData());
  const std::vector<Box> boxes = BoxesIn(bytes, std::size_t(meta.size()));
  const Box* pitm = Find(boxes, FourCc("pitm"));
  const Box* iprp = Find(boxes, FourCc("iprp"));
  if (!pitm || !iprp || pitm->size < 4) return {};
  ByteReader primaryIn(pitm->data, pitm->size);
  const int version = primaryIn.U8();
  primaryIn.Skip(3);
  const std::uint32_t primary = ItemId(primaryIn, version);
  const std::vector<Box> inside = BoxesIn(iprp->data, iprp->size);
  const Box* ipco = Find(inside, FourCc("ipco"));
  const Box* ipma = Find(inside, FourCc("ipma"));
  if (!primaryIn.Ok() || !ipco || !ipma) return {};
  const std::vector<Box> properties = BoxesIn(ipco->data, ipco->size);
  QByteArray configuration = ConfigurationOf(properties, *ipma, primary);
  if (configuration.isEmpty()) {
    const std::uint32_t tile = FirstTileOf(Find(boxes, FourCc("iref")), primary);
    if (tile != 0) configuration = ConfigurationOf(properties, *ipma, tile);
  }
  return configuration.isEmpty() ? std::nullopt : OfConfiguration(configuration);
}

}  // namespace vek
