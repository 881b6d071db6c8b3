/*
 * Decodes text bytes with iconv: the charset number selects a code page name, the name a cached
 * converter, and Convert runs the bytes through it. An iconv converter carries shift state between
 * calls, so each thread has its own set.
 */
#include "shell/CharsetCodec.h"

#include <cerrno>
#include <iconv.h>
#include <map>

namespace {

// One converter per character set, opened on first use and kept for the thread's life.
class Converters {
 public:
  ~Converters() {
    for (auto& [name, converter] : m_converters)
      if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
  }
  iconv_t For(const char* codePage) {
    auto found = m_converters.find(codePage);
    // A failed open is stored as -1 too, so it is not tried again. UTF-16LE names its byte order,
    // so no byte order mark is put out.
    if (found == m_converters.end()) found = m_converters.emplace(codePage, iconv_open("UTF-16LE", codePage)).first;
    return found->second;
  }

 private:
  std::map<std::string, iconv_t> m_converters;
};

thread_local Converters t_converters;

QString Convert(iconv_t converter, const QByteArray& bytes) {
  iconv(converter, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state for every text
  QString out;
  QByteArray input = bytes;
  char* in = input.data();
  size_t inLeft = size_t(input.size());
  char16_t buffer[256];
  while (inLeft > 0) {
    char* outPointer = reinterpret_cast<char*>(buffer);
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(converter, &in, &inLeft, &outPointer, &outLeft);
    // outLeft counts bytes, hence the division. 600 single-byte characters take three rounds: 256,
    // 256 and 88.
    out += QStringView(buffer, qsizetype((sizeof buffer - outLeft) / sizeof(char16_t)));
    if (result != size_t(-1)) continue;
    if (errno == E2BIG) continue;
    // An invalid or cut-off sequence: mark it and go on after its first byte.
    out += QChar::ReplacementCharacter;
    // Skipping one byte guarantees progress; a lead byte cut off at the end gives one U+FFFD.
    ++in;
    --inLeft;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

}  // namespace

const char* CharsetCodec::CodePageName(std::uint8_t charset) {
  switch (charset) {
    // ISO-8859-1 keeps byte values as code points, so symbol glyph 0xB7 becomes U+00B7.
    case SYMBOL_CHARSET: return "ISO-8859-1";
    case 77: return "MACINTOSH";
    case SHIFTJIS_CHARSET: return "SHIFT_JIS";
    case 129: return "CP949";
    case 130: return "JOHAB";
    case 134: return "GBK";
    case 136: return "BIG5";
    case 161: return "CP1253";
    case 162: return "CP1254";
    case 163: return "CP1258";
    case 177: return "CP1255";
    case 178: return "CP1256";
    case 186: return "CP1257";
    case RUSSIAN_CHARSET: return "CP1251";
    case 222: return "CP874";
    case 238: return "CP1250";
    case 255: return "CP437";
    default: return "CP1252";
  }
}

QString CharsetCodec::Decode(const QByteArray& bytes, std::uint8_t charset) {
  if (bytes.isEmpty()) return QString();
  iconv_t converter = t_converters.For(CodePageName(charset));
  // Without a converter each byte still yields one character.
  if (converter == reinterpret_cast<iconv_t>(-1)) return QString::fromLatin1(bytes);
  return Convert(converter, bytes);
}
