// vek_skingen [--out <folder>]
// Writes the built-in skin: skin.ini and its pictures, into resources/skin of the source tree unless told
// otherwise. Run it by hand after changing the generator and commit what it writes; the build only packs the
// committed files. Afterwards it reads the skin back the way the program does and reports every entry whose type
// is unknown, whose picture or rectangle does not survive the reference checks, or whose section holds a key its
// class does not read (a misspelt key would otherwise fall back to its default without a word).

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include "SkinEntryTables.h"
#include "SkinGenerator.h"
#include "platform/skin/SkinFieldVisitor.h"
#include "platform/skin/TspDataSkinPackTypes.h"
#include "platform/skin/TspSkinData.h"
#include "platform/skin/TspSkinFormData.h"
#include "platform/skin/TspSkinPopupMenuData.h"
#include "platform/skin/SkinSections.h"

namespace {

// Keys of a section that its class does not ask for.
QStringList UnreadKeys(const IniText& ini, TspDataSkinControl& data) {
  SkinReadVisitor reader(ini, data.IDName);
  data.DescribeFields(reader);
  QStringList unread;
  for (const auto& entry : ini.ReadSectionValues(data.IDName))
    if (!reader.AskedFor(entry.first)) unread << entry.first;
  return unread;
}

// Keys of an entry's section that its class does not write back after reading it. Unlike UnreadKeys this also
// covers classes that name keys by values of their own (the item views' rectangle table), and it passes every key
// of a class that keeps the keys it does not model.
QStringList KeysNotWrittenBack(const IniText& ini, TspDataSkinControl& data) {
  data.LoadFromFile(ini);
  IniText written;
  data.SaveToFile(written);
  QStringList lost;
  for (const auto& entry : ini.ReadSectionValues(data.IDName))
    if (!written.ValueExists(data.IDName, entry.first)) lost << entry.first;
  return lost;
}

int CheckSkin(const QString& folder, const SkinGenerator& generator, QTextStream& out) {
  TspSkinData skin;
  if (!skin.LoadFromFile(QDir(folder).filePath(QStringLiteral("skin.ini")))) {
    out << "skin.ini cannot be read back\n";
    return 1;
  }
  int problems = 0;
  auto report = [&](const QString& what) {
    out << what << "\n";
    ++problems;
  };
  for (int i = 0; i < skin.PictureCount(); ++i)
    if (skin.Picture(i).isNull()) report(QStringLiteral("picture %1 cannot be read").arg(i));
  const QStringList names = generator.EntryNames();
  for (const QString& name : names) {
    TspDataSkinControl* entry = skin.FindControl(name);
    if (!entry) {
      report(name + QStringLiteral(": type not known to the skin data"));
      continue;
    }
    if (entry->PictureIndex < 0) report(name + QStringLiteral(": no usable picture"));
    const QString type = skin.TypeTable().TypeNameOf(*entry);
    std::unique_ptr<TspDataSkinControl> fresh = skin.TypeTable().Create(type, name);
    if (fresh)
      for (const QString& key : KeysNotWrittenBack(skin.SkinIni(), *fresh))
        report(name + QStringLiteral(": unread key ") + key);
  }
  TspSkinFormData form;
  TspSkinPopupMenuData menu;
  TspDataSkinLabelControl hint(SkinSections::kHint);
  for (TspDataSkinControl* section : std::initializer_list<TspDataSkinControl*>{&form, &menu, &hint}) {
    if (!SkinSections::Read(&skin, *section)) report(QStringLiteral("section missing: ") + section->IDName);
    for (const QString& key : UnreadKeys(skin.SkinIni(), *section))
      report(section->IDName + QStringLiteral(": unread key ") + key);
    if (section->SkinRect.IsEmpty()) report(section->IDName + QStringLiteral(": no usable frame picture"));
  }
  out << names.size() << " entries, " << skin.PictureCount() << " pictures, " << problems << " problems\n";
  return problems == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder to write the skin into."),
                               QStringLiteral("folder"), QStringLiteral(VEK_SKIN_SOURCE_DIR));
  parser.addOption(outOption);
  parser.process(app);
  const QString folder = parser.value(outOption);

  RegisterControlEntryTypes();
  SkinGenerator generator;
  AddGlobalSections(generator);
  AddPackEntries(generator);
  AddControlEntries(generator);

  QTextStream out(stdout);
  QString error;
  if (!generator.Write(folder, &error)) {
    out << "vek_skingen: " << error << "\n";
    return 1;
  }
  out << "written to " << QDir(folder).absolutePath() << "\n";
  return CheckSkin(folder, generator, out);
}
