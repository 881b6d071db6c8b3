/*
 * Sets up the program's translation: a dispatcher and the dialog texts start with built-in
 * English, then a translation file found beside the program is loaded and the stored language made
 * active. The search starts from the program path, so an override of that path has to be set
 * before the constructor runs. The Qt translator is installed last, once the language is settled,
 * and the destructor takes it out again.
 */
#include "shell/TLanguageData.h"

#include "platform/i18n/DispatcherQtTranslator.h"
#include "shell/VEKRegistry.h"
#include "shell/VEKShell.h"

#include <QCoreApplication>
#include <QFileInfo>

TLanguageData* LanguageData = nullptr;

namespace {

QString& ProgramPathOverride() {
  static QString path;
  return path;
}

// The path with the extension of its file name replaced, or added when it has none.
QString ChangeFileExt(const QString& path, const QString& extension) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  // Both searches give -1 when nothing is found. The comparison keeps a dot in a folder name from
  // passing for an extension: in "/opt/v1.2/kandra" the last dot comes before the last slash, so
  // the extension is appended.
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  return (dot > slash ? path.left(dot) : path) + extension;
}

}  // namespace

// The members are initialised in the order the class declares them, which matters here: Lang takes
// the finished dispatcher, and the Qt translator takes the finished Lang.
TLanguageData::TLanguageData(QObject* owner)
    : QObject(owner),
      LangDispatcher(new TsiLangDispatcher(LanguageNames(), this)),
      Lang(new TsiLang(QStringLiteral("Lang"), DialogTexts(), LangDispatcher, this)),
      m_qtTranslator(new DispatcherQtTranslator(Lang, this)) {
  setObjectName(QStringLiteral("LanguageData"));
  Lang->setObjectName(QStringLiteral("Lang"));
  const int curLang =
      VEKRegistry(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\MORVANE\\Kandra\\")).ReadInteger(
          QStringLiteral("CurLang"), 0);
  const QString file = TranslationFile(ProgramFilePath());
  if (!file.isEmpty()) {
    LangDispatcher->SetFileName(file);
    // A file that cannot be read keeps the built-in English texts; the program starts in any case.
    if (LangDispatcher->LoadAllFromFile() && LangDispatcher->LanguageCount() > 0)
      LangDispatcher->SetActiveLanguage(LanguageFor(curLang, LangDispatcher->LanguageCount()));
  }
  if (QCoreApplication::instance()) QCoreApplication::installTranslator(m_qtTranslator);
}

TLanguageData::~TLanguageData() {
  // Runs before QObject's destructor deletes the children, so the application lets go of the
  // translator while Lang still exists.
  if (QCoreApplication::instance()) QCoreApplication::removeTranslator(m_qtTranslator);
}

QStringList TLanguageData::LanguageNames() {
  return {QStringLiteral("English"), QStringLiteral("Russian"),  QStringLiteral("German"),
          QStringLiteral("French"),  QStringLiteral("Spanish"),  QStringLiteral("Italian"),
          QStringLiteral("Japanese"), QStringLiteral("Dutch"),   QStringLiteral("Korean"),
          QStringLiteral("Portuguese"), QStringLiteral("Polish")};
}

TsiLang::Texts TLanguageData::DialogTexts() {
  return {{QStringLiteral("Abort"), QStringLiteral("&Abort")},
          {QStringLiteral("All"), QStringLiteral("&All")},
          {QStringLiteral("Cancel"), QStringLiteral("Cancel")},
          {QStringLiteral("Confirm"), QStringLiteral("Confirm")},
          {QStringLiteral("Error"), QStringLiteral("Error")},
          {QStringLiteral("Help"), QStringLiteral("&Help")},
          {QStringLiteral("Ignore"), QStringLiteral("&Ignore")},
          {QStringLiteral("Information"), QStringLiteral("Information")},
          {QStringLiteral("No"), QStringLiteral("&No")},
          {QStringLiteral("No To All"), QStringLiteral("N&o to All")},
          {QStringLiteral("OK"), QStringLiteral("OK")},
          {QStringLiteral("Retry"), QStringLiteral("&Retry")},
          {QStringLiteral("Warning"), QStringLiteral("Warning")},
          {QStringLiteral("Yes"), QStringLiteral("&Yes")},
          {QStringLiteral("Yes To All"), QStringLiteral("Yes to &All")}};
}

QString TLanguageData::TranslationFile(const QString& programPath) {
  // The order is the preference: "/opt/kandra.bin" is tried as "/opt/kandra.sib" first, then as
  // "/opt/kandra.sil".
  for (const QString& extension : {QStringLiteral(".sib"), QStringLiteral(".sil")}) {
    const QString candidate = ChangeFileExt(programPath, extension);
    if (VEKUTILS::FileExists(candidate) != 0) return candidate;
  }
  return {};
}

// With 11 languages, 0 gives 1 and 10 gives 11, while -1 and 11 fall back to 1. A count of 0 also
// gives 1, which is why the constructor checks the count first.
int TLanguageData::LanguageFor(int curLang, int count) { return curLang >= 0 && curLang < count ? curLang + 1 : 1; }

void TLanguageData::SetProgramFilePath(const QString& path) { ProgramPathOverride() = path; }

QString TLanguageData::ProgramFilePath() {
  return ProgramPathOverride().isEmpty() ? QCoreApplication::applicationFilePath() : ProgramPathOverride();
}
