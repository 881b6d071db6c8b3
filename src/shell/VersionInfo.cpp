/*
 * Answers version queries from a replaceable provider or, when none is set, from a block compiled
 * into the program. The source is chosen anew at each query, so a new provider takes effect from
 * the next one on. Language names come from a small fixed table.
 */
#include "shell/VersionInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifndef VEK_PROGRAM_VERSION
#define VEK_PROGRAM_VERSION "0.0.0.0"
#endif

namespace {

// The one slot that Query reads and SetProvider overwrites. As a local static it is built on first
// use, whatever order other statics are built in.
VersionInfo::Provider& CurrentProvider() {
  static VersionInfo::Provider provider;
  return provider;
}

std::optional<VersionInfo::Block> ProgramFileBlock(const QString& path) {
  const QString program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
  const QString asked = QFileInfo(path).canonicalFilePath();
  // canonicalFilePath resolves links and is empty for a file that does not exist; without the
  // isEmpty test two empty paths would count as the same file.
  if (program.isEmpty() || asked != program) return std::nullopt;
  return VersionInfo::ProgramBlock();
}

}  // namespace

std::optional<VersionInfo::Block> VersionInfo::Query(const QString& path) {
  const Provider& provider = CurrentProvider();
  // A set provider has the last word: its nullopt is returned as it is, without falling back to
  // the program's block.
  return provider ? provider(path) : ProgramFileBlock(path);
}

VersionInfo::Block VersionInfo::ProgramBlock() {
  return {
      {QStringLiteral("Translation"), QStringLiteral("040904b0")},
      {QStringLiteral("CompanyName"), QStringLiteral("MORVANE")},
      {QStringLiteral("ProductName"), QStringLiteral("VEKKandra")},
      {QStringLiteral("FileVersion"), QStringLiteral(VEK_PROGRAM_VERSION)},
      {QStringLiteral("ProductVersion"), QStringLiteral(VEK_PROGRAM_VERSION)},
      {QStringLiteral("FileDescription"), QStringLiteral("VEKKandra photo editor")},
      {QStringLiteral("InternalName"), QStringLiteral("VEKKandra")},
      {QStringLiteral("OriginalFileName"), QStringLiteral("VEKKandra")},
      {QStringLiteral("LegalCopyright"), QStringLiteral("MORVANE")},
      {QStringLiteral("LegalTrademarks"), QString()},
      {QStringLiteral("Comments"), QString()},
  };
}

void VersionInfo::SetProvider(Provider provider) { CurrentProvider() = std::move(provider); }

// The first four digits of a "Translation" value are such an identifier: "040904b0" gives 0x0409.
QString VersionInfo::LanguageName(unsigned languageId) {
  static const QMap<unsigned, QString> names{
      {0x0409, QStringLiteral("English (United States)")}, {0x0419, QStringLiteral("Russian")},
      {0x0407, QStringLiteral("German (Germany)")},         {0x040C, QStringLiteral("French (France)")},
      {0x0C0A, QStringLiteral("Spanish (Spain)")},          {0x0410, QStringLiteral("Italian (Italy)")},
      {0x0411, QStringLiteral("Japanese")},                 {0x0413, QStringLiteral("Dutch (Netherlands)")},
      {0x0412, QStringLiteral("Korean")},                   {0x0416, QStringLiteral("Portuguese (Brazil)")},
      {0x0415, QStringLiteral("Polish")},
  };
  return names.value(languageId);
}
